#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The game's diagnostics are plain lines with fixed texts. Everything goes through here so tests
// can capture exactly what an operator would read. Debug lines are the game's traces (every hit,
// every ad notice, every tick of a countdown): the console prints them only when asked to.
enum class LogLevel { Debug, Info, Warning, Error };

void Log(LogLevel level, std::string_view line);
// Whether the console prints debug lines (`--verbose`); off by default. Captures get every line.
void SetConsoleShowsDebug(bool show);
inline void LogDebug(std::string_view line) {
    Log(LogLevel::Debug, line);
}
inline void LogInfo(std::string_view line) {
    Log(LogLevel::Info, line);
}
inline void LogWarning(std::string_view line) {
    Log(LogLevel::Warning, line);
}
inline void LogError(std::string_view line) {
    Log(LogLevel::Error, line);
}

// While one is alive, lines are collected (and not printed). Captures nest: the innermost collects.
// Main thread only, like the rest of the game; background loaders hand their errors back instead.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;  // any line containing text
    int Count(std::string_view text) const;      // lines containing text
    void Clear() { lines_.clear(); }

  private:
    friend void Log(LogLevel, std::string_view);
    std::vector<std::string> lines_;
    LogCapture* outer_;
};

}  // namespace eng
