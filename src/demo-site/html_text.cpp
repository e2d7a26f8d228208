/*
 * Produces page markup. Escape turns text into Html by replacing the five HTML-special characters,
 * FillTemplate substitutes {{name}} placeholders from a list of Html values, and CleanRequestText
 * normalises request text before it is escaped.
 */
#include "demo-site/html_text.h"

#include <glib.h>

namespace kavro::demo_site {

Html Html::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Example: a<b & "c" becomes a&lt;b &amp; &quot;c&quot;.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return Html(std::move(out));
}

std::string FillTemplate(std::string_view page, const TemplateValues& values) {
  std::string out;
  out.reserve(page.size());
  size_t pos = 0;
  while (pos < page.size()) {
    const size_t open = page.find("{{", pos);
    if (open == std::string_view::npos) break;
    // An opening "{{" without a closing "}}" stops the scan, and the rest of the page is copied as
    // it stands.
    const size_t close = page.find("}}", open + 2);
    if (close == std::string_view::npos) break;
    out.append(page, pos, open - pos);
    const std::string_view name = page.substr(open + 2, close - open - 2);
    const Html* value = nullptr;
    // There is no break, so with duplicate keys the last value wins; names are compared exactly,
    // so "{{ name }}" does not match "name".
    for (const auto& [key, html] : values) {
      if (key == name) value = &html;
    }
    if (value) {
      out += value->str();
    } else {
      out.append(page, open, close + 2 - open);
    }
    // Scanning resumes after the placeholder, so inserted values are never searched for
    // placeholders.
    pos = close + 2;
  }
  out.append(page, pos);
  return out;
}

std::string CleanRequestText(std::string_view raw) {
  gchar* valid = g_utf8_make_valid(raw.data(), static_cast<gssize>(raw.size()));
  std::string out;
  for (const gchar* p = valid; *p; p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    // Control characters, tabs and newlines included, are dropped and then spaces are trimmed,
    // e.g. "  Ann\n " becomes "Ann".
    if (g_unichar_iscntrl(c)) continue;
    out.append(p, g_utf8_next_char(p) - p);
  }
  g_free(valid);
  const size_t first = out.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = out.find_last_not_of(" \t");
  return out.substr(first, last - first + 1);
}

}  // namespace kavro::demo_site
