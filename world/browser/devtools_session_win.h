// A DevTools protocol connection to the engine: commands with ids, their
// replies, and events. A thread of its own receives; replies go to the
// sender's callback and events to the event handler, both on that thread.
#pragma once

#include <json/json.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "websocket_client_win.h"

namespace orvane::velbrow {

// A reply: result is set on success, else error holds the engine's message
// (or ours, when the connection ended first).
struct CommandReply {
  std::optional<Json::Value> result;
  std::string error;
};

class DevToolsSession {
 public:
  using ReplyHandler = std::function<void(const CommandReply&)>;
  // An event: method, params, and the session it came from ("" for the browser).
  using EventHandler =
      std::function<void(const std::string& method, const Json::Value& params, const std::string& sessionId)>;
  using ClosedHandler = std::function<void()>;

  DevToolsSession() = default;
  ~DevToolsSession();
  DevToolsSession(const DevToolsSession&) = delete;
  DevToolsSession& operator=(const DevToolsSession&) = delete;

  // Connects and starts receiving. The handlers run on the receiving thread;
  // closed runs once, when the connection ends for any reason.
  bool Open(std::uint16_t port, const std::string& path, EventHandler events, ClosedHandler closed);

  // Sends a command; onReply (optional) hears its answer. False when it
  // could not be sent (then onReply is not called).
  bool Send(const std::string& method, const Json::Value& params, const std::string& sessionId = {},
            ReplyHandler onReply = {});

  // The same with params already written as JSON text: a page's large
  // script goes into the message with no document in between.
  bool SendWritten(const std::string& method, std::string_view paramsJson, const std::string& sessionId = {},
                   ReplyHandler onReply = {});

  // Sends a command and waits up to timeoutMs for its answer. Never call it
  // from the receiving thread.
  CommandReply Call(const std::string& method, const Json::Value& params,
                    const std::string& sessionId = {}, unsigned timeoutMs = 10000);

  // Ends the connection and waits for the receiving thread.
  void Close();

  bool open() const { return open_.load(); }

 private:
  std::int64_t Register(ReplyHandler onReply);
  bool SendMessage(std::int64_t id, std::string_view text);
  void ReceiveLoop();
  void Dispatch(const std::string& text);
  void FailPending(const std::string& why);

  WebSocketClient socket_;
  std::thread receiver_;
  std::atomic<bool> open_{false};
  std::mutex lock_;
  std::int64_t nextId_ = 1;
  std::map<std::int64_t, ReplyHandler> pending_;
  EventHandler events_;
  ClosedHandler closed_;
};

}  // namespace orvane::velbrow
