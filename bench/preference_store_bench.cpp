// PreferenceStore against the bare mechanisms under it. Targets: cached read < 100 ns, write < 100 µs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/storage/preference_store.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using test::TempDir;

// A realistic settings table: a few hundred keys of typical length.
std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    // The group cycles through 12 while the option number is unique, so no two keys collide: i =
    // 137 gives group 137 % 12 = 5.
    for (int i = 0; i < 300; ++i)
        keys.push_back("settings.group" + std::to_string(i % 12) + ".option" + std::to_string(i));
    return keys;
}
// Has to be a key that Keys() makes, here the one for i = 137, so that reads hit and writes update
// an existing entry instead of adding one.
constexpr const char* kReadKey = "settings.group5.option137";

void BM_CachedRead(benchmark::State& state) {
    TempDir dir;
    auto store = eng::PreferenceStore::Open(dir.path());  // a file store: reads are served from its cache
    if (!store->IsPersistent()) {
        state.SkipWithError("could not open a file store");
        return;
    }
    for (int i = 0; const auto& k : Keys()) store->SetInt(k, i++);
    const std::string_view key = kReadKey;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(key));
    }
}
BENCHMARK(BM_CachedRead);

void BM_RawHashMapRead(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    for (int i = 0; const auto& k : Keys()) map.emplace(k, i++);
    // find() on this map takes a std::string, so the key is built once here; building its 25
    // characters in each iteration would add to the measured lookup.
    const std::string key = kReadKey;
    for (auto _ : state) {
        auto it = map.find(key);
        benchmark::DoNotOptimize(it);
    }
}
BENCHMARK(BM_RawHashMapRead);

void BM_Write(benchmark::State& state) {
    TempDir dir;
    auto store = eng::PreferenceStore::Open(dir.path());
    if (!store->IsPersistent()) {
        state.SkipWithError("could not open a file store");
        return;
    }
    for (int i = 0; const auto& k : Keys()) store->SetInt(k, i++);
    const std::string_view key = kReadKey;
    // The seeding left 137 under this key and the first write is 1, so even the first iteration
    // changes the stored value.
    int value = 0;
    for (auto _ : state) {
        store->SetInt(key, ++value);  // a new value each time: an unchanged value is not rewritten
    }
}
BENCHMARK(BM_Write);

// The same file settings with nothing of ours: one prepared upsert per iteration.
void BM_RawSqliteUpsert(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    // The || runs the setup only on an opened database. A failed open can still leave a handle in
    // db, so both failures share one exit, which reads the message before closing the connection
    // that owns it.
    if (sqlite3_open_v2((dir.path() / "raw.sqlite").c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
        -1, &upsert, nullptr);
    // Each call is a transaction of its own, as nothing opens a wider one. SQLITE_STATIC makes
    // SQLite keep the pointer without copying, so k must outlive the step. The reset lets the next
    // call bind again.
    auto put = [&](const std::string& k, int v) {
        sqlite3_bind_text(upsert, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, v);
        const int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        return rc == SQLITE_DONE;
    };
    for (int i = 0; const auto& k : Keys()) put(k, i++);
    const std::string key = kReadKey;
    int value = 0;
    for (auto _ : state) {
        if (!put(key, ++value)) {
            state.SkipWithError("upsert failed");
            break;
        }
    }
    // sqlite3_close refuses a connection that still has an unfinalized statement, so this comes
    // first.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteUpsert);

}  // namespace

BENCHMARK_MAIN();
