/*
 * Runs one DevTools WebSocket connection. Send and SendWritten give each command an id and note
 * its reply handler in pending_ under lock_. The receiving thread started by Open matches each
 * reply back to its handler by id and hands messages without an id to the event handler. Call
 * builds a blocking wait on top of Send. When the socket ends, ReceiveLoop fails every handler
 * still pending and then runs the closed handler once.
 */
#include "devtools_session_win.h"

#include <objbase.h>

#include <chrono>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "json_text.h"
#include "base/json_document.h"

namespace orvane::velbrow {

DevToolsSession::~DevToolsSession() { Close(); }

bool DevToolsSession::Open(std::uint16_t port, const std::string& path, EventHandler events,
                           ClosedHandler closed) {
  if (!socket_.Connect(port, path, 10000)) return false;
  // The handlers are stored before the receiving thread starts, since that thread reads them
  // without a lock.
  events_ = std::move(events);
  closed_ = std::move(closed);
  open_ = true;
  receiver_ = std::thread([this] { ReceiveLoop(); });
  return true;
}

bool DevToolsSession::Send(const std::string& method, const Json::Value& params,
                           const std::string& sessionId, ReplyHandler onReply) {
  if (!open_) return false;
  // The handler is noted before the message goes out, so a reply that arrives at once still finds
  // it.
  const std::int64_t id = Register(std::move(onReply));
  Json::Value message(Json::objectValue);
  message["id"] = static_cast<Json::Int64>(id);
  message["method"] = method;
  if (!params.isNull()) message["params"] = params;
  if (!sessionId.empty()) message["sessionId"] = sessionId;
  return SendMessage(id, WriteJson(message));
}

bool DevToolsSession::SendWritten(const std::string& method, std::string_view paramsJson,
                                  const std::string& sessionId, ReplyHandler onReply) {
  if (!open_) return false;
  const std::int64_t id = Register(std::move(onReply));
  std::string message;
  message.reserve(paramsJson.size() + method.size() + sessionId.size() + 64);
  // Only method and sessionId are escaped here. paramsJson goes in verbatim, so it must already be
  // one complete JSON value.
  message += "{\"id\":" + std::to_string(id) + ",\"method\":" + WriteJson(Json::Value(method));
  message += ",\"params\":";
  message += paramsJson;
  if (!sessionId.empty()) message += ",\"sessionId\":" + WriteJson(Json::Value(sessionId));
  message += '}';
  return SendMessage(id, message);
}

// The next command's id, its reply handler noted under it.
std::int64_t DevToolsSession::Register(ReplyHandler onReply) {
  const std::lock_guard<std::mutex> lock(lock_);
  const std::int64_t id = nextId_++;
  // A command sent without a handler is not noted, and Dispatch drops its reply.
  if (onReply) pending_[id] = std::move(onReply);
  return id;
}

bool DevToolsSession::SendMessage(std::int64_t id, std::string_view text) {
  if (socket_.SendText(text)) return true;
  const std::lock_guard<std::mutex> lock(lock_);
  // The failed command's handler is removed so it is never called, as Send promises.
  pending_.erase(id);
  return false;
}

CommandReply DevToolsSession::Call(const std::string& method, const Json::Value& params,
                                   const std::string& sessionId, unsigned timeoutMs) {
  struct Waiter {
    std::mutex lock;
    std::condition_variable done;
    std::optional<CommandReply> reply;
  };
  // The waiter is shared with the handler. After a timeout the handler stays pending and may still
  // run, writing into a waiter that Call no longer reads.
  const auto waiter = std::make_shared<Waiter>();
  const bool sent = Send(method, params, sessionId, [waiter](const CommandReply& reply) {
    const std::lock_guard<std::mutex> lock(waiter->lock);
    waiter->reply = reply;
    waiter->done.notify_all();
  });
  if (!sent) return {std::nullopt, "not sent"};
  std::unique_lock<std::mutex> lock(waiter->lock);
  if (!waiter->done.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return waiter->reply.has_value(); })) {
    return {std::nullopt, "no answer in time"};
  }
  return *waiter->reply;
}

void DevToolsSession::Close() {
  socket_.Close();
  // The join is skipped on the receiving thread itself, as when a handler closes the session,
  // since a thread cannot join itself.
  if (receiver_.joinable() && receiver_.get_id() != std::this_thread::get_id()) receiver_.join();
}

void DevToolsSession::ReceiveLoop() {
  // Screencast frames are decoded with COM objects on this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  std::string message;
  while (socket_.Receive(message) == ReceiveResult::kMessage) {
    try {
      Dispatch(message);
    } catch (const std::exception&) {
      // One bad message costs that message only.
    }
  }
  // open_ goes false first so that later Send calls are refused; then the handlers still waiting
  // hear that the connection ended.
  open_ = false;
  FailPending("connection ended");
  if (closed_) closed_();
  // CoUninitialize is called only to balance a successful CoInitializeEx.
  if (SUCCEEDED(com)) CoUninitialize();
}

void DevToolsSession::Dispatch(const std::string& text) {
  const std::optional<Json::Value> parsed = ParseJsonDocument(text, kJsonDepthLimit);
  if (!parsed || !parsed->isObject()) return;
  const Json::Value& message = *parsed;
  const std::string sessionId = StringMember(message, "sessionId").value_or("");
  if (message.isMember("id")) {
    // A reply whose id is not an integer, or matches no pending command, is dropped.
    if (!message["id"].isIntegral()) return;
    const std::int64_t id = message["id"].asInt64();
    ReplyHandler handler;
    {
      const std::lock_guard<std::mutex> lock(lock_);
      const auto found = pending_.find(id);
      if (found == pending_.end()) return;
      handler = std::move(found->second);
      pending_.erase(found);
    }
    CommandReply reply;
    if (message["error"].isObject()) {
      reply.error = StringMember(message["error"], "message").value_or("error");
    } else if (message["result"].isObject()) {
      reply.result = message["result"];
    } else {
      // A reply with neither an error object nor a result object still counts as success, with an
      // empty result.
      reply.result = Json::Value(Json::objectValue);
    }
    handler(reply);
    return;
  }
  const std::optional<std::string> method = StringMember(message, "method");
  if (!method || !events_) return;
  const Json::Value& params = message["params"];
  events_(*method, params.isObject() ? params : Json::Value(Json::objectValue), sessionId);
}

void DevToolsSession::FailPending(const std::string& why) {
  std::vector<ReplyHandler> handlers;
  {
    const std::lock_guard<std::mutex> lock(lock_);
    // Handlers are moved out under the lock and called after it is released, so a handler that
    // sends another command does not deadlock on lock_.
    for (auto& [id, handler] : pending_) handlers.push_back(std::move(handler));
    pending_.clear();
  }
  for (const ReplyHandler& handler : handlers) handler({std::nullopt, why});
}

}  // namespace orvane::velbrow
