// The common-controls start-up call: which requests it takes, what it
// records, and that the window manager's reset forgets it.
#include <gtest/gtest.h>

#include "platform/core/common_controls.h"
#include "platform/core/window_manager.h"

namespace {

using kavro::platform::CommonControlsRegistered;

class CommonControls : public ::testing::Test {
 protected:
  void SetUp() override { kavro::platform::ResetWindowManager(); }
  void TearDown() override { kavro::platform::ResetWindowManager(); }
};

// The cases show what an accepted request looks like: a size of exactly 8 and flags within 0xFFFF.
// A request with no flags at all is accepted, while any bit from 0x10000 up refuses the whole
// request.
TEST_F(CommonControls, OnlyAWellFormedRequestRegistersItsSets) {
  struct Case {
    const char* what;
    DWORD size;
    DWORD icc;
    BOOL result;
  };
  const Case cases[] = {
      {"the Windows 95 sets", 8, ICC_WIN95_CLASSES, TRUE},
      {"every known set", 8, 0xFFFF, TRUE},
      {"no set at all", 8, 0, TRUE},
      {"size 0", 0, ICC_WIN95_CLASSES, FALSE},
      {"size one short", 7, ICC_WIN95_CLASSES, FALSE},
      {"size one over", 9, ICC_WIN95_CLASSES, FALSE},
      {"an unknown bit with known ones", 8, ICC_WIN95_CLASSES | 0x10000, FALSE},
      {"the top bit", 8, 0x80000000, FALSE},
  };
  for (const Case& c : cases) {
    // Resetting for each case keeps sets registered by an earlier case from satisfying this case's
    // check.
    kavro::platform::ResetWindowManager();
    const INITCOMMONCONTROLSEX request{c.size, c.icc};
    EXPECT_EQ(InitCommonControlsEx(&request), c.result) << c.what;
    // A refused request registers nothing, not even its known sets.
    EXPECT_EQ(CommonControlsRegistered(ICC_WIN95_CLASSES), c.result && (c.icc & ICC_WIN95_CLASSES) != 0) << c.what;
  }
  EXPECT_EQ(InitCommonControlsEx(nullptr), FALSE);
}

TEST_F(CommonControls, SetsAccumulateUntilTheWindowManagerResets) {
  // The query asks whether every given bit is registered, so an empty set answers true even before
  // any registration.
  EXPECT_TRUE(CommonControlsRegistered(0));
  EXPECT_FALSE(CommonControlsRegistered(ICC_BAR_CLASSES));
  const INITCOMMONCONTROLSEX bars{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
  const INITCOMMONCONTROLSEX links{sizeof(INITCOMMONCONTROLSEX), ICC_LINK_CLASS};
  ASSERT_TRUE(InitCommonControlsEx(&bars));
  ASSERT_TRUE(InitCommonControlsEx(&links));
  EXPECT_TRUE(CommonControlsRegistered(ICC_BAR_CLASSES | ICC_LINK_CLASS));
  // Tab classes were never requested, so a query that names them together with bar classes fails.
  EXPECT_FALSE(CommonControlsRegistered(ICC_BAR_CLASSES | ICC_TAB_CLASSES)) << "only the sets asked for";
  // The reset clears the recorded sets along with the windows.
  kavro::platform::ResetWindowManager();
  EXPECT_FALSE(CommonControlsRegistered(ICC_BAR_CLASSES));
}

}  // namespace
