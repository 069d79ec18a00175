// Winsock for the runtime: the library's start-up scope and one owned socket.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdint>
#include <utility>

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

class Socket {
 public:
  Socket() = default;
  explicit Socket(SOCKET socket) : socket_(socket) {}
  ~Socket() { reset(); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  Socket(Socket&& other) noexcept : socket_(std::exchange(other.socket_, INVALID_SOCKET)) {}
  Socket& operator=(Socket&& other) noexcept {
    if (this != &other) {
      reset();
      socket_ = std::exchange(other.socket_, INVALID_SOCKET);
    }
    return *this;
  }

  SOCKET get() const { return socket_; }
  explicit operator bool() const { return socket_ != INVALID_SOCKET; }
  void reset(SOCKET socket = INVALID_SOCKET) {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    socket_ = socket;
  }

 private:
  SOCKET socket_ = INVALID_SOCKET;
};

// A TCP connection to 127.0.0.1:port, or an empty socket.
Socket ConnectLoopback(std::uint16_t port);

// A socket listening on 127.0.0.1 at a port the system picks; port receives it.
Socket ListenLoopback(std::uint16_t& port);

// Waits up to timeoutMs for the socket to become readable (or to accept).
bool WaitReadable(SOCKET socket, unsigned timeoutMs);

// Sends every byte, or fails.
bool SendAll(SOCKET socket, const char* data, std::size_t size);

}  // namespace orvane::velbrow
