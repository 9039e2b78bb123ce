/*
 * Takes a shared game's link apart and keeps a guest's WebSocket connection to its host on a
 * thread of its own. GuestLink::open builds a Link and starts it; connect, handshake and read
 * follow one another through completion handlers, and handle turns messages into picture, speaker
 * and state data. The caller collects these under lock_, while its keys and mouse moves are posted
 * to the io thread, which writes them from a queue. A lost connection is tried again after
 * kRetryAfter, but not once the host has said that the game ended.
 */
#include "host/remote/guest_link.h"

// Boost 1.74's Asio uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace host::remote {

// The token is everything after the first "#". `invitation` is filled only on success.
bool parseInvitation(const std::string& url, Invitation& invitation, std::string& error) {
  const std::string scheme = "http://";
  const size_t hash = url.find('#');
  if (url.compare(0, scheme.size(), scheme) != 0 || hash == std::string::npos) {
    error = "a shared game's link looks like http://ADDR:PORT/#TOKEN, not \"" + url + "\"";
    return false;
  }
  std::string authority = url.substr(scheme.size(), hash - scheme.size());
  if (!authority.empty() && authority.back() == '/') authority.pop_back();
  Invitation parsed;
  parsed.token = url.substr(hash + 1);
  // The last colon starts the port. In [a:b]:80 the bracket closes at 4 and the colon is at 5, so
  // the host is a:b. In [a:b] the last colon lies inside the brackets; it is dropped, and the
  // empty port gets the link refused.
  size_t colon = authority.rfind(':');
  if (authority.size() > 1 && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos || close + 1 != colon) colon = std::string::npos;
    else parsed.host = authority.substr(1, close - 1);
  } else if (colon != std::string::npos) {
    parsed.host = authority.substr(0, colon);
  }
  if (colon != std::string::npos) parsed.port = authority.substr(colon + 1);
  // The order matters: std::stoul throws on text that is no number, and the tests before it leave
  // one to five digits.
  const bool portOk = !parsed.port.empty() && parsed.port.size() <= 5 &&
                      parsed.port.find_first_not_of("0123456789") == std::string::npos &&
                      std::stoul(parsed.port) <= 65535;
  // The slash test catches a path before the port, as in h/x:80, where host and port pass on their
  // own.
  if (parsed.host.empty() || !portOk || parsed.token.empty() ||
      authority.find('/') != std::string::npos) {
    error = "a shared game's link looks like http://ADDR:PORT/#TOKEN, not \"" + url + "\"";
    return false;
  }
  invitation = parsed;
  return true;
}

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr auto kRetryAfter = std::chrono::milliseconds(1000);
constexpr auto kPingEvery = std::chrono::milliseconds(1000);

// Once run() has started the thread, the connection members (ws_, outgoing_, open_, ended_, the
// timers) are for handlers on io_, and the fields declared after lock_ are shared and need it
// held. Socket handlers keep the ws_ they started with and return if it is no longer the current
// one, so a late result cannot disturb a newer connection.
class Link final : public GuestLink {
 public:
  Link(Invitation invitation, GuestNanos audioDelay)
      : invitation_(std::move(invitation)),
        audioDelay_(audioDelay),
        resolver_(io_),
        retry_(io_),
        pinger_(io_) {}
  ~Link() override {
    asio::post(io_, [this] {
      stopping_ = true;
      retry_.cancel();
      pinger_.cancel();
      if (ws_) {
        beast::error_code ignored;
        beast::get_lowest_layer(*ws_).socket().close(ignored);
      }
    });
    work_.reset();
    io_.stop();
    // The handlers use this object's members, so the thread must be over before those are
    // destroyed.
    if (thread_.joinable()) thread_.join();
  }

  // The first connect runs on the caller's thread before the io thread exists, so the two cannot
  // collide.
  void run() {
    connect();
    thread_ = std::thread([this] { io_.run(); });
  }

  GuestNanos now() const override {
    return static_cast<GuestNanos>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_).count());
  }

  LinkState state() const override {
    const std::lock_guard<std::mutex> hold(lock_);
    return state_;
  }

  // True only if a Picture or Rows message came in since the last call; otherwise `picture` is
  // left as it was.
  bool takePicture(PictureDecoder& picture) override {
    const std::lock_guard<std::mutex> hold(lock_);
    if (!pictureChanged_) return false;
    pictureChanged_ = false;
    picture = picture_;
    return true;
  }

  void takeSpeaker(std::vector<pc::SpeakerChange>& changes) override {
    const std::lock_guard<std::mutex> hold(lock_);
    changes.insert(changes.end(), speaker_.begin(), speaker_.end());
    speaker_.clear();
  }

  void sendKey(bool extended, uint8_t code) override { send(keyMessage(extended, code)); }
  void sendMouse(int x, int y, uint8_t buttons) override {
    send(mouseMessage(static_cast<int16_t>(x), static_cast<int16_t>(y), buttons));
  }

 private:
  // Leaving Connected also forgets the welcome and the round trip, with -1 for not known. It takes
  // lock_, so the caller must not hold it.
  void setStage(LinkState::Stage stage, const std::string& reason = {}) {
    const std::lock_guard<std::mutex> hold(lock_);
    state_.stage = stage;
    state_.reason = reason;
    if (stage != LinkState::Stage::Connected) {
      state_.welcomed = false;
      state_.roundTripMs = -1;
    }
  }

  // Whether the connection is open is tested on the io thread when the post runs. Input that
  // arrives while it is not open is dropped, not kept for the next connection.
  void send(std::string message) {
    asio::post(io_, [this, m = std::move(message)]() mutable {
      if (!ws_ || !open_) return;
      outgoing_.push_back(std::move(m));
      // A length of 1 means no write was running, so one starts here; otherwise the running
      // write's handler gets to this message. A Beast stream allows one write at a time.
      if (outgoing_.size() == 1) writeNext();
    });
  }

  void writeNext() {
    // async_write does not copy the bytes, so the message must stay at the front until its handler
    // pops it.
    ws_->async_write(asio::buffer(outgoing_.front()),
                     [this, ws = ws_](beast::error_code ec, size_t) {
                       if (ws != ws_) return;  // a connection given up on
                       if (ec) return;
                       outgoing_.pop_front();
                       if (!outgoing_.empty()) writeNext();
                     });
  }

  void connect() {
    if (stopping_) return;
    setStage(LinkState::Stage::Connecting);
    ws_ = std::make_shared<websocket::stream<beast::tcp_stream>>(io_);
    outgoing_.clear();
    open_ = false;
    resolver_.async_resolve(invitation_.host, invitation_.port,
                            [this, ws = ws_](beast::error_code ec, tcp::resolver::results_type r) {
                              if (ws != ws_) return;
                              if (ec) return lost();
                              beast::get_lowest_layer(*ws_).expires_after(std::chrono::seconds(10));
                              beast::get_lowest_layer(*ws_).async_connect(
                                  r, [this, ws](beast::error_code ec2, const tcp::endpoint&) {
                                    if (ws != ws_) return;
                                    if (ec2) return lost();
                                    handshake();
                                  });
                            });
  }

  void handshake() {
    beast::error_code ignored;
    beast::get_lowest_layer(*ws_).socket().set_option(tcp::no_delay(true), ignored);
    // The TCP stream's own timer has to be off, because the WebSocket timeouts set next replace
    // it.
    beast::get_lowest_layer(*ws_).expires_never();
    ws_->set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
    ws_->read_message_max(kMaxHostMessage);
    ws_->binary(true);
    // parseInvitation took the brackets off an IPv6 host; the Host header needs them again.
    const bool v6 = invitation_.host.find(':') != std::string::npos;
    const std::string host =
        (v6 ? "[" + invitation_.host + "]" : invitation_.host) + ":" + invitation_.port;
    // Shared with the handler because the response must live until the handshake completes.
    auto response = std::make_shared<websocket::response_type>();
    ws_->async_handshake(*response, host, "/play?t=" + invitation_.token,
                         [this, ws = ws_, response](beast::error_code ec) {
                           if (ws != ws_) return;
                           if (ec) {
                             // The host answered, and not with a WebSocket: it refused the link.
                             // A connection that closed before any answer (the response then
                             // keeps its default status) is lost, and joined again.
                             if (ec == websocket::error::upgrade_declined) {
                               std::string why = response->body();
                               while (!why.empty() && (why.back() == '\n' || why.back() == '\r'))
                                 why.pop_back();
                               // No retry follows, so this stage and the host's reason stay
                               // visible in state().
                               setStage(LinkState::Stage::Refused, why.empty() ? "refused" : why);
                               return;
                             }
                             return lost();
                           }
                           open_ = true;
                           setStage(LinkState::Stage::Connected);
                           ping();
                           read();
                         });
  }

  // Sends the current time, then calls itself every kPingEvery while this connection is current
  // and open. The Pong case measures the trip against the same clock.
  void ping() {
    pinger_.expires_after(kPingEvery);
    const auto stamp = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count());
    outgoing_.push_back(pingMessage(stamp));
    if (outgoing_.size() == 1) writeNext();
    pinger_.async_wait([this, ws = ws_](beast::error_code ec) {
      if (ec || ws != ws_ || !open_) return;
      ping();
    });
  }

  void read() {
    ws_->async_read(in_, [this, ws = ws_](beast::error_code ec, size_t) {
      if (ws != ws_) return;
      if (ec) {
        const websocket::close_reason why = ws_->reason();
        // After an Ended message a failing read is expected: the stage stays Ended and nothing is
        // retried.
        if (ended_) {
          open_ = false;
          return;
        }
        // Both codes show as Refused, but only try_again_later leads to another attempt.
        if (why.code == websocket::close_code::policy_error ||
            why.code == websocket::close_code::try_again_later) {
          setStage(LinkState::Stage::Refused, std::string(why.reason.c_str()));
          open_ = false;
          if (why.code == websocket::close_code::try_again_later) scheduleRetry();
          return;
        }
        return lost();
      }
      const auto data = in_.cdata();
      handle(static_cast<const uint8_t*>(data.data()), data.size());
      in_.consume(in_.size());
      read();
    });
  }

  void handle(const uint8_t* data, size_t size) {
    Kind kind;
    const uint8_t* payload = nullptr;
    size_t length = 0;
    if (!splitMessage(data, size, kind, payload, length)) return fault();
    const GuestNanos arrived = now();
    std::string reason;
    // Held for the whole switch, which is why its cases call faultLocked: fault takes the same
    // lock through setStage.
    const std::lock_guard<std::mutex> hold(lock_);
    MessageReader in(payload, length);
    switch (kind) {
      case Kind::Welcome:
        state_.role = in.u8() == 1 ? Role::Play : Role::Watch;
        seen(in.u64(), arrived);
        state_.welcomed = true;
        break;
      case Kind::Picture:
        if (!picture_.applyWhole(payload, length, reason)) return faultLocked();
        seen(picture_.time(), arrived);
        pictureChanged_ = true;
        break;
      case Kind::Rows:
        if (!picture_.applyRows(payload, length, reason)) return faultLocked();
        seen(picture_.time(), arrived);
        pictureChanged_ = true;
        break;
      case Kind::Screen:
        picture_.setScreen(in.text(kMaxScreenName));
        break;
      case Kind::Speaker: {
        const size_t count = in.u16();
        for (size_t i = 0; i < count && in.ok(); ++i) {
          pc::SpeakerChange c{};
          c.t = in.u64();
          c.state.sounding = in.u8() != 0;
          c.state.divisor = in.u16();
          if (!in.ok()) break;
          // Comes before the shift, so a change that improves the offset is itself placed with the
          // new one.
          seen(c.t, arrived);
          // The unsigned sum wraps, which makes a negative offset work: host time 5000 arriving at
          // 2000 gives a gap of -3000, and 5000 + offset_ is 2000, before the audio delay.
          c.t = c.t + offset_ + audioDelay_;
          speaker_.push_back(c);
        }
        break;
      }
      case Kind::Pong: {
        const uint64_t stamp = in.u64();
        const auto nowUs = static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count());
        // A stamp ahead of the clock would wrap the subtraction, so it is ignored. A stamp of 1000
        // read at 3500 gives 2.5 ms.
        if (in.ok() && stamp <= nowUs)
          state_.roundTripMs = static_cast<double>(nowUs - stamp) / 1000.0;
        break;
      }
      case Kind::Ended:
        ended_ = true;
        // Set directly because setStage would lock lock_ a second time.
        state_.stage = LinkState::Stage::Ended;
        break;
      default:
        return faultLocked();
    }
  }

  // The host's machine time `hostTime` was current no later than `arrived` on this clock: the
  // smallest difference seen is the best guess at the two clocks' offset.
  void seen(uint64_t hostTime, GuestNanos arrived) {
    // Network delay only makes the gap larger: of 120, 100 and 130, 100 is kept. The estimate
    // carries over to later connections.
    const int64_t gap = static_cast<int64_t>(arrived) - static_cast<int64_t>(hostTime);
    if (!offsetKnown_ || gap < offsetGap_) {
      offsetGap_ = gap;
      offsetKnown_ = true;
      offset_ = static_cast<uint64_t>(gap);
    }
  }

  // Called with lock_ held; the post puts fault off until the running handler has released it.
  void faultLocked() {
    asio::post(io_, [this, ws = ws_] {
      if (ws == ws_) fault();
    });
  }
  void fault() {
    // A message this guest cannot read: join again for a whole picture.
    ws_->async_close(websocket::close_reason(websocket::close_code::protocol_error),
                     [](beast::error_code) {});
    lost();
  }

  void lost() {
    open_ = false;
    setStage(LinkState::Stage::Lost);
    scheduleRetry();
  }

  void scheduleRetry() {
    if (stopping_) return;
    // With ws_ empty, handlers still on their way no longer match it and return, so they do not
    // plan a second retry.
    ws_.reset();
    retry_.expires_after(kRetryAfter);
    retry_.async_wait([this](beast::error_code ec) {
      if (!ec) connect();
    });
  }

  Invitation invitation_;
  GuestNanos audioDelay_;
  Clock::time_point start_ = Clock::now();
  // Must stay ahead of the work guard, resolver and timers, which are built from it in order of
  // declaration.
  asio::io_context io_;
  // Keeps io_.run() from returning while no operation is waiting, as after a refusal.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_{
      asio::make_work_guard(io_)};
  tcp::resolver resolver_;
  asio::steady_timer retry_;
  asio::steady_timer pinger_;
  std::thread thread_;
  std::shared_ptr<websocket::stream<beast::tcp_stream>> ws_;
  beast::flat_buffer in_;
  std::deque<std::string> outgoing_;
  bool open_ = false;
  bool ended_ = false;
  bool stopping_ = false;

  mutable std::mutex lock_;
  LinkState state_;
  PictureDecoder picture_;
  bool pictureChanged_ = false;
  std::vector<pc::SpeakerChange> speaker_;
  bool offsetKnown_ = false;
  int64_t offsetGap_ = 0;
  uint64_t offset_ = 0;
};

}  // namespace

// Returns without waiting for the connection; the caller follows its progress through state().
std::unique_ptr<GuestLink> GuestLink::open(const Invitation& invitation, GuestNanos audioDelay) {
  auto link = std::make_unique<Link>(invitation, audioDelay);
  link->run();
  return link;
}

}  // namespace host::remote
