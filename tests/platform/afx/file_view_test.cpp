#include "platform/afx/file_view.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/utf.h"

using kavro::platform::FromUtf8;

namespace {

constexpr std::size_t kPage = 4096;

class FileViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavro-view-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  }
  static void Open(CFile& file, const std::filesystem::path& path) {
    ASSERT_TRUE(file.Open(FromUtf8(path.string()).c_str(), CFile::modeRead | CFile::shareDenyNone));
  }

  std::filesystem::path dir;
};

// What a visit saw: its bytes, as text, and the last byte of every page.
struct Seen {
  std::string text;
  int pages = 0;
};

void Copy(std::span<const BYTE> bytes, void* context) {
  static_cast<Seen*>(context)->text.assign(bytes.begin(), bytes.end());
}

void TouchEveryPage(std::span<const BYTE> bytes, void* context) {
  auto* seen = static_cast<Seen*>(context);
  volatile BYTE sink = 0;
  for (std::size_t at = 0; at < bytes.size(); at += kPage) {
    sink = bytes[at];
    ++seen->pages;
  }
  (void)sink;
}

TEST_F(FileViewTest, AVisitSeesTheFilesFirstBytes) {
  CFile file;
  Open(file, Write("data.bin", "0123456789"));
  for (const auto& [length, expected] : {std::pair<ULONGLONG, std::string>{10, "0123456789"}, {4, "0123"}}) {
    const auto view = CFileView::Map(file, length);
    ASSERT_TRUE(view) << length;
    Seen seen;
    EXPECT_TRUE(view->Visit(&Copy, &seen));
    EXPECT_EQ(seen.text, expected);
  }
}

TEST_F(FileViewTest, NothingToMapGivesNoView) {
  CFile closed;
  EXPECT_FALSE(CFileView::Map(closed, 10)) << "a closed file";
  CFile empty;
  Open(empty, Write("empty.bin", ""));
  EXPECT_FALSE(CFileView::Map(empty, 0)) << "no bytes";
  // A named pipe opens as a file but cannot be mapped.
  const auto fifo = dir / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int writer_end = open(fifo.c_str(), O_RDWR);  // so that opening to read does not wait
  CFile pipe;
  Open(pipe, fifo);
  EXPECT_FALSE(CFileView::Map(pipe, 10)) << "a pipe";
  close(writer_end);
}

// Another process shortens the file while it is mapped: the pages past the new
// end go, and touching them raises SIGBUS. The visit is cut short and says so;
// the process goes on, and later visits are guarded as well.
TEST_F(FileViewTest, AFileShortenedDuringTheVisitCutsTheVisitShort) {
  const auto path = Write("shrinking.bin", std::string(4 * kPage, 'x'));
  CFile file;
  Open(file, path);
  const auto view = CFileView::Map(file, 4 * kPage);
  ASSERT_TRUE(view);
  std::filesystem::resize_file(path, kPage);
  for (int visit = 1; visit <= 2; ++visit) {
    Seen seen;
    EXPECT_FALSE(view->Visit(&TouchEveryPage, &seen)) << visit;
    EXPECT_EQ(seen.pages, 1) << "the first page is still there, the second is not";
  }
  // A visit over what is still there is whole.
  const auto rest = CFileView::Map(file, kPage);
  ASSERT_TRUE(rest);
  Seen seen;
  EXPECT_TRUE(rest->Visit(&TouchEveryPage, &seen));
  EXPECT_EQ(seen.pages, 1);
}

// Only a visit's own faults are caught: others end the process as before.
TEST_F(FileViewTest, BusErrorsOutsideAVisitStillEndTheProcess) {
  const auto path = Write("shrinking.bin", std::string(2 * kPage, 'x'));
  EXPECT_DEATH(
      {
        CFile file;
        Open(file, path);
        const auto view = CFileView::Map(file, 2 * kPage);
        Seen seen;
        view->Visit(&TouchEveryPage, &seen);  // puts the guard in place
        std::filesystem::resize_file(path, 0);
        const int fd = open(path.c_str(), O_RDONLY);
        void* bytes = mmap(nullptr, kPage, PROT_READ, MAP_PRIVATE, fd, 0);
        volatile BYTE touched = *static_cast<const BYTE*>(bytes);  // past the end, outside any visit
        (void)touched;
      },
      "");
  EXPECT_DEATH(raise(SIGBUS), "") << "a SIGBUS sent by another process";
}

}  // namespace
