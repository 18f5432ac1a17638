// One fuzz program: the reader it feeds is named at build time (SLOWSHOT_FUZZ_TARGET).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <spdlog/spdlog.h>

#include "fuzzing/reader_fuzz.hpp"

namespace {

// Never destroyed: at exit the engine's object registry may be gone before a static feed would
// shut its engine down. ./fuzz removes the scratch folders itself.
fuzz::ReaderFuzz& Feed() {
  static fuzz::ReaderFuzz* feed = new fuzz::ReaderFuzz(SLOWSHOT_FUZZ_TARGET, SLOWSHOT_FUZZ_CONTENT_DIR);
  return *feed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every damaged input is logged by the game; millions of lines would only slow the search.
  spdlog::set_level(spdlog::level::off);
  // Made here, before libFuzzer's timer signals start: they would interrupt the content copy.
  Feed();
  // With SLOWSHOT_FUZZ_SEEDS=DIR the program writes its seed corpus into DIR and ends.
  if (const char* dir = std::getenv("SLOWSHOT_FUZZ_SEEDS")) {
    std::filesystem::create_directories(dir);
    for (const fuzz::ReaderFuzz::Seed& seed : Feed().Seeds()) {
      std::ofstream out(std::filesystem::path(dir) / seed.name, std::ios::binary | std::ios::trunc);
      out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
    }
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const std::optional<std::string> problem = Feed().Feed({data, size})) {
    std::fprintf(stderr, "%s: %s\n", SLOWSHOT_FUZZ_TARGET, problem->c_str());
    std::abort();
  }
  return 0;
}
