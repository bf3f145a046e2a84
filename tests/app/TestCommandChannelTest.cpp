// The command channel that road tests drive the program through opens only
// on a private folder of the user's own, and answers its requests: a ping
// with the number of commands still running, a command to run, and nothing
// for a request it does not know.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/TestCommandChannel.h"
#include "common/TestSupport.h"

namespace fs = std::filesystem;

TEST(TestCommandChannel, OnlyAPrivateFolderOfTheUsersOwnCarriesTheChannel)
{
    const fs::path folder = testing_support::makeTempFolder("command-channel");
    const fs::path privateFolder = folder / "private";
    const fs::path openFolder = folder / "open";
    const fs::path link = folder / "link";
    const fs::path file = folder / "file";
    fs::create_directories(privateFolder);
    fs::create_directories(openFolder);
    ASSERT_EQ(::chmod(privateFolder.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(openFolder.c_str(), 0770), 0);
    fs::create_directory_symlink(privateFolder, link);
    { std::FILE* made = std::fopen(file.c_str(), "w"); ASSERT_NE(made, nullptr); std::fclose(made); }

    EXPECT_EQ(checkTestChannelFolder(privateFolder.string()), "");
    struct Case {
        std::string path;
        std::string why;
    };
    const Case refused[] = {
        {"", "the folder is not an absolute path"},
        {"relative/folder", "the folder is not an absolute path"},
        {openFolder.string(), "the folder is open to other users"},
        {link.string(), "the path is not a folder"},
        {file.string(), "the path is not a folder"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(checkTestChannelFolder(c.path), c.why);
    }
    EXPECT_NE(checkTestChannelFolder((folder / "missing").string()), "");
    fs::remove_all(folder);
}

TEST(TestCommandChannel, RequestsAreAnsweredAndOnlyCommandIdsInRangeAreRun)
{
    const TestChannelAnswer ping = answerTestChannelRequest(nullptr, "ping 7");
    EXPECT_EQ(ping.text, "pong 7 running 0\n");
    EXPECT_EQ(ping.runCommand, 0);

    const TestChannelAnswer run = answerTestChannelRequest(nullptr, "run 359");
    EXPECT_EQ(run.text, "started 359\n");
    EXPECT_EQ(run.runCommand, 359);
    EXPECT_FALSE(run.toCanvas);
    const TestChannelAnswer context = answerTestChannelRequest(nullptr, "context 654");
    EXPECT_EQ(context.runCommand, 654);
    EXPECT_TRUE(context.toCanvas);

    for (const char* refused : {"run", "run 0", "run -5", "run 70000", "run x", "delete everything", ""}) {
        SCOPED_TRACE(refused);
        const TestChannelAnswer answer = answerTestChannelRequest(nullptr, refused);
        EXPECT_EQ(answer.runCommand, 0);
        EXPECT_EQ(answer.text.rfind("refused", 0), 0u) << answer.text;
    }
}
