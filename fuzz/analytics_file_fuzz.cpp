// An analytics event file as the uploader reads it before sending: every line that reads as an
// event must write back to a line that reads as the same event.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/services/analytics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int bad = 0;
    for (const eng::AnalyticsEvent& e : eng::ReadEventLines(text, bad)) {
        const auto again = eng::FromJsonLine(eng::ToJsonLine(e));
        if (!again || !(*again == e)) __builtin_trap();
    }
    return 0;
}
