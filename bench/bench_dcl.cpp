// Explode and implode on a megabyte of save-like data, with zlib's inflate
// and deflate on the same bytes as the peer where zlib is installed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/dcl.h"
#include "support/sample_data.h"

#if NEMBREL_HAVE_ZLIB
#include <zlib.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;
// Every payload is this long, 1,048,576 bytes. The throughput counts and the ratios use this
// constant in place of the data's own size, so rawData must keep returning exactly this many
// bytes.
constexpr size_t SIZE = 1u << 20;

// Builds each shape once, from a fixed seed, so both codecs work on identical bytes. Adding
// another shape later leaves earlier references valid, because std::map does not move its nodes; a
// vector here would break callers. The lookup takes no lock, so it relies on the benchmarks
// running on one thread.
const Bytes& rawData(support::SampleShape shape) {
    static std::map<support::SampleShape, Bytes> cache;
    auto it = cache.find(shape);
    if (it == cache.end()) it = cache.emplace(shape, support::sampleBytes(shape, SIZE, 2024)).first;
    return it->second;
}

// The output starts at twice the input plus 64 bytes, 2,097,216 for a megabyte, then shrinks to
// what implode produced. A failure comes back as an empty vector rather than an error.
Bytes imploded(support::SampleShape shape) {
    const Bytes& raw = rawData(shape);
    Bytes out(raw.size() * 2 + 64);
    auto r = platform::dcl::implode(raw.data(), raw.size(), out.data(), out.size(), platform::dcl::LiteralMode::Binary, 4096);
    out.resize(r.status == platform::dcl::Status::Ok ? r.produced : 0);
    return out;
}

// Packing happens before the loop, so only the explode call is timed.
void BM_Explode(benchmark::State& state, support::SampleShape shape) {
    const Bytes packed = imploded(shape);
    Bytes out(SIZE);
    for (auto _ : state) {
        auto r = platform::dcl::explode(packed.data(), packed.size(), out.data(), out.size());
        // SkipWithError does not leave the function: the rest of the body and the counters below
        // still run.
        if (r.status != platform::dcl::Status::Ok || r.produced != SIZE) state.SkipWithError("explode failed");
        benchmark::DoNotOptimize(out.data());
    }
    // Counts unpacked bytes, not packed ones, so the rates of explode and inflate can be compared
    // whatever their ratios.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SIZE));
    // Packed size over raw size: 262,144 packed bytes give 0.25, and noise may reach 1 or more.
    state.counters["ratio"] = static_cast<double>(packed.size()) / SIZE;
}

void BM_Implode(benchmark::State& state, support::SampleShape shape) {
    const Bytes& raw = rawData(shape);
    // Allocated once outside the loop, so the timing leaves out the buffer's cost.
    Bytes out(SIZE * 2 + 64);
    size_t produced = 0;
    for (auto _ : state) {
        auto r = platform::dcl::implode(raw.data(), raw.size(), out.data(), out.size(), platform::dcl::LiteralMode::Binary, 4096);
        produced = r.produced;
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SIZE));
    state.counters["ratio"] = static_cast<double>(produced) / SIZE;
}

void BM_Crc32(benchmark::State& state) {
    const Bytes& raw = rawData(support::SampleShape::SaveLike);
    for (auto _ : state) benchmark::DoNotOptimize(platform::dcl::crc32Of(raw.data(), raw.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SIZE));
}

#if NEMBREL_HAVE_ZLIB
Bytes deflated(const Bytes& raw) {
    // compressBound gives the worst-case packed size; compress2 then overwrites size with the real
    // length, which the resize below uses.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
    out.resize(size);
    return out;
}

void BM_ZlibInflate(benchmark::State& state, support::SampleShape shape) {
    const Bytes packed = deflated(rawData(shape));
    Bytes out(SIZE);
    for (auto _ : state) {
        // uncompress reads size as the capacity and writes the length back into it, so it is set
        // afresh on every pass.
        uLongf size = static_cast<uLongf>(out.size());
        if (uncompress(out.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK) {
            state.SkipWithError("inflate failed");
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SIZE));
    state.counters["ratio"] = static_cast<double>(packed.size()) / SIZE;
}

void BM_ZlibDeflate(benchmark::State& state, support::SampleShape shape) {
    const Bytes& raw = rawData(shape);
    size_t produced = 0;
    // Unlike BM_Implode, each timed pass also allocates and trims its output buffer, inside
    // deflated.
    for (auto _ : state) produced = deflated(raw).size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SIZE));
    state.counters["ratio"] = static_cast<double>(produced) / SIZE;
}
#endif

// Prints our speed beside the peer's after the table.
class PeerReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("bytes_per_second");
            // Keyed by full benchmark name; a repeated name keeps its last rate, and runs without
            // a byte rate are left out.
            if (it != run.counters.end()) rates_[run.benchmark_name()] = it->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // These names must match the ones main registers, or the row silently disappears.
        const char* const pairs[][2] = {
            {"Explode/save-like", "ZlibInflate/save-like"}, {"Implode/save-like", "ZlibDeflate/save-like"},
            {"Explode/text", "ZlibInflate/text"},           {"Explode/noise", "ZlibInflate/noise"},
        };
        for (const auto& p : pairs) {
            auto ours = rates_.find(p[0]);
            auto peer = rates_.find(p[1]);
            // Covers benchmarks that were filtered out on the command line.
            if (ours == rates_.end()) continue;
            // Decimal megabytes: 100 passes a second print as 104.9.
            std::printf("%-20s %8.1f MB/s", p[0], ours->second / 1e6);
            // Without zlib no peer rate exists and only our figure prints. Otherwise the ratio is
            // ours over the peer's, so 200 against 400 MB/s shows 0.50.
            if (peer != rates_.end() && peer->second > 0) {
                std::printf("   %-22s %8.1f MB/s   ratio %.2f", p[1], peer->second / 1e6, ours->second / peer->second);
            }
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    using support::SampleShape;
    for (SampleShape shape : {SampleShape::SaveLike, SampleShape::Text, SampleShape::Noise, SampleShape::Zeros}) {
        const std::string name = support::sampleShapeName(shape);
        benchmark::RegisterBenchmark(("Explode/" + name).c_str(), BM_Explode, shape);
        benchmark::RegisterBenchmark(("Implode/" + name).c_str(), BM_Implode, shape);
#if NEMBREL_HAVE_ZLIB
        benchmark::RegisterBenchmark(("ZlibInflate/" + name).c_str(), BM_ZlibInflate, shape);
        benchmark::RegisterBenchmark(("ZlibDeflate/" + name).c_str(), BM_ZlibDeflate, shape);
#endif
    }
    benchmark::RegisterBenchmark("Crc32/save-like", BM_Crc32);
    benchmark::Initialize(&argc, argv);
    PeerReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
