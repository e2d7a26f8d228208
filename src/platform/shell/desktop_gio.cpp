#include "platform/shell/desktop_gio.h"

#include <gio/gio.h>

namespace kavro::platform {

bool LaunchDefaultForUri(const std::string& uri) {
  GError* error = nullptr;
  const bool ok = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error);
  if (error) g_error_free(error);
  return ok;
}

std::optional<std::string> FileUri(const std::string& path) {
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
