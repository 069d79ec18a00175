/*
 * Stores values in a deque and drops the oldest while there are over 64 buffers or 4 MiB, but
 * never the newest; a 65th buffer drops the first.
 */
#include "bridge/kept_cookie_values.h"

#include <utility>

namespace orvane {

const char* KeptCookieValues::Keep(std::string value) {
  bytes_ += value.size();
  buffers_.push_back(std::move(value));
  while (buffers_.size() > 1 && (buffers_.size() > kMaxBuffers || bytes_ > kMaxBytes)) {
    bytes_ -= buffers_.front().size();
    buffers_.pop_front();
  }
  return buffers_.back().c_str();
}

}  // namespace orvane
