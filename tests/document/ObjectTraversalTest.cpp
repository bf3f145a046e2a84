// The one order in which the objects of a floor and a document are visited,
// how far each kind of callee reaches, and the typed reads.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/cabinet.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/ObjectTraversal.h"
#include "document/baseIOStream.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/ScopedFloorWalk.h"
#include "document/plan.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "view3d/camera.h"
#include "view3d/plight.h"
#include "view3d/viewScene.h"
#include "wall/Wall.h"
#include "ViewTestSupport.h"

namespace {

using testing_support::ReportWatch;

template <class Array, class T>
void putInObjectTraversal(Array& array, T* object)
{
    array.setAt(array.getFirstFree(), object);
}

// The objects a callee met, in order.
std::vector<const lobject*> visitPlain(Document& document)
{
    std::vector<const lobject*> seen;
    document.forEachObject([&seen](lobject& object) { seen.push_back(&object); });
    return seen;
}

void recordWithUser(lobject* object, void* user)
{
    static_cast<std::vector<const lobject*>*>(user)->push_back(object);
}

std::vector<const lobject*> visitWithUser(Document& document)
{
    std::vector<const lobject*> seen;
    document.forEachObject(&recordWithUser, &seen);
    return seen;
}

// The position of an object among those met; -1 when it was not met.
long positionOf(const std::vector<const lobject*>& seen, const lobject* object)
{
    const auto at = std::find(seen.begin(), seen.end(), object);
    return at == seen.end() ? -1 : static_cast<long>(at - seen.begin());
}

long timesMet(const std::vector<const lobject*>& seen, const lobject* object)
{
    return std::count(seen.begin(), seen.end(), object);
}

TEST(ObjectTraversal, WallsComeBeforeTheirOpeningsAndOpeningsBeforeCabinets)
{
    Document document;
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(0);
    auto* cabinetEntry = new cabinet();
    putInObjectTraversal(floor.getCabinets(), cabinetEntry);
    auto* wall = new Wall();
    putInObjectTraversal(floor.getWalls(), wall);
    auto* theDoor = new door(&document);
    auto* theWindow = new nwindow(&document);
    auto* notAnOpening = new room();
    wall->getOpeningList() = {theDoor, notAnOpening, theWindow};
    // The attached objects belong to the floor's lists elsewhere; here the
    // test keeps them.
    std::unique_ptr<lobject> keepDoor(theDoor), keepWindow(theWindow), keepRoom(notAnOpening);
    auto* roomEntry = new room();
    putInObjectTraversal(floor.getRooms(), roomEntry);
    auto* annotation = new room();
    floor.getAnnotationList().push_back(annotation);
    auto* drawn = new room();
    floor.getPicture().addObject(drawn);

    const auto seen = visitPlain(document);
    // The floor's CAD objects come after the rooms, before its annotations.
    EXPECT_GT(positionOf(seen, drawn), positionOf(seen, roomEntry));
    EXPECT_EQ(positionOf(seen, annotation), positionOf(seen, drawn) + 1);
    EXPECT_EQ(positionOf(seen, wall), 0);
    EXPECT_EQ(positionOf(seen, theDoor), 1);
    EXPECT_EQ(positionOf(seen, theWindow), 2);
    EXPECT_EQ(positionOf(seen, cabinetEntry), 3);
    EXPECT_EQ(positionOf(seen, notAnOpening), -1);
    EXPECT_GT(positionOf(seen, roomEntry), 3);
    wall->getOpeningList().clear();
}

TEST(ObjectTraversal, PlainCalleesDescendIntoNestedBlocksMemberCalleesDoNot)
{
    Document document;
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(0);
    auto* outer = new ArchitecturalBlock();
    auto* inner = new ArchitecturalBlock();
    auto* innerMember = new cabinet();
    auto* lastMember = new cabinet();
    inner->getMembers().push_back(innerMember);
    outer->getMembers() = {inner, lastMember};
    putInObjectTraversal(floor.getCabinets(), outer);
    auto* plainCabinet = new cabinet();
    putInObjectTraversal(floor.getCabinets(), plainCabinet);

    const auto seen = visitWithUser(document);
    ASSERT_GE(seen.size(), 5u);
    // Plain cabinets first, then the block with its members in depth order.
    EXPECT_EQ(std::vector<const lobject*>(seen.begin(), seen.begin() + 5),
              (std::vector<const lobject*>{plainCabinet, outer, inner, innerMember, lastMember}));

    std::vector<const lobject*> members;
    document.forEachFloorObject([&members](lobject& object) { members.push_back(&object); }, VisitReach::member);
    EXPECT_EQ(members, (std::vector<const lobject*>{plainCabinet, outer}));
}

TEST(ObjectTraversal, SharedObjectsShowOnTheirFloorOrOnEveryFloor)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    for (int floor = 0; floor < 3; ++floor) {
        document.setFloorPlan(floor, std::make_unique<plan>(&document));
    }
    // Lights are the objects that keep a floor of their own.
    auto* everywhere = new room();
    auto* onFloorTwo = new plight(0);
    document.getGenInfo()->addSharedObject(everywhere, -1);
    document.getGenInfo()->addSharedObject(onFloorTwo, 2);

    EXPECT_EQ(timesMet(visitPlain(document), everywhere), 3);
    std::vector<const lobject*> floorTwo;
    document.getFloorPlan(2)->forEachObject([&](lobject& o) { floorTwo.push_back(&o); }, VisitReach::plain);
    EXPECT_EQ(floorTwo, (std::vector<const lobject*>{everywhere, onFloorTwo}));
    std::vector<const lobject*> floorOne;
    document.getFloorPlan(1)->forEachObject([&](lobject& o) { floorOne.push_back(&o); }, VisitReach::plain);
    EXPECT_EQ(floorOne, (std::vector<const lobject*>{everywhere}));
}

TEST(ObjectTraversal, TheCameraOfAnOpen3DViewIsMetOnceInTheFirstGroup)
{
    view_test::ViewTableGuard table;
    Document document;
    document.setFloorPlan(0, std::make_unique<plan>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    auto* viewed = new camera(&document);
    auto* loose = new camera(&document);
    floor.getCameras() = {loose, viewed};
    viewScene scene(&document, &floor);
    scene.setViewType(7);
    scene.setFloorNumber(1);
    scene.setCamera(viewed);
    view_test::TestWindow window(true);
    TovelView& view = table.open(3, &document, 3, &window);
    view.setViewScene(&scene);
    viewed->setViewSlot(3);
    cadPlan* mirror = floor.addCadPlan(std::make_unique<cadPlan>(&document), true);
    auto* standIn = new camera(&document);
    std::unique_ptr<camera> keepStandIn(standIn);
    mirror->setCameraObject(standIn);

    std::vector<const lobject*> seen;
    floor.forEachObject([&](lobject& o) { seen.push_back(&o); }, VisitReach::member);
    EXPECT_EQ(seen, (std::vector<const lobject*>{viewed, standIn, loose}));

    std::vector<const lobject*> onFloorZero;
    document.getFloorPlan(0)->forEachObject([&](lobject& o) { onFloorZero.push_back(&o); }, VisitReach::member);
    EXPECT_TRUE(onFloorZero.empty());

    // Only the form with a user value meets the CAD plans themselves.
    EXPECT_EQ(positionOf(visitPlain(document), mirror), -1);
    EXPECT_GE(positionOf(visitWithUser(document), mirror), 0);
}

TEST(ObjectTraversal, TheScopedWalkLeavesPlatformsOutAndMeetsOverviewCamerasOffTheFirstFloor)
{
    view_test::ViewTableGuard table;
    Document document;
    for (int32_t floor = 0; floor <= 2; ++floor) {
        document.setFloorPlan(floor, std::make_unique<plan>(&document));
    }
    plan& first = *document.getFloorPlan(1);
    auto* deck = new platForm();
    putInObjectTraversal(first.getPlatforms(), deck);
    auto* overviewCamera = new camera(&document);
    std::unique_ptr<camera> keepCamera(overviewCamera);
    viewScene scene(&document, &first);
    scene.setViewType(3);
    scene.setFloorNumber(1);
    scene.setCamera(overviewCamera);
    view_test::TestWindow window(true);
    TovelView& view = table.open(2, &document, 3, &window);
    view.setViewScene(&scene);

    std::vector<const lobject*> member;
    first.forEachObject([&](lobject& o) { member.push_back(&o); }, VisitReach::member);
    EXPECT_EQ(member, (std::vector<const lobject*>{deck})) << "the plan's own walk meets platforms only";

    for (int32_t floor = 0; floor <= 2; ++floor) {
        std::vector<const lobject*> seen;
        forEachScopedObject(*document.getFloorPlan(floor), [&](lobject& o) { seen.push_back(&o); });
        const std::vector<const lobject*> expected =
            floor == 1 ? std::vector<const lobject*>{} : std::vector<const lobject*>{overviewCamera};
        EXPECT_EQ(seen, expected) << "floor " << floor;
    }
}

TEST(ObjectTraversal, CadPlansAreVisitedInListOrderAndAnEmptyCalleeIsRefused)
{
    Document document;
    cadPlan* first = document.addCadPlan(std::make_unique<cadPlan>(&document), true);
    cadPlan* second = document.addCadPlan(std::make_unique<cadPlan>(&document), true);
    std::vector<const cadPlan*> seen;
    document.forEachCadPlan([&seen](cadPlan& p) { seen.push_back(&p); });
    EXPECT_EQ(seen, (std::vector<const cadPlan*>{first, second}));
    EXPECT_THROW(document.forEachCadPlan({}), std::bad_function_call);
    EXPECT_EQ(timesMet(visitPlain(document), first), 1);
}

TEST(ObjectTraversal, ATypedReadOfAnotherClassIsRefused)
{
    ReportWatch watch(true);
    Document document;
    memoryBufferIOStream out;
    out.setDocument(&document);
    // A saved CAD plan: an unsaved one is stored as the null object.
    cadPlan written(&document);
    written.setSaved(true);
    written.writeObject(out);
    out.writeUInt8(0);
    memoryBufferIOStream in(out.bytes());
    in.setDocument(&document);
    EXPECT_EQ(readTypedObject<plan>(in), nullptr);
    EXPECT_EQ(watch.count("tobj != NULL"), 1);
    EXPECT_EQ(readOptionalGenPlanInfo(in), nullptr);
    EXPECT_EQ(watch.count("tobj != NULL"), 1);
}

TEST(ObjectTraversal, FlagSetsAreFourBytesLowFlagsFirst)
{
    memoryBufferIOStream out;
    writeFlagSet32(out, 0x80402001u);
    EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0x01, 0x20, 0x40, 0x80}));
    memoryBufferIOStream in(out.bytes());
    EXPECT_EQ(readFlagSet32(in), 0x80402001u);
    memoryBufferIOStream truncated(std::vector<uint8_t>{1, 2});
    EXPECT_THROW(readFlagSet32(truncated), baseIOStream::exception);
}

} // namespace
