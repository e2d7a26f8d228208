#include "platform/shell/desktop_gio.h"

#include "platform/shell/process_environment.h"

#include <gio/gio.h>

namespace kavro::platform {

bool LaunchDefaultForUri(const std::string& uri) {
  // The handler gets the user's environment, not the client's own settings.
  GAppLaunchContext* context = g_app_launch_context_new();
  for (const std::string& name : OwnEnvironmentVariables()) g_app_launch_context_unsetenv(context, name.c_str());
  GError* error = nullptr;
  const bool ok = g_app_info_launch_default_for_uri(uri.c_str(), context, &error);
  if (error) g_error_free(error);
  g_object_unref(context);
  return ok;
}

std::optional<std::string> FileUri(const std::string& path) {
  // GLib returns null for a relative path, so only an absolute path yields an address.
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (uri == nullptr) return std::nullopt;
  std::string result(uri);
  g_free(uri);
  return result;
}

void MarkTrusted(const std::string& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  GError* error = nullptr;
  g_file_set_attribute_string(file, "metadata::trusted", "true", G_FILE_QUERY_INFO_NONE, nullptr, &error);
  if (error) g_error_free(error);
  g_object_unref(file);
}

}  // namespace kavro::platform
