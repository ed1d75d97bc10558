// A replay file, as `fps --replay` takes it. Each input is read twice: as it came (the envelope:
// magic, end line, checksum) and sealed again with a fresh end line, so mutations inside reach the
// header and frame lines (random damage alone would stop at the checksum). A record of this
// content is then started the way a replay starts: its stored progress put into a store and its
// frames published as input. Whatever reads as a record must write back to the same text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/input_record.h"
#include "engine/core/log.h"
#include "engine/input/input_source.h"

namespace {

// Everything up to the end line, with an end line that matches it.
std::string Resealed(std::string_view text) {
    std::string body(text.substr(0, std::min(text.size(), text.rfind("end "))));
    if (!body.ends_with('\n')) body += '\n';
    std::size_t frames = 0;
    const std::size_t start = body.find("\nframes\n");
    if (start != std::string::npos)
        for (std::size_t i = start + 8; i < body.size(); ++i) frames += body[i] == '\n';
    return app::InputRecord::Seal(std::move(body), frames);
}

void Replay(const std::string& text) {
    static const std::uint64_t content = app::HashContent(FPS_CONTENT_DIR);
    std::string error;
    const auto record = app::InputRecord::Read(text, error);
    if (!record) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return;
    }
    const std::string written = record->Write();
    const auto again = app::InputRecord::Read(written, error);
    if (!again || again->Write() != written) __builtin_trap();
    if (record->contentHash != content) return;  // refused: recorded with other content

    auto store = eng::PreferenceStore::InMemory();
    record->RestorePrefs(*store);
    app::ReplaySource source(*record);
    eng::InputSample sample;
    for (std::size_t i = 0; i <= record->frames.size(); ++i) {
        sample.Clear();
        source.Publish(sample);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::LogCapture quiet;
    Replay(text);
    Replay(Resealed(text));
    return 0;
}
