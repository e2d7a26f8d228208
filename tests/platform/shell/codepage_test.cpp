/*
 * Tests code page conversion. The UTF-8 cases of MultiByteToWideChar cover counts, the terminator,
 * embedded nulls and replacement of bad bytes. The ANSI code page follows the locale's charset,
 * with UTF-8 for the C locale and for locales that are not installed. A legacy charset override
 * encodes with a default character. The UTF-8 cases of WideCharToMultiByte cover the terminator
 * and lone surrogates. A failure returns 0 and sets GetLastError.
 */
#include "platform/shell/codepage.h"

#include <gtest/gtest.h>

#include "platform/shell/sandbox_home.h"
#include "platform/shell/win_error.h"

using namespace kavro::platform;

namespace {

// Converts through the two-call protocol (size, then data) as callers do.
std::optional<std::u16string> ToWide(UINT code_page, std::string_view bytes, int count, DWORD flags = 0) {
  // The sizing call passes no output buffer, and a result of 0 means the conversion failed, which
  // the helper reports as nullopt.
  const int needed = MultiByteToWideChar(code_page, flags, bytes.data(), count, nullptr, 0);
  if (needed == 0) return std::nullopt;
  std::u16string out(static_cast<std::size_t>(needed), u'\0');
  // The filling call must write exactly the count that the sizing call promised.
  EXPECT_EQ(MultiByteToWideChar(code_page, flags, bytes.data(), count, out.data(), needed), needed);
  return out;
}

}  // namespace

// Each invalid UTF-8 byte becomes one U+FFFD, so the truncated two-byte tail yields two
// replacements. MB_ERR_INVALID_CHARS turns replacement into failure. A count of 0 or -2 fails, and
// so does the unknown code page 1234.
TEST(CodePage, MultiByteToWideCharCountsAndReplaces) {
  struct Case {
    UINT code_page;
    std::string bytes;
    int count;
    DWORD flags;
    std::optional<std::u16string> expected;
  } cases[] = {
      {CP_UTF8, "http://a/\xE4\xB8\xAD", 12, 0, u"http://a/中"},
      {CP_UTF8, "ab", -1, 0, std::u16string(u"ab\0", 3)},  // -1 converts and counts the terminator
      {CP_UTF8, std::string("a\0b", 3), 3, 0, std::u16string(u"a\0b", 3)},
      {CP_UTF8,
       "a\xFF"
       "b",
       3, 0, u"a\uFFFDb"},
      {CP_UTF8, "a\xE4\xB8", 3, 0, u"a\uFFFD\uFFFD"},  // truncated at the end
      {CP_UTF8, "a\xFF", 2, MB_ERR_INVALID_CHARS, std::nullopt},
      {CP_UTF8, "a", 0, 0, std::nullopt},
      {CP_UTF8, "a", -2, 0, std::nullopt},
      {1234, "a", 1, 0, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToWide(c.code_page, c.bytes, c.count, c.flags), c.expected) << c.bytes;
  }
  // The error code is set even by a sizing call with no output buffer.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xFF", 1, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);

  WCHAR small[2];
  // Three units do not fit in two, and the call writes no partial result: it returns 0 with
  // ERROR_INSUFFICIENT_BUFFER.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, small, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(CodePage, AnsiCodePageIsTheLocalesCharsetWithTheCLocaleAsUtf8) {
  kavro::testing::SandboxHome env;  // restores the locale variables afterwards
  // Each of these locales, including one that is not installed, yields UTF-8. Both CP_THREAD_ACP
  // and CP_ACP follow it.
  for (const char* locale : {"C", "POSIX", "C.UTF-8", "xx_NOT.INSTALLED"}) {
    setenv("LC_ALL", locale, 1);
    EXPECT_EQ(AnsiCharset(), "UTF-8") << locale;
    EXPECT_EQ(ToWide(CP_THREAD_ACP, "\xE4\xB8\xAD\xE6\x96\x87", 6), u"中文") << locale;
    EXPECT_EQ(ToWide(CP_ACP, "\xE4\xB8\xAD", 3), u"中") << locale;
  }
}

TEST(CodePage, ALegacyCharsetDecodesAndEncodesWithTheDefaultCharacter) {
  SetAnsiCharsetOverride("GBK");
  EXPECT_EQ(ToWide(CP_THREAD_ACP, "\xD6\xD0\xCE\xC4", 4), u"中文");

  char out[16] = {};
  BOOL used = TRUE;
  EXPECT_EQ(WideCharToMultiByte(CP_THREAD_ACP, 0, u"中文", 2, out, sizeof out, nullptr, &used), 4);
  EXPECT_EQ(std::string(out, 4), "\xD6\xD0\xCE\xC4");
  // Both characters exist in GBK at two bytes each, so no default character was needed.
  EXPECT_FALSE(used);
  // A character GBK cannot hold becomes the default character.
  EXPECT_EQ(WideCharToMultiByte(CP_THREAD_ACP, 0, u"a\U0001F600b", 4, out, sizeof out, "#", &used), 3);
  EXPECT_EQ(std::string(out, 3), "a#b");
  EXPECT_TRUE(used);
  SetAnsiCharsetOverride({});
}

TEST(CodePage, WideCharToUtf8CountsTerminatorAndReplacesLoneSurrogates) {
  char out[16] = {};
  // A count of -1 includes the terminator, so the 3 bytes of the character plus 1 give 4.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"中", -1, nullptr, 0, nullptr, nullptr), 4);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"中", -1, out, sizeof out, nullptr, nullptr), 4);
  EXPECT_STREQ(out, "\xE4\xB8\xAD");
  const char16_t lone[] = {u'a', 0xD800, u'b'};
  // The lone 0xD800 becomes U+FFFD, which is 3 bytes in UTF-8, so 1 + 3 + 1 = 5.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, 3, out, sizeof out, nullptr, nullptr), 5);
  EXPECT_EQ(std::string(out, 5),
            "a\xEF\xBF\xBD"
            "b");
  BOOL used = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, sizeof out, nullptr, &used), 0);  // not allowed for UTF-8
  // Three bytes do not fit in two, so the call returns 0 and sets the error checked next.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"abc", 3, out, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}
