/*
 * Checks activity sessions and their list: the defaults of a new session, closing the active ones,
 * and the stored form in each layout. Expected streams are built by hand, so a mistake shared by
 * the writer and the reader cannot cancel itself out. The stream's version selects the layout to
 * read, and the helpers set it before reading. Damaged input must throw and leave the list as it
 * was, while a successful read replaces it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "shell/PrefMgr.h"
#include "common/ByteBuilder.h"
#include "common/StateGuards.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/ActivitySession.h"

namespace {

// Stored bytes built by hand, field by field, little-endian.
using Bytes = testing_support::ByteBuilder;

ActivitySession makeSession(int64_t start, int64_t end, const std::string& name,
                            const std::string& comment, bool active)
{
    ActivitySession session;
    session.mStart = start;
    session.mEnd = end;
    session.mName = name;
    session.mComment = comment;
    session.mActive = active;
    return session;
}

// Compares field by field, so a failure names the field that differs.
void expectSession(const ActivitySession& actual, const ActivitySession& expected)
{
    EXPECT_EQ(actual.mStart, expected.mStart);
    EXPECT_EQ(actual.mEnd, expected.mEnd);
    EXPECT_EQ(actual.mName, expected.mName);
    EXPECT_EQ(actual.mComment, expected.mComment);
    EXPECT_EQ(actual.mActive, expected.mActive);
}

struct ReadResult {
    ActivitySessionList list;
    uint64_t remaining = 0; // bytes the reader left unread
};

// Reads a list from the bytes as the given version and also returns how much was left over, which
// shows a reader that stops too early.
ReadResult readList(const std::vector<uint8_t>& bytes, int32_t version)
{
    memoryBufferIOStream in(bytes);
    in.setVersion(version);
    ReadResult result;
    result.list.read(in);
    result.remaining = in.remaining();
    return result;
}

} // namespace

TEST(ActivitySession, NewSessionIsActiveInProgressAndStartsAndEndsNow)
{
    // The clock is read before and after, so the check holds even when the second changes while
    // the session is made.
    const int64_t before = std::time(nullptr);
    const ActivitySession session;
    const int64_t after = std::time(nullptr);
    EXPECT_EQ(session.mName, "In Progress");
    EXPECT_EQ(session.mComment, "");
    EXPECT_TRUE(session.mActive);
    EXPECT_GE(session.mStart, before);
    EXPECT_LE(session.mStart, after);
    EXPECT_EQ(session.mEnd, session.mStart);
}

TEST(ActivitySessionList, ResizeAddsNewSessionsAndKeepsTheFirstOnes)
{
    ActivitySessionList list;
    list.sessions().push_back(makeSession(10, 20, "kept", "c", false));
    list.resize(3);
    ASSERT_EQ(list.size(), 3u);
    expectSession(list.sessions()[0], makeSession(10, 20, "kept", "c", false));
    EXPECT_EQ(list.sessions()[2].mName, "In Progress");
    EXPECT_TRUE(list.sessions()[2].mActive);
    // Shrinking drops sessions from the end.
    list.resize(1);
    EXPECT_EQ(list.size(), 1u);
}

TEST(ActivitySessionList, CloseActiveEndsOnlyActiveSessionsAndKeepsStartNotAfterEnd)
{
    ActivitySessionList list;
    list.sessions() = {
        makeSession(2000, 1000, "backwards", "c1", true),
        makeSession(1000, 1500, "forwards", "c2", true),
        makeSession(3000, 2000, "closed", "c3", false),
    };
    // The result is 3 although two sessions are active: it matches the size of the list, not the
    // number closed.
    EXPECT_EQ(list.closeActive(false), 3);
    // A start after the end is pulled back to the end, so 2000 to 1000 becomes 1000 to 1000.
    // Closing clears the name and keeps the comment.
    expectSession(list.sessions()[0], makeSession(1000, 1000, "", "c1", false));
    expectSession(list.sessions()[1], makeSession(1000, 1500, "", "c2", false));
    // An inactive session is not touched, even with its end before its start.
    expectSession(list.sessions()[2], makeSession(3000, 2000, "closed", "c3", false));
}

TEST(ActivitySessionList, CloseActiveWithSetEndEndsActiveSessionsNow)
{
    ActivitySessionList list;
    // A start 100000 seconds ahead stays later than the end that closing sets, which forces the
    // correction of the start.
    const int64_t future = std::time(nullptr) + 100000;
    list.sessions() = {
        makeSession(1000, 1000, "a", "", true),
        makeSession(future, future, "from the future", "", true),
        makeSession(1000, 1200, "closed", "", false),
    };
    const int64_t before = std::time(nullptr);
    EXPECT_EQ(list.closeActive(true), 3);
    const int64_t after = std::time(nullptr);

    const ActivitySession& a = list.sessions()[0];
    EXPECT_EQ(a.mStart, 1000);
    EXPECT_GE(a.mEnd, before);
    EXPECT_LE(a.mEnd, after);
    EXPECT_FALSE(a.mActive);
    EXPECT_EQ(a.mName, "");
    const ActivitySession& future1 = list.sessions()[1];
    // The end became the present time and the start was lowered to it.
    EXPECT_EQ(future1.mStart, future1.mEnd);
    EXPECT_LE(future1.mEnd, after);
    // An inactive session keeps its end and its name even when ends are being set.
    EXPECT_EQ(list.sessions()[2].mEnd, 1200);
    EXPECT_EQ(list.sessions()[2].mName, "closed");

    EXPECT_EQ(ActivitySessionList().closeActive(true), 0);
}

TEST(ActivitySessionList, WritesTheNewestLayoutByteForByteAndReadsItBack)
{
    ActivitySessionList list;
    // The second session has a negative start and an end above 32 bits, so times cut to 32 bits or
    // read as unsigned would show, and its strings are empty.
    list.sessions() = {
        makeSession(1700000000, 1700003600, "Morning", "Walls \xC3\xA9tage", false),
        makeSession(-5, 0x123456789A, "", "", true),
    };
    memoryBufferIOStream out;
    list.write(out);

    // The newest layout holds the count twice, then for each session the start, the end, the name,
    // the comment and one byte for the active flag. Each string is preceded by its length as a
    // 32-bit number.
    const std::vector<uint8_t> expected = Bytes()
                                              .i32(2)
                                              .i32(2)
                                              .i64(1700000000)
                                              .i64(1700003600)
                                              .str("Morning")
                                              .str("Walls \xC3\xA9tage")
                                              .u8(0)
                                              .i64(-5)
                                              .i64(0x123456789A)
                                              .str("")
                                              .str("")
                                              .u8(1)
                                              .get();
    EXPECT_EQ(out.bytes(), expected);

    const ReadResult back = readList(out.bytes(), kVersionNewest);
    ASSERT_EQ(back.list.size(), 2u);
    expectSession(back.list.sessions()[0], list.sessions()[0]);
    expectSession(back.list.sessions()[1], list.sessions()[1]);
    EXPECT_EQ(back.remaining, 0u);
}

TEST(ActivitySessionList, ReadsOlderLayoutsExactly)
{
    struct Case {
        int32_t version;
        std::vector<uint8_t> bytes;
        std::vector<ActivitySession> expected;
    };
    // Three layouts are covered: one count from version 925, two counts from 958, and by 1050 the
    // flag as well. A layout without the flag gives active sessions.
    const Case cases[] = {
        // One count, no active flag: sessions read as active.
        {930,
         Bytes().i32(2).i64(100).i64(200).str("first").str("one").i64(300).i64(400).str("").str("two").get(),
         {makeSession(100, 200, "first", "one", true), makeSession(300, 400, "", "two", true)}},
        // The count twice, still no active flag.
        {1000,
         Bytes().i32(1).i32(1).i64(500).i64(600).str("n").str("c").get(),
         {makeSession(500, 600, "n", "c", true)}},
        // The active flag is stored.
        {1050,
         Bytes().i32(2).i32(2).i64(1).i64(2).str("a").str("").u8(0).i64(3).i64(4).str("b").str("").u8(1).get(),
         {makeSession(1, 2, "a", "", false), makeSession(3, 4, "b", "", true)}},
        // The layouts at their first versions.
        {925, Bytes().i32(0).get(), {}},
        {958, Bytes().i32(0).i32(0).get(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const ReadResult read = readList(c.bytes, c.version);
        // Must stop the test on a mismatch, as the loop below indexes both lists by the expected
        // size.
        ASSERT_EQ(read.list.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            expectSession(read.list.sessions()[i], c.expected[i]);
        }
        // Any byte left over or read in excess would put whatever follows the list in a stream out
        // of step.
        EXPECT_EQ(read.remaining, 0u);
    }
}

TEST(ActivitySessionList, ReadingReplacesTheSessionsAlreadyInTheList)
{
    memoryBufferIOStream in(Bytes().i32(1).i32(1).i64(7).i64(8).str("x").str("y").u8(0).get());
    ActivitySessionList list;
    // Starts with more sessions than the stream holds, so leftovers would show in the size.
    list.resize(4);
    list.read(in);
    ASSERT_EQ(list.size(), 1u);
    expectSession(list.sessions()[0], makeSession(7, 8, "x", "y", false));
}

TEST(ActivitySessionList, StreamsBeforeSessionsWereStoredReadNothing)
{
    memoryBufferIOStream in(Bytes().i32(1).i64(1).i64(2).str("").str("").get());
    // Version 900 is older than the first layout with sessions, 925. The bytes are there as bait:
    // the position must stay 0 while the list is emptied.
    in.setVersion(900);
    ActivitySessionList list;
    list.resize(2);
    list.read(in);
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(in.tell(), 0u);
}

// Unlike the list, which quietly reads nothing from an old stream, a single session reports the
// misuse. The caller has to check the version first.
TEST(ActivitySession, ReadingFromATooOldStreamReportsAnInternalErrorAndReadsNothing)
{
    MessageModeGuard guard(kModeLogOnly);
    testing_support::InternalErrorsShown shown;
    // Taken before the read, so the history below holds this test's records alone.
    const size_t before = getMessagingSystem().recordCount();

    memoryBufferIOStream in(Bytes().i64(1).i64(2).str("n").str("c").get());
    // One below 925, the first version that stores sessions.
    in.setVersion(924);
    // These values differ from those in the stream, so a partly read session would be noticed.
    ActivitySession session = makeSession(5, 6, "kept", "kept too", false);
    session.read(in);

    expectSession(session, makeSession(5, 6, "kept", "kept too", false));
    EXPECT_EQ(in.tell(), 0u);
    const std::vector<MessageRecord> history = getMessagingSystem().historySince(before);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.back().file, "activitySession");
    EXPECT_EQ(history.back().line, 157);
    EXPECT_NE(history.back().text.find("314009374"), std::string::npos) << history.back().text;
}

TEST(ActivitySessionList, DamagedCountsAreRefusedAndLeaveTheListAsItWas)
{
    struct Case {
        const char* what;
        int32_t version;
        std::vector<uint8_t> bytes;
    };
    // The smallest session takes 8 + 8 + 4 + 4 = 24 bytes, or 25 with the flag. The last case
    // leaves 24 bytes for one session that needs 25, so the size check has to depend on the
    // version. The huge counts ask for far more than the few bytes that follow.
    const Case cases[] = {
        {"huge single count", 930, Bytes().i32(0x7FFFFFFF).i64(1).i64(2).str("").str("").get()},
        {"huge second count", kVersionNewest, Bytes().i32(1).i32(0x7FFFFFFF).i64(1).get()},
        {"negative count", kVersionNewest, Bytes().i32(1).i32(-1).get()},
        // Room for one smallest session without its flag, but the flag is stored.
        {"one byte short", 1050, Bytes().i32(1).i32(1).i64(1).i64(2).str("").str("").get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        memoryBufferIOStream in(c.bytes);
        in.setVersion(c.version);
        ActivitySessionList list;
        list.sessions() = {makeSession(1, 2, "old", "", false)};
        try {
            list.read(in);
            // Does not end the test, so the list is still checked below when the read wrongly
            // succeeds.
            ADD_FAILURE() << "the damaged list was accepted";
        } catch (const baseIOStream::exception& error) {
            // The code matters as well as the type: a refused count is bad data.
            EXPECT_EQ(error.getCode(), baseIOStream::kBadData);
        }
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.sessions()[0].mName, "old");
    }
}

// After the counts 31 bytes remain, more than the 25 of a smallest session, so the count is
// accepted. The failure comes later, at a comment of 50 bytes with 3 left.
TEST(ActivitySessionList, ASessionCutShortFailsWithoutChangingTheList)
{
    // The count fits, but the second string's length runs past the end.
    memoryBufferIOStream in(Bytes().i32(1).i32(1).i64(1).i64(2).str("name").i32(50).u8(0).u8(0).u8(0).get());
    ActivitySessionList list;
    list.sessions() = {makeSession(1, 2, "old", "", false)};
    EXPECT_THROW(list.read(in), baseIOStream::exception);
    // The failure happens in the middle of a session, so sessions must reach the list only after
    // all of them have been read.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.sessions()[0].mName, "old");
}
