#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

enum class PrefKind { Int, Float };

// "int" or "float": the words used in the database and in log lines.
std::string_view PrefKindName(PrefKind kind);

struct PrefEntry {
    std::string key;
    PrefKind kind;
    int intValue;      // 0 when kind is Float
    float floatValue;  // 0 when kind is Int
};

// Integer and float settings under string keys.
//
// A file store lives in <dataDir>/prefs.sqlite (SQLite, WAL). Every Set/Remove is committed
// before it returns, so killing the process loses nothing that was acknowledged. All rows are
// loaded at open; reads come from memory and never touch SQLite.
//
// A damaged file (not a database, corrupt, malformed, wrong table shape, bad rows) is renamed to
// prefs.sqlite.damaged-<unix seconds> (with its -wal/-shm) with one log line, and a fresh file is
// started. If the file is sound but cannot be used (cannot be opened for a permission reason,
// read-only, directory not writable, locked by another process, I/O error) it is left alone and
// the store runs in memory for the session, with one log line, holding whatever could be read
// from the file. A 0-byte file starts an empty store with one line.
//
// Main thread only, like the rest of the game.
class PreferenceStore {
  public:
    static constexpr std::string_view kFileName = "prefs.sqlite";

    // Creates dataDir if needed. Never returns null and never throws for file problems.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& dataDir);
    // No file at all: for tests, and the fallback when no file can be used.
    static std::unique_ptr<PreferenceStore> InMemory();

    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Absent if the key is missing or holds the other kind (the latter logs one line naming the
    // key and both kinds, once per key until the key is written again).
    std::optional<int> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    int GetInt(std::string_view key, int absent) const;
    float GetFloat(std::string_view key, float absent) const;

    // Stores the value (replacing a value of either kind). A file store commits it before
    // returning; if the commit fails the store is left unchanged, one error line is logged and
    // the answer is false. Floats read back bit-exact. NaN cannot be stored (SQLite turns it into
    // NULL): SetFloat of a NaN logs a warning, changes nothing and answers false.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);

    // Puts every commit so far into the file itself, synced to the device: commits survive the
    // process being killed anyway, this makes them survive a power cut too (the game is going to
    // the background, where a phone may end it and then be switched off). False, logged, when it
    // could not; nothing stored is lost by that.
    bool Sync();

    std::optional<PrefKind> KindOf(std::string_view key) const;
    bool Remove(std::string_view key);   // true if the key was there and is now gone
    std::vector<PrefEntry> All() const;  // sorted by key (byte order)

    bool IsPersistent() const { return db_ != nullptr; }  // false for in-memory stores
    bool ReadFromFile() const { return readFromFile_; }   // the values came from a file (writable or not)
    const std::filesystem::path& FilePath() const { return path_; }  // empty when in memory

  private:
    struct Db;  // the SQLite connection and prepared statements
    struct Value {
        PrefKind kind;
        int intValue;
        float floatValue;
        mutable bool warnedWrongKind;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    PreferenceStore(std::unique_ptr<Db> db, std::filesystem::path path, Cache cache);
    const Value* Find(std::string_view key, PrefKind wanted) const;
    bool Set(std::string_view key, const Value& value);

    std::unique_ptr<Db> db_;
    std::filesystem::path path_;
    Cache cache_;
    bool readFromFile_ = false;
};

}  // namespace eng
