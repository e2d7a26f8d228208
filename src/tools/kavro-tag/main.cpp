// kavro-tag: stamps the channel tag that configures one distribution channel
// of the client onto a copy of its executable, and reads it back with the
// client's own reader.
#include <iostream>
#include <string>
#include <vector>

#include "tools/kavro-tag/commands.h"

namespace {

using kavro::tag::Command;

const Command* const kCommands[] = {&kavro::tag::kStampCommand, &kavro::tag::kReadCommand,
                                    &kavro::tag::kStampBatchCommand};

void PrintToolHelp(std::ostream& out) {
  out << "Usage: kavro-tag COMMAND [OPTION...] FILE...\n"
         "       kavro-tag COMMAND --help\n"
         "       kavro-tag --version\n"
         "\n"
         "A channel tag tells the client, per distribution channel, which login page\n"
         "to show, the channel id appended to its portal addresses and the name of\n"
         "the shortcuts it creates. It travels appended to the client's executable.\n"
         "\n"
         "Commands:\n";
  for (const Command* command : kCommands) {
    std::string name = command->name;
    name.resize(13, ' ');
    out << "  " << name << command->summary << "\n";
  }
  out << "\n"
         "Options:\n"
         "  -h, --help     show this help, or a command's help after the command\n"
         "  --version      show the tool's version\n"
         "\n"
         "Exit status: 0 on success, 1 when \"read\" finds no tag, 2 on errors.\n";
}

int Dispatch(const std::vector<std::string>& all) {
  using namespace kavro::tag;
  if (all.empty()) {
    PrintToolHelp(std::cerr);
    return kExitError;
  }
  const std::string& first = all[0];
  if (first == "--help" || first == "-h") {
    PrintToolHelp(std::cout);
    return kExitOk;
  }
  if (first == "--version") {
    std::cout << "kavro-tag " KAVRO_VERSION "\n";
    return kExitOk;
  }
  const std::vector<std::string> rest(all.begin() + 1, all.end());
  if (first == "help") {
    if (rest.empty()) {
      PrintToolHelp(std::cout);
      return kExitOk;
    }
    for (const Command* command : kCommands) {
      if (rest[0] == command->name) return RunCommand(*command, {"--help"});
    }
    ReportError(rest[0], "unknown command (see kavro-tag --help)");
    return kExitError;
  }
  for (const Command* command : kCommands) {
    if (first == command->name) return RunCommand(*command, rest);
  }
  ReportError(first, first.starts_with("-") ? "unknown option (see kavro-tag --help)"
                                            : "unknown command (see kavro-tag --help)");
  return kExitError;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = Dispatch(std::vector<std::string>(argv + 1, argv + argc));
  // A help text or a tag that did not reach its reader (a full disk, a closed
  // pipe) is a failure like any other.
  std::cout.flush();
  if (!std::cout) {
    kavro::tag::ReportError("standard output", "write error");
    return kavro::tag::kExitError;
  }
  return status;
}
