/*
 * Keeps the current screen in one global and turns a screen value into its fixed name.
 */
#include "shell/active_screen.h"

Screen activeScreen = Screen::notice;

const char* screenName(Screen screen) {
  switch (screen) {
    case Screen::notice: return "notice";
    case Screen::title: return "title";
    case Screen::play: return "play";
    case Screen::edit: return "edit";
    case Screen::highlight: return "highlight";
    case Screen::lineInput: return "lineInput";
    case Screen::replaceQuestion: return "replaceQuestion";
    case Screen::banner: return "banner";
    case Screen::help: return "help";
    case Screen::advert: return "advert";
    case Screen::orderForm: return "orderForm";
    case Screen::menu: return "menu";
  }
  // Reached only by a value outside the enumerators, such as 12, which then reads as notice.
  return "notice";
}
