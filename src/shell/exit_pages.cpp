// The closing pages in colour text mode. Their colours come from whole rows coloured before the
// text is written; the teletype keeps each cell's attribute.
#include "shell/exit_pages.h"

#include "common/key_codes.h"
#include "devices/keyboard.h"
#include "display/text_output.h"
#include "shell/active_screen.h"
#include "shell/help_pages.h"

// showAdvertPage colours rows by number, so a line added or removed here means changing kPage1Rows
// too: the title, the PACK headings and the PRICE lines have their own colours.
const char kAdvertPage1[] =
    "         MORE FROM THE DODEVOZ PROJECT - EVERY PACK IS FREE SOFTWARE\n"
    "PACK 1: THE GAME IN A WINDOW\n"
    "  * dodevoz: the whole game in a resizable window that keeps the 4:3 picture\n"
    "    of a PC monitor, crisp at any size, with real PC speaker sound.\n"
    "  * Play with the keyboard and the mouse; Alt+Enter or F11 for full screen.\n"
    "  * F12 saves a screenshot; the PRINT SCREEN key prints the text pages.\n"
    "  * Start it with scripts/play.sh, which installs what it needs first.\n"
    "  PRICE: free - it comes with the source folder.\n"
    "PACK 2: MAZES\n"
    "  * Ready-made mazes in the mazes/ folder, for the small and the big layout:\n"
    "    load one during play with F7 and type its name; F8 saves your own maze.\n"
    "  * dodevoz-maze turns a text picture of a maze into a maze file and back.\n"
    "  PRICE: free - the mazes and their pictures come with the source folder.\n"
    "PACK 3: THE HEADLESS GAME\n"
    "  * dodevoz --headless runs the game with no window, as fast as the machine\n"
    "    allows, from a script of keys, mouse moves and waits.\n"
    "  * It writes screenshots, the game's state as a JSON file, and the sound\n"
    "    of the speaker as a WAV recording.\n"
    "  * Every end-to-end test of the project runs the game this way.\n"
    "  * dodevoz --help lists every option of both hosts.\n"
    "  PRICE: free - built together with the game.\n"
    "POSTAGE: none. Nothing is posted; everything is in the DODEVOZ source folder.\n"
    "TO ORDER: open the source folder and follow README.md.\n";

// The 24 line ends carry the cursor from row 1 to row 25, where the prompt goes. One more would
// scroll the page and put the text out of step with its coloured rows.
const char kAdvertPage2[] =
    "MORE FREE SOFTWARE FROM THE DODEVOZ PROJECT - PACK 4: THE COMPUTER PLAYER LAB\n"
    "  * dodevoz-sim plays whole games, computer against computer, with no\n"
    "    screen and no waits, through the same rules and the same computer player.\n"
    "  * Choose the alphabet, the layout, the extras, the glyph size and the IQ\n"
    "    of each side; play one game or thousands, on several cores at once.\n"
    "  * With --transcript it writes every move: letter, cells removed, scores.\n"
    "  * It ends with the wins of each side and the games played per second.\n"
    "  PRICE: free - built together with the game.\n"
    "PACK 5: THE GLYPH SHEET\n"
    "  * Every picture of the game's five glyph sets on one sheet: the balls,\n"
    "    the objects, the letters, the walls and the border tiles.\n"
    "  * The glyphs are the project's own, drawn for this port.\n"
    "  PRICE: free - built together with the game.\n"
    "PACK 6: THE SOURCE\n"
    "  * The whole game in plain C++20: the rules, the computer player, the\n"
    "    display, the devices and the screens, one file for each job.\n"
    "  * The small emulated PC underneath: EGA/VGA planes, CGA and text memory,\n"
    "    the BIOS teletype, keyboard buffer, tick clock, speaker, mouse, files.\n"
    "  * The tests and benchmarks: scripts/test.sh builds and runs them all.\n"
    "  * Read it, change it and share it: that is what free software is for.\n"
    "  * The README tells where each rule, picture and key lives.\n"
    "  PRICE: free - it is the source folder itself.\n"
    "POSTAGE: none. Nothing is posted; everything is in the DODEVOZ source folder.\n"
    "TO ORDER: open the source folder and follow README.md.\n";

// The form takes all 25 rows; a line end on the last one would make the teletype scroll the first
// line away. The eight empty lines under the name and address line are rows 10 to 17.
const char kOrderForm[] =
    "  THE DODEVOZ ORDER FORM - nothing to pay and nothing to post.\n"
    "  Every pack on the previous pages is free software in the DODEVOZ source\n"
    "  folder; README.md there tells how to build and start each one. If you want\n"
    "  to keep a note of what you liked, or pass the game on to a friend, fill in\n"
    "  this form: type anywhere on the page, then print it with the PRINT SCREEN\n"
    "  key (the window and headless hosts save the page as a text file).\n"
    "  Hit ESC to skip the form and leave, or ! to see the packs again. State on\n"
    "  the form which packs you want to try and which mazes you liked best.\n"
    "      Name and address (of the friend who gets a copy):\n"
    "\n\n\n\n\n\n\n\n"
    "  Signature: ____________________   Disk size: none - copy the source folder\n"
    "  Packs wanted: 1 [ ]  2 [ ]  3 [ ]  4 [ ]  5 [ ]  6 [ ]    Total amount: free\n"
    "\n\n"
    "   TO: THE DODEVOZ PROJECT\n"
    "   (cut out this label for the envelope - or simply open the source folder)\n"
    "   in its source folder: README.md and the docs beside it\n"
    "   Postage: none - every update comes with the source";

namespace {

// PC text attributes: the low four bits are the letter's colour, and the high bits, 0 here, give a
// black background.
constexpr uint8_t kGreen = 0x02;
constexpr uint8_t kYellow = 0x0E;
constexpr uint8_t kWhite = 0x0F;

// Rows count from 1 at the top, since 0 makes colourTextRows take the whole page.
struct RowColour {
  int16_t row;
  uint8_t attribute;
};

// The single rows coloured over the green page, in the order they are coloured.
const RowColour kPage1Rows[] = {{1, kYellow},  {2, kWhite},   {8, kYellow},  {9, kWhite},
                                {13, kYellow}, {14, kWhite},  {21, kYellow}, {25, kWhite}};
// Row 1 is a PACK heading here, so it is white like rows 9 and 14. The PRICE lines are yellow, and
// row 25 is white for the prompt.
const RowColour kPage2Rows[] = {{1, kWhite},  {8, kYellow},  {9, kWhite}, {13, kYellow},
                                {14, kWhite}, {22, kYellow}, {25, kWhite}};

}  // namespace

// A page number other than 1 gives the second page. Both branches must leave the cursor at the
// start of row 25, because waitForSpace writes its prompt wherever the cursor stands.
void showAdvertPage(int16_t page) {
  // This goes first, as it would paint over the single rows coloured below.
  colourTextRows(kGreen, 0);
  if (page == 1) {
    for (const RowColour& r : kPage1Rows) colourTextRows(r.attribute, r.row);
    putString(kAdvertPage1);
    setCursor(1, 25);  // the text ends on row 23
  } else {
    for (const RowColour& r : kPage2Rows) colourTextRows(r.attribute, r.row);
    putString(kAdvertPage2);  // its last line end leaves the cursor on row 25
  }
  activeScreen = Screen::advert;
  waitForSpace();
}

// Echoes each key straight to the screen and stores none, so what the player typed exists only on
// the page. On 1 runExitSequence shows both advertisement pages and the form again.
int16_t showOrderForm() {
  colourTextRows(kYellow, 0);
  putString(kOrderForm);
  setCursor(1, 10);
  activeScreen = Screen::orderForm;
  for (;;) {
    // pollKey does not wait: with no key it gives 0, which passes none of the tests below.
    const int16_t k = pollKey();
    if (k == '!') return 1;
    // The echo below sends the carriage return itself; the line feed adds the step down to the
    // next row.
    if (k == kEnter) putChar(0x0A);
    // Together with the echo below this is back, blank, back: from column 12 the cursor goes to
    // 11, the space wipes that cell and moves on to 12, and the echoed backspace returns to 11.
    if (k == kBackspace) {
      putChar(0x08);
      putChar(' ');
    }
    if (k != 0) putChar(static_cast<uint8_t>(k));
    if (k == kEscape) return 0;
  }
}
