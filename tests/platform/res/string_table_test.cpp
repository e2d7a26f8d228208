/*
 * Checks the string table from two sides. At run time, LoadString fetches the file-error messages
 * by cause, and LoadStringW copies, truncates or hands out a pointer into the table. At parse
 * time, ParseStringTable reads the shipped strings.txt, comment lines, escapes, malformed lines
 * and repeated ids. A parsed table holds a strings map keyed by id and an errors list of messages.
 * Each malformed line adds an error and is left out of the map.
 */
#include "platform/res/string_table.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/res/resource_bundle.h"
#include "platform/res/resources.h"

namespace kavro::res {
namespace {

TEST(StringTable, FileErrorMessagesByCause) {
  const struct {
    UINT cause;
    std::u16string text;
  } cases[] = {
      {0, u"未发生错误。"},
      {1, u"访问 %1 时发生了未知错误。"},
      {2, u"没有找到 %1。"},
      {3, u"%1 包含错误的路径。"},
      {4, u"无法打开 %1，因为已打开过多文件。"},
      {5, u"拒绝访问 %1。"},
      {6, u"与 %1 关联的文件句柄不正确。"},
      {7, u"无法删除 %1，因为它是当前目录。"},
      {8, u"目录已满，无法创建 %1。"},
      {9, u"对 %1 进行查找失败。"},
      {10, u"访问 %1 时遇到了硬件 I/O 错误。"},
      {11, u"访问 %1 时遇到了共享冲突。"},
      {12, u"访问 %1 时遇到了锁定冲突。"},
      {13, u"访问 %1 时磁盘已满。"},
      {14, u"访问 %1 时尝试越过其结尾。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    EXPECT_EQ(LoadString(kFileErrorStringBase + c.cause), c.text);
  }
  EXPECT_EQ(LoadString(kUnnamedFileStringId), u"未命名的文件");
}

TEST(StringTable, ShippedFileHasNoRejectedLines) {
  const auto file = LookupBundle(std::string(kBundlePrefix) + "/strings.txt");
  ASSERT_TRUE(file);
  // The bundle holds raw bytes, and the parser takes text, so the bytes are viewed as chars
  // without copying.
  const auto table = ParseStringTable(std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
  // The streamed message is built only when the expectation fails, so front() is never called on
  // an empty list.
  EXPECT_TRUE(table.errors.empty()) << table.errors.front();
}

TEST(StringTable, LoadStringWCopiesAndTruncates) {
  const UINT id = kFileErrorStringBase + 2;  // "没有找到 %1。", 8 units
  char16_t buffer[32];
  // The count is in UTF-16 units, without the terminator.
  EXPECT_EQ(LoadStringW(AfxGetResourceHandle(), id, buffer, 32), 8);
  EXPECT_EQ(std::u16string(buffer), u"没有找到 %1。");

  // Room for 4 units: 3 of the text and the terminator.
  std::fill(std::begin(buffer), std::end(buffer), u'x');
  // With a size of 4, three units are copied and the fourth slot gets the terminator, so the x
  // fill never shows.
  EXPECT_EQ(LoadStringW(nullptr, id, buffer, 4), 3);
  EXPECT_EQ(std::u16string(buffer), u"没有找");

  // Room for the terminator only.
  EXPECT_EQ(LoadStringW(nullptr, id, buffer, 1), 0);
  EXPECT_EQ(buffer[0], u'\0');
}

TEST(StringTable, LoadStringWWithZeroMaxGivesAPointerIntoTheTable) {
  LPCWSTR text = nullptr;
  // With a size of 0, the buffer argument receives a pointer to the stored text instead of a copy.
  // That text is not terminated, so the string is built from the returned length.
  const int length = LoadStringW(nullptr, kFileErrorStringBase + 5, reinterpret_cast<LPWSTR>(&text), 0);
  ASSERT_EQ(length, 8);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text, length), u"拒绝访问 %1。");
}

TEST(StringTable, MissingIdFailsCleanly) {
  char16_t buffer[8] = u"keep";
  // A missing id still writes a terminator, which clears the old "keep" text, and returns 0.
  EXPECT_EQ(LoadStringW(nullptr, 12345, buffer, 8), 0);
  EXPECT_EQ(buffer[0], u'\0');
  EXPECT_EQ(LoadStringW(nullptr, 12345, nullptr, 8), 0);
  // A negative size returns 0 even for an id that exists.
  EXPECT_EQ(LoadStringW(nullptr, kFileErrorStringBase + 2, buffer, -1), 0);
  EXPECT_FALSE(LoadString(12345));
  EXPECT_FALSE(LoadString(kFileErrorStringBase + 15));
}

TEST(StringTableParser, EntriesCommentsAndEscapes) {
  const auto table = ParseStringTable(
      "# comment\n"
      "\n"
      "1\tplain\n"
      "2\tline\\nbreak and \\\\ and \\ttab\r\n"
      "3\t\n"
      "65535\t最后");
  // An empty value after the tab is a valid empty string, and the CR before a CRLF line end is
  // dropped. The last line is read without a newline, and 65535 is the highest id accepted, while
  // 65536 is rejected below.
  EXPECT_TRUE(table.errors.empty());
  EXPECT_EQ(table.strings.size(), 4u);
  EXPECT_EQ(table.strings.at(1), u"plain");
  EXPECT_EQ(table.strings.at(2), u"line\nbreak and \\ and \ttab");
  EXPECT_EQ(table.strings.at(3), u"");
  EXPECT_EQ(table.strings.at(65535), u"最后");
}

TEST(StringTableParser, MalformedLinesAreReportedAndLeftOut) {
  const struct {
    const char* line;
  } cases[] = {
      {"12 no tab"},
      {"\tno id"},
      {"x1\tletters"},
      {"1x\ttrailing letters"},
      {"-1\tnegative"},
      {"65536\ttoo large"},
      {"99999999999999999999\toverflow"},
      {"7\tbad \\q escape"},
      {"7\ttrailing backslash\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each bad line follows a good line for id 5. This shows that exactly one error is added, only
    // that line is dropped, and parsing goes on around it.
    const auto table = ParseStringTable(std::string("5\tkept\n") + c.line + "\n");
    EXPECT_EQ(table.errors.size(), 1u);
    EXPECT_EQ(table.strings.size(), 1u);
    EXPECT_EQ(table.strings.at(5), u"kept");
  }
}

TEST(StringTableParser, FirstEntryOfARepeatedIdWins) {
  const auto table = ParseStringTable("9\tfirst\n9\tsecond\n");
  EXPECT_EQ(table.strings.at(9), u"first");
  ASSERT_EQ(table.errors.size(), 1u);
  EXPECT_NE(table.errors[0].find("line 2"), std::string::npos);
}

}  // namespace
}  // namespace kavro::res
