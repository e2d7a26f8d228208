/*
 * Tests the URL cache emulation, whose enumeration and delete calls forward to the UrlCacheBackend
 * registered with SetUrlCacheBackend and report no entries when none is registered. Enumeration
 * uses a two-call pattern. A call with no buffer, or one too small, stores the needed size through
 * the size argument and fails with ERROR_INSUFFICIENT_BUFFER. A second call with a buffer of that
 * size fills in the record.
 */
#include "platform/shell/url_cache.h"

#include <gtest/gtest.h>

namespace {

// A backend over a plain vector; Delete removes every entry with the given source URL and reports
// whether any was removed.
class ListedCache : public kavro::platform::UrlCacheBackend {
 public:
  std::vector<kavro::platform::UrlCacheEntry> entries;
  std::vector<kavro::platform::UrlCacheEntry> Entries() override { return entries; }
  bool Delete(std::u16string_view url) override {
    return std::erase_if(entries, [&](const auto& e) { return e.source_url == url; }) > 0;
  }
};

TEST(UrlCache, EmptyUntilABackendIsRegistered) {
  // Registration is process-wide, so clearing it first keeps a backend left by another test out of
  // this check.
  kavro::platform::SetUrlCacheBackend(nullptr);
  DWORD size = 0;
  EXPECT_EQ(FindFirstUrlCacheEntryW(nullptr, nullptr, &size), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  EXPECT_FALSE(DeleteUrlCacheEntryW(u"https://example.com"));
}

TEST(UrlCache, EntriesAreFetchedIntoBuffersOfTheReportedSize) {
  auto cache = std::make_shared<ListedCache>();
  cache->entries = {{u"https://a.example", u"", NORMAL_CACHE_ENTRY, 10},
                    {u"https://b.example", u"/tmp/b", COOKIE_CACHE_ENTRY, 20}};
  kavro::platform::SetUrlCacheBackend(cache);

  DWORD size = 0;
  EXPECT_EQ(FindFirstUrlCacheEntryW(nullptr, nullptr, &size), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // The record's strings are stored after the fixed struct, so the needed size is larger than the
  // struct alone.
  ASSERT_GT(size, sizeof(INTERNET_CACHE_ENTRY_INFOW));

  // One byte short: nothing is written, the same entry stays next.
  std::vector<BYTE> small(size - 1, 0xCD);
  DWORD small_size = size - 1;
  EXPECT_EQ(FindFirstUrlCacheEntryW(nullptr, reinterpret_cast<LPINTERNET_CACHE_ENTRY_INFOW>(small.data()), &small_size),
            nullptr);
  // Every byte still holding the fill value shows that the short call wrote nothing.
  for (BYTE b : small) ASSERT_EQ(b, 0xCD);

  std::vector<BYTE> buffer(size);
  auto* entry = reinterpret_cast<LPINTERNET_CACHE_ENTRY_INFOW>(buffer.data());
  // size still holds the byte count reported by the first call.
  HANDLE find = FindFirstUrlCacheEntryW(nullptr, entry, &size);
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(std::u16string(entry->lpszSourceUrlName), u"https://a.example");
  EXPECT_EQ(entry->dwSizeLow, 10u);

  DWORD next_size = 0;
  // FindNext uses the same two-call pattern, reporting the size of the second entry.
  EXPECT_FALSE(FindNextUrlCacheEntryW(find, nullptr, &next_size));
  std::vector<BYTE> next(next_size);
  entry = reinterpret_cast<LPINTERNET_CACHE_ENTRY_INFOW>(next.data());
  ASSERT_TRUE(FindNextUrlCacheEntryW(find, entry, &next_size));
  EXPECT_EQ(std::u16string(entry->lpszLocalFileName), u"/tmp/b");
  EXPECT_EQ(entry->CacheEntryType, COOKIE_CACHE_ENTRY);
  // Past the last entry the call fails with ERROR_NO_MORE_ITEMS, and the handle must still be
  // closed.
  EXPECT_FALSE(FindNextUrlCacheEntryW(find, entry, &next_size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  EXPECT_TRUE(FindCloseUrlCache(find));

  EXPECT_TRUE(DeleteUrlCacheEntryW(u"https://a.example"));
  EXPECT_EQ(cache->entries.size(), 1u);
  // Unregistering leaves no backend behind for later tests.
  kavro::platform::SetUrlCacheBackend(nullptr);
}

}  // namespace
