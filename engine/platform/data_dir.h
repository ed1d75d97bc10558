#pragma once

#include <filesystem>
#include <optional>
#include <utility>

namespace eng {

// Where the game keeps its per-user files, by SDL's preference-path rules for an app named "fps"
// with no organisation. On a desktop that is
//   $XDG_DATA_HOME/fps      if XDG_DATA_HOME is set and absolute (a relative one is ignored, as
//                           the XDG base-directory rules say; SDL would take it),
//   $HOME/.local/share/fps  else if HOME is set and not empty,
//   ./fps-data              otherwise,
// worked out here so that nothing is created (PreferenceStore::Open creates the directory it is
// given). On Android it is the app's internal storage, which SDL's own call gives.
std::filesystem::path DefaultDataDirectory();

// A data folder in use by a running game, for as long as this lives: an advisory lock on
// <dir>/in-use.lock that the system releases when the process ends, however it ends. Tools that
// change stored progress take it too, so they never write under a running game's feet.
class DataFolderLock {
  public:
    static constexpr const char* kFileName = "in-use.lock";

    // Empty when another holder has it, or when the folder cannot hold the file.
    static std::optional<DataFolderLock> Take(const std::filesystem::path& dir);

    DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    DataFolderLock& operator=(DataFolderLock&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~DataFolderLock();

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace eng
