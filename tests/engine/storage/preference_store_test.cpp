#include "engine/storage/preference_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

using TempDir = test::TempDir;

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Garbage(std::size_t size) {
    std::string s;
    std::uint32_t x = 12345;
    while (s.size() < size) {
        x = x * 1664525u + 1013904223u;
        s += static_cast<char>(x >> 24);
    }
    return s;
}

// Runs SQL on the file directly, as another program would.
void RawExec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err != nullptr ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// The moved-aside main files (not their -wal/-shm).
std::vector<fs::path> DamagedFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(e.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

class PreferenceStoreTest : public ::testing::Test {
  protected:
    fs::path File() const { return dir_.path() / "prefs.sqlite"; }
    std::unique_ptr<PreferenceStore> OpenQuietly() {
        LogCapture capture;
        auto store = PreferenceStore::Open(dir_.path());
        EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
        EXPECT_TRUE(store->IsPersistent());
        return store;
    }
    // After a damaged file was moved aside: the fresh store is empty, works, and persists.
    void ExpectFreshStoreWorks(std::unique_ptr<PreferenceStore> store) {
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_TRUE(store->All().empty());
        store->SetInt("after.damage", 42);
        store.reset();
        auto again = OpenQuietly();
        EXPECT_EQ(again->GetInt("after.damage"), 42);
    }

    TempDir dir_;
};

TEST_F(PreferenceStoreTest, InMemoryStoreHasNoFileAndWorks) {
    auto store = PreferenceStore::InMemory();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(store->FilePath().empty());
    EXPECT_EQ(store->GetInt("a"), std::nullopt);
    EXPECT_EQ(store->GetInt("a", 7), 7);
    store->SetInt("a", 3);
    store->SetFloat("b", 0.25f);
    EXPECT_EQ(store->GetInt("a"), 3);
    EXPECT_EQ(store->GetFloat("b", 1.0f), 0.25f);
    EXPECT_EQ(store->KindOf("b"), PrefKind::Float);
    EXPECT_TRUE(store->Remove("a"));
    EXPECT_FALSE(store->Remove("a"));
    ASSERT_EQ(store->All().size(), 1u);
    EXPECT_EQ(store->All()[0].key, "b");
}

TEST_F(PreferenceStoreTest, CreatesMissingDataDirectoryAndFile) {
    const fs::path nested = dir_.path() / "a" / "b";
    LogCapture capture;
    auto store = PreferenceStore::Open(nested);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->FilePath(), nested / "prefs.sqlite");
    EXPECT_TRUE(fs::is_regular_file(nested / "prefs.sqlite"));
}

TEST_F(PreferenceStoreTest, FileIsInWalMode) {
    auto store = OpenQuietly();
    store->SetInt("x", 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// What a phone keeps of a game ended in the background after a power cut is the database file
// alone, without the journal beside it: after Sync the file alone holds every value.
TEST_F(PreferenceStoreTest, SyncPutsEveryCommitIntoTheFileItself) {
    auto store = OpenQuietly();
    store->SetInt("Cash", 1533);
    store->SetFloat("Music", 0.5f);
    ASSERT_TRUE(store->Sync());
    TempDir copy;
    fs::copy_file(File(), copy.path() / "prefs.sqlite");
    auto alone = PreferenceStore::Open(copy.path());
    EXPECT_EQ(alone->GetInt("Cash"), 1533);
    EXPECT_EQ(alone->GetFloat("Music"), 0.5f);
    EXPECT_TRUE(PreferenceStore::InMemory()->Sync()) << "nothing to sync is no failure";
}

TEST_F(PreferenceStoreTest, IntsAndFloatsRoundTripAcrossReopen) {
    const std::vector<int> ints = {0, 1, -1, 42, INT_MAX, INT_MIN, 123456789};
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       1.0f / 3.0f,
                                       -2.5f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::nextafter(1.0f, 2.0f)};
    {
        auto store = OpenQuietly();
        for (std::size_t i = 0; i < ints.size(); ++i) store->SetInt("int." + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i)
            store->SetFloat("float." + std::to_string(i), floats[i]);
    }
    auto store = OpenQuietly();
    for (std::size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(store->GetInt("int." + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        const auto f = store->GetFloat("float." + std::to_string(i));
        ASSERT_TRUE(f.has_value()) << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*f), std::bit_cast<std::uint32_t>(floats[i])) << "float " << i;
    }
    EXPECT_EQ(store->All().size(), ints.size() + floats.size());
}

TEST_F(PreferenceStoreTest, WrongKindReadIsAbsentWithOneLogLine) {
    auto store = OpenQuietly();
    store->SetInt("video.fov", 90);
    store->SetFloat("input.sensitivity", 1.5f);
    LogCapture capture;
    EXPECT_EQ(store->GetFloat("video.fov"), std::nullopt);
    EXPECT_EQ(store->GetFloat("video.fov", 2.0f), 2.0f);
    EXPECT_EQ(store->GetInt("input.sensitivity", -1), -1);
    ASSERT_EQ(capture.Lines().size(), 2u);  // once per key, not per read
    EXPECT_EQ(capture.Lines()[0], "prefs: key 'video.fov' holds int, read as float: treated as absent");
    EXPECT_EQ(capture.Lines()[1],
              "prefs: key 'input.sensitivity' holds float, read as int: treated as absent");
    // Reading it as its own kind still works.
    EXPECT_EQ(store->GetInt("video.fov"), 90);
    EXPECT_EQ(store->GetFloat("input.sensitivity"), 1.5f);
}

TEST_F(PreferenceStoreTest, WritingTheOtherKindReplacesTheValue) {
    {
        auto store = OpenQuietly();
        store->SetInt("audio.volume", 80);
        store->SetFloat("audio.volume", 0.8f);
        EXPECT_EQ(store->KindOf("audio.volume"), PrefKind::Float);
        EXPECT_EQ(store->GetFloat("audio.volume"), 0.8f);
        store->SetFloat("gamma", 2.2f);
        store->SetInt("gamma", 2);
    }
    auto store = OpenQuietly();
    EXPECT_EQ(store->KindOf("audio.volume"), PrefKind::Float);
    EXPECT_EQ(store->GetFloat("audio.volume"), 0.8f);
    EXPECT_EQ(store->KindOf("gamma"), PrefKind::Int);
    EXPECT_EQ(store->GetInt("gamma"), 2);
    EXPECT_EQ(store->All().size(), 2u);
}

TEST_F(PreferenceStoreTest, RemoveIsPersisted) {
    {
        auto store = OpenQuietly();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        EXPECT_TRUE(store->Remove("a"));
        EXPECT_FALSE(store->Remove("a"));
        EXPECT_FALSE(store->Remove("never"));
        EXPECT_EQ(store->KindOf("a"), std::nullopt);
    }
    auto store = OpenQuietly();
    EXPECT_EQ(store->GetInt("a"), std::nullopt);
    EXPECT_EQ(store->GetInt("b"), 2);
}

TEST_F(PreferenceStoreTest, AllIsSortedByKey) {
    auto store = OpenQuietly();
    store->SetInt("zeta", 1);
    store->SetFloat("alpha", 0.5f);
    store->SetInt("mid", 3);
    store->SetInt("Mid", 4);  // byte order: upper case first
    const auto all = store->All();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].key, "Mid");
    EXPECT_EQ(all[1].key, "alpha");
    EXPECT_EQ(all[1].kind, PrefKind::Float);
    EXPECT_EQ(all[1].floatValue, 0.5f);
    EXPECT_EQ(all[2].key, "mid");
    EXPECT_EQ(all[2].intValue, 3);
    EXPECT_EQ(all[3].key, "zeta");
}

TEST_F(PreferenceStoreTest, HostileKeysAreStoredAsData) {
    const std::vector<std::string> keys = {"'); DROP TABLE prefs; --",
                                           "a\"b",
                                           "",
                                           std::string("nul\0inside", 10),
                                           std::string("nul"),
                                           "caf\xc3\xa9 \xf0\x9f\x8e\xae",
                                           std::string(10000, 'k'),
                                           "line\nbreak"};
    {
        auto store = OpenQuietly();
        for (std::size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i));
    }
    auto store = OpenQuietly();
    EXPECT_EQ(store->All().size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i)) << i;
    EXPECT_EQ(store->GetInt(std::string_view()), 2);  // an empty view with no data is the empty key
}

TEST_F(PreferenceStoreTest, KeysInLogLinesAreEscaped) {
    auto store = PreferenceStore::InMemory();
    store->SetInt("evil\nprefs: forged line", 1);
    LogCapture capture;
    EXPECT_EQ(store->GetFloat("evil\nprefs: forged line"), std::nullopt);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].find('\n'), std::string::npos);
    EXPECT_TRUE(capture.Contains("'evil\\x0aprefs: forged line'"));
}

TEST_F(PreferenceStoreTest, NanIsRefusedWithALogLine) {
    auto store = OpenQuietly();
    store->SetFloat("f", 1.0f);
    LogCapture capture;
    store->SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(capture.Count("NaN cannot be stored"), 1);
    EXPECT_EQ(store->GetFloat("f"), 1.0f);
}

// Writes in a child process that is then SIGKILLed; every acknowledged write must be on disk.
class ChildGuard {
  public:
    explicit ChildGuard(pid_t pid) : pid_(pid) {}
    ~ChildGuard() { Kill(); }
    // Returns the wait status.
    int Kill() {
        if (pid_ <= 0) return status_;
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        return status_;
    }

  private:
    pid_t pid_;
    int status_ = 0;
};

bool ReadAck(int fd, int* value) {
    char* p = reinterpret_cast<char*>(value);
    std::size_t got = 0;
    while (got < sizeof(int)) {
        const ssize_t n = ::read(fd, p + got, sizeof(int) - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

std::string CrashKey(int i) {
    return "crash." + std::to_string(i);
}

// In the child: write `limit` values (even i: int, odd i: float), acknowledging each on the pipe,
// then wait to be killed. Never returns.
[[noreturn]] void CrashChild(const fs::path& dir, int limit, int ackFd) {
    auto store = PreferenceStore::Open(dir);
    if (!store->IsPersistent()) ::_exit(2);
    for (int i = 0; i < limit; ++i) {
        if (i % 2 == 0)
            store->SetInt(CrashKey(i), i * 7 - 3);
        else
            store->SetFloat(CrashKey(i), static_cast<float>(i) / 8.0f);
        const int acked = i + 1;
        if (::write(ackFd, &acked, sizeof acked) != static_cast<ssize_t>(sizeof acked)) ::_exit(3);
    }
    for (;;) ::pause();
}

void ExpectCrashValues(const PreferenceStore& store, int count) {
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0)
            ASSERT_EQ(store.GetInt(CrashKey(i)), i * 7 - 3) << "acknowledged write " << i << " lost";
        else
            ASSERT_EQ(store.GetFloat(CrashKey(i)), static_cast<float>(i) / 8.0f)
                << "acknowledged write " << i << " lost";
    }
}

// Forks a writer, reads acks until `killAfter` have arrived, SIGKILLs it; returns the acks seen.
int RunAndKillWriter(const fs::path& dir, int limit, int killAfter) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::close(fds[0]);
        CrashChild(dir, limit, fds[1]);
    }
    ::close(fds[1]);
    ChildGuard child(pid);
    int acked = 0, value = 0;
    while (acked < killAfter && ReadAck(fds[0], &value)) acked = value;
    const int status = child.Kill();  // right after the last ack we wait for: no clean exit
    ::close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child exited on its own, status " << status;
    return acked;
}

TEST_F(PreferenceStoreTest, KilledProcessLosesNoAcknowledgedWrite) {
    constexpr int kWrites = 200;
    const int acked = RunAndKillWriter(dir_.path(), kWrites, kWrites);
    ASSERT_EQ(acked, kWrites);
    // The commits are in the WAL, not yet checkpointed: reopening has to recover them from it.
    EXPECT_GT(fs::file_size(dir_.path() / "prefs.sqlite-wal"), 0u);
    auto store = OpenQuietly();
    EXPECT_EQ(store->All().size(), static_cast<std::size_t>(kWrites));
    ExpectCrashValues(*store, kWrites);
}

TEST_F(PreferenceStoreTest, KilledWhileWritingKeepsEveryAcknowledgedWrite) {
    // The child is still writing when it dies, so the kill lands in the middle of a commit.
    constexpr int kLimit = 1000000;
    constexpr int kKillAfter = 300;
    const int acked = RunAndKillWriter(dir_.path(), kLimit, kKillAfter);
    ASSERT_GE(acked, kKillAfter);
    auto store = OpenQuietly();  // no damage found
    EXPECT_GE(store->All().size(), static_cast<std::size_t>(acked));
    ExpectCrashValues(*store, acked);
}

TEST_F(PreferenceStoreTest, GarbageFileIsMovedAsideWithOneLogLine) {
    const std::string garbage = Garbage(8192);
    WriteFile(File(), garbage);
    LogCapture capture;
    auto store = PreferenceStore::Open(dir_.path());
    ASSERT_EQ(capture.Lines().size(), 1u);
    const auto moved = DamagedFiles(dir_.path());
    ASSERT_EQ(moved.size(), 1u);
    const std::string& line = capture.Lines()[0];
    EXPECT_NE(line.find("damaged preference file " + File().string()), std::string::npos) << line;
    EXPECT_NE(line.find("moved to " + moved[0].string()), std::string::npos) << line;
    EXPECT_NE(line.find("not a database"), std::string::npos) << line;
    EXPECT_EQ(ReadFile(moved[0]), garbage);  // kept as found
    ExpectFreshStoreWorks(std::move(store));
}

TEST_F(PreferenceStoreTest, ShortGarbageFileIsMovedAside) {
    WriteFile(File(), "hello");
    LogCapture capture;
    auto store = PreferenceStore::Open(dir_.path());
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(DamagedFiles(dir_.path()).size(), 1u);
    ExpectFreshStoreWorks(std::move(store));
}

TEST_F(PreferenceStoreTest, DamagedFileTakesItsWalAndShmAlong) {
    WriteFile(File(), Garbage(4096));
    WriteFile(dir_.path() / "prefs.sqlite-wal", "wal bytes");
    WriteFile(dir_.path() / "prefs.sqlite-shm", "shm bytes");
    LogCapture capture;
    auto store = PreferenceStore::Open(dir_.path());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].find("(with -wal, -shm)"), std::string::npos) << capture.Lines()[0];
    const auto moved = DamagedFiles(dir_.path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadFile(moved[0].string() + "-wal"), "wal bytes");
    EXPECT_TRUE(
        fs::exists(moved[0].string() + "-shm"));  // SQLite rewrites the index file, so only its name is kept
    ExpectFreshStoreWorks(std::move(store));
}

TEST_F(PreferenceStoreTest, CorruptPagesAreMovedAside) {
    {
        auto store = OpenQuietly();
        for (int i = 0; i < 2000; ++i) store->SetInt("filler.key.number." + std::to_string(i), i);
    }  // closing checkpoints everything into the main file
    ASSERT_FALSE(fs::exists(dir_.path() / "prefs.sqlite-wal"));
    std::string bytes = ReadFile(File());
    ASSERT_GT(bytes.size(), 4u * 4096u);
    const std::string junk = Garbage(4096 * 2);
    bytes.replace(4096, junk.size(), junk);  // pages 2 and 3
    WriteFile(File(), bytes);

    LogCapture capture;
    auto store = PreferenceStore::Open(dir_.path());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("moved to")) << capture.Lines()[0];
    EXPECT_EQ(DamagedFiles(dir_.path()).size(), 1u);
    ExpectFreshStoreWorks(std::move(store));
}

TEST_F(PreferenceStoreTest, WrongTableShapeIsMovedAside) {
    RawExec(File(), "CREATE TABLE prefs(name TEXT, v INTEGER); INSERT INTO prefs VALUES('a', 1);");
    const std::string original = ReadFile(File());
    LogCapture capture;
    auto store = PreferenceStore::Open(dir_.path());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("table prefs has the wrong shape (name TEXT, v INTEGER)"))
        << capture.Lines()[0];
    const auto moved = DamagedFiles(dir_.path());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadFile(moved[0]), original);  // checked before anything was written to it
    ExpectFreshStoreWorks(std::move(store));
}

TEST_F(PreferenceStoreTest, RowOfTheWrongTypeIsMovedAside) {
    // Right columns, but made without our CHECK, holding a row our writes can't produce.
    RawExec(File(),
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value NOT NULL);"
            "INSERT INTO prefs VALUES('good', 'int', 1), ('bad', 'int', 'abc');");
    LogCapture capture;
    auto store = PreferenceStore::Open(dir_.path());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("row 'bad' has a bad kind or value")) << capture.Lines()[0];
    ExpectFreshStoreWorks(std::move(store));
}

TEST_F(PreferenceStoreTest, ForeignValidDatabaseWithoutOurTableGetsOurTable) {
    RawExec(File(), "CREATE TABLE other(x); INSERT INTO other VALUES(1);");
    auto store = OpenQuietly();
    store->SetInt("k", 5);
    store.reset();
    EXPECT_EQ(OpenQuietly()->GetInt("k"), 5);
}

TEST_F(PreferenceStoreTest, FileThatCannotBeOpenedIsLeftAloneAndTheStoreRunsInMemory) {
    fs::create_directory(File());  // a directory where the file should be: SQLite can't open it
    LogCapture capture;
    auto store = PreferenceStore::Open(dir_.path());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("kept in memory for this session only")) << capture.Lines()[0];
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(DamagedFiles(dir_.path()).empty());
    EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(PreferenceStoreTest, DamageTwiceKeepsBothCopies) {
    WriteFile(File(), "first garbage");
    {
        LogCapture capture;
        PreferenceStore::Open(dir_.path());
    }
    WriteFile(File(), "second garbage");
    {
        LogCapture capture;
        PreferenceStore::Open(dir_.path());
    }
    const auto moved = DamagedFiles(dir_.path());
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NE(ReadFile(moved[0]), ReadFile(moved[1]));
}

TEST_F(PreferenceStoreTest, UnusableDirectoryFallsBackToMemoryWithOneLogLine) {
    WriteFile(dir_.path() / "a-file", "x");
    const fs::path impossible = dir_.path() / "a-file" / "data";  // a directory can't be made under a file
    LogCapture capture;
    auto store = PreferenceStore::Open(impossible);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("kept in memory for this session only")) << capture.Lines()[0];
    EXPECT_FALSE(store->IsPersistent());
    store->SetInt("k", 1);
    EXPECT_EQ(store->GetInt("k"), 1);
}

TEST_F(PreferenceStoreTest, FileLockedByAnotherProgramIsNotMovedAside) {
    {
        auto store = OpenQuietly();
        store->SetInt("kept", 9);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 10;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        LogCapture capture;
        auto store = PreferenceStore::Open(dir_.path());
        EXPECT_FALSE(store->IsPersistent());
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_TRUE(capture.Contains("locked")) << capture.Lines()[0];
        EXPECT_TRUE(DamagedFiles(dir_.path()).empty());
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(OpenQuietly()->GetInt("kept"), 9);
}

// ---------------------------------------------------------------- damaged and unusable files

// What one open made of the file, as the player would see it this session.
struct OpenOutcome {
    bool persistent = false;
    std::optional<int> cash;  // the stored progress, if it could be read
    std::vector<std::string> lines;
};

OpenOutcome OpenAndLook(const fs::path& dir) {
    LogCapture capture;
    auto store = PreferenceStore::Open(dir);
    return {store->IsPersistent(), store->GetInt("Cash"), capture.Lines()};
}

// Permissions mean nothing to root, so a case that needs them runs the open in a child that has
// become an ordinary user owning the files, and reports back on a pipe.
OpenOutcome OpenAsPlayer(const fs::path& dir) {
    if (::geteuid() != 0) return OpenAndLook(dir);
    constexpr uid_t kPlayer = 65534;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (::setgid(kPlayer) != 0 || ::setuid(kPlayer) != 0) ::_exit(3);
        const OpenOutcome o = OpenAndLook(dir);
        std::string report =
            std::to_string(o.persistent) + "\n" + (o.cash ? std::to_string(*o.cash) : "-") + "\n";
        for (const std::string& line : o.lines) report += line + "\n";
        const bool written =
            ::write(pipeFds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(pipeFds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    OpenOutcome o;
    std::vector<std::string> parts;
    for (std::size_t at = 0, nl; (nl = report.find('\n', at)) != std::string::npos; at = nl + 1)
        parts.push_back(report.substr(at, nl - at));
    if (parts.size() < 2) return o;
    o.persistent = parts[0] == "1";
    if (parts[1] != "-") o.cash = std::stoi(parts[1]);
    o.lines.assign(parts.begin() + 2, parts.end());
    return o;
}

struct DamageCase {
    const char* name;
    // Spoils the file (a store holding Cash = 300) and the folder; what it returns is held while
    // the store opens (a lock by another program).
    std::function<std::shared_ptr<void>(const fs::path& dir, const fs::path& file)> spoil;
    bool asPlayer;  // the case is about permissions
    enum Fate { MovedAside, LeftAlone, Used } file;
    bool persistent;
    std::optional<int> cash;  // what the session sees
    const char* mentions;
};

class PreferenceFileDamage : public PreferenceStoreTest, public ::testing::WithParamInterface<DamageCase> {};

// Only real damage moves a file aside (and keeps it as found); a sound file the game cannot use
// is left exactly as it is, and the session runs in memory with whatever could be read.
TEST_P(PreferenceFileDamage, FileAndProgressAreHandledAsTheDamageDeserves) {
    const DamageCase& c = GetParam();
    {
        auto store = OpenQuietly();
        store->SetInt("Cash", 300);
        for (int i = 0; i < 300; ++i) store->SetInt("filler.key.number." + std::to_string(i), i);
    }
    const auto held = c.spoil(dir_.path(), File());
    const std::string before = fs::is_regular_file(File()) ? ReadFile(File()) : "";
    if (c.asPlayer && ::geteuid() == 0) {
        ASSERT_EQ(::chown(dir_.path().c_str(), 65534, 65534), 0);
        for (const auto& e : fs::recursive_directory_iterator(dir_.path()))
            ASSERT_EQ(::lchown(e.path().c_str(), 65534, 65534), 0);
    }

    const OpenOutcome o = c.asPlayer ? OpenAsPlayer(dir_.path()) : OpenAndLook(dir_.path());
    fs::permissions(dir_.path(), fs::perms::owner_all);
    if (fs::exists(File())) fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_EQ(o.lines.size(), 1u) << (o.lines.empty() ? "no line" : o.lines.back());
    EXPECT_NE(o.lines[0].find(c.mentions), std::string::npos) << o.lines[0];
    EXPECT_EQ(o.persistent, c.persistent);
    EXPECT_EQ(o.cash, c.cash);
    const auto moved = DamagedFiles(dir_.path());
    ASSERT_EQ(moved.size(), c.file == DamageCase::MovedAside ? 1u : 0u);
    if (c.file == DamageCase::MovedAside) {
        EXPECT_TRUE(ReadFile(moved[0]) == before) << "kept as found";
    } else if (c.file == DamageCase::LeftAlone) {
        EXPECT_TRUE(ReadFile(File()) == before) << "left alone";
    }
}

const DamageCase kDamage[] = {
    {"Truncated",
     [](const fs::path&, const fs::path& f) {
         fs::resize_file(f, fs::file_size(f) / 2);
         return nullptr;
     },
     false, DamageCase::MovedAside, true, std::nullopt, "moved to"},
    {"ZeroLength",
     [](const fs::path&, const fs::path& f) {
         fs::resize_file(f, 0);
         return nullptr;
     },
     false, DamageCase::Used, true, std::nullopt, "is empty (0 bytes)"},
    {"HeaderZeroed",
     [](const fs::path&, const fs::path& f) {
         std::string bytes = ReadFile(f);
         std::fill(bytes.begin(), bytes.begin() + 100, '\0');
         WriteFile(f, bytes);
         return nullptr;
     },
     false, DamageCase::MovedAside, true, std::nullopt, "not a database"},
    {"Unreadable",
     [](const fs::path&, const fs::path& f) {
         fs::permissions(f, fs::perms::none);
         return nullptr;
     },
     true, DamageCase::LeftAlone, false, std::nullopt, "kept in memory"},
    {"ReadOnlyFile",
     [](const fs::path&, const fs::path& f) {
         fs::permissions(f, fs::perms::owner_read);
         return nullptr;
     },
     true, DamageCase::LeftAlone, false, 300, "the file is read-only"},
    {"ReadOnlyDirectory",
     [](const fs::path& dir, const fs::path&) {
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
         return nullptr;
     },
     // A file in WAL mode cannot even be read without making its index file beside it.
     true, DamageCase::LeftAlone, false, std::nullopt, "kept in memory"},
    {"LockedByAnotherProgram",
     [](const fs::path&, const fs::path& f) -> std::shared_ptr<void> {
         sqlite3* other = nullptr;
         sqlite3_open(f.c_str(), &other);
         sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = 1;",
                      nullptr, nullptr, nullptr);
         return std::shared_ptr<void>(other, [](void* db) {
             sqlite3_exec(static_cast<sqlite3*>(db), "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(static_cast<sqlite3*>(db));
         });
     },
     false, DamageCase::LeftAlone, false, std::nullopt, "locked"},
};

INSTANTIATE_TEST_SUITE_P(Table, PreferenceFileDamage, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng
