/*
 * Tests GetVersionExW: it reports 10.0 by default, SetReportedVersion replaces the reported
 * version and returns the old one so it can be restored, and a record whose declared size is wrong
 * is refused and left untouched.
 */
#include "platform/shell/version.h"

#include <gtest/gtest.h>

using namespace kavro::platform;

TEST(Version, ReportsTenUnlessATestSetsAnotherAndChecksTheRecordSize) {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwMajorVersion, 10u);
  EXPECT_EQ(info.dwMinorVersion, 0u);

  const auto previous = SetReportedVersion({6, 1, 7601});
  ASSERT_TRUE(GetVersionExW(&info));
  EXPECT_EQ(info.dwMajorVersion, 6u);
  EXPECT_EQ(info.dwMinorVersion, 1u);
  SetReportedVersion(previous);

  OSVERSIONINFOW wrong{};
  wrong.dwOSVersionInfoSize = sizeof wrong - 4;
  EXPECT_FALSE(GetVersionExW(&wrong));
  EXPECT_EQ(wrong.dwMajorVersion, 0u);
}
