#include "desktop/cache_cleaning.h"

#include <vector>

#include "platform/shell/file_find.h"
#include "platform/shell/shell_folders.h"
#include "platform/shell/url_cache.h"

namespace {

constexpr WCHAR kDesktopIni[] = u"desktop.ini";
constexpr WCHAR kAllEntries[] = u"*.*";

// One buffer per entry, sized exactly as the cache reports it.
using EntryBuffer = std::vector<BYTE>;

LPINTERNET_CACHE_ENTRY_INFOW EntryIn(EntryBuffer& buffer) {
  return buffer.empty() ? nullptr : reinterpret_cast<LPINTERNET_CACHE_ENTRY_INFOW>(buffer.data());
}

}  // namespace

void ClearBrowserCache() {
  DeleteUrlCacheEntries();
  WCHAR path[MAX_PATH] = {};
  if (!SHGetSpecialFolderPathW(nullptr, path, CSIDL_INTERNET_CACHE, FALSE)) return;
  path[MAX_PATH - 1] = u'\0';
  if (path[0] == u'\0') return;
  DeleteFolderContents(path, true);
}

bool DeleteUrlCacheEntries() {
  DWORD size = 0;
  FindFirstUrlCacheEntryW(nullptr, nullptr, &size);
  EntryBuffer buffer(size);
  HANDLE find = FindFirstUrlCacheEntryW(nullptr, EntryIn(buffer), &size);
  if (!find) return false;

  for (;;) {
    const LPINTERNET_CACHE_ENTRY_INFOW entry = EntryIn(buffer);
    if ((entry->CacheEntryType & COOKIE_CACHE_ENTRY) == 0) DeleteUrlCacheEntryW(entry->lpszSourceUrlName);
    // The cache may change meanwhile: the next entry's size is asked for
    // just before it is fetched.
    size = 0;
    FindNextUrlCacheEntryW(find, nullptr, &size);
    buffer.assign(size, 0);
    if (buffer.empty() || !FindNextUrlCacheEntryW(find, EntryIn(buffer), &size)) break;
  }
  FindCloseUrlCache(find);
  return true;
}

bool DeleteFolderContents(const CString& folder, bool keepDesktopIni) {
  if (folder.IsEmpty()) return false;
  WIN32_FIND_DATAW found{};
  HANDLE find = FindFirstFileW(folder + kPathSeparator + kAllEntries, &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  do {
    found.cFileName[MAX_PATH - 1] = u'\0';
    const CString name(found.cFileName);
    if (name == u"." || name == u"..") continue;
    if (keepDesktopIni && name.CompareNoCase(kDesktopIni) == 0) continue;
    const CString path = folder + kPathSeparator + name;

    // A link goes as a link: following it could empty a folder elsewhere.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveDirectoryW(path);
      } else {
        DeleteFileW(path);
      }
      continue;
    }

    const DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      DeleteFolderContents(path, keepDesktopIni);
      RemoveDirectoryW(path);  // stays when something inside stayed
    } else {
      DeleteFileW(path);  // a file in use or protected stays
    }
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return true;
}
