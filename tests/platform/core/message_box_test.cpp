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
