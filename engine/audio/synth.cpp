/*
 * Turns a JSON recipe into a mono clip of float samples. SynthesizeRecipe parses the text and
 * hands it to Build, which reads the top-level object and every layer before it allocates the
 * output, so a bad recipe fails before any sample is rendered. The reading functions report
 * problems by throwing RecipeError with the path of the offending key, and SynthesizeRecipe turns
 * that into an error string and a null result. Render adds each layer or note into one shared
 * buffer; master volume and the clamp come once, at the end.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/problems.h"

namespace eng {

namespace {

using nlohmann::json;

// For text that is valid JSON but breaks a recipe rule. SynthesizeRecipe catches this type and the
// JSON library's own; others, such as std::bad_alloc, pass through to the caller.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Show(const json& j) {
    return j.dump();
}

// One JSON object read strictly: Done() rejects any key the recipe doesn't know at that place.
class Reader {
  public:
    // Keeps a reference to j, not a copy, so the parsed document must outlive the Reader.
    Reader(const json& j, std::string where) : j_(j), where_(std::move(where)) {
        if (!j.is_object()) throw RecipeError(where_ + ": expected an object, found " + Show(j));
    }

    // Path for messages: "from" inside "layers[0].lowPass" gives "layers[0].lowPass.from". The
    // root's path is empty, so its keys stand alone.
    std::string At(const std::string& key) const { return where_.empty() ? key : where_ + "." + key; }
    const json* Find(const std::string& key) {
        // Recorded even when the key is absent: asking for a key is what makes Done() accept it.
        used_.insert(key);
        auto it = j_.find(key);
        return it == j_.end() ? nullptr : &*it;
    }
    double Number(const std::string& key, double fallback, double lo, double hi) {
        const json* v = Find(key);
        return v == nullptr ? fallback : Checked(*v, At(key), lo, hi);
    }
    double Required(const std::string& key, double lo, double hi) {
        const json* v = Find(key);
        if (v == nullptr)
            throw RecipeError(At(key) + ": expected a number in " + Range(lo, hi) + ", found nothing");
        return Checked(*v, At(key), lo, hi);
    }
    template <size_t N>
    int Choice(const std::string& key, int fallback, const std::string_view (&names)[N]) {
        // The result is an index into names, so their order must match what the caller maps it to.
        // The fallback covers an absent key only; a wrong value throws.
        const json* v = Find(key);
        if (v == nullptr) return fallback;
        for (size_t i = 0; i < N; ++i)
            if (v->is_string() && v->get<std::string>() == names[i]) return static_cast<int>(i);
        std::string list;
        for (size_t i = 0; i < N; ++i) list += (i ? ", " : "") + std::string(names[i]);
        throw RecipeError(At(key) + ": expected one of " + list + ", found " + Show(*v));
    }
    // Call this after the last lookup, since a key not asked for yet counts as unknown.
    void Done() const {
        for (const auto& [key, value] : j_.items())
            if (!used_.count(key)) throw RecipeError(At(key) + ": unknown key");
    }

    static double Checked(const json& v, const std::string& where, double lo, double hi) {
        // Anything but a number becomes NaN, which fails both comparisons; the negated test below
        // is what catches it, where x < lo || x > hi would let it through.
        const double x = v.is_number() ? v.get<double>() : std::nan("");
        if (!(x >= lo && x <= hi))
            throw RecipeError(where + ": expected a number in " + Range(lo, hi) + ", found " + Show(v));
        return x;
    }

  private:
    static std::string Range(double lo, double hi) { return NumberText(lo) + ".." + NumberText(hi); }
    const json& j_;
    std::string where_;
    std::set<std::string> used_;
};

constexpr double kMaxSeconds = 300.0;
constexpr double kMaxHz = 20000.0;

// Same order as kWaves, because ReadLayer casts the index from Choice straight to this enum.
enum class Wave { Sine, Square, Saw, Triangle, Noise };
constexpr std::string_view kWaves[] = {"sine", "square", "saw", "triangle", "noise"};
constexpr std::string_view kCurves[] = {"linear", "exponential"};

// A value that goes from one number to another over a layer (or a note): pitch and low-pass.
struct Sweep {
    double from = 0;
    double to = 0;
    bool exponential = false;
    // u runs from 0 to 1. From 200 to 800 at u = 0.5, exponential gives 400 and linear 500. The
    // exponential form divides by from, which ReadSweep keeps at 1 or more.
    double At(double u) const { return exponential ? from * std::pow(to / from, u) : from + (to - from) * u; }
};

// A number is a steady value; {"from", "to", "curve"} sweeps over the sound (exponential by
// default, which is how pitch and brightness are heard).
Sweep ReadSweep(const json& v, const std::string& where) {
    if (v.is_number()) {
        const double hz = Reader::Checked(v, where, 1.0, kMaxHz);
        return {hz, hz, false};
    }
    Reader r(v, where);
    Sweep sweep;
    sweep.from = r.Required("from", 1.0, kMaxHz);
    sweep.to = r.Required("to", 1.0, kMaxHz);
    sweep.exponential = r.Choice("curve", 1, kCurves) == 1;
    r.Done();
    return sweep;
}

// Attack rises linearly to full, decay falls (quickly at first) to the sustain level, and the
// release fades to silence over the last seconds of the sound, so every sound ends without a click.
struct Envelope {
    double attack = 0.005;  // s
    double decay = 0.0;     // s
    double sustain = 1.0;   // 0..1
    double release = 0.01;  // s

    // t and duration are in seconds. With sustain 0.5, halfway through the decay x is 0.5 and the
    // level 0.5 + 0.5 * 0.25 = 0.625. A zero attack or decay never enters its branch, so neither
    // is divided by.
    double Level(double t, double duration) const {
        double level = sustain;
        if (t < attack) {
            level = t / attack;
        } else if (t < attack + decay) {
            const double x = 1.0 - (t - attack) / decay;
            level = sustain + (1.0 - sustain) * x * x;
        }
        // Multiplied in rather than run as a stage of its own, so it may overlap attack and decay.
        // A release longer than the sound lowers it from the first sample: 1 s on a 0.5 s sound
        // starts at half level.
        if (release > 0) level *= std::clamp((duration - t) / release, 0.0, 1.0);
        return level;
    }
};

// Missing keys keep Envelope's initial values, so changing those changes how existing recipes
// sound.
Envelope ReadEnvelope(Reader& r) {
    Envelope e;
    const json* v = r.Find("envelope");
    if (v == nullptr) return e;
    Reader er(*v, r.At("envelope"));
    e.attack = er.Number("attack", e.attack, 0.0, kMaxSeconds);
    e.decay = er.Number("decay", e.decay, 0.0, kMaxSeconds);
    e.sustain = er.Number("sustain", e.sustain, 0.0, 1.0);
    e.release = er.Number("release", e.release, 0.0, kMaxSeconds);
    er.Done();
    return e;
}

struct Note {
    double hz = 0;  // 0 = rest
    double beats = 1;
};

// "A4" is 440 Hz; sharps with '#', flats with 'b'; octaves from -1 to 9.
std::optional<double> NoteHz(const std::string& name) {
    // Semitones above C, because the octave number changes at C and not at A.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitone[name[0] - 'A'];
    size_t i = 1;
    // The index steps over the accidental as it is read, so the rest of the name is the octave.
    if (name[i] == '#' || name[i] == 'b') semitone += name[i++] == '#' ? 1 : -1;
    const std::string octave = name.substr(i);
    // Leaves one or two characters, digits with at most a leading minus, so std::stoi below can't
    // throw.
    if (octave.empty() || octave.size() > 2 || octave.find_first_not_of("-0123456789") != std::string::npos ||
        octave.find('-', 1) != std::string::npos || octave == "-")
        return std::nullopt;
    // A4 is 12 * 5 + 9 = 69, the reference in the formula below. Cb and B# step into the
    // neighbouring octave: Cb4 is 60 - 1 = 59, the same as B3.
    const int midi = 12 * (std::stoi(octave) + 1) + semitone;
    if (midi < 0 || midi > 127) return std::nullopt;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Note ReadNote(const json& j, const std::string& where) {
    const std::string expected =
        where + ": expected [note, beats] with a note like \"C#4\", a frequency in Hz or \"rest\"";
    if (!j.is_array() || j.size() != 2) throw RecipeError(expected + ", found " + Show(j));
    Note n;
    // The lower bound keeps every note longer than zero; Render divides by the duration.
    n.beats = Reader::Checked(j[1], where + "[1]", 1.0 / 64, 64.0);
    if (j[0].is_number()) {
        n.hz = Reader::Checked(j[0], where + "[0]", 1.0, kMaxHz);
    } else if (j[0].is_string() && j[0].get<std::string>() != "rest") {
        const std::optional<double> hz = NoteHz(j[0].get<std::string>());
        if (!hz) throw RecipeError(expected + ", found " + Show(j[0]));
        n.hz = *hz;
    } else if (!j[0].is_string()) {
        throw RecipeError(expected + ", found " + Show(j[0]));
    }
    // A "rest" arrives here with hz still 0. Numbers start at 1 Hz, so 0 can't come from a
    // frequency.
    return n;
}

// ReadLayer sets duration in every case. Pitch is used only without notes, since each note brings
// its own, and it stays at 0 for noise.
struct Layer {
    Wave wave = Wave::Sine;
    double start = 0;     // s
    double duration = 0;  // s
    double volume = 1;
    double duty = 0.5;
    Sweep pitch;
    std::optional<Sweep> lowPass;
    Envelope envelope;
    std::vector<Note> notes;  // a melody, each note with the envelope; empty = one sound
    double beat = 0.5;        // s per beat of the melody
};

// A layer without its own duration lasts from its start to the end of the clip, when the recipe
// states the clip's duration.
Layer ReadLayer(const json& j, const std::string& where, std::optional<double> clipDuration) {
    Reader r(j, where);
    Layer l;
    l.wave = static_cast<Wave>(r.Choice("wave", 0, kWaves));
    l.start = r.Number("start", 0.0, 0.0, kMaxSeconds);
    l.volume = r.Number("volume", 1.0, 0.0, 4.0);
    l.envelope = ReadEnvelope(r);
    if (const json* lp = r.Find("lowPass")) l.lowPass = ReadSweep(*lp, r.At("lowPass"));
    // Looked up for square waves only, so Done() rejects "duty" on any other wave.
    if (l.wave == Wave::Square) l.duty = r.Number("duty", 0.5, 0.05, 0.95);
    const json* notes = r.Find("notes");  // on noise, the notes give the rhythm only
    if (notes != nullptr) {
        if (!notes->is_array() || notes->empty())
            throw RecipeError(r.At("notes") + ": expected a list of [note, beats], found " + Show(*notes));
        // 120 beats a minute gives 0.5 s per beat. Without notes "tempo" is never looked up and so
        // is an unknown key.
        l.beat = 60.0 / r.Number("tempo", 120.0, 20.0, 400.0);
        double beats = 0;
        for (size_t i = 0; i < notes->size(); ++i) {
            l.notes.push_back(ReadNote((*notes)[i], r.At("notes") + "[" + std::to_string(i) + "]"));
            beats += l.notes.back().beats;
        }
        // A melody's length follows from its notes, so "duration" and "frequency" are not accepted
        // beside them.
        l.duration = beats * l.beat;
    } else {
        if (l.wave != Wave::Noise) {
            const json* f = r.Find("frequency");
            l.pitch = f != nullptr ? ReadSweep(*f, r.At("frequency")) : Sweep{440.0, 440.0, false};
        }
        if (clipDuration && !r.Find("duration")) {
            // A clip of 2 s and a start of 0.5 s leave 1.5 s. A start at or after the end leaves
            // nothing to render and is an error.
            l.duration = *clipDuration - l.start;
            if (!(l.duration > 0))
                throw RecipeError(r.At("start") + ": expected a start before the clip's end");
        } else {
            l.duration = r.Required("duration", 1e-3, kMaxSeconds);
        }
    }
    r.Done();
    return l;
}

// Deterministic white noise: a recipe sounds the same on every run and every device.
class Noise {
  public:
    // The low bit is forced on because a zero state would stay zero forever.
    explicit Noise(std::uint32_t seed) : state_(seed | 1u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state is never 0, so this maps 1..4294967295 to just above -1 up to exactly 1.
        return state_ / 2147483647.5 - 1.0;
    }

  private:
    std::uint32_t state_;
};

// Phase is the position within one cycle, in [0, 1). The triangle goes from -1 at phase 0 to 1 at
// 0.5 and back. Noise ignores phase and advances the generator by one step per call.
double Oscillator(Wave wave, double phase, double duty, Noise& noise) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.0 * std::numbers::pi * phase);
        case Wave::Square:
            return phase < duty ? 1.0 : -1.0;
        case Wave::Saw:
            return 2.0 * phase - 1.0;
        case Wave::Triangle:
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Noise:
            return noise.Next();
    }
    return 0.0;
}

// Adds one sound (a layer, or one note of its melody) into the clip from sample `first` on.
void Render(const Layer& l, const Sweep& pitch, double duration, std::int64_t first, int rate, Noise& noise,
            std::vector<float>& out) {
    // Phase, filter state and envelope time start afresh on every call, so each note of a melody
    // is a sound of its own.
    const auto count = static_cast<std::int64_t>(std::llround(duration * rate));
    double phase = 0.0;
    double filtered = 0.0;
    // Stopping at the end of the buffer cuts off a layer that runs past the clip's stated
    // duration.
    for (std::int64_t i = 0; i < count && first + i < static_cast<std::int64_t>(out.size()); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double u = t / duration;
        double v = Oscillator(l.wave, phase, l.duty, noise);
        // Phase is summed step by step rather than computed from t, so a sweep changes pitch
        // without jumps in the wave.
        phase += pitch.At(u) / rate;
        // One step can pass more than a whole cycle (20000 Hz at a rate of 8000 is 2.5), so floor
        // is needed, not a single subtraction of 1.
        phase -= std::floor(phase);
        if (l.lowPass) {
            // One-pole low-pass: the output moves by the fraction a towards the input. At 1000 Hz
            // and a rate of 48000, a is about 0.12. It stays between 0 and 1, so the filter can't
            // overshoot its input.
            const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * l.lowPass->At(u) / rate);
            v = filtered += a * (v - filtered);
        }
        out[static_cast<size_t>(first + i)] +=
            static_cast<float>(v * l.volume * l.envelope.Level(t, duration));
    }
}

std::shared_ptr<const AudioClip> Build(const json& recipe) {
    Reader r(recipe, "");
    const int rate = static_cast<int>(r.Number("sampleRate", 48000, 8000, 192000));
    const double master = r.Number("volume", 1.0, 0.0, 4.0);
    std::optional<double> stated;
    // Find only tests for presence here, because Required would throw on a missing key and this
    // one is optional.
    if (r.Find("duration")) stated = r.Required("duration", 1e-3, kMaxSeconds);
    const json* layersKey = r.Find("layers");
    if (layersKey == nullptr || !layersKey->is_array() || layersKey->empty())
        throw RecipeError("layers: expected a list of at least one layer, found " +
                          (layersKey ? Show(*layersKey) : "nothing"));
    r.Done();

    std::vector<Layer> layers;
    double end = 0;
    for (size_t i = 0; i < layersKey->size(); ++i) {
        layers.push_back(ReadLayer((*layersKey)[i], "layers[" + std::to_string(i) + "]", stated));
        end = std::max(end, layers.back().start + layers.back().duration);
    }
    // A stated duration wins over the layers' ends, whether that pads the clip with silence or
    // cuts it.
    const double duration = stated.value_or(end);
    // A stated duration is already within the limit, so this catches computed ends: a start of 200
    // s plus 200 s of sound, or a long melody.
    if (duration > kMaxSeconds)
        throw RecipeError("layers: expected sounds ending within 300 s, found " + std::to_string(end));
    std::vector<float> out(static_cast<size_t>(std::llround(duration * rate)), 0.0f);
    for (size_t i = 0; i < layers.size(); ++i) {
        const Layer& l = layers[i];
        // Seeded from the layer's index, so noise layers differ from each other but repeat from
        // run to run. The notes of one layer share the generator, so each continues the sequence.
        Noise noise(0x9E3779B9u ^ static_cast<std::uint32_t>(i * 7919));
        const auto first = static_cast<std::int64_t>(std::llround(l.start * rate));
        if (l.notes.empty()) {
            Render(l, l.pitch, l.duration, first, rate, noise, out);
            continue;
        }
        double at = l.start;
        for (const Note& n : l.notes) {
            const double seconds = n.beats * l.beat;
            // The start sample is rounded from the running time in seconds, so rounding doesn't
            // build up over a melody. Rests render nothing but still move the time on.
            if (n.hz > 0) Render(l, {n.hz, n.hz, false}, seconds, std::llround(at * rate), rate, noise, out);
            at += seconds;
        }
    }
    // Volume comes before the clamp: layers summing to 1.6 at volume 0.5 give an undistorted 0.8.
    for (float& s : out) s = std::clamp(static_cast<float>(s * master), -1.0f, 1.0f);
    return std::make_shared<const AudioClip>(1, rate, std::move(out));
}

}  // namespace

namespace {
// Atomic because recipes may be rendered on several threads at once.
std::atomic<std::int64_t> g_synthesized{0};
}

std::int64_t SynthesizedClipCount() {
    return g_synthesized.load();
}

// `error` is written on failure only; after success it still holds whatever the caller had in it.
std::shared_ptr<const AudioClip> SynthesizeRecipe(std::string_view text, std::string& error) {
    try {
        g_synthesized.fetch_add(1);
        return Build(json::parse(text));
    } catch (const json::exception& e) {
        error = e.what();
    } catch (const RecipeError& e) {
        error = e.what();
    }
    return nullptr;
}

}  // namespace eng
