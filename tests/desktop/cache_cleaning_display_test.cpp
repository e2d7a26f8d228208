// The cache cleaning against the real web engine after real visits to the
// demo site: the engine's cached pages go, the site data and the session
// cookie stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "desktop/cache_cleaning.h"
#include "platform/core/utf.h"
#include "platform/shell/shell_folders.h"
#include "platform/shell/url_cache.h"
#include "platform/web/web_fixture.h"

namespace {

using namespace kavro::web::test;
namespace fs = std::filesystem;

// The kinds of the URL cache's entries for the demo site.
std::vector<std::u16string> SiteEntries() {
  std::vector<std::u16string> urls;
  DWORD size = 0;
  FindFirstUrlCacheEntryW(nullptr, nullptr, &size);
  std::vector<BYTE> buffer(size);
  auto* info = reinterpret_cast<LPINTERNET_CACHE_ENTRY_INFOW>(buffer.data());
  HANDLE find = size ? FindFirstUrlCacheEntryW(nullptr, info, &size) : nullptr;
  while (find) {
    urls.emplace_back(info->lpszSourceUrlName);
    size = 0;
    FindNextUrlCacheEntryW(find, nullptr, &size);
    buffer.assign(size, 0);
    info = reinterpret_cast<LPINTERNET_CACHE_ENTRY_INFOW>(buffer.data());
    if (size == 0 || !FindNextUrlCacheEntryW(find, info, &size)) break;
  }
  if (find) FindCloseUrlCache(find);
  return urls;
}

bool Lists(const std::vector<std::u16string>& urls, std::u16string_view url) {
  return std::find(urls.begin(), urls.end(), url) != urls.end();
}

// The files the engine keeps cached responses in, under the cache folder.
int CachedResponseFiles(const fs::path& folder) {
  int files = 0;
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(folder, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored)) {
    if (it->is_regular_file(ignored) && it->path().string().find("/Records/") != std::string::npos) ++files;
  }
  return files;
}

TEST(CacheCleaningWithTheEngine, CachedPagesGoWhileLocalStorageAndTheCookieStay) {
  PrepareEnvironment();
  WCHAR path[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_INTERNET_CACHE, TRUE));
  const fs::path cache_folder = kavro::platform::ToUtf8(path);
  {
    ShownEngine shown(603, 321);
    // Logging in sets the session cookie; the page and its styles and
    // scripts go to the disk cache.
    ASSERT_TRUE(shown.Load(SiteAddress(u"/login.html?name=cleaner")));
    EXPECT_EQ(shown.Eval("localStorage.setItem('kavro', 'kept'); localStorage.getItem('kavro')"), "kept");
  }
  // The engine writes its disk cache in the background; what it writes after
  // the cleaning would be cached anew.
  ASSERT_TRUE(WaitForDiskCacheToSettle());
  ASSERT_GT(CachedResponseFiles(cache_folder), 0) << cache_folder;
  const auto before = SiteEntries();
  EXPECT_TRUE(Lists(before, u"disk-cache:127.0.0.1"));
  EXPECT_TRUE(Lists(before, u"cookie:127.0.0.1"));
  EXPECT_FALSE(Lists(before, u"local-storage:127.0.0.1")) << "site data is no cache entry";

  ClearBrowserCache();

  EXPECT_EQ(CachedResponseFiles(cache_folder), 0);
  EXPECT_TRUE(fs::is_directory(cache_folder));
  for (const auto& url : SiteEntries()) {
    EXPECT_EQ(url.rfind(u"cookie:", 0), 0u) << kavro::platform::ToUtf8(url);
  }
  // The player is still logged in and the page's own data is still there.
  ShownEngine shown(603, 321);
  ASSERT_TRUE(shown.Load(SiteAddress(u"/login.html")));
  EXPECT_NE(shown.Eval("document.body.innerText").find("cleaner"), std::string::npos);
  EXPECT_EQ(shown.Eval("localStorage.getItem('kavro')"), "kept");
}

}  // namespace
