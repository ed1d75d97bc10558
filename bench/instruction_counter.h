#pragma once

// Instructions the measured loop retires: a figure that stays put on a shared, loaded machine
// where wall clock swings. Two sources:
// - the kernel's performance counters (user space, this thread), printed as the counter
//   "instructions" per iteration where they can be opened (not on machines without hardware
//   counters, such as many virtual machines);
// - callgrind: under `valgrind --tool=callgrind --collect-atstart=no` the loop alone is collected
//   and dumped once per run of the loop, so the last dump divided by the printed iterations is the
//   count per iteration, with a profile of just those iterations.

#include <benchmark/benchmark.h>

#include <cstdint>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define FPS_BENCH_CALLGRIND 1
#endif

#if defined(__linux__)
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace bench {

class InstructionCounter {
  public:
    InstructionCounter() {
#if defined(__linux__)
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof(attr);
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
#endif
    }
    ~InstructionCounter() {
#if defined(__linux__)
        if (fd_ >= 0) close(fd_);
#endif
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    bool available() const {
        return fd_ >= 0;
    }

    // Starts counting from here.
    void Start() {
#if defined(FPS_BENCH_CALLGRIND)
        CALLGRIND_ZERO_STATS;
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_TOGGLE_COLLECT;
#endif
        start_ = Read();
    }

    // "instructions" per iteration since Start, beside the benchmark's own figures.
    void AddTo(benchmark::State& state) const {
#if defined(FPS_BENCH_CALLGRIND)
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS;
        CALLGRIND_STOP_INSTRUMENTATION;
#endif
        if (!available() || state.iterations() == 0) return;
        state.counters["instructions"] =
            benchmark::Counter(static_cast<double>(Read() - start_), benchmark::Counter::kAvgIterations);
    }

  private:
    std::uint64_t Read() const {
        std::uint64_t value = 0;
#if defined(__linux__)
        if (fd_ >= 0 && read(fd_, &value, sizeof(value)) != static_cast<ssize_t>(sizeof(value))) value = 0;
#endif
        return value;
    }

    int fd_ = -1;
    std::uint64_t start_ = 0;
};

}  // namespace bench
