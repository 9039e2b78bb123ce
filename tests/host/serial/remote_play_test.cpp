// Remote play on a virtual X display, over loopback: the game's window shares its game, a native
// guest (dodevoz --remote-join) plays it from a window of its own, and test guests speaking the
// wire directly watch, misbehave and come back. Every wait ends as soon as what it waits for is
// there; the browser's guest page has its own test among the web tests.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "host/host_test_support.h"
#include "host/remote/protocol.h"
#include "host/remote/shared_game.h"
#include "host/remote_test_guest.h"
#include "host/sdl/margin_text.h"
#include "host/sdl/picture_layout.h"
#include "host/tcp_relay.h"
#include "host/window_test_support.h"
#include "support/json.h"
#include "support/layout.h"

namespace {

using host::remote::Kind;
using hosttest::ScratchFolder;
using remotetest::InviteLink;
using remotetest::TestGuest;
using windowtest::Child;
using windowtest::Desktop;
using windowtest::environmentWith;
using namespace std::chrono_literals;

// Waits until `ready` holds, looking again every 20 ms, for at most `limit`.
template <typename Ready>
bool waitUntil(Ready ready, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// The game's window, shared: started with --remote-host on loopback (or in the host's network
// namespace of a delayed round) and a port of its own, its invitation read from what it prints.
struct SharedGame : windowtest::GameWindow {
  InviteLink link;

  void share(std::vector<std::string> args) {
    title = "DODEVOZ (shared";
    titleMatch = Desktop::TitleMatch::Beginning;
    if (!remotetest::hostNetns().empty())
      launcher = {"ip", "netns", "exec", remotetest::hostNetns()};
    args.insert(args.begin(),
                {"--mute", "--scale", "1", "--remote-host", remotetest::hostAddress() + ":0",
                 "--maze-dir", support::sourceMazes()});
    start(args);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(
        waitUntil([&] { return remotetest::findInvite(game->out(), link); }, patience.forFrames()))
        << game->out() << game->err();
  }
  std::string joinTarget() const { return "/play?t=" + link.token; }
  std::chrono::milliseconds soon() const { return patience.forFrames(70); }
  // Joins `guest` by the invitation and reads until its whole picture has come.
  bool join(TestGuest& guest) {
    return guest.join(link.port, joinTarget(), "", soon()) && guest.waitFor(Kind::Picture, soon());
  }
  // The playing `guest` types SPACE twice, for VGA and for a game, and reads until the game is
  // on. The wait is on the screen's name: after a change of mode it comes inside a whole
  // picture, not as a Screen message of its own.
  bool startAGame(TestGuest& guest) {
    for (const char* screen : {"title", "play"}) {
      if (!guest.send(host::remote::keyMessage(false, ' '), soon()) ||
          !guest.waitForScreen(screen, soon()))
        return false;
    }
    return true;
  }
};

// The colours of the guest page's state, which the native guest's margin shows too: the link,
// the role, the round trip.
constexpr uint32_t kLinkColour = 0xDDDDDD;
constexpr uint32_t kRoleColour = 0x99CCFF;
constexpr uint32_t kRoundTripColour = 0xAAAAAA;

// A native guest on the same display, its window moved beside the host's.
struct NativeGuest {
  ScratchFolder dir;
  std::unique_ptr<Child> program;
  windowtest::WindowPlace window;
  // The guest's options before --remote-join, and what its environment sets.
  std::vector<std::string> options = {"--mute", "--scale", "1"};
  std::vector<std::string> environment;

  // Joins by the host's invitation, or by `url` when it is given (the same invitation through
  // another port), and moves its window to (x, y) once its title says it is connected and has
  // the role `role` ("playing" or "watching").
  void join(SharedGame& host, int x, const std::string& url = "", int y = 0,
            const std::string& role = "playing") {
    std::vector<std::string> argv = {DODEVOZ_BINARY};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.insert(argv.end(), {"--remote-join", url.empty() ? host.link.url : url});
    std::vector<std::string> env = {"DISPLAY=" + host.display.name()};
    env.insert(env.end(), environment.begin(), environment.end());
    program = std::make_unique<Child>(
        argv,
        environmentWith(
            {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_AUDIODRIVER"}, env),
        dir);
    const std::string title = "DODEVOZ (guest: connected, " + role;
    window = host.desktop->findWindow(title.c_str(), host.patience.forFrames(70),
                                      Desktop::TitleMatch::Beginning);
    ASSERT_NE(window.id, 0u) << program->out() << program->err();
    window = host.desktop->moveWindow(window.id, x, y, host.soon());
    ASSERT_NE(window.id, 0u) << "the guest's window was not moved";
  }
  // Whether the window shows each of `texts` (in the PC's 8x16 characters, in its colour) in the
  // margin below its picture, and none of `absent`, within `limit`; the picture itself is the
  // host's, whatever text it holds.
  bool showsBelow(Desktop& desktop, const std::vector<std::pair<std::string, uint32_t>>& texts,
                  std::chrono::milliseconds limit,
                  const std::vector<std::pair<std::string, uint32_t>>& absent = {}) {
    const host::sdl::Rect picture =
        host::sdl::layoutPicture(window.width, window.height, 640, 480, false).picture;
    const int top = picture.y + picture.h;
    return desktop.waitForPicture(
        window.id,
        [&](const hosttest::Picture& p) {
          for (const auto& [text, rgb] : texts) {
            if (!windowtest::contains(p, windowtest::pcText(text, rgb), 0, top, p.width, p.height))
              return false;
          }
          for (const auto& [text, rgb] : absent) {
            if (windowtest::contains(p, windowtest::pcText(text, rgb), 0, top, p.width, p.height))
              return false;
          }
          return true;
        },
        limit);
  }
  bool says(const std::string& line, std::chrono::milliseconds limit, size_t times = 1) {
    return waitUntil([&] { return saidTimes(line) >= times; }, limit);
  }
  size_t saidTimes(const std::string& line) const {
    const std::string out = program->out();
    size_t n = 0;
    for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1)) ++n;
    return n;
  }
};

// Presses F12 in the window at `place` and returns the screenshot its program says it wrote.
// The keyboard goes to the window it is given to; the pointer stays off both windows, where it
// moves no game pointer.
std::string screenshotOf(SharedGame& host, const windowtest::WindowPlace& place, Child& program,
                         const ScratchFolder& dir) {
  const std::string said = "dodevoz: saved a screenshot to ";
  const auto count = [&] {
    const std::string out = program.out();
    size_t n = 0;
    for (size_t at = out.find(said); at != std::string::npos; at = out.find(said, at + 1)) ++n;
    return n;
  };
  const size_t before = count();
  host.desktop->focus(place.id);
  host.desktop->press({XK_F12});
  if (!waitUntil([&] { return count() > before; }, host.patience.forFrames())) return "";
  const std::string out = program.out();
  const size_t at = out.rfind(said) + said.size();
  return dir.path(out.substr(at, out.find('\n', at) - at));
}

// After a move has been played out, the host's F12 screenshot and the guest's are the same
// picture, pixel for pixel. A screenshot taken while the picture was still moving is taken again.
void expectSameScreenshots(SharedGame& host, NativeGuest& guest) {
  bool same = false;
  const auto end = std::chrono::steady_clock::now() + host.patience.forFrames(700);
  while (!same && std::chrono::steady_clock::now() < end) {
    hosttest::Picture a, b;
    const std::string hostShot = screenshotOf(host, host.window, *host.game, host.runDir);
    const std::string guestShot = screenshotOf(host, guest.window, *guest.program, guest.dir);
    ASSERT_TRUE(hosttest::readPng(hostShot, a));
    ASSERT_TRUE(hosttest::readPng(guestShot, b));
    same = a.width == b.width && a.height == b.height && a.rgb == b.rgb;
  }
  EXPECT_TRUE(same) << "the host's and the guest's screenshots never agreed";
}

// What the host's side panel shows, as the play loop writes it at the top of each turn: after a
// game has started, after a command such as F5 and after a move has been played out, just before
// the game waits for the next key. During a move the panel keeps what it showed before.
enum class Panel {
  leftToMove,   // "Left Move" in rows 17 and 18 at the left edge, nothing there at the right
  rightToMove,  // "Right Move" at the right edge, nothing there at the left
  twoPlayers,   // "Two Player" in rows 14 and 15 at the left edge: two play at the one keyboard
};

// Whether anything is written in the panel's six text cells from `column` (1 or 75 of the 80 x 25
// text grid), rows `firstRow` and `firstRow + 1`: a pixel there that is not black.
bool panelWritten(const host::remote::IndexedPicture& p, int column, int firstRow) {
  const int cellWidth = p.width / 80, cellHeight = p.height / 25;
  for (int y = (firstRow - 1) * cellHeight; y < (firstRow + 1) * cellHeight; ++y)
    for (int x = (column - 1) * cellWidth; x < (column + 5) * cellWidth; ++x)
      if (p.palette[p.pixels[static_cast<size_t>(y * p.width + x)]] != 0) return true;
  return false;
}

bool panelShows(const TestGuest& watcher, Panel what) {
  const host::remote::PictureDecoder& d = watcher.picture();
  if (!d.hasPicture() || d.screen() != "play") return false;
  const bool left = panelWritten(d.picture(), 1, 17), right = panelWritten(d.picture(), 75, 17);
  switch (what) {
    case Panel::leftToMove:
      return left && !right;
    case Panel::rightToMove:
      return right && !left;
    case Panel::twoPlayers:
      return panelWritten(d.picture(), 1, 14);
  }
  return false;
}

// Reads the watcher's messages until the host's picture shows `what` on its side panel: the
// turn, or the command, is over and the game waits for the next key.
bool untilPanelShows(TestGuest& watcher, Panel what, std::chrono::milliseconds limit) {
  return watcher.readUntil([&] { return panelShows(watcher, what); }, limit);
}

// Cells of the play area of the state's layout holding the letter `c`.
int cellsOf(const support::Json& state, char c) {
  const LayoutGeometry& layout = support::boardGeometry(state["bigGlyphs"].asInt() == 1);
  int n = 0;
  for (int row = 1; row <= layout.lastRow; ++row)
    for (int col = layout.firstCol; col <= layout.lastCol; ++col)
      n += state["board"][static_cast<size_t>(row * kRowStride + col)].asInt() == c - 'a' + 1;
  return n;
}

TEST(RemotePlay, ANativeGuestPlaysTheHostsGameAndAWatcherChangesNothing) {
  REQUIRE_VIRTUAL_DISPLAY();
  SharedGame host;
  host.share({"--state", "end.json"});
  if (HasFatalFailure()) return;
  host.window = host.desktop->moveWindow(host.window.id, 0, 0, host.soon());
  ASSERT_NE(host.window.id, 0u) << "the host's window was not moved";

  NativeGuest guest;
  guest.join(host, 640);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(guest.says("dodevoz: connected, playing", host.soon())) << guest.program->out();
  EXPECT_TRUE(waitUntil(
      [&] { return host.game->err().find("guest 1 joined, playing") != std::string::npos; },
      host.soon()));
  // Below its picture the guest shows its state as the guest page words it, the round trip once
  // the host has answered its first ping.
  EXPECT_TRUE(guest.showsBelow(
      *host.desktop,
      {{"Connected", kLinkColour}, {"Playing", kRoleColour}, {"Round trip ", kRoundTripColour}},
      host.soon()))
      << "the guest's window does not show that it plays";

  TestGuest watcher;
  ASSERT_TRUE(host.join(watcher));
  EXPECT_EQ(watcher.role(), host::remote::Role::Watch);
  EXPECT_EQ(watcher.picture().screen(), "notice");
  EXPECT_TRUE(waitUntil(
      [&] {
        return host.desktop->findWindow("DODEVOZ (shared: 2 guests)", 50ms).id == host.window.id;
      },
      host.soon()))
      << "the title does not count the guests";
  // A second native guest watches, and its window says so.
  NativeGuest nativeWatcher;
  nativeWatcher.join(host, 0, "", 500, "watching");
  if (HasFatalFailure()) return;
  EXPECT_TRUE(nativeWatcher.showsBelow(*host.desktop,
                                       {{"Connected", kLinkColour}, {"Watching", kRoleColour}},
                                       host.soon(), {{"Playing", kRoleColour}}))
      << "the watching guest's window does not show that it watches";

  // The guest types SPACE twice (VGA, then a game) and plays letters.
  host.desktop->pointerTo(1270, 1010);
  host.desktop->focus(guest.window.id);
  host.desktop->press({XK_space});
  ASSERT_TRUE(watcher.waitForScreen("title", host.soon()));
  host.desktop->press({XK_space});
  ASSERT_TRUE(watcher.waitForScreen("play", host.soon()));
  expectSameScreenshots(host, guest);

  // The watcher's keys change nothing: ESC would leave the game. Its Pong shows that the host
  // has read the key before the player's next move.
  ASSERT_TRUE(watcher.send(host::remote::keyMessage(false, 27), host.soon()));
  ASSERT_TRUE(watcher.send(host::remote::browserKeyMessage(0, "Escape", "Escape"), host.soon()));
  ASSERT_TRUE(watcher.send(host::remote::pingMessage(1), host.soon()));
  ASSERT_TRUE(watcher.waitFor(Kind::Pong, host.soon()));

  // Two players at the one keyboard (F5): each letter is a move of its own, with no move of the
  // computer's between, during which a key typed ahead would be a race.
  host.desktop->focus(guest.window.id);
  const size_t rowsBeforeF5 = watcher.rowMessages();
  host.desktop->press({XK_F5});
  ASSERT_TRUE(watcher.readUntil([&] { return watcher.rowMessages() > rowsBeforeF5; }, host.soon()));
  expectSameScreenshots(host, guest);

  for (const auto& [key, letter, next] :
       {std::tuple{XK_e, 'e', Panel::rightToMove}, std::tuple{XK_t, 't', Panel::leftToMove}}) {
    host.desktop->focus(guest.window.id);
    const size_t rowsBefore = watcher.rowMessages();
    host.desktop->press({static_cast<unsigned long>(key)});
    EXPECT_TRUE(watcher.readUntil([&] { return watcher.rowMessages() > rowsBefore; }, host.soon()))
        << "no picture changed after the letter " << letter;
    EXPECT_TRUE(untilPanelShows(watcher, next, host.patience.forFrames(70 * 60)))
        << "the move of the letter " << letter << " did not hand the turn on";
    expectSameScreenshots(host, guest);
    EXPECT_EQ(watcher.picture().screen(), "play");
  }
  EXPECT_GT(watcher.speakerChanges(), 0u) << "the moves made no sound for the guests";

  // The host ends: its state shows the moves, and the guests say the game has ended. (The
  // keyboard is the guest's, so that no window of the display has it while the host's closes.)
  host.desktop->focus(guest.window.id);
  ::kill(host.game->pid(), SIGTERM);
  EXPECT_EQ(host.game->wait(host.soon()), 0) << host.game->err();
  EXPECT_TRUE(watcher.waitForClose(host.soon()));
  EXPECT_TRUE(watcher.ended());
  EXPECT_TRUE(guest.says("dodevoz: The game has ended", host.soon())) << guest.program->out();
  EXPECT_NE(host.desktop->findWindow("DODEVOZ (guest: The game has ended)", host.soon()).id, 0u)
      << "the guest's window does not say that the game has ended";
  for (NativeGuest* g : {&guest, &nativeWatcher}) {
    EXPECT_TRUE(g->showsBelow(
        *host.desktop, {{"The game has ended", kLinkColour}}, host.soon(),
        {{"Playing", kRoleColour}, {"Watching", kRoleColour}, {"Round trip ", kRoundTripColour}}))
        << "a guest's window does not show that the game has ended";
  }
  const std::string endState = support::readFile(host.runDir.path("end.json"));
  support::Json state;
  std::string error;
  ASSERT_TRUE(support::parseJson(endState, state, error)) << error;
  EXPECT_EQ(state["screen"].asString(), "play");
  EXPECT_EQ(cellsOf(state, 'e'), 0) << "the guest's first letter is still on the board";
  EXPECT_EQ(cellsOf(state, 't'), 0) << "the guest's second letter is still on the board";
  // The guests keep their windows, with the last picture, until their players close them.
  for (NativeGuest* g : {&guest, &nativeWatcher}) {
    EXPECT_EQ(g->program->wait(0ms), -1);
    host.desktop->closeWindow(g->window.id);
    EXPECT_EQ(g->program->wait(host.soon()), 0) << "guest says: " << g->program->err();
  }
}

// The native guest's connection drops (a relay between it and the host cuts it), the host's
// picture changes while the guest is away, and the guest joins again by itself: it gets the
// whole picture again, the host's as it is now, and plays on.
// The guest's window starts as the game's window would, with the window's settings file (the
// command line winning), and leaves the file as it was.
TEST(RemotePlay, ANativeGuestStartsWithTheWindowsSettings) {
  REQUIRE_VIRTUAL_DISPLAY();
  SharedGame host;
  host.share({});
  if (HasFatalFailure()) return;
  struct Case {
    const char* name;
    std::vector<std::string> options;
    int scale;  // the window's size, in times the picture
  };
  // The desktop (1280 x 1024) fits the guest's window only at once the picture's size.
  for (const Case& c : {Case{"the file's scale", {"--mute"}, 2},
                        Case{"the command line's scale", {"--mute", "--scale", "1"}, 1}}) {
    NativeGuest guest;
    const std::string settings = "scale = 2\n";
    const std::string file = guest.dir.write("config/dodevoz/dodevoz.ini", settings);
    guest.options = c.options;
    guest.environment = {"XDG_CONFIG_HOME=" + guest.dir.path("config")};
    guest.join(host, 0);
    if (HasFatalFailure()) return;
    int width = 0, height = 0;
    host::sdl::initialWindowSize(c.scale, 0, 0, width, height, host::sdl::kMarginTextRoom);
    EXPECT_EQ(guest.window.width, width) << c.name;
    EXPECT_EQ(guest.window.height, height) << c.name;
    host.desktop->closeWindow(guest.window.id);
    EXPECT_EQ(guest.program->wait(host.soon()), 0) << c.name << ": " << guest.program->err();
    EXPECT_EQ(support::readFile(file), settings) << c.name;
  }
}

TEST(RemotePlay, ANativeGuestWhoseConnectionDropsJoinsAgainWithTheWholePicture) {
  REQUIRE_VIRTUAL_DISPLAY();
  SharedGame host;
  host.share({});
  if (HasFatalFailure()) return;
  host.window = host.desktop->moveWindow(host.window.id, 0, 0, host.soon());
  ASSERT_NE(host.window.id, 0u) << "the host's window was not moved";
  remotetest::TcpRelay relay(host.link.port);
  ASSERT_NE(relay.port(), 0);
  NativeGuest guest;
  guest.join(host, 640,
             "http://127.0.0.1:" + std::to_string(relay.port()) + "/#" + host.link.token);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(guest.says("dodevoz: connected, playing", host.soon())) << guest.program->out();
  TestGuest watcher;
  ASSERT_TRUE(host.join(watcher));

  host.desktop->pointerTo(1270, 1010);
  host.desktop->focus(guest.window.id);
  host.desktop->press({XK_space});
  ASSERT_TRUE(watcher.waitForScreen("title", host.soon()));
  host.desktop->press({XK_space});
  ASSERT_TRUE(watcher.waitForScreen("play", host.soon()));
  ASSERT_TRUE(untilPanelShows(watcher, Panel::leftToMove, host.patience.forFrames(70 * 60)));
  expectSameScreenshots(host, guest);

  // Cut: the guest says it has lost the host, and the host frees the player's place.
  relay.cut();
  ASSERT_TRUE(guest.says("dodevoz: connection lost, joining again", host.soon()))
      << guest.program->out();
  EXPECT_TRUE(guest.showsBelow(*host.desktop, {{"Connection lost; joining again", kLinkColour}},
                               host.soon(), {{"Playing", kRoleColour}}))
      << "the cut guest's window does not show that it joins again";
  EXPECT_TRUE(waitUntil([&] { return host.game->err().find("guest 1 left") != std::string::npos; },
                        host.soon()))
      << host.game->err();
  // Meanwhile the host's own player asks for two players (F5): the panel changes, and the guest,
  // cut off, still shows the picture before.
  host.desktop->focus(host.window.id);
  const size_t rowsBefore = watcher.rowMessages();
  host.desktop->press({XK_F5});
  ASSERT_TRUE(watcher.readUntil([&] { return watcher.rowMessages() > rowsBefore; }, host.soon()));
  ASSERT_TRUE(untilPanelShows(watcher, Panel::twoPlayers, host.patience.forFrames(70 * 60)));
  {
    hosttest::Picture a, b;
    ASSERT_TRUE(hosttest::readPng(screenshotOf(host, host.window, *host.game, host.runDir), a));
    ASSERT_TRUE(hosttest::readPng(screenshotOf(host, guest.window, *guest.program, guest.dir), b));
    EXPECT_NE(a.rgb, b.rgb) << "the cut guest has the host's new picture";
  }

  // Let through: the guest joins again by itself, plays again, and has the host's picture.
  relay.letThrough();
  ASSERT_TRUE(guest.says("dodevoz: connected, playing", host.soon(), 2)) << guest.program->out();
  EXPECT_GE(relay.connections(), 2);
  EXPECT_TRUE(guest.showsBelow(*host.desktop,
                               {{"Connected", kLinkColour}, {"Playing", kRoleColour}}, host.soon()))
      << "the rejoined guest's window does not show that it plays again";
  expectSameScreenshots(host, guest);
  // And its keys play: a letter is a move.
  host.desktop->focus(guest.window.id);
  const size_t rowsBeforeMove = watcher.rowMessages();
  host.desktop->press({XK_e});
  EXPECT_TRUE(
      watcher.readUntil([&] { return watcher.rowMessages() > rowsBeforeMove; }, host.soon()))
      << "the rejoined guest's letter was no move";
  EXPECT_TRUE(untilPanelShows(watcher, Panel::rightToMove, host.patience.forFrames(70 * 60)));
  expectSameScreenshots(host, guest);
  host.desktop->closeWindow(guest.window.id);
  EXPECT_EQ(guest.program->wait(host.soon()), 0) << guest.program->err();
}

// What a host refuses, each in one line on its standard error, while its game goes on.
TEST(RemotePlay, TheHostRefusesWhatIsNotAGuestAndGoesOn) {
  REQUIRE_VIRTUAL_DISPLAY();
  SharedGame host;
  host.share({"--remote-guests", "watch"});
  if (HasFatalFailure()) return;
  const auto refusedLines = [&] {
    const std::string err = host.game->err();
    return static_cast<int>(std::count(err.begin(), err.end(), '\n'));
  };

  struct Refusal {
    std::string target;
    std::string origin;
    int status;
    const char* logged;
  };
  const std::string token = host.link.token;
  std::string wrong = token;
  wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
  const std::string port = std::to_string(host.link.port);
  const std::vector<Refusal> refusals = {
      {"/play?t=" + wrong, "", 403, "wrong invitation"},
      {"/play?t=", "", 403, "wrong invitation"},
      {"/play", "", 403, "no invitation"},
      {"/play?t=" + token.substr(0, 31), "", 403, "wrong invitation"},
      {"/play?t=" + token, "http://elsewhere.example", 403, "a page of another site"},
      {"/play?t=" + token, "http://127.0.0.1:" + port + ".example", 403, "a page of another site"},
  };
  for (const Refusal& r : refusals) {
    const int before = refusedLines();
    TestGuest g;
    int status = 0;
    EXPECT_FALSE(g.join(host.link.port, r.target, r.origin, host.soon(), &status)) << r.target;
    EXPECT_EQ(status, r.status) << r.target;
    EXPECT_TRUE(waitUntil([&] { return refusedLines() == before + 1; }, host.soon())) << r.logged;
    EXPECT_NE(host.game->err().find(std::string("refused a guest (127.0.0.1:")), std::string::npos);
    EXPECT_NE(host.game->err().rfind(r.logged), std::string::npos) << host.game->err();
  }

  // Only the page's files are served: no other path, no listing, nothing outside them.
  std::string body;
  EXPECT_EQ(remotetest::httpGet(host.link.port, "/", &body), 200);
  EXPECT_NE(body.find("guest.js"), std::string::npos);
  EXPECT_EQ(remotetest::httpGet(host.link.port, "/guest_wire.js"), 200);
  for (const char* outside : {"/../../../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/guest/",
                              "/..", "/mazes/sml1", "/CMakeLists.txt", "//etc/passwd"}) {
    EXPECT_EQ(remotetest::httpGet(host.link.port, outside, &body), 404) << outside;
    EXPECT_EQ(body.find("root:"), std::string::npos);
  }

  // A guest that sends what no guest may is closed with the reason; so is one that sends too much.
  struct Misbehaviour {
    std::string bytes;
    int code;
    const char* reason;
  };
  const std::vector<Misbehaviour> faults = {
      {std::string("\x20\x05\x00\x00\x00\x00", 6), 1008, "length does not match"},
      {host::remote::welcomeMessage(host::remote::Role::Play, 0), 1008, "only the host sends"},
      {std::string("\x63\x00\x00\x00\x00", 5), 1008, "unknown message kind"},
      {std::string(1000, '\x20'), 1009, ""},
  };
  TestGuest watcher;
  ASSERT_TRUE(host.join(watcher));
  for (const Misbehaviour& f : faults) {
    TestGuest bad;
    ASSERT_TRUE(host.join(bad));
    ASSERT_TRUE(bad.send(f.bytes, host.soon()));
    EXPECT_TRUE(bad.waitForClose(host.soon())) << f.reason;
    EXPECT_EQ(bad.closeCode(), f.code) << f.reason;
    EXPECT_NE(bad.closeReason().find(f.reason), std::string::npos) << bad.closeReason();
    const char* logged = f.code == 1009 ? "message too long" : f.reason;
    EXPECT_TRUE(
        waitUntil([&] { return host.game->err().find(logged) != std::string::npos; }, host.soon()))
        << host.game->err();
  }
  // The game goes on: the watcher still gets its frames when the game's picture changes.
  host.desktop->pointerTo(host.window.x + 320, host.window.y + 240);
  host.desktop->focus(host.window.id);
  const size_t before = watcher.rowMessages() + watcher.wholePictures();
  host.desktop->press({XK_space});
  EXPECT_TRUE(watcher.readUntil(
      [&] { return watcher.rowMessages() + watcher.wholePictures() > before; }, host.soon()));

  // Eight guests at once at most: the ninth is told why.
  std::vector<std::unique_ptr<TestGuest>> guests;
  for (int i = 1; i < host::remote::kMaxGuests; ++i) {
    guests.push_back(std::make_unique<TestGuest>());
    ASSERT_TRUE(guests.back()->join(host.link.port, host.joinTarget(), "", host.soon()));
    ASSERT_TRUE(guests.back()->waitFor(Kind::Picture, host.soon()));
  }
  TestGuest ninth;
  ASSERT_TRUE(ninth.join(host.link.port, host.joinTarget(), "", host.soon()));
  EXPECT_TRUE(ninth.waitForClose(host.soon()));
  EXPECT_EQ(ninth.closeCode(), 1013);
  EXPECT_EQ(ninth.closeReason(), "the game has 8 guests already");
  EXPECT_EQ(ninth.wholePictures(), 0u);

  // A guest that drops and comes back with the same link gets the whole picture again; with
  // --remote-guests watch, even the first guest only watches.
  guests.front()->close();
  guests.front() = std::make_unique<TestGuest>();
  ASSERT_TRUE(waitUntil(
      [&] {
        TestGuest again;
        if (!again.join(host.link.port, host.joinTarget(), "", host.soon())) return false;
        if (!again.waitFor(Kind::Picture, host.soon())) return false;  // still counted: refused
        EXPECT_EQ(again.role(), host::remote::Role::Watch);
        EXPECT_EQ(again.wholePictures(), 1u);
        // The host's picture now: the VGA title after SPACE.
        EXPECT_EQ(again.picture().picture().width, 640);
        EXPECT_EQ(again.picture().picture().height, 350);
        EXPECT_EQ(again.picture().picture().palette.size(), 16u);
        return true;
      },
      host.soon()));
  EXPECT_EQ(host.game->wait(0ms), -1) << "the host stopped: " << host.game->err();
}

// A playing guest that types faster than a person could has the extra dropped; the host says so
// once, and the guest stays.
TEST(RemotePlay, AFloodOfKeysIsCutToAHumanRate) {
  REQUIRE_VIRTUAL_DISPLAY();
  SharedGame host;
  host.share({});
  if (HasFatalFailure()) return;
  TestGuest player;
  ASSERT_TRUE(host.join(player));
  ASSERT_EQ(player.role(), host::remote::Role::Play);
  for (int i = 0; i < 1000; ++i)
    ASSERT_TRUE(player.send(host::remote::keyMessage(true, 59), host.soon()));
  ASSERT_TRUE(player.send(host::remote::pingMessage(2), host.soon()));
  ASSERT_TRUE(player.waitFor(Kind::Pong, host.soon()));
  EXPECT_NE(host.game->err().find("sends input faster than a person could"), std::string::npos)
      << host.game->err();
  EXPECT_FALSE(player.closed());
}

// A guest's F7 and F8 never reach the game: files are the host's business.
TEST(RemotePlay, AGuestsF7AndF8NeverReachTheGame) {
  REQUIRE_VIRTUAL_DISPLAY();
  SharedGame host;
  host.share({});
  if (HasFatalFailure()) return;
  TestGuest player;
  ASSERT_TRUE(host.join(player));
  ASSERT_TRUE(host.startAGame(player));
  // F7 would ask for a maze to load, F8 for a name to save under; in every shift, and as the
  // page sends them.
  for (int scan : {65, 66, 90, 91, 100, 101, 110, 111}) {
    ASSERT_TRUE(
        player.send(host::remote::keyMessage(true, static_cast<uint8_t>(scan)), host.soon()));
  }
  ASSERT_TRUE(player.send(host::remote::browserKeyMessage(0, "F7", "F7"), host.soon()));
  ASSERT_TRUE(player.send(host::remote::browserKeyMessage(1, "F8", "F8"), host.soon()));
  // A letter after them is a move, not a file name typed into a prompt.
  const size_t rows = player.rowMessages();
  ASSERT_TRUE(player.send(host::remote::keyMessage(false, 'e'), host.soon()));
  EXPECT_TRUE(player.readUntil([&] { return player.rowMessages() > rows; }, host.soon()));
  ASSERT_TRUE(player.send(host::remote::pingMessage(3), host.soon()));
  ASSERT_TRUE(player.waitFor(Kind::Pong, host.soon()));
  EXPECT_EQ(player.picture().screen(), "play");
}

// The host never waits for a guest: one that stops reading has what it has not taken dropped,
// the others go on getting every frame, and once it reads again it gets a whole picture.
TEST(RemotePlay, ASlowGuestIsDroppedBehindAndCatchesUpWithAWholePicture) {
  REQUIRE_VIRTUAL_DISPLAY();
  SharedGame host;
  host.share({});
  if (HasFatalFailure()) return;
  TestGuest player;
  ASSERT_TRUE(host.join(player));
  TestGuest slow;
  ASSERT_TRUE(slow.join(host.link.port, host.joinTarget(), "", host.soon(), nullptr, 4096));
  ASSERT_TRUE(slow.waitFor(Kind::Picture, host.soon()));
  // The computer plays itself: SPACE, SPACE, F3.
  ASSERT_TRUE(host.startAGame(player));
  ASSERT_TRUE(player.send(host::remote::keyMessage(true, 61), host.soon()));
  // The slow guest reads nothing until the host says it has fallen behind, and the player's
  // frames keep coming while it still reads nothing.
  EXPECT_TRUE(
      player.readUntil([&] { return host.game->err().find("cannot keep up") != std::string::npos; },
                       host.patience.forFrames(70 * 120)))
      << host.game->err();
  const size_t atDrop = player.rowMessages();
  EXPECT_TRUE(player.readUntil([&] { return player.rowMessages() > atDrop + 10; },
                               host.patience.forFrames(70 * 60)));
  EXPECT_FALSE(player.closed());
  // Reading again, the slow guest gets a whole picture and then the same picture as the player.
  EXPECT_TRUE(slow.readUntil([&] { return slow.wholePictures() >= 2; }, host.soon()));
  EXPECT_FALSE(slow.closed());
}

// A port that is taken, or an address this machine does not have: one line, and the game starts
// unshared.
TEST(RemotePlay, AnAddressThatCannotBeHadLeavesTheGameUnshared) {
  REQUIRE_VIRTUAL_DISPLAY();
  SharedGame first;
  first.share({});
  if (HasFatalFailure()) return;
  struct Case {
    std::string where;
    const char* said;
  };
  for (const Case& c :
       std::vector<Case>{{"127.0.0.1:" + std::to_string(first.link.port), "is in use"},
                         {"192.0.2.1:0", "is not an address of this machine"}}) {
    windowtest::GameWindow second;
    second.start({"--mute", "--scale", "1", "--remote-host", c.where});
    if (HasFatalFailure()) return;
    EXPECT_TRUE(waitUntil([&] { return second.game->err().find(c.said) != std::string::npos; },
                          second.patience.forFrames()))
        << second.game->err();
    const std::string err = second.game->err();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("the game starts unshared"), std::string::npos) << err;
    EXPECT_EQ(second.game->out().find("Invite:"), std::string::npos);
    second.desktop->closeWindow(second.window.id);
    EXPECT_EQ(second.game->wait(second.patience.forFrames()), 0);
  }
}

}  // namespace
