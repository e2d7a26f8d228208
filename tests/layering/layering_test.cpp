// The libraries form layers: each uses only libraries below it. A library is
// a folder of src/ (each folder of src/platform on its own), and it uses
// another when one of its files includes one of that folder's headers. Two
// libraries that use each other, directly or around a longer circle, could
// not be understood, built or tested one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#ifndef KAVRO_SOURCE_DIR
#define KAVRO_SOURCE_DIR ""
#endif

namespace {

namespace fs = std::filesystem;
using Graph = std::map<std::string, std::set<std::string>>;

// "platform/core/x.h" -> "platform/core", "app/x.h" -> "app".
std::string LibraryOf(const std::string& path) {
  const std::size_t first = path.find('/');
  if (first == std::string::npos) return {};
  if (path.compare(0, first, "platform") == 0) {
    const std::size_t second = path.find('/', first + 1);
    return second == std::string::npos ? std::string() : path.substr(0, second);
  }
  return path.substr(0, first);
}

Graph IncludeGraph(const fs::path& src) {
  Graph graph;
  const std::regex include_line(R"re(^\s*#\s*include\s+"([^"]+)")re");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".in")) continue;
    const std::string from = LibraryOf(fs::relative(entry.path(), src).generic_string());
    if (from.empty()) continue;
    graph[from];
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch match;
      if (!std::regex_search(line, match, include_line)) continue;
      const std::string to = LibraryOf(match[1].str());
      if (!to.empty() && to != from && fs::exists(src / to)) graph[from].insert(to);
    }
  }
  return graph;
}

// Every circle, each reported once from its smallest member.
std::vector<std::vector<std::string>> Circles(const Graph& graph) {
  std::vector<std::vector<std::string>> circles;
  for (const auto& [start, _] : graph) {
    std::vector<std::string> path{start};
    std::function<void(const std::string&)> walk = [&](const std::string& at) {
      const auto it = graph.find(at);
      if (it == graph.end()) return;
      for (const std::string& next : it->second) {
        if (next == start) {
          circles.push_back(path);
        } else if (next > start && std::find(path.begin(), path.end(), next) == path.end()) {
          path.push_back(next);
          walk(next);
          path.pop_back();
        }
      }
    };
    walk(start);
  }
  return circles;
}

TEST(Layering, NoTwoLibrariesUseEachOther) {
  const fs::path src = fs::path(KAVRO_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src / "platform/core")) << src;
  const Graph graph = IncludeGraph(src);
  ASSERT_TRUE(graph.count("platform/core") && graph.count("app")) << "the source tree was not read";
  for (const auto& circle : Circles(graph)) {
    std::string text;
    for (const auto& library : circle) text += library + " -> ";
    ADD_FAILURE() << "libraries that use each other: " << text << circle.front();
  }
}

TEST(Layering, TheWindowManagerUsesNoOtherLibrary) {
  const Graph graph = IncludeGraph(fs::path(KAVRO_SOURCE_DIR) / "src");
  const auto core = graph.find("platform/core");
  ASSERT_NE(core, graph.end());
  EXPECT_EQ(core->second, std::set<std::string>{});
}

TEST(Layering, CirclesAreFoundWhereverTheyClose) {
  const Graph graph = {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}, {"e", {"e2"}}, {"e2", {}}};
  const auto circles = Circles(graph);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0], (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
