/*
 * Checks that an exception carries its file, line, code, text and context from the place that
 * raised it to the place that handles it. Copying must keep these fields, and reporting must turn
 * them into one error record in the message history. The last test goes through the throwing macro
 * and catches the result by type.
 */
#include <gtest/gtest.h>

#include "error/MessageCatalog.h"
#include "error/MessagingSystem.h"
#include "error/MessagingTestSupport.h"
#include "error/VixException.h"
#include "foundation/StrUtils.h"

TEST(VixException, CopyKeepsEveryField)
{
    int fault = 0;
    const VixException original("Roof.cpp", 812, kVixRequiredConditionFailed, "baseline without owner", &fault);
    const VixException copy(original);
    EXPECT_STREQ(copy.getFile(), "Roof.cpp");
    EXPECT_EQ(copy.getLine(), 812);
    EXPECT_EQ(copy.getCode(), kVixRequiredConditionFailed);
    EXPECT_STREQ(copy.what(), "baseline without owner");
    EXPECT_EQ(copy.getContext(), &fault);
}

TEST(VixException, ReportUsesTheRaisingPlaceAndFillsTheTextIn)
{
    MessageModeGuard quiet(kModeLogOnly);
    struct Case {
        int code;
        std::string text;
    };
    const Case cases[] = {{kVixNullPointer, "plan != NULL"}, {kVixCancelled, ""}, {kVixProcessorFault, ""}};
    for (const Case& c : cases) {
        HistoryMark mark;
        VixException("Plan.cpp", 77, c.code, c.text).report();
        const auto added = mark.added();
        // Stops the test here if nothing was recorded, because the lines below index the first
        // record.
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0].file, "Plan.cpp");
        EXPECT_EQ(added[0].line, 77);
        EXPECT_EQ(added[0].code, c.code);
        EXPECT_EQ(added[0].kind, kError);
        EXPECT_EQ(added[0].text, wordWrapped(formatMessageText(getErrorMessageText(c.code), {c.text}), 80, 1));
        // The placeholder must be gone even when the exception's text is empty.
        EXPECT_EQ(added[0].text.find("%1%"), std::string::npos);
        if (!c.text.empty()) {
            EXPECT_NE(added[0].text.find(c.text), std::string::npos);
        }
        if (c.code == kVixCancelled) {
            EXPECT_EQ(added[0].extra, "") << "a cancellation writes no dump";
        }
    }
}

TEST(VixException, ThrownAndCaughtAsTheProgramsException)
{
    try {
        VIX_THROW(kVixRequiredConditionFailed, "frame index");
    } catch (const VixException& exception) {
        EXPECT_EQ(exception.getCode(), kVixRequiredConditionFailed);
        // The macro records the bare file name, without folders.
        EXPECT_STREQ(exception.getFile(), "VixExceptionTest.cpp");
        return;
    }
    // Reached only when nothing was thrown, since the handler returns.
    FAIL();
}
