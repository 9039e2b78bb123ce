// The listener of a shared game, on Boost.Beast: HTTP for the guest page's files and the
// WebSocket upgrade, then one WebSocket session a guest. Everything here runs on the listener's
// own thread (one io_context); the game's thread only hands over pictures and speaker changes
// under a lock and takes the input gathered for it.
//
// A guest never holds up the game or the other guests: each has a queue of the messages it is
// owed, shared with the others; when its queue grows past kSendLimit the backlog is dropped, and
// once what is on its way has gone it gets a whole picture and carries on from there.
#include "host/remote/shared_game.h"

#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
// Boost 1.74's Asio uses std::exchange without including <utility>.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

#include "host/remote/guest_page.h"
#include "host/remote/invite_token.h"
#include "host/remote/picture_stream.h"
#include "host/support/browser_keys.h"
#include "pc/host_api.h"

namespace host::remote {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Message = std::shared_ptr<const std::string>;

// A guest's queue beyond this is a backlog, dropped for a whole picture later: some seconds of
// play, or a few whole pictures.
constexpr size_t kSendLimit = 64 * 1024;
// The socket's own send buffer, so that little waits in the kernel either.
constexpr int kSocketSendBuffer = 32 * 1024;
// Keys and mouse buttons faster than a person presses them are dropped: a burst of this many,
// then this many a second.
constexpr double kInputBurst = 30;
constexpr double kInputsPerSecond = 20;
// Input the game has not taken yet, at most (it takes it every millisecond or so).
constexpr size_t kMaxWaitingInput = 256;
// The shortest press the game is shown. The game polls the buttons between its other work, and a
// tap on a phone comes as a press and a release at once: the release is held back this long.
constexpr auto kShortestPress = std::chrono::milliseconds(40);
// Connections that are not guests yet (loading the page), at most.
constexpr int kMaxPageConnections = 32;
// How long the guests are given to take "The game has ended" when the host ends.
constexpr auto kEndingGrace = std::chrono::milliseconds(1000);
constexpr const char* kJoinPath = "/play?t=";
constexpr const char* kGameEnded = "The game has ended";

// A guest's F7 and F8 (load and save a maze), in every shift, stay away from the game: files are
// the host's business.
bool fileKey(uint8_t scanCode) {
  for (int16_t base : {kF1, kShiftF1, kCtrlF1, kAltF1}) {
    if (scanCode == base + (kF7 - kF1) || scanCode == base + (kF8 - kF1)) return true;
  }
  return false;
}

std::string peerName(const tcp::socket& socket) {
  beast::error_code ec;
  const tcp::endpoint peer = socket.remote_endpoint(ec);
  if (ec) return "an unknown address";
  return peer.address().to_string() + ":" + std::to_string(peer.port());
}

class Server;

// One guest, from the accepted WebSocket until it closes.
class GuestSession : public std::enable_shared_from_this<GuestSession> {
 public:
  GuestSession(Server& server, websocket::stream<beast::tcp_stream> ws, int number, Role role,
               std::string peer)
      : server_(server), ws_(std::move(ws)), number_(number), role_(role), peer_(std::move(peer)) {}

  // `refusal`: when not empty, the guest is closed with it as soon as the upgrade is done.
  void start(const http::request<http::string_body>& request, const std::string& refusal);
  // Queues a message; `picture`: part of the picture or sound stream, dropped when behind.
  void send(const Message& message, bool stream);
  // Sends the ending and closes once it has gone.
  void endGame();
  int number() const { return number_; }
  Role role() const { return role_; }
  bool open() const { return open_; }

 private:
  void read();
  void onRead(beast::error_code ec);
  void handle(const GuestMessage& m);
  bool withinHumanRate();
  void writeNext();
  void close(websocket::close_code code, const std::string& reason);
  void finished();

  Server& server_;
  websocket::stream<beast::tcp_stream> ws_;
  int number_;
  Role role_;
  std::string peer_;
  beast::flat_buffer in_;
  std::deque<Message> queue_;
  size_t queued_ = 0;
  bool writing_ = false;
  bool behind_ = false;  // its backlog was dropped: a whole picture is owed
  bool ending_ = false;  // close once the queue has gone
  bool closing_ = false;
  bool open_ = false;
  bool dropReported_ = false;
  bool behindReported_ = false;
  uint8_t lastButtons_ = 0;
  double tokens_ = kInputBurst;
  Clock::time_point refilled_ = Clock::now();
};

// A connection that has not become a guest: requests for the page's files, or the upgrade.
class PageConnection : public std::enable_shared_from_this<PageConnection> {
 public:
  PageConnection(Server& server, tcp::socket socket);
  ~PageConnection();
  void start() { read(); }

 private:
  void read();
  void onRequest(beast::error_code ec);
  void respond(http::status status, const std::string& body, const char* type);
  void join();

  Server& server_;
  std::shared_ptr<std::atomic<int>> count_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> response_;
};

class Server final : public SharedGame {
 public:
  Server(const ShareSettings& settings, std::string token)
      : settings_(settings), token_(std::move(token)), acceptor_(io_), encoder_(settings.palette) {}
  ~Server() override;

  bool listen(std::string& error);
  void run() {
    thread_ = std::thread([this] { io_.run(); });
  }

  std::string inviteLink() const override { return invite_; }
  uint16_t port() const override { return port_; }
  int guestCount() const override { return guestCount_.load(); }
  void pictureShown(const Shown& shown) override;
  void speakerChanged(pc::Nanos t, const pc::SpeakerState& state) override;
  void takeInput(std::vector<GuestInput>& input) override;

  // The listener's thread.
  const ShareSettings& settings() const { return settings_; }
  bool tokenMatches(const std::string& offered) const { return sameToken(offered, token_); }
  void joined(const std::shared_ptr<GuestSession>& guest);
  void left(GuestSession& guest);
  std::optional<Role> roleForNewGuest() const;
  int nextGuestNumber() { return ++guestsEver_; }
  void input(const GuestInput& in);
  void wakeTheGame();
  // Connections that are not guests yet; shared with them, which may outlive the listener.
  const std::shared_ptr<std::atomic<int>>& pageConnections() { return pageConnections_; }
  Message wholePicture();
  asio::io_context& io() { return io_; }
  uint64_t now() const;

 private:
  void accept();
  void schedulePublish();  // under lock_
  void publish();
  void broadcast(const Message& m, bool stream);
  void endAll();
  void stopOnceAllHaveGone();

  ShareSettings settings_;
  std::string token_;
  std::string invite_;
  uint16_t port_ = 0;
  asio::io_context io_;
  tcp::acceptor acceptor_;
  asio::steady_timer endingGrace_{io_};
  asio::steady_timer goneCheck_{io_};
  std::thread thread_;
  Clock::time_point start_ = Clock::now();

  // Handed over by the game's thread.
  std::mutex lock_;
  bool publishPosted_ = false;
  bool pictureWaiting_ = false;
  std::vector<uint32_t> waitingRgb_;
  int waitingWidth_ = 0, waitingHeight_ = 0;
  uint64_t waitingTime_ = 0;
  int waitingMouseWidth_ = 0, waitingMouseHeight_ = 0;
  std::string waitingScreen_;
  std::vector<pc::SpeakerChange> waitingSpeaker_;
  std::vector<GuestInput> waitingInput_;
  uint8_t buttonsTaken_ = 0;  // the buttons of the last mouse input the game took
  std::chrono::steady_clock::time_point pressTakenAt_;
  std::atomic<int> guestCount_{0};

  // The listener's thread only.
  std::vector<uint32_t> latestRgb_;
  int latestWidth_ = 0, latestHeight_ = 0;
  uint64_t latestTime_ = 0;
  int latestMouseWidth_ = 0, latestMouseHeight_ = 0;
  std::string latestScreen_;
  std::string sentScreen_;
  bool latestEncoded_ = false;
  PictureEncoder encoder_;
  std::vector<std::shared_ptr<GuestSession>> guests_;
  int guestsEver_ = 0;
  std::shared_ptr<std::atomic<int>> pageConnections_ = std::make_shared<std::atomic<int>>(0);
};

// ---- Guest sessions --------------------------------------------------------------------------

void GuestSession::start(const http::request<http::string_body>& request,
                         const std::string& refusal) {
  ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
  ws_.read_message_max(kMaxGuestMessage);
  ws_.binary(true);
  beast::get_lowest_layer(ws_).expires_never();
  ws_.async_accept(request, [self = shared_from_this(), refusal](beast::error_code ec) {
    if (ec) return;
    if (!refusal.empty()) {
      self->closing_ = true;
      self->ws_.async_close(
          websocket::close_reason(websocket::close_code::try_again_later, refusal),
          [self](beast::error_code) {});
      return;
    }
    self->open_ = true;
    self->server_.joined(self);
    self->read();
  });
}

void GuestSession::read() {
  ws_.async_read(in_,
                 [self = shared_from_this()](beast::error_code ec, size_t) { self->onRead(ec); });
}

void GuestSession::onRead(beast::error_code ec) {
  if (ec) {
    if (ec == websocket::error::message_too_big) {
      std::cerr << "dodevoz: guest " << number_ << " (" << peer_ << ") closed: message too long"
                << std::endl;
    }
    finished();
    return;
  }
  if (!ws_.got_binary()) {
    close(websocket::close_code::policy_error, "text message where a binary one belongs");
    return;
  }
  const auto data = in_.cdata();
  GuestMessage m;
  std::string reason;
  const bool ok =
      readGuestMessage(static_cast<const uint8_t*>(data.data()), data.size(), m, reason);
  in_.consume(in_.size());
  if (!ok) {
    close(websocket::close_code::policy_error, reason);
    return;
  }
  handle(m);
  if (!closing_) read();
}

bool GuestSession::withinHumanRate() {
  const Clock::time_point t = Clock::now();
  const double seconds = std::chrono::duration<double>(t - refilled_).count();
  refilled_ = t;
  tokens_ = std::min(kInputBurst, tokens_ + seconds * kInputsPerSecond);
  if (tokens_ < 1) {
    if (!dropReported_) {
      std::cerr << "dodevoz: guest " << number_ << " (" << peer_
                << ") sends input faster than a person could; the extra is dropped" << std::endl;
      dropReported_ = true;
    }
    return false;
  }
  tokens_ -= 1;
  return true;
}

void GuestSession::handle(const GuestMessage& m) {
  if (m.kind == Kind::Ping) {
    send(std::make_shared<const std::string>(pongMessage(m.stamp)), false);
    return;
  }
  if (role_ != Role::Play) return;  // a watching guest's keys and mouse change nothing
  GuestInput in;
  switch (m.kind) {
    case Kind::Key:
      in.type = m.extended ? GuestInput::Type::Extended : GuestInput::Type::Character;
      in.code = m.code;
      break;
    case Kind::BrowserKey: {
      const KeyCodes codes = mapBrowserKey(
          m.keyName.c_str(), m.codeName.c_str(),
          KeyModifiers{(m.modifiers & modifier::Shift) != 0, (m.modifiers & modifier::Ctrl) != 0,
                       (m.modifiers & modifier::Alt) != 0, (m.modifiers & modifier::Meta) != 0});
      if (!codes.taken || codes.code == 0) return;
      in.type = codes.extended ? GuestInput::Type::Extended : GuestInput::Type::Character;
      in.code = codes.code;
      break;
    }
    case Kind::Mouse:
      in.type = GuestInput::Type::Mouse;
      in.x = m.x;
      in.y = m.y;
      in.buttons = m.buttons;
      break;
    default:
      return;
  }
  if (in.type == GuestInput::Type::Extended && fileKey(in.code)) return;
  // The pointer's moves come fast from any mouse and only the last one counts; keys and button
  // changes are what a person presses.
  if (in.type == GuestInput::Type::Mouse) {
    const bool pressed = in.buttons != lastButtons_;
    lastButtons_ = in.buttons;
    if (pressed && !withinHumanRate()) return;
  } else if (!withinHumanRate()) {
    return;
  }
  server_.input(in);
}

void GuestSession::send(const Message& message, bool stream) {
  if (!open_ || closing_ || ending_) return;
  if (stream && behind_) return;
  if (stream && queued_ + message->size() > kSendLimit) {
    // Behind: everything not yet on its way goes; a whole picture follows once the rest has.
    while (queue_.size() > (writing_ ? 1u : 0u)) {
      queued_ -= queue_.back()->size();
      queue_.pop_back();
    }
    behind_ = true;
    if (!behindReported_) {
      std::cerr << "dodevoz: guest " << number_ << " (" << peer_
                << ") cannot keep up; what it has not taken is dropped, and a whole picture follows"
                << std::endl;
      behindReported_ = true;
    }
    return;
  }
  queue_.push_back(message);
  queued_ += message->size();
  if (!writing_) writeNext();
}

void GuestSession::writeNext() {
  if (queue_.empty()) {
    if (behind_ && !ending_ && !closing_) {
      behind_ = false;
      send(server_.wholePicture(), true);
      return;
    }
    if (ending_ && !closing_) close(websocket::close_code::normal, kGameEnded);
    return;
  }
  writing_ = true;
  ws_.async_write(asio::buffer(*queue_.front()),
                  [self = shared_from_this()](beast::error_code ec, size_t) {
                    self->writing_ = false;
                    if (ec) {
                      self->finished();
                      return;
                    }
                    self->queued_ -= self->queue_.front()->size();
                    self->queue_.pop_front();
                    self->writeNext();
                  });
}

void GuestSession::endGame() {
  if (!open_ || closing_) return;
  while (queue_.size() > (writing_ ? 1u : 0u)) {
    queued_ -= queue_.back()->size();
    queue_.pop_back();
  }
  behind_ = false;
  queue_.push_back(std::make_shared<const std::string>(endedMessage(kGameEnded)));
  queued_ += queue_.back()->size();
  ending_ = true;
  if (!writing_) writeNext();
}

void GuestSession::close(websocket::close_code code, const std::string& reason) {
  if (closing_) return;
  closing_ = true;
  if (code != websocket::close_code::normal) {
    std::cerr << "dodevoz: guest " << number_ << " (" << peer_ << ") closed: " << reason
              << std::endl;
  }
  websocket::close_reason why(code, reason.substr(0, 120));
  ws_.async_close(why, [self = shared_from_this()](beast::error_code) { self->finished(); });
}

void GuestSession::finished() {
  if (!open_) return;
  open_ = false;
  closing_ = true;
  queue_.clear();
  queued_ = 0;
  beast::error_code ec;
  beast::get_lowest_layer(ws_).socket().close(ec);
  server_.left(*this);
}

// ---- Page connections ------------------------------------------------------------------------

PageConnection::PageConnection(Server& server, tcp::socket socket)
    : server_(server), count_(server.pageConnections()), stream_(std::move(socket)) {
  ++*count_;
}

PageConnection::~PageConnection() { --*count_; }

void PageConnection::read() {
  parser_.emplace();
  parser_->header_limit(8 * 1024);
  parser_->body_limit(1024);
  stream_.expires_after(std::chrono::seconds(30));
  http::async_read(
      stream_, buffer_, *parser_,
      [self = shared_from_this()](beast::error_code ec, size_t) { self->onRequest(ec); });
}

void PageConnection::respond(http::status status, const std::string& body, const char* type) {
  const http::request<http::string_body>& request = parser_->get();
  response_ = {status, request.version()};
  response_.set(http::field::server, "dodevoz");
  response_.set(http::field::content_type, type);
  response_.set(http::field::cache_control, "no-store");
  response_.set("X-Content-Type-Options", "nosniff");
  response_.keep_alive(request.keep_alive());
  if (request.method() != http::verb::head) response_.body() = body;
  response_.prepare_payload();
  if (request.method() == http::verb::head) response_.content_length(body.size());
  http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code ec, size_t) {
    if (ec || !self->response_.keep_alive()) {
      beast::error_code ignored;
      self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
      return;
    }
    self->read();
  });
}

void PageConnection::onRequest(beast::error_code ec) {
  if (ec) return;  // closed, timed out, or not HTTP: the connection just ends
  const http::request<http::string_body>& request = parser_->get();
  const std::string target(request.target());
  if (websocket::is_upgrade(request)) {
    join();
    return;
  }
  if (request.method() != http::verb::get && request.method() != http::verb::head) {
    respond(http::status::method_not_allowed, "Only GET and HEAD.\n", "text/plain");
    return;
  }
  const PageFile* file = findPageFile(target);
  std::string bytes;
  if (file == nullptr || !readPageFile(server_.settings().pageFolder, *file, bytes)) {
    respond(http::status::not_found, "Not found.\n", "text/plain");
    return;
  }
  respond(http::status::ok, bytes, file->contentType);
}

void PageConnection::join() {
  const http::request<http::string_body>& request = parser_->get();
  const std::string target(request.target());
  const std::string peer = peerName(stream_.socket());
  auto refuse = [&](http::status status, const char* why) {
    std::cerr << "dodevoz: refused a guest (" << peer << "): " << why << std::endl;
    respond(status, std::string(why) + "\n", "text/plain");
  };
  const size_t prefix = std::char_traits<char>::length(kJoinPath);
  if (target.compare(0, prefix, kJoinPath) != 0) {
    refuse(http::status::forbidden, "no invitation");
    return;
  }
  if (!server_.tokenMatches(target.substr(prefix))) {
    refuse(http::status::forbidden, "wrong invitation");
    return;
  }
  // A page of another site may not join in the player's name: a browser says where the page
  // that opens the connection came from, and it must be this host's own.
  const auto origin = request.find(http::field::origin);
  if (origin != request.end()) {
    const std::string host(request[http::field::host]);
    if (std::string(origin->value()) != "http://" + host) {
      refuse(http::status::forbidden, "a page of another site");
      return;
    }
  }
  const std::optional<Role> role = server_.roleForNewGuest();
  websocket::stream<beast::tcp_stream> ws(std::move(stream_));
  auto guest = std::make_shared<GuestSession>(server_, std::move(ws), server_.nextGuestNumber(),
                                              role.value_or(Role::Watch), peer);
  if (!role) {
    // Refused after the upgrade, so that the guest's page can say why.
    std::cerr << "dodevoz: refused a guest (" << peer << "): the game has " << kMaxGuests
              << " guests already" << std::endl;
    guest->start(request, "the game has " + std::to_string(kMaxGuests) + " guests already");
    return;
  }
  guest->start(request, "");
}

// ---- The server ------------------------------------------------------------------------------

uint64_t Server::now() const {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_).count());
}

bool Server::listen(std::string& error) {
  beast::error_code ec;
  const std::string address = settings_.address.empty() ? "0.0.0.0" : settings_.address;
  const asio::ip::address ip = asio::ip::make_address(address, ec);
  if (ec) {
    error = "cannot share the game: " + address + " is not an address of this machine";
    return false;
  }
  const tcp::endpoint endpoint(ip, settings_.port);
  acceptor_.open(endpoint.protocol(), ec);
  if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    const std::string where = address + ":" + std::to_string(settings_.port);
    if (ec == asio::error::address_in_use) {
      error = "cannot share the game: " + where + " is in use";
    } else if (ec == boost::system::errc::address_not_available) {
      error = "cannot share the game: " + address + " is not an address of this machine";
    } else if (ec == asio::error::access_denied) {
      error = "cannot share the game: no permission to listen on " + where;
    } else if (ec == asio::error::network_unreachable || ec == asio::error::network_down) {
      error = "cannot share the game: no network";
    } else {
      error = "cannot share the game on " + where + ": " + ec.message();
    }
    return false;
  }
  port_ = acceptor_.local_endpoint(ec).port();
  const std::string shown = ip.is_unspecified() ? firstOutsideAddress() : ip.to_string();
  const std::string hostPart = ip.is_v6() && !ip.is_unspecified() ? "[" + shown + "]" : shown;
  invite_ = "http://" + hostPart + ":" + std::to_string(port_) + "/#" + token_;
  accept();
  return true;
}

void Server::accept() {
  acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (ec) {
      if (ec != asio::error::operation_aborted) accept();
      return;
    }
    if (*pageConnections_ >= kMaxPageConnections) {
      beast::error_code ignored;
      socket.close(ignored);
    } else {
      beast::error_code ignored;
      socket.set_option(asio::socket_base::send_buffer_size(kSocketSendBuffer), ignored);
      socket.set_option(tcp::no_delay(true), ignored);
      std::make_shared<PageConnection>(*this, std::move(socket))->start();
    }
    accept();
  });
}

std::optional<Role> Server::roleForNewGuest() const {
  int open = 0;
  bool playerThere = false;
  for (const auto& g : guests_) {
    ++open;
    if (g->role() == Role::Play) playerThere = true;
  }
  if (open >= kMaxGuests) return std::nullopt;
  if (playerThere || settings_.firstGuest == Role::Watch) return Role::Watch;
  return Role::Play;
}

void Server::joined(const std::shared_ptr<GuestSession>& guest) {
  guests_.push_back(guest);
  guestCount_.store(static_cast<int>(guests_.size()));
  wakeTheGame();
  std::cerr << "dodevoz: guest " << guest->number() << " joined, "
            << (guest->role() == Role::Play ? "playing" : "watching") << std::endl;
  guest->send(std::make_shared<const std::string>(welcomeMessage(guest->role(), now())), false);
  guest->send(wholePicture(), true);
}

void Server::left(GuestSession& guest) {
  guests_.erase(std::remove_if(guests_.begin(), guests_.end(),
                               [&](const auto& g) { return g.get() == &guest; }),
                guests_.end());
  guestCount_.store(static_cast<int>(guests_.size()));
  wakeTheGame();
  std::cerr << "dodevoz: guest " << guest.number() << " left" << std::endl;
}

Message Server::wholePicture() {
  if (!latestEncoded_ && latestWidth_ > 0) {
    encoder_.take(latestRgb_.data(), latestWidth_, latestHeight_);
    latestEncoded_ = true;
  }
  sentScreen_ = latestScreen_;
  return std::make_shared<const std::string>(
      encoder_.wholeMessage(latestTime_, latestScreen_, latestMouseWidth_, latestMouseHeight_));
}

void Server::input(const GuestInput& in) {
  const std::lock_guard<std::mutex> hold(lock_);
  // A move of the pointer that the game has not seen yet is replaced by the next one.
  if (in.type == GuestInput::Type::Mouse && !waitingInput_.empty() &&
      waitingInput_.back().type == GuestInput::Type::Mouse &&
      waitingInput_.back().buttons == in.buttons) {
    waitingInput_.back() = in;
    wakeTheGame();
    return;
  }
  if (waitingInput_.size() < kMaxWaitingInput) waitingInput_.push_back(in);
  wakeTheGame();
}

void Server::wakeTheGame() {
  if (settings_.wake) settings_.wake();
}

void Server::takeInput(std::vector<GuestInput>& input) {
  const std::lock_guard<std::mutex> hold(lock_);
  if (waitingInput_.empty()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < pressTakenAt_ + kShortestPress) return;
  // Everything up to a new press; what follows it waits until the game has seen the press.
  size_t taken = 0;
  while (taken < waitingInput_.size()) {
    const GuestInput& in = waitingInput_[taken++];
    if (in.type != GuestInput::Type::Mouse) continue;
    const bool pressed = (in.buttons & ~buttonsTaken_) != 0;
    buttonsTaken_ = in.buttons;
    if (pressed) {
      pressTakenAt_ = now;
      break;
    }
  }
  const auto end = waitingInput_.begin() + static_cast<std::ptrdiff_t>(taken);
  input.insert(input.end(), waitingInput_.begin(), end);
  waitingInput_.erase(waitingInput_.begin(), end);
}

void Server::schedulePublish() {
  if (publishPosted_) return;
  publishPosted_ = true;
  asio::post(io_, [this] { publish(); });
}

void Server::pictureShown(const Shown& shown) {
  const std::lock_guard<std::mutex> hold(lock_);
  waitingRgb_.assign(
      shown.rgb, shown.rgb + static_cast<size_t>(shown.width) * static_cast<size_t>(shown.height));
  waitingWidth_ = shown.width;
  waitingHeight_ = shown.height;
  waitingMouseWidth_ = shown.mouseWidth;
  waitingMouseHeight_ = shown.mouseHeight;
  waitingTime_ = shown.time;
  waitingScreen_ = shown.screen;
  pictureWaiting_ = true;
  schedulePublish();
}

void Server::speakerChanged(pc::Nanos t, const pc::SpeakerState& state) {
  const std::lock_guard<std::mutex> hold(lock_);
  waitingSpeaker_.push_back({t, state});
  schedulePublish();
}

void Server::publish() {
  std::vector<pc::SpeakerChange> speaker;
  bool picture = false;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    publishPosted_ = false;
    speaker.swap(waitingSpeaker_);
    if (pictureWaiting_) {
      picture = true;
      pictureWaiting_ = false;
      latestRgb_.swap(waitingRgb_);
      latestWidth_ = waitingWidth_;
      latestHeight_ = waitingHeight_;
      latestTime_ = waitingTime_;
      latestMouseWidth_ = waitingMouseWidth_;
      latestMouseHeight_ = waitingMouseHeight_;
      latestScreen_ = waitingScreen_;
    }
  }
  if (picture) latestEncoded_ = false;
  if (guests_.empty()) return;  // the latest picture is kept for the next guest
  for (size_t at = 0; at < speaker.size(); at += kMaxSpeakerChanges) {
    const std::vector<pc::SpeakerChange> part(
        speaker.begin() + static_cast<std::ptrdiff_t>(at),
        speaker.begin() +
            static_cast<std::ptrdiff_t>(std::min(speaker.size(), at + kMaxSpeakerChanges)));
    broadcast(std::make_shared<const std::string>(speakerMessage(part)), true);
  }
  if (picture) {
    const bool changed = encoder_.take(latestRgb_.data(), latestWidth_, latestHeight_);
    latestEncoded_ = true;
    if (encoder_.wholeNeeded()) {
      broadcast(wholePicture(), true);
    } else if (changed) {
      broadcast(std::make_shared<const std::string>(encoder_.changesMessage(latestTime_)), true);
    }
  }
  if (latestScreen_ != sentScreen_) {
    sentScreen_ = latestScreen_;
    broadcast(std::make_shared<const std::string>(screenMessage(latestScreen_)), true);
  }
}

void Server::broadcast(const Message& m, bool stream) {
  // A copy: a guest may leave while it is sent to.
  const std::vector<std::shared_ptr<GuestSession>> guests = guests_;
  for (const auto& g : guests) g->send(m, stream);
}

void Server::endAll() {
  beast::error_code ignored;
  acceptor_.close(ignored);
  const std::vector<std::shared_ptr<GuestSession>> guests = guests_;
  for (const auto& g : guests) g->endGame();
}

Server::~Server() {
  if (thread_.joinable()) {
    asio::post(io_, [this] {
      endAll();
      endingGrace_.expires_after(kEndingGrace);
      endingGrace_.async_wait([this](beast::error_code) { io_.stop(); });
      stopOnceAllHaveGone();
    });
    thread_.join();
  }
}

// The guests have a moment to take the ending; none holds up the end of the program.
void Server::stopOnceAllHaveGone() {
  if (guests_.empty()) {
    io_.stop();
    return;
  }
  goneCheck_.expires_after(std::chrono::milliseconds(10));
  goneCheck_.async_wait([this](beast::error_code ec) {
    if (!ec) stopOnceAllHaveGone();
  });
}

}  // namespace

std::unique_ptr<SharedGame> SharedGame::open(const ShareSettings& settings, std::string& error) {
  const std::string token = newInviteToken();
  if (token.empty()) {
    error = "cannot share the game: the system's random source cannot be read";
    return nullptr;
  }
  if (settings.pageFolder.empty()) {
    error = "cannot share the game: the guest page's files are not installed";
    return nullptr;
  }
  auto server = std::make_unique<Server>(settings, token);
  if (!server->listen(error)) return nullptr;
  server->run();
  return server;
}

std::string firstOutsideAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return "127.0.0.1";
  std::string found;
  for (ifaddrs* a = list; a != nullptr && found.empty(); a = a->ifa_next) {
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    const asio::ip::address_v4 v4(ntohl(in->sin_addr.s_addr));
    if (!v4.is_loopback()) found = v4.to_string();
  }
  freeifaddrs(list);
  return found.empty() ? "127.0.0.1" : found;
}

}  // namespace host::remote
