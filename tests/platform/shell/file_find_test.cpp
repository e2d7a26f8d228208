/*
 * Tests file listing and attribute functions on a scratch tree. The tree holds two files, a
 * subfolder, and symlinks to a folder, to a file and to a missing path. SetUp builds the tree
 * fresh for each test. The tests check that listings report links as reparse points without
 * following them, wildcard matching, that deleting a link leaves its target, and error codes when
 * a path is the wrong kind. They also check that attribute changes show while a listing is open,
 * and that read-only maps to the owner's write bit.
 */
#include "platform/shell/file_find.h"

#include <sys/stat.h>

#include <set>

#include <gtest/gtest.h>

#include "platform/core/utf.h"
#include "scratch.h"

namespace {

using kavro::platform::FromUtf8;
using kavro::platform::ToUtf8;
using kavro::testing::ScratchDir;

// Converts a path to UTF-16 by way of its UTF-8 string.
std::u16string W(const std::filesystem::path& path) { return FromUtf8(path.string()); }

// Name -> attributes of every entry the pattern lists.
std::map<std::string, DWORD> List(const std::u16string& pattern) {
  // Names are unique within one folder, so the map holds one entry per listed name.
  std::map<std::string, DWORD> found;
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return found;
  do {
    found[ToUtf8(data.cFileName)] = data.dwFileAttributes;
  } while (FindNextFileW(find, &data));
  // The loop ends on any FindNextFileW failure, so the error code tells a normal end from a real
  // error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(find));
  return found;
}

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("tree/file.txt", "data");
    dir.Write("tree/readme", "x");
    dir.MakeDir("tree/sub");
    dir.Write("outside/keep.txt", "keep");
    // Each link target is an absolute path under the scratch folder. The dangling link points to
    // "nowhere", which is never created.
    std::filesystem::create_directory_symlink(dir / "outside", dir / "tree/dirlink");
    std::filesystem::create_symlink(dir / "outside/keep.txt", dir / "tree/filelink");
    std::filesystem::create_symlink(dir / "nowhere", dir / "tree/dangling");
  }
  ScratchDir dir;
};

TEST_F(Files, ListingReportsLinksAsReparsePointsWithoutFollowingThem) {
  // The "*.*" pattern also matches names without a dot, such as readme and sub, as well as "." and
  // "..".
  const auto found = List(W(dir / "tree") + u"/*.*");
  const std::map<std::string, DWORD> expected = {
      {".", FILE_ATTRIBUTE_DIRECTORY},
      {"..", FILE_ATTRIBUTE_DIRECTORY},
      {"file.txt", FILE_ATTRIBUTE_NORMAL},
      {"readme", FILE_ATTRIBUTE_NORMAL},
      {"sub", FILE_ATTRIBUTE_DIRECTORY},
      {"dirlink", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY},
      {"filelink", FILE_ATTRIBUTE_REPARSE_POINT},
      {"dangling", FILE_ATTRIBUTE_REPARSE_POINT},
  };
  EXPECT_EQ(found, expected);
  // Asking for the link's attributes directly gives the same reparse-point value, not the plain
  // directory of its target.
  EXPECT_EQ(GetFileAttributesW(W(dir / "tree/dirlink").c_str()),
            FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY);
}

// The pattern "f*" also catches filelink, and "?ub" matches exactly one character. "README" finds
// nothing, because matching is case-sensitive.
TEST_F(Files, PatternsSelectEntries) {
  const struct {
    std::u16string pattern;
    std::set<std::string> names;
  } cases[] = {
      {u"*.txt", {"file.txt"}}, {u"f*", {"file.txt", "filelink"}}, {u"?ub", {"sub"}}, {u"readme", {"readme"}},
      {u"README", {}},
  };
  for (const auto& c : cases) {
    std::set<std::string> names;
    for (const auto& [name, attributes] : List(W(dir / "tree") + u"/" + c.pattern)) names.insert(name);
    EXPECT_EQ(names, c.names) << ToUtf8(c.pattern);
  }
  WIN32_FIND_DATAW data{};
  EXPECT_EQ(FindFirstFileW(W(dir / "missing/*.*").c_str(), &data), INVALID_HANDLE_VALUE);
  // When the parent folder is missing, the error is ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(Files, RemovingALinkLeavesItsTargetAlone) {
  // A folder link is removed with RemoveDirectoryW, and file and dangling links with DeleteFileW.
  EXPECT_TRUE(RemoveDirectoryW(W(dir / "tree/dirlink").c_str()));
  EXPECT_TRUE(DeleteFileW(W(dir / "tree/filelink").c_str()));
  EXPECT_TRUE(DeleteFileW(W(dir / "tree/dangling").c_str()));
  // symlink_status looks at the link itself, so a dangling link still counts as existing until it
  // is removed.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "tree/dirlink")));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "tree/filelink")));
  EXPECT_EQ(kavro::testing::ReadText(dir / "outside/keep.txt"), "keep");

  // A folder is not a file, a file is not a folder, a full folder stays.
  EXPECT_FALSE(DeleteFileW(W(dir / "tree/sub").c_str()));
  EXPECT_FALSE(RemoveDirectoryW(W(dir / "tree/file.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  // The tree still holds file.txt, readme and sub.
  EXPECT_FALSE(RemoveDirectoryW(W(dir / "tree").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
}

TEST_F(Files, AttributesReadDuringAListingNeverHideAChange) {
  WIN32_FIND_DATAW data{};
  // A path without wildcards lists just that one file.
  HANDLE find = FindFirstFileW(W(dir / "tree/file.txt").c_str(), &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
  // A change made through the platform while the listing is open is seen.
  EXPECT_TRUE(SetFileAttributesW(W(dir / "tree/file.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesW(W(dir / "tree/file.txt").c_str()), FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(DeleteFileW(W(dir / "tree/file.txt").c_str()));
  EXPECT_EQ(GetFileAttributesW(W(dir / "tree/file.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  // Closing the listing still succeeds after its file was deleted.
  EXPECT_TRUE(FindClose(find));
}

TEST_F(Files, ReadOnlyIsTheOwnersMissingWriteBit) {
  const std::u16string file = W(dir / "tree/file.txt");
  // Mode 0444 lacks the owner's write bit, so the file reads as READONLY.
  chmod((dir / "tree/file.txt").c_str(), 0444);
  EXPECT_EQ(GetFileAttributesW(file.c_str()), FILE_ATTRIBUTE_READONLY);
  // Setting NORMAL restores the owner's write bit, giving 0644. Setting READONLY again clears it
  // back to exactly 0444, so the group and other bits are left as they were.
  EXPECT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesW(file.c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  struct stat st {};
  stat((dir / "tree/file.txt").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0444u);

  // Through a link, the target's permissions are not touched.
  chmod((dir / "outside/keep.txt").c_str(), 0644);
  // The call on the link succeeds, yet the target's mode stays 0644.
  EXPECT_TRUE(SetFileAttributesW(W(dir / "tree/filelink").c_str(), FILE_ATTRIBUTE_READONLY));
  stat((dir / "outside/keep.txt").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(GetFileAttributesW(W(dir / "absent").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
