// Environment variables the client sets for the libraries in its own
// process, such as the web engine's rendering switches. Programs the client
// starts (the default browser, an address's handler) get the environment the
// user gave the client, without these.
#pragma once

#include <string>
#include <vector>

namespace kavro::platform {

// Sets `name` for this process unless the user has set it already (the
// user's value wins and is passed on as usual). Call it before any thread
// starts: changing the environment is not safe while another thread reads it.
void SetOwnEnvironmentVariable(const char* name, const char* value);

// The names set by SetOwnEnvironmentVariable, in the order they were set.
const std::vector<std::string>& OwnEnvironmentVariables();

// "NAME=value" entries of the process's environment without its own
// variables: what a program started from here inherits.
std::vector<std::string> EnvironmentForPrograms();

}  // namespace kavro::platform
