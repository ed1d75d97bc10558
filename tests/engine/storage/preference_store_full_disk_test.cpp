// A full disk under the store: the keys of one change are stored together or not at all, caches
// give way to progress, and a write that could not be stored is counted, never reported as kept.
// The full disk is a SQLite file system over the real one (tests/support/full_disk_vfs.h), so no
// root or mount is needed.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "tests/support/full_disk_vfs.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Progress {
    int level, unlocked, cash;
    bool operator==(const Progress&) const = default;
};

Progress Read(const eng::PreferenceStore& store) {
    return {store.GetInt("SelectedLevel", -1), store.GetInt("UnlockLevels", -1), store.GetInt("Cash", -1)};
}

constexpr Progress kBefore{1, 1, 977};
constexpr Progress kAfter{2, 2, 1077};

TEST(PreferenceStoreFullDisk, AResultIsStoredWholeOrNotAtAll) {
    const struct {
        const char* name;
        std::uintmax_t cacheBytes;  // a cache beside the store that can be dropped; 0: none
        bool stored;
    } cases[] = {
        {"room on the disk", 0, true},
        {"full, a cache to drop", 256 * 1024, true},
        {"full, nothing to drop", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::FullDiskVfs disk(dir.path());
        const fs::path cache = dir.path() / "clipcache";
        {
            auto store = eng::PreferenceStore::Open(dir.path());
            ASSERT_TRUE(store->IsPersistent());
            store->SetInt("SelectedLevel", kBefore.level);
            store->SetInt("UnlockLevels", kBefore.unlocked);
            store->SetInt("Cash", kBefore.cash);
            if (c.cacheBytes > 0) {
                fs::create_directories(cache);
                std::ofstream(cache / "clip.bin", std::ios::binary) << std::string(c.cacheBytes, 'x');
            }
            store->SetSpaceFreer([&] {
                std::error_code ec;
                return fs::remove_all(cache, ec) > 0;
            });
            if (c.stored && c.cacheBytes == 0)
                disk.SetFreeBytes(1 << 20);
            else
                disk.SetFreeBytes(0);

            eng::LogCapture log;
            const bool kept = store->WriteTogether([&] {
                store->SetInt("Cash", kAfter.cash);
                store->SetInt("SelectedLevel", kAfter.level);
                store->SetInt("UnlockLevels", kAfter.unlocked);
            });
            EXPECT_EQ(kept, c.stored);
            EXPECT_EQ(Read(*store), c.stored ? kAfter : kBefore) << "memory matches the file";
            EXPECT_EQ(store->FailedWrites(), c.stored ? 0 : 1);
            EXPECT_EQ(log.Count("none of its values is stored"), c.stored ? 0 : 1);
            EXPECT_EQ(fs::exists(cache), c.cacheBytes > 0 && !c.stored) << "the cache went only when needed";
            if (!c.stored) {
                EXPECT_FALSE(store->SetInt("Cash", 5)) << "a single write on a full disk fails too";
                EXPECT_EQ(store->GetInt("Cash", -1), kBefore.cash);
                EXPECT_EQ(store->FailedWrites(), 2);
            }
        }
        disk.SetFreeBytes(1 << 20);
        EXPECT_EQ(Read(*eng::PreferenceStore::Open(dir.path())), c.stored ? kAfter : kBefore);
    }
}

}  // namespace
