// The Run key over the user's own autostart folder: a value NAME is the
// Desktop Entry NAME.desktop that the desktop session starts when this user
// logs in. Starting at login needs no administrator on a Linux desktop, so
// the folder is the user's, $XDG_CONFIG_HOME/autostart.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/core/app_identity.h"
#include "platform/core/utf.h"
#include "platform/shell/command_line.h"
#include "platform/shell/desktop_entry.h"
#include "platform/shell/file_io.h"
#include "platform/shell/platform_paths.h"
#include "platform/shell/registry.h"
#include "platform/shell/registry_key.h"

namespace kavro::platform::registry {
namespace {

std::string AutostartFolder() { return ToUtf8(ConfigHomeDirectory()) + "/autostart"; }

// Whether the session would start the entry at login: desktops honour both
// the standard Hidden key and GNOME's switch, which their session settings
// write to turn an entry off without deleting it.
bool SessionStarts(const DesktopEntry& entry) {
  return !entry.Boolean("Hidden", false) && entry.Boolean("X-GNOME-Autostart-enabled", true);
}

bool InCallersGroups(gid_t gid) {
  if (gid == getegid()) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = getgroups(count, groups.data());
  for (int i = 0; i < got; ++i) {
    if (groups[static_cast<std::size_t>(i)] == gid) return true;
  }
  return false;
}

// Whether the caller may write into the folder, judged by its mode bits for
// everybody, the superuser included (see registry.h), by the kernel's own
// check for everybody else, and by the file system's read-only flag.
LSTATUS CheckWritable(const std::string& folder) {
  std::string path = folder;
  struct stat st {};
  while (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return ErrorFromErrno(errno);
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos || path == "/") return ERROR_PATH_NOT_FOUND;
    path = slash == 0 ? "/" : path.substr(0, slash);
  }
  if (!S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
  const uid_t uid = geteuid();
  mode_t write_bit = 0;
  if (uid == 0) {
    write_bit = S_IWUSR | S_IWGRP | S_IWOTH;
  } else if (st.st_uid == uid) {
    write_bit = S_IWUSR;
  } else if (InCallersGroups(st.st_gid)) {
    write_bit = S_IWGRP;
  } else {
    write_bit = S_IWOTH;
  }
  if ((st.st_mode & write_bit) == 0) return ERROR_ACCESS_DENIED;
  if (uid != 0 && faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return ERROR_ACCESS_DENIED;
  struct statvfs fs {};
  if (statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

// A value name becomes a file name: it must be one.
bool IsUsableName(std::u16string_view name) {
  return !name.empty() && name != u"." && name != u".." && name.find(u'/') == std::u16string_view::npos &&
         name.find(u'\0') == std::u16string_view::npos && name.size() <= 200;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The arguments of a value's command. The Run key holds program paths
// unquoted, spaces and all, so an unquoted absolute path is one program: the
// whole text when it names a file (or when no shorter piece of it does),
// else its longest leading piece that names a file, followed by arguments.
// Anything else is a command line.
std::vector<std::string> CommandArguments(std::u16string_view command) {
  const std::string whole = ToUtf8(command);
  std::vector<std::string> args;
  auto add_split = [&](std::u16string_view line) {
    for (auto& arg : SplitCommandLine(line)) args.push_back(ToUtf8(arg));
  };
  if (whole.empty() || whole.front() != '/') {
    add_split(command);
    return args;
  }
  if (IsFile(whole)) return {whole};
  for (std::size_t end = command.rfind(u' '); end != std::u16string_view::npos && end > 0;
       end = command.rfind(u' ', end - 1)) {
    const std::string program = ToUtf8(command.substr(0, end));
    if (IsFile(program)) {
      args.push_back(program);
      const auto rest = SplitCommandLine(u"x " + std::u16string(command.substr(end + 1)));
      for (std::size_t i = 1; i < rest.size(); ++i) args.push_back(ToUtf8(rest[i]));
      return args;
    }
  }
  return {whole};
}

// The entry's command as the Run key shows it: a lone program unquoted,
// otherwise in command-line form. Field codes have nothing to stand for here.
std::u16string CommandFromExec(const std::string& exec) {
  const auto split = SplitExec(exec);
  if (!split) return FromUtf8(exec);
  std::vector<std::u16string> args;
  for (const auto& arg : *split) {
    std::string plain = StripFieldCodes(arg);
    if (plain.empty() && !arg.empty()) continue;
    args.push_back(FromUtf8(plain));
  }
  if (args.size() == 1) return args[0];
  std::u16string line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i == 0) {
      line += args[0].find_first_of(u" \t") == std::u16string::npos ? args[0] : QuoteCommandLineProgram(args[0]);
    } else {
      line += u' ';
      line += QuoteCommandLineArgument(args[i]);
    }
  }
  return line;
}

class AutostartKey final : public OpenKey {
 public:
  explicit AutostartKey(std::string folder) : m_folder(std::move(folder)) {}

  LSTATUS Query(std::u16string_view name, Value& value) override {
    if (!IsUsableName(name)) return ERROR_FILE_NOT_FOUND;
    const auto text = ReadWholeFile(EntryPath(name));
    if (!text) return errno == ENOENT || errno == ENOTDIR ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno);
    const auto entry = DesktopEntry::Parse(*text);
    // An entry the session will not start is no value: the check mark must
    // say what happens at the next login.
    if (!entry || !SessionStarts(*entry)) return ERROR_FILE_NOT_FOUND;
    const auto exec = entry->String("Exec");
    if (!exec) return ERROR_FILE_NOT_FOUND;
    value.type = REG_SZ;
    value.data = DataFromString(CommandFromExec(*exec));
    return ERROR_SUCCESS;
  }

  LSTATUS Set(std::u16string_view name, DWORD type, std::span<const BYTE> data) override {
    if (!IsUsableName(name)) return ERROR_INVALID_PARAMETER;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_INVALID_PARAMETER;
    const std::u16string command = StringFromData(data);
    const auto args = CommandArguments(command);
    if (args.empty()) return ERROR_INVALID_PARAMETER;
    DesktopEntry entry;
    entry.SetString("Type", "Application");
    entry.SetString("Name", ToUtf8(name));
    entry.SetString("Exec", JoinExecArguments(args));
    entry.SetString("StartupWMClass", kDesktopWindowClass);
    entry.SetString("X-GNOME-Autostart-enabled", "true");
    if (const int error = WriteWholeFile(EntryPath(name), entry.Serialize(), 0644)) return ErrorFromErrno(error);
    return ERROR_SUCCESS;
  }

  LSTATUS Delete(std::u16string_view name) override {
    if (!IsUsableName(name)) return ERROR_FILE_NOT_FOUND;
    if (unlink(EntryPath(name).c_str()) != 0) {
      return errno == ENOENT || errno == ENOTDIR ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno);
    }
    return ERROR_SUCCESS;
  }

 private:
  std::string EntryPath(std::u16string_view name) const { return m_folder + "/" + ToUtf8(name) + ".desktop"; }

  std::string m_folder;
};

}  // namespace

std::unique_ptr<OpenKey> OpenAutostartKey(bool for_write, LSTATUS& error) {
  std::string folder = AutostartFolder();
  error = for_write ? CheckWritable(folder) : ERROR_SUCCESS;
  if (error != ERROR_SUCCESS) return nullptr;
  return std::make_unique<AutostartKey>(std::move(folder));
}

}  // namespace kavro::platform::registry
