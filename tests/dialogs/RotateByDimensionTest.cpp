// Turning objects by an angular dimension (under Xvfb): a press on the
// middle third of a dimension that measures a selected object against an
// unselected one is taken, the rotate dialog shows the measured angle, and
// the angle typed there is the angle the objects then make; the edge
// variant turns only the selected edge, or the whole object when chosen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "dimensions/RotateWithDimensionArcBehavior.h"
#include "dimensions/dimenArc.h"
#include "dimensions/ui/forceAngDlg.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "foundation/pvector.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;
using testing_support::HookGuard;

constexpr double kPi = std::numbers::pi;
constexpr double kRotateByDimensionRadius = 50.0;

double degreesOf(const Vector2& direction)
{
    return std::atan2(direction.dy, direction.dx) * 180.0 / kPi;
}

Location2 onCircle(double degrees, double radius = kRotateByDimensionRadius)
{
    return Location2(radius * std::cos(degrees * kPi / 180.0), radius * std::sin(degrees * kPi / 180.0));
}

class RotateByDimensionTest : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        floor = document.getFloorPlan(0);
        // The controller takes the view's plan as it is made.
        mController = new edit(view);
    }
    ~RotateByDimensionTest() override
    {
        clearPlan();
        edit::destroy(mController);
    }
    void TearDown() override { clearPlan(); }
    void clearPlan()
    {
        if (mController != nullptr) {
            mController->setObject(nullptr);
        }
        for (lobject* object : floor->getAnnotationList()) {
            delete object;
        }
        floor->getAnnotationList().clear();
    }

    template <class Object>
    Object* place(Object* object)
    {
        object->initForPlan(floor, floor);
        floor->addObject(object);
        return object;
    }
    Line* placeLine(const Location2& from, const Location2& to) { return place(new Line(pvector(from, to))); }

    // A dimension about the origin from the first leg's angle to the second's.
    dimenArc* placeArc(lobject* first, int32_t firstEdge, lobject* second, double from, double to, bool clockwise)
    {
        auto* arc = place(new dimenArc(Location2(0, 0), kRotateByDimensionRadius, from * kPi / 180.0, to * kPi / 180.0, clockwise));
        arc->getLegRef(0).setObject(first, onCircle(from), firstEdge);
        arc->getLegRef(1).setObject(second, onCircle(to), -1);
        return arc;
    }

    // Two lines from the origin at 0 and 45 degrees, measured by a
    // dimension; the first is selected and answered.
    Line* measuredLinesFirstSelected()
    {
        Line* a = placeLine(Location2(0, 0), onCircle(0, 100));
        Line* b = placeLine(Location2(0, 0), onCircle(45, 100));
        placeArc(a, -1, b, 0, 45, false);
        mController->selectObjects({a});
        return a;
    }

    // A press of the behaviour at the plan point.
    bool pressAt(RotateWithDimensionArcBehavior& behavior, const Location2& point)
    {
        mController->setPlanPoint(point);
        const Location2 device = mController->toDevicePoint(point);
        return behavior.tryHandles(int(std::lround(device.x)), int(std::lround(device.y)));
    }

    // The dialog shows up on the release; the action drives it.
    bool release(RotateWithDimensionArcBehavior& behavior, const std::function<void(forceAngDlg&)>& act)
    {
        testing_support::WhenShown<forceAngDlg> drive([&](forceAngDlg& dialog) {
            settle(60);
            shown = dialog.getItemText(forceAngDlg::kShownAngleItem);
            choicesShown = dialog.isItemVisible(forceAngDlg::kFirstChoiceItem);
            act(dialog);
        });
        std::vector<lobject*> changed;
        return behavior.mouseUp(changed, nullptr, nullptr);
    }
    void typeAngleAndConfirm(forceAngDlg& dialog, const std::string& angle)
    {
        typeInto(user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(forceAngDlg::kAngleItem, 0)), angle);
        clickOn(user, dialog.FindWindow(IDOK));
    }

    Document document;
    TovelView view;
    plan* floor = nullptr;
    edit* mController = nullptr;
    wxUIActionSimulator user;
    std::string shown;
    bool choicesShown = false;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    // A taken press shows the dimension cursor.
    testing_support::KeyStateGuard mKeys;
};

} // namespace

TEST_F(RotateByDimensionTest, OnlyThePressOnTheMiddleThirdOfADimensionOfOneSelectedObjectIsTaken)
{
    Line* a = placeLine(Location2(0, 0), onCircle(0, 100));
    Line* b = placeLine(Location2(0, 0), onCircle(45, 100));
    Line* other = placeLine(Location2(200, 0), Location2(300, 0));
    placeArc(a, -1, b, 0, 45, false);
    RotateWithDimensionArcBehavior behavior(*mController);
    struct Case {
        const char* what;
        std::vector<lobject*> selected;
        double at;
        double radius;
        bool taken;
    };
    const std::vector<Case> cases{
        {"the middle, one leg's object selected", {a}, 22.5, kRotateByDimensionRadius, true},
        {"the middle, the other leg's", {b}, 20, kRotateByDimensionRadius, true},
        {"near an end", {a}, 4, kRotateByDimensionRadius, false},
        {"just outside the middle third", {a}, 14, kRotateByDimensionRadius, false},
        {"both objects selected", {a, b}, 22.5, kRotateByDimensionRadius, false},
        {"neither object selected", {other}, 22.5, kRotateByDimensionRadius, false},
        {"off the arc", {a}, 22.5, kRotateByDimensionRadius * 1.5, false},
    };
    for (const Case& c : cases) {
        mController->selectObjects(c.selected);
        EXPECT_EQ(pressAt(behavior, onCircle(c.at, c.radius)), c.taken) << c.what;
        EXPECT_EQ(behavior.getArc() != nullptr, c.taken) << c.what;
    }
}

// The typed angle is the angle the lines make afterwards, whichever line is
// selected and whichever way the dimension runs; the dialog shows the angle
// measured and no choice.
TEST_F(RotateByDimensionTest, TheTypedAngleIsTheAngleTheObjectsMakeAfterwards)
{
    struct Case {
        const char* what;
        bool turnFirst;
        bool clockwise;
    };
    for (const Case& c : {Case{"the first leg's line, counter-clockwise", true, false},
                          Case{"the second leg's line, counter-clockwise", false, false},
                          Case{"the first leg's line, clockwise", true, true},
                          Case{"the second leg's line, clockwise", false, true}}) {
        TearDown();
        Line* a = placeLine(Location2(0, 0), onCircle(0, 100));
        Line* b = placeLine(Location2(0, 0), onCircle(45, 100));
        // A clockwise dimension runs from b's leg to a's.
        if (c.clockwise) {
            placeArc(b, -1, a, 45, 0, true);
        } else {
            placeArc(a, -1, b, 0, 45, false);
        }
        Line* turned = c.turnFirst ? a : b;
        Line* kept = c.turnFirst ? b : a;
        mController->selectObjects({turned});
        RotateWithDimensionArcBehavior behavior(*mController);
        ASSERT_TRUE(pressAt(behavior, onCircle(22.5))) << c.what;
        EXPECT_TRUE(release(behavior, [&](forceAngDlg& dialog) { typeAngleAndConfirm(dialog, "60"); })) << c.what;
        EXPECT_EQ(shown.rfind("45", 0), 0u) << c.what << ": " << shown;
        EXPECT_FALSE(choicesShown) << c.what;
        const double between =
            std::fabs(degreesOf(b->getPvector().getVector()) - degreesOf(a->getPvector().getVector()));
        EXPECT_NEAR(between, 60.0, 1e-9) << c.what;
        EXPECT_NEAR(kept->getEndPoint(ENDV).distanceTo(c.turnFirst ? onCircle(45, 100) : onCircle(0, 100)), 0.0, 1e-9)
            << c.what << ": the unselected line moved";
        EXPECT_NEAR(turned->getEndPoint(STARTV).distanceTo(Location2(0, 0)), 0.0, 1e-9) << c.what;
    }
}

TEST_F(RotateByDimensionTest, CancelAndTheShownAngleLeaveTheObjectsWhereTheyAre)
{
    Line* a = measuredLinesFirstSelected();
    RotateWithDimensionArcBehavior behavior(*mController);
    ASSERT_TRUE(pressAt(behavior, onCircle(22.5)));
    EXPECT_FALSE(release(behavior, [&](forceAngDlg& dialog) {
        typeInto(user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(forceAngDlg::kAngleItem, 0)), "60");
        clickOn(user, dialog.FindWindow(IDCANCEL));
    }));
    EXPECT_NEAR(a->getEndPoint(ENDV).distanceTo(onCircle(0, 100)), 0.0, 1e-12);

    ASSERT_TRUE(pressAt(behavior, onCircle(22.5)));
    EXPECT_TRUE(release(behavior, [&](forceAngDlg& dialog) { clickOn(user, dialog.FindWindow(IDOK)); }));
    EXPECT_EQ(behavior.getAngleChange(), 0.0);
    EXPECT_NEAR(a->getEndPoint(ENDV).distanceTo(onCircle(0, 100)), 0.0, 1e-9);
}

TEST_F(RotateByDimensionTest, AnUnreadableAngleIsReportedAndTurnsNothing)
{
    Line* a = measuredLinesFirstSelected();
    RotateWithDimensionArcBehavior behavior(*mController);
    testing_support::ReportWatch watch;
    ASSERT_TRUE(pressAt(behavior, onCircle(22.5)));
    EXPECT_TRUE(release(behavior, [&](forceAngDlg& dialog) { typeAngleAndConfirm(dialog, "abc"); }));
    EXPECT_EQ(watch.countCode(272015397), 1);
    EXPECT_EQ(behavior.getAngleChange(), 0.0);
    EXPECT_NEAR(a->getEndPoint(ENDV).distanceTo(onCircle(0, 100)), 0.0, 1e-9);
}

// The edge variant: the dimension measures the polyline's selected edge; the
// edge turns about the dimension's centre and its neighbour follows, or, when
// chosen, the whole polyline turns.
TEST_F(RotateByDimensionTest, TheEdgeVariantTurnsTheSelectedEdgeOrTheWholeObjectAsChosen)
{
    for (const bool whole : {false, true}) {
        TearDown();
        auto* poly = new polyLine;
        poly->appendEdge(new Line(pvector(Location2(0, 0), Location2(100, 0))));
        poly->appendEdge(new Line(pvector(Location2(100, 0), Location2(100, 80))));
        place(poly);
        Line* b = placeLine(Location2(0, 0), onCircle(45, 100));
        placeArc(poly, 0, b, 0, 45, false);
        mController->setObject(poly);
        mController->setSelectedEdge(0);
        ASSERT_EQ(mController->getSelectedEdgeLine(), &poly->getLine(0));
        RotateEdgeWithDimensionArcBehavior behavior(*mController);

        // Another edge selected: not the dimension's.
        mController->setSelectedEdge(1);
        EXPECT_FALSE(pressAt(behavior, onCircle(22.5)));
        mController->setSelectedEdge(0);
        ASSERT_TRUE(pressAt(behavior, onCircle(22.5)));
        EXPECT_TRUE(release(behavior, [&](forceAngDlg& dialog) {
            if (whole) {
                clickOn(user, dialog.FindWindow(forceAngDlg::kSecondChoiceItem));
            }
            typeAngleAndConfirm(dialog, "60");
        }));
        EXPECT_TRUE(choicesShown);
        const Line& first = poly->getLine(0);
        const Line& second = poly->getLine(1);
        EXPECT_NEAR(degreesOf(first.getPvector().getVector()), -15.0, 1e-9) << whole;
        EXPECT_NEAR(first.getEndPoint(STARTV).distanceTo(Location2(0, 0)), 0.0, 1e-9) << whole;
        EXPECT_NEAR(second.getEndPoint(STARTV).distanceTo(first.getEndPoint(ENDV)), 0.0, 1e-9) << whole;
        if (whole) {
            // The second edge turned with it, keeping its length.
            EXPECT_NEAR(degreesOf(second.getPvector().getVector()), 75.0, 1e-9);
            EXPECT_NEAR(second.getLength(), 80.0, 1e-9);
        } else {
            // Only the edge turned: the neighbour's far end stays.
            EXPECT_NEAR(second.getEndPoint(ENDV).distanceTo(Location2(100, 80)), 0.0, 1e-9);
        }
        mController->setObject(nullptr);
    }
}

TEST(RotateDialog, ShowingItWithoutAViewOrAnEditIsAFailedCheckAndShowsNothing)
{
    testing_support::ensureGui();
    Document document;
    TovelView view;
    dialog_driving::showFirstFloor(document, view);
    edit* controller = new edit(view);
    struct Case {
        TovelView* view;
        edit* controller;
        const char* check;
    };
    for (const Case& c : {Case{nullptr, controller, "view != NULL"}, Case{&view, nullptr, "editObj != NULL"}}) {
        testing_support::ReportWatch watch;
        double change = 7.0;
        EXPECT_FALSE(showRotateDialog(c.view, c.controller, nullptr, forceAngDlg::kEdgeLabels, 30.0, 1, change));
        EXPECT_EQ(change, 7.0);
        EXPECT_EQ(watch.count(c.check), 1) << c.check;
    }
    edit::destroy(controller);
}
