// The small services of dialogs: warnings in their boxes, the note that lets
// a problem be reported once per shown document, and the default arguments
// of property controls.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>

#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "common/StateGuards.h"
#include "dialogs/DialogUtilities.h"
#include "dialogs/MessageBoxes.h"
#include "view3d/PreviewScene.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Location3.h"
#include "foundation/TransformTypes.h"
#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "foundation/devTrans3.h"
#include "foundation/pvector.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "shape/firePlaceO.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "host/SystemMessageBox.h"
#include "shell/TovelView.h"

namespace {

using testing_support::HookGuard;
using testing_support::VariableGuard;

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

// --- Preview scenes ------------------------------------------------------------

namespace {

// A view of the first floor of a document of its own.
struct PreviewView {
    PreviewView()
    {
        document = documentWithFirstFloor();
        view.setDocument(document.get());
        view.setBasePlanPtr(document->getFloorPlan(1));
    }
    std::unique_ptr<Document> document;
    TovelView view;
};

void expectNearInDialogUtilities(const Location3& actual, const Location3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

// The unit vector of the direction.
Location3 unit(double x, double y, double z)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    return Location3(x / length, y / length, z / length);
}

} // namespace

TEST(PreviewScenes, AViewportWithoutSizeOrAViewWithoutPlanBuildsNothing)
{
    PreviewView shown;
    TovelView planless;
    plan orphan(nullptr);
    TovelView orphanView;
    orphanView.setBasePlanPtr(&orphan);
    const pvector segment(Location2(0, 0), Location2(40, 0));
    struct Case {
        const char* name;
        const TovelView* view;
        IntRect viewport;
        bool built;
    };
    const Case cases[] = {
        {"no width", &shown.view, IntRect{10, 0, 10, 100}, false},
        {"no height", &shown.view, IntRect{0, 20, 200, 20}, false},
        {"no plan", &planless, IntRect{0, 0, 200, 100}, false},
        {"a plan of no document", &orphanView, IntRect{0, 0, 200, 100}, false},
        {"a sized viewport", &shown.view, IntRect{0, 0, 200, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier outputs are let go whatever the call builds.
        auto camera = std::make_unique<devTrans3>();
        auto scene = std::make_unique<viewScene>(shown.document.get(), nullptr);
        createPreviewScene(*c.view, segment, 30.0, 50.0, c.viewport, camera, scene, 0.0, false);
        EXPECT_EQ(camera != nullptr, c.built);
        EXPECT_EQ(scene != nullptr, c.built);
    }
}

TEST(PreviewScenes, TheCameraLooksAcrossTheSegmentsMiddleFromItsLength)
{
    VariableGuard<double> inch(gRoundUnitsPerInch);
    struct Case {
        const char* name;
        pvector segment;
        double elevation;
        bool addOffset;
        double roundInch;
        Location3 eye;
        double frame;
    };
    const double s60 = std::sqrt(3.0) / 2.0;
    const Case cases[] = {
        {"level, along +x", pvector(Location2(0, 0), Location2(40, 0)), 0.0, false, 1.0, Location3(20, -40, 30), 50.0},
        {"with six base lengths", pvector(Location2(0, 0), Location2(40, 0)), 0.0, true, 1.0, Location3(20, -40, 30),
         56.0},
        {"metric base lengths", pvector(Location2(0, 0), Location2(40, 0)), 0.0, true, 2.5, Location3(20, -40, 30),
         65.0},
        {"from 30 degrees up", pvector(Location2(0, 0), Location2(40, 0)), 30.0, false, 1.0,
         Location3(20, -40 * s60, 30 + 20), 50.0},
        {"along +y", pvector(Location2(5, 0), Location2(5, 20)), 0.0, false, 1.0, Location3(5 + 20, 10, 30), 50.0},
        {"along -x", pvector(Location2(40, 0), Location2(0, 0)), 0.0, false, 1.0, Location3(20, 40, 30), 50.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A floor's 3D model keeps the first view plane recorded in it (see
        // below), so each direction is previewed on a floor of its own.
        PreviewView shown;
        gRoundUnitsPerInch = c.roundInch;
        std::unique_ptr<devTrans3> camera;
        std::unique_ptr<viewScene> scene;
        createPreviewScene(shown.view, c.segment, 30.0, 50.0, IntRect{0, 0, 200, 100}, camera, scene, c.elevation,
                           c.addOffset);
        ASSERT_TRUE(camera);
        ASSERT_TRUE(scene);
        const Location2 middle = c.segment.getMidPoint();
        expectNearInDialogUtilities(camera->getTarget(), Location3(middle, 30.0), "target");
        expectNearInDialogUtilities(camera->getEyePoint(), c.eye, "eye");
        EXPECT_DOUBLE_EQ(camera->getOrthoSize(), c.frame);
        const double length = c.segment.getLength();
        EXPECT_DOUBLE_EQ(camera->getNearDist(), -length / 2.0);
        EXPECT_DOUBLE_EQ(camera->getFarDist(), length / 2.0);
        EXPECT_DOUBLE_EQ(camera->getXDev(), 200.0);
        EXPECT_DOUBLE_EQ(camera->getYDev(), 100.0);
        EXPECT_FALSE(camera->isPerspective());

        // The scene shows the view's plan for a preview, and its model is
        // marked for the preview drawing.
        EXPECT_EQ(scene->getPlanPtr(), shown.view.getPlanPtr());
        EXPECT_EQ(scene->getViewType(), 4);
        EXPECT_TRUE(scene->isPreview());
        plan3D* model = scene->getPlan3D();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->getFlags() & plan3D::kFlagPreview, plan3D::kFlagPreview);
        EXPECT_EQ(model->getPreviewMode(), 1);
        EXPECT_EQ(scene->getFloorNumberOf(model), scene->getFloorNumber());
        // The view plane: the way to the eye, tipped one unit down.
        ASSERT_TRUE(model->isLightDirectionSet());
        Vector3 plane = model->getLightDirection();
        const Location3 towardsEye = unit(c.eye.x - middle.x, c.eye.y - middle.y, c.eye.z - 30.0);
        expectNearInDialogUtilities(Location3(plane.dx, plane.dy, plane.dz), unit(towardsEye.x, towardsEye.y, towardsEye.z - 1.0),
                   "view plane");
    }
}

TEST(PreviewScenes, ASecondPreviewOfAFloorKeepsTheLightOfTheFirst)
{
    VariableGuard<double> inch(gRoundUnitsPerInch);
    gRoundUnitsPerInch = 1.0;
    PreviewView shown;
    std::unique_ptr<devTrans3> camera;
    std::unique_ptr<viewScene> first;
    createPreviewScene(shown.view, pvector(Location2(0, 0), Location2(40, 0)), 30.0, 50.0, IntRect{0, 0, 200, 100},
                       camera, first, 0.0, false);
    ASSERT_TRUE(first);
    // Looking the other way along the same floor: its model is the first
    // preview's, and its light stays the first preview's.
    std::unique_ptr<viewScene> second;
    createPreviewScene(shown.view, pvector(Location2(40, 0), Location2(0, 0)), 30.0, 50.0, IntRect{0, 0, 200, 100},
                       camera, second, 0.0, false);
    ASSERT_TRUE(second);
    plan3D* model = second->getPlan3D();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model, first->getPlan3D());
    ASSERT_TRUE(model->isLightDirectionSet());
    const Vector3& kept = model->getLightDirection();
    expectNearInDialogUtilities(Location3(kept.dx, kept.dy, kept.dz), unit(0, -1, -1), "the first preview's light");

    plan3D fresh(nullptr, nullptr);
    EXPECT_FALSE(fresh.isLightDirectionSet());
    EXPECT_TRUE(fresh.setLightDirectionOnce(Vector3::fromLocation3(Location3(0, -1, -1))));
    EXPECT_FALSE(fresh.setLightDirectionOnce(Vector3::fromLocation3(Location3(1, 0, 0))));
    expectNearInDialogUtilities(Location3(fresh.getLightDirection().dx, fresh.getLightDirection().dy, fresh.getLightDirection().dz),
               unit(0, -1, -1), "first direction");
}

namespace {

// A wall along +x from the origin, 200 long, with one opening of a class in
// it: 36 wide at 100 along, from the floor to 80 up (in length steps).
template <class Opening>
struct WallWithOpening {
    WallWithOpening()
    {
        wall.setReferenceLine(pvector(Location2(0, 0), Location2(200, 0)));
        op.setWall(&wall);
        op.setWidth(36.0);
        op.setPositionAlong(100.0);
        op.setBottomHeight(0);
        op.setTopHeight(static_cast<int32_t>(std::lround(80.0 / gFineIncrement)));
    }
    Wall wall;
    Opening op{nullptr};
};

} // namespace

TEST(PreviewScenes, AnOpeningIsSeenLevelAcrossItsWallInItsWindowOrIn100By150)
{
    PreviewView shown;
    VariableGuard<double> fine(gFineIncrement);
    VariableGuard<double> inch(gRoundUnitsPerInch);
    VariableGuard<int16_t> foot(gUnitsPerFoot);
    gFineIncrement = 1.0 / 16.0;
    gRoundUnitsPerInch = 1.0;
    gUnitsPerFoot = 12;

    struct Case {
        const char* name;
        int16_t side;
        bool keepDirection;
        double heightOffset;
        double eyeY; // the eye stands this far to one side of the wall
    };
    const Case cases[] = {
        {"a door looks from the far side", 0, false, 0.0, 54.0},
        {"a door kept along the wall", 0, true, 0.0, -54.0},
        {"a door on side 1", 1, false, 0.0, -54.0},
        {"a door on side 1 kept", 1, true, 0.0, 54.0},
        {"a lowered target", 0, false, 10.0, 54.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallWithOpening<door> unit;
        unit.op.setSide(c.side);
        std::unique_ptr<devTrans3> camera;
        std::unique_ptr<viewScene> scene;
        createOpeningPreviewScene(shown.view, nullptr, &unit.op, c.heightOffset, camera, scene, c.keepDirection);
        ASSERT_TRUE(camera);
        ASSERT_TRUE(scene);
        // 9 units to spare beyond each half width: 18 + 18 + 18 long.
        expectNearInDialogUtilities(camera->getTarget(), Location3(100, 0, 40 - c.heightOffset), "target");
        expectNearInDialogUtilities(camera->getEyePoint(), Location3(100, c.eyeY, 40 - c.heightOffset), "eye");
        EXPECT_DOUBLE_EQ(camera->getFarDist(), 27.0);
        // The frame: the opening's height, two feet and six base lengths.
        EXPECT_DOUBLE_EQ(camera->getOrthoSize(), 80.0 + 24.0 + 6.0);
        EXPECT_DOUBLE_EQ(camera->getXDev(), 100.0);
        EXPECT_DOUBLE_EQ(camera->getYDev(), 150.0);
        EXPECT_TRUE(scene->isPreview());
    }
}

TEST(PreviewScenes, WideWindowsAndFireplacesFrameTheirOwnWay)
{
    PreviewView shown;
    VariableGuard<double> fine(gFineIncrement);
    gFineIncrement = 1.0 / 16.0;

    // A window marked by either low style bit spans twice its width.
    for (const uint16_t style : {uint16_t(0), uint16_t(1), uint16_t(2), uint16_t(4)}) {
        SCOPED_TRACE(style);
        WallWithOpening<nwindow> unit;
        unit.op.setStyleFlags(style);
        std::unique_ptr<devTrans3> camera;
        std::unique_ptr<viewScene> scene;
        createOpeningPreviewScene(shown.view, nullptr, &unit.op, 0.0, camera, scene, true);
        ASSERT_TRUE(camera);
        const double half = (style & 3) != 0 ? 36.0 : 18.0;
        EXPECT_DOUBLE_EQ(camera->getFarDist(), half + 9.0);
        EXPECT_NEAR(camera->getEyePoint().y, -(2.0 * half + 18.0), 1e-9) << "kept along the wall";
    }

    // A fireplace turns round only on a side of 2 or more with a reference
    // missing; it ignores the caller's wish to keep the direction.
    struct Case {
        int16_t side;
        bool linked;
        bool keepDirection;
        double eyeY;
    };
    const Case cases[] = {
        {0, false, false, -54.0},
        {2, false, true, 54.0},
        {2, true, false, -54.0},
        {3, false, false, 54.0},
    };
    door other(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " linked " << c.linked);
        WallWithOpening<firePlaceO> unit;
        unit.op.setSide(c.side);
        unit.op.setReference(0, &other);
        if (c.linked) {
            unit.op.setReference(1, &other);
        }
        std::unique_ptr<devTrans3> camera;
        std::unique_ptr<viewScene> scene;
        createOpeningPreviewScene(shown.view, nullptr, &unit.op, 0.0, camera, scene, c.keepDirection);
        ASSERT_TRUE(camera);
        EXPECT_NEAR(camera->getEyePoint().y, c.eyeY, 1e-9);
    }
}

TEST(PreviewScenes, AnOpeningPreviewNeedsTheOpeningAndItsWall)
{
    PreviewView shown;
    testing_support::ReportWatch watch;
    auto camera = std::make_unique<devTrans3>();
    auto scene = std::make_unique<viewScene>(shown.document.get(), nullptr);
    createOpeningPreviewScene(shown.view, nullptr, nullptr, 0.0, camera, scene, false);
    EXPECT_FALSE(camera);
    EXPECT_FALSE(scene);
    EXPECT_EQ(watch.count("op != NULL"), 1);

    door loose(nullptr);
    loose.setWidth(36.0);
    loose.setTopHeight(1280);
    camera = std::make_unique<devTrans3>();
    createOpeningPreviewScene(shown.view, nullptr, &loose, 0.0, camera, scene, false);
    EXPECT_FALSE(camera);
    EXPECT_FALSE(scene);
}

TEST(PreviewScenes, AnOpeningPreviewTakesTheWindowsClientArea)
{
    testing_support::ensureGui();
    PreviewView shown;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Preview", wxPoint(0, 0), wxSize(320, 240));
    auto* panel = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(180, 90));
    panel->SetClientSize(180, 90);
    const wxSize client = panel->GetClientSize();
    WallWithOpening<door> unit;
    std::unique_ptr<devTrans3> camera;
    std::unique_ptr<viewScene> scene;
    createOpeningPreviewScene(shown.view, panel, &unit.op, 0.0, camera, scene, false);
    frame->Destroy();
    ASSERT_TRUE(camera);
    EXPECT_GT(client.x, 0);
    EXPECT_DOUBLE_EQ(camera->getXDev(), double(client.x));
    EXPECT_DOUBLE_EQ(camera->getYDev(), double(client.y));
}
