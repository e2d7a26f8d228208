#include "platform/res/resources.h"

#include <gtest/gtest.h>

namespace {

TEST(RawResources, MissingResourcesFailCleanly) {
  const struct {
    const char* what;
    LPCWSTR name;
    LPCWSTR type;
  } cases[] = {
      {"unknown bitmap id", MAKEINTRESOURCEW(9999), RT_BITMAP},
      {"unknown string type", MAKEINTRESOURCEW(185), u"JPEG"},
      {"null name", nullptr, RT_BITMAP},
      {"null type", MAKEINTRESOURCEW(137), nullptr},
      {"empty name", u"", RT_BITMAP},
      {"hash without number", u"#", RT_BITMAP},
      {"hash with letters", u"#13x", RT_BITMAP},
      {"hash out of range", u"#99999", RT_BITMAP},
      {"name with a path separator", u"../2/137", RT_BITMAP},
      {"string table is not a raw resource", MAKEINTRESOURCEW(1), RT_STRING},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindResourceW(nullptr, c.name, c.type), nullptr);
  }
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
  EXPECT_EQ(LockResource(nullptr), nullptr);
}

TEST(RawResources, HandlesNeverGivenOutAreRefused) {
  int not_a_resource = 0;
  const auto bogus = reinterpret_cast<HRSRC>(&not_a_resource);
  EXPECT_EQ(SizeofResource(nullptr, bogus), 0u);
  EXPECT_EQ(LoadResource(nullptr, bogus), nullptr);
}

TEST(RawResources, ModuleHandlesAreNotNull) {
  EXPECT_NE(AfxGetResourceHandle(), nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
}

}  // namespace
