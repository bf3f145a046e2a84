// The text size field on screen (under Xvfb): sizes shown through the shared
// scale, a typed size read back times the scale and never below 1/128, and
// the paper-to-model conversion refused without a view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/uiaction.h>

#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogwidgets/FontSizeComboCtrl.h"
#include "error/VixException.h"

namespace {

class FontSizeComboCtrlTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        frame = new wxFrame(nullptr, wxID_ANY, "size", wxPoint(40, 40), wxSize(260, 100));
        field = new FontSizeComboCtrl(frame, 961, wxString(), wxPoint(10, 10), wxSize(120, -1), 0, wxDefaultValidator,
                                      "size", nullptr);
        frame->Show();
        testing_support::pumpEventsUntil([this] { return frame->IsShownOnScreen(); }, 3000);
    }
    void TearDown() override { frame->Destroy(); }

    dialog_driving::InchLengths inches;
    wxFrame* frame = nullptr;
    FontSizeComboCtrl* field = nullptr;
};

} // namespace

TEST_F(FontSizeComboCtrlTest, SizesAreShownAndReadThroughTheScale)
{
    auto scale = std::make_shared<double>(2.0);
    field->setSize(24.0, scale);
    EXPECT_NE(field->GetValue().Find("12"), wxNOT_FOUND);
    EXPECT_EQ(field->getValue(), 12.0);
    EXPECT_EQ(field->getSize(), 24.0);
    // The owner's scale is shared: a new factor reads the same text anew.
    *scale = 4.0;
    EXPECT_EQ(field->getSize(), 48.0);

    field->setSize(std::nullopt, nullptr);
    EXPECT_TRUE(field->GetValue().empty());
    EXPECT_FALSE(field->hasValue());
}

TEST_F(FontSizeComboCtrlTest, ZeroTypedGivesTheSmallestSize)
{
    field->setSize(10.0, std::make_shared<double>(2.0));
    wxUIActionSimulator user;
    dialog_driving::typeInto(user, field, "0");
    EXPECT_EQ(field->getSize(), 2.0 / 128.0);
}

TEST_F(FontSizeComboCtrlTest, PaperToModelNeedsAView)
{
    try {
        field->editPaperToModel();
        ADD_FAILURE() << "no refusal";
    } catch (const VixException& error) {
        EXPECT_EQ(error.getCode(), 272000004);
        EXPECT_NE(std::string(error.what()).find("mView"), std::string::npos);
    }
}
