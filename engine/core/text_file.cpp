/*
 * Reads one regular file into a string, byte for byte, or says why it cannot. Type and size are
 * taken with fstat from the open descriptor, not from the path, so the file that was checked is
 * the one that is read. Fd closes the descriptor on every way out.
 */
#include "engine/core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace cr {

namespace {

constexpr off_t kMaxBytes = off_t{1} << 30;  // far above any real data file; refuses to eat memory on a mistake

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a FIFO, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  return "is not a regular file";
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& why) {
  // Non-blocking so that opening a FIFO with no writer returns instead of waiting for one.
  Fd in{open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (in.fd < 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (fstat(in.fd, &st) != 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    why = KindOf(st.st_mode);
    return std::nullopt;
  }
  if (st.st_size > kMaxBytes) {
    why = "is larger than 1 GB";
    return std::nullopt;
  }
  std::string text;
  try {
    text.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(in.fd, buffer, sizeof buffer);
      // A signal broke off the read before any byte arrived, so it is tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::strerror(errno);
        return std::nullopt;
      }
      if (n == 0) break;
      // The size from fstat is only a starting guess: a file can grow while it is read, and those
      // under /proc report 0. The limit is therefore checked again before each piece is added.
      if (static_cast<off_t>(text.size()) + n > kMaxBytes) {
        why = "is larger than 1 GB";
        return std::nullopt;
      }
      text.append(buffer, static_cast<size_t>(n));
    }
  } catch (const std::bad_alloc&) {
    why = "is too large to read into memory";
    return std::nullopt;
  }
  return text;
}

}  // namespace cr
