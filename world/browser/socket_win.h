// Winsock for the runtime: the library's start-up scope and one owned socket.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdint>

#include "base/unique_handle.h"

namespace orvane::velbrow {

class WinsockScope {
 public:
  WinsockScope() {
    WSADATA data{};
    started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  ~WinsockScope() {
    if (started_) WSACleanup();
  }
  WinsockScope(const WinsockScope&) = delete;
  WinsockScope& operator=(const WinsockScope&) = delete;
  bool started() const { return started_; }

 private:
  bool started_ = false;
};

struct SocketTraits {
  using Handle = SOCKET;
  static Handle Invalid() { return INVALID_SOCKET; }
  static void Close(Handle socket) { closesocket(socket); }
};

using Socket = UniqueHandle<SocketTraits>;

// A TCP connection to 127.0.0.1:port, or an empty socket.
Socket ConnectLoopback(std::uint16_t port);

// A socket listening on 127.0.0.1 at a port the system picks; port receives it.
Socket ListenLoopback(std::uint16_t& port);

// Waits up to timeoutMs for the socket to become readable (or to accept).
bool WaitReadable(SOCKET socket, unsigned timeoutMs);

// Sends every byte, or fails.
bool SendAll(SOCKET socket, const char* data, std::size_t size);

}  // namespace orvane::velbrow
