/*
 * Converts between byte strings and UTF-16 with iconv, behind the Windows-style
 * MultiByteToWideChar and WideCharToMultiByte. CharsetOf maps a code page to an iconv charset
 * name. Decode and Encode run iconv in fixed-size chunks and deal with bad input where it occurs.
 * The two exported functions check their arguments, measure or copy the result, and report
 * failures through SetLastError. The ANSI charset is read from the environment's locale on each
 * call unless a test has set an override.
 */
#include "platform/shell/codepage.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/core/utf.h"
#include "platform/shell/win_error.h"

namespace kavro::platform {
namespace {

// iconv is asked for UTF-16 in the machine's byte order and without a BOM, so its output can be
// read directly as char16_t.
constexpr const char* kUtf16Native = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr char16_t kReplacement = 0xFFFD;

std::string& CharsetOverride() {
  static std::string charset;
  return charset;
}

class Iconv {
 public:
  Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(m_cd);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  // iconv_open reports failure as (iconv_t)-1, for example for a charset name iconv does not know.
  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

std::optional<std::string> CharsetOf(UINT code_page) {
  switch (code_page) {
    case CP_ACP:
    case CP_THREAD_ACP:
      return AnsiCharset();
    case CP_UTF8:
      return std::string("UTF-8");
    default:
      return std::nullopt;
  }
}

// Decodes all of `in`; nullopt when `strict` and a byte sequence is invalid.
std::optional<std::u16string> Decode(const std::string& charset, std::string_view in, bool strict) {
  Iconv cd(kUtf16Native, charset.c_str());
  if (!cd.ok()) return std::nullopt;
  std::u16string out;
  char16_t chunk[256];
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  while (src_left > 0) {
    char* dst = reinterpret_cast<char*>(chunk);
    std::size_t dst_left = sizeof(chunk);
    const std::size_t result = iconv(cd.get(), &src, &src_left, &dst, &dst_left);
    out.append(chunk, (sizeof(chunk) - dst_left) / sizeof(char16_t));
    // E2BIG only means the chunk is full: whatever was converted has been appended, and the loop
    // resumes where iconv stopped.
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // An invalid or truncated sequence: one replacement character for its
    // first byte, then carry on behind it.
    if (strict) return std::nullopt;
    out.push_back(kReplacement);
    ++src;
    --src_left;
    // Resets iconv's conversion state before resuming; for example, the UTF-8 bytes 41 FF 42
    // decode leniently to A, U+FFFD, B.
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

std::optional<std::string> Encode(const std::string& charset, std::u16string_view in, std::string_view fallback,
                                  bool& used_fallback) {
  Iconv cd(charset.c_str(), kUtf16Native);
  if (!cd.ok()) return std::nullopt;
  std::string out;
  char chunk[512];
  char* src = reinterpret_cast<char*>(const_cast<char16_t*>(in.data()));
  std::size_t src_left = in.size() * sizeof(char16_t);
  while (src_left > 0) {
    char* dst = chunk;
    std::size_t dst_left = sizeof(chunk);
    const std::size_t result = iconv(cd.get(), &src, &src_left, &dst, &dst_left);
    out.append(chunk, sizeof(chunk) - dst_left);
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // A character the code page cannot hold, or an unpaired surrogate.
    out.append(fallback);
    used_fallback = true;
    const auto* unit = reinterpret_cast<const char16_t*>(src);
    // A surrogate pair is skipped as a whole, so one character the charset cannot hold gives one
    // fallback, not two; anything else skips a single unit.
    const bool pair = src_left >= 4 && unit[0] >= 0xD800 && unit[0] <= 0xDBFF && unit[1] >= 0xDC00 && unit[1] <= 0xDFFF;
    const std::size_t skip = pair ? 4 : 2;
    src += std::min(skip, src_left);
    src_left -= std::min(skip, src_left);
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

std::string AnsiCharset() {
  if (!CharsetOverride().empty()) return CharsetOverride();
  // The locale the environment names now, without touching the process's own
  // locale; a locale that is not installed falls back to C.
  locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  std::string charset = locale ? nl_langinfo_l(CODESET, locale) : "ANSI_X3.4-1968";
  if (locale) freelocale(locale);
  // ANSI_X3.4-1968 is glibc's name for the ASCII codeset of the C locale; it and its aliases are
  // treated as UTF-8.
  if (charset.empty() || charset == "ANSI_X3.4-1968" || charset == "ASCII" || charset == "US-ASCII") return "UTF-8";
  return charset;
}

void SetAnsiCharsetOverride(std::string charset) { CharsetOverride() = std::move(charset); }

}  // namespace kavro::platform

int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR bytes, int byte_count, LPWSTR wide, int wide_size) {
  using namespace kavro::platform;
  const auto charset = CharsetOf(code_page);
  if (!charset || bytes == nullptr || byte_count == 0 || byte_count < -1 || wide_size < 0 ||
      (wide_size > 0 && wide == nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  // With -1 the terminator is converted too and counted in the result.
  const std::size_t length = byte_count == -1 ? std::strlen(bytes) + 1 : static_cast<std::size_t>(byte_count);
  // MB_ERR_INVALID_CHARS selects strict decoding, where any bad sequence fails the whole call with
  // ERROR_NO_UNICODE_TRANSLATION.
  const auto text = Decode(*charset, std::string_view(bytes, length), (flags & MB_ERR_INVALID_CHARS) != 0);
  if (!text) return Fail(ERROR_NO_UNICODE_TRANSLATION);
  // The whole text is converted before the size check, so a size query returns exactly the count
  // that a second call with a buffer will write.
  if (wide_size == 0) return static_cast<int>(text->size());
  // The buffer must hold the whole result; nothing is written when it is too small.
  if (text->size() > static_cast<std::size_t>(wide_size)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  text->copy(wide, text->size());
  return static_cast<int>(text->size());
}

int WideCharToMultiByte(UINT code_page, DWORD /*flags*/, LPCWSTR wide, int wide_count, LPSTR bytes, int byte_size,
                        LPCSTR default_char, BOOL* used_default) {
  using namespace kavro::platform;
  const auto charset = CharsetOf(code_page);
  if (!charset || wide == nullptr || wide_count == 0 || wide_count < -1 || byte_size < 0 ||
      (byte_size > 0 && bytes == nullptr) || (code_page == CP_UTF8 && (default_char || used_default))) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  const std::size_t length =
      wide_count == -1 ? std::u16string_view(wide).size() + 1 : static_cast<std::size_t>(wide_count);
  const std::u16string_view text(wide, length);
  std::string out;
  bool used = false;
  // UTF-8 bypasses iconv and goes through ToUtf8, so used stays false. Other charsets go through
  // Encode, which takes only the first byte of default_char as the fallback.
  if (*charset == "UTF-8") {
    out = ToUtf8(text);
  } else {
    auto encoded = Encode(*charset, text, default_char ? std::string_view(default_char, 1) : "?", used);
    // Encode fails only when iconv cannot open the charset, and that is reported as an invalid
    // parameter.
    if (!encoded) return Fail(ERROR_INVALID_PARAMETER);
    out = std::move(*encoded);
  }
  if (used_default) *used_default = used ? TRUE : FALSE;
  if (byte_size == 0) return static_cast<int>(out.size());
  if (out.size() > static_cast<std::size_t>(byte_size)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  out.copy(bytes, out.size());
  return static_cast<int>(out.size());
}
