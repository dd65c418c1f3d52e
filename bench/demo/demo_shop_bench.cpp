// Generating the demo shop: 10 000 and 100 000 receipts into a fresh SQLite file, schema
// included (what "vandrel demo-db --receipts N" does).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "db/demo/demo_shop.h"
#include "db/session.h"

namespace {

// Each iteration deletes the previous file outside the timing, so every build starts on a fresh
// file. Only opening the session and MakeDemoShop are timed.
void BM_MakeDemoShop(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "vandrel_demo_bench";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shop.db").string();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
        auto session = vandrel::db::Session::Open("sqlite:" + path);
        vandrel::demo::MakeDemoShop(*session, {static_cast<int>(state.range(0)), 1});
    }
    // A rate: receipts times iterations, divided by the measured time by the library; 100000
    // receipts in 4 s gives 25000.
    state.counters["receipts/s"] = benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    // Read after the loop, before the folder goes.
    state.counters["file MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove_all(dir);
}
// Iterations(1): each size is built once.
BENCHMARK(BM_MakeDemoShop)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
