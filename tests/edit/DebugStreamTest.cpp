// The debugger's output stream: text reaches the debugger in pieces of at
// most 512 characters, the rest at the next flush, and ending the stream
// sends what it still holds.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/StateGuards.h"
#include "edit/DebugStream.h"
#include "host/DebugOutput.h"

namespace {

class DebugStream : public ::testing::Test {
protected:
    std::vector<std::string> mPieces;
    testing_support::HookGuard<host::DebugOutputSink> mSink{
        host::setDebugOutputSink, [this](const std::string& text) { mPieces.push_back(text); }};
};

std::string lettersOf(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    return text;
}

std::vector<size_t> sizesOf(const std::vector<std::string>& pieces)
{
    std::vector<size_t> sizes;
    for (const std::string& piece : pieces) {
        sizes.push_back(piece.size());
    }
    return sizes;
}

} // namespace

TEST_F(DebugStream, ALongLineArrivesAsAFullPieceAndTheRestAtTheNextFlush)
{
    struct Case {
        size_t length;
        std::vector<size_t> beforeFlush;
        std::vector<size_t> afterFlush;
    };
    // Shorter than the room left: kept whole until the flush. As long as the
    // room or longer: each full piece goes out on the way.
    const Case cases[] = {{600, {512}, {512, 88}},
                          {511, {}, {511}},
                          {512, {}, {512}},
                          {1024, {512}, {512, 512}},
                          {1300, {512, 512}, {512, 512, 276}},
                          {0, {}, {0}}};
    for (const Case& c : cases) {
        mPieces.clear();
        const std::string text = lettersOf(c.length);
        std::string received;
        {
            debugstream stream;
            stream << text;
            EXPECT_EQ(sizesOf(mPieces), c.beforeFlush) << c.length;
            stream.flush();
            EXPECT_EQ(sizesOf(mPieces), c.afterFlush) << c.length;
            for (const std::string& piece : mPieces) {
                received += piece;
            }
            mPieces.clear();
        }
        EXPECT_EQ(received, text) << c.length;
        // Ending the stream sends the empty buffer as an empty piece.
        EXPECT_EQ(mPieces, std::vector<std::string>{""}) << c.length;
    }
}

TEST_F(DebugStream, EndingTheStreamSendsWhatItHolds)
{
    {
        debugstream stream;
        stream << "frame " << 42 << '\n';
        stream << "faces " << 7;
        EXPECT_TRUE(mPieces.empty());
    }
    EXPECT_EQ(mPieces, std::vector<std::string>{"frame 42\nfaces 7"});
}
