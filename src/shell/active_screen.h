// Which loop of the game is polling the keyboard at the moment, for the state file.
#pragma once
#include <cstdint>

enum class Screen : int16_t {
  notice,     // the notice page and the adapter question
  title,      // the title and options screen
  play,       // the play loop's input poll
  edit,       // the play loop's input poll in edit mode
  highlight,  // the highlight-letter command
  lineInput,  // the load and save prompts
  replaceQuestion,  // the save command's "Replace? (y/n)"
  banner,     // the end-of-game banner waiting for SPACE
  help,       // the help pages
  advert,     // the two advertisement pages
  orderForm,  // the order form
  menu,       // the pop-up menu following the right button
};

extern Screen activeScreen;

const char* screenName(Screen screen);
