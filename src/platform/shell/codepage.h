// Code-page conversion between byte strings and UTF-16. The ANSI code page
// (CP_ACP, CP_THREAD_ACP) is the character set of the user's locale, read from
// the environment at each call; the plain C locale counts as UTF-8, as modern
// systems take it.
#pragma once

#include <string>

#include "platform/core/types.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_THREAD_ACP = 3;
inline constexpr UINT CP_UTF8 = 65001;

inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;
inline constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;

// Converts `byte_count` bytes (-1: up to and including the terminating NUL)
// to UTF-16. With `wide_size` 0 returns the units needed; otherwise writes at
// most `wide_size` units and returns the units written. Undecodable bytes
// become U+FFFD unless MB_ERR_INVALID_CHARS is given, which fails instead.
// Failure returns 0 and sets the last error: ERROR_INVALID_PARAMETER (unknown
// code page, zero or negative count, null input), ERROR_INSUFFICIENT_BUFFER,
// ERROR_NO_UNICODE_TRANSLATION.
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR bytes, int byte_count, LPWSTR wide, int wide_size);

// The reverse. A character the code page cannot hold becomes `default_char`
// (or "?") and sets *used_default; for CP_UTF8 both must be null, and an
// unpaired surrogate becomes U+FFFD.
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int wide_count, LPSTR bytes, int byte_size,
                        LPCSTR default_char, BOOL* used_default);

namespace kavro::platform {

// The iconv name of the character set the ANSI code page stands for now.
std::string AnsiCharset();

// Tests pretend the locale's character set is `charset` (an iconv name such
// as "GBK"); an empty name restores the locale's.
void SetAnsiCharsetOverride(std::string charset);

}  // namespace kavro::platform
