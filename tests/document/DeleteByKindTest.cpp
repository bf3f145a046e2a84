// Deleting the objects of chosen kinds from a floor in one operation.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/StateGuards.h"
#include "dimensions/dimenArc.h"
#include "document/Document.h"
#include "document/StepTrace.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalConnection.h"
#include "error/MessagingSystem.h"
#include "host/SystemMessageBox.h"
#include "images/BillBoard.h"
#include "openings/door.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"
#include "terrain/ElevationLine.h"
#include "terrain/ElevationPoint.h"
#include "terrain/Terrain.h"
#include "text/TextBox.h"
#include "text/textObj.h"
#include "wall/Wall.h"

using testing_support::HookGuard;

namespace {

// Message code that the question about room-shaping roof planes must leave as the last entry in
// the messaging history.
constexpr int kAskDeleteShapingRoofs = 272032268;

struct KindsFixture {
    // Gives each test a document with plan information and a single floor at number 1. The
    // document takes the plan over through a unique_ptr, so floor is only a borrowed pointer and
    // must not outlive the fixture.
    Document document;
    plan* floor = nullptr;
    KindsFixture()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    picture& frames() { return floor->getPicture(); }
    std::vector<lobject*> cadObjects()
    {
        std::vector<lobject*> objects;
        // Slots of the object list can be null, so these are skipped. The result holds only the
        // remaining objects in list order, which lets a test compare it with a plain vector of
        // expected pointers.
        for (int32_t i = 0; i < frames().getObjectList().size(); ++i) {
            if (lobject* object = frames().getObjectList().getAt(i)) {
                objects.push_back(object);
            }
        }
        return objects;
    }
    // Returns the pointer with its concrete type, so a test can go on setting up the object after
    // it has joined the picture. Once a deletion has run, such a pointer may only be compared, not
    // followed.
    template <class T>
    T* addCad(T* object)
    {
        frames().addObject(object);
        return object;
    }
    // The mask is passed by address because the deletion can change it: a kind that the user
    // refuses is taken out. The returned value is therefore the set of kinds left after the call,
    // not the one passed in.
    int32_t run(int32_t kinds)
    {
        floor->deleteObjectsOfKinds(nullptr, &kinds);
        return kinds;
    }
};

// Builds a closed square from four separate line edges, starting at the lower left corner and
// going counterclockwise. For (10, 10, 20) the corners are (10, 10), (30, 10), (30, 30) and (10,
// 30).
polyLineS2* squareInDeleteByKind(double left, double bottom, double side)
{
    auto* outline = new polyLineS2();
    const Location2 c[4] = {{left, bottom}, {left + side, bottom}, {left + side, bottom + side}, {left, bottom + side}};
    for (int i = 0; i < 4; ++i) {
        // The modulo joins the last edge to the start: for i = 3 the edge runs from corner 3 back
        // to corner 0.
        outline->appendEdge(new Line(pvector(c[i], c[(i + 1) % 4])));
    }
    outline->setClosed(true);
    return outline;
}

// Answers every message box with the answer and counts them.
struct BoxAnswers {
    // The installed callback captures this, so the object has to stay at its address while the
    // guard is alive.
    explicit BoxAnswers(int answer)
        : guard(host::setMessageBoxAnswerer, [this, answer](const host::MessageBoxRequest&) {
              ++asked;
              return answer;
          })
    {
    }
    // Declared before the guard because members are initialised in this order and destroyed in
    // reverse. The counter thus exists before the callback is installed and until the guard is
    // gone.
    int asked = 0;
    HookGuard<host::MessageBoxAnswerer> guard;
};

TEST(DeleteByKind, NothingHappensWithoutKindsOrDocument)
{
    KindsFixture f;
    auto* line = f.addCad(new Line(pvector(Location2(0, 0), Location2(5, 0))));
    // Read after the line was added, so only a change made by the deletion itself could alter the
    // count.
    const int32_t changes = f.document.getChangeCount();
    EXPECT_EQ(f.run(0), 0);
    EXPECT_EQ(f.document.getChangeCount(), changes);
    EXPECT_EQ(f.cadObjects(), std::vector<lobject*>{line});

    // This plan has no document. The mask does ask for CAD objects and the picture holds one, so
    // the absent document is what keeps the line in place.
    plan loose(nullptr);
    loose.getPicture().addObject(new Line(pvector(Location2(0, 0), Location2(5, 0))));
    int32_t kinds = plan::kDeleteCadObjects;
    loose.deleteObjectsOfKinds(nullptr, &kinds);
    EXPECT_EQ(loose.getPicture().getObjectList().countObjects(), 1);
}

// The outer square spans 0 to 100 and goes, while the closed square from 10 to 30 lies inside it
// and stays. Text, roof planes and roof sections also live in the picture's list but are not taken
// by the CAD kind.
TEST(DeleteByKind, CadObjectsGoButTextAndOutlinesInsideOthersStay)
{
    KindsFixture f;
    f.addCad(new Line(pvector(Location2(0, 0), Location2(5, 0))));
    auto* text = f.addCad(new textObj(&f.document));
    f.addCad(squareInDeleteByKind(0, 0, 100));
    auto* inner = f.addCad(squareInDeleteByKind(10, 10, 20));
    auto* plane = f.addCad(new Roof());
    auto* section = f.addCad(new roofSec());
    auto* open = squareInDeleteByKind(40, 40, 10);
    // This outline spans 40 to 50 and so lies inside the outer square too. Being open is what sets
    // it apart from the inner one, and it is deleted.
    open->setClosed(false);
    f.addCad(open);
    const int32_t changes = f.document.getChangeCount();
    f.run(plan::kDeleteCadObjects);
    EXPECT_EQ(f.cadObjects(), (std::vector<lobject*>{text, inner, plane, section}));
    // The line, the outer square and the open outline all go, yet the whole call counts as one
    // change.
    EXPECT_EQ(f.document.getChangeCount(), changes + 1);
    EXPECT_EQ(f.floor->getLayerDisplayState(), 0);
}

// The dimension list is emptied whatever it holds, here plain lines. The annotation list is
// filtered by type instead, so lines of the same class survive there.
TEST(DeleteByKind, DimensionsAndDimensionArcsGoTheRestKeepsItsOrder)
{
    KindsFixture f;
    f.floor->getDimensionList().push_back(new Line(pvector(Location2(0, 0), Location2(5, 0))));
    f.floor->getDimensionList().push_back(new Line(pvector(Location2(0, 1), Location2(5, 1))));
    auto* first = new Line(pvector(Location2(0, 0), Location2(1, 0)));
    auto* second = new Line(pvector(Location2(0, 2), Location2(1, 2)));
    f.floor->addAnnotation(first);
    // Arcs alternate with lines so that a removal which skips the element after an erased one, or
    // reorders the rest, would show in the final comparison.
    f.floor->addAnnotation(new dimenArc());
    f.floor->addAnnotation(second);
    f.floor->addAnnotation(new dimenArc());
    f.run(plan::kDeleteDimensions);
    EXPECT_TRUE(f.floor->getDimensionList().empty());
    EXPECT_EQ(f.floor->getAnnotationList(), (std::vector<lobject*>{first, second}));
}

TEST(DeleteByKind, EachKindTakesOnlyItsObjects)
{
    KindsFixture f;
    auto* base = new cabinet();
    auto* upper = new cabinet();
    // Kind 2 sets this cabinet apart from the base one, which keeps the kind it was constructed
    // with. It has to survive every later step of the test.
    upper->setKind(2);
    f.floor->getCabinets().setAt(0, base);
    f.floor->getCabinets().setAt(1, upper);
    auto* wall = new Wall();
    f.floor->getWalls().setAt(0, wall);
    auto* hosted = new door(&f.document);
    hosted->setWall(wall);
    wall->getOpeningList().push_back(hosted);
    // A free object of the floor holds the door as well.
    ASSERT_NE(f.floor->addFreeObject(hosted, segment3()), nullptr);
    // One electrical object is mounted on the wall and another stands in the floor's own list. The
    // electrical kind must reach both places.
    wall->getMountedObjects().push_back(new Electrical(&f.document));
    f.floor->getElectricals().push_back(new Electrical(&f.document));
    f.floor->addBillboard(new BillBoard(&f.document));
    auto* line = f.addCad(new Line(pvector(Location2(0, 0), Location2(5, 0))));
    f.addCad(new ElectricalConnection());
    f.addCad(new TextBox());
    f.addCad(new textObj(&f.document));
    auto* generated = new roofSec();
    // This flag is the only difference between the two sections, so it alone decides that one goes
    // and the drawn one stays.
    generated->setSecBits(roofSec::kGeneratedSection);
    f.addCad(generated);
    auto* drawn = f.addCad(new roofSec());

    // Bit 0 takes base cabinets only.
    f.run(0x1);
    EXPECT_EQ(f.floor->getCabinets().getAt(0), nullptr);
    EXPECT_EQ(f.floor->getCabinets().getAt(1), upper);
    // The door is referenced by the wall and by a free object, and both references must disappear.
    // The object mounted on the wall is no opening, so it remains until the next call.
    f.run(plan::kDeleteOpenings);
    EXPECT_TRUE(wall->getOpeningList().empty());
    EXPECT_TRUE(f.floor->getFreeObjects().empty());
    EXPECT_EQ(wall->getMountedObjects().size(), 1u);
    // Several kinds are combined in one mask. The connection and both sorts of text sit among the
    // CAD objects, yet they go here without the CAD kind, leaving only the line and the drawn
    // section.
    f.run(plan::kDeleteElectrical | plan::kDeleteText | plan::kDeleteBillboards | plan::kDeleteGeneratedRoofSections);
    EXPECT_TRUE(wall->getMountedObjects().empty());
    EXPECT_TRUE(f.floor->getElectricals().empty());
    EXPECT_TRUE(f.floor->getBillboards().empty());
    EXPECT_EQ(f.cadObjects(), (std::vector<lobject*>{line, drawn}));
    EXPECT_EQ(f.floor->getCabinets().getAt(1), upper);
}

// The terrain is reachable through the annotation list and through the plan information. Both must
// let go of it, or the document would keep a pointer to a deleted object.
TEST(DeleteByKind, TheTerrainLeavesTheDocument)
{
    KindsFixture f;
    auto* terrain = new TerrainSpace::Terrain();
    terrain->joinPlan(f.floor);
    f.floor->addAnnotation(terrain);
    f.document.getGenInfo()->setTerrain(terrain);
    f.run(plan::kDeleteTerrain);
    EXPECT_EQ(f.document.getGenInfo()->getTerrain(), nullptr);
    EXPECT_TRUE(f.floor->getAnnotationList().empty());
}

TEST(DeleteByKind, TheTerrainTakesThePlansElevationDataAlong)
{
    KindsFixture f;
    auto* terrain = new TerrainSpace::Terrain();
    terrain->joinPlan(f.floor);
    f.floor->addAnnotation(terrain);
    f.document.getGenInfo()->setTerrain(terrain);
    auto* point = new TerrainSpace::ElevationPoint(&f.document, 0);
    f.floor->addAnnotation(point);
    // The point is registered with the terrain, whereas the line below is only an annotation of
    // the same floor. Asking for the terrain kind alone removes both.
    terrain->addElevationPoint(*point);
    auto* line = new TerrainSpace::ElevationLine(0);
    line->setFromPoints({{0, 0}, {100, 0}}, false, false);
    f.floor->addAnnotation(line);
    f.run(plan::kDeleteTerrain);
    EXPECT_EQ(f.document.getGenInfo()->getTerrain(), nullptr);
    EXPECT_TRUE(f.floor->getAnnotationList().empty());
}

TEST(DeleteByKind, RoofPlanesThatShapeRoomsGoOnlyWhenTheUserAgrees)
{
    // One row gives the user's answer and the kinds asked, followed by the expected outcome. A
    // refusal drops only the first roof kind from the mask, so in the third row the second kind is
    // still deleted.
    struct Case {
        int answer;
        int32_t kinds;
        bool firstKindGone;
        bool secondKindGone;
        bool optionCleared;
        int32_t kindsAfter;
    };
    const Case cases[] = {
        {host::kIdYes, plan::kDeleteRoofPlanes, true, false, true, plan::kDeleteRoofPlanes},
        {host::kIdNo, plan::kDeleteRoofPlanes, false, false, false, 0},
        {host::kIdNo, plan::kDeleteRoofPlanes | plan::kDeleteSecondRoofPlanes, false, true, false,
         plan::kDeleteSecondRoofPlanes},
    };
    for (const Case& c : cases) {
        KindsFixture f;
        f.document.setFloorPlan(2, std::make_unique<plan>(&f.document));
        roofParms& roof = f.document.getRoofParms();
        // The extra bit 0x1 is there to prove that clearing the rebuild option leaves the rest of
        // the flag word alone.
        roof.setFlagWord(roofParms::kAutoRebuildRoofs | 0x1);
        // A value other than 0.0, so that a reset of the roof defaults can be told from no reset.
        roof.setEdgeLength(3, 7.5);
        auto* kept = f.addCad(new Roof());
        // With both flags set, this plane belongs to neither deleted kind and stays in every case.
        // The ceiling flag alone makes a plane of the second kind.
        kept->setRoofFlags(Roof::kTrussBasePlane | Roof::kCeilingPlane);
        auto* firstKind = new Roof();
        // Placed on floor 2 although the deletion is called on floor 1, so the roof kinds have to
        // reach beyond the floor they are called on.
        f.document.getFloorPlan(2)->getPicture().addObject(firstKind);
        auto* secondKind = f.addCad(new Roof());
        secondKind->setRoofFlags(Roof::kCeilingPlane);

        MessageModeGuard mode(kModeMessageBox);
        BoxAnswers answers(c.answer);
        int rebuilds = 0;
        HookGuard<StepRecorder> recorder(setStepRecorder, [&rebuilds](const std::string& step) {
            rebuilds += step == "roofParms::rebuildGeneratedData" ? 1 : 0;
        });
        const int32_t after = f.run(c.kinds);
        EXPECT_EQ(answers.asked, 1) << c.answer;
        // Stops the test here if nothing was logged, since back() on an empty history would be
        // undefined.
        ASSERT_FALSE(getMessagingSystem().history().empty());
        EXPECT_EQ(getMessagingSystem().history().back().code, kAskDeleteShapingRoofs);
        EXPECT_EQ(after, c.kindsAfter) << c.answer;
        EXPECT_EQ(f.document.getFloorPlan(2)->getPicture().getObjectList().indexOf(firstKind) < 0, c.firstKindGone);
        EXPECT_EQ(f.frames().getObjectList().indexOf(secondKind) < 0, c.secondKindGone);
        EXPECT_GE(f.frames().getObjectList().indexOf(kept), 0);
        EXPECT_EQ((roof.getFlagWord() & roofParms::kAutoRebuildRoofs) == 0, c.optionCleared);
        EXPECT_EQ(roof.getFlagWord() & 0x1, 0x1u);
        // The roof defaults are reset whenever a roof kind is still asked.
        const bool reset = c.kindsAfter != 0;
        EXPECT_DOUBLE_EQ(roof.getEdgeLength(3), reset ? 0.0 : 7.5) << c.answer;
        // Generated roof data is rebuilt once when the first kind goes. Deleting only the second
        // kind triggers no rebuild.
        EXPECT_EQ(rebuilds, c.firstKindGone ? 1 : 0) << c.answer;
    }
}

} // namespace
