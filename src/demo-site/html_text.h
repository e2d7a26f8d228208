// HTML text for the demo site's pages: escaping and the {{name}} placeholders
// of the page templates.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavro::demo_site {

// Markup that is safe to put into a page as it stands. Text from a request
// only becomes Html through Escape, so a value can never smuggle markup in.
class Html {
 public:
  static Html Escape(std::string_view text);
  static Html Trusted(std::string markup) { return Html(std::move(markup)); }

  const std::string& str() const { return m_markup; }

 private:
  explicit Html(std::string markup) : m_markup(std::move(markup)) {}
  std::string m_markup;
};

using TemplateValues = std::vector<std::pair<std::string_view, Html>>;

// Replaces every "{{name}}" of the template with its value. Placeholders
// without a value stay as they are, so a missing one shows up on the page.
std::string FillTemplate(std::string_view page, const TemplateValues& values);

// Text taken from a request, made fit for a page: invalid UTF-8 is replaced,
// control characters are dropped and blanks at both ends are trimmed.
std::string CleanRequestText(std::string_view raw);

}  // namespace kavro::demo_site
