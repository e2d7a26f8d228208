/*
 * Tests CFile against a temporary folder that mkdtemp makes for each test and TearDown removes.
 * The folder holds data.bin, which contains the ten bytes "0123456789". Reading, seeking and
 * measuring are checked on that file. Failed opens must report a CFileException cause and the
 * path, both through an out parameter and through a throwing constructor. The static
 * errno-to-cause mapping and the string-table messages are checked without touching the
 * filesystem.
 */
#include "platform/afx/file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/core/utf.h"

using kavro::platform::FromUtf8;

namespace {

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavro-file-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    std::ofstream(dir / "data.bin", std::ios::binary) << "0123456789";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Converts a path in the folder to the UTF-16 form that CFile::Open takes.
  std::u16string Path(const std::string& name) const { return FromUtf8((dir / name).string()); }

  std::filesystem::path dir;
};

}  // namespace

TEST_F(FileTest, ReadsSeeksAndMeasures) {
  CFile file;
  ASSERT_TRUE(file.Open(Path("data.bin").c_str(), CFile::modeRead | CFile::shareDenyNone));
  EXPECT_EQ(file.GetLength(), 10u);
  char buffer[16] = {};
  EXPECT_EQ(file.Read(buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_EQ(file.GetLength(), 10u);  // measuring keeps the position
  EXPECT_EQ(file.Seek(7, CFile::begin), 7u);
  EXPECT_EQ(file.Read(buffer, 16), 3u);  // short only at the end
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(file.Read(buffer, 16), 0u);
  // Seeking from the end: 10 − 2 = 8.
  EXPECT_EQ(file.Seek(-2, CFile::end), 8u);
  EXPECT_EQ(file.Seek(20, CFile::begin), 20u);  // past the end is allowed; reading there gives nothing
  EXPECT_EQ(file.Read(buffer, 1), 0u);
  try {
    // A negative absolute position throws with cause badSeek instead of returning a position.
    file.Seek(-1, CFile::begin);
    FAIL() << "seeking before the start must throw";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::badSeek);
  }
  file.Close();
  // After Close, Read and GetLength throw rather than return 0.
  EXPECT_THROW(file.Read(buffer, 1), CFileException);
  EXPECT_THROW(file.GetLength(), CFileException);
}

TEST_F(FileTest, OpenFailuresCarryTheirCauseAndPath) {
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    std::string name;
    int cause;
  } cases[] = {
      {"missing.bin", CFileException::fileNotFound},
      {"data.bin/child", CFileException::badPath},  // a file used as a folder
      {"folder", CFileException::accessDenied},     // a folder is not a file
      {std::string(300, 'n'), CFileException::badPath},
  };
  for (const auto& c : cases) {
    CFile file;
    CFileException error;
    // Given an error object, Open returns FALSE and fills m_cause and m_strFileName instead of
    // throwing. The 300-unit name is too long for one path component, so it reports badPath.
    EXPECT_FALSE(file.Open(Path(c.name).c_str(), CFile::modeRead | CFile::shareDenyNone, &error));
    EXPECT_EQ(error.m_cause, c.cause) << c.name;
    EXPECT_EQ(error.m_strFileName.str(), Path(c.name));
    EXPECT_FALSE(file.IsOpen());
  }
  try {
    CFile thrown(Path("missing.bin").c_str(), CFile::modeRead);
    FAIL() << "the opening constructor must throw";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  }
}

TEST(FileException, ErrnoMapsToTheDocumentedCauses) {
  struct Case {
    int error_number;
    int cause;
  } cases[] = {
      {0, 0},      {ENOENT, 2},  {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {EMFILE, 4},  {ENFILE, 4}, {EACCES, 5},
      {EPERM, 5},  {EROFS, 5},   {EISDIR, 5},   {EBADF, 6},        {ESPIPE, 9},  {EIO, 10},   {ETXTBSY, 11},
      {EBUSY, 11}, {ENOLCK, 12}, {EDEADLK, 12}, {ENOSPC, 13},      {EDQUOT, 13}, {EFBIG, 13}, {EPROTO, 1},
  };
  // 0 maps to 0, and any errno outside the table, such as EPROTO, maps to the generic cause 1.
  for (const auto& c : cases) EXPECT_EQ(CFileException::ErrnoToCause(c.error_number), c.cause) << c.error_number;
}

TEST(FileException, MessageComesFromTheStringTableWithThePath) {
  WCHAR text[260];
  // The message is the string-table text for the cause with the path put in. An empty path is
  // replaced by a fixed text for an unnamed file.
  CFileException missing(CFileException::fileNotFound, ENOENT, u"/opt/kavro/kavro");
  ASSERT_TRUE(missing.GetErrorMessage(text, 260));
  EXPECT_EQ(std::u16string(text), u"没有找到 /opt/kavro/kavro。");

  CFileException unnamed(CFileException::accessDenied, EACCES, u"");
  ASSERT_TRUE(unnamed.GetErrorMessage(text, 260));
  EXPECT_EQ(std::u16string(text), u"拒绝访问 未命名的文件。");

  // Cut to the buffer, terminator included.
  ASSERT_TRUE(missing.GetErrorMessage(text, 6));
  // Six units hold five characters plus the terminator: four Chinese characters and the space.
  EXPECT_EQ(std::u16string(text), u"没有找到 ");

  // Cause 99 has no string-table entry, so GetErrorMessage returns FALSE and leaves an empty
  // string.
  CFileException unknown(99, 0, u"x");
  EXPECT_FALSE(unknown.GetErrorMessage(text, 260));
  EXPECT_EQ(text[0], u'\0');
}
