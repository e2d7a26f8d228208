/*
 * Presents the engine's website data as URL cache entries named KIND:SITE and deletes them one at
 * a time. Entries and Delete each fetch the current site list through SiteList, which waits for
 * the engine, and Delete then removes one kind of data from one site through RemoveSync. The fetch
 * and the removal each share a pending record with their callback, and an abandoned flag decides
 * whether the wait or the callback frees it.
 */
#include "platform/web/website_data_cache.h"

#include <webkit2/webkit2.h>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/core/utf.h"
#include "platform/web/wait.h"

namespace kavro::web {
namespace {

using kavro::platform::FromUtf8;
using kavro::platform::ToUtf8;
using kavro::platform::UrlCacheEntry;

struct DataKind {
  WebKitWebsiteDataTypes type;
  std::u16string_view name;
};

// The kinds that are cache entries: the engine's caches of downloaded
// content, and the cookies. Local storage, IndexedDB, service workers, HSTS
// and the other site data are no cache: they are never listed, so no
// cleaning can remove them.
constexpr std::array kKinds = {
    DataKind{WEBKIT_WEBSITE_DATA_COOKIES, u"cookie"},
    DataKind{WEBKIT_WEBSITE_DATA_MEMORY_CACHE, u"memory-cache"},
    DataKind{WEBKIT_WEBSITE_DATA_DISK_CACHE, u"disk-cache"},
    DataKind{WEBKIT_WEBSITE_DATA_OFFLINE_APPLICATION_CACHE, u"application-cache"},
};

// The union of every listed kind, computed at compile time and passed as the fetch's filter.
constexpr WebKitWebsiteDataTypes kListedTypes = [] {
  int types = 0;
  for (const DataKind& kind : kKinds) types |= kind.type;
  return static_cast<WebKitWebsiteDataTypes>(types);
}();

// Maps a kind name back to its kind; a name outside kKinds gives nothing.
std::optional<DataKind> KindNamed(std::u16string_view name) {
  for (const DataKind& kind : kKinds) {
    if (kind.name == name) return kind;
  }
  return std::nullopt;
}

// The engine's list of sites with data, or nothing when it did not answer in
// time. Holds a reference to each element until destroyed.
class SiteList {
 public:
  static std::optional<SiteList> Fetch(WebKitWebsiteDataManager* manager) {
    // The state outlives this call when the answer is late; the callback then
    // frees it.
    struct Pending {
      bool done = false;
      bool abandoned = false;
      GList* sites = nullptr;
    };
    auto* pending = new Pending;
    webkit_website_data_manager_fetch(
        manager, kListedTypes, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          auto* state = static_cast<Pending*>(data);
          // Fetch errors are not kept: a failed fetch leaves the list null, which reads as no
          // sites.
          state->sites = webkit_website_data_manager_fetch_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
          state->done = true;
          if (state->abandoned) {
            // A late answer's sites are freed here, since no SiteList will own them.
            g_list_free_full(state->sites, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref));
            delete state;
          }
        },
        pending);
    if (!WaitUntil([pending] { return pending->done; }, kEngineAnswerTimeout)) {
      pending->abandoned = true;
      return std::nullopt;
    }
    SiteList list(pending->sites);
    delete pending;
    return list;
  }

  // Moving leaves the source null, so only one destructor frees the list.
  SiteList(SiteList&& other) noexcept : m_sites(std::exchange(other.m_sites, nullptr)) {}
  SiteList(const SiteList&) = delete;
  SiteList& operator=(const SiteList&) = delete;
  ~SiteList() { g_list_free_full(m_sites, reinterpret_cast<GDestroyNotify>(webkit_website_data_unref)); }

  GList* Sites() const { return m_sites; }

 private:
  explicit SiteList(GList* sites) : m_sites(sites) {}
  GList* m_sites;
};

bool RemoveSync(WebKitWebsiteDataManager* manager, WebKitWebsiteDataTypes type, WebKitWebsiteData* site) {
  struct Pending {
    bool done = false;
    bool abandoned = false;
    bool removed = false;
  };
  auto* pending = new Pending;
  // A one-element list on the stack names the single site to remove.
  GList one = {site, nullptr, nullptr};
  webkit_website_data_manager_remove(
      manager, type, &one, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* state = static_cast<Pending*>(data);
        state->removed =
            webkit_website_data_manager_remove_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
        state->done = true;
        if (state->abandoned) delete state;
      },
      pending);
  if (!WaitUntil([pending] { return pending->done; }, kEngineAnswerTimeout)) {
    pending->abandoned = true;
    // A timeout counts as not removed.
    return false;
  }
  const bool removed = pending->removed;
  delete pending;
  return removed;
}

}  // namespace

WebsiteDataCache::WebsiteDataCache(WebKitWebsiteDataManager* manager)
    : m_manager(WEBKIT_WEBSITE_DATA_MANAGER(g_object_ref(manager))) {}

WebsiteDataCache::~WebsiteDataCache() { g_object_unref(m_manager); }

std::vector<UrlCacheEntry> WebsiteDataCache::Entries() {
  std::vector<UrlCacheEntry> entries;
  const auto list = SiteList::Fetch(m_manager);
  if (!list) return entries;
  for (GList* item = list->Sites(); item; item = item->next) {
    auto* site = static_cast<WebKitWebsiteData*>(item->data);
    const std::u16string name = FromUtf8(webkit_website_data_get_name(site));
    const WebKitWebsiteDataTypes types = webkit_website_data_get_types(site);
    // One entry per kind the site has: a site with cookies and disk cache gives cookie:SITE and
    // disk-cache:SITE.
    for (const DataKind& kind : kKinds) {
      if ((types & kind.type) == 0) continue;
      UrlCacheEntry entry;
      entry.source_url = std::u16string(kind.name) + u":" + name;
      // Only the cookie kind is marked as a cookie entry; the engine's caches are normal entries.
      entry.type = kind.type == WEBKIT_WEBSITE_DATA_COOKIES ? COOKIE_CACHE_ENTRY : NORMAL_CACHE_ENTRY;
      entry.size = webkit_website_data_get_size(site, kind.type);
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

bool WebsiteDataCache::Delete(std::u16string_view source_url) {
  const std::size_t colon = source_url.find(u':');
  if (colon == std::u16string_view::npos) return false;
  const auto kind = KindNamed(source_url.substr(0, colon));
  if (!kind) return false;
  const std::string name = ToUtf8(source_url.substr(colon + 1));
  // The list is fetched afresh, so a site whose data went since Entries was read is simply not
  // found.
  const auto list = SiteList::Fetch(m_manager);
  if (!list) return false;
  for (GList* item = list->Sites(); item; item = item->next) {
    auto* site = static_cast<WebKitWebsiteData*>(item->data);
    if (name == webkit_website_data_get_name(site) && (webkit_website_data_get_types(site) & kind->type) != 0) {
      // The first site with that name and kind decides the result.
      return RemoveSync(m_manager, kind->type, site);
    }
  }
  return false;
}

}  // namespace kavro::web
