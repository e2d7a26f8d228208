// Desktop Entry files (freedesktop.org): the launchers, autostart entries and
// file associations of Linux desktops. Text here is UTF-8, as in the files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavro::platform {

// The keys of the [Desktop Entry] group, in file order. Other groups (actions)
// are not kept.
class DesktopEntry {
 public:
  // Null when the text has no [Desktop Entry] group.
  static std::optional<DesktopEntry> Parse(std::string_view text);

  // The raw value of a key (string escapes not yet undone), if present.
  std::optional<std::string> Raw(std::string_view key) const;
  // The value with the string escapes (\s \n \t \r \\) undone.
  std::optional<std::string> String(std::string_view key) const;
  bool Boolean(std::string_view key, bool fallback) const;

  // Sets a value given as plain text; it is escaped when written.
  void SetString(std::string_view key, std::string_view value);

  std::string Serialize() const;

 private:
  std::vector<std::pair<std::string, std::string>> m_raw;  // key, escaped value
};

std::string EscapeDesktopString(std::string_view text);
std::string UnescapeDesktopString(std::string_view text);

// The Exec key's quoting, applied to the already unescaped string value.
// Every argument is quoted, which the format always allows; a percent sign
// is doubled so that it is not taken for a field code.
std::string QuoteExecArgument(std::string_view argument);
std::string JoinExecArguments(const std::vector<std::string>& arguments);

// Splits an unescaped Exec value into its arguments, undoing the quoting.
// Field codes and doubled percent signs are left as written, so that the
// caller decides what they stand for. Null for an unterminated quote.
std::optional<std::vector<std::string>> SplitExec(std::string_view exec);

// True for an argument that is exactly one of the file or URL field codes
// %f %F %u %U.
bool IsFileOrUrlFieldCode(std::string_view argument);

// The argument with %% turned into % and every other field code removed.
std::string StripFieldCodes(std::string_view argument);

}  // namespace kavro::platform
