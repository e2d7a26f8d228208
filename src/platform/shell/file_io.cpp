/*
 * Whole-file reading, folder creation and replace-by-rename writing on POSIX calls, with failures
 * reported as errno values. WriteWholeFile first creates the parent folders with MakeFolders, then
 * fills a sibling temporary file and renames it over the target.
 */
#include "platform/shell/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kavro::platform {

std::optional<std::string> ReadWholeFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    // An interrupted read is retried, not treated as a failure.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      close(fd);
      // errno is restored because close may overwrite it, and callers read it after a null result.
      errno = error;
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
}

int MakeFolders(const std::string& path) {
  if (path.empty()) return 0;
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  const std::size_t slash = path.find_last_of('/');
  // slash > 0 stops the recursion at a root-level name. For /a/b/c with only /a present, the calls
  // reach /a and find it, then create /a/b and /a/b/c.
  if (slash != std::string::npos && slash > 0) {
    if (const int error = MakeFolders(path.substr(0, slash))) return error;
  }
  // EEXIST is accepted, since another process may create the folder between stat and mkdir.
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return errno;
  return 0;
}

int WriteWholeFile(const std::string& path, const std::string& text, unsigned mode) {
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string::npos && slash > 0) {
    if (const int error = MakeFolders(path.substr(0, slash))) return error;
  }
  const std::string temporary = path + ".kavro-tmp";
  // The temporary file sits beside the target so the rename stays on one file system. O_TRUNC
  // discards a stale leftover and O_NOFOLLOW refuses a link at that name.
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) return errno;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      const int error = errno;
      close(fd);
      unlink(temporary.c_str());
      return error;
    }
    done += static_cast<std::size_t>(put);
  }
  // The mode asked for, whatever the umask made of it.
  int error = fchmod(fd, mode) == 0 ? 0 : errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return error;
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    return error;
  }
  return 0;
}

}  // namespace kavro::platform
