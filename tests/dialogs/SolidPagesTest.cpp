// The box, cone and cylinder pages on screen: values the selected solids
// share are shown and those they do not show "No Change" and stay; what is
// typed reaches every solid of the page's class on OK, and the solids are
// built again; a box comes back square; a size of 0 or less left in a box's
// field becomes 1; other solids in the selection are left alone.
#include <gtest/gtest.h>

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/DisplayStyles.h"
#include "shape/OrientedBox3.h"
#include "shape/ShapeObject.h"
#include "shape/ui/SolidPanels.h"
#include "shell/TovelView.h"
#include "foundation/BoundingBox.h"

namespace {

using dialog_driving::clickOn;
using dialog_driving::settle;
using dialog_driving::typeInto;
using testing_support::HookGuard;

class SolidPages : public testing::Test {
protected:
    void SetUp() override { dialog_driving::showFirstFloor(document, view); }

    // The three vectors are the box's edges from the origin: their lengths are its sizes, and they
    // need not be at right angles. The update comes last so that the solid is built from these
    // axes before a dialog works on it.
    std::unique_ptr<Box3DObject> box(const Location3& x, const Location3& y, const Location3& z)
    {
        auto made = std::make_unique<Box3DObject>();
        made->setAxes(Location3(0, 0, 0), x, y, z);
        made->update(0);
        return made;
    }

    // Opens the first solid's dialog on the selection and acts on its page.
    template <class Page>
    int run(lobject& first, const std::vector<lobject*>& selection, const std::function<void(attributesDlg&, Page&)>& act)
    {
        // The first solid decides which dialog opens, while the selection is what it edits. In
        // these tests the result is 1 after OK and 0 after Cancel. The action has to press one of
        // the two itself, since nothing here closes the dialog for it.
        return dialog_driving::openObjectDialog(view, first, selection, [&](attributesDlg& shown) {
            Page* page = nullptr;
            for (const auto& panel : shown.getPanels()) {
                // Keeps the first panel that is a Page, or derived from it, and skips the cast
                // once one is found.
                page = page != nullptr ? page : dynamic_cast<Page*>(panel.get());
            }
            ASSERT_NE(page, nullptr) << "no page of the solid";
            act(shown, *page);
        });
    }
    // The user types into the field and clicks into the other one.
    void enter(attributesDlg& dialog, int32_t id, int32_t other, const std::string& typed)
    {
        // The click into the other field takes the focus away, and leaving a field is what makes
        // the page take up and correct its text. The two ids must therefore differ, and both must
        // be on sheet 0, the one addressed here.
        typeInto(user, dynamic_cast<wxTextCtrl*>(dialog.getItemHandle(id, 0)), typed);
        clickOn(user, dialog.getItemHandle(other, 0));
        settle(60);
    }

    Document document;
    TovelView view;
    wxUIActionSimulator user;
    HookGuard<DialogRunner> mNoRunner{setDialogRunner, {}};
    // Lengths read back from the fields are compared as inch texts such as 20", so the inch style
    // has to hold for the whole test.
    dialog_driving::InchLengths mInches;
};

double edge(const Location3& v) { return std::sqrt(v.dot(v)); }

} // namespace

TEST_F(SolidPages, BoxesThatDifferShowNoChangeAndTakeWhatIsTyped)
{
    // The boxes differ only in the width edge, 10 against 12; depth and height are shared.
    auto narrow = box(Location3(10, 0, 0), Location3(0, 20, 0), Location3(0, 0, 30));
    auto wide = box(Location3(12, 0, 0), Location3(0, 20, 0), Location3(0, 0, 30));
    std::string width;
    std::string depth;
    EXPECT_EQ(run<Box3DPanel>(*narrow, {narrow.get(), wide.get()},
                              [&](attributesDlg& dialog, Box3DPanel&) {
                                  width = dialog.getItemText(Box3DPanel::kWidthItem, 0);
                                  depth = dialog.getItemText(Box3DPanel::kDepthItem, 0);
                                  enter(dialog, Box3DPanel::kHeightItem, Box3DPanel::kDepthItem, "5");
                                  clickOn(user, dialog.FindWindow(wxID_OK));
                              }),
              1);
    EXPECT_EQ(width, "No Change");
    EXPECT_EQ(depth, "20\"");
    // A field left at "No Change" must not spread the first box's value: 10 and 12 both survive
    // the OK that sets the height of the two boxes to 5.
    EXPECT_DOUBLE_EQ(edge(narrow->getFrame().x), 10.0);
    EXPECT_DOUBLE_EQ(edge(wide->getFrame().x), 12.0);
    for (const Box3DObject* each : {narrow.get(), wide.get()}) {
        EXPECT_NEAR(edge(each->getFrame().z), 5.0, 1e-12);
        EXPECT_NEAR(edge(each->getFrame().y), 20.0, 1e-12);
    }
    // Built again: the solid holds 12 x 20 x 5.
    ASSERT_FALSE(wide->getShape().IsNull());
    GProp_GProps mass;
    // The volume is measured on the solid, not worked out from the frame. A frame changed without
    // building again would still give 12 x 20 x 30 = 7200 here.
    BRepGProp::VolumeProperties(wide->getShape(), mass);
    EXPECT_NEAR(mass.Mass(), 1200.0, 1e-6);
}

TEST_F(SolidPages, ASizeOfNothingBecomesOneAndCancelKeepsTheBox)
{
    auto solid = box(Location3(10, 0, 0), Location3(0, 20, 0), Location3(0, 0, 30));
    std::string shown;
    EXPECT_EQ(run<Box3DPanel>(*solid, {solid.get()},
                              [&](attributesDlg& dialog, Box3DPanel&) {
                                  // The correction happens on leaving the field, before any button
                                  // is pressed, so the 1 can be read while the dialog is still
                                  // open. Cancel then drops it and the width stays 10.
                                  enter(dialog, Box3DPanel::kWidthItem, Box3DPanel::kDepthItem, "-3");
                                  shown = dialog.getItemText(Box3DPanel::kWidthItem, 0);
                                  clickOn(user, dialog.FindWindow(wxID_CANCEL));
                              }),
              0);
    EXPECT_EQ(shown, "1\"");
    EXPECT_DOUBLE_EQ(edge(solid->getFrame().x), 10.0);
}

TEST_F(SolidPages, ABoxComesBackSquareWithItsLengthsOnOk)
{
    // Edges of 10, 20 and 30, the depth edge leaning over the width edge.
    auto skewed = box(Location3(10, 0, 0), Location3(12, 16, 0), Location3(0, 0, 30));
    // The depth edge (12, 16, 0) is 20 long, and its dot product with the width edge is 120, not
    // 0. Nothing is typed, so OK alone squares the box.
    EXPECT_EQ(run<Box3DPanel>(*skewed, {skewed.get()},
                              [&](attributesDlg& dialog, Box3DPanel&) { clickOn(user, dialog.FindWindow(wxID_OK)); }),
              1);
    const OrientedBox3& frame = skewed->getFrame();
    EXPECT_NEAR(frame.x.dot(frame.y), 0.0, 1e-9);
    EXPECT_NEAR(frame.y.dot(frame.z), 0.0, 1e-9);
    EXPECT_NEAR(frame.x.dot(frame.z), 0.0, 1e-9);
    // Taking away only the part along the width edge would leave (0, 16, 0), 16 long. The expected
    // 20 shows that the edge gets its full length back.
    EXPECT_NEAR(edge(frame.y), 20.0, 1e-9);
    // Three edges at right angles could still form a mirrored frame; the triple product is
    // positive only for a right-handed one.
    EXPECT_GT(frame.x.cross(frame.y).dot(frame.z), 0.0) << "right-handed";
}

TEST_F(SolidPages, ACylinderTurnsItsAxisByTheAnglesTypedAndAConeInTheSelectionStays)
{
    CylinderObject cylinder;
    // Only radius and height are set. The axis along z and the reference along x are the defaults,
    // as the checks on the cone at the end confirm.
    AxialSolidFrame upright;
    upright.radius = 5.0;
    upright.height = 10.0;
    cylinder.setParameters(upright);
    cylinder.update(0);
    ConeObject cone;
    cone.setParameters(upright);
    cone.update(0);
    std::string radius;
    EXPECT_EQ(run<CylinderPanel>(cylinder, {&cylinder, &cone},
                                 [&](attributesDlg& dialog, CylinderPanel&) {
                                     radius = dialog.getItemText(AxialSolidPanel::kRadiusItem, 0);
                                     // The azimuth is typed while the axis still points straight
                                     // up, where it does not change the direction. The expected
                                     // axis comes out only if the page holds on to the 90 until
                                     // the elevation follows.
                                     enter(dialog, AxialSolidPanel::kAzimuthItem, AxialSolidPanel::kRadiusItem, "90");
                                     enter(dialog, AxialSolidPanel::kElevationItem, AxialSolidPanel::kRadiusItem, "0");
                                     clickOn(user, dialog.FindWindow(wxID_OK));
                                 }),
              1);
    EXPECT_EQ(radius, "5\"");
    const AxialSolidFrame& turned = cylinder.getParameters();
    EXPECT_NEAR(turned.axis.x, 0.0, 1e-9);
    // Azimuth 90 and elevation 0 give (cos 0 x cos 90, cos 0 x sin 90, sin 0) = (0, 1, 0).
    EXPECT_NEAR(turned.axis.y, 1.0, 1e-9);
    EXPECT_NEAR(turned.axis.z, 0.0, 1e-9);
    // The reference turns along with the axis: the azimuth takes it from x to y, and tipping the
    // axis from z down to y then takes it to -z.
    EXPECT_NEAR(turned.reference.z, -1.0, 1e-9);
    EXPECT_DOUBLE_EQ(turned.radius, 5.0);
    const AxialSolidFrame& kept = cone.getParameters();
    EXPECT_EQ(kept.axis.z, 1.0) << "the cone is no cylinder";
    EXPECT_EQ(kept.reference.x, 1.0);
}

namespace {

void showPage(attributesDlg& shown, int page)
{
    wxNotebook* book = shown.getSheetBook();
    ASSERT_NE(book, nullptr);
    // The controls of a sheet can be clicked only once it is in front; the wait lets the change of
    // sheet be handled first.
    book->SetSelection(size_t(page));
    settle(100);
}

std::unique_ptr<SphereObject> sphere(const Location3& centre, double radius)
{
    auto made = std::make_unique<SphereObject>();
    made->setCenter(centre);
    made->setRadius(radius);
    // Comes after the centre and the radius, so that the shape is built from both.
    made->update(0);
    return made;
}

// The sphere's own page comes first, the shape page after it.
constexpr int kSpherePage = 0;
// These numbers serve both to turn to a sheet and to tell the item calls which sheet an id belongs
// to.
constexpr int kShapePage = 1;

} // namespace

TEST_F(SolidPages, AnAutomaticDeflectionIsShownClosedAndATypedOneIsKeptAboveTheFinest)
{
    auto ball = sphere(Location3(0, 0, 0), 100.0);
    std::string shown;
    bool closed = false;
    bool opened = false;
    EXPECT_EQ(run<SolidPanel>(*ball, {ball.get()},
                              [&](attributesDlg& dialog, SolidPanel&) {
                                  showPage(dialog, kShapePage);
                                  wxWindow* field = dialog.getItemHandle(SolidPanel::kDeflectionItem, kShapePage);
                                  ASSERT_NE(field, nullptr);
                                  shown = dialog.getItemText(SolidPanel::kDeflectionItem, kShapePage);
                                  closed = !field->IsEnabled();
                                  // Clears the check mark. The field must open from this click
                                  // alone, because the typing below needs it enabled well before
                                  // OK.
                                  clickOn(user, dialog.getItemHandle(SolidPanel::kAutomaticItem, kShapePage));
                                  settle(60);
                                  opened = field->IsEnabled();
                                  typeInto(user, dynamic_cast<wxTextCtrl*>(field), "0.001");
                                  clickOn(user, dialog.FindWindow(wxID_OK));
                              }),
              1);
    // Radius 100: a fiftieth of it.
    EXPECT_EQ(shown, "2\"");
    EXPECT_TRUE(closed) << "the field is closed while the deflection is worked out";
    EXPECT_TRUE(opened) << "unchecking opens the field at once";
    EXPECT_FALSE(ball->isAutomaticDeflection());
    // The typed 0.001 is raised to the least value, 0.01. With the automatic choice off, the value
    // kept and the value in use are the same.
    EXPECT_DOUBLE_EQ(ball->getMaxDeflection(), 0.01);
    EXPECT_DOUBLE_EQ(ball->getDeflection(), 0.01);
}

TEST_F(SolidPages, ShapesThatDifferInTheirDeflectionShowNoChangeWithTheFieldOpen)
{
    auto coarse = sphere(Location3(0, 0, 0), 100.0);
    auto fine = sphere(Location3(300, 0, 0), 100.0);
    // The other sphere stays automatic, so the two differ both in the check box and in the
    // deflection.
    fine->setAutomaticDeflection(false);
    fine->setMaxDeflection(0.5);
    std::string shown;
    // No state of a wxCheckBox has the value -1, so the check below cannot pass unless the state
    // was read.
    int state = -1;
    bool open = false;
    EXPECT_EQ(run<SolidPanel>(*coarse, {coarse.get(), fine.get()},
                              [&](attributesDlg& dialog, SolidPanel&) {
                                  showPage(dialog, kShapePage);
                                  shown = dialog.getItemText(SolidPanel::kDeflectionItem, kShapePage);
                                  auto* automatic = dynamic_cast<wxCheckBox*>(
                                      dialog.getItemHandle(SolidPanel::kAutomaticItem, kShapePage));
                                  ASSERT_NE(automatic, nullptr);
                                  state = int(automatic->Get3StateValue());
                                  // A mixed check box leaves the field open, unlike one that is
                                  // checked for the whole selection.
                                  open = dialog.getItemHandle(SolidPanel::kDeflectionItem, kShapePage)->IsEnabled();
                                  clickOn(user, dialog.FindWindow(wxID_OK));
                              }),
              1);
    EXPECT_EQ(shown, "No Change");
    EXPECT_EQ(state, int(wxCHK_UNDETERMINED));
    EXPECT_TRUE(open);
    // Left at "No Change", both keep their own.
    EXPECT_TRUE(coarse->isAutomaticDeflection());
    EXPECT_FALSE(fine->isAutomaticDeflection());
    EXPECT_DOUBLE_EQ(fine->getMaxDeflection(), 0.5);
}

TEST_F(SolidPages, SpheresTakeATypedCentreAndKeepTheirOwnRadiiAndABoxTakesOnlyTheShapePage)
{
    auto small = sphere(Location3(1, 2, 3), 1.0);
    auto large = sphere(Location3(4, 5, 6), 2.0);
    auto solid = box(Location3(10, 0, 0), Location3(0, 20, 0), Location3(0, 0, 30));
    std::string radius;
    std::string centreY;
    // The selection mixes classes on purpose: the first sheet reaches the two spheres only, the
    // shape sheet the box as well.
    EXPECT_EQ(run<SpherePanel>(*small, {small.get(), large.get(), solid.get()},
                               [&](attributesDlg& dialog, SpherePanel&) {
                                   radius = dialog.getItemText(SpherePanel::kRadiusItem, kSpherePage);
                                   centreY = dialog.getItemText(SpherePanel::kCentreYItem, kSpherePage);
                                   enter(dialog, SpherePanel::kCentreXItem, SpherePanel::kCentreYItem, "50");
                                   showPage(dialog, kShapePage);
                                   // The box is checked for all three solids, so one click clears
                                   // it for the whole selection.
                                   clickOn(user, dialog.getItemHandle(SolidPanel::kAutomaticItem, kShapePage));
                                   settle(60);
                                   clickOn(user, dialog.FindWindow(wxID_OK));
                               }),
              1);
    EXPECT_EQ(radius, "No Change");
    EXPECT_EQ(centreY, "No Change");
    EXPECT_EQ(small->getCenter().x, 50.0);
    EXPECT_EQ(large->getCenter().x, 50.0);
    // Only the x of the centre was typed. The other coordinates showed "No Change", and each
    // sphere keeps its own: y of 2 for the small one, z of 6 for the large one.
    EXPECT_EQ(small->getCenter().y, 2.0);
    EXPECT_EQ(large->getCenter().z, 6.0);
    EXPECT_EQ(small->getRadius(), 1.0);
    EXPECT_EQ(large->getRadius(), 2.0);
    // The spheres are made again where they now stand.
    BoundingBox bounds;
    large->addToBounds(nullptr, bounds);
    ASSERT_FALSE(large->getShape().IsNull());
    GProp_GProps mass;
    BRepGProp::VolumeProperties(large->getShape(), mass);
    // The centre of mass is taken from the solid, so it reaches 50 only if the sphere was built
    // again after the move from x = 4.
    EXPECT_NEAR(mass.CentreOfMass().X(), 50.0, 1e-6);
    // The shape page edits all three; the box's frame is not the sphere
    // page's to change.
    for (const ShapeObject* each : std::vector<const ShapeObject*>{small.get(), large.get(), solid.get()}) {
        EXPECT_FALSE(each->isAutomaticDeflection());
    }
    EXPECT_EQ(solid->getFrame().origin.x, 0.0);
}
