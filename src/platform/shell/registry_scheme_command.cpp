// SCHEME\shell\open\command over the desktop's default handler of SCHEME
// addresses (x-scheme-handler/SCHEME), as GIO finds it in mimeapps.list and
// the applications folders.
#include <memory>
#include <vector>

#include "platform/core/utf.h"
#include "platform/shell/command_line.h"
#include "platform/shell/default_handler.h"
#include "platform/shell/desktop_entry.h"
#include "platform/shell/registry.h"
#include "platform/shell/registry_key.h"

namespace kavro::platform::registry {

// Builds the command line from the split Exec arguments. The first is the program: its field codes
// are stripped and it is quoted as a program. Each later file or URL field code becomes a space
// and "%1" in quotes. Any other argument is stripped of field codes and then quoted after a space.
// For example, `app %u --x` gives the quoted app, then "%1", then --x as QuoteCommandLineArgument
// renders it.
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
    // Drops an argument that consisted only of field codes, such as a lone %i. An argument that
    // was empty from the start is still passed on as an empty argument.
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
    // The key holds only its default (unnamed) value.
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

// Writing is refused before any handler lookup. A scheme with no handler and an Exec that cannot
// be made into a command line both report ERROR_FILE_NOT_FOUND.
std::unique_ptr<OpenKey> OpenSchemeCommandKey(std::u16string_view scheme, bool for_write, LSTATUS& error) {
  if (for_write) {
    error = ERROR_ACCESS_DENIED;
    return nullptr;
  }
  const auto exec = DefaultSchemeHandlerExec(ToUtf8(scheme));
  const auto command = exec ? CommandLineFromExec(*exec) : std::nullopt;
  if (!command) {
    error = ERROR_FILE_NOT_FOUND;
    return nullptr;
  }
  error = ERROR_SUCCESS;
  return std::make_unique<SchemeCommandKey>(*command);
}

}  // namespace kavro::platform::registry
