// The desktop clipboard behind copy and paste: the program's plan bytes,
// the text beside them and the kinds a paste prefers pass through it whole.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/clipbrd.h>

#include "common/TestSupport.h"
#include "edit/ClipboardAccess.h"
#include "edit/ui/SystemClipboard.h"

TEST(SystemClipboardTest, PlanBytesAndTheirTextAreReadBackWholeAndPreferredInOrder)
{
    testing_support::ensureGui();
    // The plan data object holds what it is given, nothing for zero bytes.
    wxTovelDataObject empty;
    const uint8_t one = 7;
    empty.SetData(1, &one);
    empty.SetData(0, &one);
    EXPECT_EQ(empty.GetDataSize(), 0u);
    EXPECT_TRUE(empty.getBytes().empty());
    EXPECT_EQ(empty.GetFormat().GetId(), "Tovel Wendmark Plan");
    EXPECT_EQ(wxTovelEditAreaDataObject().GetFormat().GetId(), "Tovel Wendmark Edit Area Plan");
    EXPECT_EQ(wxRichTextDataObject().GetFormat().GetId(), "Rich Text Format");

    std::unique_ptr<ClipboardBackend> previous = ClipboardAccess::getInstance().setBackend(makeSystemClipboard());
    ClipboardAccess& clipboard = ClipboardAccess::getInstance();
    struct Case {
        bool editArea;
        int32_t best;
    };
    for (const Case c : {Case{false, kClipModelObjects}, Case{true, kClipEditAreaModelObjects}}) {
        ClipboardContent content;
        content.planBytes = std::vector<uint8_t>{0x01, 0x7E, 0x00, 0xFF, 0x10};
        content.editArea = c.editArea;
        content.text = "One wall";
        ASSERT_TRUE(clipboard.put(content));
        EXPECT_EQ(clipboard.getBestKind(), c.best);
        EXPECT_TRUE(clipboard.isKindAvailable(kClipText));
        EXPECT_FALSE(clipboard.isKindAvailable(kClipRichText));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(clipboard.readPlanBytes(bytes));
        EXPECT_EQ(bytes, *content.planBytes);
        ClipboardContent text;
        ASSERT_TRUE(clipboard.read(kClipText, text));
        EXPECT_EQ(text.text, std::optional<std::string>("One wall"));
    }
    // Rich text beside plain text wins; an empty clipboard offers nothing.
    ClipboardContent words;
    words.text = "plain";
    words.richText = "{\\rtf1 rich}";
    ASSERT_TRUE(clipboard.put(words));
    EXPECT_EQ(clipboard.getBestKind(), kClipRichText);
    ClipboardContent rich;
    ASSERT_TRUE(clipboard.read(kClipRichText, rich));
    EXPECT_EQ(rich.richText, std::optional<std::string>("{\\rtf1 rich}"));
    clipboard.clear();
    EXPECT_EQ(clipboard.getBestKind(), kClipUnknown);
    std::vector<uint8_t> none;
    EXPECT_FALSE(clipboard.readPlanBytes(none));
    ClipboardAccess::getInstance().setBackend(std::move(previous));
}
