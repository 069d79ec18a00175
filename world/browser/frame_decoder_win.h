// Decodes the screencast's frames on a thread of its own, the newest first:
// a frame still waiting when a newer one arrives is dropped. The thread that
// receives from the engine hands frames over and goes straight back to
// reading, so page calls and replies never wait behind a picture.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "frame_image_win.h"

namespace orvane::velbrow {

class FrameDecoder {
 public:
  using FrameHandler = std::function<void(std::shared_ptr<const FrameImage>)>;

  // onFrame runs on the decoding thread for each decoded frame.
  explicit FrameDecoder(FrameHandler onFrame);
  ~FrameDecoder();
  FrameDecoder(const FrameDecoder&) = delete;
  FrameDecoder& operator=(const FrameDecoder&) = delete;

  // Hands over one frame's Base64 JPEG text; any safe thread.
  void Offer(std::string base64Jpeg);

  // Drops what waits and ends the thread.
  void Stop();

 private:
  void Run();

  FrameHandler onFrame_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::optional<std::string> waiting_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace orvane::velbrow
