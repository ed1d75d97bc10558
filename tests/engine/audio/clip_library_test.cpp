/*
 * Checks how ClipLibrary turns recipe files into clips, with and without a cache folder on disk.
 * Each test builds fresh folders, loads clips by name and compares the synthesis counter before
 * and after to tell a render from a cache hit. A new library on the same folders stands for a
 * second start of the game, since it shares nothing with the previous one but the files. Captured
 * log lines show that a failure is reported once and a good load stays quiet.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/clip_cache.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/synth.h"
#include "engine/core/cache_load_guard.h"
#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

namespace {

using eng::ClipLibrary;

// The two recipes differ in frequency alone, which is enough to give different samples and a
// different cache key.
constexpr const char* kBeep =
    R"({"duration": 0.05, "layers": [{"wave": "sine", "duration": 0.05, "volume": 0.5, "frequency": 440}]})";
constexpr const char* kLowBeep =
    R"({"duration": 0.05, "layers": [{"wave": "sine", "duration": 0.05, "volume": 0.5, "frequency": 220}]})";

// A content folder with a few recipes, and a cache folder beside it.
struct ClipFolders {
    // Must stay the first member: content and cache are initialised from it in declaration order.
    test::TempDir dir;
    std::filesystem::path content = dir.path() / "content";
    std::filesystem::path cache = dir.path() / "clipcache";

    ClipFolders() {
        std::filesystem::create_directories(content / "audio");
        for (const char* name : {"beep", "boop", "bip", "bop", "blip"}) Recipe(name, kBeep);
        // Well-formed JSON with a duration of the wrong type, so it fails as a recipe and not as a
        // parse error.
        Recipe("broken", R"({"duration": "long"})");
    }
    void Recipe(const std::string& name, const char* text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // library looks for it. An existing recipe of that name is replaced.
        std::ofstream(content / "audio" / (name + ".json")) << text;
    }
    std::filesystem::path CacheFileOf(const char* recipe) const {
        // The key comes from the recipe text and not from its name, so recipes with equal text
        // share one cache file.
        return eng::ClipCache(cache).PathOf(eng::ClipCache::KeyOf(recipe));
    }
};

TEST(ClipLibrary, PreparedClipsAreReadyAndGetRendersNothingMore) {
    ClipFolders folders;
    ClipLibrary library(folders.content);
    EXPECT_TRUE(library.Has("beep"));
    EXPECT_FALSE(library.Has("nothing"));

    eng::LogCapture log;
    std::vector<std::pair<int, int>> steps;
    std::mutex stepsMutex;
    // Eight names with "beep" twice make seven steps. The callback locks because it may be called
    // from several threads at once.
    library.Prepare({"beep", "boop", "bip", "bop", "blip", "beep", "broken", "missing"},
                    [&](int done, int total) {
                        const std::lock_guard lock(stepsMutex);
                        steps.emplace_back(done, total);
                    });
    ASSERT_EQ(steps.size(), 7u) << "each distinct name once";
    // Searched for instead of read from the back, as the order in which the steps arrive is not
    // relied on.
    EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [](auto s) { return s == std::pair{7, 7}; }));
    EXPECT_EQ(log.Count("playing silence"), 2) << "the broken recipe and the missing clip, one line each";

    // The counter is global and other tests add to it, so differences are compared, not totals.
    const std::int64_t rendered = eng::SynthesizedClipCount();
    for (const char* name : {"beep", "boop", "bip", "bop", "blip", "broken", "missing"}) library.Get(name);
    EXPECT_EQ(eng::SynthesizedClipCount(), rendered);
    EXPECT_GT(library.Get("beep")->frames(), 1);
    EXPECT_EQ(library.Get("broken"), eng::AudioClip::Silent());
    EXPECT_EQ(log.Count("playing silence"), 2) << "nothing logged again";
}

TEST(ClipLibrary, ASecondStartReadsTheCacheInsteadOfRendering) {
    ClipFolders folders;
    std::vector<float> first;
    {
        // The scope ends the first library, so the next one can get the samples from disk but not
        // from memory.
        ClipLibrary library(folders.content, folders.cache);
        first = library.Get("beep")->samples();
    }
    // Without this file the comparison below would say nothing about the cache.
    ASSERT_TRUE(std::filesystem::exists(folders.CacheFileOf(kBeep)));
    const std::int64_t rendered = eng::SynthesizedClipCount();
    ClipLibrary again(folders.content, folders.cache);
    EXPECT_EQ(again.Get("beep")->samples(), first);
    EXPECT_EQ(eng::SynthesizedClipCount(), rendered);

    // A changed recipe is another key: rendered anew, never the old samples.
    folders.Recipe("boop", kLowBeep);
    // Until now "boop" had the text of "beep" and would have matched its cache file. The new text
    // must miss it, hence exactly one more render.
    ClipLibrary changed(folders.content, folders.cache);
    EXPECT_NE(changed.Get("boop")->samples(), first);
    EXPECT_EQ(eng::SynthesizedClipCount(), rendered + 1);
}

TEST(ClipLibrary, ADamagedCacheFileIsRefusedWithOneLineAndRenderedAgain) {
    // Each case edits the bytes of a good cache file. The flipped sample keeps the length and the
    // header as they were, so a size check alone would not notice it. The last case leaves the
    // bytes whole, so the mark is the sole reason to refuse them.
    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
        bool diedWhileLoading = false;  // the mark a process leaves when it dies mid-read
    } cases[] = {
        {"truncated", [](std::string& b) { b.resize(b.size() / 2); }},
        {"flipped sample", [](std::string& b) { b[b.size() - 3] ^= 0x5a; }},
        {"not a cache file", [](std::string& b) { b.replace(0, 4, "JUNK"); }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"trailing bytes", [](std::string& b) { b += "xx"; }},
        {"whole, but the game died while loading it", [](std::string&) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipFolders folders;
        std::vector<float> good;
        {
            ClipLibrary library(folders.content, folders.cache);
            good = library.Get("beep")->samples();
        }
        const std::filesystem::path file = folders.CacheFileOf(kBeep);
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        c.damage(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        // Opening the stream is enough to create the mark; it needs no content.
        if (c.diedWhileLoading) std::ofstream(eng::CacheLoadGuard::MarkPath(file)).flush();

        eng::LogCapture log;
        const std::int64_t rendered = eng::SynthesizedClipCount();
        ClipLibrary library(folders.content, folders.cache);
        EXPECT_EQ(library.Get("beep")->samples(), good);
        // One render for the refused file; the count must then stay there for the next library,
        // which reads the rewritten one.
        EXPECT_EQ(eng::SynthesizedClipCount(), rendered + 1);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(file.string()));
        // Written again whole: the next start reads it quietly.
        eng::LogCapture quiet;
        ClipLibrary next(folders.content, folders.cache);
        EXPECT_EQ(next.Get("beep")->samples(), good);
        EXPECT_EQ(eng::SynthesizedClipCount(), rendered + 1);
        EXPECT_TRUE(quiet.Lines().empty());
        // A mark left behind would make the next start refuse a good file again.
        EXPECT_FALSE(std::filesystem::exists(eng::CacheLoadGuard::MarkPath(file)))
            << "loads that end clear it";
    }
}

}  // namespace
