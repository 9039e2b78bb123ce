/*
 * Joins pairs of TCP sockets and copies bytes both ways between them on one thread. The
 * constructor opens a loopback listener and starts run(), which polls a wake pipe, the listener
 * and both ends of the links, and moves data with pass(). While that thread runs, only it touches
 * links_, so cut() just sets flags under lock_ and writes to the pipe, leaving the closing to the
 * thread.
 */
#include "tcp_relay.h"

#include "remote_test_guest.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace remotetest {
namespace {

int connectTo(uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) return -1;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  if (::inet_pton(AF_INET, hostAddress().c_str(), &to.sin_addr) != 1 ||
      ::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

// Moves what `from` has to `to`; false once `from` has closed or either side failed.
bool pass(int from, int to) {
  char buffer[16384];
  const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
  if (n <= 0) return false;
  // send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
  // makes a closed peer an error here instead of a SIGPIPE that could end the process.
  for (ssize_t sent = 0; sent < n;) {
    const ssize_t m = ::send(to, buffer + sent, static_cast<size_t>(n - sent), MSG_NOSIGNAL);
    if (m <= 0) return false;
    sent += m;
  }
  return true;
}

}  // namespace

TcpRelay::TcpRelay(uint16_t hostPort) : hostPort_(hostPort) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof at;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
      ::listen(listener_, 8) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size) != 0 ||
      ::pipe2(wake_, O_CLOEXEC) != 0)
    return;
  // Reached only when every step above worked; otherwise port() stays 0 and no thread starts. The
  // bind asked for port 0, so the system chose the number read here.
  port_ = ntohs(at.sin_port);
  thread_ = std::thread([this] { run(); });
}

TcpRelay::~TcpRelay() {
  // Set before the wake byte, or the thread could drain the byte, still see false and sleep in
  // poll again. The join must precede closeAll, which changes links_ without a lock.
  stopping_ = true;
  if (wake_[1] >= 0) (void)!::write(wake_[1], "x", 1);
  if (thread_.joinable()) thread_.join();
  closeAll();
  for (int fd : {listener_, wake_[0], wake_[1]})
    if (fd >= 0) ::close(fd);
}

void TcpRelay::cut() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    cut_ = true;
    // Separate from cut_ so that a letThrough() arriving before the thread wakes still leaves the
    // old links to be dropped.
    cutPending_ = true;
  }
  (void)!::write(wake_[1], "x", 1);
}

void TcpRelay::letThrough() {
  const std::lock_guard<std::mutex> hold(lock_);
  cut_ = false;
}

void TcpRelay::closeAll() {
  for (const auto& [guest, host] : links_) {
    ::close(guest);
    ::close(host);
  }
  links_.clear();
}

void TcpRelay::run() {
  while (!stopping_) {
    std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    for (const auto& [guest, host] : links_) {
      watched.push_back({guest, POLLIN, 0});
      watched.push_back({host, POLLIN, 0});
    }
    if (::poll(watched.data(), watched.size(), -1) < 0) continue;
    if (watched[0].revents != 0) {
      char drained[16];
      (void)!::read(wake_[0], drained, sizeof drained);
      const std::lock_guard<std::mutex> hold(lock_);
      if (cutPending_) {
        cutPending_ = false;
        closeAll();
        continue;
      }
    }
    // A link whose either side has closed is closed on both.
    std::vector<std::pair<int, int>> kept;
    // links_ is unchanged since watched was built, so link i has entries 2 + 2i and 3 + 2i: link 1
    // is at 4 and 5.
    for (size_t i = 0; i < links_.size(); ++i) {
      const pollfd& g = watched[2 + 2 * i];
      const pollfd& h = watched[3 + 2 * i];
      bool open = true;
      if (g.revents != 0) open = pass(g.fd, h.fd);
      if (open && h.revents != 0) open = pass(h.fd, g.fd);
      if (open) {
        kept.push_back(links_[i]);
      } else {
        ::close(links_[i].first);
        ::close(links_[i].second);
      }
    }
    links_ = std::move(kept);
    if (watched[1].revents != 0) {
      // Accepted even while cut, then closed, since a connection left in the backlog would look
      // established to the guest. A cut() during connectTo leaves cutPending_ set, so the next
      // round drops the new link.
      const int guest = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      bool refuse;
      {
        const std::lock_guard<std::mutex> hold(lock_);
        refuse = cut_;
      }
      const int host = guest >= 0 && !refuse ? connectTo(hostPort_) : -1;
      if (host >= 0) {
        links_.emplace_back(guest, host);
        ++connections_;
      } else if (guest >= 0) {
        ::close(guest);
      }
    }
  }
}

}  // namespace remotetest
