/*
 * Keeps one process-wide URL-cache backend behind a mutex and turns its entries into the
 * Win32-style find and delete calls. FindFirstUrlCacheEntryW takes a snapshot of the matching
 * entries and registers it in a handle table. FindNextUrlCacheEntryW walks that snapshot by index,
 * and FindCloseUrlCache drops it. Each entry is packed into the caller's buffer by CopyOut.
 * DeleteUrlCacheEntryW goes straight to the backend, so open enumerations keep their snapshots.
 */
#include "platform/shell/url_cache.h"

#include <cstring>
#include <mutex>

#include "platform/shell/handle_table.h"

namespace kavro::platform {
namespace {

// The mutex guards only reading and replacing the pointer. Each caller works on its own shared_ptr
// copy, so a backend replaced during a call lives until that call ends.
struct Backend {
  std::mutex mutex;
  std::shared_ptr<UrlCacheBackend> current;
};

Backend& TheBackend() {
  static Backend backend;
  return backend;
}

std::shared_ptr<UrlCacheBackend> CurrentBackend() {
  std::lock_guard lock(TheBackend().mutex);
  return TheBackend().current;
}

// An enumeration: the entries as they were when it started, and the next one.
struct Enumeration {
  // Filled once when the enumeration starts, so later changes in the backend are never seen
  // through this handle.
  std::vector<UrlCacheEntry> entries;
  // Index of the entry the next FindNext hands out; set to 1 once FindFirst has copied entry 0.
  std::size_t next = 0;
};

HandleTable<Enumeration>& Enumerations() {
  static HandleTable<Enumeration> table;
  return table;
}

// With no backend the list is empty, and FindFirst fails with ERROR_NO_MORE_ITEMS. The pattern is
// compared whole: only exactly "cookie:" filters, and any other pattern lists every entry.
std::vector<UrlCacheEntry> Matching(LPCWSTR pattern) {
  auto backend = CurrentBackend();
  if (!backend) return {};
  std::vector<UrlCacheEntry> entries = backend->Entries();
  if (pattern && std::u16string_view(pattern) == u"cookie:") {
    // Keeps entries whose type has the cookie bit, whatever other bits they also carry.
    std::erase_if(entries, [](const UrlCacheEntry& e) { return (e.type & COOKIE_CACHE_ENTRY) == 0; });
  }
  return entries;
}

// Both strings count their terminator at two bytes per char16_t. Example: source "ab" and an empty
// local file need sizeof(record) + 3*2 + 1*2, that is sizeof(record) + 8.
DWORD SizeFor(const UrlCacheEntry& entry) {
  return static_cast<DWORD>(sizeof(INTERNET_CACHE_ENTRY_INFOW) + (entry.source_url.size() + 1) * 2 +
                            (entry.local_file.size() + 1) * 2);
}

// Copies the entry into the caller's buffer, strings behind the record.
bool CopyOut(const UrlCacheEntry& entry, LPINTERNET_CACHE_ENTRY_INFOW out, DWORD* size) {
  const DWORD needed = SizeFor(entry);
  // Nothing is written on this path. The callers advance only when the copy succeeds, so a retry
  // with a bigger buffer gets the same entry.
  if (!size || !out || *size < needed) {
    if (size) *size = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  // Zeroing the whole span leaves every field not set below (use count, times, header info) at
  // zero or null.
  std::memset(out, 0, needed);
  // The record's string pointers point into the caller's own buffer, right after the record.
  auto strings = reinterpret_cast<char16_t*>(reinterpret_cast<BYTE*>(out) + sizeof(INTERNET_CACHE_ENTRY_INFOW));
  out->dwStructSize = sizeof(INTERNET_CACHE_ENTRY_INFOW);
  out->lpszSourceUrlName = strings;
  std::memcpy(strings, entry.source_url.c_str(), (entry.source_url.size() + 1) * 2);
  strings += entry.source_url.size() + 1;
  out->lpszLocalFileName = strings;
  std::memcpy(strings, entry.local_file.c_str(), (entry.local_file.size() + 1) * 2);
  out->CacheEntryType = entry.type;
  // The 64-bit size is split in two; for example, 0x100000005 gives low 5 and high 1.
  out->dwSizeLow = static_cast<DWORD>(entry.size);
  out->dwSizeHigh = static_cast<DWORD>(entry.size >> 32);
  *size = needed;
  return true;
}

}  // namespace

void SetUrlCacheBackend(std::shared_ptr<UrlCacheBackend> backend) {
  std::lock_guard lock(TheBackend().mutex);
  TheBackend().current = std::move(backend);
}

}  // namespace kavro::platform

using kavro::platform::Enumeration;
using kavro::platform::Enumerations;

// If the first copy fails, the enumeration is never registered and is freed here. The caller then
// retries FindFirst from the start.
HANDLE FindFirstUrlCacheEntryW(LPCWSTR search_pattern, LPINTERNET_CACHE_ENTRY_INFOW entry, DWORD* entry_size) {
  auto enumeration = std::make_shared<Enumeration>();
  enumeration->entries = kavro::platform::Matching(search_pattern);
  if (enumeration->entries.empty()) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return nullptr;
  }
  if (!kavro::platform::CopyOut(enumeration->entries.front(), entry, entry_size)) return nullptr;
  enumeration->next = 1;
  SetLastError(ERROR_SUCCESS);
  return Enumerations().Add<HANDLE>(std::move(enumeration));
}

BOOL FindNextUrlCacheEntryW(HANDLE find, LPINTERNET_CACHE_ENTRY_INFOW entry, DWORD* entry_size) {
  // A handle this table does not hold fails with ERROR_INVALID_HANDLE.
  auto enumeration = Enumerations().Find(find);
  if (!enumeration) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Once past the end, every further call fails the same way.
  if (enumeration->next >= enumeration->entries.size()) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return FALSE;
  }
  if (!kavro::platform::CopyOut(enumeration->entries[enumeration->next], entry, entry_size)) return FALSE;
  ++enumeration->next;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL FindCloseUrlCache(HANDLE find) {
  if (!Enumerations().Remove(find)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL DeleteUrlCacheEntryW(LPCWSTR url_name) {
  auto backend = kavro::platform::CurrentBackend();
  // A null name, no backend and an unknown address all give ERROR_FILE_NOT_FOUND. Success leaves
  // the last error untouched.
  if (!url_name || !backend || !backend->Delete(url_name)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}
