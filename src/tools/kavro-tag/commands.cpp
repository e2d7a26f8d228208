/*
 * Reports errors on stderr and dispatches a command: help first, then option parsing, then the
 * command's run function.
 */
#include "tools/kavro-tag/commands.h"

#include <iostream>

namespace kavro::tag {

void ReportError(const std::string& where, const std::string& message) {
  std::cerr << "kavro-tag: " << where << ": " << message << "\n";
}

int UsageError(const Command& command, const std::string& message) {
  ReportError(command.name, message);
  std::cerr << "Try 'kavro-tag " << command.name << " --help' for more information.\n";
  return kExitError;
}

int RunCommand(const Command& command, const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    // Arguments after "--" are not scanned, so a "--help" there is not taken as a request; help
    // wins even on a line ParseOptions would reject.
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") {
      std::cout << command.help;
      return kExitOk;
    }
  }
  const ParsedOptions parsed = ParseOptions(arguments, command.options);
  if (!parsed.error.empty()) return UsageError(command, parsed.error);
  return command.run(parsed);
}

}  // namespace kavro::tag
