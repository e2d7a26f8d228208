/*
 * Checks CString search, slicing, Format, and buffer editing, where every index and length counts
 * UTF-16 code units.
 */
#include "platform/afx/cstring.h"

#include <gtest/gtest.h>

TEST(CString, SearchAndSlicesCountUtf16Units) {
  CString s(u"http://x/?spid||123shortCutName||名字");
  EXPECT_EQ(s.Find(u"spid||"), 10);
  EXPECT_EQ(s.Find(u"missing"), -1);
  EXPECT_EQ(s.Find(u"spid||", 11), -1);
  EXPECT_EQ(s.Mid(16, 3), CString(u"123"));
  EXPECT_EQ(s.Right(2), CString(u"名字"));
  // Counts out of range are clamped: a count that is too large gives the whole string or an empty
  // one, and a negative count gives an empty one.
  EXPECT_EQ(s.Left(100), s);
  EXPECT_EQ(s.Mid(100), CString());
  EXPECT_EQ(s.Left(-3), CString());
}

TEST(CString, FormatSupportsTheUsedConversions) {
  struct Case {
    CString out;
    std::u16string expected;
  };
  CString a, b, c, d;
  a.Format(u"openFileFail: %s  m_cause:%d", u"没有找到 x。", 2);
  b.Format(u"%s%s", u"/opt/", u"kavro");
  c.Format(u"[%5d|%-3s|%x|%%|%c]", -42, u"ab", 255u, u'Z');
  // %.3s keeps three units, and a null %s argument prints "(null)".
  d.Format(u"%.3s%s", u"abcdef", nullptr);
  Case cases[] = {
      {a, u"openFileFail: 没有找到 x。  m_cause:2"}, {b, u"/opt/kavro"}, {c, u"[  -42|ab |ff|%|Z]"}, {d, u"abc(null)"}};
  for (const auto& k : cases) EXPECT_EQ(k.out.str(), k.expected);
}

TEST(CString, BuffersAndEditing) {
  CString s;
  LPWSTR buf = s.GetBuffer(8);
  buf[0] = u'h';
  buf[1] = u'i';
  buf[2] = 0;
  s.ReleaseBuffer();
  EXPECT_EQ(s, u"hi");
  s += u" there";
  // Replace returns how many replacements it made: the two "e"s of "there".
  EXPECT_EQ(s.Replace(u"e", u"E"), 2);
  EXPECT_EQ(s, u"hi thErE");
  s.Truncate(2);
  EXPECT_EQ(s.CompareNoCase(u"HI"), 0);
  EXPECT_NE(s.CompareNoCase(u"HIX"), 0);
}
