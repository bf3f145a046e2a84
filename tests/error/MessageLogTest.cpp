/*
 * Exercises the message log through the files it leaves behind: how rotate shortens an overlong
 * log, which bytes an append writes, and where a fragment goes when the write fails. Most tests
 * work on files of their own in temporary folders and check exact bytes, so the place of the cut
 * matters. The last one goes through the shared messaging system and looks only at what its single
 * report added to the user's log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "common/TestSupport.h"
#include "error/MessageLog.h"
#include "error/MessagingSystem.h"

namespace fs = std::filesystem;
using testing_support::makeTempFolder;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// A log of exactly length bytes made of numbered lines of 16 bytes.
std::string numberedLines(size_t length)
{
    std::string text;
    for (int i = 0; text.size() < length; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "line %09d\n", i);
        text += line;
    }
    // The loop adds whole lines of 15 bytes and may overshoot, so this cut can leave the last line
    // without its newline. For 32768, 2185 lines make 32775 bytes and 7 are dropped.
    text.resize(length);
    return text;
}

} // namespace

TEST(MessageLogRotation, KeepsLogsUpTo32768BytesAndCutsLongerOnesAtALineStart)
{
    const fs::path folder = makeTempFolder("log");
    const fs::path small = folder / "small.txt";
    const std::string exact = numberedLines(32768);
    writeFile(small, exact);
    MessageLog::rotate(small.string());
    EXPECT_EQ(readFile(small), exact);

    const fs::path large = folder / "large.txt";
    const std::string longer = numberedLines(32769);
    writeFile(large, longer);
    MessageLog::rotate(large.string());
    // The last 30720 of 32769 bytes begin at offset 2049, in the middle of a line. The rest of
    // that line goes too: its newline is at 2054, so the kept text starts at 2055, behind the
    // marker line.
    const size_t firstLineEnd = longer.find('\n', 2049);
    EXPECT_EQ(readFile(large), "...\n" + longer.substr(firstLineEnd + 1));
    EXPECT_FALSE(fs::exists(large.string() + ".old"));
}

TEST(MessageLogRotation, ALeftoverOldFileIsReplaced)
{
    const fs::path folder = makeTempFolder("log-old");
    const fs::path log = folder / "Message Log.txt";
    const std::string text = numberedLines(40000);
    writeFile(log, text);
    writeFile(log.string() + ".old", "left behind by an earlier run\n");
    MessageLog::rotate(log.string());
    EXPECT_EQ(readFile(log).substr(0, 4), "...\n");
    // At most 30720 kept bytes and the 4 bytes of the marker line make 30724.
    EXPECT_LT(fs::file_size(log), 30725u);
    EXPECT_FALSE(fs::exists(log.string() + ".old"));
}

TEST(MessageLog, EachAppendWritesATimeStampATabAndTheValue)
{
    const fs::path folder = makeTempFolder("log-append") / "sub" / "folder";
    const fs::path path = folder / "Message Log.txt";
    MessageLog log(path.string());
    EXPECT_TRUE(fs::is_directory(folder));
    log.append("Checking paths\n");
    // An append adds no newline of its own, so the next time stamp follows the 42 directly.
    log.append(42);
    log.append('\n');
    const std::regex expected(R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d\d:\d\d [AP]M\tChecking paths\n)"
                              R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d\d:\d\d [AP]M\t42)"
                              R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d\d:\d\d [AP]M\t\n)");
    EXPECT_TRUE(std::regex_match(readFile(path), expected)) << readFile(path);
}

TEST(MessageLog, AFragmentThatCannotBeWrittenIsToldAndGoesToTheErrorStream)
{
    const fs::path folder = makeTempFolder("log-failing");
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        // The open fails: the path names a folder.
        {"a folder", folder.string()},
        // The open succeeds; writing or closing finds no room.
        {"a full device", "/dev/full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!fs::exists(c.path)) {
            // GTEST_SKIP returns from the whole test body, so the checks after the loop are left
            // out as well.
            GTEST_SKIP() << c.path << " is missing on this machine";
        }
        MessageLog log(c.path, false);
        testing::internal::CaptureStderr();
        const bool written = log.append("Checking paths\n");
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(written);
        EXPECT_NE(shown.find("\tChecking paths\n"), std::string::npos) << shown;
    }
    const fs::path path = folder / "Message Log.txt";
    MessageLog good(path.string());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(good.append("kept\n"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(readFile(path).find("\tkept\n"), std::string::npos);
}

TEST(MessageLog, AMessageAddsTwoFragmentsToTheUsersLog)
{
    MessageModeGuard quiet(kModeLogOnly);
    const std::string before = readFile(getMessageLog().getPath());
    getMessagingSystem().report("LogTwice.cpp", 3, kWarning, 272000002);
    const std::string added = readFile(getMessageLog().getPath()).substr(before.size());
    EXPECT_EQ(getMessageLog().getPath(), (testing_support::userDataRoot() / "Olvaro" / "Message Log.txt").string());
    ASSERT_EQ(added.find("\t"), added.find("\tLogTwice.cpp(3): Warning #272000002\n"));
    // The search starts behind the build line to pass over the tab that precedes the record.
    const size_t second = added.find('\t', added.find("Build: "));
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(added.substr(second), "\t\n");
}
