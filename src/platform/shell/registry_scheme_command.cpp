// SCHEME\shell\open\command over the desktop's default handler of SCHEME
// addresses (x-scheme-handler/SCHEME), as GIO finds it in mimeapps.list and
// the applications folders.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <memory>
#include <vector>

#include "platform/core/utf.h"
#include "platform/shell/command_line.h"
#include "platform/shell/desktop_entry.h"
#include "platform/shell/registry.h"
#include "platform/shell/registry_key.h"

namespace kavro::platform::registry {
namespace {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
struct GFree {
  void operator()(gchar* text) const { g_free(text); }
};

// The handler's unescaped Exec value, or null when there is no handler.
std::optional<std::string> DefaultHandlerExec(const std::string& scheme) {
  std::unique_ptr<GAppInfo, GObjectUnref> info(g_app_info_get_default_for_uri_scheme(scheme.c_str()));
  if (!info) return std::nullopt;
  if (G_IS_DESKTOP_APP_INFO(info.get())) {
    std::unique_ptr<gchar, GFree> exec(g_desktop_app_info_get_string(G_DESKTOP_APP_INFO(info.get()), "Exec"));
    if (exec) return std::string(exec.get());
  }
  const char* line = g_app_info_get_commandline(info.get());
  if (!line) return std::nullopt;
  return std::string(line);
}

}  // namespace

std::optional<std::u16string> CommandLineFromExec(const std::string& exec) {
  const auto split = SplitExec(exec);
  if (!split || split->empty()) return std::nullopt;
  std::u16string line;
  for (std::size_t i = 0; i < split->size(); ++i) {
    const std::string& arg = (*split)[i];
    if (i == 0) {
      line = QuoteCommandLineProgram(FromUtf8(StripFieldCodes(arg)));
      continue;
    }
    if (IsFileOrUrlFieldCode(arg)) {
      line += u" \"%1\"";
      continue;
    }
    const std::string plain = StripFieldCodes(arg);
    if (plain.empty() && !arg.empty()) continue;
    line += u' ';
    line += QuoteCommandLineArgument(FromUtf8(plain));
  }
  return line;
}

namespace {

class SchemeCommandKey final : public OpenKey {
 public:
  explicit SchemeCommandKey(std::u16string command) : m_command(std::move(command)) {}

  LSTATUS Query(std::u16string_view name, Value& value) override {
    if (!name.empty()) return ERROR_FILE_NOT_FOUND;
    value.type = REG_SZ;
    value.data = DataFromString(m_command);
    return ERROR_SUCCESS;
  }
  // The desktop's choice of handler is the user's to change, not ours.
  LSTATUS Set(std::u16string_view, DWORD, std::span<const BYTE>) override { return ERROR_ACCESS_DENIED; }
  LSTATUS Delete(std::u16string_view) override { return ERROR_ACCESS_DENIED; }

 private:
  std::u16string m_command;
};

}  // namespace

std::unique_ptr<OpenKey> OpenSchemeCommandKey(std::u16string_view scheme, bool for_write, LSTATUS& error) {
  if (for_write) {
    error = ERROR_ACCESS_DENIED;
    return nullptr;
  }
  const auto exec = DefaultHandlerExec(ToUtf8(scheme));
  const auto command = exec ? CommandLineFromExec(*exec) : std::nullopt;
  if (!command) {
    error = ERROR_FILE_NOT_FOUND;
    return nullptr;
  }
  error = ERROR_SUCCESS;
  return std::make_unique<SchemeCommandKey>(*command);
}

}  // namespace kavro::platform::registry
