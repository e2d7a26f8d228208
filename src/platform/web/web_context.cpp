#include "platform/web/web_context.h"

// The project's headers come before GLib's: its TRUE and FALSE macros would
// break the platform's constants of the same names.
#include "platform/core/utf.h"
#include "platform/shell/platform_paths.h"
#include "platform/shell/process_environment.h"
#include "platform/shell/url_cache.h"
#include "platform/web/website_data_cache.h"

#include <glib/gstdio.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

namespace kavro::web {
namespace {

// Pages are drawn in software (NewViewSettings). Saying so to the engine
// before its first use also spares it probing the graphics stack when its
// first settings are made, which costs the launcher tens of milliseconds
// before its window shows. Static initialisation runs before any thread, so
// the environment can change safely here.
[[maybe_unused]] const bool kSoftwareCompositing =
    (kavro::platform::SetOwnEnvironmentVariable("WEBKIT_DISABLE_COMPOSITING_MODE", "1"), true);

struct Profile {
  WebKitWebsiteDataManager* data = nullptr;
  WebKitWebContext* context = nullptr;
};

Profile CreateProfile() {
  using kavro::platform::ToUtf8;
  const std::string data_dir = ToUtf8(kavro::platform::WebDataDirectory());
  const std::string cache_dir = ToUtf8(kavro::platform::WebCacheDirectory());
  // Private to the user: cookies are credentials.
  g_mkdir_with_parents(data_dir.c_str(), 0700);
  g_mkdir_with_parents(cache_dir.c_str(), 0700);

  // The cache folder is what the cache cleaning empties, so it must hold the
  // engine's caches only: its HSTS list and the sites' Cache API stores,
  // which it would put there too, are site data and live with the rest.
  const std::string hsts_dir = data_dir + "/hsts";
  const std::string dom_cache_dir = data_dir + "/CacheStorage";

  Profile profile;
  profile.data = WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory",
                                                          data_dir.c_str(), "base-cache-directory", cache_dir.c_str(),
                                                          "hsts-cache-directory", hsts_dir.c_str(),
                                                          "dom-cache-directory", dom_cache_dir.c_str(), nullptr));
  profile.context = webkit_web_context_new_with_website_data_manager(profile.data);
  // A browser's cache model keeps pages and resources on disk between runs.
  webkit_web_context_set_cache_model(profile.context, WEBKIT_CACHE_MODEL_WEB_BROWSER);

  WebKitCookieManager* cookies = webkit_website_data_manager_get_cookie_manager(profile.data);
  gchar* cookie_file = g_build_filename(data_dir.c_str(), kCookieFileName, nullptr);
  webkit_cookie_manager_set_persistent_storage(cookies, cookie_file, WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  g_free(cookie_file);

  kavro::platform::SetUrlCacheBackend(std::make_shared<WebsiteDataCache>(profile.data));
  return profile;
}

const Profile& TheProfile() {
  // Never torn down: the engine's helper processes and the URL cache keep
  // using it until the process ends.
  static const Profile profile = CreateProfile();
  return profile;
}

}  // namespace

WebKitWebContext* SharedWebContext() { return TheProfile().context; }

WebKitWebsiteDataManager* SharedWebsiteData() { return TheProfile().data; }

WebKitSettings* NewViewSettings() {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  // Nothing here goes back to a page: every navigation is a new one, so
  // pages kept alive for going back would only hold memory (a game page's
  // canvas and scripts, for every visit to the game).
  webkit_settings_set_enable_page_cache(settings, FALSE);
  return settings;
}

}  // namespace kavro::web
