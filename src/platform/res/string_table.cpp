/*
 * Parses the tab-separated string table bundled as strings.txt into a map from id to UTF-16 text,
 * and serves that map through LoadString and the Windows-style LoadStringW. ParseStringTable reads
 * the file a line at a time, and Unescape decodes each text field. TheStrings builds the map on
 * the first lookup and keeps it for the life of the process.
 */
#include "platform/res/string_table.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "platform/core/utf.h"
#include "platform/res/resource_bundle.h"
#include "platform/res/resources.h"

namespace kavro::res {

namespace {

constexpr UINT kMaxStringId = 0xFFFF;

std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash as the last character has nothing to escape, so the whole line is rejected.
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

const std::map<UINT, std::u16string>& TheStrings() {
  // A function-local static is built once, on first use, and never rebuilt; a missing bundle file
  // gives an empty map, so every lookup then misses.
  static const std::map<UINT, std::u16string> strings = [] {
    const auto file = LookupBundle(std::string(kBundlePrefix) + "/strings.txt");
    if (!file) return std::map<UINT, std::u16string>{};
    const std::string_view text(reinterpret_cast<const char*>(file->data()), file->size());
    return ParseStringTable(text).strings;
  }();
  return strings;
}

}  // namespace

ParsedStringTable ParseStringTable(std::string_view text) {
  ParsedStringTable table;
  size_t line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Strips the CR of a CRLF line ending before the blank and comment checks.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    const auto reject = [&](const char* why) {
      table.errors.push_back("line " + std::to_string(line_number) + ": " + why);
    };
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      reject("no tab between id and text");
      continue;
    }
    const std::string_view id_text = line.substr(0, tab);
    UINT id = 0;
    const auto [rest, ec] = std::from_chars(id_text.data(), id_text.data() + id_text.size(), id);
    // from_chars stops at the first non-digit, so rest must reach the end: "12a" parses as 12 but
    // is rejected. An empty id or an overflow of UINT sets ec.
    if (id_text.empty() || ec != std::errc() || rest != id_text.data() + id_text.size() || id > kMaxStringId) {
      reject("the id is not a number from 0 to 65535");
      continue;
    }
    const auto value = Unescape(line.substr(tab + 1));
    if (!value) {
      reject("unknown escape in the text");
      continue;
    }
    // emplace keeps the existing entry on a duplicate, so the first line with an id wins and later
    // ones are only reported.
    if (!table.strings.emplace(id, platform::FromUtf8(*value)).second) reject("repeated id");
  }
  return table;
}

std::optional<std::u16string> LoadString(UINT id) {
  const auto& strings = TheStrings();
  const auto it = strings.find(id);
  if (it == strings.end()) return std::nullopt;
  return it->second;
}

}  // namespace kavro::res

int LoadStringW(HINSTANCE /*instance*/, UINT id, LPWSTR buffer, int max) {
  if (buffer == nullptr || max < 0) return 0;
  const auto& strings = kavro::res::TheStrings();
  const auto it = strings.find(id);
  if (max == 0) {
    // The caller gets a pointer into the table itself, as the platform does.
    LPCWSTR text = it == strings.end() ? nullptr : it->second.data();
    // The pointer is written with memcpy because buffer is typed as a character pointer but here
    // receives a pointer value; a missing id stores null.
    std::memcpy(buffer, &text, sizeof text);
    return it == strings.end() ? 0 : static_cast<int>(it->second.size());
  }
  if (it == strings.end()) {
    buffer[0] = u'\0';
    return 0;
  }
  // Leaves room for the terminator: with max 4 and a 10-unit string, 3 units are copied, buffer[3]
  // is zero and 3 is returned; max 1 gives an empty string.
  const size_t count = std::min(it->second.size(), static_cast<size_t>(max - 1));
  std::copy_n(it->second.data(), count, buffer);
  buffer[count] = u'\0';
  return static_cast<int>(count);
}
