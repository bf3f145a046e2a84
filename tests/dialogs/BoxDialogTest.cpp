// The box page of the box dialogs and the metafile box dialog (under Xvfb),
// driven with clicks and keys: typed values reach every box on OK about its
// own centre, fields where the boxes differ show "No Change" and are left
// alone, Cancel changes nothing, objects that are no boxes are left out, an
// angle is shown in [0, 360), and a metafile box keeps its picture's aspect
// ratio while its width or length is typed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "dialogs/MetaFileBoxDlg.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "common/WhenShown.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "images/MetaFileBox.h"
#include "shell/TovelView.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;
using testing_support::HookGuard;

constexpr int32_t kCenterX = BoxDialogBase::kCenterXItem;
constexpr int32_t kCenterY = BoxDialogBase::kCenterYItem;
constexpr int32_t kBoxDialogAngle = BoxDialogBase::kAngleItem;
constexpr int32_t kBoxDialogLength = BoxDialogBase::kLengthItem;
constexpr int32_t kWidth = BoxDialogBase::kWidthItem;
// These three items belong to the metafile dialog, so tests that run the plain BoxDialogBase do
// not use them.
constexpr int32_t kAspect = MetaFileBoxDlg::kAspectItem;
constexpr int32_t kRestore = MetaFileBoxDlg::kRestoreAspectItem;
constexpr int32_t kKeep = MetaFileBoxDlg::kKeepAspectItem;

// A metafile box with its centre, axis angle (degrees), length, width and
// picture size.
std::unique_ptr<MetaFileBox> pictureBoxInBoxDialog(const Location2& centre, double degrees, double length, double width,
                                        int32_t pictureWidth = 200, int32_t pictureHeight = 100)
{
    auto box = std::make_unique<MetaFileBox>();
    const double a = degrees * std::numbers::pi / 180.0;
    const Vector2 axis(std::cos(a), std::sin(a), length);
    // The axis starts half a length back from the centre: for centre (10, 20), angle 0 and length
    // 6 it runs from (7, 20) to (13, 20).
    box->setAxis(pvector(Location2(centre.x - axis.dx * length / 2, centre.y - axis.dy * length / 2), axis));
    box->setWidth(width);
    // Width over height is the ratio the dialog can keep, 2 for the default 200 by 100. One test
    // passes 0 by 0 for a picture without a size.
    box->setPictureSize(pictureWidth, pictureHeight);
    return box;
}

// The angle is in radians from -pi to pi, unlike the dialog's text: a box turned by -90 degrees
// gives -pi/2 here while the dialog shows 270.
double angleOf(const BoxInterface& box)
{
    const Vector2& d = box.getAxis().getVector();
    return std::atan2(d.dy, d.dx);
}

void expectNear(const Location2& a, const Location2& b)
{
    // Centres are compared with a tolerance because turning an axis goes through sine and cosine,
    // which leave tiny remainders: the cosine of a right angle comes out near 6e-17, not 0.
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

// Fixture for both the plain box page and the metafile dialog. A test builds its boxes, run()
// selects them and opens the dialog named by the template argument, and the callback acts as the
// user; the boxes are checked after the dialog has closed.
class BoxDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        dialog_driving::showFirstFloor(document, view);
        readUnitsFile(std::filesystem::path(OLVARO_SOURCE_DATA_DIR) / "units.dat");
    }

    wxTextCtrl* field(BoxDialogBase& dialog, int32_t id)
    {
        // Null when the id is no text control on the box page. The tests pass the result on
        // unchecked.
        return dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id, BoxDialogBase::kBoxPage));
    }
    std::string text(BoxDialogBase& dialog, int32_t id)
    {
        return dialog.getItemText(id, BoxDialogBase::kBoxPage);
    }
    // The user types into the field and clicks into the next one.
    void enter(BoxDialogBase& dialog, int32_t id, const std::string& typed, int32_t next)
    {
        // Dependent fields are read only after the focus has left the typed field, so the click
        // into next is part of the entry, and settle() lets its effects arrive.
        typeInto(user, field(dialog, id), typed);
        clickOn(user, field(dialog, next));
        settle(60);
    }
    void press(BoxDialogBase& dialog, int32_t button) { clickOn(user, dialog.FindWindow(button)); }

    // Runs the dialog over the selection and acts on it once it is on screen.
    template <class Dialog>
    int run(const std::vector<lobject*>& selection, const std::function<void(Dialog&)>& act)
    {
        // The selection has to be made before the dialog opens, since the dialog takes its boxes
        // from the controller.
        edit controller(view);
        controller.selectObjects(selection);
        // The watcher must exist before the dialog opens: opening it blocks until it closes, so
        // act can only run from within that call.
        testing_support::WhenShown<Dialog> drive([&](Dialog& shown) {
            settle(60);
            // The title is copied while the dialog is on screen, because in both branches below
            // the dialog is gone when run() returns.
            caption = shown.GetTitle().utf8_string();
            act(shown);
        });
        // This branch asks the first selected object for its dialog, so the selection must not be
        // empty and must start with a metafile box. The other branch builds the dialog directly
        // and takes mixed selections. Either way the tests expect 1 after OK and 0 after Cancel.
        if constexpr (std::is_same_v<Dialog, MetaFileBoxDlg>) {
            // The box opens its own dialog.
            return selection.front()->openDialog(controller);
        } else {
            Dialog dialog(controller, nullptr, 0);
            return dialog.doModal();
        }
    }

    Document document;
    TovelView view;
    wxUIActionSimulator user;
    std::string caption;
    // An empty runner and inch lengths hold for the life of the fixture, which is one test. The
    // expected texts such as 10" depend on the inches.
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    dialog_driving::InchLengths mInches;
};

TEST_F(BoxDialogTest, ATypedCentreLengthAndWidthReachTheBoxWithItsNewCentre)
{
    auto box = pictureBoxInBoxDialog(Location2(10, 20), 0, 6, 2);
    std::string shownX, shownLength, title;
    EXPECT_EQ(run<MetaFileBoxDlg>({box.get()}, [&](MetaFileBoxDlg& dialog) {
                  shownX = text(dialog, kCenterX);
                  shownLength = text(dialog, kBoxDialogLength);
                  title = dialog.getPageTitle(1);
                  // The picture's ratio is not kept here.
                  clickOn(user, dialog.FindWindow(kKeep));
                  // If the ratio were still kept, the width of 5 would pull the length to 5 * 100
                  // / 200 = 2.5 and the typed 9 would be lost.
                  enter(dialog, kCenterX, "30", kCenterY);
                  enter(dialog, kBoxDialogLength, "9", kWidth);
                  enter(dialog, kWidth, "5", kBoxDialogAngle);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(caption, "Metafile Box Specification");
    EXPECT_EQ(title, "General");
    EXPECT_EQ(shownX, "10\"");
    EXPECT_EQ(shownLength, "6\"");
    // Only x was typed, so y stays 20, and the change of length from 6 to 9 must spread to both
    // ends: the axis runs from 25.5 to 34.5 around x = 30.
    expectNear(box->getPosition(), Location2(30, 20));
    EXPECT_DOUBLE_EQ(box->getLength(), 9.0);
    EXPECT_DOUBLE_EQ(box->getWidth(), 5.0);
    EXPECT_NEAR(angleOf(*box), 0.0, 1e-12);
}

TEST_F(BoxDialogTest, CancelAfterTypingChangesNothing)
{
    auto box = pictureBoxInBoxDialog(Location2(10, 20), 30, 6, 2);
    // A copy from before the dialog, to compare with afterwards.
    const pvector axis = box->getAxis();
    EXPECT_EQ(run<MetaFileBoxDlg>({box.get()}, [&](MetaFileBoxDlg& dialog) {
                  enter(dialog, kBoxDialogLength, "12", kBoxDialogAngle);
                  enter(dialog, kBoxDialogAngle, "45", kCenterY);
                  enter(dialog, kCenterY, "-3", kCenterX);
                  press(dialog, wxID_CANCEL);
              }),
              0);
    // The comparison is exact: a value written back after a round trip through the fields could
    // differ in its last digits, and Cancel must write nothing at all.
    EXPECT_EQ(box->getAxis().getStart(), axis.getStart());
    EXPECT_EQ(box->getAxis().getVector().dx, axis.getVector().dx);
    EXPECT_EQ(box->getAxis().getVector().dy, axis.getVector().dy);
    EXPECT_EQ(box->getLength(), 6.0);
    EXPECT_EQ(box->getWidth(), 2.0);
}

TEST_F(BoxDialogTest, BoxesThatDifferShowNoChangeAndATypedAngleTurnsEachAboutItsOwnCentre)
{
    // Equal widths, different lengths and centres; a line in the selection
    // is no box and is left out.
    auto a = pictureBoxInBoxDialog(Location2(0, 0), 0, 4, 2);
    auto b = pictureBoxInBoxDialog(Location2(50, 10), 0, 8, 2);
    Line line(pvector(Location2(0, 0), Location2(5, 5)));
    std::string shownLength, shownWidth, shownX, shownAngle;
    size_t boxes = 0;
    // The plain box page is opened here, with the line placed between the two boxes, so leaving it
    // out must not cut off the box that follows it.
    EXPECT_EQ(run<BoxDialogBase>({a.get(), &line, b.get()}, [&](BoxDialogBase& dialog) {
                  boxes = dialog.getBoxes().size();
                  shownLength = text(dialog, kBoxDialogLength);
                  shownWidth = text(dialog, kWidth);
                  shownX = text(dialog, kCenterX);
                  shownAngle = text(dialog, kBoxDialogAngle);
                  // The click that ends this entry lands in the length field, which also shows "No
                  // Change", so two such fields are entered and left without typing.
                  enter(dialog, kBoxDialogAngle, "90", kBoxDialogLength);
                  // Passing through a "No Change" field changes nothing.
                  clickOn(user, field(dialog, kCenterX));
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(boxes, 2u);
    EXPECT_EQ(shownLength, "No Change");
    EXPECT_EQ(shownX, "No Change");
    EXPECT_EQ(shownWidth, "2\"");
    // stod() reads the leading number and ignores whatever follows it in the text.
    EXPECT_EQ(std::stod(shownAngle), 0.0);
    for (const auto& [box, centre, length] :
         {std::tuple{a.get(), Location2(0, 0), 4.0}, std::tuple{b.get(), Location2(50, 10), 8.0}}) {
        // Turning about its own centre takes the first box from (-2, 0)-(2, 0) to (0, -2)-(0, 2),
        // and the second, centred on (50, 10) with length 8, to (50, 6)-(50, 14). A turn about a
        // shared point would move at least one centre.
        expectNear(box->getPosition(), centre);
        EXPECT_NEAR(angleOf(*box), std::numbers::pi / 2, 1e-12);
        EXPECT_DOUBLE_EQ(box->getLength(), length);
        EXPECT_DOUBLE_EQ(box->getWidth(), 2.0);
    }
    EXPECT_EQ(line.getEndPoint(ENDV), Location2(5, 5));
}

TEST_F(BoxDialogTest, ANegativeAngleIsShownWithinAFullTurnWhenTheDialogOpensAgain)
{
    auto box = pictureBoxInBoxDialog(Location2(3, 4), 0, 6, 2);
    EXPECT_EQ(run<MetaFileBoxDlg>({box.get()}, [&](MetaFileBoxDlg& dialog) {
                  enter(dialog, kBoxDialogAngle, "-90", kCenterX);
                  press(dialog, wxID_OK);
              }),
              1);
    // The box itself holds a quarter turn clockwise; only the text shown on the next opening is
    // brought into the full turn, -90 + 360 = 270.
    EXPECT_NEAR(angleOf(*box), -std::numbers::pi / 2, 1e-12);
    expectNear(box->getPosition(), Location2(3, 4));
    std::string shownAngle;
    EXPECT_EQ(run<MetaFileBoxDlg>({box.get()}, [&](MetaFileBoxDlg& dialog) {
                  shownAngle = text(dialog, kBoxDialogAngle);
                  press(dialog, wxID_CANCEL);
              }),
              0);
    // stod() throws on an empty text, so the test stops here first with a plain failure.
    ASSERT_FALSE(shownAngle.empty());
    EXPECT_NEAR(std::stod(shownAngle), 270.0, 1e-9) << shownAngle;
}

TEST_F(BoxDialogTest, KeepingTheAspectMakesTheLengthFollowTheTypedWidthByThePicturesRatio)
{
    // A picture 200 wide and 100 high: the length is half the width.
    auto box = pictureBoxInBoxDialog(Location2(0, 0), 0, 6, 2);
    std::string aspectBefore, lengthAfterWidth, widthAfterRestore, aspectAfterRestore;
    bool keepShown = false;
    EXPECT_EQ(run<MetaFileBoxDlg>({box.get()}, [&](MetaFileBoxDlg& dialog) {
                  // The ratio is marked as kept from the start, yet the box's own 2 by 6 shape is
                  // shown as it is: nothing is adjusted until a value is typed or restored.
                  keepShown = dynamic_cast<wxCheckBox*>(dialog.getItemHandle(kKeep, 0))->GetValue();
                  aspectBefore = text(dialog, kAspect);
                  // The typed width of 8 gives a length of 8 * 100 / 200 = 4.
                  enter(dialog, kWidth, "8", kBoxDialogAngle);
                  lengthAfterWidth = text(dialog, kBoxDialogLength);
                  // Restoring takes the box's own length and the ratio.
                  press(dialog, kRestore);
                  // The box still has its length of 6, because OK has not written the 4 that the
                  // field shows. Restoring starts from that 6 and gives a width of 6 * 200 / 100 =
                  // 12.
                  widthAfterRestore = text(dialog, kWidth);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_TRUE(keepShown);
    // The text carries a limited number of digits of 0.3333..., hence the wider tolerance than for
    // 0.5 further down.
    EXPECT_NEAR(std::stod(aspectBefore), 2.0 / 6.0, 1e-5) << aspectBefore;
    EXPECT_EQ(lengthAfterWidth, "4\"");
    EXPECT_EQ(widthAfterRestore, "12\"");
    EXPECT_DOUBLE_EQ(box->getLength(), 6.0);
    EXPECT_DOUBLE_EQ(box->getWidth(), 12.0);

    // With the ratio not kept the aspect shows width / length.
    std::string aspectFree, lengthFree;
    // The box now measures 6 by 12. With the check box cleared, the typed width of 3 leaves the
    // length at 6 and the aspect becomes 3 / 6 = 0.5.
    EXPECT_EQ(run<MetaFileBoxDlg>({box.get()}, [&](MetaFileBoxDlg& dialog) {
                  clickOn(user, dialog.FindWindow(kKeep));
                  enter(dialog, kWidth, "3", kBoxDialogAngle);
                  aspectFree = text(dialog, kAspect);
                  lengthFree = text(dialog, kBoxDialogLength);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_NEAR(std::stod(aspectFree), 0.5, 1e-9) << aspectFree;
    EXPECT_EQ(lengthFree, "6\"");
    EXPECT_DOUBLE_EQ(box->getWidth(), 3.0);
}

TEST_F(BoxDialogTest, TwoMetafileBoxesCannotKeepOneRatioAndShowNoChangeForTheAspect)
{
    auto a = pictureBoxInBoxDialog(Location2(0, 0), 0, 4, 2);
    auto b = pictureBoxInBoxDialog(Location2(9, 0), 0, 6, 2);
    bool keepEnabled = true;
    std::string aspect;
    // Both pictures have the same 200 by 100 size, so it is having two boxes that disables the
    // check box here. Their own aspects, 2 / 4 and 2 / 6, differ, which gives "No Change".
    EXPECT_EQ(run<MetaFileBoxDlg>({a.get(), b.get()}, [&](MetaFileBoxDlg& dialog) {
                  keepEnabled = dialog.isItemEnabled(kKeep, 0);
                  aspect = text(dialog, kAspect);
                  enter(dialog, kWidth, "5", kBoxDialogAngle);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_FALSE(keepEnabled);
    EXPECT_EQ(aspect, "No Change");
    // The width reached both; the lengths were kept.
    EXPECT_DOUBLE_EQ(a->getWidth(), 5.0);
    EXPECT_DOUBLE_EQ(b->getWidth(), 5.0);
    EXPECT_DOUBLE_EQ(a->getLength(), 4.0);
    EXPECT_DOUBLE_EQ(b->getLength(), 6.0);
}

TEST_F(BoxDialogTest, APictureWithoutSizeKeepsTheTypedWidthAndItsLength)
{
    // A 0 by 0 picture has no ratio to divide by, so neither the typed width nor the restore
    // button may change the other side: the length stays 6 and the width stays 8.
    auto box = pictureBoxInBoxDialog(Location2(0, 0), 0, 6, 2, 0, 0);
    std::string length;
    EXPECT_EQ(run<MetaFileBoxDlg>({box.get()}, [&](MetaFileBoxDlg& dialog) {
                  enter(dialog, kWidth, "8", kBoxDialogAngle);
                  length = text(dialog, kBoxDialogLength);
                  press(dialog, kRestore);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(length, "6\"");
    EXPECT_DOUBLE_EQ(box->getLength(), 6.0);
    EXPECT_DOUBLE_EQ(box->getWidth(), 8.0);
}

} // namespace

namespace {

TEST_F(BoxDialogTest, FieldsShownRoundedAndNotTypedKeepTheBoxsExactValues)
{
    // Lengths show rounded to eighths of an inch: the centre x reads 10 1/8".
    auto box = pictureBoxInBoxDialog(Location2(10.123456789, 3.3333333333), 12.5, 6.0625, 2.4);
    // Taken from the finished box and not from the literals above, since working out the axis
    // start and the centre again may round the last digits.
    const Location2 centre = box->getPosition();
    const double angle = angleOf(*box);
    std::string shownX;
    EXPECT_EQ(run<MetaFileBoxDlg>({box.get()}, [&](MetaFileBoxDlg& dialog) {
                  shownX = text(dialog, kCenterX);
                  // Passing through the fields and typing only a width.
                  clickOn(user, dialog.FindWindow(kKeep));
                  clickOn(user, field(dialog, kCenterX));
                  clickOn(user, field(dialog, kBoxDialogAngle));
                  // The length of 6.0625 lies halfway between two eighths and has no exact text in
                  // the field, so reading it back would change the box.
                  enter(dialog, kWidth, "3", kCenterY);
                  press(dialog, wxID_OK);
              }),
              1);
    EXPECT_EQ(shownX, "10 1/8\"");
    // Reading the text back would put x at 10.125, about 0.0015 off, which is far beyond this
    // tolerance.
    EXPECT_NEAR(box->getPosition().x, centre.x, 1e-12);
    EXPECT_NEAR(box->getPosition().y, centre.y, 1e-12);
    EXPECT_NEAR(angleOf(*box), angle, 1e-12);
    EXPECT_NEAR(box->getLength(), 6.0625, 1e-12);
    EXPECT_DOUBLE_EQ(box->getWidth(), 3.0);
}

} // namespace
