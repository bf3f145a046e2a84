// The small services of dialogs: warnings in their boxes, the note that lets
// a problem be reported once per shown document, and the default arguments
// of property controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/StateGuards.h"
#include "dialogs/DialogUtilities.h"
#include "dialogs/MessageBoxes.h"
#include "document/Document.h"
#include "document/plan.h"
#include "host/SystemMessageBox.h"
#include "shell/TovelView.h"

namespace {

using testing_support::HookGuard;

std::unique_ptr<Document> documentWithFirstFloor()
{
    auto document = std::make_unique<Document>();
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    return document;
}

// Shows a document in a view slot while it lives.
class ShownIn {
public:
    ShownIn(int slot, Document* document, int viewType) : mSlot(slot), mPrevious(getViewSlot(slot))
    {
        mView.setDocument(document);
        mView.setViewType(viewType);
        setViewSlot(slot, &mView);
    }
    ~ShownIn() { setViewSlot(mSlot, mPrevious); }

private:
    int mSlot;
    TovelView* mPrevious;
    TovelView mView;
};

bool validUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

} // namespace

TEST(DialogUtilities, AShownDocumentIsNotedOnceAndAFullListNotesNoMore)
{
    auto shown = documentWithFirstFloor();
    auto other = documentWithFirstFloor();
    auto elevation = documentWithFirstFloor();
    ShownIn view(0, shown.get(), 1);
    ShownIn notPlan(1, elevation.get(), 4);

    ReportedDocuments reported;
    EXPECT_FALSE(noteDocumentOnce(shown.get(), reported));
    EXPECT_EQ(reported.count, 1);
    EXPECT_TRUE(noteDocumentOnce(shown.get(), reported));
    // A document that no plan view shows is not kept: it is reported again.
    EXPECT_FALSE(noteDocumentOnce(other.get(), reported));
    EXPECT_FALSE(noteDocumentOnce(other.get(), reported));
    EXPECT_FALSE(noteDocumentOnce(elevation.get(), reported));
    EXPECT_EQ(reported.count, 1);
    EXPECT_EQ(reported.plans[0], shown->getFloorPlan(1));

    // Without a first floor there is nothing to report.
    Document empty;
    EXPECT_TRUE(noteDocumentOnce(&empty, reported));
    EXPECT_TRUE(noteDocumentOnce(nullptr, reported));

    std::vector<std::unique_ptr<Document>> listed;
    ReportedDocuments full;
    for (int i = 0; i < ReportedDocuments::kCapacity; ++i) {
        listed.push_back(documentWithFirstFloor());
        full.plans[i] = listed.back()->getFloorPlan(1);
    }
    full.count = ReportedDocuments::kCapacity;
    EXPECT_TRUE(noteDocumentOnce(shown.get(), full));
    EXPECT_EQ(full.count, ReportedDocuments::kCapacity);
    EXPECT_EQ(std::count(full.plans.begin(), full.plans.end(), shown->getFloorPlan(1)), 0);
}

TEST(DialogUtilities, ADocumentNoLongerShownLeavesTheList)
{
    auto first = documentWithFirstFloor();
    auto second = documentWithFirstFloor();
    ReportedDocuments reported;
    {
        ShownIn view(2, first.get(), 1);
        EXPECT_FALSE(noteDocumentOnce(first.get(), reported));
    }
    ShownIn view(2, second.get(), 1);
    EXPECT_FALSE(noteDocumentOnce(second.get(), reported));
    EXPECT_EQ(reported.count, 1);
    EXPECT_EQ(reported.plans[0], second->getFloorPlan(1));
    EXPECT_EQ(reported.plans[1], nullptr);
}

TEST(DialogUtilities, WarningsShowTheirTextsAndAnswer)
{
    std::vector<host::MessageBoxRequest> shown;
    int answer = host::kIdCancel;
    HookGuard boxes(host::setMessageBoxAnswerer, [&](const host::MessageBoxRequest& request) {
        shown.push_back(request);
        return answer;
    });
    EXPECT_EQ(showWarningOkCancel(nullptr, "Replace the file?", "Save"), host::kIdCancel);
    answer = host::kIdOk;
    EXPECT_EQ(showWarningOkCancelById(nullptr, 8068, 0), host::kIdOk);
    std::string wide;
    for (int i = 0; i < 300; ++i) {
        wide += "\xC3\xA9";
    }
    showWarningFormatted(nullptr, "Import", "%s", wide.c_str());
    showWarningFormatted(nullptr, "Import", "%d of %s", 3, "walls");
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "Replace the file?");
    EXPECT_EQ(shown[0].caption, "Save");
    EXPECT_EQ(shown[0].style & 0xF, host::kMbOkCancel);
    EXPECT_NE(shown[0].style & host::kMbIconWarning, 0u);
    EXPECT_EQ(shown[1].text, "No Change");
    EXPECT_EQ(shown[1].caption, "");
    // 255 bytes hold 127 letters of two bytes and half of the next.
    EXPECT_EQ(shown[2].text.size(), 254u);
    EXPECT_TRUE(validUtf8(shown[2].text));
    EXPECT_EQ(shown[3].text, "3 of walls");
    EXPECT_EQ(shown[3].style & 0xF, host::kMbOk);
}

TEST(DialogUtilities, PropertyControlDefaults)
{
    EXPECT_EQ(getLowestDouble(), -1.7976931348623157e308);
    EXPECT_TRUE(makeEmptyString().empty());
}
