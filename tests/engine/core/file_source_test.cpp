// The one view of files for reading: plain files by default, an archive where one is mounted.
#include "engine/core/file_source.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/zip_file_source.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

namespace {

namespace fs = std::filesystem;

std::shared_ptr<eng::ZipFileSource> OpenZip(const fs::path& file, const std::string& folder = "") {
    std::string error;
    auto zip = eng::ZipFileSource::Open(file, folder, error);
    EXPECT_TRUE(zip) << error;
    return zip;
}

TEST(FileSource, AMountedArchiveAnswersForItsRootAndPlainFilesForTheRest) {
    test::TempDir dir;
    test::ZipWriter writer;
    writer.Add("assets/content/scenes/A.json", "{}");
    writer.Add("assets/content/scenes/A/notes.txt", "n");
    writer.Add("assets/content/audio/shot.json", "{\"tone\":1}");
    writer.Add("assets/other.txt", "outside the root");
    writer.Write(dir.path() / "game.apk");
    std::ofstream(dir.path() / "plain.txt") << "plain";

    const fs::path root = dir.path() / "packaged";  // no such folder on disk
    const eng::ScopedFileSource mounted(root, OpenZip(dir.path() / "game.apk", "assets/content"));

    std::string error;
    EXPECT_EQ(eng::ReadWholeFile(root / "audio" / "shot.json", error).value_or("?"), "{\"tone\":1}");
    EXPECT_EQ(eng::ReadWholeFile(dir.path() / "plain.txt", error).value_or("?"), "plain");
    EXPECT_EQ(eng::KindOfFile(root), eng::FileKind::Folder);
    EXPECT_EQ(eng::KindOfFile(root / "scenes"), eng::FileKind::Folder);
    EXPECT_EQ(eng::KindOfFile(root / "scenes" / "A.json"), eng::FileKind::File);
    EXPECT_EQ(eng::KindOfFile(root / "other.txt"), eng::FileKind::None);
    EXPECT_FALSE(eng::ReadWholeFile(root / "scenes", error));
    EXPECT_EQ(error, "a folder, not a file");

    const std::vector<eng::FolderEntry> scenes = eng::ListFolder(root / "scenes");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0].name, "A");
    EXPECT_EQ(scenes[0].kind, eng::FileKind::Folder);
    EXPECT_EQ(scenes[1].name, "A.json");
    EXPECT_EQ(eng::ListFilesBelow(root),
              (std::vector<std::string>{"audio/shot.json", "scenes/A/notes.txt", "scenes/A.json"}));
}

TEST(FileSource, PlainFilesListInPathOrderFolderByFolder) {
    test::TempDir dir;
    fs::create_directories(dir.path() / "a");
    std::ofstream(dir.path() / "a" / "b") << "1";
    std::ofstream(dir.path() / "a-b") << "2";
    EXPECT_EQ(eng::ListFilesBelow(dir.path()), (std::vector<std::string>{"a/b", "a-b"}));
    EXPECT_EQ(eng::KindOfFile(dir.path() / "a"), eng::FileKind::Folder);
    std::string error;
    EXPECT_FALSE(eng::ReadWholeFile(dir.path() / "missing", error));
    EXPECT_EQ(error, "no such file");
}

TEST(ZipFileSource, DamagedOrUnusableArchivesAndEntriesSayWhy) {
    test::TempDir dir;
    test::ZipWriter writer;
    writer.Add("good.txt", "good");
    writer.Add("packed.txt", "xx", 8);
    writer.Add("../escape.txt", "never served");
    writer.Add("a//b.txt", "never served");
    std::string archive = writer.Finish();
    std::ofstream(dir.path() / "ok.zip", std::ios::binary) << archive;
    const auto zip = OpenZip(dir.path() / "ok.zip");
    ASSERT_TRUE(zip);
    std::string error;
    EXPECT_EQ(zip->Read("good.txt", error).value_or("?"), "good");
    EXPECT_FALSE(zip->Read("packed.txt", error));
    EXPECT_NE(error.find("store it uncompressed"), std::string::npos) << error;
    EXPECT_EQ(zip->Kind("../escape.txt"), eng::FileKind::None);
    EXPECT_EQ(zip->Kind("a//b.txt"), eng::FileKind::None);

    // The first entry's bytes changed after the directory was written: its checksum no longer holds.
    std::string flipped = archive;
    flipped[flipped.find("good.txtgood") + 8] = 'G';
    std::ofstream(dir.path() / "flipped.zip", std::ios::binary) << flipped;
    const auto damaged = OpenZip(dir.path() / "flipped.zip");
    ASSERT_TRUE(damaged);
    EXPECT_FALSE(damaged->Read("good.txt", error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;

    const struct {
        const char* name;
        std::string bytes;
    } unusable[] = {
        {"empty", ""},
        {"text", "not an archive at all"},
        {"cut", archive.substr(0, archive.size() - 30)},
        {"directory past the end",
         archive.substr(0, archive.size() - 6) + std::string("\xff\xff\xff\x7f\0\0", 6)},
    };
    for (const auto& c : unusable) {
        std::ofstream(dir.path() / "bad.zip", std::ios::binary | std::ios::trunc) << c.bytes;
        error.clear();
        EXPECT_FALSE(eng::ZipFileSource::Open(dir.path() / "bad.zip", "", error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    EXPECT_FALSE(eng::ZipFileSource::Open(dir.path() / "none.zip", "", error));
}

}  // namespace
