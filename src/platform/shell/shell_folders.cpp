/*
 * Maps CSIDL values onto desktop directories, checks them, and creates them when asked.
 * SHGetSpecialFolderLocation packs the path into a one-element item list allocated with
 * CoTaskMemAlloc, and SHGetPathFromIDListW reads it back out. CSIDL_FLAG_CREATE is masked off to
 * choose the folder but still counts as a request to create it. The application-data folder always
 * gets its launchers subfolder made first.
 */
#include "platform/shell/shell_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/core/utf.h"
#include "platform/shell/platform_paths.h"

namespace kavro::platform {
namespace {

std::optional<std::u16string> FolderPath(int csidl) {
  // The flag is masked off so that, for example, CSIDL_APPDATA | CSIDL_FLAG_CREATE maps to the
  // same folder.
  switch (csidl & ~CSIDL_FLAG_CREATE) {
    case CSIDL_DESKTOPDIRECTORY:
      return DesktopDirectory();
    case CSIDL_APPDATA:
      return DataHomeDirectory();
    case CSIDL_INTERNET_CACHE:
      return WebCacheDirectory();
    default:
      return std::nullopt;
  }
}

bool IsDirectory(const std::u16string& path) {
  struct stat info {};
  return !path.empty() && stat(ToUtf8(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p with the private mode the XDG directories call for.
bool MakeDirectories(const std::u16string& path) {
  const std::string utf8 = ToUtf8(path);
  // Starting the search at index 1 keeps the leading '/' from yielding an empty prefix. Each
  // prefix ("/a", "/a/b", …) is made with mode 0700, and the last pass (slash == npos) takes the
  // whole path. EEXIST is tolerated even when the entry is a file, which is why the result is
  // checked with IsDirectory.
  for (std::size_t slash = utf8.find('/', 1);; slash = utf8.find('/', slash + 1)) {
    const std::string prefix = utf8.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  return IsDirectory(path);
}

// The folder's path when it exists (or was made), else nullopt.
std::optional<std::u16string> ExistingFolder(int csidl, bool create) {
  auto path = FolderPath(csidl);
  if (!path || path->empty()) return std::nullopt;
  // The launchers folder belongs to every desktop session; the client relies
  // on it the way it would rely on the quick-launch folder being there.
  if ((csidl & ~CSIDL_FLAG_CREATE) == CSIDL_APPDATA) MakeDirectories(*path + kQuickLaunchSubfolder);
  if ((create || (csidl & CSIDL_FLAG_CREATE)) && !IsDirectory(*path)) MakeDirectories(*path);
  if (!IsDirectory(*path)) return std::nullopt;
  return path;
}

}  // namespace
}  // namespace kavro::platform

HRESULT SHGetSpecialFolderLocation(HWND /*owner*/, int csidl, LPITEMIDLIST* list) {
  using namespace kavro::platform;
  if (list == nullptr) return E_INVALIDARG;
  *list = nullptr;
  // An unknown CSIDL gives E_INVALIDARG, while a known folder that does not exist gives E_FAIL.
  if (!FolderPath(csidl)) return E_INVALIDARG;
  const auto path = ExistingFolder(csidl, false);
  if (!path) return E_FAIL;
  // For "/home/u" (7 units), the data is 16 bytes with the terminator, the element is 18 bytes,
  // and 20 bytes are allocated, the last two being the zero size that ends the list.
  const std::size_t data_bytes = (path->size() + 1) * sizeof(char16_t);
  const std::size_t element_bytes = sizeof(USHORT) + data_bytes;
  // The element size must fit the USHORT cb field.
  if (element_bytes > 0xFFFF) return E_FAIL;
  auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(element_bytes + sizeof(USHORT)));
  if (bytes == nullptr) return E_OUTOFMEMORY;
  const auto cb = static_cast<USHORT>(element_bytes);
  std::memcpy(bytes, &cb, sizeof cb);
  std::memcpy(bytes + sizeof cb, path->c_str(), data_bytes);
  std::memset(bytes + element_bytes, 0, sizeof(USHORT));
  *list = reinterpret_cast<LPITEMIDLIST>(bytes);
  return S_OK;
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path) {
  if (path == nullptr) return FALSE;
  path[0] = u'\0';
  if (list == nullptr) return FALSE;
  const auto* bytes = reinterpret_cast<const BYTE*>(list);
  USHORT cb = 0;
  std::memcpy(&cb, bytes, sizeof cb);
  // A list whose element is no bigger than its size field plus one character holds no path.
  if (cb <= sizeof cb + sizeof(char16_t)) return FALSE;
  const std::size_t units = (cb - sizeof cb) / sizeof(char16_t);
  std::u16string text(units, u'\0');
  std::memcpy(text.data(), bytes + sizeof cb, units * sizeof(char16_t));
  // Cuts at the first NUL. MAX_PATH counts the terminator, hence the >= check.
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  if (text.empty() || text.size() >= MAX_PATH) return FALSE;
  text.copy(path, text.size());
  path[text.size()] = u'\0';
  return TRUE;
}

BOOL SHGetSpecialFolderPathW(HWND /*owner*/, LPWSTR path, int csidl, BOOL create) {
  using namespace kavro::platform;
  if (path == nullptr) return FALSE;
  path[0] = u'\0';
  // Either the `create` argument or CSIDL_FLAG_CREATE in `csidl` makes a missing folder.
  const auto folder = ExistingFolder(csidl, create != FALSE);
  if (!folder || folder->size() >= MAX_PATH) return FALSE;
  folder->copy(path, folder->size());
  path[folder->size()] = u'\0';
  return TRUE;
}

// A zero-byte request is made for one byte, so the call does not rest on what malloc(0) returns.
LPVOID CoTaskMemAlloc(SIZE_T size) { return std::malloc(size == 0 ? 1 : size); }

void CoTaskMemFree(LPVOID block) { std::free(block); }
