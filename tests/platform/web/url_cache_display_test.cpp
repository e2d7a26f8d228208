// The URL cache over the engine's website data, after real visits to the
// demo site: cookie entries and the engine's caches per site, deletion of one
// kind at a time, and the profile's folders on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/utf.h"
#include "platform/shell/url_cache.h"
#include "platform/web/web_fixture.h"

namespace kavro::web::test {
namespace {

struct Entry {
  std::u16string url;
  DWORD type;
};

// Every entry, read the way the cache's callers read it: sized buffers, one
// entry at a time.
std::vector<Entry> ListEntries() {
  std::vector<Entry> entries;
  DWORD size = 0;
  HANDLE find = FindFirstUrlCacheEntryW(nullptr, nullptr, &size);
  if (find || size == 0) return entries;
  std::vector<BYTE> buffer(size);
  auto* info = reinterpret_cast<LPINTERNET_CACHE_ENTRY_INFOW>(buffer.data());
  find = FindFirstUrlCacheEntryW(nullptr, info, &size);
  while (find) {
    entries.push_back({info->lpszSourceUrlName, info->CacheEntryType});
    size = 0;
    FindNextUrlCacheEntryW(find, nullptr, &size);
    if (size == 0) break;
    buffer.assign(size, 0);
    info = reinterpret_cast<LPINTERNET_CACHE_ENTRY_INFOW>(buffer.data());
    if (!FindNextUrlCacheEntryW(find, info, &size)) break;
  }
  if (find) FindCloseUrlCache(find);
  return entries;
}

bool Has(const std::vector<Entry>& entries, std::u16string_view url, DWORD type) {
  for (const Entry& e : entries) {
    if (e.url == url && (e.type & type) == type) return true;
  }
  return false;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(UrlCacheTest, VisitedSiteListsCookieAndCacheEntriesAndDeletionKeepsCookiesAndSiteData) {
  {
    ShownEngine shown(603, 321);
    // Logging in sets the session cookie; the page's styles and scripts go
    // to the disk cache.
    ASSERT_TRUE(shown.Load(SiteAddress(u"/login.html?name=cachetest")));
    ASSERT_TRUE(shown.Load(SiteAddress(u"/url.php?url=pay&spid=cache")));
    EXPECT_EQ(shown.Eval("localStorage.setItem('kavro', 'kept'); localStorage.getItem('kavro')"), "kept");
  }
  // The engine writes its disk cache in the background; what it writes after
  // the cleaning would be a new cache entry.
  ASSERT_TRUE(WaitForDiskCacheToSettle());
  const std::vector<Entry> before = ListEntries();
  EXPECT_TRUE(Has(before, u"cookie:127.0.0.1", COOKIE_CACHE_ENTRY));
  EXPECT_TRUE(Has(before, u"disk-cache:127.0.0.1", NORMAL_CACHE_ENTRY));
  for (const Entry& e : before) {
    const std::string url = kavro::platform::ToUtf8(e.url);
    // Only cookie data is a cookie entry, and only the engine's caches are
    // the other entries: site data is never listed.
    EXPECT_EQ((e.type & COOKIE_CACHE_ENTRY) != 0, url.starts_with("cookie:")) << url;
    EXPECT_TRUE(url.starts_with("cookie:") || url.starts_with("memory-cache:") || url.starts_with("disk-cache:") ||
                url.starts_with("application-cache:"))
        << url;
  }

  // What the cache cleaning does: delete everything but the cookies. The
  // memory cache goes with the web process of the view closed above, so an
  // entry listed a moment ago may be gone by the time it is deleted; what
  // counts is that none is left.
  for (const Entry& e : before) {
    if ((e.type & COOKIE_CACHE_ENTRY) == 0) DeleteUrlCacheEntryW(e.url.c_str());
  }
  const std::vector<Entry> after = ListEntries();
  EXPECT_TRUE(Has(after, u"cookie:127.0.0.1", COOKIE_CACHE_ENTRY));
  for (const Entry& e : after) {
    EXPECT_NE(e.type & COOKIE_CACHE_ENTRY, 0u) << kavro::platform::ToUtf8(e.url);
  }

  // The session and the page's own data survived.
  ShownEngine shown(603, 321);
  ASSERT_TRUE(shown.Load(SiteAddress(u"/login.html")));
  EXPECT_NE(shown.Eval("document.body.innerText").find("cachetest"), std::string::npos);
  EXPECT_EQ(shown.Eval("localStorage.getItem('kavro')"), "kept");
}

TEST(UrlCacheTest, DeletingWhatIsNotThereFails) {
  {
    ShownEngine shown(300, 200);
    ASSERT_TRUE(shown.Load(SiteAddress(u"/login.html")));
  }
  for (const char16_t* url : {u"no-such-kind:127.0.0.1", u"disk-cache:example.invalid", u"127.0.0.1", u""}) {
    SCOPED_TRACE(kavro::platform::ToUtf8(url));
    EXPECT_FALSE(DeleteUrlCacheEntryW(url));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
}

TEST(UrlCacheTest, ProfileLivesInTheShellLayersFolders) {
  ShownEngine shown(300, 200);
  ASSERT_TRUE(shown.Load(SiteAddress(u"/login.html?name=disk")));
  RunEventsFor(500ms);
  EXPECT_TRUE(IsDirectory(ProfileRoot() + "/data/kavro/web-data"));
  EXPECT_TRUE(IsDirectory(ProfileRoot() + "/cache/kavro/web-cache"));
  struct stat info {};
  EXPECT_EQ(stat((ProfileRoot() + "/data/kavro/web-data/cookies.sqlite").c_str(), &info), 0);
  // The cache folder, which the cache cleaning empties, holds the engine's
  // caches and none of its other stores (HSTS, the sites' Cache API).
  for (const auto& entry : std::filesystem::directory_iterator(ProfileRoot() + "/cache/kavro/web-cache")) {
    const std::string name = entry.path().filename();
    EXPECT_TRUE(name == "WebKitCache" || name == "applications") << name;
  }
}

}  // namespace
}  // namespace kavro::web::test
