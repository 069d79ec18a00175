/*
 * Small Winsock helpers bound to IPv4 loopback. ConnectLoopback and ListenLoopback return an empty
 * Socket on any failure, so callers test the result rather than an error code. WaitReadable and
 * SendAll take a raw SOCKET and report only success or failure.
 */
#include "socket_win.h"

#include <climits>

namespace orvane::velbrow {

namespace {

sockaddr_in LoopbackAddress(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

}  // namespace

Socket ConnectLoopback(std::uint16_t port) {
  Socket socket(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!socket) return socket;
  const sockaddr_in address = LoopbackAddress(port);
  if (connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    return Socket();
  }
  // Requests are small and answers awaited: send them at once.
  BOOL noDelay = TRUE;
  setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
             sizeof(noDelay));
  // A peer that stops reading must not hold a sender for ever.
  DWORD sendTimeoutMs = 5000;
  setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&sendTimeoutMs),
             sizeof(sendTimeoutMs));
  return socket;
}

Socket ListenLoopback(std::uint16_t& port) {
  Socket socket(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!socket) return socket;
  // Port 0 lets the system pick a free port; getsockname then reads back which one, and the caller
  // gets it through port.
  sockaddr_in address = LoopbackAddress(0);
  // A backlog of one holds a single pending connection.
  if (bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(socket.get(), 1) != 0) {
    return Socket();
  }
  int length = sizeof(address);
  if (getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) return Socket();
  port = ntohs(address.sin_port);
  return socket;
}

bool WaitReadable(SOCKET socket, unsigned timeoutMs) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket, &readable);
  timeval timeout{};
  // Splits the milliseconds for select: for example, 2500 becomes 2 s and 500000 µs.
  timeout.tv_sec = static_cast<long>(timeoutMs / 1000);
  timeout.tv_usec = static_cast<long>((timeoutMs % 1000) * 1000);
  // Winsock ignores the first argument. A result of 1 means this socket is ready, 0 means the
  // timeout passed, and SOCKET_ERROR means a failure.
  return select(0, &readable, nullptr, nullptr, &timeout) == 1;
}

bool SendAll(SOCKET socket, const char* data, std::size_t size) {
  while (size > 0) {
    // send takes an int length, so sizes above INT_MAX go out in pieces; a short send just moves
    // the loop forward.
    const int chunk = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    const int sent = send(socket, data, chunk, 0);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

}  // namespace orvane::velbrow
