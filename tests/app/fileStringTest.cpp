#include <gtest/gtest.h>

#include <string>

#include "shell/fileString.h"
#include "common/ReportWatch.h"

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
