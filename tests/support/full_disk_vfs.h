#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace test {

// A full disk for SQLite, without root or a mount: a file system over the default one in which
// the files under `folder` may grow by at most SetFreeBytes() more bytes in all (counted as the
// folder's size on disk, so removing a cache there frees room). A write past it fails as a full
// disk does, with SQLITE_FULL. It is the process's default while it lives, so the game's own
// store writes through it; stores opened through it must be closed before it goes.
class FullDiskVfs {
  public:
    explicit FullDiskVfs(const std::filesystem::path& folder)
        : folder_(std::filesystem::weakly_canonical(folder)) {
        real_ = sqlite3_vfs_find(nullptr);
        if (real_ == nullptr) throw std::runtime_error("no default SQLite file system");
        vfs_ = *real_;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.zName = "test-full-disk";
        vfs_.pAppData = this;
        vfs_.pNext = nullptr;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    void SetFreeBytes(std::uintmax_t free) { limit_ = UsedBytes() + free; }
    std::uintmax_t UsedBytes() const {
        std::uintmax_t used = 0;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(folder_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (const auto size = it->file_size(ec); !ec && it->is_regular_file(ec)) used += size;
        return used;
    }
    int refusedWrites() const { return refused_; }

  private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        FullDiskVfs* owner;
        bool watched;
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FullDiskVfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->owner = self;
        f->watched = name != nullptr && std::string(name).starts_with(self->folder_.string());
        const int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK || f->real->pMethods == nullptr) {
            f->base.pMethods = nullptr;
            return rc;
        }
        self->MakeMethods(f->real->pMethods);
        f->base.pMethods = &self->methods_;
        return SQLITE_OK;
    }

    void MakeMethods(const sqlite3_io_methods* real) {
        methods_ = *real;
        methods_.xClose = [](sqlite3_file* f) {
            sqlite3_file* r = Real(f);
            return r->pMethods->xClose(r);
        };
        methods_.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
            sqlite3_file* r = Real(f);
            return r->pMethods->xRead(r, data, amount, offset);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
            auto* file = reinterpret_cast<File*>(f);
            sqlite3_file* r = file->real;
            if (file->watched) {
                sqlite3_int64 size = 0;
                r->pMethods->xFileSize(r, &size);
                const sqlite3_int64 growth = offset + amount - size;
                if (growth > 0 && file->owner->UsedBytes() + static_cast<std::uintmax_t>(growth) >
                                      file->owner->limit_.load()) {
                    ++file->owner->refused_;
                    return SQLITE_FULL;
                }
            }
            return r->pMethods->xWrite(r, data, amount, offset);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            sqlite3_file* r = Real(f);
            return r->pMethods->xTruncate(r, size);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) {
            sqlite3_file* r = Real(f);
            return r->pMethods->xSync(r, flags);
        };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            sqlite3_file* r = Real(f);
            return r->pMethods->xFileSize(r, size);
        };
        methods_.xLock = [](sqlite3_file* f, int level) {
            sqlite3_file* r = Real(f);
            return r->pMethods->xLock(r, level);
        };
        methods_.xUnlock = [](sqlite3_file* f, int level) {
            sqlite3_file* r = Real(f);
            return r->pMethods->xUnlock(r, level);
        };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            sqlite3_file* r = Real(f);
            return r->pMethods->xCheckReservedLock(r, out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            sqlite3_file* r = Real(f);
            return r->pMethods->xFileControl(r, op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) {
            sqlite3_file* r = Real(f);
            return r->pMethods->xSectorSize(r);
        };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            sqlite3_file* r = Real(f);
            return r->pMethods->xDeviceCharacteristics(r);
        };
        if (real->iVersion >= 2) {
            methods_.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                sqlite3_file* r = Real(f);
                return r->pMethods->xShmMap(r, region, size, extend, out);
            };
            methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                sqlite3_file* r = Real(f);
                return r->pMethods->xShmLock(r, offset, n, flags);
            };
            methods_.xShmBarrier = [](sqlite3_file* f) {
                sqlite3_file* r = Real(f);
                r->pMethods->xShmBarrier(r);
            };
            methods_.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                sqlite3_file* r = Real(f);
                return r->pMethods->xShmUnmap(r, deleteFlag);
            };
        }
        if (real->iVersion >= 3) {
            methods_.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
                sqlite3_file* r = Real(f);
                return r->pMethods->xFetch(r, offset, amount, out);
            };
            methods_.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
                sqlite3_file* r = Real(f);
                return r->pMethods->xUnfetch(r, offset, page);
            };
        }
    }

    std::filesystem::path folder_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    std::atomic<std::uintmax_t> limit_ = UINTMAX_MAX;
    std::atomic<int> refused_ = 0;
};

}  // namespace test
