/*
 * Checks that AfxMessageBox captions each box with the app identity's name. When the caller gives
 * no icon, it adds exclamation for OK button sets and question for Yes/No sets; an icon the caller
 * gives is kept as is.
 */
#include "platform/afx/app_message_box.h"

#include <gtest/gtest.h>

using namespace kavro::platform;

TEST(AppMessageBox, CaptionIsTheAppNameAndIconsDefaultByButtons) {
  kavro::afx::CurrentAppIdentity().name = u"kavro-demo";
  // Drains boxes recorded earlier so the count covers only this loop.
  TakeShownMessageBoxes();
  struct Case {
    UINT type;
    UINT expected;
  } cases[] = {
      {MB_OK, MB_OK | MB_ICONEXCLAMATION},
      {MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
      {MB_YESNO, MB_YESNO | MB_ICONQUESTION},
      {MB_YESNOCANCEL, MB_YESNOCANCEL | MB_ICONQUESTION},
      {MB_OK | MB_ICONINFORMATION, MB_OK | MB_ICONINFORMATION},  // the caller's icon stays
  };
  for (const auto& c : cases) AfxMessageBox(u"text", c.type);
  auto shown = TakeShownMessageBoxes();
  ASSERT_EQ(shown.size(), std::size(cases));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].caption, u"kavro-demo");
    EXPECT_EQ(shown[i].type, cases[i].expected) << i;
  }
}
