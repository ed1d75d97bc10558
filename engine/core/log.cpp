#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace eng {
namespace {
LogCapture* g_capture = nullptr;
std::mutex g_printMutex;
bool g_showDebug = false;
}  // namespace

void SetConsoleShowsDebug(bool show) {
    std::lock_guard lock(g_printMutex);
    g_showDebug = show;
}

// Loads log from their worker threads too: captured lines are kept under the same lock.
void Log(LogLevel level, std::string_view line) {
    std::lock_guard lock(g_printMutex);
    if (g_capture != nullptr) {
        g_capture->lines_.emplace_back(line);
        return;
    }
    if (level == LogLevel::Debug && !g_showDebug) return;
    std::FILE* out = level == LogLevel::Info || level == LogLevel::Debug ? stdout : stderr;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

LogCapture::LogCapture() : outer_(g_capture) {
    g_capture = this;
}
LogCapture::~LogCapture() {
    g_capture = outer_;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace eng
