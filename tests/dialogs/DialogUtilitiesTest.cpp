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

#include "common/PreviewView.h"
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

using testing_support::PreviewView;
using testing_support::expectNearPreviewPoint;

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
        expectNearPreviewPoint(camera->getTarget(), Location3(100, 0, 40 - c.heightOffset), "target");
        expectNearPreviewPoint(camera->getEyePoint(), Location3(100, c.eyeY, 40 - c.heightOffset), "eye");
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
