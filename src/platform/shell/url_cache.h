// The URL cache: the web engine's caches of what it downloaded from the sites
// it visited, and their cookies, one entry per site and kind; cookie data are
// the cookie entries. Other site data (local storage, databases) is no cache
// and has no entries. The web layer registers the cache it keeps; until then
// the cache is empty.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/shell/file_find.h"
#include "platform/shell/win_error.h"

inline constexpr DWORD NORMAL_CACHE_ENTRY = 0x00000001;
inline constexpr DWORD STICKY_CACHE_ENTRY = 0x00000004;
inline constexpr DWORD SPARSE_CACHE_ENTRY = 0x00010000;
inline constexpr DWORD COOKIE_CACHE_ENTRY = 0x00100000;
inline constexpr DWORD URLHISTORY_CACHE_ENTRY = 0x00200000;

struct INTERNET_CACHE_ENTRY_INFOW {
  DWORD dwStructSize;
  LPWSTR lpszSourceUrlName;
  LPWSTR lpszLocalFileName;
  DWORD CacheEntryType;
  DWORD dwUseCount;
  DWORD dwHitRate;
  DWORD dwSizeLow;
  DWORD dwSizeHigh;
  FILETIME LastModifiedTime;
  FILETIME ExpireTime;
  FILETIME LastAccessTime;
  FILETIME LastSyncTime;
  LPWSTR lpHeaderInfo;
  DWORD dwHeaderInfoSize;
  LPWSTR lpszFileExtension;
  DWORD dwExemptDelta;
};
using LPINTERNET_CACHE_ENTRY_INFOW = INTERNET_CACHE_ENTRY_INFOW*;

// The pattern null lists every entry, "cookie:" only the cookie entries. The
// entry is copied into the caller's buffer, its strings after the record;
// when *entry_size is too small for it, nothing is copied, *entry_size
// receives the size needed and the call fails with ERROR_INSUFFICIENT_BUFFER
// without moving on, so the same entry can be fetched again. An empty cache
// fails with ERROR_NO_MORE_ITEMS. Failure returns null.
HANDLE FindFirstUrlCacheEntryW(LPCWSTR search_pattern, LPINTERNET_CACHE_ENTRY_INFOW entry, DWORD* entry_size);
BOOL FindNextUrlCacheEntryW(HANDLE find, LPINTERNET_CACHE_ENTRY_INFOW entry, DWORD* entry_size);
BOOL FindCloseUrlCache(HANDLE find);
// FALSE with ERROR_FILE_NOT_FOUND when no entry has this source address.
BOOL DeleteUrlCacheEntryW(LPCWSTR url_name);

namespace kavro::platform {

struct UrlCacheEntry {
  std::u16string source_url;  // for site data: the site's origin
  std::u16string local_file;  // may be empty
  DWORD type = NORMAL_CACHE_ENTRY;
  std::uint64_t size = 0;
};

// The cache's keeper: the web engine's store of website data.
class UrlCacheBackend {
 public:
  virtual ~UrlCacheBackend() = default;
  // The entries as they are now.
  virtual std::vector<UrlCacheEntry> Entries() = 0;
  // Removes the entry with this source address; false when there is none.
  virtual bool Delete(std::u16string_view source_url) = 0;
};

// Null makes the cache empty again.
void SetUrlCacheBackend(std::shared_ptr<UrlCacheBackend> backend);

}  // namespace kavro::platform
