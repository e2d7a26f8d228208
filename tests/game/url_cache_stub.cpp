/*
 * Backs the game tests with a URL cache of one page and one cookie that the platform lists and
 * deletes from. Install hands a fresh stub to the platform and keeps it in a shared slot, Remove
 * detaches it and drops it, and StubUrlCacheUrls reads what is left.
 */
#include "url_cache_stub.h"

#include <memory>
#include <vector>

#include "platform/shell/url_cache.h"

namespace kavro::game::testing {
namespace {

class StubUrlCache : public platform::UrlCacheBackend {
 public:
  std::vector<platform::UrlCacheEntry> entries{{kStubPageUrl, u"", NORMAL_CACHE_ENTRY, 1},
                                               {kStubCookieUrl, u"", COOKIE_CACHE_ENTRY, 1}};
  std::vector<platform::UrlCacheEntry> Entries() override { return entries; }
  // True when at least one entry with exactly this URL was erased.
  bool Delete(std::u16string_view url) override {
    return std::erase_if(entries, [&](const auto& e) { return e.source_url == url; }) > 0;
  }
};

std::shared_ptr<StubUrlCache>& Current() {
  static std::shared_ptr<StubUrlCache> current;
  return current;
}

}  // namespace

void InstallStubUrlCache() {
  Current() = std::make_shared<StubUrlCache>();
  platform::SetUrlCacheBackend(Current());
}

void RemoveStubUrlCache() {
  platform::SetUrlCacheBackend(nullptr);
  Current().reset();
}

std::set<std::u16string> StubUrlCacheUrls() {
  std::set<std::u16string> urls;
  // Gives an empty set before install or after removal.
  if (Current())
    for (const auto& e : Current()->entries) urls.insert(e.source_url);
  return urls;
}

}  // namespace kavro::game::testing
