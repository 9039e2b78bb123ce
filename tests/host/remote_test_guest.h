// A guest of a shared game for the tests: it joins over WebSocket as the guest page does, sends
// whatever bytes a test wants (well-formed or not), and reads what the host sends, putting the
// picture together as the native guest does. Every wait is bounded by the test's patience and
// ends as soon as what it waits for has come.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/remote/picture_stream.h"
#include "host/remote/protocol.h"

namespace remotetest {

// The port and token of an invitation line, "Invite: http://ADDR:PORT/#TOKEN".
struct InviteLink {
  std::string url;
  uint16_t port = 0;
  std::string token;
};
// The address the tests' hosts listen on and their guests join: DODEVOZ_REMOTE_ADDRESS when it
// is set (scripts/test-remote-delay.sh puts the host in a network namespace of its own), else
// 127.0.0.1.
std::string hostAddress();
// The network namespace the tests start their hosts in (DODEVOZ_REMOTE_HOST_NETNS), or "".
std::string hostNetns();

// The invitation in a program's standard output, if it has printed one.
bool findInvite(const std::string& output, InviteLink& link);

// One HTTP GET of `target` on hostAddress():port: the status (0 when there was no answer).
int httpGet(uint16_t port, const std::string& target, std::string* body = nullptr);

class TestGuest {
 public:
  TestGuest();
  ~TestGuest();
  TestGuest(const TestGuest&) = delete;
  TestGuest& operator=(const TestGuest&) = delete;

  // Joins ws://hostAddress():port`target` (by default the join with `token`), with an Origin header
  // when `origin` is not empty. False when the host refused the upgrade: its HTTP status then.
  // `receiveBuffer`, when not 0, is the socket's receive buffer (a guest that reads slowly).
  bool join(uint16_t port, const std::string& target, const std::string& origin,
            std::chrono::milliseconds limit, int* refusedStatus = nullptr, int receiveBuffer = 0);
  bool send(const std::string& bytes, std::chrono::milliseconds limit);
  // The next message, or false when the connection closed (closeCode and closeReason say how)
  // or nothing came within `limit`.
  bool next(std::string& message, std::chrono::milliseconds limit);
  // Reads messages until one of `kind` has come (applying pictures as it goes).
  bool waitFor(host::remote::Kind kind, std::chrono::milliseconds limit,
               std::string* message = nullptr);
  // Reads messages (applying pictures as it goes) until `done` holds; false when the limit passed
  // or the connection closed first.
  bool readUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
  // Reads until the host's picture is on `screen`, the name it came with (in a whole picture or
  // on its own).
  bool waitForScreen(const std::string& screen, std::chrono::milliseconds limit);
  // Reads until the host closes the connection.
  bool waitForClose(std::chrono::milliseconds limit);
  void close();

  bool closed() const { return closed_; }
  int closeCode() const { return closeCode_; }
  const std::string& closeReason() const { return closeReason_; }
  host::remote::Role role() const { return role_; }
  const host::remote::PictureDecoder& picture() const { return picture_; }
  size_t wholePictures() const { return wholePictures_; }
  size_t rowMessages() const { return rowMessages_; }
  size_t speakerChanges() const { return speakerChanges_; }
  size_t bytesReceived() const { return bytesReceived_; }
  bool ended() const { return ended_; }

 private:
  void take(const std::string& message);
  struct Connection;
  std::unique_ptr<Connection> c_;
  bool closed_ = false;
  int closeCode_ = 0;
  std::string closeReason_;
  host::remote::Role role_ = host::remote::Role::Watch;
  host::remote::PictureDecoder picture_;
  size_t wholePictures_ = 0, rowMessages_ = 0, speakerChanges_ = 0, bytesReceived_ = 0;
  bool ended_ = false;
};

}  // namespace remotetest
