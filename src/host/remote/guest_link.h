// The native guest's connection to a shared game (dodevoz --remote-join URL), on Boost.Beast
// and a thread of its own: it joins with the link's token, puts the host's picture together,
// keeps the host's speaker changes (at the guest's own clock, at the host's pace), measures the
// round trip, and joins again when the connection drops, until the game has ended.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/remote/picture_stream.h"
#include "host/remote/protocol.h"

namespace host::remote {

// The parts of an invitation link, http://ADDR:PORT/#TOKEN.
struct Invitation {
  std::string host;  // as written in the link (an IPv6 address without its brackets)
  std::string port;
  std::string token;
};
// False with the reason when `url` is not such a link.
bool parseInvitation(const std::string& url, Invitation& invitation, std::string& error);

struct LinkState {
  enum class Stage { Connecting, Connected, Lost, Refused, Ended } stage = Stage::Connecting;
  Role role = Role::Watch;
  bool welcomed = false;
  double roundTripMs = -1;
  std::string reason;  // Refused: why
};

// The guest's clock: nanoseconds since the link was opened.
using GuestNanos = uint64_t;

class GuestLink {
 public:
  // Starts joining. `audioDelay`: how long after the host's speaker changed it is heard.
  static std::unique_ptr<GuestLink> open(const Invitation& invitation, GuestNanos audioDelay);
  virtual ~GuestLink() = default;

  virtual GuestNanos now() const = 0;
  virtual LinkState state() const = 0;
  // The picture, when it changed since the last call (`picture` is then the new one); false
  // otherwise.
  virtual bool takePicture(PictureDecoder& picture) = 0;
  // The speaker changes that came since the last call, their times on the guest's clock.
  virtual void takeSpeaker(std::vector<pc::SpeakerChange>& changes) = 0;
  virtual void sendKey(bool extended, uint8_t code) = 0;
  virtual void sendMouse(int x, int y, uint8_t buttons) = 0;
};

}  // namespace host::remote
