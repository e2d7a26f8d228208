// The operating-system version the process is told. Linux desktops have no
// version of the designed platform; the layer reports 10.0, the first version
// whose behaviour the client treats as current, unless a test sets another.
#pragma once

#include "platform/core/types.h"

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};
using LPOSVERSIONINFOW = OSVERSIONINFOW*;

inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

// Fills the record; FALSE (record untouched beyond its size field) when its
// size field is not sizeof(OSVERSIONINFOW).
BOOL GetVersionExW(LPOSVERSIONINFOW info);

namespace kavro::platform {

struct ReportedVersion {
  DWORD major = 10;
  DWORD minor = 0;
  DWORD build = 19045;
};

// Tests make the process believe it runs on another version; returns the
// previous one.
ReportedVersion SetReportedVersion(ReportedVersion version);
ReportedVersion CurrentReportedVersion();

}  // namespace kavro::platform
