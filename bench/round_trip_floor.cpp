// The floor under the bridge's round trip: the same page (the tests' ping
// page) calling a binding of a bare headless chromium, answered by this
// native program over the same DevTools protocol with the same script, in
// sequence. No Wine, no runtime: what the engine and the protocol cost.
//   round_trip_floor <web host> [calls] [chromium]
// With --large, the tests' large-call page instead: each Encrypt or Decrypt
// call's argument text comes back as it is, quoted, in the reply script
// (the same bytes both ways, no work on them).
//   round_trip_floor --large Encrypt|Decrypt BYTES <web host> [calls] [chromium]
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "percentile.h"

// Passed to posix_spawn, so chromium inherits this process's environment, including the TMPDIR
// that main sets before it builds the Engine.
extern char** environ;

namespace {

using orvane::bench::Percentile;

// A WebSocket client just large enough for the DevTools endpoint.
class Connection {
 public:
  // fd_ stays -1 until Open creates a socket, so only a socket that was actually created gets
  // closed.
  ~Connection() {
    if (fd_ >= 0) close(fd_);
  }

  // Connects to the loopback port the engine announced and sends the WebSocket upgrade request. It
  // succeeds only when the answer's status line starts with "HTTP/1.1 101".
  bool Open(std::uint16_t port, const std::string& path) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed socket() returns false here without closing anything; once the socket exists, the
    // destructor closes it, including when connect fails.
    if (fd_ < 0 || connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return false;
    int on = 1;
    // Small command frames go out at once instead of being held back by Nagle's algorithm, which
    // would add delay to every measured round trip.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                                "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                "Sec-WebSocket-Version: 13\r\n\r\n";
    if (!SendAll(request.data(), request.size())) return false;
    std::string answer;
    // Reads until the blank line that ends the headers. It gives up when the peer closes, or when
    // more than 16384 bytes have gathered without that line.
    while (answer.find("\r\n\r\n") == std::string::npos) {
      char chunk[1024];
      const ssize_t got = recv(fd_, chunk, sizeof(chunk), 0);
      if (got <= 0 || answer.size() > 16384) return false;
      answer.append(chunk, static_cast<std::size_t>(got));
    }
    // Bytes that arrived after the headers may already be the start of a frame, so they are kept
    // for Read rather than dropped.
    buffered_ = answer.substr(answer.find("\r\n\r\n") + 4);
    return answer.rfind("HTTP/1.1 101", 0) == 0;
  }

  // Sends the text as one unfragmented frame: 0x81 sets the FIN bit and the text opcode. A client
  // must mask its frames, which is the 0x80 bit on the length byte.
  bool SendText(const std::string& text) {
    std::string frame;
    frame += static_cast<char>(0x81);
    // Length examples: 100 bytes fit in the 7-bit field. 1000 bytes take marker 126 and then two
    // big-endian bytes, 0x03 0xE8. Anything over 65535 takes marker 127 and eight big-endian
    // bytes.
    if (text.size() < 126) {
      frame += static_cast<char>(0x80 | text.size());
    } else if (text.size() <= 0xFFFF) {
      frame += static_cast<char>(0x80 | 126);
      frame += static_cast<char>(text.size() >> 8);
      frame += static_cast<char>(text.size() & 0xFF);
    } else {
      frame += static_cast<char>(0x80 | 127);
      for (int shift = 56; shift >= 0; shift -= 8) frame += static_cast<char>((text.size() >> shift) & 0xFF);
    }
    // Each frame gets a new 4-byte mask from the object's own generator. Payload byte i is XORed
    // with mask byte i % 4.
    const auto mask = static_cast<std::uint32_t>(random_());
    const char* key = reinterpret_cast<const char*>(&mask);
    frame.append(key, 4);
    for (std::size_t i = 0; i < text.size(); ++i) frame += static_cast<char>(text[i] ^ key[i % 4]);
    return SendAll(frame.data(), frame.size());
  }

  // Builds one whole message. Fragment payloads are appended until a frame with the FIN bit (0x80)
  // arrives. Server frames are unmasked, so payloads are used as read.
  bool Receive(std::string& message) {
    message.clear();
    for (;;) {
      unsigned char head[2];
      if (!Read(head, 2)) return false;
      std::uint64_t length = head[1] & 0x7F;
      // 126 and 127 are markers: the real length follows in 2 or 8 big-endian bytes.
      if (length == 126 || length == 127) {
        unsigned char extended[8];
        const std::size_t size = length == 126 ? 2 : 8;
        if (!Read(extended, size)) return false;
        length = 0;
        for (std::size_t i = 0; i < size; ++i) length = (length << 8) | extended[i];
      }
      // A payload over 64 MiB ends the read instead of being allocated.
      if (length > (64u << 20)) return false;
      std::string payload(length, '\0');
      if (!Read(payload.data(), payload.size())) return false;
      const int opcode = head[0] & 0x0F;
      // A close frame ends the message stream as a failure. Ping (0x9) and pong (0xA) frames are
      // read and skipped without affecting the message.
      if (opcode == 0x8) return false;
      if (opcode == 0x9 || opcode == 0xA) continue;
      message += payload;
      if (head[0] & 0x80) return true;
    }
  }

 private:
  // Loops because send may accept only part of the data. MSG_NOSIGNAL turns a closed peer into a
  // false return instead of SIGPIPE.
  bool SendAll(const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t sent = send(fd_, data, size, MSG_NOSIGNAL);
      if (sent <= 0) return false;
      data += sent;
      size -= static_cast<std::size_t>(sent);
    }
    return true;
  }

  // Serves leftover handshake bytes first, then blocks on recv until exactly `size` bytes are in
  // place. Returns false on close or error.
  bool Read(void* into, std::size_t size) {
    char* out = static_cast<char*>(into);
    const std::size_t fromBuffer = std::min(size, buffered_.size());
    buffered_.copy(out, fromBuffer);
    buffered_.erase(0, fromBuffer);
    out += fromBuffer;
    size -= fromBuffer;
    while (size > 0) {
      const ssize_t got = recv(fd_, out, size, 0);
      if (got <= 0) return false;
      out += got;
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }

  int fd_ = -1;
  std::string buffered_;
  std::mt19937 random_{std::random_device{}()};
};

// Compact JSON with no indentation, so each command is one short text frame.
std::string Write(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  return Json::writeString(builder, value);
}

// Returns false on malformed text; the parser's error text is discarded.
bool Parse(const std::string& text, Json::Value& value) {
  Json::CharReaderBuilder builder;
  std::string errors;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  return reader->parse(text.data(), text.data() + text.size(), &value, &errors);
}

// The engine, in a process group of its own, and its throw-away profile.
class Engine {
 public:
  // Spawns chromium with stdout and stderr sent to /dev/null, in a new process group that chromium
  // leads (pgroup 0), so the destructor can kill its helper processes together. Port 0 lets
  // chromium choose the debugging port; it then writes the port to DevToolsActivePort. If the
  // spawn fails, pid_ is 0 and Endpoint fails at once.
  Engine(const std::string& chromium, std::filesystem::path profile) : profile_(std::move(profile)) {
    std::filesystem::create_directories(profile_);
    std::vector<std::string> arguments = {chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                                          "--no-first-run", "--no-default-browser-check",
                                          "--disable-background-networking", "--disable-component-update",
                                          "--disable-sync", "--ignore-certificate-errors", "--hide-scrollbars",
                                          "--mute-audio", "--remote-debugging-address=127.0.0.1",
                                          "--remote-debugging-port=0", "--user-data-dir=" + profile_.string(),
                                          "about:blank"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, chromium.c_str(), &files, &attributes, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
  }
  // Kills the whole group through the negative pid and reaps the leader before deleting the
  // profile. Errors from removing the profile are ignored.
  ~Engine() {
    if (pid_ > 0) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code error;
    std::filesystem::remove_all(profile_, error);
  }

  // Waits for "<port>\n<path>" in the profile's DevToolsActivePort.
  bool Endpoint(std::uint16_t& port, std::string& path) const {
    // Polls up to 600 times at 50 ms intervals, about 30 seconds, because the file may be missing
    // or half written at first. A port outside 1 to 65535 counts as not ready.
    for (int attempt = 0; attempt < 600 && pid_ > 0; ++attempt) {
      std::ifstream in(profile_ / "DevToolsActivePort");
      unsigned number = 0;
      if (in >> number >> path && number > 0 && number < 65536) {
        port = static_cast<std::uint16_t>(number);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  std::filesystem::path profile_;
  pid_t pid_ = 0;
};

// Numbers commands from 1 upward over one shared Connection and matches answers to commands by id.
class Driver {
 public:
  explicit Driver(Connection& connection) : connection_(connection) {}

  // Sends a command and waits for its answer, keeping events for later.
  bool Call(const std::string& method, const Json::Value& params, const std::string& session, Json::Value& result) {
    // Every message read while waiting that is not this id's answer is parsed and discarded here,
    // events included.
    const int id = Send(method, params, session);
    std::string text;
    while (connection_.Receive(text)) {
      Json::Value message;
      if (!Parse(text, message) || !message.isObject()) continue;
      if (message["id"].isInt() && message["id"].asInt() == id) {
        result = message["result"];
        // result receives the answer's result field even when the answer carries an error, in
        // which case the call returns false.
        return message["error"].isNull();
      }
    }
    return false;
  }

  // Sends without waiting. main uses this for navigate and evaluate; their answers reach the main
  // loop, which skips them because they are not bindingCalled events.
  int Send(const std::string& method, const Json::Value& params, const std::string& session) {
    Json::Value message(Json::objectValue);
    message["id"] = ++nextId_;
    message["method"] = method;
    message["params"] = params;
    // With a sessionId the command goes to the attached page; without one it goes to the browser
    // itself.
    if (!session.empty()) message["sessionId"] = session;
    connection_.SendText(Write(message));
    return nextId_;
  }

 private:
  Connection& connection_;
  int nextId_ = 0;
};

// The same page object the runtime gives: reader.<method>(text) sends
// [method, text] through one binding.
constexpr char kBridge[] = R"JS((() => {
  const send = globalThis.__floorBridge;
  delete globalThis.__floorBridge;
  if (typeof send !== "function" || window.top !== window) return;
  window.reader = new Proxy({}, {get: (target, method) => (text) => send(JSON.stringify([method, String(text)]))});
})();)JS";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string method = "Ping";
  long bytes = 0;
  // Example: "--large Encrypt 1000 host" gives method Encrypt, bytes 1000 and remaining arguments
  // [host]. Fewer than four arguments, an unknown method or a byte count of 0 or less clears the
  // arguments, so the usage line is printed.
  const bool large = !arguments.empty() && arguments[0] == "--large";
  if (large) {
    if (arguments.size() < 4) arguments.clear();
    if (!arguments.empty()) {
      method = arguments[1];
      bytes = std::atol(arguments[2].c_str());
      arguments.erase(arguments.begin(), arguments.begin() + 3);
    }
    if ((method != "Encrypt" && method != "Decrypt") || bytes <= 0) arguments.clear();
  }
  if (arguments.empty()) {
    std::fprintf(stderr, "usage: round_trip_floor [--large Encrypt|Decrypt BYTES] <web host> [calls] [chromium]\n");
    return 2;
  }
  const std::string host = arguments[0];
  // The default is 5 calls with --large and 1000 otherwise; an explicit count is raised to at
  // least 1.
  const int calls = arguments.size() > 1 ? std::max(1, std::atoi(arguments[1].c_str())) : (large ? 5 : 1000);
  const std::string chromium = arguments.size() > 2 ? arguments[2] : "/usr/bin/chromium";
  // A socket the engine has closed then makes send fail instead of killing the process;
  // MSG_NOSIGNAL already covers send itself.
  signal(SIGPIPE, SIG_IGN);

  // mkdtemp fills in the X's in place, so `folder` then names the new folder. It holds the profile
  // and chromium's temporary files.
  char folder[] = "/tmp/round-trip-floor.XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::filesystem::path temp(folder);
  std::vector<double> times;
  {
    // Chromium's own temporary folders stay in ours.
    setenv("TMPDIR", folder, 1);
    // The block gives the engine a scope, so chromium is killed and its profile removed before the
    // whole folder is removed below.
    const Engine engine(chromium, temp / "profile");
    std::uint16_t port = 0;
    std::string path;
    Connection connection;
    // The early return skips the removal after the block, so the folder is removed here; the
    // engine's destructor still runs on return.
    if (!engine.Endpoint(port, path) || !connection.Open(port, path)) {
      std::fprintf(stderr, "round_trip_floor: the engine did not come up\n");
      std::filesystem::remove_all(temp);
      return 1;
    }
    Driver driver(connection);
    Json::Value result;
    Json::Value params(Json::objectValue);
    params["url"] = "about:blank";
    // Setup order: create a blank target, attach with flatten to get a session id, enable Page and
    // Runtime, add the binding, then register the bridge script for new documents. All of this is
    // done before navigating, so the page's first script already finds reader.
    driver.Call("Target.createTarget", params, "", result);
    Json::Value attach(Json::objectValue);
    attach["targetId"] = result["targetId"];
    attach["flatten"] = true;
    driver.Call("Target.attachToTarget", attach, "", result);
    // result now holds the attach answer; its sessionId tags every later page command.
    const std::string session = result["sessionId"].asString();
    driver.Call("Page.enable", Json::Value(Json::objectValue), session, result);
    driver.Call("Runtime.enable", Json::Value(Json::objectValue), session, result);
    Json::Value binding(Json::objectValue);
    binding["name"] = "__floorBridge";
    driver.Call("Runtime.addBinding", binding, session, result);
    Json::Value script(Json::objectValue);
    script["source"] = kBridge;
    driver.Call("Page.addScriptToEvaluateOnNewDocument", script, session, result);
    Json::Value navigate(Json::objectValue);
    navigate["url"] = large ? "https://" + host + "/runtime/large.html?method=" + method +
                                  "&bytes=" + std::to_string(bytes) + "&n=" + std::to_string(calls)
                            : "https://" + host + "/runtime/ping.html?n=" + std::to_string(calls);
    driver.Send("Page.navigate", navigate, session);

    Json::Value reply(Json::objectValue);
    // Each ping is answered by calling the page's cb with {"code":0}.
    reply["expression"] = "cb({\"code\":0})";
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    // The loop ends when Done delivers the times, when the connection fails, or after five
    // minutes. The deadline is checked only between messages, so a wait inside Receive can run
    // past it.
    while (times.empty() && std::chrono::steady_clock::now() < deadline && connection.Receive(text)) {
      Json::Value message;
      // Only bindingCalled events whose payload parses as a two-element array [method, text] are
      // handled.
      if (!Parse(text, message) || !message.isObject() || message["method"] != "Runtime.bindingCalled") continue;
      Json::Value call;
      if (!Parse(message["params"]["payload"].asString(), call) || !call.isArray() || call.size() != 2) continue;
      if (call[0] == "Ping") {
        driver.Send("Runtime.evaluate", reply, session);
      } else if (call[0] == "Encrypt" || call[0] == "Decrypt") {
        Json::Value echo(Json::objectValue);
        // The argument text is quoted as a string literal and handed straight back to cb, so the
        // same bytes travel both ways.
        echo["expression"] = "cb(" + Json::valueToQuotedString(call[1].asCString()) + ")";
        driver.Send("Runtime.evaluate", echo, session);
      } else if (call[0] == "Done") {
        Json::Value list;
        // Done's text is itself a JSON array of per-call times in ms. It fills times, which ends
        // the loop.
        if (Parse(call[1].asString(), list) && list.isArray()) {
          for (const Json::Value& time : list) times.push_back(time.asDouble());
        }
      }
    }
  }
  std::filesystem::remove_all(temp);
  if (times.empty()) {
    std::fprintf(stderr, "round_trip_floor: no measurements (is the site up on %s?)\n", host.c_str());
    return 1;
  }
  // Sorting lets Percentile, front and back give the median, the minimum and the maximum.
  std::sort(times.begin(), times.end());
  if (large) {
    std::printf("floor: %s of %ld bytes echoed, bare chromium, native driver, %zu calls (ms): median %.3f  min %.3f  max %.3f\n",
                method.c_str(), bytes, times.size(), Percentile(times, 0.5), times.front(), times.back());
    return 0;
  }
  // With 1000 calls, p90 takes index 0.9 * 999 + 0.5 = 899.6, which truncates to 899, and p99
  // takes index 989.
  std::printf("floor: bare chromium, native driver, %zu calls (ms): median %.3f  p90 %.3f  p99 %.3f  min %.3f  max %.3f\n",
              times.size(), Percentile(times, 0.5), Percentile(times, 0.9), Percentile(times, 0.99), times.front(),
              times.back());
  return 0;
}
