/*
 * Looks up the desktop's default application for a URL scheme through GIO and returns its command
 * line. The raw Exec key of a desktop file is preferred over GIO's generic command line.
 */
#include "platform/shell/default_handler.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>

namespace kavro::platform {
namespace {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GFree {
  void operator()(gchar* text) const { g_free(text); }
};

}  // namespace

std::optional<std::string> DefaultSchemeHandlerExec(const std::string& scheme) {
  // The deleter releases the reference GIO hands over, on every return path.
  std::unique_ptr<GAppInfo, GObjectUnref> info(g_app_info_get_default_for_uri_scheme(scheme.c_str()));
  if (!info) return std::nullopt;
  if (G_IS_DESKTOP_APP_INFO(info.get())) {
    std::unique_ptr<gchar, GFree> exec(g_desktop_app_info_get_string(G_DESKTOP_APP_INFO(info.get()), "Exec"));
    if (exec) return std::string(exec.get());
  }
  const char* line = g_app_info_get_commandline(info.get());
  if (!line) return std::nullopt;
  return std::string(line);
}

}  // namespace kavro::platform
