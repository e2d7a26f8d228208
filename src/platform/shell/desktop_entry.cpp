/*
 * Reads, edits and writes Desktop Entry files and handles the two layers of quoting that Exec
 * values use. DesktopEntry::Parse keeps only the keys of the first [Desktop Entry] group, as raw
 * escaped strings. String and Boolean interpret those strings when read, SetString escapes a value
 * when it is written, and Serialize writes the group back out. The free functions convert between
 * plain text and the string escapes, and between argument lists and the Exec quoting and field
 * codes.
 */
#include "platform/shell/desktop_entry.h"

namespace kavro::platform {
namespace {

constexpr std::string_view kGroup = "[Desktop Entry]";

// A trailing CR is trimmed along with the blanks, so CRLF files parse the same as LF files.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<DesktopEntry> DesktopEntry::Parse(std::string_view text) {
  DesktopEntry entry;
  bool in_group = false;
  bool seen_group = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = TrimBlanks(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // A second [Desktop Entry] header, or any other group, turns key collection off; only the
      // first such group counts.
      in_group = line == kGroup && !seen_group;
      seen_group = seen_group || in_group;
      continue;
    }
    if (!in_group) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key(TrimBlanks(line.substr(0, eq)));
    const std::string value(TrimBlanks(line.substr(eq + 1)));
    // A repeated key overwrites the earlier value in place, so the last value wins while the key
    // keeps its first position.
    bool replaced = false;
    for (auto& [k, v] : entry.m_raw) {
      if (k == key) {
        v = value;
        replaced = true;
      }
    }
    if (!replaced) entry.m_raw.emplace_back(key, value);
  }
  if (!seen_group) return std::nullopt;
  return entry;
}

std::optional<std::string> DesktopEntry::Raw(std::string_view key) const {
  for (const auto& [k, v] : m_raw) {
    if (k == key) return v;
  }
  return std::nullopt;
}

std::optional<std::string> DesktopEntry::String(std::string_view key) const {
  auto raw = Raw(key);
  if (!raw) return std::nullopt;
  return UnescapeDesktopString(*raw);
}

bool DesktopEntry::Boolean(std::string_view key, bool fallback) const {
  auto raw = Raw(key);
  if (!raw) return fallback;
  // Only the exact lowercase words count; "True" or "1" give the fallback.
  if (*raw == "true") return true;
  if (*raw == "false") return false;
  return fallback;
}

void DesktopEntry::SetString(std::string_view key, std::string_view value) {
  std::string escaped = EscapeDesktopString(value);
  for (auto& [k, v] : m_raw) {
    if (k == key) {
      v = std::move(escaped);
      return;
    }
  }
  // A new key goes to the end, so Serialize writes keys in the order they were first seen or set.
  m_raw.emplace_back(std::string(key), std::move(escaped));
}

std::string DesktopEntry::Serialize() const {
  std::string text(kGroup);
  text += '\n';
  for (const auto& [k, v] : m_raw) {
    text += k;
    text += '=';
    text += v;
    text += '\n';
  }
  return text;
}

std::string EscapeDesktopString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    switch (ch) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case ' ':
        // Only a leading space would be lost to the trimming of values.
        out += i == 0 ? "\\s" : " ";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

std::string UnescapeDesktopString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A lone trailing backslash is copied as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    switch (next) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        // Not a string escape: left for the Exec quoting to interpret.
        out += '\\';
        out += next;
    }
  }
  return out;
}

std::string QuoteExecArgument(std::string_view argument) {
  std::string out = "\"";
  for (char ch : argument) {
    // Inside Exec double quotes these four characters must be backslash-escaped; for example, say
    // "hi" 50% becomes "say \"hi\" 50%%".
    if (ch == '"' || ch == '`' || ch == '$' || ch == '\\') out += '\\';
    if (ch == '%') out += '%';
    out += ch;
  }
  out += '"';
  return out;
}

std::string JoinExecArguments(const std::vector<std::string>& arguments) {
  std::string exec;
  for (const auto& arg : arguments) {
    if (!exec.empty()) exec += ' ';
    exec += QuoteExecArgument(arg);
  }
  return exec;
}

std::optional<std::vector<std::string>> SplitExec(std::string_view exec) {
  std::vector<std::string> args;
  std::size_t i = 0;
  const std::size_t n = exec.size();
  for (;;) {
    while (i < n && (exec[i] == ' ' || exec[i] == '\t')) ++i;
    if (i == n) break;
    std::string arg;
    while (i < n && exec[i] != ' ' && exec[i] != '\t') {
      // A quoted run joins onto any unquoted text beside it, so a"b c"d gives the single argument
      // ab cd; inside the quotes, a backslash makes the next character literal.
      if (exec[i] == '"') {
        ++i;
        bool closed = false;
        while (i < n) {
          if (exec[i] == '"') {
            closed = true;
            ++i;
            break;
          }
          if (exec[i] == '\\' && i + 1 < n) ++i;
          arg += exec[i++];
        }
        // A missing closing quote fails the whole split instead of returning partial arguments.
        if (!closed) return std::nullopt;
        continue;
      }
      arg += exec[i++];
    }
    args.push_back(std::move(arg));
  }
  return args;
}

bool IsFileOrUrlFieldCode(std::string_view argument) {
  return argument == "%f" || argument == "%F" || argument == "%u" || argument == "%U";
}

std::string StripFieldCodes(std::string_view argument) {
  std::string out;
  for (std::size_t i = 0; i < argument.size(); ++i) {
    if (argument[i] != '%') {
      out += argument[i];
      continue;
    }
    // The character after a percent sign is dropped along with it: a%%b%fc gives a%bc, and a
    // percent sign at the very end is dropped.
    if (i + 1 < argument.size() && argument[i + 1] == '%') out += '%';
    ++i;  // the code's letter, or the second percent sign
  }
  return out;
}

}  // namespace kavro::platform
