// The highlight-letter command (F1 in play): the cells of a chosen letter flash until SPACE.
#pragma once

void highlightLetter();
