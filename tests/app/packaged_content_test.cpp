// The game's content read from a package's archive, as a phone reads its assets, instead of from
// plain files: the checker's whole run finds it clean and the content hash a record carries is the
// same, so a recording made on a desktop replays on a phone.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/input_record.h"
#include "engine/core/file_source.h"
#include "engine/core/zip_file_source.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace {

TEST(PackagedContent, TheContentFromAnArchiveIsCleanAndHashesAsThePlainFolder) {
    const std::filesystem::path content = std::filesystem::path(FPS_SOURCE_DIR) / "content";
    test::TempDir dir;
    test::ZipWriter writer;
    writer.AddFolder(content, "assets/content/");
    writer.Write(dir.path() / "game.apk");
    std::string error;
    auto zip = eng::ZipFileSource::Open(dir.path() / "game.apk", "assets/content", error);
    ASSERT_TRUE(zip) << error;
    const std::filesystem::path root = dir.path() / "assets-content";  // only in the archive
    const eng::ScopedFileSource mounted(root, std::move(zip));

    testing::internal::CaptureStdout();
    const int code = app::CheckContentCommand(root);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("content is clean"), std::string::npos) << out;
    EXPECT_EQ(app::HashContent(root), app::HashContent(content));
}

}  // namespace
