// The tool's commands. Each returns the process's exit status.
#pragma once

#include <string>
#include <vector>

namespace kavro::tag {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNoTag = 1;  // read: the file holds no tag
inline constexpr int kExitError = 2;

int RunStamp(const std::vector<std::string>& arguments);
int RunRead(const std::vector<std::string>& arguments);
int RunStampBatch(const std::vector<std::string>& arguments);

// Prints "kavro-tag: WHERE: MESSAGE" on stderr.
void ReportError(const std::string& where, const std::string& message);

}  // namespace kavro::tag
