/*
 * The POSIX side of ReadFileShared. It opens the path read-only, checks with fstat that it is a
 * regular file, and hands use a reader built on pread. The descriptor stays open for exactly the
 * duration of that call.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "signing/signed_file.h"

namespace orvane {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool ReadFileShared(const std::filesystem::path& path,
                    const std::function<void(std::uint64_t size, const FileReadAt& readAt)>& use) {
  // Non-blocking, so that a FIFO given by mistake cannot hang the open; it is
  // refused just below as not a regular file.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return false;
  struct stat status {};
  if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0)
    return false;

  // The reader holds the descriptor by reference, so it is valid only inside use.
  const FileReadAt readAt = [&file](std::uint64_t offset, std::span<std::uint8_t> buffer) {
    std::size_t done = 0;
    while (done < buffer.size()) {
      const ssize_t got = pread(file.get(), buffer.data() + done, buffer.size() - done,
                                static_cast<off_t>(offset + done));
      // An interrupted call is retried and a short read carries on from where it stopped. Reaching
      // end of file (0) before the buffer is full returns false.
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
    return true;
  };
  use(static_cast<std::uint64_t>(status.st_size), readAt);
  return true;
}

}  // namespace orvane
