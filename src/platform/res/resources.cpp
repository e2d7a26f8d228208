#include "platform/res/resources.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>

#include "platform/res/resource_bundle.h"

namespace kavro::res {

namespace {

// A bitmap is stored as its .bmp file; the resource is the file less its
// 14-byte file header, which begins with "BM".
constexpr size_t kBitmapFileHeaderSize = 14;
constexpr size_t kBitmapInfoHeaderSize = 40;
constexpr std::string_view kBitmapTypeComponent = "2";  // RT_BITMAP

// What an HRSRC points at. Entries are made once and never freed, so handles
// stay valid for the life of the process.
struct ResourceEntry {
  std::span<const std::byte> bytes;
};

// The path component of a resource type or name; empty when it cannot name
// anything (an empty string, or "#" followed by something that is not a number).
std::string PathComponent(LPCWSTR id) {
  if (id == nullptr) return {};
  if (IS_INTRESOURCE(id)) return std::to_string(reinterpret_cast<ULONG_PTR>(id));
  std::u16string_view text(id);
  if (text.empty()) return {};
  if (text.front() == u'#') {
    // "#185" names the integer resource 185.
    text.remove_prefix(1);
    if (text.empty() || text.size() > 5) return {};
    unsigned value = 0;
    for (char16_t c : text) {
      if (c < u'0' || c > u'9') return {};
      value = value * 10 + (c - u'0');
    }
    if (value > 0xFFFF) return {};
    return std::to_string(value);
  }
  // A string name is never an integer one: "137" is not resource 137, and
  // our table has no names made of digits.
  if (text.find_first_not_of(u"0123456789") == std::u16string_view::npos) return {};
  std::string out;
  for (char16_t c : text) {
    // Names are compared without ASCII case; anything outside printable ASCII
    // (or a path separator) names no resource of ours.
    if (c <= u' ' || c > u'~' || c == u'/') return {};
    out += static_cast<char>(c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c);
  }
  return out;
}

std::span<const std::byte> WithoutBitmapFileHeader(std::span<const std::byte> file) {
  if (file.size() >= kBitmapFileHeaderSize + kBitmapInfoHeaderSize && file[0] == std::byte{'B'} &&
      file[1] == std::byte{'M'})
    return file.subspan(kBitmapFileHeaderSize);
  return file;
}

struct Table {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<ResourceEntry>> entries;
  std::set<const ResourceEntry*> handles;  // to refuse handles that we never gave out
};

Table& TheTable() {
  static Table* const table = new Table;  // never destroyed: handles into it outlive static destruction
  return *table;
}

// The entry behind a handle that FindResourceW gave out; null for any other.
const ResourceEntry* EntryOf(HRSRC resource) {
  if (resource == nullptr) return nullptr;
  const auto* entry = reinterpret_cast<const ResourceEntry*>(resource);
  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  return table.handles.contains(entry) ? entry : nullptr;
}

}  // namespace

}  // namespace kavro::res

using kavro::res::EntryOf;

namespace {
// The one module. Its value is arbitrary but not null, so that callers that
// test the handle see a loaded module.
HINSTANCE ExecutableModule() {
  static int module_marker = 0;
  return reinterpret_cast<HINSTANCE>(&module_marker);
}
}  // namespace

HINSTANCE AfxGetResourceHandle() { return ExecutableModule(); }
HINSTANCE AfxGetInstanceHandle() { return ExecutableModule(); }

HRSRC FindResourceW(HMODULE /*module*/, LPCWSTR name, LPCWSTR type) {
  using namespace kavro::res;
  const std::string type_part = PathComponent(type);
  const std::string name_part = PathComponent(name);
  if (type_part.empty() || name_part.empty()) return nullptr;
  const std::string path = std::string(kBundlePrefix) + "/" + type_part + "/" + name_part;

  Table& table = TheTable();
  std::lock_guard lock(table.mutex);
  auto it = table.entries.find(path);
  if (it == table.entries.end()) {
    auto file = LookupBundle(path);
    if (!file) return nullptr;
    auto entry = std::make_unique<ResourceEntry>();
    entry->bytes = type_part == kBitmapTypeComponent ? WithoutBitmapFileHeader(*file) : *file;
    table.handles.insert(entry.get());
    it = table.entries.emplace(path, std::move(entry)).first;
  }
  return reinterpret_cast<HRSRC>(it->second.get());
}

DWORD SizeofResource(HMODULE /*module*/, HRSRC resource) {
  const auto* entry = EntryOf(resource);
  return entry == nullptr ? 0 : static_cast<DWORD>(entry->bytes.size());
}

HGLOBAL LoadResource(HMODULE /*module*/, HRSRC resource) {
  const auto* entry = EntryOf(resource);
  if (entry == nullptr) return nullptr;
  // The bytes are read-only data of the executable; the handle is their address.
  return const_cast<std::byte*>(entry->bytes.data());
}

LPVOID LockResource(HGLOBAL data) { return data; }

BOOL FreeResource(HGLOBAL /*data*/) { return FALSE; }
