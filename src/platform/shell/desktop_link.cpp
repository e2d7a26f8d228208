/*
 * Builds and saves launcher entries for the client. FormatDesktopLink assembles the entry's keys
 * and takes the icon from InstalledIconPath. InstalledIconPath copies the executable's PNG icon
 * resource into the user's hicolor theme, under a folder named for its pixel size. SaveDesktopLink
 * writes the text through WriteWholeFile and then sets the trusted mark, so the mark goes on the
 * finished file.
 */
#include "platform/shell/desktop_link.h"

#include <cstring>
#include <string_view>

#include "platform/core/app_identity.h"
#include "platform/core/module_path.h"
#include "platform/core/types.h"
#include "platform/core/utf.h"
#include "platform/res/resources.h"
#include "platform/shell/desktop_entry.h"
#include "platform/shell/desktop_gio.h"
#include "platform/shell/file_io.h"
#include "platform/shell/platform_paths.h"

namespace kavro::platform {
namespace {

// Entries are readable and executable by everyone and writable by the owner; icons drop the
// execute bits.
constexpr unsigned kEntryMode = 0755;
constexpr unsigned kIconMode = 0644;

std::u16string EntryName(const std::u16string& entry_path) {
  // With no separator, rfind gives npos and npos + 1 wraps to 0, so the whole string is taken. A
  // name that equals the extension alone keeps it.
  std::u16string name = entry_path.substr(entry_path.rfind(kPathSeparator) + 1);
  const std::u16string_view extension = kShortcutExtension;
  if (name.size() > extension.size() && name.ends_with(extension)) name.resize(name.size() - extension.size());
  return name;
}

// The square size of a PNG from its header, for the icon theme's folder name.
int PngSize(std::string_view png) {
  constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
  // The width sits big-endian at bytes 16 to 19, in the IHDR chunk after the eight-byte signature.
  // For example, 00 00 01 00 gives 256 and the folder 256x256. Short input, a wrong signature, and
  // a width of zero or above 1024 all give 0.
  if (png.size() < 24 || png.substr(0, kSignature.size()) != kSignature) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(png[i]); };
  const unsigned width = (byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19);
  return width > 0 && width <= 1024 ? static_cast<int>(width) : 0;
}

}  // namespace

std::u16string InstalledIconPath() {
  HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(kClientIconId), RT_ICON);
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, resource)));
  if (bytes == nullptr) return {};
  const std::string_view png(bytes, SizeofResource(nullptr, resource));
  const int size = PngSize(png);
  if (size == 0) return {};
  const std::string folder =
      ToUtf8(DataHomeDirectory()) + "/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
  const std::string path = folder + "/" + ToUtf8(kIconName) + ".png";
  // The file is written only when missing or different, so repeated calls leave it untouched.
  if (const auto existing = ReadWholeFile(path); !existing || *existing != png) {
    if (WriteWholeFile(path, std::string(png), kIconMode) != 0) return {};
  }
  return FromUtf8(path);
}

std::string FormatDesktopLink(const std::u16string& entry_path, const DesktopLink& link) {
  DesktopEntry entry = *DesktopEntry::Parse("[Desktop Entry]\n");
  entry.SetString("Type", "Application");
  entry.SetString("Name", ToUtf8(EntryName(entry_path)));
  entry.SetString("Exec", QuoteExecArgument(ToUtf8(link.target)));
  if (!link.working_directory.empty()) entry.SetString("Path", ToUtf8(link.working_directory));
  std::u16string icon = InstalledIconPath();
  // Without an installed icon, the program's name lets the desktop look for
  // an icon of that name.
  if (icon.empty()) icon = link.target.substr(link.target.rfind(kPathSeparator) + 1);
  entry.SetString("Icon", ToUtf8(icon));
  entry.SetString("Terminal", "false");
  // The client's windows carry this class whatever the executable is called,
  // so docks and taskbars tie them to the entry they were started from.
  entry.SetString("StartupWMClass", kDesktopWindowClass);
  return entry.Serialize();
}

int SaveDesktopLink(const std::u16string& entry_path, const DesktopLink& link) {
  const std::string path = ToUtf8(entry_path);
  // The trusted mark is set only after a complete write, and its outcome never changes the
  // returned 0.
  if (const int error = WriteWholeFile(path, FormatDesktopLink(entry_path, link), kEntryMode)) return error;
  MarkTrusted(path);
  return 0;
}

}  // namespace kavro::platform
