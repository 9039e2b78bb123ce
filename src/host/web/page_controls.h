// The page's own controls for touch screens and what the program tells them (page_controls.cpp).
#pragma once

namespace host::web {

// Tells the page the screen the game is on (the state file's name for it) when it differs from
// the one told last, so that the on-screen keys are labelled for it. Called at every frame start.
void tellScreenChange();

}  // namespace host::web
