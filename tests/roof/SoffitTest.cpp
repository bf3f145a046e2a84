// Soffits: the document's soffit rebuild over the building's footprints,
// the repair of plane outlines, rakes running on into a neighbour, the
// soffit outlines of one plane, and the soffit faces in 3D.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "roof/RoofPlanes.h"
#include "roof/SoffitOutlines.h"
#include "roof/polylineGaps.h"
#include "roof/rCurveData.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "rooms/WallPlanFixture.h"
#include "rooms/room.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "RoofTestPlanes.h"

namespace {

using roof_test::planeOver;
using testing_support::ReportWatch;

// "New Roof 3D 2": roof planes build their faces from their layers.
constexpr int kSoffitTestRoofLayersIn3D = 215;

struct SoffitDocument : ::testing::Test, rooms_test::WallPlan {
    Roof* add(Roof* plane)
    {
        floor->getPicture().addObject(plane);
        return plane;
    }
    roofParms& roofs() { return document.getRoofParms(); }
    // The outer planes of the floor (soffits included).
    std::vector<Roof*> planes(bool soffits)
    {
        std::vector<Roof*> found;
        auto& objects = floor->getPicture().getObjectList();
        for (int32_t i = 0; i < objects.size(); ++i) {
            auto* p = dynamic_cast<Roof*>(objects.getAt(i));
            if (p != nullptr && p->isSoffit() == soffits && !p->isContained()) {
                found.push_back(p);
            }
        }
        return found;
    }
    // A hip roof over the 360 x 240 walls, its edges analysed.
    void hipRoof()
    {
        loop({{0, 0}, {360, 0}, {360, 240}, {0, 240}});
        document.makeAllRoofs(Document::kRoofQuiet);
        roofs().analyseRoofEdges(false, true);
    }
};

int32_t countSoffits(const Roof& plane)
{
    int32_t n = 0;
    for (int32_t slot = 0; slot < Roof::kSoffitSlots; ++slot) {
        n += plane.getSoffit(slot) != nullptr ? 1 : 0;
    }
    return n;
}

} // namespace

// Over four walls each hip plane gets one soffit: its overhang strip, from
// the eave to the walls' outer faces, standing in the floor's picture.
TEST_F(SoffitDocument, EachHipPlaneGetsTheStripOfItsOverhang)
{
    hipRoof();
    const std::vector<Roof*> roofPlanes = planes(false);
    ASSERT_EQ(roofPlanes.size(), 4u);
    document.rebuildSoffits(nullptr);
    for (Roof* plane : roofPlanes) {
        ASSERT_EQ(countSoffits(*plane), 1);
        Roof& soffit = *plane->getSoffit(0);
        EXPECT_TRUE(soffit.isSoffit());
        EXPECT_EQ(soffit.getOwnerPlane(), plane);
        EXPECT_NE(soffit.getPicture(), nullptr);
        EXPECT_EQ(soffit.numEdges(), 4);
        // A trapezoid 18 deep between the 402 long eave and the 366 long
        // wall face.
        const double eave = plane->getLine(0).getLength() > 300.0 ? 402.0 : 282.0;
        EXPECT_NEAR(soffit.getSignedArea(), 18.0 * (eave + eave - 36.0) / 2.0, 1e-6) << eave;
    }
    EXPECT_EQ(planes(true).size(), 4u);
    // Building them again replaces them.
    document.rebuildSoffits(nullptr);
    EXPECT_EQ(planes(true).size(), 4u);
}

namespace {

Roof* polygonPlane(const std::vector<Location2>& corners, Location2 a, Location2 b, double pitch, double base, bool free)
{
    Roof* plane = planeOver(corners, a, b, pitch, base);
    for (int32_t i = 0; i < plane->numEdges(); ++i) {
        plane->getEdgeRecord(i)->setFlag(roofEd::kFree, free ? 1 : 0);
    }
    return plane;
}

// A footprint of the building: a closed outline at a base height.
std::unique_ptr<Roof> footprintOver(const std::vector<Location2>& corners, double base)
{
    std::unique_ptr<Roof> footprint(planeOver(corners, corners[0], corners[1], 0.0, base));
    footprint->recalculate();
    return footprint;
}

// A comb: 200 x 100 over the building, with five teeth 10 deep hanging
// below y = 0, of widths 50, 40, 30, 20 and 10 (the widest first along the
// bottom, from the right).
std::vector<Location2> combOutline(bool clockwise)
{
    std::vector<Location2> points{{0, 100}, {200, 100}, {200, 0}};
    const double teeth[5][2] = {{195, 145}, {140, 100}, {95, 65}, {60, 40}, {35, 25}};
    for (const auto& t : teeth) {
        points.push_back({t[0], 0});
        points.push_back({t[0], -10});
        points.push_back({t[1], -10});
        points.push_back({t[1], 0});
    }
    points.push_back({0, 0});
    if (!clockwise) {
        std::reverse(points.begin(), points.end());
    }
    return points;
}

} // namespace

// Without roof defaults nothing changes, not even a room's flags; with
// them a room asking for soffit ceilings (bit 11) that already had the
// default ceiling (bit 2) keeps bit 2 alone, one without bit 2 ends as it
// was.
TEST_F(SoffitDocument, TheRoomPassesSettleTheSoffitCeilingMarkAndNeedRoofDefaults)
{
    constexpr uint32_t kDefaultCeiling = 1u << 2;
    constexpr uint32_t kSoffitCeiling = 1u << 11;
    {
        Document bare;
        bare.setFloorPlan(1, std::make_unique<plan>(&bare));
        auto* r = new room();
        bare.getFloorPlan(1)->getRooms().setAt(0, r);
        r->setRoomFlags(kDefaultCeiling | kSoffitCeiling);
        ASSERT_FALSE(bare.hasRoofParms());
        bare.rebuildSoffits(nullptr);
        EXPECT_EQ(r->getRoomFlags(), kDefaultCeiling | kSoffitCeiling);
    }
    auto* both = new room();
    auto* only = new room();
    floor->getRooms().setAt(floor->getRooms().size(), both);
    floor->getRooms().setAt(floor->getRooms().size(), only);
    both->setRoomFlags(kDefaultCeiling | kSoffitCeiling | 0x1);
    only->setRoomFlags(kSoffitCeiling | 0x1);
    ASSERT_TRUE(document.hasRoofParms());
    document.rebuildSoffits(nullptr);
    EXPECT_EQ(both->getRoomFlags(), kDefaultCeiling | 0x1);
    EXPECT_EQ(only->getRoomFlags(), kSoffitCeiling | 0x1);
}

// Of five overhang pieces (areas 500 to 100) the four largest become the
// soffits, largest first, each starting at the edge nearest the baseline's
// start; a plane of the other orientation, or one wholly over its
// building, gets none.
TEST_F(SoffitDocument, ThePlaneKeepsItsFourLargestOverhangPiecesInOrder)
{
    soffits::Footprints footprints;
    footprints.push_back(footprintOver({{0, 0}, {0, 100}, {200, 100}, {200, 0}}, 90.0));
    Roof* comb = add(polygonPlane(combOutline(true), {200, 0}, {0, 0}, 30.0, 100.0, true));
    soffits::buildPlaneSoffits(document, *comb, footprints, {});
    ASSERT_EQ(countSoffits(*comb), 4);
    const double areas[4] = {500, 400, 300, 200};
    for (int32_t slot = 0; slot < 4; ++slot) {
        Roof& soffit = *comb->getSoffit(slot);
        EXPECT_NEAR(soffit.getSignedArea(), areas[slot], 1e-6) << slot;
        // The baseline starts at x = 200 and runs to -x: the first edge
        // starts at the piece's right.
        double right = -1e9;
        for (const Line* edge : soffit.getEdges()) {
            right = std::max(right, edge->getStart().x);
        }
        EXPECT_DOUBLE_EQ(soffit.getLine(0).getStart().x, right) << slot;
        EXPECT_EQ(soffit.getBaseline().getPvector().getStart(), comb->getBaseline().getPvector().getStart());
        EXPECT_TRUE(soffit.isSoffit());
    }
    EXPECT_EQ(planes(true).size(), 4u) << "the soffits stand in the floor's picture";

    Roof* backwards = add(polygonPlane(combOutline(false), {200, 0}, {0, 0}, 30.0, 100.0, true));
    soffits::buildPlaneSoffits(document, *backwards, footprints, {});
    EXPECT_EQ(countSoffits(*backwards), 0);

    Roof* inside = add(polygonPlane({{10, 10}, {10, 90}, {190, 90}, {190, 10}}, {190, 10}, {10, 10}, 30.0, 100.0, true));
    soffits::buildPlaneSoffits(document, *inside, footprints, {});
    EXPECT_EQ(countSoffits(*inside), 0);

    // A plane whose overhang touches no free edge keeps none either.
    Roof* joined = add(polygonPlane(combOutline(true), {200, 0}, {0, 0}, 30.0, 100.0, false));
    soffits::buildPlaneSoffits(document, *joined, footprints, {});
    EXPECT_EQ(countSoffits(*joined), 0);
    // Building the comb's again replaces its four.
    soffits::buildPlaneSoffits(document, *comb, footprints, {});
    EXPECT_EQ(countSoffits(*comb), 4);
    EXPECT_EQ(planes(true).size(), 4u);
}

// A corner of the plane clipped by a short jog gets its corner back in the
// soffit: the soffit's outline runs round four corners, (200, 0) among them.
TEST_F(SoffitDocument, ASoffitLosesTheShortJogsOfItsPlanesOutline)
{
    soffits::Footprints footprints;
    footprints.push_back(footprintOver({{20, 20}, {20, 80}, {180, 80}, {180, 20}}, 90.0));
    Roof* clipped = add(polygonPlane({{0, 100}, {200, 100}, {200, 0.3}, {199.7, 0}, {0, 0}}, {200, 0}, {0, 0}, 30.0,
                                     100.0, true));
    soffits::buildPlaneSoffits(document, *clipped, footprints, {});
    ASSERT_EQ(countSoffits(*clipped), 1);
    const Roof& soffit = *clipped->getSoffit(0);
    EXPECT_EQ(soffit.numEdges(), 4);
    bool corner = false;
    for (const Line* edge : soffit.getEdges()) {
        corner = corner || edge->getStart().distanceTo(Location2(200, 0)) < 1e-9;
    }
    EXPECT_TRUE(corner) << "the clipped corner stays clipped";
}

// The overhang of a plane above a lower plane is given back to its soffit
// where it runs on from the overhang: 50 x 60 over the building. The
// planes' box index gives the same soffit as the scan of every plane.
TEST_F(SoffitDocument, TheOverhangAboveALowerPlaneComesBackWithOrWithoutTheIndex)
{
    soffits::Footprints footprints;
    footprints.push_back(footprintOver({{0, 0}, {0, 100}, {200, 100}, {200, 0}}, 90.0));
    Roof* upper = add(polygonPlane({{-20, 120}, {220, 120}, {220, -20}, {-20, -20}}, {220, -20}, {-20, -20}, 30.0,
                                   100.0, true));
    Roof* lower = add(polygonPlane({{150, 80}, {230, 80}, {230, 20}, {150, 20}}, {230, 20}, {150, 20}, 0.0, 50.0, true));
    const auto soffitArea = [&] {
        soffits::buildPlaneSoffits(document, *upper, footprints, {});
        double area = 0.0;
        for (int32_t slot = 0; slot < Roof::kSoffitSlots; ++slot) {
            if (Roof* soffit = upper->getSoffit(slot)) {
                // The soffit's outline less its holes.
                area += std::fabs(soffit->getArea());
                for (polyLineS* hole = soffit->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
                    area -= std::fabs(hole->getArea());
                }
            }
        }
        return area;
    };
    lower->setRoofFlags(lower->getRoofFlags() | 0x1);
    const double without = soffitArea();
    lower->setRoofFlags(lower->getRoofFlags() & ~0x1u);
    const double walked = soffitArea();
    EXPECT_NEAR(walked - without, 50.0 * 60.0, 1e-6);
    const RoofPlaneIndexScope index(document);
    EXPECT_NEAR(soffitArea(), walked, 1e-9);
}

// A plane whose outline crosses itself splits into simple planes at its
// place in the picture; a piece of 10 square units or less goes.
TEST_F(SoffitDocument, ASelfCrossingPlaneSplitsInPlaceAndItsSmallPiecesGo)
{
    Roof* before = add(planeOver({{500, 0}, {500, 50}, {600, 50}, {600, 0}}, {600, 0}, {500, 0}, 30.0, 100.0));
    // A bow tie crossing at (90.9, 90.9): lobes of about 454.5 and 4.05.
    Roof* bow = add(planeOver({{0, 0}, {100, 100}, {100, 99}, {0, 10}}, {0, 0}, {100, 0}, 30.0, 100.0));
    Roof* after = add(planeOver({{700, 0}, {700, 50}, {800, 50}, {800, 0}}, {800, 0}, {700, 0}, 30.0, 100.0));
    SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
    int32_t at = -1;
    for (int32_t i = 0; i < objects.size(); ++i) {
        at = objects.getAt(i) == bow ? i : at;
    }
    ASSERT_GE(at, 0);
    document.cleanRoofPlanes();
    const std::vector<Roof*> now = planes(false);
    ASSERT_EQ(now.size(), 3u) << "the small lobe stays";
    auto* piece = dynamic_cast<Roof*>(objects.getAt(at));
    ASSERT_NE(piece, nullptr) << "the piece is not where the plane stood";
    EXPECT_NE(piece, before);
    EXPECT_NE(piece, after);
    EXPECT_NEAR(std::fabs(piece->getArea()), 0.5 * 10.0 * (10.0 / 0.11), 1e-3);
    EXPECT_FALSE(piece->hasSelfIntersection());
}

// Corner gaps: one of 1e-10 or less is left alone; a wider one closes at
// the crossing of the two edges' lines; one whose crossing lies farther
// than three gaps away stays open.
TEST(SoffitOutlineRepair, CornerGapsCloseOnlyWhereTheEdgesNearlyMeet)
{
    struct Case {
        const char* what;
        Location2 end;   // where the first edge ends
        Location2 start; // where the second starts
        bool moves;
        Location2 meet;
    };
    const Case cases[] = {
        {"tiny gap", {100, 0}, {100 + 5e-11, 0}, false, {}},
        {"gap at a corner", {99.999, 0}, {100, 0.001}, true, {100, 0}},
        {"crossing far away", {99.999, 0}, {100.0, 0.001}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        polyLine path;
        path.appendEdge(new Line(pvector(Location2(0, 0), c.end)));
        // The second edge rises square from x = 100, or runs on nearly
        // along the first for the far crossing (at x = 99.8).
        const bool shallow = std::string(c.what) == "crossing far away";
        const Location2 top = shallow ? Location2(200, 0.5) : Location2(100, 100);
        path.appendEdge(new Line(pvector(c.start, top)));
        path.setClosed(false);
        const Location2 startBefore = path.getLine(1).getStart();
        EXPECT_EQ(closeCornerGaps(path), c.moves);
        if (c.moves) {
            EXPECT_LT(path.getLine(0).getEndPoint(ENDV).distanceTo(c.meet), 1e-9);
            EXPECT_LT(path.getLine(1).getStart().distanceTo(c.meet), 1e-9);
        } else {
            EXPECT_EQ(path.getLine(1).getStart(), startBefore);
        }
    }
}

// A three-edge gable plane sized square to its pitch whose rake runs up
// into a neighbour with a square baseline at the same height gets the
// rake-continuation mark, a zero-length corner edge at the rake's lower
// end, and its rake moved out by one unit, that end marked; a neighbour
// more than a unit higher gives nothing.
TEST_F(SoffitDocument, AContinuedRakeOfASmallGableGetsACornerEdge)
{
    for (const double lift : {0.5, 2.0}) {
        SCOPED_TRACE(lift);
        Roof* gable = add(planeOver({{0, 0}, {0, 50}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
        gable->setRoofFlags(gable->getRoofFlags() | Roof::kSquareSides);
        Roof* beside = add(planeOver({{0, 20}, {0, 50}, {100, 0}}, {0, 20}, {0, 50}, 30.0, 100.0 + lift));
        document.markRakeContinuations();
        const bool continues = lift < 1.0;
        EXPECT_EQ((gable->getRoofFlags() & Roof::kRakeContinues) != 0, continues);
        if (continues) {
            // The corner edge came in with no length at the rake's foot,
            // running back along the far edge; the rake's move stretched it
            // to the rake's new foot.
            ASSERT_EQ(gable->numEdges(), 4);
            const Line& corner = gable->getLine(0);
            EXPECT_LT(corner.getStart().distanceTo(Location2(0, 0)), 1e-9);
            const Vector2 far = gable->getLine(2).getDirection(STARTV);
            EXPECT_NEAR(corner.getDirection(STARTV).dx, -far.dx, 1e-9);
            EXPECT_NEAR(corner.getDirection(STARTV).dy, -far.dy, 1e-9);
            const Line& rake = gable->getLine(1);
            EXPECT_LT(corner.getEndPoint(ENDV).distanceTo(rake.getStart()), 1e-9);
            EXPECT_NEAR(rake.getStart().x, -1.0, 1e-9) << "the rake moved out by a unit";
            EXPECT_NEAR(rake.getEndPoint(ENDV).x, -1.0, 1e-9);
            EXPECT_EQ(gable->getEdgeRecord(1)->getFlag(roofEd::kStartCorner), 1);
            EXPECT_NE(gable->getLine(0).getEndFlags() & 0x02, 0);
        } else {
            EXPECT_EQ(gable->numEdges(), 3);
        }
        floor->getPicture().removeObject(gable, 0);
        floor->getPicture().removeObject(beside, 0);
        delete gable;
        delete beside;
    }
}

namespace {

std::vector<Face*> soffitFacesOf(plan3D& model, const Roof& plane)
{
    std::vector<Face*> found;
    for (const auto& face : model.getFaces()) {
        if (face != nullptr && face->getOwner() == &plane && face->mKind == uint32_t(Roof::kFaceKindSoffit)) {
            found.push_back(face.get());
        }
    }
    return found;
}

// An upright face: two corners over each of two plan points.
bool isUpright(const Face& face)
{
    if (face.getVertexCount() != 4) {
        return false;
    }
    const Location3& a = face.getVertex(0);
    const Location3& d = face.getVertex(3);
    return std::fabs(a.x - d.x) + std::fabs(a.y - d.y) < 1e-9 && std::fabs(a.z - d.z) > 1e-9;
}

} // namespace

// On an ordinary plane the soffit lies on the plane's lowest surface,
// parallel to the roof, of the soffit kind; on a plane with level soffits
// the eave piece is level at the eave's height less the drop, and the
// piece's wall-side edge gets an upright face up to the roof's underside.
TEST_F(SoffitDocument, SoffitFacesLieUnderTheRoofSlopedOrLevelAtTheEave)
{
    // The flat soffit faces of a plane built without its layers (with them
    // the soffit layer builds boards, RoofSoffitTest.cpp).
    const testing_support::FlagPreferenceGuard flatRoofs(kSoffitTestRoofLayersIn3D, false);
    hipRoof();
    document.rebuildSoffits(nullptr);
    Roof* plane = planes(false).front();
    ASSERT_NE(plane->getSoffit(0), nullptr);
    {
        plan3D model(floor, document.getGenInfo());
        plane->build3DFaces(model);
        const std::vector<Face*> faces = soffitFacesOf(model, *plane);
        ASSERT_FALSE(faces.empty());
        for (const Face* face : faces) {
            EXPECT_FALSE(isUpright(*face));
            for (const Location3& v : face->getVertices()) {
                EXPECT_NEAR(v.z, plane->getSurfaceHeightAt(Location2(v.x, v.y), Roof::kBottomOfCeiling, -1), 1e-6);
            }
        }
    }
    const double drop = 2.0;
    plane->setRoofFlags(plane->getRoofFlags() | Roof::kLevelSoffits);
    plane->setSoffitDropValue(drop);
    const Line* eave = plane->findEaveOrRidgeEdge(false);
    ASSERT_NE(eave, nullptr);
    const double eaveHeight = plane->getSurfaceHeightAt(eave->getPvector().getMidPoint(), Roof::kReferenceSurface, -1);
    plan3D model(floor, document.getGenInfo());
    plane->build3DFaces(model);
    int32_t level = 0;
    int32_t upright = 0;
    for (const Face* face : soffitFacesOf(model, *plane)) {
        if (isUpright(*face)) {
            ++upright;
            // From the level soffit up to the bottom of the rafters.
            double low = 1e300, high = -1e300;
            for (const Location3& v : face->getVertices()) {
                low = std::min(low, v.z);
                high = std::max(high, v.z);
            }
            EXPECT_NEAR(low, eaveHeight - drop, 1e-6);
            const Location3& a = face->getVertex(0);
            EXPECT_NEAR(high, plane->getSurfaceHeightAt(Location2(a.x, a.y), Roof::kBottomOfRafters, -1), 1e-6);
            continue;
        }
        ++level;
        for (const Location3& v : face->getVertices()) {
            EXPECT_NEAR(v.z, eaveHeight - drop, 1e-6);
        }
    }
    EXPECT_GE(level, 1);
    EXPECT_EQ(upright, 1) << "one upright face along the wall";
}

// An upright face of 0.02 units or less is not made; a level soffit whose
// height cannot be found hangs at the piece's own height less the drop,
// never down to the ground.
TEST_F(SoffitDocument, UprightSoffitFacesSkipSliversAndNeverHangToTheGround)
{
    hipRoof();
    document.rebuildSoffits(nullptr);
    Roof* plane = planes(false).front();
    ASSERT_NE(plane->getSoffit(0), nullptr);
    plane->setRoofFlags(plane->getRoofFlags() | Roof::kLevelSoffits);
    Roof::SoffitPieces pieces;
    plane->buildSoffitPieces(pieces, roofs(), true);
    ASSERT_FALSE(pieces.empty());
    const Roof& piece = *pieces.front();
    // The wall-side edge: running against the baseline.
    const Vector2 base = plane->getBaseline().getDirection(STARTV);
    int32_t wall = -1;
    for (int32_t i = 0; i < piece.numEdges(); ++i) {
        const Vector2 d = piece.getLine(i).getDirection(STARTV);
        wall = d.dx * base.dx + d.dy * base.dy < -0.999 ? i : wall;
    }
    ASSERT_GE(wall, 0);
    const Line* eave = plane->findEaveOrRidgeEdge(false);
    const double eaveHeight = plane->getSurfaceHeightAt(eave->getPvector().getMidPoint(), Roof::kReferenceSurface, -1);
    const double rafters = plane->getSurfaceHeightAt(piece.getLine(wall).getStart(), Roof::kBottomOfRafters, -1);
    for (const double gap : {0.01, 0.03}) {
        SCOPED_TRACE(gap);
        plane->setSoffitDropValue(eaveHeight - rafters + gap);
        const std::vector<Location3> corners = plane->makeSoffitEdgeFace(piece, wall, {});
        EXPECT_EQ(corners.empty(), gap < 0.02);
    }

    // A plane with no edge along its baseline and every corner up the
    // slope from it: no eave to hang a level soffit from.
    Roof* odd = add(planeOver({{0, 0}, {0, 100}, {100, 50}}, {300, -10}, {-300, -10}, 30.0, 100.0));
    odd->setRoofFlags(odd->getRoofFlags() | Roof::kLevelSoffits);
    const double drop = 20.0;
    odd->setSoffitDropValue(drop);
    Roof::SoffitPieces oddPieces{std::shared_ptr<Roof>(planeOver({{10, 10}, {10, 30}, {40, 30}, {40, 10}}, {300, -10},
                                                                 {-300, -10}, 30.0, 100.0))};
    oddPieces.front()->setSoffit(true);
    odd->classifySoffitPieces(oddPieces);
    Location2 at;
    bool failed = false;
    odd->getSoffitDrop(*oddPieces.front(), drop, at, failed);
    ASSERT_TRUE(failed);
    Location2 lowestAt;
    const double pieceHeight = odd->getLowestHeightOver(*oddPieces.front(), lowestAt);
    const testing_support::ReportWatch reports;
    // The edge from (40, 30) to (40, 10).
    const std::vector<Location3> corners = odd->makeSoffitEdgeFace(*oddPieces.front(), 2, {});
    ASSERT_EQ(corners.size(), 4u);
    double low = 1e300;
    for (const Location3& v : corners) {
        low = std::min(low, v.z);
    }
    EXPECT_NEAR(low, pieceHeight - drop, 1e-6) << "the face hangs below its own height";
    EXPECT_EQ(reports.count("!errorFlag"), 1);
}

// A soffit's edges turn round until the edge whose start lies first along
// the plane's level line comes first.
TEST(SoffitOutlineOrder, TheFirstEdgeStartsNearestTheBaselinesStart)
{
    std::unique_ptr<Roof> plane(planeOver({{0, 0}, {0, 50}, {100, 50}, {100, 0}}, {100, 0}, {0, 0}, 30.0, 100.0));
    for (const auto& [start, first] : std::vector<std::pair<int32_t, Location2>>{{0, {90, 0}}, {3, {90, -10}}}) {
        SCOPED_TRACE(start);
        std::vector<Location2> corners{{10, -10}, {10, 0}, {90, 0}, {90, -10}};
        std::rotate(corners.begin(), corners.begin() + start, corners.end());
        std::unique_ptr<Roof> soffit(planeOver(corners, {100, 0}, {0, 0}, 30.0, 100.0));
        soffits::rotateToBaselineStart(*soffit, *plane);
        ASSERT_EQ(soffit->numEdges(), 4);
        // (90, 0) and (90, -10) lie equally far along: the first of them
        // in the outline's order wins.
        EXPECT_EQ(soffit->getLine(0).getStart(), first);
        EXPECT_EQ(soffit->getLine(3).getEndPoint(ENDV), soffit->getLine(0).getStart());
    }
}

// Eave pieces that overlap unite into one soffit piece (the union of the
// two, a soffit like them); one standing apart stays on its own. Nothing
// is reported.
TEST(SoffitEavePieces, OverlappingPiecesUniteIntoOne)
{
    ReportWatch reports(true);
    std::vector<Roof*> pieces;
    const auto piece = [](double x0, double x1) {
        Roof* made = planeOver({{x0, 0}, {x0, 10}, {x1, 10}, {x1, 0}}, {x1, 0}, {x0, 0}, 30.0, 100.0);
        made->setSoffit(true);
        made->recalculate();
        return made;
    };
    soffits::addEavePolygon(piece(0, 40), pieces);
    soffits::addEavePolygon(piece(200, 220), pieces);
    soffits::addEavePolygon(piece(30, 60), pieces);
    ASSERT_EQ(pieces.size(), 2u);
    double areas[2] = {std::fabs(pieces[0]->getArea()), std::fabs(pieces[1]->getArea())};
    std::sort(areas, areas + 2);
    EXPECT_NEAR(areas[0], 200.0, 1e-6);
    EXPECT_NEAR(areas[1], 600.0, 1e-6) << "the two overlapping pieces are not one";
    for (Roof* p : pieces) {
        EXPECT_TRUE(p->isSoffit());
        delete p;
    }
    EXPECT_EQ(reports.count("orPoly"), 0);
}

// An L-shaped soffit round a corner of the building is cut at its
// re-entrant corner into two rectangles; a rectangular strip is not cut.
TEST_F(SoffitDocument, AnLShapedSoffitIsCutIntoTwoRectangles)
{
    Roof* plane = add(planeOver({{-20, -20}, {-20, 100}, {200, 100}, {200, -20}}, {200, -20}, {-20, -20}, 30.0, 100.0));
    const auto piecesOf = [&](const std::vector<Location2>& corners) {
        auto* soffit = planeOver(corners, {200, -20}, {-20, -20}, 30.0, 100.0);
        soffit->setSoffit(true);
        EXPECT_TRUE(plane->setSoffitAt(0, soffit));
        Roof::SoffitPieces pieces;
        plane->buildSoffitPieces(pieces, roofs(), true);
        std::vector<double> areas;
        for (const auto& piece : pieces) {
            areas.push_back(piece->getSignedArea());
            EXPECT_EQ(piece->numEdges(), 4) << "a piece that is no rectangle";
        }
        std::sort(areas.begin(), areas.end());
        return areas;
    };
    EXPECT_EQ(piecesOf({{0, 0}, {0, 10}, {100, 10}, {100, 0}}), std::vector<double>({1000.0}));
    const std::vector<double> cut = piecesOf({{0, 0}, {0, 50}, {10, 50}, {10, 10}, {100, 10}, {100, 0}});
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_NEAR(cut[0], 400.0, 1e-6);
    EXPECT_NEAR(cut[1], 1000.0, 1e-6);
}

// The cut along an edge's extension reaches at most four overhangs (the
// roof defaults' 18 in): an L whose arm is 60 wide is cut, one 90 wide is
// not.
TEST_F(SoffitDocument, AnExtensionCutReachesFourOverhangsAndNoFurther)
{
    Roof* plane = add(planeOver({{-20, -20}, {-20, 100}, {300, 100}, {300, -20}}, {300, -20}, {-20, -20}, 30.0, 100.0));
    ASSERT_EQ(roofs().getLength(1), 18 * gStepsPerInch);
    for (const auto& [arm, count] : std::vector<std::pair<double, size_t>>{{60.0, 2}, {90.0, 1}}) {
        SCOPED_TRACE(arm);
        auto* soffit = planeOver({{0, 0}, {0, 50}, {arm, 50}, {arm, 10}, {200, 10}, {200, 0}}, {300, -20}, {-20, -20},
                                 30.0, 100.0);
        soffit->setSoffit(true);
        plane->deleteAllSoffits();
        ASSERT_TRUE(plane->setSoffitAt(0, soffit));
        Roof::SoffitPieces pieces;
        plane->buildSoffitPieces(pieces, roofs(), true);
        EXPECT_EQ(pieces.size(), count);
    }
}

// A plane with level soffits of a depth cuts a soffit piece along its rake
// across at that depth in from the eave: the strip 10 wide along the rake
// falls into 10 x 12 at the eave and the rest; without a depth it stays
// whole.
TEST_F(SoffitDocument, ALevelSoffitDepthCutsTheRakePieceAcross)
{
    Roof* plane = add(planeOver({{-20, -20}, {-20, 100}, {200, 100}, {200, -20}}, {200, -20}, {-20, -20}, 30.0, 100.0));
    for (int32_t i = 0; i < plane->numEdges(); ++i) {
        plane->getEdgeRecord(i)->setFlag(roofEd::kFree, 1);
    }
    plane->getEdgeRecord(3)->setFlag(roofEd::kLevel, 1);
    plane->setRoofFlags(plane->getRoofFlags() | Roof::kLevelSoffits);
    for (const auto& [depth, areas] : std::vector<std::pair<int32_t, std::vector<double>>>{
             {12 * gStepsPerInch, {120.0, 1080.0}}, {0, {1200.0}}}) {
        SCOPED_TRACE(depth);
        plane->setLevelSoffitDepth(depth);
        auto* soffit = planeOver({{-20, -20}, {-20, 100}, {-10, 100}, {-10, -20}}, {200, -20}, {-20, -20}, 30.0, 100.0);
        soffit->setSoffit(true);
        plane->deleteAllSoffits();
        ASSERT_TRUE(plane->setSoffitAt(0, soffit));
        Roof::SoffitPieces pieces;
        plane->buildSoffitPieces(pieces, roofs(), false);
        std::vector<double> got;
        for (const auto& piece : pieces) {
            got.push_back(piece->getSignedArea());
        }
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got.size(), areas.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k], areas[k], 1e-6) << k;
        }
    }
}

// On a plane without level soffits the eave piece, level by its fascia
// edge, gives a level strip along the fascia: the strip reaches in from the
// eave to where the lowest surface comes up to the bottom of the rafters,
// and the rest of the piece starts there.
TEST_F(SoffitDocument, AFasciaEdgeGivesALevelStripAndThePieceTheRest)
{
    hipRoof();
    document.rebuildSoffits(nullptr);
    Roof* plane = planes(false).front();
    ASSERT_NE(plane->getSoffit(0), nullptr);
    const double whole = plane->getSoffit(0)->getSignedArea();
    // A fascia shallower than the roof at the eave: its bottom lies above
    // the lowest surface there.
    const Line* eave = plane->findEaveOrRidgeEdge(false);
    const Location2 mid = eave->getPvector().getMidPoint();
    const double thickness = plane->getSurfaceHeightAt(mid, Roof::kTopOfCovering, -1) -
                             plane->getSurfaceHeightAt(mid, Roof::kBottomOfCeiling, -1);
    plane->setFramingSize(6, true, thickness - 2.0);
    Roof::SoffitPieces pieces;
    Roof::RangeList ranges;
    plane->buildSoffitPieces(pieces, roofs(), true, &ranges);
    int32_t strips = 0;
    double area = 0.0;
    // The lowest surface rises 2 over the strip's width.
    const double width = 2.0 / plane->getSignedSlopeTangent(mid, Roof::kBottomOfCeiling, false);
    for (const auto& piece : pieces) {
        area += piece->getSignedArea();
        if (!piece->isStripPiece()) {
            continue;
        }
        ++strips;
        EXPECT_TRUE(piece->isLevelPiece());
        EXPECT_EQ(piece->numEdges(), 4);
        EXPECT_NEAR(piece->getLine(0).getLength(), eave->getLength(), 1e-6) << "along the whole eave";
        EXPECT_NEAR(std::fabs(piece->getLine(0).sideOf(piece->getLine(2).getStart())), width, 1e-6);
        EXPECT_NEAR(piece->getPieceHeight(), plane->getSurfaceHeightAt(mid, Roof::kBottomOfCeiling, -1) + 2.0, 1e-6);
    }
    EXPECT_EQ(strips, 1);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_NEAR(std::fabs(eave->sideOf(ranges[0].getStart())), width, 1e-6) << "the rest starts at the strip's far side";
    EXPECT_NEAR(area, whole, 1e-6) << "the strip and the rest make the soffit";

    // With the fascia as deep as the roof there is no strip.
    plane->setFramingSize(6, true, thickness + 1.0);
    Roof::SoffitPieces plain;
    plane->buildSoffitPieces(plain, roofs(), true);
    EXPECT_EQ(std::count_if(plain.begin(), plain.end(), [](const auto& p) { return p->isStripPiece(); }), 0);
}

namespace {

// The piece edge of the plane's soffit pieces that lies along the line
// (parallel, within 10 units); null for none.
const Line* pieceEdgeAlong(const Roof::SoffitPieces& pieces, const pvector& line)
{
    const Line along(line);
    for (const auto& piece : pieces) {
        for (const Line* edge : piece->getEdges()) {
            const Vector2 d = edge->getDirection(STARTV);
            const Vector2 e = line.getDirection(STARTV);
            if (std::fabs(d.dx * e.dy - d.dy * e.dx) < 1e-6 && std::fabs(along.sideOf(edge->getStart())) < 10.0 &&
                edge->getLength() > 1.0) {
                return edge;
            }
        }
    }
    return nullptr;
}

} // namespace

// Two hip planes meeting over the overhang: their soffit edges along the
// hip move to one plan line, where the two lowest surfaces meet; with one
// plane's lowest surface deeper that line leaves the hip.
TEST_F(SoffitDocument, TwoHipPlanesSoffitEdgesMeetOnOnePlanLine)
{
    hipRoof();
    document.rebuildSoffits(nullptr);
    const std::vector<Roof*> roofPlanes = planes(false);
    ASSERT_EQ(roofPlanes.size(), 4u);
    // Two planes sharing a hip: a soffit edge of one lies on one of the other.
    Roof* a = roofPlanes[0];
    Roof* b = nullptr;
    pvector hip;
    for (Roof* other : roofPlanes) {
        if (other == a || b != nullptr) {
            continue;
        }
        for (const Line* mine : a->getSoffit(0)->getEdges()) {
            for (const Line* theirs : other->getSoffit(0)->getEdges()) {
                if (mine->getStart().distanceTo(theirs->getEndPoint(ENDV)) < 1e-6 &&
                    mine->getEndPoint(ENDV).distanceTo(theirs->getStart()) < 1e-6) {
                    b = other;
                    hip = mine->getPvector();
                }
            }
        }
    }
    ASSERT_NE(b, nullptr);
    for (const double deeper : {0.0, 3.0}) {
        SCOPED_TRACE(deeper);
        const double before = a->getLayer3Depth();
        a->setFramingSize(3, true, a->getFramingSize(3, true) + deeper);
        ASSERT_NEAR(a->getLayer3Depth(), before + deeper, 1e-9);
        Roof::SoffitPieces onA;
        Roof::SoffitPieces onB;
        a->buildSoffitPieces(onA, roofs(), true);
        b->buildSoffitPieces(onB, roofs(), true);
        const Line* edgeA = pieceEdgeAlong(onA, hip);
        const Line* edgeB = pieceEdgeAlong(onB, hip);
        ASSERT_NE(edgeA, nullptr);
        ASSERT_NE(edgeB, nullptr);
        EXPECT_NEAR(edgeA->sideOf(edgeB->getStart()), 0.0, 1e-6);
        EXPECT_NEAR(edgeA->sideOf(edgeB->getEndPoint(ENDV)), 0.0, 1e-6);
        const Line hipLine(hip);
        if (deeper == 0.0) {
            EXPECT_NEAR(hipLine.sideOf(edgeA->getStart()), 0.0, 1e-6) << "equal planes meet over the hip";
        } else {
            EXPECT_GT(std::fabs(hipLine.sideOf(edgeA->getStart())), 0.1) << "the meeting line left the hip";
        }
    }
}

namespace {

double soffitArea(const Roof& plane)
{
    double area = 0.0;
    for (int32_t slot = 0; slot < Roof::kSoffitSlots; ++slot) {
        if (Roof* soffit = plane.getSoffit(slot)) {
            area += soffit->getSignedArea();
        }
    }
    return area;
}

} // namespace

// Where a hip comes down onto a plane with level soffits from one without,
// the upper plane's soffit is carried out over the lower one's, which keeps
// the rest; when both planes or neither have level soffits nothing changes.
TEST_F(SoffitDocument, AHipOntoAPlaneWithLevelSoffitsCarriesItsSoffitOver)
{
    hipRoof();
    const std::vector<Roof*> roofPlanes = planes(false);
    ASSERT_EQ(roofPlanes.size(), 4u);
    document.rebuildSoffits(nullptr);
    std::vector<double> plain;
    double total = 0.0;
    for (Roof* plane : roofPlanes) {
        plain.push_back(soffitArea(*plane));
        total += plain.back();
    }
    for (Roof* plane : roofPlanes) {
        plane->setRoofFlags(plane->getRoofFlags() | Roof::kLevelSoffits);
    }
    document.rebuildSoffits(nullptr);
    for (size_t i = 0; i < roofPlanes.size(); ++i) {
        EXPECT_NEAR(soffitArea(*roofPlanes[i]), plain[i], 1e-6) << "all level: " << i;
    }
    // Only the first plane has level soffits: its two neighbours along its
    // hips carry their soffits over it.
    for (size_t i = 1; i < roofPlanes.size(); ++i) {
        roofPlanes[i]->setRoofFlags(roofPlanes[i]->getRoofFlags() & ~Roof::kLevelSoffits);
    }
    document.rebuildSoffits(nullptr);
    EXPECT_LT(soffitArea(*roofPlanes[0]), plain[0] - 1.0) << "the lower soffit keeps only the rest";
    int32_t grown = 0;
    double after = 0.0;
    for (size_t i = 0; i < roofPlanes.size(); ++i) {
        after += soffitArea(*roofPlanes[i]);
        grown += i > 0 && soffitArea(*roofPlanes[i]) > plain[i] + 1.0 ? 1 : 0;
    }
    EXPECT_EQ(grown, 2) << "the two planes along its hips";
    EXPECT_NEAR(after, total, 1e-3) << "the overhang is shared out, none lost or doubled";
}

// Rebuilding one plane's soffits leaves the other planes' soffits as they
// were; a plane whose curve data is updated gets its soffits anew.
TEST_F(SoffitDocument, OnePlanesRebuildLeavesTheOthersSoffits)
{
    hipRoof();
    document.rebuildSoffits(nullptr);
    const std::vector<Roof*> roofPlanes = planes(false);
    ASSERT_EQ(roofPlanes.size(), 4u);
    // Each soffit is marked; a soffit built anew is not.
    constexpr int32_t kMark = 7777;
    for (Roof* plane : roofPlanes) {
        ASSERT_NE(plane->getSoffit(0), nullptr);
        plane->getSoffit(0)->setFineLength(kMark);
    }
    const auto marked = [&](size_t i) { return roofPlanes[i]->getSoffit(0)->getFineLength() == kMark; };
    document.rebuildSoffits(roofPlanes[1]);
    for (size_t i = 0; i < roofPlanes.size(); ++i) {
        ASSERT_NE(roofPlanes[i]->getSoffit(0), nullptr);
        EXPECT_EQ(marked(i), i != 1) << i;
    }
    Roof* curved = roofPlanes[2];
    curved->makeCurveData(30.0);
    curved->getCurveData()->update(0);
    ASSERT_NE(curved->getSoffit(0), nullptr);
    EXPECT_FALSE(marked(2)) << "the curve's update rebuilt the soffits";
    EXPECT_TRUE(marked(0));
}

// A soffit outline is fitted to the plane's walls: an edge over one of them
// (parallel, within half its thickness) moves onto the face on the plane's
// side; one on that face already, one beside the wall, or one over a wall
// the plane does not hold, stays.
TEST_F(SoffitDocument, AnOutlineEdgeOverThePlanesWallMovesOntoItsFace)
{
    struct Case {
        const char* what;
        double y;  // the plane's edge along the wall
        bool held; // the wall is one of the plane's
        bool moves;
    };
    const Case cases[] = {
        {"over the middle", 0.0, true, true},  {"off the middle", -2.0, true, true},
        {"on the face", 3.0, true, false},     {"beside the wall", -4.0, true, false},
        {"another wall", 0.0, false, false},
    };
    Wall* under = wall({0, 0}, {100, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Roof* plane = add(planeOver({{0, c.y}, {0, 50}, {100, 50}, {100, c.y}}, {0, 50}, {100, 50}, 30.0, 100.0));
        if (c.held) {
            ASSERT_TRUE(plane->addWall(under));
        }
        Roof outline(*plane, true);
        EXPECT_EQ(plane->fitOutlineToWalls(outline), c.moves);
        const double y = c.moves ? 3.0 : c.y;
        ASSERT_EQ(outline.numEdges(), 4);
        EXPECT_NEAR(outline.getLine(3).getStart().y, y, 1e-9);
        EXPECT_NEAR(outline.getLine(3).getEndPoint(ENDV).y, y, 1e-9);
        EXPECT_NEAR(outline.getLine(0).getStart().y, y, 1e-9) << "the neighbour follows";
        EXPECT_NEAR(outline.getLine(2).getEndPoint(ENDV).y, y, 1e-9) << "the neighbour follows";
        // The document's collection of outlines holds the fitted one only.
        soffits::OutlinePairs pairs;
        EXPECT_EQ(document.collectSoffitOutlines(pairs), c.moves ? 1 : 0);
        if (c.moves) {
            ASSERT_EQ(pairs.size(), 1u);
            EXPECT_EQ(pairs[0].first, plane);
            EXPECT_TRUE(pairs[0].second->isSoffit());
            EXPECT_NEAR(pairs[0].second->getLine(3).getStart().y, 3.0, 1e-9);
        }
        for (auto& pair : pairs) {
            delete pair.second;
        }
        floor->getPicture().removeObject(plane, 0);
        delete plane;
    }
}

// Each edge of a derived polygon learns the plane edge it lies along (the
// same way, through its middle, covering nearly all of it); the others
// learn none. After the document's rebuild every soffit's eave edge names
// the plane's eave.
TEST_F(SoffitDocument, SoffitEdgesKnowThePlaneEdgesTheyLieAlong)
{
    std::unique_ptr<Roof> plane(planeOver({{0, 0}, {0, 50}, {100, 50}, {100, 0}}, {0, 50}, {100, 50}, 30.0, 100.0));
    // Lines along edge 3 ((100, 0) to (0, 0)), along edge 0 ((0, 0) to
    // (0, 50)), along edge 0 the other way, along edge 1's line but mostly
    // beyond it, and across the plane.
    polyLine derived;
    for (const auto& [a, b] : std::vector<std::pair<Location2, Location2>>{
             {{90, 0}, {10, 0}}, {{0, 10}, {0, 40}}, {{0, 40}, {0, 10}}, {{50, 50}, {250, 50}}, {{60, 50}, {90, 0}}}) {
        derived.appendEdge(new Line(pvector(a, b)));
    }
    plane->matchEdges(derived);
    const int32_t expected[] = {3, 0, -1, -1, -1};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Roof::getSourceEdge(derived.getLine(i)), expected[i]) << i;
    }
    EXPECT_EQ(plane->matchEdge(derived.getLine(0)), 3);
    EXPECT_EQ(plane->matchEdge(derived.getLine(4)), -1);
    // A stored number stands while the edge runs roughly the line's way
    // over a fifth of it: edge 2 ((100, 50) to (100, 0)) does, edge 1
    // ((0, 50) to (100, 50)) turns too far, and no plane has an edge 7.
    for (const auto& [stored, kept] : std::vector<std::pair<int32_t, int32_t>>{{2, 2}, {1, -1}, {7, -1}}) {
        Roof::setSourceEdge(derived.getLine(4), stored);
        EXPECT_EQ(plane->matchEdge(derived.getLine(4)), kept) << stored;
    }

    hipRoof();
    document.rebuildSoffits(nullptr);
    for (Roof* roof : planes(false)) {
        Roof* soffit = roof->getSoffit(0);
        ASSERT_NE(soffit, nullptr);
        int32_t eave = -1;
        for (int32_t i = 0; i < roof->numEdges(); ++i) {
            eave = roof->isEaveEdge(i) ? i : eave;
        }
        ASSERT_GE(eave, 0);
        int32_t named = 0;
        for (int32_t i = 0; i < soffit->numEdges(); ++i) {
            named += Roof::getSourceEdge(soffit->getLine(i)) == eave ? 1 : 0;
        }
        EXPECT_EQ(named, 1);
    }
}
