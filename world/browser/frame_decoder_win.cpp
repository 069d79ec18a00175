/*
 * Runs one worker thread that holds at most one pending frame. Offer replaces any frame not yet
 * taken, and Run takes it under the mutex. Run then decodes it outside the lock and passes a
 * shared image to the handler. Stop sets the flag, drops the pending frame and joins.
 */
#include "frame_decoder_win.h"

#include <objbase.h>

#include <exception>
#include <utility>

namespace orvane::velbrow {

// thread_ is declared last, so the handler, mutex and condition variable exist before Run uses
// them.
FrameDecoder::FrameDecoder(FrameHandler onFrame) : onFrame_(std::move(onFrame)), thread_([this] { Run(); }) {}

FrameDecoder::~FrameDecoder() { Stop(); }

void FrameDecoder::Offer(std::string base64Jpeg) {
  {
    const std::lock_guard<std::mutex> lock(lock_);
    if (stopping_) return;
    waiting_ = std::move(base64Jpeg);
  }
  wake_.notify_one();
}

void FrameDecoder::Stop() {
  {
    const std::lock_guard<std::mutex> lock(lock_);
    stopping_ = true;
    waiting_.reset();
  }
  wake_.notify_one();
  // Join is skipped when Stop runs on the decoding thread itself, for example from onFrame_, where
  // a thread cannot join itself.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void FrameDecoder::Run() {
  // Frames are decoded with COM objects on this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  for (;;) {
    std::string data;
    {
      std::unique_lock<std::mutex> lock(lock_);
      wake_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
      // Stopping wins over a pending frame.
      if (stopping_) break;
      data = std::move(*waiting_);
      waiting_.reset();
    }
    try {
      if (std::optional<FrameImage> frame = DecodeFrame(data)) {
        onFrame_(std::make_shared<const FrameImage>(std::move(*frame)));
      }
    } catch (const std::exception&) {
      // A frame that cannot be decoded is skipped; the next one may be fine.
    }
  }
  // S_FALSE also counts as success and needs the matching call.
  if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace orvane::velbrow
