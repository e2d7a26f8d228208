// Keys without a desktop meaning: a folder per key under
// $XDG_CONFIG_HOME/kavro/registry, its values in the file ".values" there, one
// "name=type:data" line each. Names compare without regard to the letter case
// of A to Z, as registry names do.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/utf.h"
#include "platform/shell/file_io.h"
#include "platform/shell/registry.h"
#include "platform/shell/registry_key.h"

namespace kavro::platform::registry {
namespace {

constexpr char kValuesFile[] = ".values";

// XDG_CONFIG_HOME counts only when it is an absolute path. Otherwise the store falls back to
// $HOME/.config, and with HOME unset the path starts at "/.config".
std::string StoreRoot() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
    return std::string(config) + "/kavro/registry";
  }
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config/kavro/registry";
}

// Percent-encodes what would break a line, a "name=" split or a path.
std::string Encode(std::string_view text, std::string_view special) {
  std::string out;
  for (unsigned char ch : text) {
    if (ch == '%' || ch == '\n' || ch == '\r' || ch == '\0' ||
        special.find(static_cast<char>(ch)) != std::string_view::npos) {
      // Each escaped byte becomes '%' and two uppercase hex digits, so '=' (0x3D) is written
      // "%3D". '%' itself is always escaped, so Decode can tell an escape from a literal.
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[ch >> 4];
      out += kHex[ch & 0xF];
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

std::string Decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs two characters after the '%'. A '%' too close to the end is copied as it
    // stands.
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::strtol(std::string(text.substr(i + 1, 2)).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Each backslash-separated component becomes one folder level, with '/' escaped so that a
// component cannot add levels. A leading '.' becomes "%2E", so ".", ".." and the hidden ".values"
// file cannot be named as keys. For example, Software\.x under HKCU maps to
// .../HKCU/Software/%2Ex.
std::string FolderOf(std::u16string_view root, std::u16string_view path) {
  std::string folder = StoreRoot() + "/" + ToUtf8(root);
  std::u16string_view rest = path;
  while (!rest.empty()) {
    const std::size_t sep = rest.find(u'\\');
    std::string component = Encode(ToUtf8(rest.substr(0, sep)), "/");
    if (component.front() == '.') component.replace(0, 1, "%2E");
    folder += "/" + component;
    if (sep == std::u16string_view::npos) break;
    rest.remove_prefix(sep + 1);
  }
  return folder;
}

// Only ASCII A to Z are folded; other letters must match exactly.
std::string Folded(std::string text) {
  for (auto& ch : text) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return text;
}

struct Line {
  std::string name;
  Value value;
};

std::string ToHex(std::span<const BYTE> data) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (BYTE b : data) {
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

// One line per value, with the name escaped for '=' so that the first '=' on a line always ends
// the name. A DWORD named Count holding 5 is written "Count=dword:5".
std::string Serialise(const std::vector<Line>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += Encode(line.name, "=");
    text += '=';
    const auto& v = line.value;
    if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) {
      text += v.type == REG_SZ ? "sz:" : "expand_sz:";
      // Only the text up to the first NUL is kept. '=' needs no escape here, because the name has
      // already ended.
      text += Encode(ToUtf8(StringFromData(v.data)), "");
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
      DWORD number = 0;
      std::memcpy(&number, v.data.data(), 4);
      text += "dword:" + std::to_string(number);
    } else {
      text += "hex(" + std::to_string(v.type) + "):" + ToHex(v.data);
    }
    text += '\n';
  }
  return text;
}

// Lines with no '=' or no ':' after it, and lines of an unknown kind, are skipped without error.
// The last line need not end in a newline.
std::vector<Line> Parse(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::size_t eq = raw.find('=');
    // The colon is searched for after the '=', so a name may contain ':' but never a raw '='.
    const std::size_t colon = eq == std::string_view::npos ? eq : raw.find(':', eq);
    if (colon == std::string_view::npos) continue;
    Line line;
    line.name = Decode(raw.substr(0, eq));
    const std::string_view kind = raw.substr(eq + 1, colon - eq - 1);
    const std::string_view data = raw.substr(colon + 1);
    if (kind == "sz" || kind == "expand_sz") {
      line.value.type = kind == "sz" ? REG_SZ : REG_EXPAND_SZ;
      line.value.data = DataFromString(FromUtf8(Decode(data)));
    } else if (kind == "dword") {
      const DWORD number = static_cast<DWORD>(std::strtoul(std::string(data).c_str(), nullptr, 10));
      line.value.type = REG_DWORD;
      line.value.data.resize(4);
      std::memcpy(line.value.data.data(), &number, 4);
    } else if (kind.starts_with("hex(") && kind.ends_with(")")) {
      // strtoul stops at the ')', so "hex(3)" yields type 3.
      line.value.type = static_cast<DWORD>(std::strtoul(std::string(kind.substr(4)).c_str(), nullptr, 10));
      // The hex digits are read two at a time; an odd trailing digit is ignored.
      for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        line.value.data.push_back(static_cast<BYTE>(std::strtoul(std::string(data.substr(i, 2)).c_str(), nullptr, 16)));
      }
    } else {
      continue;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Holds only the path of the values file. Each call reads the whole file afresh, and Set and
// Delete rewrite all of it, so two keys on the same folder see each other's writes at their next
// call.
class StoredKey final : public OpenKey {
 public:
  explicit StoredKey(std::string folder) : m_file(std::move(folder) + "/" + kValuesFile) {}

  LSTATUS Query(std::u16string_view name, Value& value) override {
    std::vector<Line> lines;
    if (const LSTATUS error = Load(lines)) return error;
    const std::string wanted = Folded(ToUtf8(name));
    for (auto& line : lines) {
      if (Folded(line.name) == wanted) {
        value = std::move(line.value);
        return ERROR_SUCCESS;
      }
    }
    return ERROR_FILE_NOT_FOUND;
  }

  LSTATUS Set(std::u16string_view name, DWORD type, std::span<const BYTE> data) override {
    std::vector<Line> lines;
    if (const LSTATUS error = Load(lines)) return error;
    const std::string key = ToUtf8(name);
    Value value{type, std::vector<BYTE>(data.begin(), data.end())};
    bool replaced = false;
    for (auto& line : lines) {
      // The loop does not stop at the first match, so every line whose name matches, ignoring
      // case, takes the new value. A replaced name keeps the spelling it was first written with.
      if (Folded(line.name) == Folded(key)) {
        line.value = value;
        replaced = true;
      }
    }
    // A new name is stored with the spelling the caller gave.
    if (!replaced) lines.push_back(Line{key, std::move(value)});
    return Save(lines);
  }

  LSTATUS Delete(std::u16string_view name) override {
    std::vector<Line> lines;
    if (const LSTATUS error = Load(lines)) return error;
    const std::string wanted = Folded(ToUtf8(name));
    // Removes every line that matches, ignoring case; the file is rewritten only when at least one
    // was found.
    const auto removed = std::erase_if(lines, [&](const Line& line) { return Folded(line.name) == wanted; });
    if (removed == 0) return ERROR_FILE_NOT_FOUND;
    return Save(lines);
  }

 private:
  LSTATUS Load(std::vector<Line>& lines) const {
    const auto text = ReadWholeFile(m_file);
    // A key folder without a values file is an empty key, not an error. Any other read failure is
    // passed on.
    if (!text) return errno == ENOENT ? ERROR_SUCCESS : ErrorFromErrno(errno);
    lines = Parse(*text);
    return ERROR_SUCCESS;
  }
  LSTATUS Save(const std::vector<Line>& lines) const {
    // Mode 0600 keeps the values readable by the owner only.
    const int error = WriteWholeFile(m_file, Serialise(lines), 0600);
    return error == 0 ? ERROR_SUCCESS : ErrorFromErrno(error);
  }

  std::string m_file;
};

}  // namespace

// A key exists exactly when its folder does; a path that names something other than a folder
// counts as missing. With `create`, the missing folders are made and `created` is set, so the
// caller can tell a new key from an existing one.
std::unique_ptr<OpenKey> OpenStoredKey(std::u16string_view root, std::u16string_view path, bool create, bool& created,
                                       LSTATUS& error) {
  const std::string folder = FolderOf(root, path);
  struct stat st {};
  created = false;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (!create) {
      error = ERROR_FILE_NOT_FOUND;
      return nullptr;
    }
    if (const int failure = MakeFolders(folder)) {
      error = ErrorFromErrno(failure);
      return nullptr;
    }
    created = true;
  }
  error = ERROR_SUCCESS;
  return std::make_unique<StoredKey>(folder);
}

}  // namespace kavro::platform::registry
