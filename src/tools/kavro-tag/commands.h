// The tool's commands. Each returns the process's exit status.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/kavro-tag/options.h"

namespace kavro::tag {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoTag = 1;  // read: the file holds no tag
inline constexpr int kExitError = 2;  // bad command line, unreadable input, nothing or not all written

struct Command {
  const char* name;
  const char* summary;  // one line for the tool's help
  const char* help;     // `kavro-tag NAME --help`, usage first
  std::vector<OptionSpec> options;
  int (*run)(const ParsedOptions& options);
};

extern const Command kStampCommand;
extern const Command kReadCommand;
extern const Command kStampBatchCommand;

// Reads the command's arguments and runs it; `--help` anywhere among the
// options prints the command's help instead.
int RunCommand(const Command& command, const std::vector<std::string>& arguments);

// Prints "kavro-tag: WHERE: MESSAGE" on stderr.
void ReportError(const std::string& where, const std::string& message);

// Reports a command line the command cannot run with, points at its help and
// returns kExitError.
int UsageError(const Command& command, const std::string& message);

}  // namespace kavro::tag
