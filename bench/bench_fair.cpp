// Cost of fair rounds: deriving one round's faces and building one chain,
// each next to the bare libsodium primitive it rests on, measured in the
// same run. Goals: a round under 5 us, a chain under 2 ms.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <cstdio>
#include <map>
#include <string>

#include "fair/chain.h"
#include "fair/round.h"

namespace {

using baucua::fair::Chain;
using baucua::fair::Digest;

Digest someSeed() {
  Digest d;
  randombytes_buf(d.data(), d.size());
  return d;
}

void BM_RoundFaces(benchmark::State& state) {
  const Digest seed = someSeed();
  int k = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(baucua::fair::deriveFaces(seed, "nam:1", k));
    k = k % Chain::kLength + 1;
  }
}
BENCHMARK(BM_RoundFaces);

// Baseline: one HMAC-SHA256 over a message of the same length.
void BM_BareHmac(benchmark::State& state) {
  const Digest seed = someSeed();
  const std::string m = "nam:1:500";
  Digest out;
  for (auto _ : state) {
    crypto_auth_hmacsha256(out.data(), reinterpret_cast<const unsigned char*>(m.data()), m.size(), seed.data());
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_BareHmac);

void BM_Chain(benchmark::State& state) {
  const Digest top = someSeed();
  for (auto _ : state) {
    Chain c(top);
    benchmark::DoNotOptimize(c.commitment());
  }
}
BENCHMARK(BM_Chain)->Unit(benchmark::kMicrosecond);

// Baseline: the chain's 1000 SHA-256 in place, nothing kept.
void BM_Bare1000Sha256(benchmark::State& state) {
  Digest d = someSeed();
  for (auto _ : state) {
    for (int i = 0; i < Chain::kLength; ++i) crypto_hash_sha256(d.data(), d.data(), d.size());
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(BM_Bare1000Sha256)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's real time per iteration, in nanoseconds.
class Recorder final : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      ns[r.benchmark_name()] = r.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                               benchmark::GetTimeUnitMultiplier(r.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
};

void ratio(const Recorder& r, const char* what, const char* name, const char* base, double goalNs) {
  const double t = r.ns.at(name), b = r.ns.at(base);
  std::printf("%-6s %10.3f us  %5.2fx %-18s goal < %g us: %s\n", what, t / 1e3, t / b, base, goalNs / 1e3,
              t < goalNs ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  if (sodium_init() < 0) return 1;
  benchmark::Initialize(&argc, argv);
  Recorder rec;
  benchmark::RunSpecifiedBenchmarks(&rec);
  if (rec.ns.count("BM_RoundFaces") && rec.ns.count("BM_BareHmac"))
    ratio(rec, "round", "BM_RoundFaces", "BM_BareHmac", 5e3);
  if (rec.ns.count("BM_Chain") && rec.ns.count("BM_Bare1000Sha256"))
    ratio(rec, "chain", "BM_Chain", "BM_Bare1000Sha256", 2e6);
  benchmark::Shutdown();
}
