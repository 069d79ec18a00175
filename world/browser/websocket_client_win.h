// A WebSocket client (RFC 6455) over a loopback TCP connection, as the
// engine's DevTools endpoint speaks it: text messages, masked from us,
// unmasked from the server. One thread receives while any thread sends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "socket_win.h"

namespace orvane::velbrow {

// A message larger than this ends the connection. The largest the engine
// sends are page calls: one carries its argument text escaped twice (in the
// page's payload, then in the event), so a 16 MiB text of any characters
// and a 64 MiB one of plain text fit.
inline constexpr std::size_t kMaxWebSocketMessage = 128u * 1024u * 1024u;
// The server's handshake answer is a few header lines.
inline constexpr std::size_t kMaxHandshakeAnswer = 16u * 1024u;

enum class ReceiveResult { kMessage, kClosed, kFailed, kTooLarge, kProtocolError };

class WebSocketClient {
 public:
  WebSocketClient() = default;
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;

  // Connects to 127.0.0.1:port and upgrades the request for path. Gives up
  // after timeoutMs of waiting for the server's answer.
  bool Connect(std::uint16_t port, std::string_view path, unsigned timeoutMs);

  // One text message. Safe from any thread.
  bool SendText(std::string_view text);

  // Blocks for the next whole message (pings are answered on the way).
  ReceiveResult Receive(std::string& message);

  // Says goodbye and ends the connection; Receive on another thread returns.
  void Close();

 private:
  bool SendFrame(std::uint8_t opcode, std::string_view payload);
  bool ReadExactly(char* data, std::size_t size);

  Socket socket_;
  std::mutex sendLock_;
  std::string buffered_;         // bytes read and not yet taken, from bufferedAt_
  std::size_t bufferedAt_ = 0;
  static constexpr std::size_t kReadChunk = 64u * 1024u;
};

// The Sec-WebSocket-Accept value a server must answer to key.
std::string WebSocketAcceptFor(std::string_view key);

}  // namespace orvane::velbrow
