// The running executable's own path, the one fact behind GetModuleFileNameW and
// the application's name. Tests may pretend the executable lives elsewhere.
#pragma once

#include <string>

namespace kavro::platform {

// The real path of the running executable (/proc/self/exe resolved), or the
// override set by SetModulePathOverride.
std::u16string ModuleFilePath();

// Empty restores the real path.
void SetModulePathOverride(std::u16string path);

}  // namespace kavro::platform
