// Inside the registry: the storage behind one open key. Values travel as
// their type and raw bytes, strings as UTF-16 with the terminating NUL.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/shell/win_error.h"

namespace kavro::platform::registry {

struct Value {
  DWORD type = 0;
  std::vector<BYTE> data;
};

class OpenKey {
 public:
  virtual ~OpenKey() = default;
  virtual LSTATUS Query(std::u16string_view name, Value& value) = 0;
  virtual LSTATUS Set(std::u16string_view name, DWORD type, std::span<const BYTE> data) = 0;
  virtual LSTATUS Delete(std::u16string_view name) = 0;
};

// The string a REG_SZ value holds: up to its first NUL (or its end).
std::u16string StringFromData(std::span<const BYTE> data);
// REG_SZ bytes of the string, NUL included.
std::vector<BYTE> DataFromString(std::u16string_view text);

// Each backend opens its key or returns an error code in `error`.
// The Run key over the user's autostart folder.
std::unique_ptr<OpenKey> OpenAutostartKey(bool for_write, LSTATUS& error);
// SCHEME\shell\open\command over the desktop's default handler of SCHEME.
std::unique_ptr<OpenKey> OpenSchemeCommandKey(std::u16string_view scheme, bool for_write, LSTATUS& error);
// An Exec value in Windows command-line form: the program quoted, each file
// or URL field code as the quoted placeholder "%1", other field codes dropped.
// Null for a malformed or empty value.
std::optional<std::u16string> CommandLineFromExec(const std::string& exec);

// Any other key; `root` names the hive, `path` is the normalised key path.
std::unique_ptr<OpenKey> OpenStoredKey(std::u16string_view root, std::u16string_view path, bool create, bool& created,
                                       LSTATUS& error);

}  // namespace kavro::platform::registry
