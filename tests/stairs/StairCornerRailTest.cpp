// Where two flights meet at a landing, their handrails meet: round the
// corner where the flights' edges of the landing meet, and through the
// landing's own rail across the gap between flights side by side. Read off
// the rail tops of the floor's 3D model in plan, and off the materials list.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "cad/picture.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "stairs/RailTops.h"
#include "stairs/StairFlights.h"
#include "stairs/StairJunction.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/RailTransition.h"

namespace {

constexpr int32_t kHandrailPart = 58;
constexpr int32_t kLandingRailPart = 59;

// Floors 1 and 2 and two 36-wide flights on floor 1 joined by a landing
// made where they meet, both railed on both sides.
struct CornerStair : TwoFloors {
    stairSection* lower = nullptr;
    stairSection* upper = nullptr;
    landing* platform = nullptr;

    // Balusters of the width (fine units) keep the rails that far in
    // from the flights' sides and the landing's edges.
    CornerStair(const std::vector<Location2>& lowerPoints, const std::vector<Location2>& upperPoints,
                const Location2& click, bool newels = false, int16_t balusters = 0)
        : TwoFloors(109.125)
    {
        lower = &add(walkedFlight(lowerPoints));
        upper = &add(walkedFlight(upperPoints));
        for (stairSection* flight : {lower, upper}) {
            flight->setOptionBit(stairSection::kFlagBottomNewels, newels);
            if (balusters > 0) {
                flight->fields().balusterWidth = balusters;
            }
        }
        platform = makeJunctionAt(kDrawStairsMode, click, first->getPicture(), &document);
        if (platform != nullptr) {
            lower->updateStaircase(&document);
        }
    }
    bool made() const
    {
        return platform != nullptr && lower->getLandingAt(1) == platform && upper->getLandingAt(0) == platform;
    }
};

// The rail tops in the floor's 3D model, in plan, each with its owner: the
// flights' handrails and the landing's rails and newels, faces looking up.
struct RailTop {
    const lobject* owner = nullptr;
    std::vector<Location2> outline;
};
std::vector<RailTop> railTopsIn(plan3D& model)
{
    std::vector<RailTop> tops;
    for (const auto& face : model.getFaces()) {
        if (face == nullptr || face->getUnitNormal().dz < 0.5) {
            continue;
        }
        const bool handrail = face->mKind == kHandrailPart && dynamic_cast<stairSection*>(face->getOwnerObject());
        const bool landingRail = face->mKind == kLandingRailPart && dynamic_cast<landing*>(face->getOwnerObject());
        if (!handrail && !landingRail) {
            continue;
        }
        RailTop top{face->getOwnerObject(), {}};
        for (const Location3& p : face->getVertices()) {
            top.outline.emplace_back(p.x, p.y);
        }
        tops.push_back(top);
    }
    return tops;
}

// Their outlines, of one owner only when given.
std::vector<std::vector<Location2>> outlinesOf(const std::vector<RailTop>& tops, const lobject* only = nullptr)
{
    std::vector<std::vector<Location2>> outlines;
    for (const RailTop& top : tops) {
        if (only == nullptr || top.owner == only) {
            outlines.push_back(top.outline);
        }
    }
    return outlines;
}

std::vector<RailTop> railTopsOf(plan& floor, Document& document)
{
    plan3D model(&floor, document.getGenInfo());
    model.build(nullptr);
    return railTopsIn(model);
}

std::vector<std::vector<Location2>> railTops(plan& floor, Document& document)
{
    return outlinesOf(railTopsOf(floor, document));
}

// The length of handrail (in) the landing lists.
int32_t listedRailLength(landing& platform)
{
    matList list;
    platform.addMaterialListItems(list);
    int32_t rail = 0;
    for (const matRecord& row : list.rows(16)) {
        rail += row.getItemNumber() == 121 ? row.getCount() : 0;
    }
    return rail;
}

int covering(const std::vector<std::vector<Location2>>& tops, const Location2& point)
{
    return railTopsCovering(tops, point);
}

// Every point of a grid over the square of the rail's width about the
// corner lies under exactly one rail top, but for the points within a
// hair of the mitre line (the diagonal the rails are cut on).
void expectCornerClosed(const std::vector<std::vector<Location2>>& tops, const Location2& corner, double h,
                        const Location2& mitre, const char* where)
{
    int wrong = 0;
    for (int i = -9; i <= 9; ++i) {
        for (int j = -9; j <= 9; ++j) {
            const Location2 p(corner.x + h * i / 10.0, corner.y + h * j / 10.0);
            const double off = (p.x - corner.x) * mitre.y - (p.y - corner.y) * mitre.x;
            if (std::fabs(off) < 0.03) {
                continue;
            }
            const int n = covering(tops, p);
            if (n != 1) {
                ++wrong;
                ADD_FAILURE() << where << ": (" << p.x << ", " << p.y << ") under " << n << " rail tops";
                if (wrong > 5) {
                    return;
                }
            }
        }
    }
}

} // namespace

TEST(StairCornerRail, AtAnLTurnTheTwoFlightsRailsMeetOnTheCornersMitre)
{
    const UnitSystemGuard imperial(false);
    // The lower flight comes in along y = 0 to the landing's edge x = 105;
    // the upper leaves north from its edge y = 18. Their edges meet at
    // (105, 18), where the flights' rails on side 0 cross.
    CornerStair stair({{0, 0}, {105, 0}}, {{123, 18}, {123, 123}}, {123, 0});
    ASSERT_TRUE(stair.made());
    const stairSection::TreadRailLine in = stair.lower->getTreadRailLine(stair.lower->fields().numTreads - 1, 0);
    const stairSection::TreadRailLine out = stair.upper->getTreadRailLine(0, 0);
    ASSERT_TRUE(in.valid && out.valid);
    const Location2 corner(out.start.x, in.end.y);
    ASSERT_GT(corner.x, in.end.x + 0.1) << "the rails would meet without a joint";
    const auto tops = railTops(*stair.first, stair.document);
    const double h = stair.lower->getHandrailWidth() / 2.0;
    expectCornerClosed(tops, corner, h, Location2(-std::sqrt(0.5), std::sqrt(0.5)), "the inner corner");
    // Both rails end there in a piece made at the corner.
    const RailTransition* arriving = stair.lower->getRailTransitions().get(RailTransition::tableIndex(1, 0));
    const RailTransition* leaving = stair.upper->getRailTransitions().get(RailTransition::tableIndex(0, 0));
    ASSERT_NE(arriving, nullptr);
    ASSERT_NE(leaving, nullptr);
    EXPECT_NE(arriving->getFlags() & RailTransition::kLandingCorner, 0);
    EXPECT_NEAR(arriving->getPoints().back().x, corner.x, 1e-9);
    EXPECT_NEAR(leaving->getPoints().front().y, corner.y, 1e-9);
    // The outer rails run on into the landing's: the flight's side 1 rails
    // meet its rails along the far sides end to end.
    const stairSection::TreadRailLine farIn = stair.lower->getTreadRailLine(stair.lower->fields().numTreads - 1, 1);
    const stairSection::TreadRailLine farOut = stair.upper->getTreadRailLine(0, 1);
    for (const Location2& p : {Location2(farIn.end.x + 0.3, farIn.end.y), Location2(farIn.end.x - 0.3, farIn.end.y),
                               Location2(farOut.start.x, farOut.start.y - 0.3),
                               Location2(farOut.start.x, farOut.start.y + 0.3)}) {
        EXPECT_EQ(covering(tops, p), 1) << "(" << p.x << ", " << p.y << ")";
    }
}

TEST(StairCornerRail, ACornerOnTheSideWithoutARailingGetsNoJointNorHandsItToTheFarSide)
{
    const UnitSystemGuard imperial(false);
    CornerStair stair({{0, 0}, {105, 0}}, {{123, 18}, {123, 123}}, {123, 0});
    ASSERT_TRUE(stair.made());
    for (stairSection* flight : {stair.lower, stair.upper}) {
        flight->setOptionBit(stairSection::kFlagRailing0, false);
    }
    stair.platform->buildRailings(nullptr, nullptr, nullptr);
    for (const int side : {0, 1}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(stair.lower->getRailTransitions().get(RailTransition::tableIndex(1, int16_t(side))), nullptr);
        EXPECT_EQ(stair.upper->getRailTransitions().get(RailTransition::tableIndex(0, int16_t(side))), nullptr);
    }
}

TEST(StairCornerRail, FlightsSideBySideJoinTheirRailsToTheLandingsRailAcrossTheGapBetween)
{
    const UnitSystemGuard imperial(false);
    // The lower flight comes in along y = 0, the upper leaves back along
    // y = -50; between them a gap of 14 in (y = -32 to -18) on the
    // landing's edge x = 105. Balusters 10 in wide: the rails run 5 in
    // inside the flights' sides and the landing's edges, so the landing's
    // rail across the gap (x = 110) meets the flights' inner rails (y = -13
    // and y = -37) 5 in out on the landing.
    CornerStair stair({{0, 0}, {105, 0}}, {{105, -50}, {0, -50}}, {123, -25}, false, 160);
    ASSERT_TRUE(stair.made());
    const stairSection::TreadRailLine in = stair.lower->getTreadRailLine(stair.lower->fields().numTreads - 1, 1);
    const stairSection::TreadRailLine out = stair.upper->getTreadRailLine(0, 1);
    ASSERT_TRUE(in.valid && out.valid);
    ASSERT_NEAR(in.end.y, -13.0, 1e-9);
    ASSERT_NEAR(out.start.y, -37.0, 1e-9);
    const auto tops = railTops(*stair.first, stair.document);
    const double h = stair.lower->getHandrailWidth() / 2.0;
    const double r = std::sqrt(0.5);
    expectCornerClosed(tops, Location2(110, -13), h, Location2(r, r), "where the lower flight's rail meets");
    expectCornerClosed(tops, Location2(110, -37), h, Location2(-r, r), "where the upper flight's rail meets");
    // Between the joints the rails run on: on the flights' lines out onto
    // the landing and along the gap.
    for (const Location2& p : {Location2(107, -13), Location2(107, -37), Location2(110, -25)}) {
        EXPECT_EQ(covering(tops, p), 1) << "(" << p.x << ", " << p.y << ")";
    }

    // The landing lists its rails by their lengths: 36 along the top and
    // the bottom edges (from the flights' outer rails, 5 in in, to the far
    // corner's rail), 76 along the far edge and 24 across the gap, from
    // joint to joint.
    EXPECT_EQ(listedRailLength(*stair.platform), 31 + 76 + 31 + 24);
}

TEST(StairCornerRail, WithNewelPostsTheCornerGetsANewelAndTheLeavingFlightsRailStartsAtItsFace)
{
    const UnitSystemGuard imperial(false);
    CornerStair stair({{0, 0}, {105, 0}}, {{123, 18}, {123, 123}}, {123, 0}, true);
    ASSERT_TRUE(stair.made());
    const stairSection::TreadRailLine in = stair.lower->getTreadRailLine(stair.lower->fields().numTreads - 1, 0);
    const stairSection::TreadRailLine out = stair.upper->getTreadRailLine(0, 0);
    const Location2 corner(out.start.x, in.end.y);
    double railLength = 0.0;
    int32_t balustersBefore = 0;
    int32_t newelsCounted = 0;
    std::array<int32_t, 2> open{};
    stair.upper->countRailingParts(railLength, balustersBefore, newelsCounted, open);
    const std::vector<RailTop> all = railTopsOf(*stair.first, stair.document);
    const auto newels = outlinesOf(all, stair.platform);
    // The newel, 2 in square, stands on the corner.
    const double half = stair.upper->fields().newelWidth / 16.0 / 2.0;
    ASSERT_NEAR(half, 1.0, 1e-9);
    for (const Location2& p : {Location2(corner.x - 0.9, corner.y - 0.9), Location2(corner.x + 0.9, corner.y + 0.9),
                               corner}) {
        EXPECT_EQ(covering(newels, p), 1) << "(" << p.x << ", " << p.y << ")";
    }
    EXPECT_EQ(covering(newels, Location2(corner.x, corner.y + 1.2)), 0);
    // The flight leaving the landing holds how far back (here: on) its rail
    // starts, to the newel's face, and its side's link bit.
    const int16_t offset = stair.upper->fields().railingSide[0];
    EXPECT_EQ(offset, int16_t(std::lround(-(corner.y - out.start.y) * 16.0 - half * 16.0)));
    EXPECT_EQ(offset, -7);
    EXPECT_NE(stair.upper->fields().linkFlags & 0x1u, 0u);
    EXPECT_EQ(stair.upper->fields().linkFlags & 0x2u, 0u);
    EXPECT_EQ(stair.lower->fields().linkFlags & 0x3u, 0u) << "the arriving flight got a link bit";
    // The newel takes the place of the first baluster on the linked side.
    int32_t balusters = 0;
    stair.upper->countRailingParts(railLength, balusters, newelsCounted, open);
    EXPECT_EQ(balusters, balustersBefore - 1);
    // Its rail starts there.
    const auto handrail = outlinesOf(all, stair.upper);
    double from = 1e300;
    for (const auto& outline : handrail) {
        for (const Location2& p : outline) {
            if (std::fabs(p.x - corner.x) < 2.0) {
                from = std::min(from, p.y);
            }
        }
    }
    EXPECT_NEAR(from, out.start.y - offset / 16.0, 1e-6);
    // The materials list counts the newel: besides it, the landing's rail
    // along its far side (x = 141) has one where it stops at the upper
    // flight, the one along the bottom (y = -18) one where it turns from
    // the far side and one where it stops at the lower flight.
    matList list;
    stair.platform->addMaterialListItems(list);
    int32_t posts = 0;
    for (const matRecord& row : list.rows(16)) {
        posts += row.getItemNumber() == 181 ? row.getCount() : 0;
    }
    EXPECT_EQ(posts, 3 + 1);
}

TEST(StairCornerRail, ASavedAndReopenedPlanMeetsItsRailsAtTheCornerAgain)
{
    testing_support::PreferencesGuard preferences;
    const UnitSystemGuard imperial(false);
    const std::filesystem::path folder = testing_support::makeTempFolder("stair-corner-rails");
    for (const bool newels : {false, true}) {
        SCOPED_TRACE(newels ? "with newels" : "joined");
        CornerStair stair({{0, 0}, {105, 0}}, {{123, 18}, {123, 123}}, {123, 0}, newels);
        ASSERT_TRUE(stair.made());
        const stairSection::TreadRailLine in = stair.lower->getTreadRailLine(stair.lower->fields().numTreads - 1, 0);
        const stairSection::TreadRailLine out = stair.upper->getTreadRailLine(0, 0);
        const Location2 corner(out.start.x, in.end.y);
        const auto built = railTops(*stair.first, stair.document);
        const StairSectionFields saved = stair.upper->fields();
        const std::filesystem::path file = folder / (newels ? "newels.plan" : "joined.plan");
        ASSERT_EQ(stair.document.saveToFile(file.string(), true), 0);

        std::shared_ptr<Document> opened;
        ASSERT_TRUE(openDocument(file.string(), opened));
        plan* floor = opened->getFloorPlan(1);
        ASSERT_NE(floor, nullptr);
        stairSection* upper = nullptr;
        auto objects = floor->getPicture().getObjectList().objects();
        while (lobject* object = objects.next()) {
            auto* section = dynamic_cast<stairSection*>(object);
            if (section != nullptr && section->getLandingAt(0) != nullptr) {
                upper = section;
            }
        }
        ASSERT_NE(upper, nullptr);
        EXPECT_EQ(upper->fields().railingSide, saved.railingSide);
        EXPECT_EQ(upper->fields().linkFlags, saved.linkFlags);
        const auto reopened = railTops(*floor, *opened);
        const double h = upper->getHandrailWidth() / 2.0;
        if (!newels) {
            expectCornerClosed(reopened, corner, h, Location2(-std::sqrt(0.5), std::sqrt(0.5)), "reopened");
        }
        for (int i = -9; i <= 9; i += 3) {
            for (int j = -9; j <= 9; j += 3) {
                const Location2 p(corner.x + h * i / 10.0, corner.y + h * j / 10.0);
                EXPECT_EQ(covering(reopened, p), covering(built, p)) << "(" << p.x << ", " << p.y << ")";
            }
        }
    }
}

TEST(StairRailPieces, ABuildDropsThePiecesLeadingOntoALandingThatIsGoneButKeepsThoseTheStairMadeForADoor)
{
    const UnitSystemGuard imperial(false);
    const Location3 bend[] = {Location3(105, 17, 86), Location3(106, 17, 86)};
    const struct {
        const char* name;
        uint16_t flags;
        bool landingNewels;
        bool kept;
    } cases[] = {
        {"a corner piece", RailTransition::kLandingCorner, true, false},
        {"a door's piece", RailTransition::kStairOwn | RailTransition::kDoorEnd, true, true},
        {"a door's piece without landing newels", RailTransition::kStairOwn | RailTransition::kDoorEnd, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoFloors floors(109.125);
        stairSection& flight = floors.add(walkedFlight({{0, 0}, {105, 0}}));
        flight.updateStaircase(&floors.document);
        for (const int flag : {35, 37}) {
            flight.setOptionBit(flag, c.landingNewels);
        }
        auto* piece = new RailTransition(&flight, 1, 0, bend, 2);
        piece->setFlags(c.flags);
        flight.fields().railingSide = {-7, 3};
        flight.fields().linkFlags |= 0x5u;
        plan3D model(floors.first, floors.document.getGenInfo());
        ASSERT_GT(flight.build3D(&model), 0);
        EXPECT_EQ(flight.getRailTransitions().get(RailTransition::tableIndex(1, 0)) != nullptr, c.kept);
        // Without a landing at its start the flight keeps no corner values.
        EXPECT_EQ(flight.fields().railingSide[0], 0);
        EXPECT_EQ(flight.fields().railingSide[1], 0);
        EXPECT_EQ(flight.fields().linkFlags & 0xFu, 0u);
    }
}

TEST(StairRailPieces, AtALandingASideWithoutLandingNewelsKeepsNoCornerPiece)
{
    const UnitSystemGuard imperial(false);
    for (const bool newels : {true, false}) {
        SCOPED_TRACE(newels ? "landing newels" : "none");
        CornerStair stair({{0, 0}, {105, 0}}, {{123, 18}, {123, 123}}, {123, 0});
        ASSERT_TRUE(stair.made());
        for (stairSection* flight : {stair.lower, stair.upper}) {
            flight->setOptionBit(35, newels);
            flight->setOptionBit(37, newels);
        }
        // The landing makes the corner's pieces only on a side with
        // landing newels, and the flights' builds keep just those.
        stair.platform->buildRailings(nullptr, nullptr, nullptr);
        EXPECT_EQ(stair.lower->getRailTransitions().get(RailTransition::tableIndex(1, 0)) != nullptr, newels);
        EXPECT_EQ(stair.upper->getRailTransitions().get(RailTransition::tableIndex(0, 0)) != nullptr, newels);
        {
            plan3D model(stair.first, stair.document.getGenInfo());
            ASSERT_GT(stair.lower->build3D(&model), 0);
            ASSERT_GT(stair.upper->build3D(&model), 0);
        }
        EXPECT_EQ(stair.lower->getRailTransitions().get(RailTransition::tableIndex(1, 0)) != nullptr, newels);
        EXPECT_EQ(stair.upper->getRailTransitions().get(RailTransition::tableIndex(0, 0)) != nullptr, newels);
        // Side 1's rails run on into the landing's with no piece.
        EXPECT_EQ(stair.lower->getRailTransitions().get(RailTransition::tableIndex(1, 1)), nullptr);
        // Without the pieces the rails stop short of the corner in 3D.
        const auto tops = railTops(*stair.first, stair.document);
        const stairSection::TreadRailLine out = stair.upper->getTreadRailLine(0, 0);
        const stairSection::TreadRailLine in = stair.lower->getTreadRailLine(stair.lower->fields().numTreads - 1, 0);
        EXPECT_EQ(covering(tops, Location2(out.start.x + 0.5, in.end.y - 0.5)), newels ? 1 : 0);
    }
}


TEST(StairRailPieces, AWholeBuildLeavesASideWithoutLandingNewelsWithoutPiecesAndABuildAgainChangesNothing)
{
    const UnitSystemGuard imperial(false);
    CornerStair stair({{0, 0}, {105, 0}}, {{123, 18}, {123, 123}}, {123, 0});
    ASSERT_TRUE(stair.made());
    // Side 0 (the corner's) has no landing newels; side 1 keeps them.
    for (stairSection* flight : {stair.lower, stair.upper}) {
        flight->setOptionBit(stairSection::kFlagLandingNewels0, false);
        flight->setOptionBit(stairSection::kFlagLandingNewels0 + 2, false);
        ASSERT_TRUE(flight->keepsLandingRailPieces(1));
    }
    const auto piecesOnSide0 = [&] {
        return int(stair.lower->getRailTransitions().get(RailTransition::tableIndex(1, 0)) != nullptr) +
               int(stair.upper->getRailTransitions().get(RailTransition::tableIndex(0, 0)) != nullptr);
    };
    const stairSection::TreadRailLine out = stair.upper->getTreadRailLine(0, 0);
    const stairSection::TreadRailLine in = stair.lower->getTreadRailLine(stair.lower->fields().numTreads - 1, 0);
    const Location2 nearCorner(out.start.x + 0.5, in.end.y - 0.5);

    std::vector<size_t> topCounts;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first build" : "second build");
        for (lobject* object : {static_cast<lobject*>(stair.lower), static_cast<lobject*>(stair.upper),
                                static_cast<lobject*>(stair.platform)}) {
            object->setFacesValid(false);
        }
        plan3D model(stair.first, stair.document.getGenInfo());
        model.build(nullptr);
        // Built in list order, the landing comes after its flights: its
        // railings must not bring back what the flights' builds dropped.
        EXPECT_EQ(piecesOnSide0(), 0);
        const auto tops = outlinesOf(railTopsIn(model));
        EXPECT_EQ(covering(tops, nearCorner), 0) << "the rails stop short of the corner";
        topCounts.push_back(tops.size());
    }
    EXPECT_EQ(topCounts[0], topCounts[1]);
    // Listing and drawing the landing remake its railings: still none.
    matList list;
    stair.platform->addMaterialListItems(list);
    EXPECT_EQ(piecesOnSide0(), 0);
    stair.platform->buildRailings(nullptr, nullptr, nullptr);
    EXPECT_EQ(piecesOnSide0(), 0);
}

TEST(StairCornerRail, WhenEitherFlightCannotBeJoinedOneRailRunsFromTheOneFlightsRailToTheOthersAcrossTheGap)
{
    const UnitSystemGuard imperial(false);
    // The U-stair of the side-by-side case, but the lower flight keeps no
    // rail piece on its side at the gap (no landing newels there): its
    // rail cannot reach the gap's rail, so neither flight is joined to it
    // and one rail runs straight from the lower flight's rail end
    // (105, -13) to the upper's (105, -37) instead.
    CornerStair stair({{0, 0}, {105, 0}}, {{105, -50}, {0, -50}}, {123, -25}, false, 160);
    ASSERT_TRUE(stair.made());
    stair.lower->setOptionBit(stairSection::kFlagLandingNewels0 + 1, false);
    stair.lower->setOptionBit(stairSection::kFlagLandingNewels0 + 3, false);
    const stairSection::TreadRailLine in = stair.lower->getTreadRailLine(stair.lower->fields().numTreads - 1, 1);
    const stairSection::TreadRailLine out = stair.upper->getTreadRailLine(0, 1);
    ASSERT_NEAR(in.end.x, 105.0, 1e-9);
    ASSERT_NEAR(out.start.x, 105.0, 1e-9);
    const auto all = railTopsOf(*stair.first, stair.document);
    const auto tops = outlinesOf(all);
    const auto landingTops = outlinesOf(all, stair.platform);
    for (const double y : {-16.0, -25.0, -34.0}) {
        EXPECT_EQ(covering(landingTops, Location2(105, y)), 1) << "the combined rail at y = " << y;
    }
    // No rail of the gap's own, and neither flight's rail runs on to it.
    for (const Location2& p : {Location2(110, -25), Location2(108, -13), Location2(108, -37)}) {
        EXPECT_EQ(covering(tops, p), 0) << "(" << p.x << ", " << p.y << ")";
    }
    EXPECT_EQ(stair.lower->getRailTransitions().get(RailTransition::tableIndex(1, 1)), nullptr);
    EXPECT_EQ(stair.upper->getRailTransitions().get(RailTransition::tableIndex(0, 1)), nullptr);
    // The flights' outer rails still join the landing's: top, far and
    // bottom edges as before, and the combined rail's 24 in.
    EXPECT_EQ(listedRailLength(*stair.platform), 31 + 76 + 31 + 24);
}
