/*
 * Plays the guest's side of a shared game for tests, on the calling thread and without a
 * background one. Network handlers run only while a method waits inside Connection::runUntil,
 * which drives the io_context until a condition holds or the time is up. A guest has to join
 * before it sends or reads. Incoming messages all pass through next, which hands each one to take
 * to update the role, picture and counters; the waiting methods are loops around next, so whatever
 * they skip over is still applied. The free functions find the invitation and make plain HTTP
 * requests to the same host.
 */
#include "remote_test_guest.h"

// Boost 1.74's Asio uses std::exchange without including <utility>.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

namespace remotetest {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

bool findInvite(const std::string& output, InviteLink& link) {
  const std::string said = "Invite: http://";
  const size_t at = output.find(said);
  if (at == std::string::npos) return false;
  const size_t end = output.find('\n', at);
  if (end == std::string::npos) return false;  // the line is not whole yet
  // Skips the 8 characters of "Invite: " and keeps the address from http on.
  const std::string url = output.substr(at + 8, end - at - 8);
  const size_t hash = url.find("/#");
  // Searching backwards from the "/#" finds the colon before the port even if the address has
  // colons of its own. The scheme's colon is at index 4, so the test for less than 7 rejects an
  // address without a port.
  const size_t colon = url.rfind(':', hash);
  if (hash == std::string::npos || colon == std::string::npos || colon < 7) return false;
  link.url = url;
  link.port = static_cast<uint16_t>(std::stoi(url.substr(colon + 1, hash - colon - 1)));
  link.token = url.substr(hash + 2);
  return !link.token.empty();
}

std::string hostAddress() {
  const char* address = std::getenv("DODEVOZ_REMOTE_ADDRESS");
  // A variable that is set but empty counts as unset.
  return address != nullptr && *address != 0 ? address : "127.0.0.1";
}

std::string hostNetns() {
  const char* name = std::getenv("DODEVOZ_REMOTE_HOST_NETNS");
  return name != nullptr ? name : "";
}

// Blocks until the answer is complete or the connection fails, with no time limit of its own. body
// is written only when a response was read. The host address must be numeric, since make_address
// looks up no names.
int httpGet(uint16_t port, const std::string& target, std::string* body) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  beast::error_code ec;
  stream.connect(tcp::endpoint(asio::ip::make_address(hostAddress()), port), ec);
  if (ec) return 0;
  // 11 is how Beast writes HTTP/1.1, a version that requires the Host header set below.
  http::request<http::empty_body> request(http::verb::get, target, 11);
  request.set(http::field::host, hostAddress() + ":" + std::to_string(port));
  http::write(stream, request, ec);
  if (ec) return 0;
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  http::read(stream, buffer, response, ec);
  if (ec) return 0;
  if (body != nullptr) *body = response.body();
  return static_cast<int>(response.result_int());
}

// What one connection needs, replaced as a whole by the next join. io is declared first because ws
// is built on it and must be destroyed before it.
struct TestGuest::Connection {
  asio::io_context io;
  websocket::stream<beast::tcp_stream> ws{io};
  beast::flat_buffer in;
  // reading says a read was started and its result not yet collected. readDone and readOk are set
  // by its handler, which may also run while send is waiting; next then finds the message ready.
  bool reading = false, readDone = false, readOk = false;

  // Runs the io_context until `done` or the limit; false on the limit.
  template <typename Done>
  bool runUntil(Done done, std::chrono::milliseconds limit) {
    // An io_context that has run out of work stays stopped and would run no handlers until it is
    // restarted.
    io.restart();
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      // Short slices let the limit be checked about every 20 ms even when nothing arrives.
      io.run_for(std::chrono::milliseconds(20));
      if (io.stopped()) io.restart();
    }
    return true;
  }
};

// Makes a connection at once, so that c_ is not null even before the first join.
TestGuest::TestGuest() : c_(std::make_unique<Connection>()) {}
TestGuest::~TestGuest() { close(); }

bool TestGuest::join(uint16_t port, const std::string& target, const std::string& origin,
                     std::chrono::milliseconds limit, int* refusedStatus, int receiveBuffer) {
  // Drops the old socket together with its unread bytes and any read still in flight. The closing
  // state is reset below, while the role, picture and counters carry on from an earlier join.
  c_ = std::make_unique<Connection>();
  closed_ = false;
  ended_ = false;
  closeCode_ = 0;
  closeReason_.clear();
  bool finished = false;
  bool ok = false;
  websocket::response_type response;
  // The handshake calls this on its request, the one chance to add a header to the upgrade.
  c_->ws.set_option(websocket::stream_base::decorator([origin](websocket::request_type& r) {
    if (!origin.empty()) r.set(http::field::origin, origin);
  }));
  c_->ws.read_message_max(host::remote::kMaxHostMessage);
  if (receiveBuffer > 0) {
    beast::error_code ec;
    // The buffer size has to be set before connecting, because TCP settles its window scaling
    // while the connection is made. That needs an open socket, here an IPv4 one.
    beast::get_lowest_layer(c_->ws).socket().open(tcp::v4(), ec);
    beast::get_lowest_layer(c_->ws).socket().set_option(
        asio::socket_base::receive_buffer_size(receiveBuffer), ec);
  }
  beast::get_lowest_layer(c_->ws).async_connect(
      tcp::endpoint(asio::ip::make_address(hostAddress()), port), [&](beast::error_code ec) {
        // Without a connection there is no handshake to wait for, so the wait ends here with ok
        // still false.
        if (ec) {
          finished = true;
          return;
        }
        c_->ws.async_handshake(response, hostAddress() + ":" + std::to_string(port), target,
                               [&](beast::error_code ec2) {
                                 ok = !ec2;
                                 finished = true;
                               });
      });
  if (!c_->runUntil([&] { return finished; }, limit)) return false;
  // When the host refuses the upgrade, response holds its ordinary HTTP answer, and the status
  // comes from there.
  if (!ok && refusedStatus != nullptr) *refusedStatus = static_cast<int>(response.result_int());
  c_->ws.binary(true);
  return ok;
}

// The write does not copy bytes, so the string must stay alive until the handler has run. True
// means the message was handed to the connection, not that the host acted on it.
bool TestGuest::send(const std::string& bytes, std::chrono::milliseconds limit) {
  bool finished = false, ok = false;
  c_->ws.async_write(asio::buffer(bytes), [&](beast::error_code ec, size_t) {
    ok = !ec;
    finished = true;
  });
  return c_->runUntil([&] { return finished; }, limit) && ok;
}

bool TestGuest::next(std::string& message, std::chrono::milliseconds limit) {
  if (closed_) return false;
  // A read not answered within the limit stays in flight for the next call.
  if (!c_->reading) {
    c_->reading = true;
    c_->readDone = false;
    c_->ws.async_read(c_->in, [this](beast::error_code ec, size_t) {
      c_->readDone = true;
      c_->readOk = !ec;
      if (ec) {
        closed_ = true;
        // The code and reason come from the host's close frame. A connection that broke off
        // without one leaves the code at 0.
        closeCode_ = c_->ws.reason().code;
        closeReason_ = std::string(c_->ws.reason().reason.c_str());
      }
    });
  }
  if (!c_->runUntil([&] { return c_->readDone; }, limit)) return false;
  // The result is collected, so the next call may start a new read.
  c_->reading = false;
  if (!c_->readOk) return false;
  message = beast::buffers_to_string(c_->in.data());
  // Reads append to this buffer, so without emptying it the next message would begin with this
  // one's bytes.
  c_->in.consume(c_->in.size());
  take(message);
  return true;
}

void TestGuest::take(const std::string& message) {
  // Counted before the message is taken apart, so one that cannot be split adds to the total too.
  bytesReceived_ += message.size();
  host::remote::Kind kind;
  const uint8_t* payload = nullptr;
  size_t size = 0;
  if (!host::remote::splitMessage(reinterpret_cast<const uint8_t*>(message.data()), message.size(),
                                  kind, payload, size)) {
    return;
  }
  std::string reason;
  switch (kind) {
    case host::remote::Kind::Welcome:
      role_ = payload[0] == 1 ? host::remote::Role::Play : host::remote::Role::Watch;
      break;
    case host::remote::Kind::Picture:
      // Counted only when the decoder accepts the picture; its reason for a refusal is not kept.
      if (picture_.applyWhole(payload, size, reason)) ++wholePictures_;
      break;
    case host::remote::Kind::Rows:
      if (picture_.applyRows(payload, size, reason)) ++rowMessages_;
      break;
    case host::remote::Kind::Screen: {
      host::remote::MessageReader in(payload, size);
      picture_.setScreen(in.text(host::remote::kMaxScreenName));
      break;
    }
    case host::remote::Kind::Speaker:
      // A 16-bit number with the low byte first: the bytes 2 and 1 stand for 2 + 256 = 258
      // changes.
      speakerChanges_ += static_cast<size_t>(payload[0] | (payload[1] << 8));
      break;
    case host::remote::Kind::Ended:
      // Only notes the host's message. closed_ is set separately, once the connection itself is
      // gone.
      ended_ = true;
      break;
    default:
      break;
  }
}

bool TestGuest::waitFor(host::remote::Kind kind, std::chrono::milliseconds limit,
                        std::string* message) {
  // The deadline is fixed once, so a stream of other messages cannot stretch the wait.
  const auto end = std::chrono::steady_clock::now() + limit;
  std::string m;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !next(m, left)) return false;
    // The first byte of a message is its kind. Messages of other kinds are used up on the way and
    // not given to the caller.
    if (!m.empty() && static_cast<host::remote::Kind>(m[0]) == kind) {
      if (message != nullptr) *message = m;
      return true;
    }
  }
}

bool TestGuest::readUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  std::string m;
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0 || closed_) return false;
    // The result is ignored on purpose: a quiet 50 ms is no failure, and a close shows in closed_
    // on the next round. The short slice also lets done notice changes that no message brings.
    next(m, std::min(left, std::chrono::milliseconds(50)));
  }
  return true;
}

bool TestGuest::waitForScreen(const std::string& screen, std::chrono::milliseconds limit) {
  return readUntil([&] { return picture_.screen() == screen; }, limit);
}

bool TestGuest::waitForClose(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  std::string m;
  // closed_ decides and not the result of next, which is false after a mere timeout as well.
  while (!closed_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    next(m, left);
  }
  return true;
}

void TestGuest::close() {
  if (!c_) return;
  beast::error_code ignored;
  // Closes the TCP socket directly, without a WebSocket close frame, so the host sees the guest
  // vanish and closeCode_ keeps its value. Closing twice does no harm, as the error is ignored.
  beast::get_lowest_layer(c_->ws).socket().close(ignored);
  closed_ = true;
}

}  // namespace remotetest
