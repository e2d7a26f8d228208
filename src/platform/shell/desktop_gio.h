// The few GIO calls of the shell facilities, kept apart from the Windows
// types, whose TRUE and FALSE GLib defines as macros of its own.
#pragma once

#include <optional>
#include <string>

namespace kavro::platform {

// Opens the address with the desktop's default application for it; true when
// one took it.
bool LaunchDefaultForUri(const std::string& uri);

// The file:// address of an absolute path, or null.
std::optional<std::string> FileUri(const std::string& path);

// Sets metadata::trusted on the file where the desktop keeps such marks;
// failures (no metadata store) are ignored.
void MarkTrusted(const std::string& path);

}  // namespace kavro::platform
