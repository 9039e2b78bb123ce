// The wire of remote play: what a guest may send and what it may not, the picture stream from
// host to guest, the invitation's token and link, and the guest page's table of files.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/remote/guest_link.h"
#include "host/remote/guest_page.h"
#include "host/remote/invite_token.h"
#include "host/remote/picture_stream.h"
#include "host/remote/protocol.h"

namespace {

using host::remote::GuestMessage;
using host::remote::Kind;

// Takes ints so that kind and length bytes can be written as plain numbers. Building the string
// byte by byte keeps the zeros inside it, where a string made from a C literal would end at the
// first one.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Passes the size along with the data, so zero bytes count as part of the message. The reason is
// filled for a refusal and printed by the callers when a read fails unexpectedly.
bool read(const std::string& m, GuestMessage& out, std::string& reason) {
  return host::remote::readGuestMessage(reinterpret_cast<const uint8_t*>(m.data()), m.size(), out,
                                        reason);
}

// One GuestMessage is reused for all the reads, so each group of expectations holds for the latest
// read alone.
TEST(RemoteWire, GuestMessagesThatAreRead) {
  GuestMessage m;
  std::string reason;
  ASSERT_TRUE(read(host::remote::keyMessage(false, 'a'), m, reason)) << reason;
  EXPECT_EQ(m.kind, Kind::Key);
  EXPECT_FALSE(m.extended);
  EXPECT_EQ(m.code, 'a');
  // 65 is also the character 'A': only the flag tells an extended key from a typed one.
  ASSERT_TRUE(read(host::remote::keyMessage(true, 65), m, reason)) << reason;
  EXPECT_TRUE(m.extended);
  EXPECT_EQ(m.code, 65);
  ASSERT_TRUE(read(host::remote::browserKeyMessage(3, "a", "KeyA"), m, reason)) << reason;
  EXPECT_EQ(m.kind, Kind::BrowserKey);
  EXPECT_EQ(m.modifiers, 3);
  EXPECT_EQ(m.keyName, "a");
  EXPECT_EQ(m.codeName, "KeyA");
  // The x of -5 shows that positions are signed and that reading does not clamp them to the
  // screen.
  ASSERT_TRUE(read(host::remote::mouseMessage(-5, 349, 2), m, reason)) << reason;
  EXPECT_EQ(m.kind, Kind::Mouse);
  EXPECT_EQ(m.x, -5);
  EXPECT_EQ(m.y, 349);
  EXPECT_EQ(m.buttons, 2);
  // Eight different bytes, so one that is lost or cut off on the way changes the stamp.
  ASSERT_TRUE(read(host::remote::pingMessage(0x0102030405060708ull), m, reason)) << reason;
  EXPECT_EQ(m.stamp, 0x0102030405060708ull);
}

TEST(RemoteWire, GuestMessagesThatAreRefused) {
  // The message is a std::string because it holds zero bytes; the reason is only a fragment of the
  // text expected.
  struct Case {
    std::string message;
    const char* reason;
  };
  // 0x20 is 32, the kind of a key message, and it also fills the length field, giving 0x20202020.
  // That does not match the size either, so the reason "too long" shows that the size limit is
  // tested before the length.
  const std::string tooLong(host::remote::kMaxGuestMessage + 1, '\x20');
  // A message is one byte of kind, four bytes of payload length with the low byte first, then the
  // payload. A key (32) carries its form and its code; a browser key (33) carries modifiers and
  // two names, each behind a length byte; a mouse message (34) carries four bytes of position and
  // then the buttons. Except in the length cases and the oversized one, the length field is right,
  // so that the check named by the reason is the one reached.
  const std::vector<Case> cases = {
      {"", "length does not match"},
      {bytes({32, 2, 0, 0}), "length does not match"},             // header cut short
      {bytes({32, 3, 0, 0, 0, 0, 'a'}), "length does not match"},  // says 3, holds 2
      {bytes({32, 1, 0, 0, 0, 0, 'a'}), "length does not match"},  // says 1, holds 2
      {bytes({1, 9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}), "only the host sends"},
      {bytes({3, 0, 0, 0, 0}), "only the host sends"},
      {bytes({99, 0, 0, 0, 0}), "unknown message kind"},
      {bytes({0, 0, 0, 0, 0}), "unknown message kind"},
      {bytes({32, 2, 0, 0, 0, 2, 'a'}), "key form out of range"},
      {bytes({32, 2, 0, 0, 0, 0, 0}), "key code 0"},
      {bytes({32, 3, 0, 0, 0, 0, 'a', 'b'}), "do not fill its length"},
      {bytes({32, 1, 0, 0, 0, 0}), "do not fill its length"},
      {bytes({34, 5, 0, 0, 0, 0, 0, 0, 0, 4}), "mouse buttons out of range"},
      {bytes({33, 3, 0, 0, 0, 16, 0, 0}), "unknown key modifiers"},
      {bytes({33, 4, 0, 0, 0, 0, 1, 10, 0}), "control character"},
      {bytes({33, 4, 0, 0, 0, 0, 5, 'a', 0}), "do not fill its length"},  // name runs past the end
      {tooLong, "too long"},
  };
  for (const Case& c : cases) {
    GuestMessage m;
    std::string reason;
    EXPECT_FALSE(read(c.message, m, reason)) << c.reason;
    // Looks for the fragment anywhere in the reason: this also catches a message refused by a
    // different check than the one meant.
    EXPECT_NE(reason.find(c.reason), std::string::npos)
        << "wanted \"" << c.reason << "\", got \"" << reason << "\"";
  }
}

TEST(RemoteWire, EveryMessageStartsWithItsKindAndLength) {
  for (const std::string& m :
       {host::remote::welcomeMessage(host::remote::Role::Play, 5), host::remote::pongMessage(7),
        host::remote::screenMessage("play"), host::remote::endedMessage("The game has ended"),
        host::remote::speakerMessage({{1, {true, 1193}}, {2, {false, 1193}}})}) {
    Kind kind;
    const uint8_t* payload = nullptr;
    size_t size = 0;
    ASSERT_TRUE(host::remote::splitMessage(reinterpret_cast<const uint8_t*>(m.data()), m.size(),
                                           kind, payload, size));
    // The payload's size leaves the header out, so the two together must account for every byte,
    // with nothing trailing.
    EXPECT_EQ(size + host::remote::kHeaderSize, m.size());
  }
}

// A picture of the 16 colours with a pattern that depends on `seed` in the rows from `first`
// to `last`.
std::vector<uint32_t> pattern(int width, int height, int seed, int first = 0, int last = 1 << 30) {
  // The cast comes before the multiplication, so the product is formed as size_t and not as int.
  std::vector<uint32_t> rgb(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Rows outside the range are drawn as with seed 0, so two patterns of one size differ only
      // in the rows asked for. The default range takes in every row.
      const int s = y >= first && y <= last ? seed : 0;
      // Eight neighbouring pixels share a colour, which makes rows that compress well. With x = 8,
      // y = 10 and s = 3 the index is (1 + 10 + 3) % 16 = 14, and the colour 14 * 0x0f0f0f =
      // 0xd2d2d2. Because of the % 16, seeds that differ by 16 give the same picture.
      rgb[static_cast<size_t>(y) * width + x] =
          static_cast<uint32_t>(((x / 8 + y + s) % 16) * 0x0f0f0f);
    }
  return rgb;
}

// Uses the same factor as pattern(), so every colour of a pattern is in the palette from the
// start. With another factor the frames would bring in new colours.
std::vector<uint32_t> sixteen() {
  std::vector<uint32_t> p;
  for (int i = 0; i < 16; ++i) p.push_back(static_cast<uint32_t>(i * 0x0f0f0f));
  return p;
}

// Hands a host message to the decoder as the guest would.
bool apply(host::remote::PictureDecoder& d, const std::string& m, std::string& reason) {
  Kind kind;
  const uint8_t* payload = nullptr;
  size_t size = 0;
  // The kind and payload mean something only after a successful split, so a failure returns before
  // they are used.
  if (!host::remote::splitMessage(reinterpret_cast<const uint8_t*>(m.data()), m.size(), kind,
                                  payload, size)) {
    reason = "split";
    return false;
  }
  // Whatever is not a whole picture is taken as changed rows, so only messages of the picture
  // stream belong here.
  return kind == Kind::Picture ? d.applyWhole(payload, size, reason)
                               : d.applyRows(payload, size, reason);
}

TEST(RemoteWire, PictureStreamPutsTheSamePictureTogether) {
  host::remote::PictureEncoder encoder(sixteen());
  host::remote::PictureDecoder decoder;
  std::string reason;

  std::vector<uint32_t> frame = pattern(640, 350, 0);
  // The first frame counts as a change, and with nothing before it to compare, it has to go whole.
  ASSERT_TRUE(encoder.take(frame.data(), 640, 350));
  EXPECT_TRUE(encoder.wholeNeeded());
  ASSERT_TRUE(apply(decoder, encoder.wholeMessage(11, "title", 640, 350), reason)) << reason;
  EXPECT_EQ(decoder.picture(), encoder.picture());
  EXPECT_EQ(decoder.screen(), "title");
  EXPECT_EQ(decoder.mouseHeight(), 350);
  EXPECT_EQ(decoder.time(), 11u);

  // Two bands of rows change: only they go.
  frame = pattern(640, 350, 3, 10, 12);
  const std::vector<uint32_t> other = pattern(640, 350, 5, 200, 200);
  // Copies row 200 alone, pixels 128000 to 128639, into the frame that already differs in rows 10
  // to 12. The frame now has two separate bands of changes against the one before.
  std::copy(other.begin() + 200 * 640, other.begin() + 201 * 640, frame.begin() + 200 * 640);
  ASSERT_TRUE(encoder.take(frame.data(), 640, 350));
  EXPECT_FALSE(encoder.wholeNeeded());
  // Asserted, not just expected, because the lines below index both bands.
  ASSERT_EQ(encoder.changedBands().size(), 2u);
  EXPECT_EQ(encoder.changedBands()[0].first, 10);
  EXPECT_EQ(encoder.changedBands()[0].count, 3);
  EXPECT_EQ(encoder.changedBands()[1].first, 200);
  EXPECT_EQ(encoder.changedBands()[1].count, 1);
  const std::string rows = encoder.changesMessage(12);
  // The four rows hold 2560 pixels, so the limit is 640 bytes, a quarter of a byte for each pixel.
  EXPECT_LT(rows.size(), 640u * 4 / 4);  // four rows of pixels, compressed
  ASSERT_TRUE(apply(decoder, rows, reason)) << reason;
  // Compares the full picture: the rows that were not sent must have survived from the whole one.
  EXPECT_EQ(decoder.picture(), encoder.picture());

  // The same frame again changes nothing; a new size goes whole.
  EXPECT_FALSE(encoder.take(frame.data(), 640, 350));
  frame = pattern(640, 200, 1);
  ASSERT_TRUE(encoder.take(frame.data(), 640, 200));
  EXPECT_TRUE(encoder.wholeNeeded());
  ASSERT_TRUE(apply(decoder, encoder.wholeMessage(13, "notice", 640, 200), reason)) << reason;
  EXPECT_EQ(decoder.picture(), encoder.picture());
  // toRgb gets a bare pointer, so the buffer must already have room for the picture's width times
  // its height.
  std::vector<uint32_t> rgb(640 * 200);
  decoder.toRgb(rgb.data());
  // Compares with the source frame and not with the encoder's picture, so a mistake shared by
  // encoder and decoder would show as well.
  EXPECT_EQ(rgb, frame);
}

// A stream of small pictures (64 x 8) whose encoder has taken the first one, and the guest's
// decoder, which has had nothing yet.
class RemoteWireSmallPicture : public testing::Test {
 protected:
  // The members' initialisers run before this body, so the encoder has its palette and the frame
  // its pixels when take() is called.
  RemoteWireSmallPicture() { encoder.take(frame.data(), 64, 8); }

  host::remote::PictureEncoder encoder{sixteen()};
  std::vector<uint32_t> frame = pattern(64, 8, 0);
  host::remote::PictureDecoder decoder;
  std::string reason;
};

TEST_F(RemoteWireSmallPicture, AColourOutsideThePaletteJoinsIt) {
  // The palette holds only greys, with three equal components, so this colour cannot be in it.
  frame[3] = 0x123456;
  ASSERT_TRUE(encoder.take(frame.data(), 64, 8));
  // A whole picture is needed although the size is the same and a single pixel differs.
  EXPECT_TRUE(encoder.wholeNeeded());
  // The last two numbers are the range of the mouse, not the size of the picture, which is 64 x 8.
  ASSERT_TRUE(apply(decoder, encoder.wholeMessage(1, "", 640, 200), reason)) << reason;
  std::vector<uint32_t> rgb(64 * 8);
  decoder.toRgb(rgb.data());
  EXPECT_EQ(rgb, frame);
}

TEST_F(RemoteWireSmallPicture, PicturesTheGuestRefuses) {
  // Must be made before the encoder takes the next frame, since it is to carry the first one.
  const std::string whole = encoder.wholeMessage(1, "play", 640, 200);
  frame = pattern(64, 8, 1, 2, 3);
  encoder.take(frame.data(), 64, 8);
  const std::string rows = encoder.changesMessage(2);

  // Changed rows need a picture to go into, and this decoder has none yet.
  EXPECT_FALSE(apply(decoder, rows, reason));
  EXPECT_NE(reason.find("before a whole picture"), std::string::npos);
  std::string cut = whole.substr(0, whole.size() - 3);
  // Sets the length to fit the shortened message; otherwise splitMessage would refuse it and the
  // decoder would never see the cut. Only the low byte is rewritten, which is enough unless taking
  // off 3 bytes crosses a multiple of 256.
  cut[1] = static_cast<char>(cut.size() - host::remote::kHeaderSize);
  EXPECT_FALSE(apply(decoder, cut, reason));
  EXPECT_FALSE(decoder.hasPicture());
  ASSERT_TRUE(apply(decoder, whole, reason)) << reason;
  std::string outside = rows;
  // Row 7 exists by itself, so the check has to look at the end of the band: 7 + 2 = 9 is past the
  // 8 rows.
  outside[host::remote::kHeaderSize + 10] = 7;  // the first band starts at row 7 of 8, for 2 rows
  EXPECT_FALSE(apply(decoder, outside, reason));
  EXPECT_NE(reason.find("outside the picture"), std::string::npos);
  // A copy, kept to show that a refused message leaves the decoder's picture as it was.
  const host::remote::IndexedPicture before = decoder.picture();
  std::string garbled = rows;
  // XOR with a value other than 0 changes the byte whatever it held.
  garbled[garbled.size() - 5] ^= 0x55;
  EXPECT_FALSE(apply(decoder, garbled, reason));
  EXPECT_EQ(decoder.picture(), before);
}

TEST(RemoteWire, TokensAreLongRandomAndUrlSafe) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string token = host::remote::newInviteToken();
    ASSERT_EQ(token.size(), 32u);  // 192 bits
    // The alphabet has 64 characters, so each carries 6 bits. The cast is needed because isalnum
    // is undefined for negative values other than EOF, which a plain char may hold.
    for (char c : token)
      EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << token;
    seen.insert(token);
  }
  // The set drops duplicates, so a size of 20 means that no two tokens were the same.
  EXPECT_EQ(seen.size(), 20u);
  const std::string t = host::remote::newInviteToken();
  EXPECT_TRUE(host::remote::sameToken(t, t));
  EXPECT_FALSE(host::remote::sameToken("", t));
  EXPECT_FALSE(host::remote::sameToken(t.substr(0, 31), t));
  EXPECT_FALSE(host::remote::sameToken(t + "x", t));
  std::string wrong = t;
  // Picks a letter that surely differs from the last one, so the tokens differ in that place only.
  wrong[31] = wrong[31] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(host::remote::sameToken(wrong, t));
  // An empty token matches nothing, not even another empty one.
  EXPECT_FALSE(host::remote::sameToken("", ""));
}

TEST(RemoteWire, TheGuestPageServesOnlyItsOwnFiles) {
  struct Case {
    const char* target;
    const char* file;  // nullptr: not served
  };
  // A query is dropped before the lookup; the rest must match an entry exactly, with its leading
  // slash and in the same case. Dot segments, percent escapes and doubled slashes are not resolved
  // into a served name.
  const std::vector<Case> cases = {
      {"/", "guest.html"},
      {"/guest.js", "guest.js"},
      {"/guest.js?v=2", "guest.js"},
      {"/touch_input.js", "touch_input.js"},
      {"/onscreen_keys.js", "onscreen_keys.js"},
      {"/page.css", "page.css"},
      {"/../guest.js", nullptr},
      {"/../../etc/passwd", nullptr},
      {"/%2e%2e/%2e%2e/etc/passwd", nullptr},
      {"//guest.js", nullptr},
      {"/GUEST.JS", nullptr},
      {"/page/", nullptr},
      {"guest.js", nullptr},
      {"/guest_page.cmake", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const host::remote::PageFile* f = host::remote::findPageFile(c.target);
    if (c.file == nullptr) {
      EXPECT_EQ(f, nullptr) << c.target;
    } else {
      // Asserted because the next line dereferences the entry.
      ASSERT_NE(f, nullptr) << c.target;
      EXPECT_STREQ(f->file, c.file) << c.target;
    }
  }
}

TEST(RemoteWire, InvitationLinks) {
  struct Case {
    const char* url;
    const char* host;  // nullptr: refused
    const char* port;
    const char* token;
  };
  // The slash before # may be left out, and the brackets around an IPv6 address are not part of
  // the host. The port must be given and fit 16 bits, so 99999 is refused, as are an empty token,
  // a path and any scheme but http in the table.
  const std::vector<Case> cases = {
      {"http://192.168.1.5:8000/#abc-_1", "192.168.1.5", "8000", "abc-_1"},
      {"http://127.0.0.1:1/#t", "127.0.0.1", "1", "t"},
      {"http://[::1]:9000/#t", "::1", "9000", "t"},
      {"http://host.example:80#t", "host.example", "80", "t"},
      {"http://127.0.0.1:8000/", nullptr, nullptr, nullptr},
      {"http://127.0.0.1:8000/#", nullptr, nullptr, nullptr},
      {"http://127.0.0.1/#t", nullptr, nullptr, nullptr},
      {"http://127.0.0.1:99999/#t", nullptr, nullptr, nullptr},
      {"https://127.0.0.1:80/#t", nullptr, nullptr, nullptr},
      {"http://127.0.0.1:80/x/#t", nullptr, nullptr, nullptr},
      {"ws://127.0.0.1:80/#t", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    host::remote::Invitation inv;
    std::string error;
    const bool ok = host::remote::parseInvitation(c.url, inv, error);
    if (c.host == nullptr) {
      EXPECT_FALSE(ok) << c.url;
      // Whatever was wrong with the link, the error shows the form that is expected.
      EXPECT_NE(error.find("http://ADDR:PORT/#TOKEN"), std::string::npos);
    } else {
      ASSERT_TRUE(ok) << c.url << ": " << error;
      EXPECT_EQ(inv.host, c.host);
      EXPECT_EQ(inv.port, c.port);
      EXPECT_EQ(inv.token, c.token);
    }
  }
}

}  // namespace
