/*
 * A WebSocket client over a loopback TCP socket. Connect does the HTTP upgrade and checks the
 * server's accept key; SendText sends masked frames, and Receive joins frames into whole messages.
 * Bytes read past the handshake stay in buffered_, and ReadExactly drains that buffer before
 * calling recv, so frame parsing sees one continuous stream. Frame sends are serialised by
 * sendLock_, while Receive and ReadExactly use buffered_ without a lock. Close shuts the socket
 * down to wake a blocked reader.
 */
#include "websocket_client_win.h"

#include <windows.h>

#include <array>
#include <cctype>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "base/byte_order.h"
#include "crypto/base64.h"
#include "crypto/sha1.h"

namespace orvane::velbrow {
namespace {

constexpr std::uint8_t kContinuation = 0x0;
constexpr std::uint8_t kText = 0x1;
constexpr std::uint8_t kBinary = 0x2;
constexpr std::uint8_t kClose = 0x8;
constexpr std::uint8_t kPing = 0x9;
constexpr std::uint8_t kPong = 0xA;

std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Gives the handshake nonce, and in SendFrame its first four bytes become the frame's mask.
std::array<std::uint8_t, 16> RandomBytes16() {
  std::random_device device;
  std::array<std::uint8_t, 16> bytes{};
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(device() & 0xFFu);
  return bytes;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The value of header name in an HTTP answer's header block, or nothing.
std::string HeaderValue(std::string_view headers, std::string_view name) {
  const std::string lowerHeaders = Lower(headers);
  // Searching from a CRLF matches only whole header names, case-insensitively, and skips the
  // status line. Connect passes the head including its final CRLF, so the last header ends in one
  // too.
  const std::string wanted = "\r\n" + Lower(name) + ":";
  const std::size_t at = lowerHeaders.find(wanted);
  if (at == std::string::npos) return {};
  // Spaces and tabs around the value are trimmed, so "Upgrade:  websocket " yields "websocket".
  std::size_t begin = at + wanted.size();
  const std::size_t end = headers.find("\r\n", begin);
  while (begin < end && (headers[begin] == ' ' || headers[begin] == '\t')) ++begin;
  std::size_t last = end;
  while (last > begin && (headers[last - 1] == ' ' || headers[last - 1] == '\t')) --last;
  return std::string(headers.substr(begin, last - begin));
}

}  // namespace

std::string WebSocketAcceptFor(std::string_view key) {
  // The accept key is the Base64 of the SHA-1 of the client key joined to the protocol's fixed
  // string.
  const std::string joined = std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
  const Sha1Digest digest = Sha1Of(BytesOf(joined));
  return Base64Encode(digest);
}

bool WebSocketClient::Connect(std::uint16_t port, std::string_view path, unsigned timeoutMs) {
  socket_ = ConnectLoopback(port);
  if (!socket_) return false;
  const std::array<std::uint8_t, 16> nonce = RandomBytes16();
  const std::string key = Base64Encode(nonce);
  const std::string request = "GET " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                              std::to_string(port) +
                              "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                              "Sec-WebSocket-Key: " + key +
                              "\r\nSec-WebSocket-Version: 13\r\n\r\n";
  if (!SendAll(socket_.get(), request.data(), request.size())) return false;

  std::string answer;
  std::size_t end = std::string::npos;
  // One deadline covers the whole read, so each wait gets only the time left.
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (end == std::string::npos) {
    const ULONGLONG now = GetTickCount64();
    // Caps the answer, so a peer that never ends its headers cannot grow it without bound.
    if (now >= deadline || answer.size() > kMaxHandshakeAnswer) return false;
    if (!WaitReadable(socket_.get(), static_cast<unsigned>(deadline - now))) return false;
    char chunk[2048];
    const int got = recv(socket_.get(), chunk, sizeof(chunk), 0);
    if (got <= 0) return false;
    answer.append(chunk, static_cast<std::size_t>(got));
    end = answer.find("\r\n\r\n");
  }
  // Bytes after the blank line may already be the first frames; they are kept for ReadExactly.
  buffered_ = answer.substr(end + 4);
  bufferedAt_ = 0;
  const std::string_view head(answer.data(), end + 2);
  if (head.substr(0, 13) != "HTTP/1.1 101 ") return false;
  if (Lower(HeaderValue(head, "Upgrade")) != "websocket") return false;
  return HeaderValue(head, "Sec-WebSocket-Accept") == WebSocketAcceptFor(key);
}

bool WebSocketClient::SendText(std::string_view text) { return SendFrame(kText, text); }

bool WebSocketClient::SendFrame(std::uint8_t opcode, std::string_view payload) {
  std::vector<char> frame;
  frame.reserve(payload.size() + 14);
  frame.push_back(static_cast<char>(0x80u | opcode));
  const std::size_t size = payload.size();
  // Under 126, the length fits in the second byte; up to 65535, it takes 126 plus two big-endian
  // bytes; larger lengths take 127 plus eight. For example, 300 is sent as 0xFE, 0x01, 0x2C, where
  // the 0x80 bit marks the payload as masked.
  if (size < 126) {
    frame.push_back(static_cast<char>(0x80u | size));
  } else if (size <= 0xFFFF) {
    frame.push_back(static_cast<char>(0x80u | 126u));
    frame.resize(frame.size() + 2);
    WriteBig16(frame.data() + frame.size() - 2, static_cast<std::uint16_t>(size));
  } else {
    frame.push_back(static_cast<char>(0x80u | 127u));
    frame.resize(frame.size() + 8);
    WriteBig64(frame.data() + frame.size() - 8, std::uint64_t{size});
  }
  const std::array<std::uint8_t, 16> random = RandomBytes16();
  for (std::size_t i = 0; i < 4; ++i) frame.push_back(static_cast<char>(random[i]));
  // Masked four bytes at a time: a page's script can be megabytes.
  const std::size_t at = frame.size();
  frame.resize(at + size);
  std::uint32_t mask = 0;
  std::memcpy(&mask, random.data(), 4);
  char* to = frame.data() + at;
  std::size_t i = 0;
  // The mask is copied in memory order, so XOR on a four-byte word masks byte i with random[i % 4]
  // on any byte order; the tail loop handles the last 0 to 3 bytes.
  for (; i + 4 <= size; i += 4) {
    std::uint32_t word = 0;
    std::memcpy(&word, payload.data() + i, 4);
    word ^= mask;
    std::memcpy(to + i, &word, 4);
  }
  for (; i < size; ++i) to[i] = static_cast<char>(static_cast<std::uint8_t>(payload[i]) ^ random[i % 4]);
  // The frame is built outside the lock. The lock only keeps whole frames from interleaving, such
  // as a pong from Receive and a SendText from another thread.
  const std::lock_guard<std::mutex> lock(sendLock_);
  if (!socket_) return false;
  return SendAll(socket_.get(), frame.data(), frame.size());
}

// Reads through a buffer: one recv usually brings a whole message (or
// several), where reading each frame's head and body apart would cost a
// call into the system per part.
bool WebSocketClient::ReadExactly(char* data, std::size_t size) {
  while (size > 0) {
    if (bufferedAt_ == buffered_.size()) {
      // A large body goes straight to its place.
      if (size >= kReadChunk) {
        const int got = recv(socket_.get(), data, static_cast<int>(std::min<std::size_t>(size, 1u << 20)), 0);
        if (got <= 0) return false;
        data += got;
        size -= static_cast<std::size_t>(got);
        continue;
      }
      buffered_.resize(kReadChunk);
      const int got = recv(socket_.get(), buffered_.data(), static_cast<int>(kReadChunk), 0);
      if (got <= 0) {
        buffered_.clear();
        bufferedAt_ = 0;
        return false;
      }
      buffered_.resize(static_cast<std::size_t>(got));
      bufferedAt_ = 0;
    }
    const std::size_t taken = std::min(size, buffered_.size() - bufferedAt_);
    buffered_.copy(data, taken, bufferedAt_);
    bufferedAt_ += taken;
    data += taken;
    size -= taken;
  }
  return true;
}

ReceiveResult WebSocketClient::Receive(std::string& message) {
  message.clear();
  bool inMessage = false;
  for (;;) {
    unsigned char head[2];
    if (!ReadExactly(reinterpret_cast<char*>(head), 2)) return ReceiveResult::kFailed;
    const bool fin = (head[0] & 0x80u) != 0;
    const std::uint8_t opcode = head[0] & 0x0Fu;
    // Reserved bits must be clear, and frames from the server must not be masked.
    if ((head[0] & 0x70u) != 0 || (head[1] & 0x80u) != 0) return ReceiveResult::kProtocolError;
    std::uint64_t length = head[1] & 0x7Fu;
    if (length == 126) {
      unsigned char extended[2];
      if (!ReadExactly(reinterpret_cast<char*>(extended), 2)) return ReceiveResult::kFailed;
      length = ReadBig16(extended);
    } else if (length == 127) {
      unsigned char extended[8];
      if (!ReadExactly(reinterpret_cast<char*>(extended), 8)) return ReceiveResult::kFailed;
      length = ReadBig64(extended);
    }
    const bool control = (opcode & 0x8u) != 0;
    if (control && (length > 125 || !fin)) return ReceiveResult::kProtocolError;
    // The limit counts what is already gathered, so fragments together stay within
    // kMaxWebSocketMessage; subtracting avoids overflow on a 64-bit length.
    if (!control && length > kMaxWebSocketMessage - message.size()) return ReceiveResult::kTooLarge;

    std::string payload(static_cast<std::size_t>(length), '\0');
    if (length > 0 && !ReadExactly(payload.data(), payload.size())) return ReceiveResult::kFailed;

    switch (opcode) {
      case kPing:
        if (!SendFrame(kPong, payload)) return ReceiveResult::kFailed;
        continue;
      case kPong:
        continue;
      case kClose:
        // A close is echoed with an empty payload; the result of that send does not change what is
        // reported.
        SendFrame(kClose, {});
        return ReceiveResult::kClosed;
      case kText:
      case kBinary:
        // A new data frame while a fragmented message is open, or a continuation with none open,
        // breaks the framing.
        if (inMessage) return ReceiveResult::kProtocolError;
        inMessage = true;
        break;
      case kContinuation:
        if (!inMessage) return ReceiveResult::kProtocolError;
        break;
      default:
        return ReceiveResult::kProtocolError;
    }
    if (message.empty()) {
      message = std::move(payload);  // one frame, the usual case: no copy
    } else {
      message += payload;
    }
    if (fin) return ReceiveResult::kMessage;
  }
}

// The close frame goes first; shutdown then runs under the lock, so it cannot cut a frame another
// thread is sending.
void WebSocketClient::Close() {
  SendFrame(kClose, {});
  const std::lock_guard<std::mutex> lock(sendLock_);
  // Wakes a receiver blocked in recv; the socket itself is freed with us.
  if (socket_) shutdown(socket_.get(), SD_BOTH);
}

}  // namespace orvane::velbrow
