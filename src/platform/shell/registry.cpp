/*
 * Implements the registry calls over a handle table of KeyRecords. Opening resolves a predefined
 * root or an earlier handle into a root name and a normalised path, OpenStorage picks the backing
 * OpenKey, and the record keeps the access mask asked for at open time. Query, set and delete
 * check that mask, then delegate to the record's storage. Predefined roots never enter the table,
 * so they only serve as parents.
 */
#include "platform/shell/registry.h"

#include <cstring>

#include "platform/shell/handle_table.h"
#include "platform/shell/registry_key.h"

namespace kavro::platform::registry {

// Takes two bytes per UTF-16 unit in host byte order and drops an odd trailing byte, so 7 bytes
// give 3 units; the first NUL among them cuts the text there.
std::u16string StringFromData(std::span<const BYTE> data) {
  std::u16string text(data.size() / 2, u'\0');
  std::memcpy(text.data(), data.data(), text.size() * 2);
  const std::size_t nul = text.find(u'\0');
  if (nul != std::u16string::npos) text.resize(nul);
  return text;
}

std::vector<BYTE> DataFromString(std::u16string_view text) {
  // Always appends a terminating NUL: "ab" becomes 6 bytes, the last two of them zero.
  std::vector<BYTE> data((text.size() + 1) * 2, 0);
  std::memcpy(data.data(), text.data(), text.size() * 2);
  return data;
}

}  // namespace kavro::platform::registry

namespace {

using kavro::platform::registry::OpenKey;

struct KeyRecord {
  std::u16string root;  // the hive's name
  std::u16string path;  // normalised: no leading, trailing or doubled backslashes
  REGSAM access = 0;
  std::unique_ptr<OpenKey> storage;
};

kavro::platform::HandleTable<KeyRecord>& Keys() {
  static kavro::platform::HandleTable<KeyRecord> table;
  return table;
}

const char16_t* RootName(HKEY key) {
  if (key == HKEY_CLASSES_ROOT) return u"HKEY_CLASSES_ROOT";
  if (key == HKEY_CURRENT_USER) return u"HKEY_CURRENT_USER";
  if (key == HKEY_LOCAL_MACHINE) return u"HKEY_LOCAL_MACHINE";
  if (key == HKEY_USERS) return u"HKEY_USERS";
  return nullptr;
}

std::u16string NormalisedPath(std::u16string_view path) {
  std::u16string out;
  for (char16_t ch : path) {
    // Skips leading and repeated backslashes, and the step below drops one trailing backslash:
    // "\Software\\Kavro\" becomes "Software\Kavro".
    if (ch == u'\\' && (out.empty() || out.back() == u'\\')) continue;
    out.push_back(ch);
  }
  if (!out.empty() && out.back() == u'\\') out.pop_back();
  return out;
}

// Lowercases ASCII letters only. Routing and the stored keys compare these folded paths, so key
// names match case-insensitively for ASCII while the record keeps the caller's spelling.
std::u16string Folded(std::u16string_view text) {
  std::u16string out(text);
  for (auto& ch : out) {
    if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
  }
  return out;
}

std::u16string JoinPath(std::u16string_view parent, std::u16string_view child) {
  if (parent.empty()) return std::u16string(child);
  if (child.empty()) return std::u16string(parent);
  return std::u16string(parent) + u'\\' + std::u16string(child);
}

constexpr std::u16string_view kRunKey = u"software\\microsoft\\windows\\currentversion\\run";
constexpr std::u16string_view kOpenCommandSuffix = u"\\shell\\open\\command";

// Routes a key to the storage that gives it its meaning on this desktop.
LSTATUS OpenStorage(KeyRecord& record, bool create, DWORD* disposition) {
  namespace reg = kavro::platform::registry;
  // Either flag asks for writable storage, so KEY_WRITE, which holds both, makes the autostart key
  // run its write check.
  const bool for_write = (record.access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) != 0;
  const std::u16string folded = Folded(record.path);
  LSTATUS error = ERROR_SUCCESS;
  if (record.root == u"HKEY_LOCAL_MACHINE" && folded == kRunKey) {
    record.storage = reg::OpenAutostartKey(for_write, error);
    // The special keys always report an existing key, even when opened through RegCreateKeyExW.
    if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
    return error;
  }
  // The size test keeps the scheme non-empty. For "HTTPS\shell\open\command" the scheme is the
  // folded "https", while a name with a backslash or a dot before the suffix falls through to the
  // stored keys.
  if (record.root == u"HKEY_CLASSES_ROOT" && folded.size() > kOpenCommandSuffix.size() &&
      folded.ends_with(kOpenCommandSuffix)) {
    const std::u16string_view scheme = std::u16string_view(folded).substr(0, folded.size() - kOpenCommandSuffix.size());
    if (scheme.find(u'\\') == std::u16string_view::npos && scheme.find(u'.') == std::u16string_view::npos) {
      record.storage = reg::OpenSchemeCommandKey(scheme, for_write, error);
      if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
      return error;
    }
  }
  bool created = false;
  record.storage = reg::OpenStoredKey(record.root, folded, create, created, error);
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return error;
}

LSTATUS Open(HKEY key, LPCWSTR sub_key, REGSAM desired, PHKEY result, bool create, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  KeyRecord record;
  const std::u16string sub = NormalisedPath(sub_key ? sub_key : u"");
  if (const char16_t* root = RootName(key)) {
    record.root = root;
    record.path = sub;
  } else {
    auto parent = Keys().Find(key);
    // A child of an open handle takes its parent's root and joins onto the parent's unfolded path.
    // Its access is only what this call asks for.
    if (!parent) return ERROR_INVALID_HANDLE;
    record.root = parent->root;
    record.path = JoinPath(parent->path, sub);
  }
  record.access = desired;
  const LSTATUS error = OpenStorage(record, create, disposition);
  if (error != ERROR_SUCCESS) return error;
  *result = Keys().Add<HKEY>(std::make_shared<KeyRecord>(std::move(record)));
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD /*options*/, REGSAM desired, PHKEY result) {
  return Open(key, sub_key, desired, result, false, nullptr);
}

LSTATUS RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD /*reserved*/, LPWSTR /*class_name*/, DWORD /*options*/,
                        REGSAM desired, SECURITY_ATTRIBUTES* /*security*/, PHKEY result, LPDWORD disposition) {
  return Open(key, sub_key, desired, result, true, disposition);
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR value_name, LPDWORD /*reserved*/, LPDWORD type, LPBYTE data,
                         LPDWORD data_size) {
  auto record = Keys().Find(key);
  if (!record) return ERROR_INVALID_HANDLE;
  if ((record->access & KEY_QUERY_VALUE) == 0) return ERROR_ACCESS_DENIED;
  if (data && !data_size) return ERROR_INVALID_PARAMETER;
  kavro::platform::registry::Value value;
  const LSTATUS error = record->storage->Query(value_name ? value_name : u"", value);
  if (error != ERROR_SUCCESS) return error;
  if (type) *type = value.type;
  const auto needed = static_cast<DWORD>(value.data.size());
  if (data) {
    // When the buffer is too small it stays untouched: a 6-byte value with *data_size 4 returns
    // ERROR_MORE_DATA and sets *data_size to 6.
    if (*data_size < needed) {
      *data_size = needed;
      return ERROR_MORE_DATA;
    }
    std::memcpy(data, value.data.data(), needed);
  }
  if (data_size) *data_size = needed;
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueExW(HKEY key, LPCWSTR value_name, DWORD /*reserved*/, DWORD type, const BYTE* data,
                       DWORD data_size) {
  auto record = Keys().Find(key);
  if (!record) return ERROR_INVALID_HANDLE;
  if ((record->access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
  // A null buffer is accepted only with size 0 and becomes an empty span.
  if (!data && data_size != 0) return ERROR_INVALID_PARAMETER;
  return record->storage->Set(value_name ? value_name : u"", type, std::span<const BYTE>(data, data ? data_size : 0));
}

LSTATUS RegDeleteValueW(HKEY key, LPCWSTR value_name) {
  auto record = Keys().Find(key);
  if (!record) return ERROR_INVALID_HANDLE;
  if ((record->access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
  return record->storage->Delete(value_name ? value_name : u"");
}

LSTATUS RegCloseKey(HKEY key) {
  // Closing a predefined root succeeds without touching the table; any other handle not in the
  // table reports ERROR_INVALID_HANDLE.
  if (RootName(key)) return ERROR_SUCCESS;
  return Keys().Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
