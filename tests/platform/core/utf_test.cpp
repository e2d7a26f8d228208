#include "platform/core/utf.h"

#include <gtest/gtest.h>

using kavro::platform::FromUtf8;
using kavro::platform::ToUtf8;

TEST(Utf, RoundTripsTextOfEveryWidth) {
  const std::u16string cases[] = {u"", u"abc", u"当前没有配置内嵌页路径", u"\U0001F3AE game", u"é\u00A0ü"};
  for (const auto& text : cases) EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

TEST(Utf, IllFormedInputBecomesReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u16string expected;
  } cases[] = {
      {"\xFF", u"\uFFFD"},         {"a\xC3", u"a\uFFFD"},  // truncated sequence at the end
      {"\xE4\xB8", u"\uFFFD"},                             // two of three bytes
      {"\xC0\xAF", u"\uFFFD"},                             // overlong slash
      {"\xED\xA0\x80", u"\uFFFD"},                         // encoded surrogate
      {"\xE4x", u"\uFFFDx"},                               // continuation missing, next byte kept
  };
  for (const auto& c : cases) EXPECT_EQ(FromUtf8(c.bytes), c.expected) << c.bytes;
  EXPECT_EQ(ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");  // lone surrogate
}
