// The file behind a saved shell link: a launcher Desktop Entry.
#pragma once

#include <string>

namespace kavro::platform {

struct DesktopLink {
  std::u16string target;             // the program
  std::u16string working_directory;  // empty: none
};

// The entry's text; its Name is the file name `entry_path` ends with, less
// the shortcut extension.
std::string FormatDesktopLink(const std::u16string& entry_path, const DesktopLink& link);

// Writes the entry whole (temporary file, then rename) with mode 0755, and
// marks it trusted where the desktop keeps such marks (failures there are
// ignored). Returns 0 or the errno of the failing step.
int SaveDesktopLink(const std::u16string& entry_path, const DesktopLink& link);

// The client's icon as installed for launchers: icon resource 128 written
// once into the user's icon folder; its absolute path, or empty when the
// executable has no such icon or it cannot be written.
std::u16string InstalledIconPath();

}  // namespace kavro::platform
