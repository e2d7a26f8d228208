// The settings load's file work: ReadChannelTag on an open 8 MB executable
// whose tag sits at its end, against reading the same file without looking at
// it. Prints the ratio of the two, measured in this run.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "app/channel_tag.h"
#include "app/channel_tag_format.h"
#include "platform/core/utf.h"

namespace {

constexpr std::size_t kImageSize = 8u << 20;

// An 8 MB image made of real machine code (this benchmark's own executable,
// repeated), with a tag appended.
class TaggedImage {
 public:
  TaggedImage() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavro-bench-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    close(fd);
    m_path = pattern;
    std::ifstream self("/proc/self/exe", std::ios::binary);
    const std::string code((std::istreambuf_iterator<char>(self)), std::istreambuf_iterator<char>());
    std::string image;
    while (image.size() < kImageSize) image += code;
    image.resize(kImageSize);
    const std::string text = "http://127.0.0.1:8000/loginspid||77shortCutName||Kavro";
    const auto tag = BuildChannelTag(std::span(reinterpret_cast<const BYTE*>(text.data()), text.size()));
    std::ofstream out(m_path, std::ios::binary);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    out.write(reinterpret_cast<const char*>(tag.data()), static_cast<std::streamsize>(tag.size()));
  }
  ~TaggedImage() { std::filesystem::remove(m_path); }
  std::u16string path() const { return kavro::platform::FromUtf8(m_path); }

 private:
  std::string m_path;
};

const TaggedImage& Image() {
  static const TaggedImage image;
  return image;
}

// Reading the file, the cheapest way to have all its bytes in the process:
// a chunk at a time into one buffer that stays in the cache, without looking
// at the bytes. Reading the whole file into one 8 MB buffer would cost more,
// and flatter the reader (which maps the file where it can, and else reads
// it in these chunks).
void BM_ReadInChunks(benchmark::State& state) {
  CFile file(Image().path().c_str(), CFile::modeRead | CFile::shareDenyNone);
  auto chunk = std::make_unique_for_overwrite<BYTE[]>(kTagReadChunk);
  for (auto _ : state) {
    file.SeekToBegin();
    while (file.Read(chunk.get(), kTagReadChunk) == kTagReadChunk) {
    }
    benchmark::DoNotOptimize(chunk.get());
  }
}
BENCHMARK(BM_ReadInChunks)->Unit(benchmark::kMillisecond)->Repetitions(9);

void BM_ReadChannelTag(benchmark::State& state) {
  CFile file(Image().path().c_str(), CFile::modeRead | CFile::shareDenyNone);
  for (auto _ : state) {
    CString text = ReadChannelTag(file);
    if (text.IsEmpty()) state.SkipWithError("the tag was not found");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_ReadChannelTag)->Unit(benchmark::kMillisecond)->Repetitions(9);

// Keeps the median of each benchmark's repetitions (wall-clock and CPU time)
// to print the ratios at the end. The machine is shared, so the runs are
// repeated and interleaved, and the CPU-time ratio is the steadier figure.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        m_real[run.run_name.function_name] = run.GetAdjustedRealTime();
        m_cpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio(const std::string& measured, const std::string& baseline) const {
    if (!m_real.count(measured) || !m_real.count(baseline)) return;
    std::printf("ratio %s / %s: wall-clock %.2f, CPU %.2f (limit 1.2)\n", measured.c_str(), baseline.c_str(),
                m_real.at(measured) / m_real.at(baseline), m_cpu.at(measured) / m_cpu.at(baseline));
  }

 private:
  std::map<std::string, double> m_real, m_cpu;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  arguments.insert(arguments.begin() + 1, {interleave, aggregates});
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_ReadChannelTag", "BM_ReadInChunks");
  benchmark::Shutdown();
  return 0;
}
