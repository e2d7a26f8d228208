// Cache-folder cleaning against `rm -rf` on identical trees of 20,000 files,
// measured in the same run, round by round. The figure that matters is the
// counter "ratio": the median over the rounds of the cleaning's time over
// rm's (lower is better). Set TMPDIR to choose the file system; on tmpfs the
// comparison is of the programs' own costs, on a disk the device's dominate.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/cache_cleaning.h"
#include "platform/core/utf.h"

namespace {

constexpr int kTopFolders = 20;
constexpr int kSubFolders = 10;
constexpr int kFilesPerFolder = 100;  // 20 * 10 * 100 = 20,000 files

void MakeTree(const std::string& root) {
  mkdir(root.c_str(), 0755);
  const std::string content(200, 'c');
  for (int t = 0; t < kTopFolders; ++t) {
    const std::string top = root + "/t" + std::to_string(t);
    mkdir(top.c_str(), 0755);
    for (int s = 0; s < kSubFolders; ++s) {
      const std::string sub = top + "/s" + std::to_string(s);
      mkdir(sub.c_str(), 0755);
      for (int f = 0; f < kFilesPerFolder; ++f) {
        const std::string file = sub + "/f" + std::to_string(f) + ".bin";
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
          if (write(fd, content.data(), content.size()) < 0) std::abort();
          close(fd);
        }
      }
    }
  }
  sync();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double TimeOurs(const std::string& root) {
  const CString folder(kavro::platform::FromUtf8(root));
  const auto start = std::chrono::steady_clock::now();
  DeleteFolderContents(folder, true);
  return Seconds(start);
}

double TimeRm(const std::string& root) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execlp("rm", "rm", "-rf", root.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return Seconds(start);
}

void BM_DeleteFolderContentsVsRmRf(benchmark::State& state) {
  std::string pattern = (std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp")) + "/kavro-bench-XXXXXX";
  const std::string base = mkdtemp(pattern.data());
  double ours_total = 0;
  double rm_total = 0;
  std::vector<double> ratios;
  bool ours_first = true;
  for (auto _ : state) {
    const std::string ours = base + "/ours";
    const std::string theirs = base + "/rm";
    MakeTree(ours);
    MakeTree(theirs);
    // Alternate the order so that neither side always meets a warmer cache.
    double ours_time = 0;
    double rm_time = 0;
    if (ours_first) {
      ours_time = TimeOurs(ours);
      rm_time = TimeRm(theirs);
    } else {
      rm_time = TimeRm(theirs);
      ours_time = TimeOurs(ours);
    }
    ours_first = !ours_first;
    rmdir(ours.c_str());
    state.SetIterationTime(ours_time);
    ours_total += ours_time;
    rm_total += rm_time;
    ratios.push_back(ours_time / rm_time);
  }
  rmdir(base.c_str());
  state.counters["ours_ms"] = ours_total * 1000 / static_cast<double>(state.iterations());
  state.counters["rm_ms"] = rm_total * 1000 / static_cast<double>(state.iterations());
  // The median of the per-round ratios: one round slowed down by other work
  // on the machine does not move it.
  std::sort(ratios.begin(), ratios.end());
  const std::size_t n = ratios.size();
  state.counters["ratio"] = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
  state.counters["ratio_of_totals"] = ours_total / rm_total;
}

BENCHMARK(BM_DeleteFolderContentsVsRmRf)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
