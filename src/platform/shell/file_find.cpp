#include "platform/shell/file_find.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/utf.h"
#include "platform/shell/handle_table.h"

namespace {

using kavro::platform::ErrorFromErrno;
using kavro::platform::FromUtf8;
using kavro::platform::ToUtf8;

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

struct Listing {
  std::unique_ptr<DIR, DirCloser> dir;
  std::string folder;   // as the search named it, UTF-8
  std::string pattern;  // the last part of the search, UTF-8

  // The attributes the listing read for the entry it returned last, handed
  // to the first attribute query of that entry instead of a second look at
  // the disk (walks read attributes right after listing an entry). Any change
  // made through the listing's folder forgets them.
  std::mutex mutex;
  std::string last_name;
  DWORD last_attributes = 0;
  bool last_valid = false;

  void Remember(const char* name, DWORD attributes) {
    std::lock_guard lock(mutex);
    last_name = name;
    last_attributes = attributes;
    last_valid = true;
  }
  std::optional<DWORD> TakeRemembered(std::string_view name) {
    std::lock_guard lock(mutex);
    if (!last_valid || last_name != name) return std::nullopt;
    last_valid = false;
    return last_attributes;
  }
  void Forget() {
    std::lock_guard lock(mutex);
    last_valid = false;
  }
};

// Folders being listed. A call on an entry of one of them works relative to
// the listing's open folder: the name is looked up in the very folder that
// was listed (a link swapped in for the folder meanwhile is not followed),
// and the path is not walked again for every entry.
class ListedFolders {
 public:
  void Add(const std::shared_ptr<Listing>& listing) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_listings, [](const auto& weak) { return weak.expired(); });
    m_listings.push_back(listing);
  }
  // The most recent open listing of the folder, kept alive for the caller.
  std::shared_ptr<Listing> Find(std::string_view folder) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_listings.rbegin(); it != m_listings.rend(); ++it) {
      auto listing = it->lock();
      if (listing && listing->folder == folder) return listing;
    }
    return nullptr;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::weak_ptr<Listing>> m_listings;
};

ListedFolders& TheListedFolders() {
  static ListedFolders folders;
  return folders;
}

// A path as a folder to work relative to and a name in it: the folder of an
// open listing when there is one, otherwise the path as it stands.
class EntryRef {
 public:
  explicit EntryRef(LPCWSTR path) : m_path(ToUtf8(path)) {
    const std::size_t slash = m_path.find_last_of('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == m_path.size()) return;
    m_listing = TheListedFolders().Find(std::string_view(m_path).substr(0, slash));
    if (m_listing) m_name = slash + 1;
  }
  int dir() const { return m_listing ? dirfd(m_listing->dir.get()) : AT_FDCWD; }
  const char* name() const { return m_path.c_str() + m_name; }
  Listing* listing() const { return m_listing.get(); }
  // Before a change to the entry's folder.
  void Changing() const {
    if (m_listing) m_listing->Forget();
  }

 private:
  std::string m_path;
  std::size_t m_name = 0;
  std::shared_ptr<Listing> m_listing;
};

kavro::platform::HandleTable<Listing>& OpenListings() {
  static kavro::platform::HandleTable<Listing> listings;
  return listings;
}

// Windows wildcards: * any run, ? one character. Bytes of UTF-8 stand in for
// characters, except that ? takes a whole multi-byte character.
bool Matches(std::string_view pattern, std::string_view name) {
  if (pattern == "*" || pattern == "*.*") return true;
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  auto char_length = [&](std::size_t at) {
    const auto lead = static_cast<unsigned char>(name[at]);
    std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(len, name.size() - at);
  };
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += char_length(n);
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      resume += char_length(resume);
      n = resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

DWORD AttributesOf(const struct stat& st, bool link_to_folder) {
  if (S_ISLNK(st.st_mode)) {
    return FILE_ATTRIBUTE_REPARSE_POINT | (link_to_folder ? FILE_ATTRIBUTE_DIRECTORY : 0);
  }
  DWORD attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  if ((st.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

// Whether a link (given relative to a folder) points at a folder; only the
// link's target is looked at, nothing is opened through it.
bool LinkPointsToFolder(int dir_fd, const char* name) {
  struct stat target {};
  return fstatat(dir_fd, name, &target, 0) == 0 && S_ISDIR(target.st_mode);
}

FILETIME FileTimeOf(const struct timespec& ts) {
  // 100-nanosecond ticks since 1601-01-01.
  constexpr std::uint64_t kEpochDifference = 116444736000000000ULL;
  const std::uint64_t ticks = kEpochDifference + static_cast<std::uint64_t>(ts.tv_sec) * 10000000ULL +
                              static_cast<std::uint64_t>(ts.tv_nsec) / 100;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// Fills the record for the next matching entry; false at the end.
bool NextEntry(Listing& listing, WIN32_FIND_DATAW& data) {
  const int dir_fd = dirfd(listing.dir.get());
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(listing.dir.get());
    if (!entry) return false;
    if (!Matches(listing.pattern, entry->d_name)) continue;
    struct stat st {};
    if (fstatat(dir_fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = AttributesOf(st, S_ISLNK(st.st_mode) && LinkPointsToFolder(dir_fd, entry->d_name));
    listing.Remember(entry->d_name, data.dwFileAttributes);
    data.ftCreationTime = FileTimeOf(st.st_ctim);
    data.ftLastAccessTime = FileTimeOf(st.st_atim);
    data.ftLastWriteTime = FileTimeOf(st.st_mtim);
    const auto size = static_cast<std::uint64_t>(S_ISREG(st.st_mode) ? st.st_size : 0);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
    // A file name has at most 255 bytes, so it always fits with its NUL.
    const std::u16string name = FromUtf8(entry->d_name);
    const std::size_t units = std::min<std::size_t>(name.size(), MAX_PATH - 1);
    std::copy_n(name.data(), units, data.cFileName);
    data.cFileName[units] = u'\0';
    return true;
  }
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

BOOL FailFromErrno() { return Fail(ErrorFromErrno(errno)); }

}  // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (!pattern || !data || !*pattern) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const std::string full = ToUtf8(pattern);
  const std::size_t slash = full.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : full.substr(0, slash);
  auto listing = std::make_shared<Listing>();
  listing->pattern = slash == std::string::npos ? full : full.substr(slash + 1);
  listing->folder = folder;
  if (listing->pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  listing->dir.reset(fdopendir(fd));
  if (!listing->dir) {
    const int error = errno;
    close(fd);
    SetLastError(ErrorFromErrno(error));
    return INVALID_HANDLE_VALUE;
  }
  if (!NextEntry(*listing, *data)) {
    SetLastError(errno != 0 ? ErrorFromErrno(errno) : ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  TheListedFolders().Add(listing);
  return OpenListings().Add<HANDLE>(std::move(listing));
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
  const auto listing = OpenListings().Find(find);
  if (!listing || !data) return Fail(ERROR_INVALID_HANDLE);
  if (!NextEntry(*listing, *data)) return Fail(errno != 0 ? ErrorFromErrno(errno) : ERROR_NO_MORE_FILES);
  return TRUE;
}

BOOL FindClose(HANDLE find) { return OpenListings().Remove(find) ? TRUE : Fail(ERROR_INVALID_HANDLE); }

DWORD GetFileAttributesW(LPCWSTR path) {
  if (!path) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  const EntryRef entry(path);
  if (entry.listing()) {
    if (const auto remembered = entry.listing()->TakeRemembered(entry.name())) return *remembered;
  }
  struct stat st {};
  if (fstatat(entry.dir(), entry.name(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(st, S_ISLNK(st.st_mode) && LinkPointsToFolder(entry.dir(), entry.name()));
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes) {
  if (!path) return Fail(ERROR_INVALID_PARAMETER);
  // The entry is pinned without following a link, and its permissions are
  // changed through that very inode: a link swapped in meanwhile is not
  // followed to another file.
  const EntryRef entry(path);
  entry.Changing();
  const int fd = openat(entry.dir(), entry.name(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return FailFromErrno();
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    const int error = errno;
    close(fd);
    return Fail(ErrorFromErrno(error));
  }
  BOOL ok = TRUE;
  if (!S_ISLNK(st.st_mode)) {
    const mode_t mode =
        (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? (st.st_mode & ~mode_t{0222}) : (st.st_mode | S_IWUSR);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if ((mode & 07777) != (st.st_mode & 07777) && chmod(self.c_str(), mode & 07777) != 0) ok = FailFromErrno();
  }
  close(fd);
  return ok;
}

BOOL DeleteFileW(LPCWSTR path) {
  if (!path) return Fail(ERROR_INVALID_PARAMETER);
  // unlink never follows a link and refuses a folder (EISDIR).
  const EntryRef entry(path);
  entry.Changing();
  if (unlinkat(entry.dir(), entry.name(), 0) != 0) return FailFromErrno();
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  if (!path) return Fail(ERROR_INVALID_PARAMETER);
  const EntryRef entry(path);
  entry.Changing();
  struct stat st {};
  if (fstatat(entry.dir(), entry.name(), &st, AT_SYMLINK_NOFOLLOW) != 0) return FailFromErrno();
  if (S_ISLNK(st.st_mode)) {
    if (unlinkat(entry.dir(), entry.name(), 0) != 0) return FailFromErrno();
    return TRUE;
  }
  if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY);
  // rmdir does not follow a link that replaced the folder meanwhile: it fails.
  if (unlinkat(entry.dir(), entry.name(), AT_REMOVEDIR) != 0) return FailFromErrno();
  return TRUE;
}
