#include <gtest/gtest.h>

#include "foundation/StrUtils.h"

TEST(WordWrap, BreaksAtSpacesOrInsertsLineFeeds)
{
    struct Case {
        std::string text;
        int width;
        int slack;
        std::string expected;
    };
    const Case cases[] = {
        {"aaaa bbbb cccc", 6, 0, "aaaa\nbbbb\ncccc"},
        {"abcdefghij", 4, 0, "abcd\nefg\nhij"},
        {"short", 80, 1, "short"},
        {"", 10, 1, ""},
        {"one\ntwo three", 5, 0, "one\ntwo\nthree"},
        // A space right after the width (within the slack) takes the break.
        {"abcde fgh", 5, 1, "abcde\nfgh"},
        // An existing line feed within the slack ends the line there.
        {"abcdef\nxy", 5, 1, "abcdef\nxy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wordWrapped(c.text, c.width, c.slack), c.expected) << '"' << c.text << '"';
    }
}
