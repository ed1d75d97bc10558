#include "app/input_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/file_source.h"
#include "engine/core/log.h"
#include "engine/core/text_escape.h"
#include "engine/navigation/nav_hash.h"

namespace app {

namespace {

constexpr std::string_view kMagic = "fps-record 1";
// Far more than the game's inputs name. A replay publishes every held control on every frame, so
// this keeps a forged file from costing controls times frames.
constexpr std::size_t kMaxHeldControls = 64;

// With no precision given, to_chars writes the fewest digits that read back as exactly the same
// value, so a step of 1/60 s becomes 0.016666666666666666 and replays unchanged.
template <class T>
std::string Shortest(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The number must fill the whole text: "12x", " 12" and "+12" fail, as does a value out of range
// for T. For floats "inf" and "nan" do parse, so callers that need a finite number test for it.
template <class T>
bool Parse(std::string_view text, T& value) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ParseHex(std::string_view text, std::uint64_t& value) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::string Hex(std::uint64_t value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    return std::string(buffer, result.ptr);
}

std::uint64_t Checksum(std::string_view text) {
    eng::NavHasher hasher;
    hasher.Bytes(text.data(), text.size());
    return hasher.value();
}

// Keeps empty parts: "a,,b" split at commas gives three, and an empty line gives one, so parts[0]
// exists. The parts are views into the text of line and must not outlive it.
std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(separator, start);
        parts.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Sets or lets go of a control as "name=held,axis" or "-name" says; only a held control can be
// let go.
bool ApplyChange(std::string_view text, InputRecord::Controls& held, InputRecord::Change& change) {
    if (text.starts_with('-')) {
        change = {std::string(text.substr(1)), std::nullopt};
        return held.erase(change.name) == 1;
    }
    // Searches from the right, so an '=' or ',' inside a name stays part of it. "Mouse X=0,-0.25"
    // gives the name Mouse X, 0 for not held and -0.25 for the axis.
    const std::size_t eq = text.rfind('=');
    const std::size_t comma = text.rfind(',');
    if (eq == std::string_view::npos || comma == std::string_view::npos || comma < eq || eq == 0)
        return false;
    eng::InputSample::Value value;
    int pressed = 0;
    if (!Parse(text.substr(eq + 1, comma - eq - 1), pressed) || (pressed != 0 && pressed != 1)) return false;
    if (!Parse(text.substr(comma + 1), value.axis) || !std::isfinite(value.axis)) return false;
    value.held = pressed == 1;
    change = {std::string(text.substr(0, eq)), value};
    held[change.name] = value;
    return true;
}

void Apply(const std::vector<InputRecord::Change>& changes, InputRecord::Controls& held) {
    for (const InputRecord::Change& c : changes) {
        if (c.value)
            held[c.name] = *c.value;
        else
            held.erase(c.name);
    }
}

}  // namespace

std::string InputRecord::Write() const {
    std::ostringstream out;
    out << kMagic << '\n'
        << "seed " << seed << '\n'
        << "content " << Hex(contentHash) << '\n'
        << "scene " << scene << '\n';
    if (!processor.empty()) out << "processor " << processor << '\n';
    if (skipsMenu) out << "skip-menu\n";
    for (const eng::PrefEntry& p : prefs) {
        // No key of the game holds a tab or line break; one put in by hand would split its line
        // and make the whole record unreadable, so it is left out instead.
        if (p.key.find_first_of("\t\n") != std::string::npos) {
            eng::LogWarning("Input record: the stored key \"" + eng::EscapedText(p.key) +
                            "\" is left out (a record can't hold a tab or line break in a key)");
            continue;
        }
        out << "pref\t" << eng::PrefKindName(p.kind) << '\t' << p.key << '\t'
            << (p.kind == eng::PrefKind::Int ? Shortest(p.intValue) : Shortest(p.floatValue)) << '\n';
    }
    out << "frames\n";
    const Frame* previous = nullptr;
    for (const Frame& frame : frames) {
        out << (previous != nullptr && previous->delta == frame.delta ? std::string("=")
                                                                      : Shortest(frame.delta));
        for (const Change& c : frame.changes) {
            out << '\t';
            if (c.value)
                out << c.name << '=' << (c.value->held ? 1 : 0) << ',' << Shortest(c.value->axis);
            else
                out << '-' << c.name;
        }
        if (frame.state) out << "\t#" << Hex(*frame.state);
        out << '\n';
        previous = &frame;
    }
    return Seal(out.str(), frames.size());
}

// The checksum is taken before the end line is appended, so it does not cover the frame count;
// Read compares that with the frames it parsed.
std::string InputRecord::Seal(std::string body, std::size_t frameCount) {
    body += "end " + std::to_string(frameCount) + " " + Hex(Checksum(body)) + "\n";
    return body;
}

void InputRecord::AddFrame(double delta, const Controls& held, std::optional<std::uint64_t> state) {
    Frame frame{delta, {}, state};
    for (const auto& [name, value] : held_)
        if (!held.contains(name)) frame.changes.push_back({name, std::nullopt});
    for (const auto& [name, value] : held) {
        const auto it = held_.find(name);
        if (it == held_.end() || it->second.held != value.held || it->second.axis != value.axis)
            frame.changes.push_back({name, value});
    }
    if (!frame.changes.empty()) held_ = held;
    frames.push_back(std::move(frame));
}

// Writes only the keys the record lists and leaves others in store alone, so a store that must
// match the start of the run has to be empty beforehand.
void InputRecord::RestorePrefs(eng::PreferenceStore& store) const {
    for (const eng::PrefEntry& p : prefs) {
        if (p.kind == eng::PrefKind::Int)
            store.SetInt(p.key, p.intValue);
        else
            store.SetFloat(p.key, p.floatValue);
    }
}

std::optional<InputRecord> InputRecord::Read(const std::string& text, std::string& error) {
    const std::size_t endAt = text.rfind("end ");
    // The whole first line: a later version's magic only starts with ours.
    if (!text.starts_with(std::string(kMagic) + '\n') || endAt == std::string::npos ||
        text[endAt - 1] != '\n' || !text.ends_with('\n')) {
        error = "not a whole input record (no header or no end line)";
        return std::nullopt;
    }
    const std::string_view body(text.data(), endAt);
    const auto endFields = Split(std::string_view(text).substr(endAt + 4, text.size() - endAt - 5), ' ');
    std::uint64_t sum = 0;
    std::size_t count = 0;
    if (endFields.size() != 2 || !Parse(endFields[0], count) || !ParseHex(endFields[1], sum) ||
        sum != Checksum(body)) {
        error = "the record is damaged (its checksum does not match)";
        return std::nullopt;
    }

    InputRecord record;
    std::istringstream in{std::string(body)};
    std::string line;
    std::getline(in, line);  // the magic, checked above
    int lineNumber = 1;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    bool inFrames = false;
    double delta = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!inFrames) {
            if (line == "frames") {
                inFrames = true;
            } else if (line.starts_with("seed ")) {
                if (!Parse(std::string_view(line).substr(5), record.seed)) return fail("bad seed");
            } else if (line.starts_with("content ")) {
                if (!ParseHex(std::string_view(line).substr(8), record.contentHash))
                    return fail("bad content hash");
            } else if (line == "skip-menu") {
                record.skipsMenu = true;
            } else if (line.starts_with("scene ")) {
                record.scene = line.substr(6);
            } else if (line.starts_with("processor ")) {
                record.processor = line.substr(10);
            } else if (line.starts_with("pref\t")) {
                const auto parts = Split(line, '\t');
                if (parts.size() != 4) return fail("bad stored value");
                eng::PrefEntry entry{std::string(parts[2]), eng::PrefKind::Int, 0, 0.0f};
                const bool ok = parts[1] == "int" ? Parse(parts[3], entry.intValue)
                                : parts[1] == "float"
                                    ? (entry.kind = eng::PrefKind::Float, Parse(parts[3], entry.floatValue))
                                    : false;
                if (!ok) return fail("bad stored value");
                record.prefs.push_back(std::move(entry));
            } else {
                return fail("unknown header line");
            }
            continue;
        }
        auto parts = Split(line, '\t');
        std::optional<std::uint64_t> state;
        if (parts.size() > 1 && parts.back().starts_with('#')) {
            std::uint64_t digest = 0;
            if (!ParseHex(parts.back().substr(1), digest)) return fail("bad state digest");
            state = digest;
            parts.pop_back();
        }
        // A step the clock can't take (NaN, infinite, backwards) would poison game time for the rest
        // of the run.
        if (parts[0] != "=" && (!Parse(parts[0], delta) || !std::isfinite(delta) || delta < 0))
            return fail("bad frame step");
        if (parts[0] == "=" && record.frames.empty()) return fail("the first frame repeats no step");
        Frame& frame = record.frames.emplace_back(Frame{delta, std::vector<Change>(parts.size() - 1), state});
        for (std::size_t i = 1; i < parts.size(); ++i)
            if (!ApplyChange(parts[i], record.held_, frame.changes[i - 1])) return fail("bad control change");
        if (record.held_.size() > kMaxHeldControls)
            return fail("more than " + std::to_string(kMaxHeldControls) + " controls held at once");
    }
    if (!inFrames || record.scene.empty() || record.frames.size() != count) return fail("incomplete record");
    return record;
}

std::uint64_t HashContent(const std::filesystem::path& root) {
    eng::NavHasher hasher;
    for (const std::string& relative : eng::ListFilesBelow(root)) {
        hasher.Bytes(relative.data(), relative.size() + 1);
        std::string error;
        const std::string bytes = eng::ReadWholeFile(root / relative, error).value_or("");
        hasher.Bytes(bytes.data(), bytes.size());
    }
    return hasher.value();
}

// Starts from empty, or a control that is no longer published would stay in last().
void RecordingSource::Publish(eng::InputSample& sample) {
    last_.clear();
    for (const auto& [name, value] : sample.values()) last_[name] = value;
}

// Each call uses up one frame and there is no rewind, so a second playback needs a new source.
// Past the last frame it publishes nothing. The record is kept by reference and must outlive the
// source.
void ReplaySource::Publish(eng::InputSample& sample) {
    if (next_ >= record_.frames.size()) return;
    // The record holds only changes, so they go into held_ and the whole set is published: after
    // Fire1=1,0 a frame of "=" still presses Fire1.
    Apply(record_.frames[next_].changes, held_);
    for (const auto& [name, value] : held_) {
        if (value.held) sample.Press(name);
        sample.Axis(name, value.axis);  // also makes the entry, as the recorded sources did
    }
    ++next_;
}

}  // namespace app
