/*
 * Loads every file of the compiled-in resource bundle under kResourceRoot at construction, walking
 * folders recursively. Each file is indexed by its path relative to that root, together with a
 * content type and an ETag. The data views point into GBytes kept in m_bytes until destruction, so
 * views from Find and Text stay valid for the object's lifetime.
 */
#include "demo-site/embedded_files.h"

#include <gio/gio.h>

namespace kavro::demo_site {
namespace {

// Where the build puts pages/ in the resource bundle.
constexpr char kResourceRoot[] = "/kavro/demo-site/";

bool EndsWith(std::string_view text, std::string_view tail) {
  // The size check keeps substr in range for names shorter than the tail.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

std::string ContentTypeFor(std::string_view name) {
  // Matching is by exact, case-sensitive suffix, so "logo.PNG" gets application/octet-stream.
  if (EndsWith(name, ".html")) return "text/html; charset=utf-8";
  if (EndsWith(name, ".css")) return "text/css; charset=utf-8";
  if (EndsWith(name, ".js")) return "text/javascript; charset=utf-8";
  if (EndsWith(name, ".png")) return "image/png";
  return "application/octet-stream";
}

EmbeddedFiles::EmbeddedFiles() { LoadFolder(""); }

EmbeddedFiles::~EmbeddedFiles() {
  for (auto& [name, bytes] : m_bytes) g_bytes_unref(bytes);
}

void EmbeddedFiles::LoadFolder(const std::string& folder) {
  const std::string path = kResourceRoot + folder;
  gchar** children = g_resources_enumerate_children(path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  // A missing folder yields null and loads nothing.
  if (!children) return;
  for (gchar** child = children; *child; ++child) {
    const std::string name = folder + *child;
    // Enumerated folder names end in "/", so the recursion builds names such as "assets/site.css".
    if (EndsWith(name, "/")) {
      LoadFolder(name);
      continue;
    }
    GBytes* bytes = g_resources_lookup_data((kResourceRoot + name).c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    if (!bytes) continue;
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    gchar* digest = g_compute_checksum_for_bytes(G_CHECKSUM_SHA256, bytes);
    m_files.emplace(
        name, EmbeddedFile{std::string_view(data, size), ContentTypeFor(name), "\"" + std::string(digest, 24) + "\""});
    g_free(digest);
    m_bytes.emplace(name, bytes);
  }
  g_strfreev(children);
}

const EmbeddedFile* EmbeddedFiles::Find(std::string_view name) const {
  const auto it = m_files.find(name);
  return it == m_files.end() ? nullptr : &it->second;
}

std::string_view EmbeddedFiles::Text(std::string_view name) const {
  const EmbeddedFile* file = Find(name);
  return file ? file->data : std::string_view();
}

}  // namespace kavro::demo_site
