// The real program in this process: a double click on a drawn arrow line
// opens its "Line Specification" dialog, a length typed there reaches the
// line on OK from its unchanged start, saving and reading back keeps it, and
// Edit > Undo gives the old length back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/CadWindow.h"
#include "app/mdiWindow.h"
#include "appdraw/PlanWindowRun.h"
#include "cad/Line.h"
#include "common/PlanLines.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/attributesDlg.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/EditInfo.h"
#include "foundation/Units.h"
#include "shell/TovelView.h"

using testing_support::linesOf;

namespace {

using namespace appdraw;

constexpr int32_t kLengthField = 1033;

} // namespace

TEST(LineDialogRun, ADoubleClickedLineTakesTheTypedLengthKeepsItWhenSavedAndUndoGivesTheOldOneBack)
{
    runOnNewPlanWindow([](const NewPlanWindow& open) {
        const auto& [window, info, view, document, floor, background] = open;
        Line* line = drawAndSelectLine(*window, Location2(100, 150), Location2(250, 150), Location2(170, 151));
        ASSERT_NE(line, nullptr) << "no line was drawn and selected";
        const Location2 start = line->getEndPoint(STARTV);
        // A new plan is metric: lengths are typed in millimetres and held in
        // centimetres.
        ASSERT_EQ(gUseMetric, 1);
        const double oldLength = line->getLength();
        ASSERT_NE(oldLength, 120.0);
        const int32_t stepsBefore = undoSteps(document);

        wxUIActionSimulator user;
        std::string caption;
        bool shown = false;
        std::string typed;
        testing_support::WhenShown<attributesDlg> drive([&](attributesDlg& dialog) {
            dialog_driving::settle(100);
            shown = true;
            caption = dialog.GetTitle().utf8_string();
            auto* length = dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(kLengthField, 0));
            ASSERT_NE(length, nullptr);
            dialog_driving::typeInto(user, length, "1200");
            pumpEventsUntil([&] { return length->GetValue() == "1200"; }, 2000);
            typed = length->GetValue().utf8_string();
            dialog_driving::clickOn(user, dialog.FindWindow(wxID_OK));
        });
        doubleClick(*window, 170, 151);
        pumpEventsUntil([&] { return shown; }, 3000);
        ASSERT_TRUE(shown) << "the double click opened no dialog";
        EXPECT_EQ(caption, "Line Specification");
        EXPECT_EQ(typed, "1200");
        ASSERT_EQ(linesOf(*floor).size(), 1u);
        EXPECT_EQ(linesOf(*floor).front(), line);
        EXPECT_EQ(line->getLength(), 120.0);
        EXPECT_EQ(line->getEndPoint(STARTV), start);
        EXPECT_EQ(line->getEndPoint(ENDV), Location2(start.x + 120.0, start.y));
        EXPECT_EQ(undoSteps(document), stepsBefore + 1);

        {
            const ReadBackLines reread = linesReadBack(document, *floor, "line-dialog-run");
            ASSERT_EQ(reread.lines.size(), 1u);
            EXPECT_EQ(reread.lines.front()->getLength(), 120.0);
            EXPECT_EQ(reread.lines.front()->getEndPoint(STARTV), start);
        }

        const std::vector<Line*> back = linesAfterUndo(view);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back.front()->getLength(), oldLength);
        EXPECT_EQ(back.front()->getEndPoint(STARTV), start);
    });
}
