// A relay on loopback between a guest and a shared game's host, for the tests: whatever comes in
// on its own port goes on to the host's port (at hostAddress()) and back, byte for byte, until the
// test cuts it. Cut, it drops every connection through it and refuses new ones until the test lets
// them through again: the guest sees its connection to the host drop as a network would drop it.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace remotetest {

class TcpRelay {
 public:
  explicit TcpRelay(uint16_t hostPort);
  ~TcpRelay();
  TcpRelay(const TcpRelay&) = delete;
  TcpRelay& operator=(const TcpRelay&) = delete;

  uint16_t port() const { return port_; }
  // Drops every connection through the relay; until `letThrough`, new ones are closed at once.
  void cut();
  void letThrough();
  // How many connections the relay has taken through to the host so far.
  int connections() const { return connections_; }

 private:
  void run();
  void closeAll();

  uint16_t hostPort_;
  uint16_t port_ = 0;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::mutex lock_;
  bool cut_ = false;
  bool cutPending_ = false;
  std::vector<std::pair<int, int>> links_;  // guest side, host side
  std::atomic<int> connections_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace remotetest
