/*
 * Exercises the raw resource functions against the client's built-in resource table. The tests
 * cover lookups that must fail, and the integer-id, "#number" and case-varying type-name forms
 * that must reach the same entry. They also check the layout of bitmap bytes and that those bytes
 * stay put across loads. Calls pass either a null module or AfxGetResourceHandle(), and the tests
 * expect both to reach one table. A failure is checked as a null or zero result, not as an error
 * code.
 */
#include "platform/res/resources.h"

#include <gtest/gtest.h>

namespace {

// Each case is a malformed or non-matching name or type, and each must give null rather than land
// on some entry. The what label names the case that broke, so a parser that read "137" as id 137
// would show up here.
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
      {"digits without hash are a string name", u"137", RT_BITMAP},
      {"type in digits without hash", MAKEINTRESOURCEW(137), u"2"},
      {"name with a path separator", u"../2/137", RT_BITMAP},
      {"string table is not a raw resource", MAKEINTRESOURCEW(1), RT_STRING},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindResourceW(nullptr, c.name, c.type), nullptr);
  }
  // The follow-on calls must accept the null that a failed lookup yields, so a chain such as
  // LockResource(LoadResource(nullptr, FindResourceW(...))) ends in null instead of dereferencing
  // it.
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
  EXPECT_EQ(LockResource(nullptr), nullptr);
}

// The handle points at an ordinary int, so these calls must check a handle against those they
// issued before reading through it.
TEST(RawResources, HandlesNeverGivenOutAreRefused) {
  int not_a_resource = 0;
  const auto bogus = reinterpret_cast<HRSRC>(&not_a_resource);
  EXPECT_EQ(SizeofResource(nullptr, bogus), 0u);
  EXPECT_EQ(LoadResource(nullptr, bogus), nullptr);
}

TEST(RawResources, NamesAndTypesInEveryForm) {
  const HRSRC bitmap = FindResourceW(nullptr, MAKEINTRESOURCEW(137), RT_BITMAP);
  ASSERT_NE(bitmap, nullptr);
  // The integer id, its "#137" string form and the "#2" spelling of RT_BITMAP must all return the
  // very same HRSRC, which is why handle equality is compared.
  EXPECT_EQ(FindResourceW(AfxGetResourceHandle(), u"#137", RT_BITMAP), bitmap);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(137), u"#2"), bitmap);

  const HRSRC png = FindResourceW(nullptr, MAKEINTRESOURCEW(185), u"PNG");
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(FindResourceW(nullptr, u"#185", u"png"), png) << "type names ignore ASCII case";
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(185), u"Png"), png);

  // The right id under the wrong type is not found.
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(185), RT_BITMAP), nullptr);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(137), u"PNG"), nullptr);
  // Id 128 has no bitmap entry, so a lookup must not fall back to some other id under the same
  // type.
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(128), RT_BITMAP), nullptr);
}

TEST(RawResources, BitmapBytesStartAtTheInfoHeader) {
  // The stored .bmp file's 14-byte file header is not part of the resource.
  const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(148), RT_BITMAP);
  ASSERT_NE(found, nullptr);
  const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes[0], 40);                                   // biSize
  // The width is 18 pixels at three bytes each, so a row is 54 bytes, rounded up to a multiple of
  // four as 56. The size is therefore 40 + 18 × 56 = 1048.
  EXPECT_EQ(SizeofResource(nullptr, found), 40u + 18 * 56);  // 18 rows of 54 bytes padded to 56
  // FreeResource reports FALSE, and the next check shows that the bytes are still reachable at the
  // same address afterwards.
  EXPECT_EQ(FreeResource(LoadResource(nullptr, found)), FALSE);
  // Loading again gives the same bytes: nothing is copied or freed.
  EXPECT_EQ(LockResource(LoadResource(nullptr, found)), bytes);
}

TEST(RawResources, ModuleHandlesAreNotNull) {
  EXPECT_NE(AfxGetResourceHandle(), nullptr);
  // The resource and instance handles are one non-null value, so lookups through either handle and
  // through a null module meet the same table.
  EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
}

}  // namespace
