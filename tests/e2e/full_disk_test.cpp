// A mission result on a full disk: its keys are stored together or not at all, the sound cache is
// dropped first to make room, and the run's "stored" line says when nothing could be kept. The
// full disk is a SQLite file system over the real one (no root, no mount).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_events.h"
#include "engine/storage/preference_store.h"
#include "tests/e2e/game_run.h"
#include "tests/support/full_disk_vfs.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Progress {
    int level, unlocked, cash;
    bool operator==(const Progress&) const = default;
};

TEST(FullDisk, AResultIsStoredWholeOrNotAtAllAndTheRunSaysWhich) {
    const struct {
        const char* name;
        bool keepSoundCache;  // there to drop when the disk fills
        Progress stored;
        const char* storedLine;
    } cases[] = {
        {"the sound cache makes room", true, {2, 2, 744}, "stored: level 2, unlocked 2, cash 744"},
        {"nothing to drop",
         false,
         {1, 1, 200},
         "stored: NOT SAVED (1 write failed); this session only: level 1, unlocked 1, cash 200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::FullDiskVfs disk(dir.path());
        std::vector<std::string> lines;
        {
            test::GameRun run(dir.path());
            run.StartMission({.mode = 0, .level = 1, .unlocked = 1, .cash = 200});  // 4 to kill
            app::RunEvents events(run.runtime().world(), run.prefs(),
                                  [&](const std::string& line) { lines.push_back(line); });
            ASSERT_TRUE(fs::exists(dir.path() / "clipcache"));
            if (!c.keepSoundCache) fs::remove_all(dir.path() / "clipcache");
            disk.SetFreeBytes(0);
            run.KillTarget();
            for (int frame = 0; frame < 8 * 60 && !events.Observe(); ++frame) run.Frames(1);
            EXPECT_EQ(fs::exists(dir.path() / "clipcache"), false);
        }
        disk.SetFreeBytes(1 << 20);
        const auto store = eng::PreferenceStore::Open(dir.path());
        EXPECT_EQ((Progress{store->GetInt("SelectedLevel", -1), store->GetInt("UnlockLevels", -1),
                            store->GetInt("Cash", -1)}),
                  c.stored);
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(lines.back().ends_with(c.storedLine)) << lines.back();
    }
}

}  // namespace
