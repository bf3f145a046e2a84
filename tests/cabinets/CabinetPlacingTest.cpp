// Placing new cabinets against walls and neighbours, and the searches and
// connection run behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cabinets/CabinetHelpers.h"
#include "cabinets/CabinetWallFloor.h"
#include "cabinets/defCabData.h"
#include "common/ReportWatch.h"
#include "edit/CopyManager.h"
#include "edit/edit.h"
#include "shell/TovelView.h"
#include "model/FindInfo.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"

namespace {

constexpr double kPlacingNear = 1e-9;

void expectPlacedPoint(const Location2& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, kPlacingNear);
    EXPECT_NEAR(p.y, y, kPlacingNear);
}

void expectPlacedDirection(const cabinet& cab, double dx, double dy)
{
    const Vector2 d = cab.getFrontDirection();
    EXPECT_NEAR(d.dx, dx, kPlacingNear);
    EXPECT_NEAR(d.dy, dy, kPlacingNear);
}

// A cabinet put straight into the floor's list: back middle at the point,
// facing the direction (sizes in inches).
cabinet* putPlacingCabinet(CabinetWallFloor& doc, uint8_t kind, Location2 back, Vector2 d, double width = 24,
                    double depth = 24, double top = 36, double bottom = 0)
{
    auto* made = new cabinet(back, int32_t(width * 16), int32_t(depth * 16), int32_t(top * 16), int32_t(bottom * 16),
                             doc.floor);
    made->setKind(kind);
    made->setDepthLine(pvector(back, Vector2(d.dx, d.dy, depth)));
    made->setSequenceNumber(doc.floor->addCabinet(made));
    return made;
}

} // namespace

TEST(CabinetPlacing, ABaseCabinetNearAWallTurnsItsBackToItAndStandsOnItsSurface)
{
    CabinetWallFloor doc;
    Wall* wall = doc.wall({0, 0}, {120, 0});
    // The wall's surface is at y = 3; the click is 6 inches from it.
    cabinet* cab = doc.place(cabinet::kBase, {60, 9});
    ASSERT_NE(cab, nullptr);
    expectPlacedPoint(cab->getDepthLine().getStart(), 60, 3);
    expectPlacedDirection(*cab, 0, 1);
    EXPECT_EQ(cab->getNearWall(2), wall);
    EXPECT_EQ(cab->getFacingSide(2), 0);
    const auto& standing = wall->getSideCabinets(0);
    EXPECT_NE(std::find(standing.begin(), standing.end(), cab), standing.end());
    EXPECT_EQ(doc.floor->getCabinets().getAt(cab->getSequenceNumber()), cab);
    // The other side of the wall: the cabinet faces the other way.
    cabinet* other = doc.place(cabinet::kBase, {30, -9});
    ASSERT_NE(other, nullptr);
    expectPlacedPoint(other->getDepthLine().getStart(), 30, -3);
    expectPlacedDirection(*other, 0, -1);
    EXPECT_EQ(other->getFacingSide(2), 1);
}

TEST(CabinetPlacing, FarFromAWallItFacesAwayUnlinkedAndFarFromEverythingItFacesDown)
{
    CabinetWallFloor doc;
    doc.wall({0, 0}, {120, 0});
    // Two feet from the surface: more than a foot, less than 2.5 feet.
    cabinet* away = doc.place(cabinet::kBase, {20, 27});
    ASSERT_NE(away, nullptr);
    expectPlacedDirection(*away, 0, 1);
    expectPlacedPoint(away->getDepthLine().getStart(), 20, 15);
    EXPECT_EQ(away->getNearWall(2), nullptr);
    // Just over a foot from the wall's line: not put against it, but
    // centred on the click facing away.
    cabinet* overAFoot = doc.place(cabinet::kBase, {60, 20});
    ASSERT_NE(overAFoot, nullptr);
    expectPlacedDirection(*overAFoot, 0, 1);
    expectPlacedPoint(overAFoot->getDepthLine().getStart(), 60, 8);
    EXPECT_EQ(overAFoot->getNearWall(2), nullptr);
    // More than 2.5 feet from the wall and from the other cabinets, across
    // and along them.
    cabinet* far = doc.place(cabinet::kBase, {200, 200});
    ASSERT_NE(far, nullptr);
    expectPlacedDirection(*far, 0, -1);
    expectPlacedPoint(far->getDepthLine().getStart(), 200, 212);
    for (int16_t side = 0; side < 4; ++side) {
        EXPECT_EQ(far->getNearWall(side), nullptr) << side;
    }
}

TEST(CabinetPlacing, ACabinetInARoomCornerBecomesACornerCabinetWithOneLegPerWall)
{
    CabinetWallFloor doc;
    Wall* bottom = doc.wall({0, 0}, {120, 0});
    Wall* left = doc.wall({0, 0}, {0, 120});
    // Nearer the bottom wall, within the corner distance of the left one.
    cabinet* cab = doc.place(cabinet::kBase, {8.5, 8});
    ASSERT_NE(cab, nullptr);
    EXPECT_TRUE(cab->isCorner());
    // Width and depth grow by a foot and end equal.
    EXPECT_EQ(cab->getWidth(), 36 * 16);
    EXPECT_NEAR(cab->getDepthLine().getLength(), 36, kPlacingNear);
    EXPECT_FLOAT_EQ(cab->getCornerSize(), 36.0F);
    expectPlacedDirection(*cab, 0, 1);
    // The back on the bottom wall's surface, the right side on the left
    // wall's.
    expectPlacedPoint(cab->getDepthLine().getStart(), 21, 3);
    EXPECT_EQ(cab->getNearWall(2), bottom);
    EXPECT_EQ(cab->getNearWall(0), left);
}

// A niche 10 inches wide between two side walls meeting the wall behind: a
// point on its middle lies within the corner distance (9 inches) of both
// side walls, so the second side undoes the corner the first made and the
// cabinet is not placed. In a niche 2 feet wide the middle lies beyond both
// corner distances and the cabinet stands in it, no corner cabinet.
TEST(CabinetPlacing, ACabinetInANicheNarrowerThanTwoCornerDistancesIsNotPlaced)
{
    struct Case {
        double inside;
        bool placed;
    };
    for (const Case c : {Case{10, false}, Case{24, true}}) {
        SCOPED_TRACE(c.inside);
        CabinetWallFloor doc;
        // Wall lines 6 thick: the inside runs from x = 3 to 3 + inside.
        const double right = c.inside + 6;
        doc.wall({0, 0}, {right, 0});
        doc.wall({0, 0}, {0, 60});
        doc.wall({right, 0}, {right, 60});
        // A 12-inch cabinet, nearer the wall behind (2 in from its surface)
        // than the side walls: the wall behind reaches past both its ends.
        testing_support::ReportWatch watch;
        cabinet* cab = doc.place(cabinet::kBase, {right / 2, 5}, 12);
        EXPECT_EQ(cab != nullptr, c.placed);
        EXPECT_EQ(watch.countCode(272016007), c.placed ? 0 : 1);
        EXPECT_EQ(doc.floor->getCabinets().countObjects(), c.placed ? 1 : 0);
        if (cab != nullptr) {
            EXPECT_FALSE(cab->isCorner());
            expectPlacedDirection(*cab, 0, 1);
        }
    }
}

TEST(CabinetPlacing, ACabinetSqueezedBetweenTwoShrinksInWidthStepsAndFailsBelowTheMinimum)
{
    CabinetWallFloor doc;
    doc.wall({0, 0}, {200, 0});
    const defCabData* data = doc.info->getDefaultCabinetData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->getWidthIncrement(), 48);
    ASSERT_EQ(data->getMinimumWidth(), 144);
    // Two base cabinets along the wall with 20 inches between them.
    ASSERT_NE(doc.place(cabinet::kBase, {40, 9}), nullptr);
    ASSERT_NE(doc.place(cabinet::kBase, {84, 9}), nullptr);
    cabinet* squeezed = doc.place(cabinet::kBase, {62, 9});
    ASSERT_NE(squeezed, nullptr);
    // 20 inches of room: 18 inches in steps of 3.
    EXPECT_EQ(squeezed->getWidth(), 18 * 16);
    const double x = squeezed->getDepthLine().getStart().x;
    EXPECT_GE(x - 9, 52 - 1e-9);
    EXPECT_LE(x + 9, 72 + 1e-9);
    expectPlacedDirection(*squeezed, 0, 1);

    // Eight inches of room: below the 9-inch minimum.
    ASSERT_NE(doc.place(cabinet::kBase, {140, 9}), nullptr);
    ASSERT_NE(doc.place(cabinet::kBase, {172, 9}), nullptr);
    const int before = doc.floor->getCabinets().countObjects();
    testing_support::ReportWatch watch;
    EXPECT_EQ(doc.place(cabinet::kBase, {156, 9}), nullptr);
    EXPECT_EQ(watch.countCode(272016007), 1);
    EXPECT_EQ(doc.floor->getCabinets().countObjects(), before);
}

TEST(CabinetPlacing, CabinetsLineUpOnlyWithTheKindsTheirKindAllows)
{
    // Soffits only with soffits; wall cabinets never with base cabinets.
    for (uint8_t k = 0; k <= 6; ++k) {
        EXPECT_EQ(cabinet::linesUpWithKind(cabinet::kSoffit, k), k == cabinet::kSoffit) << int(k);
        EXPECT_EQ(cabinet::linesUpWithKind(k, cabinet::kSoffit), k == cabinet::kSoffit) << int(k);
    }
    EXPECT_FALSE(cabinet::linesUpWithKind(cabinet::kWall, cabinet::kBase));
    EXPECT_FALSE(cabinet::linesUpWithKind(cabinet::kBase, cabinet::kWall));

    CabinetWallFloor doc;
    // A base cabinet facing +x, far from any wall.
    putPlacingCabinet(doc, cabinet::kBase, {100, 100}, Vector2(1, 0));
    // A wall cabinet beside it does not take its direction; a full-height
    // one does.
    cabinet* wallCab = doc.place(cabinet::kWall, {112, 130}, 24, 12, 84, 54);
    ASSERT_NE(wallCab, nullptr);
    expectPlacedDirection(*wallCab, 0, -1);
    cabinet* tall = doc.place(cabinet::kFullHeight, {112, 60}, 24, 24, 84, 0);
    ASSERT_NE(tall, nullptr);
    expectPlacedDirection(*tall, 1, 0);
    cabinet* soffit = doc.place(cabinet::kSoffit, {112, 70}, 24, 24, 108, 84);
    ASSERT_NE(soffit, nullptr);
    expectPlacedDirection(*soffit, 0, -1);
}

TEST(CabinetConnection, TheBackAttachesWithinTheSizeIncrementPlusAThousandth)
{
    struct Case {
        double gap;
        bool attaches;
    };
    for (const Case c : {Case{3.0005, true}, Case{3.002, false}, Case{0.0, true}}) {
        CabinetWallFloor doc;
        Wall* wall = doc.wall({0, 0}, {120, 0});
        cabinet* cab = putPlacingCabinet(doc, cabinet::kBase, {60, 3 + c.gap}, Vector2(0, 1));
        cab->update();
        EXPECT_EQ(cab->getNearWall(2) == wall, c.attaches) << c.gap;
        // Not being placed: it stays where it is.
        EXPECT_NEAR(cab->getDepthLine().getStart().y, 3 + c.gap, kPlacingNear) << c.gap;
    }
}

TEST(CabinetConnection, WithAReachACabinetNearerThanTheWallBeyondItIsStillFound)
{
    // The back of a cabinet (y = 100, facing down) looks up at the front of
    // another 200 away; the second case puts a wall 300 away behind it. A
    // reach of 30 passes over cabinets that far, unless a wall beyond the
    // reach is the alternative.
    struct Case {
        const char* what;
        bool wall;
        bool foundWithReach;
    };
    for (const Case c : {Case{"no wall", false, false}, Case{"a wall beyond", true, true}}) {
        SCOPED_TRACE(c.what);
        CabinetWallFloor doc;
        if (c.wall) {
            doc.wall({0, 403}, {120, 403});
        }
        cabinet* near = putPlacingCabinet(doc, cabinet::kBase, {60, 100}, Vector2(0, -1));
        cabinet* far = putPlacingCabinet(doc, cabinet::kBase, {60, 324}, Vector2(0, -1));
        lobject* all[4];
        double allGaps[4];
        int16_t allSides[4];
        near->findAgainstObjects(all, allGaps, allSides);
        ASSERT_EQ(all[2], far);
        EXPECT_NEAR(allGaps[2], 200.0, 1e-9);
        lobject* within[4];
        double withinGaps[4];
        int16_t withinSides[4];
        near->findAgainstObjects(within, withinGaps, withinSides, 30.0);
        if (c.foundWithReach) {
            EXPECT_EQ(within[2], far);
            EXPECT_EQ(withinGaps[2], allGaps[2]);
            EXPECT_EQ(withinSides[2], allSides[2]);
        } else {
            EXPECT_EQ(within[2], nullptr);
        }
    }
}

TEST(CabinetConnection, AnEndPushedIntoANeighbourCountsAsTouching)
{
    struct Case {
        double x;
        double after;
    };
    // Facing +y, side 0 (right) lies towards -x. Three inches apart, the
    // new cabinet is lined up with its neighbour; reaching 3.5 inches into
    // it (more than the 3-inch tolerance) it counts as touching and stays.
    for (const Case c : {Case{127, 124}, Case{120.5, 120.5}}) {
        CabinetWallFloor doc;
        cabinet* first = putPlacingCabinet(doc, cabinet::kBase, {100, 100}, Vector2(0, 1));
        cabinet* second = putPlacingCabinet(doc, cabinet::kBase, {c.x, 100}, Vector2(0, 1));
        second->setCabinetFlags(second->getCabinetFlags() | cabinet::kBeingPlaced);
        second->reconnect();
        EXPECT_EQ(second->getNearWall(0), first) << c.x;
        EXPECT_EQ(first->getNearWall(1), second) << c.x;
        EXPECT_EQ(first->getFacingSide(1), 0) << c.x;
        expectPlacedPoint(second->getDepthLine().getStart(), c.after, 100);
    }
}

TEST(CabinetConnection, BaseCabinetsJoinFullHeightOnesSideBySideButNeverWallCabinets)
{
    struct Case {
        uint8_t kind;
        double bottom;
        bool joins;
    };
    for (const Case c : {Case{cabinet::kFullHeight, 0, true}, Case{cabinet::kBase, 0, true},
                         Case{cabinet::kWall, 0, false}}) {
        CabinetWallFloor doc;
        cabinet* base = putPlacingCabinet(doc, cabinet::kBase, {100, 100}, Vector2(0, 1));
        cabinet* other = putPlacingCabinet(doc, c.kind, {76, 100}, Vector2(0, 1), 24, 24, 84, c.bottom);
        other->update();
        base->update();
        // Facing +y, the base cabinet's right side (0) lies towards -x.
        EXPECT_EQ(base->getNearWall(0) == other, c.joins) << int(c.kind);
        EXPECT_EQ(other->getNearWall(1) == base, c.joins) << int(c.kind);
    }
}

TEST(CabinetConnection, OfTwoWallsEquallyNearTheOneParallelToTheProbeWins)
{
    // The probe runs up the y axis; both walls lie on its side 0 (-x).
    const pvector probe(Location2(0, 0), Location2(0, 24));
    const double slope = -10.0 / 24.0;
    auto oblique = [&](CabinetWallFloor& doc, double nearX) {
        // Crossing y = 0 at nearX and running away from the probe; it
        // crosses the parallel wall, and stays as drawn.
        return doc.wall({nearX - 10 * slope, -10}, {nearX + 34 * slope, 34}, false);
    };
    struct Case {
        double obliqueAt;
        bool obliqueFirst;
        bool parallelWins;
    };
    // Nearer by more than the tie, the oblique wall wins over a parallel
    // one found before it.
    for (const Case c : {Case{-9.995, true, true}, Case{-9.995, false, true}, Case{-9.98, false, false}}) {
        CabinetWallFloor doc;
        Wall* first = nullptr;
        Wall* parallel = nullptr;
        if (c.obliqueFirst) {
            first = oblique(doc, c.obliqueAt);
            parallel = doc.wall({-10, -50}, {-10, 50}, false);
        } else {
            parallel = doc.wall({-10, -50}, {-10, 50}, false);
            first = oblique(doc, c.obliqueAt);
        }
        cabinet probeCabinet;
        const FindNearestWallsHelper found(probe, probeCabinet, *doc.floor);
        EXPECT_EQ(found.wall[0] == parallel, c.parallelWins) << c.obliqueAt << " " << c.obliqueFirst;
        EXPECT_EQ(found.wall[0] == first, !c.parallelWins) << c.obliqueAt << " " << c.obliqueFirst;
        EXPECT_EQ(found.wall[1], nullptr);
    }
}

// The creation helper keeps what each side touched for the position it was
// taken at: turning the cabinet about the start of its depth line or giving
// it another depth keeps the old gaps; moving the start or changing the
// width searches again.
TEST(CabinetConnection, TheCreationSnapshotFollowsTheStartAndWidthButNotATurnOrTheDepth)
{
    CabinetWallFloor doc;
    doc.wall({0, 0}, {120, 0});
    doc.wall({0, 0}, {0, 120});
    // Facing +y, back 2 in off the surface y = 3, side 0 (towards -x) 5 in
    // off the surface x = 3.
    cabinet* cab = putPlacingCabinet(doc, cabinet::kBase, {20, 5}, Vector2(0, 1));
    CabinetCreationHelper helper(cab);
    ASSERT_NEAR(helper.getGap(2), 2.0, 1e-9);
    ASSERT_NEAR(helper.getGap(0), 5.0, 1e-9);
    struct Step {
        const char* what;
        Vector2 direction;
        double depth;
        Location2 start;
        double width;
        double back;
        double right;
    };
    const Step steps[] = {
        {"turned a quarter about the start", Vector2(1, 0), 24, {20, 5}, 24, 2, 5},
        {"turned back, 30 deep", Vector2(0, 1), 30, {20, 5}, 24, 2, 5},
        {"the start moved 1 in up", Vector2(0, 1), 30, {20, 6}, 24, 3, 5},
        {"20 in wide", Vector2(0, 1), 30, {20, 6}, 20, 3, 7},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        cab->setDepthLine(pvector(s.start, Vector2(s.direction.dx, s.direction.dy, s.depth)));
        cab->setWidth(int32_t(s.width * 16));
        EXPECT_NEAR(helper.getGap(2), s.back, 1e-9);
        EXPECT_NEAR(helper.getGap(0), s.right, 1e-9);
    }
}

TEST(CabinetConnection, AWallWhollyOppositeACabinetCrossesNeitherPerpendicularAndIsNotFound)
{
    CabinetWallFloor doc;
    // A 12-inch wall beside a 24-deep cabinet, within its depth.
    doc.wall({-10, 6}, {-10, 18});
    const pvector probe(Location2(0, 0), Location2(0, 24));
    cabinet probeCabinet;
    const FindNearestWallsHelper found(probe, probeCabinet, *doc.floor);
    EXPECT_EQ(found.wall[0], nullptr);
    EXPECT_EQ(found.wall[1], nullptr);
}

// Stored link numbers that name no wall, or a cabinet that does not name
// this one back, leave the side standing against nothing when the links
// are made again (as after reading a plan).
TEST(CabinetConnection, StoredLinksNamingNothingAreReleased)
{
    CabinetWallFloor doc;
    Wall* wall = doc.wall({0, 0}, {120, 0});
    cabinet* first = doc.place(cabinet::kBase, {30, 9});
    cabinet* second = doc.place(cabinet::kBase, {54, 9});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->getNearWall(2), wall);
    ASSERT_EQ(first->getNearWall(1), second);
    ASSERT_EQ(first->getFacingSide(1), 0);
    // The numbers a plan file gives them: the wall's slot, and 10000 plus
    // the slot of the cabinet each side stands against.
    first->setAgainstSeq(2, 0);
    first->setAgainstSeq(1, 10000 + second->getSequenceNumber());
    second->setAgainstSeq(0, 10000 + first->getSequenceNumber());
    first->linkAgainstObjects();
    second->linkAgainstObjects();
    EXPECT_EQ(first->getNearWall(2), wall) << "numbers that name their objects keep them";
    EXPECT_EQ(first->getNearWall(1), second);
    EXPECT_EQ(second->getNearWall(0), first);
    first->setAgainstSeq(2, 7);
    first->setAgainstSeq(1, 10000 + 9);
    first->linkAgainstObjects();
    EXPECT_EQ(first->getNearWall(2), nullptr);
    EXPECT_EQ(first->getNearWall(1), nullptr);
    // The second still names the first on its side 0, but the first's side
    // 1 no longer names it back.
    second->linkAgainstObjects();
    EXPECT_EQ(second->getNearWall(0), nullptr);
}

// A cabinet pasted alone at a point is placed there as a new one of its
// kind: against the wall it lands near, its width kept; pasted where it was
// copied (no point), it stays as it is.
TEST(CabinetPlacing, ACabinetPastedNearAWallIsPlacedAgainstItAndOneKeptInPlaceStays)
{
    CabinetWallFloor doc;
    Wall* wall = doc.wall({0, 0}, {120, 0});
    // Turned away from the wall, its centre where the paste put it, 6
    // inches from the wall's surface.
    cabinet* pasted = putPlacingCabinet(doc, cabinet::kBase, {60, 21}, Vector2(0, -1, 1), 30);
    pasteInfo info;
    info.destPlan = doc.floor;
    info.clickPoint = Location2(60, 9);
    pasted->paste(info);
    expectPlacedPoint(pasted->getDepthLine().getStart(), 60, 3);
    expectPlacedDirection(*pasted, 0, 1);
    EXPECT_EQ(pasted->getNearWall(2), wall);
    EXPECT_EQ(pasted->getWidth(), 30 * 16);
    EXPECT_FALSE(pasted->hasOption(cabinet::kBeingPlaced));

    // One the paste left elsewhere (the middle of what was copied need not
    // be its centre) is moved to the click first.
    cabinet* aside = putPlacingCabinet(doc, cabinet::kBase, {200, 100}, Vector2(0, -1, 1), 30);
    pasteInfo moved;
    moved.destPlan = doc.floor;
    moved.clickPoint = Location2(150, 60);
    aside->paste(moved);
    expectPlacedPoint(aside->getDepthLine().getStart(), 150, 72);
    expectPlacedDirection(*aside, 0, -1);

    cabinet* kept = putPlacingCabinet(doc, cabinet::kBase, {60, 121}, Vector2(0, -1, 1), 30);
    pasteInfo inPlace;
    inPlace.destPlan = doc.floor;
    kept->paste(inPlace);
    expectPlacedPoint(kept->getDepthLine().getStart(), 60, 121);
    expectPlacedDirection(*kept, 0, -1);
}

// Cabinets pasted together stand against the walls and the cabinets where
// they land, as a cabinet pasted alone does; they keep their places.
TEST(CabinetPlacing, CabinetsPastedTogetherStandAgainstTheWallAndEachOther)
{
    CabinetWallFloor doc;
    Wall* wall = doc.wall({0, 0}, {240, 0});
    cabinet* left = doc.place(cabinet::kBase, {60, 9});
    cabinet* right = doc.place(cabinet::kBase, {84, 9});
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    ASSERT_EQ(left->getAgainstWall(2), wall);
    TovelView view;
    view.setBasePlanPtr(doc.floor);
    CopyManager& manager = CopyManager::getInstance();
    manager.clear();
    {
        edit controller(view);
        controller.selectObjects({left, right});
        ASSERT_TRUE(manager.copy(controller));
    }
    pasteInfo info;
    info.destPlan = doc.floor;
    info.view = &view;
    // The middle of what was copied lands 120 inches farther along the wall.
    info.clickPoint = Location2(192, 15.5);
    std::vector<lobject*> pasted;
    ASSERT_TRUE(manager.paste(info, pasted));
    manager.clear();
    ASSERT_EQ(pasted.size(), 2u);
    auto* first = dynamic_cast<cabinet*>(pasted[0]);
    auto* second = dynamic_cast<cabinet*>(pasted[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each is held once, in the floor's cabinet list, which deletes it.
    for (cabinet* box : {first, second}) {
        EXPECT_FALSE(doc.floor->holdsObject(box));
        ASSERT_GE(box->getSequenceNumber(), 0);
        EXPECT_EQ(doc.floor->getCabinets().getAt(box->getSequenceNumber()), box);
    }
    expectPlacedPoint(first->getDepthLine().getStart(), 180, 3);
    expectPlacedPoint(second->getDepthLine().getStart(), 204, 3);
    for (cabinet* box : {first, second}) {
        EXPECT_EQ(box->getAgainstWall(2), wall);
        EXPECT_EQ(box->getNearWall(2), wall);
    }
    bool besideEachOther = false;
    for (int side = 0; side < 2; ++side) {
        besideEachOther = besideEachOther || (first->getAgainstCabinet(side) == second &&
                                              second->getAgainstCabinet(1 - side) == first);
    }
    EXPECT_TRUE(besideEachOther);
}

// A click picks a cabinet: inside its outline before the wall behind it,
// just outside it by its distance from the outline, farther off not at all.
TEST(CabinetPlacing, AClickInsideACabinetPicksItBeforeTheWallBehind)
{
    CabinetWallFloor doc;
    Wall* wall = doc.wall({0, 0}, {120, 0});
    cabinet* cab = doc.place(cabinet::kBase, {60, 9});
    ASSERT_NE(cab, nullptr);
    const std::shared_ptr<layerSet> layers = doc.floor->getLayerSet();
    struct Case {
        Location2 at;
        const lobject* first;
        double distance;
    };
    const Case cases[] = {
        {{60, 15}, cab, 0.0},   // in the middle
        {{50, 4}, cab, 0.0},    // inside, an inch from the wall's surface
        {{60, 28.5}, cab, 1.5}, // in front of it
        {{73, 20}, cab, 1.0},   // beside it
        {{60, 1}, wall, -1.0},  // in the wall behind it
        {{60, 40}, nullptr, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        FindInfo info(2.0);
        info.mLayerSet = layers.get();
        info.mPoint = c.at;
        doc.floor->findObjects(info);
        if (c.first == nullptr) {
            for (const FindInfoResult& hit : info.getResults()) {
                EXPECT_NE(hit.mObject, cab);
            }
            continue;
        }
        ASSERT_FALSE(info.getResults().empty());
        EXPECT_EQ(info.getResults().front().mObject, c.first);
        if (c.first == cab) {
            EXPECT_NEAR(info.getResults().front().mDistance, c.distance, 1e-9);
        }
    }
}

// A cabinet or fixture the plan has drawn carries its outline into the copy.
// Pasted alone by a click far from the original, the copy stands with its
// centre at the click, facing as before; clicked 6 inches from a wall, it
// stands against the wall. The original stays where it was.
TEST(CabinetPlacing, ACabinetOrFixturePastedAloneStandsAtTheClickOrAgainstTheWallNearIt)
{
    struct Case {
        const char* what;
        bool fixture;
        Location2 click;
        Location2 start;
        bool againstWall;
    };
    // The originals stand with their backs' middle at (60, 80), facing
    // (0, -1), 24 deep; the wall's surface runs along y = 157.
    const Case cases[] = {
        {"a base cabinet far from everything", false, {170, 68}, {170, 80}, false},
        {"a fixture far from everything", true, {170, 68}, {170, 80}, false},
        {"a base cabinet near the wall", false, {170, 145}, {170, 157}, true},
        {"a fixture near the wall", true, {170, 145}, {170, 157}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CabinetWallFloor doc;
        Wall* wall = doc.wall({0, 160}, {240, 160});
        cabinet* original = nullptr;
        std::unique_ptr<baseSymbol> crate;
        if (c.fixture) {
            crate = std::make_unique<baseSymbol>(&doc.document);
            crate->setDimension(0, 36);
            crate->setDimension(1, 24);
            crate->setDimension(2, 30);
            crate->setName("Crate");
            original = SymbolObject::createAt(nullptr, doc.floor, {60, 80}, *crate);
            ASSERT_NE(original, nullptr);
            original->initForPlan(doc.floor, doc.floor);
        } else {
            original = putPlacingCabinet(doc, cabinet::kBase, {60, 80}, Vector2(0, -1, 1), 36);
        }
        original->update();
        // Drawing the plan builds the outline that the copy takes along.
        ASSERT_NE(original->getPlanOutline(), nullptr);
        TovelView view;
        view.setBasePlanPtr(doc.floor);
        CopyManager& manager = CopyManager::getInstance();
        manager.clear();
        {
            edit controller(view);
            controller.selectObjects({original});
            ASSERT_TRUE(manager.copy(controller));
        }
        pasteInfo info;
        info.destPlan = doc.floor;
        info.view = &view;
        info.clickPoint = c.click;
        std::vector<lobject*> pasted;
        ASSERT_TRUE(manager.paste(info, pasted));
        manager.clear();
        ASSERT_EQ(pasted.size(), 1u);
        auto* copy = dynamic_cast<cabinet*>(pasted.front());
        ASSERT_NE(copy, nullptr);
        EXPECT_NEAR(copy->getDepthLine().getStart().x, c.start.x, 1e-6);
        EXPECT_NEAR(copy->getDepthLine().getStart().y, c.start.y, 1e-6);
        expectPlacedDirection(*copy, 0, -1);
        EXPECT_EQ(copy->getAgainstWall(2), c.againstWall ? wall : nullptr);
        EXPECT_EQ(copy->getWidth(), 36 * 16);
        expectPlacedPoint(original->getDepthLine().getStart(), 60, 80);
        expectPlacedDirection(*original, 0, -1);
    }
}
