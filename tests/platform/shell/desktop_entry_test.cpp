/*
 * Tests desktop entry files. Parse reads keys only from the [Desktop Entry] group, trims spaces
 * around keys and values, and undoes \s, \t, \n and \\. Parse fails without that group. Serialize
 * escapes whatever Parse would otherwise change, so values read back unchanged. Exec lines are
 * quoted by JoinExecArguments and split back by SplitExec, and StripFieldCodes removes field
 * codes.
 */
#include "platform/shell/desktop_entry.h"

#include <gtest/gtest.h>

namespace {

using namespace kavro::platform;

TEST(DesktopEntry, ReadsOnlyTheMainGroupAndUndoesEscapes) {
  const auto entry = DesktopEntry::Parse(
      "# comment\n"
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name = Kavro \n"
      "Comment=\\sleading space\\ttab\\nline\\\\slash\n"
      "Hidden=true\n"
      "[Desktop Action new]\n"
      "Exec=other\n");
  ASSERT_TRUE(entry);
  // The spaces around both "=" and the value are dropped, which is why a leading space must be
  // written as \s.
  EXPECT_EQ(entry->String("Name"), "Kavro");
  EXPECT_EQ(entry->String("Comment"), " leading space\ttab\nline\\slash");
  // Exec appears only under the action group, so it is not read.
  EXPECT_FALSE(entry->String("Exec"));
  EXPECT_TRUE(entry->Boolean("Hidden", false));
  // Text without a [Desktop Entry] header does not parse.
  EXPECT_FALSE(DesktopEntry::Parse("Name=x\n"));
}

TEST(DesktopEntry, WrittenValuesReadBackUnchanged) {
  // Each value holds something that trimming or the escapes would alter if Serialize did not
  // escape it.
  const std::string values[] = {" lead", "a\\b", "multi\nline\r", "tab\t", "plain"};
  for (const auto& value : values) {
    DesktopEntry entry;
    entry.SetString("Name", value);
    const auto back = DesktopEntry::Parse(entry.Serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->String("Name"), value);
  }
}

TEST(ExecQuoting, ArgumentsSurviveQuotingAndTheStringEscapes) {
  const std::vector<std::string> args = {"/opt/My Games/kavro", "a\"b", "$HOME", "`x`", "back\\slash", "100%"};
  DesktopEntry entry;
  // The arguments pass through Exec quoting and then the string escapes, and both layers must be
  // undone in reverse order.
  entry.SetString("Exec", JoinExecArguments(args));
  const auto back = DesktopEntry::Parse(entry.Serialize());
  ASSERT_TRUE(back);
  const auto split = SplitExec(*back->String("Exec"));
  ASSERT_TRUE(split);
  ASSERT_EQ(split->size(), args.size());
  for (std::size_t i = 0; i < args.size(); ++i) EXPECT_EQ(StripFieldCodes((*split)[i]), args[i]);
}

TEST(ExecQuoting, SplitsAndKeepsFieldCodes) {
  EXPECT_EQ(SplitExec("firefox --new-window %u"), (std::vector<std::string>{"firefox", "--new-window", "%u"}));
  EXPECT_EQ(SplitExec("\"/a b/c\" \"x\\\"y\""), (std::vector<std::string>{"/a b/c", "x\"y"}));
  EXPECT_FALSE(SplitExec("\"unterminated"));
  EXPECT_TRUE(IsFileOrUrlFieldCode("%U"));
  EXPECT_FALSE(IsFileOrUrlFieldCode("%i"));
  // Here %c is removed and %% becomes %, which is how the "100%" argument above survives.
  EXPECT_EQ(StripFieldCodes("--class=%c%%1"), "--class=%1");
}

}  // namespace
