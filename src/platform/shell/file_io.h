// Small whole-file helpers for the desktop's configuration files.
#pragma once

#include <optional>
#include <string>

namespace kavro::platform {

// The file's bytes, or null with errno set.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces the file with the text in one step (a temporary file renamed over
// it), so that a reader never sees half a file. Creates missing folders.
// Returns 0 or the errno of the failing step.
int WriteWholeFile(const std::string& path, const std::string& text, unsigned mode);

// Creates the folder and its missing parents; 0 or errno.
int MakeFolders(const std::string& path);

}  // namespace kavro::platform
