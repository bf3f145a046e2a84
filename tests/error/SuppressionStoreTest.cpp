// The stores of remembered answers and the file of the permanent one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/TestSupport.h"
#include "error/MessageKind.h"
#include "error/MessageRecord.h"
#include "error/SuppressionStore.h"

namespace fs = std::filesystem;

namespace {

// Only the code varies between keys; the store looks answers up by it, so the other fields can be
// fixed.
MessageRecord keyOf(int code)
{
    return MessageRecord("Store.cpp", 1, kInformation, code, "text", kButtonsOK, "");
}

fs::path fileIn(const fs::path& folder)
{
    return folder / kSuppressionFileName;
}

} // namespace

// Each line is judged on its own: a bad one is skipped and the lines after it still load. Blanks
// around the code and the answer, a tab between them and a carriage return are accepted. An
// unknown answer, extra text, a missing separator or a number too large for the code drops the
// line.
TEST(SuppressionFile, ADamagedFileLoadsTheLinesItCan)
{
    const fs::path folder = testing_support::makeTempFolder("suppressed-damaged");
    std::string bytes = "272000002 OK\n"
                        "garbage\n"
                        "272000003 Maybe\n"
                        "   272000004\tYes  \r\n"
                        "99999999999999999999 OK\n"
                        "272000005 OK extra\n"
                        "272000006No\n"
                        "272000002 Cancel\n"
                        "\n"
                        "-5 Abort\n";
    // A line of 100000 digits covers a number far longer than any code, and the good lines after
    // it must still be read.
    bytes += std::string(100000, '7') + " OK\n";
    // The length is given because a plain C string would end at the zero byte: 9 digits, a space,
    // O, the zero byte, K and the newline make 14.
    bytes += std::string("272000008 O\0K\n", 14);
    bytes += "272000009 Retry"; // no line end at the end of the file
    testing_support::writeFile(fileIn(folder), bytes);

    SuppressionStore store(2, folder.string());
    struct Case {
        int code;
        int answer;
    };
    const Case cases[] = {
        {272000002, kAnswerOK}, // the first line of a code wins
        {272000003, kAnswerNone}, {272000004, kAnswerYes}, {272000005, kAnswerNone},
        {272000006, kAnswerNone}, {272000008, kAnswerNone}, {272000009, kAnswerRetry},
        {-5, kAnswerAbort},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.lookup(keyOf(c.code)), c.answer) << c.code;
    }
    ASSERT_TRUE(store.save());
    // Saving writes the accepted entries alone, ordered by code as a number, so -5 comes first.
    // The spacing is normalised, and the last line gains its newline.
    EXPECT_EQ(testing_support::readFile(fileIn(folder)), "-5 Abort\n272000002 OK\n272000004 Yes\n272000009 Retry\n");
}

TEST(SuppressionFile, OnlyTheDestructionOfAChangedStoreWritesTheFile)
{
    // The "settings" subfolder is not made here, so the store has to create it when it saves.
    const fs::path folder = testing_support::makeTempFolder("suppressed-exit") / "settings";
    {
        // The inner block ends the store's life before the file is read, since the destructor does
        // the writing.
        SuppressionStore store(2, folder.string());
        EXPECT_TRUE(store.empty()) << "a missing file gives an empty store";
        store.remember(keyOf(272000006), kAnswerIgnore);
        store.remember(keyOf(272000006), kAnswerOK); // the first answer stays
        store.remember(keyOf(272000001), kAnswerNone); // no answer, nothing to keep
        store.remember(keyOf(272000002), kAnswerDebug);
    }
    // The codes were remembered as 6, then 2, and come out in ascending order.
    EXPECT_EQ(testing_support::readFile(fileIn(folder)), "272000002 Debug\n272000006 Ignore\n");

    // Unchanged: the file is left as it is, damage included.
    testing_support::writeFile(fileIn(folder), "272000003 Retry\nnoise\n");
    { SuppressionStore store(2, folder.string()); }
    // A rewrite would have dropped the "noise" line, so its presence proves that nothing was
    // saved.
    EXPECT_EQ(testing_support::readFile(fileIn(folder)), "272000003 Retry\nnoise\n");

    // Cleared: emptied at exit.
    {
        SuppressionStore store(2, folder.string());
        EXPECT_EQ(store.lookup(keyOf(272000003)), kAnswerRetry);
        // Clearing counts as a change, so the destructor replaces the old entry with an empty
        // file.
        store.clear();
    }
    EXPECT_EQ(testing_support::readFile(fileIn(folder)), "");

    // Nothing but the file itself is left in the folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(SuppressionFile, AFailedSaveKeepsWhatWasThere)
{
    const fs::path folder = testing_support::makeTempFolder("suppressed-blocked");
    // The file's name is taken by a folder: the new file cannot replace it.
    fs::create_directories(fileIn(folder) / "kept");
    SuppressionStore store(2, folder.string());
    store.remember(keyOf(272000002), kAnswerOK);
    EXPECT_FALSE(store.save());
    // The folder holds an entry of its own, so it is not empty and a rename cannot replace it; the
    // entry must survive the attempt.
    EXPECT_TRUE(fs::is_directory(fileIn(folder) / "kept"));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "no temporary file is left behind";
}

TEST(SuppressionFile, AFailedSaveAtExitIsToldOnTheDebuggerOutput)
{
    const fs::path folder = testing_support::makeTempFolder("suppressed-exit-blocked");
    fs::create_directories(fileIn(folder) / "kept");
    struct Case {
        bool changed;
        bool told;
    };
    // The folder blocks saving in both cases. The unchanged store makes no attempt to save, so it
    // has no failure to tell.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        // Capturing starts before the store exists and ends after its block, so what the
        // destructor prints is included.
        testing::internal::CaptureStderr();
        {
            SuppressionStore store(2, folder.string());
            if (c.changed) {
                store.remember(keyOf(272000002), kAnswerOK);
            }
        }
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(told.find("The remembered answers could not be saved to " + fileIn(folder).string()) !=
                      std::string::npos,
                  c.told)
            << told;
    }
    EXPECT_TRUE(fs::is_directory(fileIn(folder) / "kept"));
}

// The first constructor argument is the scope: 0 keeps nothing, 1 keeps answers in memory for the
// life of the store, and 2 also reads and writes the file.
TEST(SuppressionStore, ScopesDecideWhatIsKept)
{
    const fs::path folder = testing_support::makeTempFolder("suppressed-scopes");
    testing_support::writeFile(fileIn(folder), "272000002 OK\n");

    SuppressionStore never(0, folder.string());
    never.remember(keyOf(272000003), kAnswerYes);
    EXPECT_EQ(never.lookup(keyOf(272000003)), kAnswerNone);
    EXPECT_EQ(never.lookup(keyOf(272000002)), kAnswerNone) << "only the permanent store reads the file";

    SuppressionStore session(1, folder.string());
    session.remember(keyOf(272000003), kAnswerYes);
    // File, line, kind, text and buttons all differ from the remembered record; the code alone is
    // the same.
    EXPECT_EQ(session.lookup(MessageRecord("Elsewhere.cpp", 7, kWarning, 272000003, "another text", kButtonsYesNo, "")),
              kAnswerYes)
        << "answers are keyed by code";
    EXPECT_EQ(session.lookup(keyOf(272000002)), kAnswerNone);
    // A session store has no file, so saving reports false and the path is empty.
    EXPECT_FALSE(session.save());
    EXPECT_TRUE(session.getFilePath().empty());
}
