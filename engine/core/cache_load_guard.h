#pragma once

#include <filesystem>

namespace eng {

// A crash-loop guard for files the game caches and trusts at load. While a guard is alive, a
// mark file <file>.loading sits beside the cache file; if the process dies before the guard
// ends, the next start finds the mark and does not trust the file, so one bad cache file costs
// one crash, not every launch.
//
//     if (CacheLoadGuard::WasInterrupted(file)) { /* rebuild; writing a fresh file clears it */ }
//     else { CacheLoadGuard guard(file); /* read and first use */ }
class CacheLoadGuard {
  public:
    // True when a load of this file was under way when a process stopped. Consumes the mark, so
    // the file written in its place is trusted again at the next start.
    static bool WasInterrupted(const std::filesystem::path& file);

    explicit CacheLoadGuard(std::filesystem::path file);
    ~CacheLoadGuard();
    CacheLoadGuard(const CacheLoadGuard&) = delete;
    CacheLoadGuard& operator=(const CacheLoadGuard&) = delete;

    static std::filesystem::path MarkPath(const std::filesystem::path& file);

  private:
    std::filesystem::path mark_;
};

}  // namespace eng
