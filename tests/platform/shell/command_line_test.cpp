#include "platform/shell/command_line.h"

#include <gtest/gtest.h>

namespace {

using kavro::platform::QuoteCommandLineArgument;
using kavro::platform::SplitCommandLine;
using Args = std::vector<std::u16string>;

TEST(SplitCommandLine, FollowsTheRuntimeRules) {
  const struct {
    std::u16string line;
    Args args;
  } cases[] = {
      {u"prog a b", {u"prog", u"a", u"b"}},
      {u"  prog\t a  ", {u"prog", u"a"}},
      {u"\"C:\\Program Files\\b.exe\" x", {u"C:\\Program Files\\b.exe", u"x"}},
      // The program takes no escapes: a backslash before its closing quote stays.
      {u"\"a\\\" b", {u"a\\", u"b"}},
      {u"p \"a b\" c", {u"p", u"a b", u"c"}},
      {u"p a\\\\b", {u"p", u"a\\\\b"}},          // backslashes not before a quote are literal
      {u"p a\\\"b", {u"p", u"a\"b"}},            // 2n+1 backslashes: n and a literal quote
      {u"p \"a\\\\\" b", {u"p", u"a\\", u"b"}},  // 2n backslashes: n and the group closes
      {u"p \"a\"\"b\"", {u"p", u"a\"b"}},        // doubled quote inside a group
      {u"p \"\"", {u"p", u""}},                  // an empty argument
      {u"p a\"b c\"d", {u"p", u"ab cd"}},        // a group inside a word
      {u"p \"unterminated arg", {u"p", u"unterminated arg"}},
      {u"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.line), c.args) << std::string(c.line.begin(), c.line.end());
  }
}

TEST(QuoteCommandLineArgument, SurvivesTheSplitAsOneArgument) {
  const std::u16string awkward[] = {
      u"http://example.com/a?b=1&c=2",
      u"http://example.com/a b c",
      u"-new-instance --kiosk",
      u"",
      u"\"",
      u"ends with backslash\\",
      u"ends with two\\\\",
      u"quote \\\" after backslash",
      u"tab\there",
      u"line\nbreak",
      u"\\\\server\\share",
      u"中文 地址",
  };
  for (const auto& arg : awkward) {
    const Args split = SplitCommandLine(u"prog " + QuoteCommandLineArgument(arg) + u" last");
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[1], arg);
    EXPECT_EQ(split[2], u"last");
  }
}

TEST(QuoteCommandLineArgument, LeavesPlainArgumentsBare) {
  EXPECT_EQ(QuoteCommandLineArgument(u"http://example.com/x?y=1"), u"http://example.com/x?y=1");
  EXPECT_EQ(QuoteCommandLineArgument(u"a b"), u"\"a b\"");
}

}  // namespace
