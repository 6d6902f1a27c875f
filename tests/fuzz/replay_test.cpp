// Every file of every fuzz corpus (seeds from the shipped assets and a reproducer for each
// reader fault found so far) runs through its harness: no crash, no sanitizer report, no
// broken promise. Fuzzing itself is tools/fuzz.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/harnesses.h"

namespace vorn::fuzz {
namespace {

namespace fs = std::filesystem;

class FuzzReplay : public ::testing::TestWithParam<const char*> {};

TEST_P(FuzzReplay, EveryCorpusFileRunsClean) {
  const Harness* h = Find(GetParam());
  ASSERT_NE(h, nullptr);
  const fs::path dir = fs::path(VORN_FUZZ_CORPUS) / h->name;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 3u) << dir << " holds the seeds";
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    std::ifstream in(f, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    SetFailHandler([](const std::string& why) { ADD_FAILURE() << why; });
    h->run(bytes.data(), bytes.size());
    SetFailHandler({});
  }
}

std::vector<const char*> Names() {
  std::vector<const char*> names;
  for (const Harness& h : All()) names.push_back(h.name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Corpora, FuzzReplay, ::testing::ValuesIn(Names()),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
}  // namespace vorn::fuzz
