#include "engine/storage/preference_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/text_escape.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// The one table. `value` has no declared type on purpose: any type name would give the column an
// affinity that converts values (REAL would turn 3 into 3.0, NUMERIC 3.0 into 3), and floats must
// come back as the exact double they were stored as. The CHECK keeps every row readable.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL, "
    "value NOT NULL, "
    "CHECK ((kind = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
    " OR (kind = 'float' AND typeof(value) = 'real'))"
    ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

// How long a statement waits for another connection's lock before giving up.
constexpr int kBusyTimeoutMs = 250;

// Keys come from outside: quote them for log lines so a key can't break or forge a line.
std::string Quoted(std::string_view key) {
    constexpr std::size_t kMaxShown = 80;
    std::string out = "'";
    for (const char c : EscapedText(key.substr(0, kMaxShown))) {
        if (c == '\'') out += '\\';
        out += c;
    }
    if (key.size() > kMaxShown) out += "...";
    return out + "'";
}

// SQLite binds a null pointer as NULL, and an empty std::string_view may have one.
const char* KeyData(std::string_view key) {
    return key.data() != nullptr ? key.data() : "";
}

struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_close_v2(db);
    }
};

struct OpenResult {
    std::unique_ptr<Connection> conn;  // null on failure
    std::vector<PrefEntry> rows;
    std::string problem;    // on failure: what went wrong, for the log line
    bool damaged = false;   // on failure: the file itself is bad (as opposed to locked, I/O, ...)
    bool rowsRead = false;  // rows holds what the file stores (also on a failure after reading)
};

// Result codes that say the file itself is not a sound database (a malformed schema comes as
// SQLITE_CORRUPT). Anything else (busy, locked, cannot open, permission, read-only, out of
// memory, I/O error, disk full) is the machine's trouble, not the file's: the file and the
// player's progress in it are left where they are.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

OpenResult Failure(std::string problem, bool damaged) {
    OpenResult r;
    r.problem = std::move(problem);
    r.damaged = damaged;
    return r;
}

OpenResult SqliteFailure(sqlite3* db, int rc, std::string_view step) {
    std::string problem(step);
    problem += ": ";
    problem += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return Failure(std::move(problem), IsDamage(rc));
}

// Runs one statement to completion, collecting the first column of each row as text.
int RunCollect(sqlite3* db, const char* sql, std::vector<std::string>* firstColumn) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (firstColumn != nullptr) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            firstColumn->emplace_back(text != nullptr ? text : "");
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Checks the prefs table is ours. No table sets *missing; a table of another shape sets
// *problem (both return SQLITE_OK); a SQLite error is returned as its code. Reads only.
int CheckTable(sqlite3* db, bool* missing, std::string* problem) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')", -1,
                                &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    struct Column {
        std::string name, type;
        int notNull, pk;
    };
    std::vector<Column> columns;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto text = [&](int i) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            return std::string(t != nullptr ? t : "");
        };
        columns.push_back({text(0), text(1), sqlite3_column_int(stmt, 2), sqlite3_column_int(stmt, 3)});
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;

    *missing = columns.empty();
    const bool ours = columns.size() == 3 && columns[0].name == "key" && columns[0].type == "TEXT" &&
                      columns[0].pk == 1 && columns[1].name == "kind" && columns[1].type == "TEXT" &&
                      columns[1].pk == 0 && columns[1].notNull == 1 && columns[2].name == "value" &&
                      columns[2].type.empty() && columns[2].pk == 0 && columns[2].notNull == 1;
    if (!*missing && !ours) {
        std::string shape;
        for (const auto& c : columns) {
            if (!shape.empty()) shape += ", ";
            shape += c.name;
            if (!c.type.empty()) shape += " " + c.type;
        }
        *problem = "table prefs has the wrong shape (" + shape + ")";
    }
    return SQLITE_OK;
}

// Reads every row; a row that our own writes could never have produced means the file is bad.
int LoadRows(sqlite3* db, std::vector<PrefEntry>* rows, std::string* problem) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs ORDER BY key", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while (problem->empty() && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
            *problem = "a row has a key that is not text";
            break;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const std::string_view kind = kindText != nullptr ? kindText : "";
        const int valueType = sqlite3_column_type(stmt, 2);
        if (kind == "int" && valueType == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (v >= INT_MIN && v <= INT_MAX) {
                rows->push_back({std::move(key), PrefKind::Int, static_cast<int>(v), 0.0f});
                continue;
            }
        } else if (kind == "float" && valueType == SQLITE_FLOAT) {
            const double v = sqlite3_column_double(stmt, 2);
            // Only doubles that are exactly some float: anything else was not written by us.
            if (std::isinf(v) ||
                (std::fabs(v) <= FLT_MAX && static_cast<double>(static_cast<float>(v)) == v)) {
                rows->push_back({std::move(key), PrefKind::Float, 0, static_cast<float>(v)});
                continue;
            }
        }
        *problem = "row " + Quoted(key) + " has a bad kind or value";
    }
    sqlite3_finalize(stmt);
    if (!problem->empty()) return SQLITE_OK;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

OpenResult TryOpen(const fs::path& file) {
    auto conn = std::make_unique<Connection>();
    int rc = sqlite3_open_v2(file.c_str(), &conn->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return SqliteFailure(conn->db, rc, "open");
    sqlite3* db = conn->db;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // If the checks below fail, closing must not checkpoint the WAL into the file: the damaged
    // file and its WAL are moved aside as they were found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;

    // Everything is checked before anything is written, so a damaged file is moved aside as found.
    std::vector<std::string> out;
    if ((rc = RunCollect(db, "PRAGMA quick_check", &out)) != SQLITE_OK)
        return SqliteFailure(db, rc, "quick_check");
    if (out.size() != 1 || out[0] != "ok")
        return Failure("quick_check: " + (out.empty() ? std::string("no answer") : out[0]), true);

    bool missing = false;
    std::string problem;
    if ((rc = CheckTable(db, &missing, &problem)) != SQLITE_OK) return SqliteFailure(db, rc, "schema");
    if (!problem.empty()) return Failure(std::move(problem), true);

    OpenResult result;
    if (!missing) {
        if ((rc = LoadRows(db, &result.rows, &problem)) != SQLITE_OK)
            return SqliteFailure(db, rc, "reading rows");
        if (!problem.empty()) return Failure(std::move(problem), true);
    }
    // From here on the file is sound and its rows are read: a failure still hands them over, so
    // the session shows the player's progress even when it cannot add to it.
    auto failed = [&](OpenResult f) {
        f.rows = std::move(result.rows);
        f.rowsRead = true;
        return f;
    };
    if (readOnly) return failed(Failure("the file is read-only", false));

    out.clear();
    if ((rc = RunCollect(db, "PRAGMA journal_mode=WAL", &out)) != SQLITE_OK)
        return failed(SqliteFailure(db, rc, "journal_mode"));
    if (out.empty() || out[0] != "wal")
        LogWarning("prefs: " + file.string() + " could not switch to WAL (journal mode is '" +
                   (out.empty() ? std::string() : out[0]) + "'); writes still commit before they return");
    // WAL + synchronous=NORMAL: a commit is in the WAL file (in the OS cache) before the call
    // returns, so it survives the process being killed; only a power cut can lose the last ones.
    if ((rc = RunCollect(db, "PRAGMA synchronous=NORMAL", nullptr)) != SQLITE_OK)
        return failed(SqliteFailure(db, rc, "synchronous"));
    if (missing && (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return failed(SqliteFailure(db, rc, "creating the table"));
    // A file that can be read but not changed (a read-only folder for the journal, permissions)
    // would refuse every later write: find out now with a change that is rolled back.
    if ((rc = sqlite3_exec(
             db, "SAVEPOINT probe; CREATE TABLE prefs_write_probe(x); ROLLBACK TO probe; RELEASE probe",
             nullptr, nullptr, nullptr)) != SQLITE_OK) {
        OpenResult f = SqliteFailure(db, rc, "writing");
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failed(std::move(f));
    }

    if ((rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &conn->upsert, nullptr)) !=
        SQLITE_OK)
        return failed(SqliteFailure(db, rc, "prepare"));
    if ((rc = sqlite3_prepare_v3(db, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &conn->remove, nullptr)) !=
        SQLITE_OK)
        return failed(SqliteFailure(db, rc, "prepare"));

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    result.conn = std::move(conn);
    result.rowsRead = true;
    return result;
}

bool PathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Renames file (and its -wal/-shm) to file.damaged-<unix seconds>[.N]. Returns the new name of
// the main file, or an empty path with *error set.
fs::path MoveAside(const fs::path& file, std::string* error, std::string* companions) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string base = file.string() + ".damaged-" + std::to_string(seconds);
    std::string target = base;
    for (int n = 2; PathExists(target) || PathExists(target + "-wal") || PathExists(target + "-shm"); ++n)
        target = base + "." + std::to_string(n);

    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        *error = ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = file.string() + suffix;
        if (!PathExists(from)) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            // A WAL left beside the fresh file would be replayed into it: it has to go.
            std::error_code removeError;
            fs::remove_all(from, removeError);
            if (removeError) {
                *error = std::string("cannot move or remove ") + from.string() + ": " + ec.message();
                return {};
            }
            continue;
        }
        if (!companions->empty()) *companions += ", ";
        *companions += suffix;
    }
    return target;
}

std::string FallbackLine(const fs::path& file, std::string_view why) {
    return "prefs: cannot use " + file.string() + " (" + std::string(why) +
           "); preferences are kept in memory for this session only";
}

}  // namespace

std::string_view PrefKindName(PrefKind kind) {
    return kind == PrefKind::Int ? "int" : "float";
}

struct PreferenceStore::Db {
    std::unique_ptr<Connection> conn;
};

PreferenceStore::PreferenceStore(std::unique_ptr<Db> db, fs::path path, Cache cache)
    : db_(std::move(db)), path_(std::move(path)), cache_(std::move(cache)) {}

PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::InMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(nullptr, {}, {}));
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const fs::path& dataDir) {
    const fs::path file = dataDir / kFileName;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        LogError(FallbackLine(file, "cannot create " + dataDir.string() + ": " + ec.message()));
        return InMemory();
    }

    const bool existed = PathExists(file);
    if (existed && fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec)
        LogWarning("prefs: " + file.string() + " is empty (0 bytes); starting with empty preferences");
    OpenResult opened = TryOpen(file);
    if (!opened.conn && opened.damaged && existed) {
        std::string moveError, companions;
        const fs::path movedTo = MoveAside(file, &moveError, &companions);
        if (movedTo.empty()) {
            LogError(FallbackLine(file, opened.problem + "; could not move it aside: " + moveError));
            return InMemory();
        }
        LogWarning("prefs: damaged preference file " + file.string() + " (" + opened.problem + ") moved to " +
                   movedTo.string() + (companions.empty() ? "" : " (with " + companions + ")") +
                   "; starting with empty preferences");
        opened = TryOpen(file);
    }
    Cache cache;
    cache.reserve(opened.rows.size());
    for (auto& row : opened.rows)
        cache.emplace(std::move(row.key), Value{row.kind, row.intValue, row.floatValue, false});
    if (!opened.conn) {
        LogError(
            FallbackLine(file, opened.problem) +
            (cache.empty() ? "" : " (its " + std::to_string(cache.size()) + " stored values were read)"));
        auto store = std::unique_ptr<PreferenceStore>(new PreferenceStore(nullptr, {}, std::move(cache)));
        store->readFromFile_ = opened.rowsRead;
        return store;
    }
    auto db = std::make_unique<Db>();
    db->conn = std::move(opened.conn);
    auto store = std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(db), file, std::move(cache)));
    store->readFromFile_ = opened.rowsRead;
    return store;
}

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key, PrefKind wanted) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    if (it->second.kind != wanted) {
        if (!it->second.warnedWrongKind) {
            it->second.warnedWrongKind = true;
            LogWarning("prefs: key " + Quoted(key) + " holds " + std::string(PrefKindName(it->second.kind)) +
                       ", read as " + std::string(PrefKindName(wanted)) + ": treated as absent");
        }
        return nullptr;
    }
    return &it->second;
}

std::optional<int> PreferenceStore::GetInt(std::string_view key) const {
    const Value* v = Find(key, PrefKind::Int);
    if (v == nullptr) return std::nullopt;
    return v->intValue;
}

std::optional<float> PreferenceStore::GetFloat(std::string_view key) const {
    const Value* v = Find(key, PrefKind::Float);
    if (v == nullptr) return std::nullopt;
    return v->floatValue;
}

int PreferenceStore::GetInt(std::string_view key, int absent) const {
    const Value* v = Find(key, PrefKind::Int);
    return v != nullptr ? v->intValue : absent;
}

float PreferenceStore::GetFloat(std::string_view key, float absent) const {
    const Value* v = Find(key, PrefKind::Float);
    return v != nullptr ? v->floatValue : absent;
}

std::optional<PrefKind> PreferenceStore::KindOf(std::string_view key) const {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second.kind;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    return Set(key, Value{PrefKind::Int, value, 0.0f, false});
}

bool PreferenceStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        LogWarning("prefs: key " + Quoted(key) + ": NaN cannot be stored; value left unchanged");
        return false;
    }
    return Set(key, Value{PrefKind::Float, 0, value, false});
}

bool PreferenceStore::Set(std::string_view key, const Value& value) {
    const auto it = cache_.find(key);
    if (it != cache_.end() && it->second.kind == value.kind && it->second.intValue == value.intValue &&
        std::bit_cast<std::uint32_t>(it->second.floatValue) == std::bit_cast<std::uint32_t>(value.floatValue))
        return true;  // already stored, bit for bit

    if (db_ != nullptr) {
        if (key.size() > static_cast<std::size_t>(INT_MAX)) {
            LogError("prefs: key of " + std::to_string(key.size()) + " bytes is too long; not stored");
            return false;
        }
        sqlite3_stmt* stmt = db_->conn->upsert;
        sqlite3_bind_text(stmt, 1, KeyData(key), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, PrefKindName(value.kind).data(), -1, SQLITE_STATIC);
        if (value.kind == PrefKind::Int)
            sqlite3_bind_int(stmt, 3, value.intValue);
        else
            sqlite3_bind_double(stmt, 3,
                                static_cast<double>(value.floatValue));  // exact: every float is a double
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) {
            LogError("prefs: could not save key " + Quoted(key) + " to " + path_.string() + " (" +
                     sqlite3_errmsg(db_->conn->db) + "); value not stored");
            return false;
        }
    }
    if (it != cache_.end())
        it->second = value;
    else
        cache_.emplace(std::string(key), value);
    return true;
}

bool PreferenceStore::Remove(std::string_view key) {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return false;
    if (db_ != nullptr) {
        sqlite3_stmt* stmt = db_->conn->remove;
        sqlite3_bind_text(stmt, 1, KeyData(key), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) {
            LogError("prefs: could not remove key " + Quoted(key) + " from " + path_.string() + " (" +
                     sqlite3_errmsg(db_->conn->db) + "); key kept");
            return false;
        }
    }
    cache_.erase(it);
    return true;
}

bool PreferenceStore::Sync() {
    if (db_ == nullptr) return true;
    // A checkpoint syncs the journal and then the file itself, so what it moved survives a power cut.
    const int rc = sqlite3_exec(db_->conn->db, "PRAGMA wal_checkpoint(FULL)", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    LogError("prefs: could not sync " + path_.string() + " to the device (" + sqlite3_errmsg(db_->conn->db) +
             "); what was stored is in its journal");
    return false;
}

std::vector<PrefEntry> PreferenceStore::All() const {
    std::vector<PrefEntry> entries;
    entries.reserve(cache_.size());
    for (const auto& [key, v] : cache_) entries.push_back({key, v.kind, v.intValue, v.floatValue});
    std::sort(entries.begin(), entries.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return entries;
}

}  // namespace eng
