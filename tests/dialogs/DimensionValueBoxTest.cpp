// The in-place edit box of a dimension's number (under Xvfb): what it
// takes on accepting (a typed length, the value shown for an empty field,
// the value shown and a message for an unreadable one), Esc giving back the
// value shown after typing, the buttons only where the choice is open and
// what they choose, and a field that widens with a long value only so far.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "DialogDriving.h"
#include "common/ReportWatch.h"
#include "common/ButtonFolders.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dimensions/DimensionValueEntry.h"
#include "dimensions/dimenLine.h"
#include "dimensions/ui/EditDimenInLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "images/ui/ButtonBitmaps.h"
#include "shell/TovelView.h"

namespace {

class DimensionValueBox : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        line = std::make_unique<dimenLine>(&document, nullptr);
        line->setPlan(document.getFloorPlan(0));
    }
    // A box for the value and mode; the field's text replaced by the text.
    std::unique_ptr<EditDimenInLine> box(double value, int32_t& mode)
    {
        return std::make_unique<EditDimenInLine>(Location2(10, 40), view, *line, value, mode);
    }

    Document document;
    TovelView view;
    std::unique_ptr<dimenLine> line;
};

// Opaque pixels of the bitmap near the colour, and opaque dark ones.
struct ToolPixels {
    int near = 0;
    int dark = 0;
};

ToolPixels pixelsOf(const wxBitmap& bitmap, unsigned char r, unsigned char g, unsigned char b)
{
    ToolPixels pixels;
    const wxImage image = bitmap.ConvertToImage();
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.HasAlpha() && image.GetAlpha(x, y) < 128) {
                continue;
            }
            const int pr = image.GetRed(x, y), pg = image.GetGreen(x, y), pb = image.GetBlue(x, y);
            pixels.near += (std::abs(pr - r) < 40 && std::abs(pg - g) < 40 && std::abs(pb - b) < 40) ? 1 : 0;
            pixels.dark += (pr < 60 && pg < 60 && pb < 60) ? 1 : 0;
        }
    }
    return pixels;
}

} // namespace

TEST_F(DimensionValueBox, AcceptingTakesALengthTheShownValueForEmptyOrUnreadableTextAndEscTheShownValue)
{
    struct Case {
        const char* text;
        bool cancel;
        double value;
        int reports;
    };
    for (const Case c : {Case{"144", false, 144.0, 0}, Case{"12'6\"", false, 150.0, 0}, Case{"", false, 120.0, 0},
                         Case{"abc", false, 120.0, 1}, Case{"144", true, 120.0, 0}}) {
        SCOPED_TRACE(std::string(c.text) + (c.cancel ? " Esc" : ""));
        int32_t mode = 0;
        testing_support::ReportWatch watch;
        auto shown = box(120.0, mode);
        shown->getField()->ChangeValue(wxString::FromUTF8(c.text));
        if (c.cancel) {
            shown->cancel();
        } else {
            shown->accept();
        }
        EXPECT_FALSE(shown->isArmed());
        EXPECT_DOUBLE_EQ(shown->getValue(), c.value);
        EXPECT_EQ(watch.countCode(272032296), c.reports);
    }
}

TEST_F(DimensionValueBox, OnlyAnOpenChoiceHasButtonsAndTheWholeObjectButtonSetsTheMode)
{
    for (const int32_t fixed : {2, 3, 6, 7}) {
        int32_t mode = fixed;
        auto shown = box(120.0, mode);
        EXPECT_EQ(shown->getOptions()->FindById(EditDimenInLine::kMoveEdgeTool), nullptr) << fixed;
        shown->accept();
        EXPECT_EQ(mode, fixed) << "a fixed choice keeps its mode";
    }
    for (const int32_t open : {0, 1, 4, 5}) {
        SCOPED_TRACE(open);
        int32_t mode = open;
        auto shown = box(120.0, mode);
        wxToolBar* tools = shown->getOptions();
        ASSERT_NE(tools->FindById(EditDimenInLine::kMoveEdgeTool), nullptr);
        // Pressed as the mode says: the edge for even modes.
        EXPECT_EQ(tools->GetToolState(EditDimenInLine::kMoveEdgeTool), open % 2 == 0);
        tools->ToggleTool(EditDimenInLine::kMoveObjectTool, true);
        shown->accept();
        EXPECT_EQ(mode, open >= 4 ? 5 : 1);
    }
}

TEST_F(DimensionValueBox, ALongValueWidensTheFieldWithinTheLimit)
{
    int32_t mode = 2;
    auto narrow = box(120.0, mode);
    auto wide = box(1234567890.123, mode);
    const int narrowWidth = narrow->getField()->GetSize().GetWidth();
    const int wideWidth = wide->getField()->GetSize().GetWidth();
    EXPECT_GT(wideWidth, narrowWidth) << wide->getField()->GetValue().utf8_string();
    EXPECT_LE(wideWidth, EditDimenInLine::kWidestField);
}

TEST_F(DimensionValueBox, AClickElsewhereTakesWhatWasTyped)
{
    int32_t mode = 2;
    auto shown = box(120.0, mode);
    bool away = false;
    shown->CallAfter([&] {
        shown->getField()->ChangeValue("144");
        // The box loses the focus to another window, as a click elsewhere
        // makes it.
        wxActivateEvent deactivated(wxEVT_ACTIVATE, false);
        deactivated.SetEventObject(shown.get());
        shown->ProcessWindowEvent(deactivated);
        away = true;
        // Not taken: the box is closed with what it showed.
        if (shown->isArmed()) {
            shown->cancel();
        }
    });
    shown->ShowModal();
    EXPECT_TRUE(away);
    EXPECT_FALSE(shown->isArmed());
    EXPECT_DOUBLE_EQ(shown->getValue(), 144.0) << "the typed value was not taken when the box lost the focus";
}

TEST_F(DimensionValueBox, TheMoveButtonsShowTheirPicturesFromTheButtonsFolderElseTheirNames)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxInitAllImageHandlers();
    }
    {
        // The program's own buttons folder holds both pictures.
        testing_support::ButtonFoldersFoundAgain lookup;
        EXPECT_TRUE(loadButtonBitmap("move_part.png").IsOk());
        EXPECT_TRUE(loadButtonBitmap("move_object.png").IsOk());
    }
    // A program folder whose buttons folder holds a green edge picture, and
    // the object picture only in the first case.
    for (const bool both : {true, false}) {
        SCOPED_TRACE(both ? "both pictures" : "no object picture");
        const std::filesystem::path program = testing_support::makeTempFolder("value-box-buttons");
        std::filesystem::create_directories(program / "resources" / "buttons");
        wxImage green(20, 20);
        green.SetRGB(wxRect(0, 0, 20, 20), 0, 200, 0);
        ASSERT_TRUE(green.SaveFile(wxString::FromUTF8((program / "resources/buttons/move_part.png").string()),
                                   wxBITMAP_TYPE_PNG));
        if (both) {
            wxImage blue(20, 20);
            blue.SetRGB(wxRect(0, 0, 20, 20), 0, 0, 200);
            ASSERT_TRUE(blue.SaveFile(wxString::FromUTF8((program / "resources/buttons/move_object.png").string()),
                                      wxBITMAP_TYPE_PNG));
        }
        testing_support::ProgramFolderGuard folder(program.string());
        testing_support::ButtonFoldersFoundAgain lookup;

        int32_t mode = 0;
        auto shown = box(120.0, mode);
        wxToolBar* options = shown->getOptions();
        const wxToolBarToolBase* edge = options->FindById(EditDimenInLine::kMoveEdgeTool);
        const wxToolBarToolBase* object = options->FindById(EditDimenInLine::kMoveObjectTool);
        ASSERT_NE(edge, nullptr);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(edge->GetLabel().utf8_string(), "Move edge");
        EXPECT_EQ(object->GetLabel().utf8_string(), "Move entire object");
        const bool names = options->HasFlag(wxTB_TEXT) && options->HasFlag(wxTB_NOICONS);
        if (both) {
            EXPECT_FALSE(names) << "the buttons show names beside their pictures";
            EXPECT_GT(pixelsOf(edge->GetNormalBitmap(), 0, 200, 0).near, 300);
            EXPECT_GT(pixelsOf(object->GetNormalBitmap(), 0, 0, 200).near, 300);
        } else {
            // A missing picture: both buttons show their names, and no
            // black face stands in for the picture.
            EXPECT_TRUE(names) << "a button without its picture does not show its name";
            EXPECT_EQ(pixelsOf(object->GetNormalBitmap(), 0, 0, 0).dark, 0);
        }
        shown->accept();
        shown.reset();
        std::filesystem::remove_all(program);
    }
}
