// A package's assets through SDL's RWops, as a phone reads them; on a desktop RWops reads plain
// files, so the same source is proved here with an index written as the packaging step writes it.
#include "engine/platform/sdl_file_source.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(SdlFileSource, ReadsAndListsWhatItsIndexNames) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "scenes" / "Splash.json") << "{}";
    std::ofstream(dir.path() / "unlisted.txt") << "not in the index";
    std::ofstream(dir.path() / eng::SdlFileSource::kIndexName)
        << "scenes/Splash.json\r\n../outside.txt\n\n/abs.txt\n";

    std::string error;
    const auto source = eng::SdlFileSource::Open(dir.path().string(), error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->Read("scenes/Splash.json", error).value_or("?"), "{}");
    EXPECT_EQ(source->Kind("scenes"), eng::FileKind::Folder);
    EXPECT_EQ(source->Kind("unlisted.txt"), eng::FileKind::None) << "only what the index names";
    EXPECT_EQ(source->Kind("../outside.txt"), eng::FileKind::None);
    EXPECT_FALSE(source->Read("unlisted.txt", error));
    ASSERT_EQ(source->List("").size(), 1u);
    EXPECT_EQ(source->List("")[0].name, "scenes");

    EXPECT_FALSE(eng::SdlFileSource::Open((dir.path() / "scenes").string(), error));
    EXPECT_NE(error.find(eng::SdlFileSource::kIndexName), std::string::npos) << error;
}

}  // namespace
