// Where the game keeps its files when no --data-dir names a folder.
#include "engine/platform/data_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

using TempDir = test::TempDir;

// DefaultDataDirectory reads the environment: save and restore what it reads.
class DataDirTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            saved_.push_back(v != nullptr ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        const char* names[] = {"XDG_DATA_HOME", "HOME"};
        for (std::size_t i = 0; i < 2; ++i) {
            if (saved_[i])
                ::setenv(names[i], saved_[i]->c_str(), 1);
            else
                ::unsetenv(names[i]);
        }
    }
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DataDirTest, UsesAbsoluteXdgDataHome) {
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(DefaultDataDirectory(), fs::path("/xdg/data/fps"));
}

TEST_F(DataDirTest, IgnoresRelativeOrEmptyXdgDataHome) {
    ::setenv("HOME", "/home/player", 1);
    ::setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(DefaultDataDirectory(), fs::path("/home/player/.local/share/fps"));
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(DefaultDataDirectory(), fs::path("/home/player/.local/share/fps"));
}

TEST_F(DataDirTest, FallsBackToHomeThenWorkingDirectory) {
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(DefaultDataDirectory(), fs::path("/home/player/.local/share/fps"));
    ::unsetenv("HOME");
    EXPECT_EQ(DefaultDataDirectory(), fs::path("./fps-data"));
    ::setenv("HOME", "", 1);
    EXPECT_EQ(DefaultDataDirectory(), fs::path("./fps-data"));
}

TEST_F(DataDirTest, CreatesNothing) {
    TempDir dir;
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    EXPECT_EQ(DefaultDataDirectory(), dir.path() / "fps");
    EXPECT_FALSE(fs::exists(dir.path() / "fps"));
}

}  // namespace
}  // namespace eng
