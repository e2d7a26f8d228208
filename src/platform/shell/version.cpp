/*
 * Reports a settable OS version through GetVersionExW. It defaults to the ReportedVersion values,
 * and tests swap in another version.
 */
#include "platform/shell/version.h"

#include <utility>

#include "platform/shell/win_error.h"

// Five 4-byte fields plus 128 two-byte characters: 20 + 256 = 276.
static_assert(sizeof(OSVERSIONINFOW) == 276, "the record's size is part of the calling convention");

namespace kavro::platform {
namespace {

ReportedVersion& Current() {
  static ReportedVersion version;
  return version;
}

}  // namespace

// Returns the old value, so a test can restore it afterwards.
ReportedVersion SetReportedVersion(ReportedVersion version) { return std::exchange(Current(), version); }

ReportedVersion CurrentReportedVersion() { return Current(); }

}  // namespace kavro::platform

BOOL GetVersionExW(LPOSVERSIONINFOW info) {
  // A size field that is too large is rejected too; only the exact size passes.
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const auto version = kavro::platform::CurrentReportedVersion();
  info->dwMajorVersion = version.major;
  info->dwMinorVersion = version.minor;
  info->dwBuildNumber = version.build;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  info->szCSDVersion[0] = u'\0';
  return TRUE;
}
