#include "desktop/cache_cleaning.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "platform/core/utf.h"
#include "platform/shell/scratch.h"
#include "platform/shell/shell_folders.h"
#include "platform/shell/url_cache.h"

namespace {

using kavro::platform::FromUtf8;
using kavro::testing::ScopedEnv;
using kavro::testing::ScratchDir;
namespace fs = std::filesystem;

// Every path under the folder, relative to it, links not followed.
std::set<std::string> TreeOf(const fs::path& folder) {
  std::set<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    paths.insert(fs::relative(entry.path(), folder).string());
  }
  return paths;
}

CString W(const fs::path& path) { return CString(FromUtf8(path.string())); }

class CacheFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string depth : {"", "a/", "a/b/"}) {
      dir.Write("cache/" + depth + "page.html", "<html>");
      dir.Write("cache/" + depth + "img.png", "png");
    }
    dir.Write("cache/desktop.ini", "keep");
    dir.Write("cache/a/DESKTOP.INI", "keep");
    dir.Write("cache/a/b/Desktop.ini", "keep");
    dir.Write("cache/only/deeper/desktop.ini", "keep");
    dir.Write("cache/desktop.ini.bak", "goes");
    chmod((dir / "cache/a/img.png").c_str(), 0444);
    chmod((dir / "cache/a/b/page.html").c_str(), 0400);

    // Links out of the folder: to a folder and to a file elsewhere.
    dir.Write("elsewhere/precious.txt", "precious");
    dir.Write("elsewhere/inner/more.txt", "more");
    fs::create_directory_symlink(dir / "elsewhere", dir / "cache/a/link-to-folder");
    fs::create_symlink(dir / "elsewhere/precious.txt", dir / "cache/link-to-file");
  }

  ScratchDir dir;
};

TEST_F(CacheFolder, KeepsDesktopIniAtEveryDepthAndDeletesTheRest) {
  EXPECT_TRUE(DeleteFolderContents(W(dir / "cache"), true));
  const std::set<std::string> expected = {
      "desktop.ini", "a", "a/DESKTOP.INI", "a/b", "a/b/Desktop.ini", "only", "only/deeper", "only/deeper/desktop.ini",
  };
  EXPECT_EQ(TreeOf(dir / "cache"), expected);
}

TEST_F(CacheFolder, LinksAreRemovedWithoutTouchingWhatTheyPointAt) {
  const auto before = TreeOf(dir / "elsewhere");
  chmod((dir / "elsewhere/precious.txt").c_str(), 0444);
  EXPECT_TRUE(DeleteFolderContents(W(dir / "cache"), false));
  EXPECT_TRUE(fs::exists(dir / "cache"));
  EXPECT_TRUE(fs::is_empty(dir / "cache"));
  EXPECT_EQ(TreeOf(dir / "elsewhere"), before);
  EXPECT_EQ(kavro::testing::ReadText(dir / "elsewhere/precious.txt"), "precious");
  struct stat st {};
  stat((dir / "elsewhere/precious.txt").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST_F(CacheFolder, MissingOrEmptyFoldersEndAtOnce) {
  EXPECT_FALSE(DeleteFolderContents(W(dir / "absent"), true));
  // An empty path would name the root of the file system.
  EXPECT_FALSE(DeleteFolderContents(CString(u""), true));
  const auto empty = dir.MakeDir("empty");
  EXPECT_TRUE(DeleteFolderContents(W(empty), true));
  EXPECT_TRUE(fs::exists(empty));
}

// The walk as an ordinary user runs it; the test itself may run as the
// superuser, who may delete anything. The folder's owner is that user.
// Returns what DeleteFolderContents returned, or nullopt when the walk did
// not complete.
std::optional<bool> WalkAsOrdinaryUser(const fs::path& folder, uid_t user) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)) _exit(3);
    _exit(DeleteFolderContents(W(folder), true) ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::nullopt;
  if (WEXITSTATUS(status) > 1) return std::nullopt;
  return WEXITSTATUS(status) == 0;
}

TEST(CacheFolderOnLinux, EntriesThatCannotBeDeletedStayAndTheWalkGoesOn) {
  ScratchDir dir;
  const bool superuser = geteuid() == 0;
  const uid_t user = superuser ? 65534 : geteuid();  // "nobody" when the test is the superuser
  const auto cache = dir.MakeDir("cache");
  for (const char* name : {"first.bin", "last.bin", "sub/page.html"}) dir.Write(std::string("cache/") + name, "x");
  // The user's own folder without its write bit: made writable and emptied.
  dir.Write("cache/own-read-only/page.html", "x");
  // A folder that cannot be listed: after its write bit is restored it is
  // still unreadable, so its entry and it stay.
  dir.Write("cache/unreadable/page.html", "x");
  // Left by a run as the superuser: a folder without its write bit that the
  // user cannot change.
  if (superuser) dir.Write("cache/not-mine/page.html", "x");

  if (superuser) {
    // The scratch folder and everything but the superuser's folder belong to the user.
    for (const auto& entry : fs::recursive_directory_iterator(dir.root())) {
      if (entry.path().string().find("/not-mine") == std::string::npos) lchown(entry.path().c_str(), user, user);
    }
    lchown(dir.root().c_str(), user, user);
    chmod((dir / "cache/not-mine").c_str(), 0555);
  }
  chmod((dir / "cache/own-read-only").c_str(), 0555);
  chmod((dir / "cache/unreadable").c_str(), 0000);

  const auto result = WalkAsOrdinaryUser(cache, user);
  chmod((dir / "cache/unreadable").c_str(), 0755);
  ASSERT_TRUE(result) << "the walk did not finish";
  EXPECT_TRUE(*result) << "a listable folder counts as cleaned, whatever stayed";
  std::set<std::string> expected = {"unreadable", "unreadable/page.html"};
  if (superuser) expected.insert({"not-mine", "not-mine/page.html"});
  EXPECT_EQ(TreeOf(cache), expected);
}

// A URL cache holding cookie and other entries, as the web engine's store.
class FakeUrlCache : public kavro::platform::UrlCacheBackend {
 public:
  std::vector<kavro::platform::UrlCacheEntry> entries;
  std::vector<kavro::platform::UrlCacheEntry> Entries() override { return entries; }
  bool Delete(std::u16string_view url) override {
    return std::erase_if(entries, [&](const auto& e) { return e.source_url == url; }) > 0;
  }
  std::set<std::u16string> Urls() const {
    std::set<std::u16string> urls;
    for (const auto& e : entries) urls.insert(e.source_url);
    return urls;
  }
};

TEST(UrlCacheEntries, AllButCookiesAreDeleted) {
  auto cache = std::make_shared<FakeUrlCache>();
  cache->entries = {
      {u"https://game.example", u"", NORMAL_CACHE_ENTRY, 100},
      {u"Cookie:player@game.example/", u"", COOKIE_CACHE_ENTRY, 1},
      {u"https://cdn.example/" + std::u16string(2000, u'x'), u"/cache/big", NORMAL_CACHE_ENTRY, 5},
      {u"Cookie:player@portal.example/", u"", COOKIE_CACHE_ENTRY | NORMAL_CACHE_ENTRY, 1},
      {u"https://portal.example", u"", STICKY_CACHE_ENTRY, 7},
  };
  kavro::platform::SetUrlCacheBackend(cache);
  EXPECT_TRUE(DeleteUrlCacheEntries());
  EXPECT_EQ(cache->Urls(),
            (std::set<std::u16string>{u"Cookie:player@game.example/", u"Cookie:player@portal.example/"}));

  cache->entries.clear();
  EXPECT_FALSE(DeleteUrlCacheEntries());
  kavro::platform::SetUrlCacheBackend(nullptr);
  EXPECT_FALSE(DeleteUrlCacheEntries());
}

TEST(ClearBrowserCache, EmptiesTheEnginesCacheFolderAndUrlCache) {
  ScratchDir dir;
  ScopedEnv cache_home("XDG_CACHE_HOME", (dir / "cache-home").string());
  WCHAR path[MAX_PATH] = {};
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, path, CSIDL_INTERNET_CACHE, TRUE));
  const fs::path folder = kavro::platform::ToUtf8(path);
  ASSERT_EQ(folder.string().rfind((dir / "cache-home").string(), 0), 0u) << folder;
  std::ofstream(folder / "entry.bin") << "data";
  fs::create_directories(folder / "sub");
  std::ofstream(folder / "sub/desktop.ini") << "keep";
  std::ofstream(folder / "sub/x") << "x";

  auto cache = std::make_shared<FakeUrlCache>();
  cache->entries = {{u"https://game.example", u"", NORMAL_CACHE_ENTRY, 1},
                    {u"Cookie:a@game.example/", u"", COOKIE_CACHE_ENTRY, 1}};
  kavro::platform::SetUrlCacheBackend(cache);

  ClearBrowserCache();
  EXPECT_EQ(TreeOf(folder), (std::set<std::string>{"sub", "sub/desktop.ini"}));
  EXPECT_EQ(cache->Urls(), std::set<std::u16string>{u"Cookie:a@game.example/"});
  kavro::platform::SetUrlCacheBackend(nullptr);

  // A missing cache folder ends the cleaning quietly.
  fs::remove_all(folder);
  ClearBrowserCache();
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
