// The pages and assets compiled into the executable. They are edited as real
// files under pages/ and built into a resource bundle; nothing is read from
// disk while the site runs.
#pragma once

#include <glib.h>

#include <map>
#include <string>
#include <string_view>

namespace kavro::demo_site {

struct EmbeddedFile {
  std::string_view data;
  std::string contentType;  // text types carry "; charset=utf-8"
  std::string etag;         // quoted strong validator derived from the content
};

class EmbeddedFiles {
 public:
  EmbeddedFiles();
  ~EmbeddedFiles();
  EmbeddedFiles(const EmbeddedFiles&) = delete;
  EmbeddedFiles& operator=(const EmbeddedFiles&) = delete;

  // A file by its name relative to pages/, e.g. "login.html" or
  // "assets/site.css"; null when there is no such file.
  const EmbeddedFile* Find(std::string_view name) const;

  // A page template's text; empty when it is missing.
  std::string_view Text(std::string_view name) const;

 private:
  void LoadFolder(const std::string& folder);

  std::map<std::string, EmbeddedFile, std::less<>> m_files;
  std::map<std::string, GBytes*, std::less<>> m_bytes;
};

// The Content-Type for a file name, by its extension.
std::string ContentTypeFor(std::string_view name);

}  // namespace kavro::demo_site
