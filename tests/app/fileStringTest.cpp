#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/fileString.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "common/ZipArchive.h"

TEST(FileString, PartsOfAPath)
{
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* title;
        const char* extension;
        const char* withoutExtension;
    };
    const Case cases[] = {
        {"/plans/House.plan", "/plans/", "House.plan", "House", ".plan", "/plans/House"},
        {"/a.b/House", "/a.b/", "House", "House", "", "/a.b/House"},
        {"House.plan.bak", "", "House.plan.bak", "House.plan", ".bak", "House.plan"},
        {"C:\\Plans\\House.pl1", "C:\\Plans\\", "House.pl1", "House", ".pl1", "C:\\Plans\\House"},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        const fileString path(c.path);
        EXPECT_EQ(path.getFolder(), c.folder) << c.path;
        EXPECT_EQ(path.getFileName(), c.name) << c.path;
        EXPECT_EQ(path.getFileTitle(), c.title) << c.path;
        EXPECT_EQ(path.getExtension(), c.extension) << c.path;
        EXPECT_EQ(path.getPathWithoutExtension(), c.withoutExtension) << c.path;
    }
    EXPECT_TRUE(fileString("/A/House.PLAN") == fileString("/a/house.plan"));
    EXPECT_FALSE(fileString("/a/house.plan") == fileString("/a/house.plan2"));
    EXPECT_FALSE(fileString("") == fileString("x"));
    EXPECT_TRUE(fileString("") == fileString(""));
}

TEST(FileString, LongPathsAreReportedAndKept)
{
    testing_support::ReportWatch watch;
    const std::string longPath = "/" + std::string(260, 'a');
    const fileString path(longPath);
    EXPECT_FALSE(path.checkPathLength());
    EXPECT_EQ(path.str(), longPath);
    EXPECT_TRUE(fileString("/" + std::string(259, 'a')).checkPathLength());
    ASSERT_EQ(watch.added().size(), 1u);
    EXPECT_EQ(watch.added()[0].code, 272030122);
}

TEST(FileString, EntriesOfArchives)
{
    const std::filesystem::path folder = testing_support::makeTempFolder("archives");
    const std::string archive = (folder / "pack.zip").string();
    const std::vector<uint8_t> text{'o', 'a', 'k'};
    ASSERT_TRUE(testing_support::writeZipArchive(archive, {{"tex/oak.thm", text}, {"empty.txt", {}}}));
    // The same archive cut short: its directory at the end is gone.
    std::string whole;
    {
        std::ifstream in(archive, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string cut = (folder / "cut.zip").string();
    {
        std::ofstream out(cut, std::ios::binary);
        out.write(whole.data(), std::streamsize(whole.size() / 2));
    }

    struct Case {
        std::string path;
        bool exists;
    };
    const Case cases[] = {
        {archive + "#zip:tex/oak.thm", true},
        {archive + "#ZIP:tex/oak.thm", true},
        {archive + "#zip:empty.txt", true},
        {archive + "#zip:tex/pine.thm", false},
        {archive, false} /* no entry named: not a path into an archive */,
        {(folder / "none.zip").string() + "#zip:tex/oak.thm", false},
        {cut + "#zip:tex/oak.thm", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileString(c.path).existsInArchive(), c.exists) << c.path;
    }

    std::vector<uint8_t> bytes{1};
    EXPECT_TRUE(fileString(archive + "#zip:tex/oak.thm").readArchiveEntry(bytes));
    EXPECT_EQ(bytes, text);
    EXPECT_TRUE(fileString(archive + "#zip:empty.txt").readArchiveEntry(bytes));
    EXPECT_TRUE(bytes.empty());
    bytes = {1};
    EXPECT_FALSE(fileString(cut + "#zip:tex/oak.thm").readArchiveEntry(bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(fileString(archive).readArchiveEntry(bytes));
}

