/*
 * Reads a whole file into memory under a size limit, and checks names before they are used as
 * paths. The reader opens first and then inspects the open descriptor, so the checks and the reads
 * concern the same file even if the path is replaced meanwhile.
 */
#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace nw {

std::string formatByteCount(size_t bytes) {
  // A unit is used when it divides evenly: 1048576 gives "1 MB", but 1536 stays "1536 bytes".
  if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

bool staysInsideFolder(const std::string& name) {
  if (name.empty() || name.size() > 255) return false;
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == 0x7F) return false;
  size_t start = 0;
  // The bound includes name.size() so that "doors/" yields a last, empty segment and is refused.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string_view segment(name.data() + start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  return true;
}

bool readRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error,
                     const std::string& label) {
  const std::string& name = label.empty() ? path : label;
  auto fail = [&](const std::string& what) {
    error = name + ": " + what;
    return false;
  };
  // c_str() would end at the NUL and open a different, shorter name.
  if (path.find('\0') != std::string::npos) return fail("the name holds a NUL character");
  // Non-blocking, so that opening a pipe with no writer returns at once; the check below refuses it anyway.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail("cannot be read");
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail("cannot be read");
  if (S_ISDIR(st.st_mode)) return fail("is a directory, not a file");
  if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    return fail("is larger than " + formatByteCount(maxBytes));
  // Until here out is untouched; a failure further down can leave part of the file in it.
  out.clear();
  out.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      // A signal interrupted the read before any data arrived, so it is tried again.
      if (errno == EINTR) continue;
      return fail(std::string("cannot be read: ") + std::strerror(errno));
    }
    // The file may grow while it is read; the limit holds all the same.
    if (out.size() + static_cast<size_t>(got) > maxBytes)
      return fail("is larger than " + formatByteCount(maxBytes));
    out.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

}  // namespace nw
