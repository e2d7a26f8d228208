// No binary the build produced may hold the tag marker as ten contiguous
// bytes: the client would take that copy for its tag, and a stamped copy of
// the tool or of a test would carry a false one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/channel_tag_format.h"

namespace fs = std::filesystem;

namespace {

bool IsBinary(const std::string& head) {
  return head.rfind(
             "\x7f"
             "ELF",
             0) == 0 ||
         head.rfind("!<arch>\n", 0) == 0;
}

}  // namespace

TEST(MarkerAbsence, NoExecutableOrLibraryOfTheBuildHoldsTheMarker) {
  const TagMarker marker = AssembleTagMarker();
  const std::boyer_moore_horspool_searcher searcher(marker.begin(), marker.end());
  std::vector<std::string> holders;
  int scanned = 0;
  bool saw_app_library = false;
  // The demo's sandbox holds a copy stamped on purpose.
  const fs::path stamped_on_purpose = fs::path(KAVRO_BUILD_DIR) / "demo";
  for (auto it = fs::recursive_directory_iterator(KAVRO_BUILD_DIR, fs::directory_options::skip_permission_denied);
       it != fs::recursive_directory_iterator(); ++it) {
    const fs::directory_entry& entry = *it;
    if (entry.is_directory() && entry.path() == stamped_on_purpose) {
      it.disable_recursion_pending();
      continue;
    }
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string bytes(8, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (!IsBinary(bytes)) continue;
    // The whole file in one read: the build holds gigabytes of binaries.
    bytes.resize(static_cast<std::size_t>(entry.file_size()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    ++scanned;
    if (entry.path().filename() == "libkavro_app.a") saw_app_library = true;
    if (std::search(bytes.begin(), bytes.end(), searcher) != bytes.end()) holders.push_back(entry.path().string());
  }
  EXPECT_TRUE(saw_app_library) << "the scan did not reach the build's libraries";
  EXPECT_GT(scanned, 1);
  EXPECT_TRUE(holders.empty()) << ::testing::PrintToString(holders);
}
