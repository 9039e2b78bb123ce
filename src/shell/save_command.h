// The save command (F8 outside edit mode): the maze in play as a maze file of a typed name.
#pragma once

// "Save:" in the side panel and a name of at most 5 characters, as the load command asks for
// one. An empty name (or ESC) does nothing. A name the save folder holds already is replaced
// only when "Replace? (y/n)" is answered "y". The game goes on unchanged either way.
void saveCommand();
