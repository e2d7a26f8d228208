/*
 * Records which variables the client set for itself, so that EnvironmentForPrograms can filter
 * them out of the environment that started programs receive.
 */
#include "platform/shell/process_environment.h"

#include <cstdlib>
#include <string_view>

extern char** environ;

namespace kavro::platform {
namespace {

std::vector<std::string>& Own() {
  // Set from static initialisers of other files: built on first use.
  static std::vector<std::string> names;
  return names;
}

bool IsOwn(std::string_view entry) {
  const std::size_t equals = entry.find('=');
  const std::string_view name = entry.substr(0, equals);
  for (const std::string& own : Own())
    if (own == name) return true;
  return false;
}

}  // namespace

void SetOwnEnvironmentVariable(const char* name, const char* value) {
  // A variable that is already present is neither overwritten nor recorded, so the user's value
  // stays and reaches started programs; this also stops repeat calls from listing a name twice.
  if (!name || !*name || !value || std::getenv(name)) return;
  if (setenv(name, value, 0) == 0) Own().emplace_back(name);
}

const std::vector<std::string>& OwnEnvironmentVariables() { return Own(); }

std::vector<std::string> EnvironmentForPrograms() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry)
    if (!IsOwn(*entry)) entries.emplace_back(*entry);
  return entries;
}

}  // namespace kavro::platform
