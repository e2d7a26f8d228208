#include "platform/core/message_box.h"

#include <gtest/gtest.h>

using namespace kavro::platform;

TEST(MessageBox, HeadlessBoxesAreRecordedAndAnsweredByTheResponder) {
  TakeShownMessageBoxes();
  EXPECT_EQ(MessageBoxW(nullptr, u"a", u"c", MB_YESNO), IDYES);  // no responder: first button
  auto previous = SetMessageBoxResponder([](const MessageBoxRequest& r) { return r.text == u"b" ? IDNO : IDOK; });
  EXPECT_EQ(MessageBoxW(nullptr, u"b", u"", MB_YESNO), IDNO);
  SetMessageBoxResponder(previous);
  auto shown = TakeShownMessageBoxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].caption, u"c");
  EXPECT_EQ(shown[1].type, MB_YESNO);
  EXPECT_TRUE(TakeShownMessageBoxes().empty());
}

TEST(MessageBox, OnlyTheLatestBoxesAreKeptForWhoeverAsks) {
  // A client asks the same question at every visit to the game, for as long
  // as it runs: the record of what was shown must not grow with it.
  TakeShownMessageBoxes();
  constexpr int kShown = 1000;
  for (int i = 0; i < kShown; ++i) MessageBoxW(nullptr, std::u16string(1, char16_t(u'0' + i % 10)).c_str(), u"", MB_OK);
  const auto shown = TakeShownMessageBoxes();
  ASSERT_EQ(shown.size(), 64u);
  EXPECT_EQ(shown.back().text, u"9") << "the last one shown";
  EXPECT_EQ(shown.front().text, std::u16string(1, char16_t(u'0' + (kShown - 64) % 10)));
}
