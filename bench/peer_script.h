#pragma once

// Runs one of the shared peer workloads (a script for the peer engine, godot3-server) in its own
// process, so a benchmark can print the peer's figure beside ours in the same run. FPS_PEERS_DIR
// names the peer folder; by default it is ../shared/peers beside the source tree.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

inline std::string PeersDir() {
    const char* dir = std::getenv("FPS_PEERS_DIR");
    return dir != nullptr ? dir : std::string(FPS_SOURCE_DIR) + "/../shared/peers";
}

// One iteration of a benchmark made with ->UseManualTime()->Iterations(1): runs the script and
// reports the time it prints for its whole workload. format reads that time in microseconds
// (%lf) and one more figure (%lf), put in the counter named figure; items is the workload's count.
inline void RunPeerScript(benchmark::State& state, const char* script, const char* format, const char* figure,
                          int items) {
    const std::string command =
        "cd '" + PeersDir() + "' && timeout 300 godot3-server --path godot -s " + script + " 2>/dev/null";
    for (auto _ : state) {
        double micros = -1.0, value = 0.0;
        if (std::FILE* out = popen(command.c_str(), "r")) {
            char line[512];
            while (std::fgets(line, sizeof(line), out) != nullptr)
                if (micros < 0.0 && std::sscanf(line, format, &micros, &value) != 2) micros = -1.0;
            pclose(out);
        }
        if (micros < 0.0) {
            state.SkipWithError(
                "peer figure unavailable: godot3-server is not installed or its script failed");
            return;
        }
        state.SetIterationTime(micros * 1e-6);
        state.counters[figure] = value;
        state.counters["per_item"] = benchmark::Counter(
            items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
}

}  // namespace bench
