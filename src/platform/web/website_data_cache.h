// The URL cache over the engine's website data: one entry per site and kind
// of cache, named "KIND:SITE" ("cookie:127.0.0.1", "disk-cache:127.0.0.1").
// The kinds are the engine's caches of downloaded content (memory, disk and
// offline-application caches), NORMAL_CACHE_ENTRY entries, and the cookies,
// COOKIE_CACHE_ENTRY entries. Every other kind of site data is not cache and
// is never listed. Reads and deletions wait for the engine's answer within
// the bounded wait.
#pragma once

#include <string>
#include <vector>

#include "platform/shell/url_cache.h"

typedef struct _WebKitWebsiteDataManager WebKitWebsiteDataManager;

namespace kavro::web {

class WebsiteDataCache final : public kavro::platform::UrlCacheBackend {
 public:
  // Keeps a reference to the manager.
  explicit WebsiteDataCache(WebKitWebsiteDataManager* manager);
  ~WebsiteDataCache() override;
  WebsiteDataCache(const WebsiteDataCache&) = delete;
  WebsiteDataCache& operator=(const WebsiteDataCache&) = delete;

  std::vector<kavro::platform::UrlCacheEntry> Entries() override;
  // Removes exactly that kind of data of that site; false when the name is
  // not one of ours, the site has no such data or the engine did not answer.
  bool Delete(std::u16string_view source_url) override;

 private:
  WebKitWebsiteDataManager* m_manager;
};

}  // namespace kavro::web
