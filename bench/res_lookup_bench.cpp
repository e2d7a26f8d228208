// What a resource lookup costs once the table has met the resource: the
// skinned windows find and load their bitmaps at every creation, the file
// error path loads its message. Baseline: one lookup in a std::map of the
// same size keyed by the same path strings, measured in the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "platform/res/resources.h"

namespace {

void BM_BaselineMapLookup(benchmark::State& state) {
  std::map<std::string, int> table;
  for (int id = 137; id < 185; ++id) table["/kavro/res/2/" + std::to_string(id)] = id;
  int id = 137;
  for (auto _ : state) {
    const std::string path = "/kavro/res/2/" + std::to_string(id);
    benchmark::DoNotOptimize(table.find(path));
    id = id == 184 ? 137 : id + 1;
  }
}
BENCHMARK(BM_BaselineMapLookup);

void BM_FindAndLockBitmap(benchmark::State& state) {
  const int ids[] = {137, 143, 148, 169, 174, 1008};
  size_t i = 0;
  for (auto _ : state) {
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(ids[i]), RT_BITMAP);
    benchmark::DoNotOptimize(LockResource(LoadResource(nullptr, found)));
    benchmark::DoNotOptimize(SizeofResource(nullptr, found));
    i = (i + 1) % std::size(ids);
  }
}
BENCHMARK(BM_FindAndLockBitmap);

void BM_LoadStringW(benchmark::State& state) {
  char16_t buffer[260];
  UINT cause = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LoadStringW(nullptr, kavro::res::kFileErrorStringBase + cause, buffer, 260));
    cause = (cause + 1) % 15;
  }
}
BENCHMARK(BM_LoadStringW);

}  // namespace

BENCHMARK_MAIN();
