// Railings in 3D: where a railing wall is cut into sections at its openings,
// where its newels stand, the face kinds of its members, short landing
// railings, paths too long to build, terrain, and the section heights of
// metric documents.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "common/PanelSymbol.h"
#include "common/ReportWatch.h"
#include "draw/DrawFixture.h"
#include "foundation/devTrans.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "document/SparsePtrArray.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "openings/platOpen.h"
#include "../platform/PlatformShapes.h"
#include "platform/platForm.h"
#include "wall/WallHeightSegment.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "terrain/Terrain.h"
#include "view3d/Face.h"
#include "view3d/RailingSections.h"
#include "view3d/plan3D.h"
#include "wall/RailingEnd.h"
#include "wall/Wall.h"
#include "wall/WallHeightSegment.h"

namespace {

struct RailingFaces : ::testing::Test {
    RailingFaces()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
    }
    ~RailingFaces() override
    {
        for (Wall* wall : walls) {
            for (opening* placed : placedOpenings) {
                std::erase(wall->getOpeningList(), placed);
            }
        }
    }
    // A free-standing railing along x from 0 to the length (inches), 2 thick,
    // with balusters and posts to the rail unless flags say otherwise.
    Wall* addRailing(double length, uint32_t flags = 9)
    {
        auto* wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(length, 0)), {}, {}, 2.0, floor, 0);
        wall->makeRailing();
        wall->setRailingFlags(flags);
        walls.push_back(wall);
        return wall;
    }
    template <class Kind>
    Kind* addOpening(Wall& wall, double centre, double width)
    {
        auto placed = std::make_unique<Kind>(&document);
        placed->setWidth(width);
        placed->setPositionAlong(centre);
        placed->setTopHeight(80 * 16);
        placed->setBottomHeight(0);
        Kind* raw = placed.get();
        wall.getOpeningList().push_back(raw);
        placedOpenings.push_back(raw);
        owned.push_back(std::move(placed));
        return raw;
    }

    Document document;
    plan* floor = nullptr;
    std::vector<Wall*> walls;
    std::vector<opening*> placedOpenings;
    std::vector<std::unique_ptr<opening>> owned;
};

std::vector<const Face*> facesOfKind(plan3D& model, int32_t kind)
{
    std::vector<const Face*> faces;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        if (face != nullptr && face->mKind == static_cast<uint32_t>(kind)) {
            faces.push_back(face.get());
        }
    }
    return faces;
}

// The plan centres of the posts of a kind, x rounded to a tenth.
std::vector<double> postCentres(plan3D& model, int32_t kind)
{
    std::set<long> centres;
    for (const Face* face : facesOfKind(model, kind)) {
        centres.insert(std::lround(face->getCentroid().x * 10.0));
    }
    // A round post's side faces lie round its centre: group the sides that
    // lie within a post's width of each other.
    std::vector<double> posts;
    for (long c : centres) {
        const double x = double(c) / 10.0;
        if (posts.empty() || x - posts.back() > 2.5) {
            posts.push_back(x);
        } else {
            posts.back() = (posts.back() + x) / 2.0;
        }
    }
    return posts;
}

// Ranges that touch or overlap joined into one, in order.
std::vector<std::pair<double, double>> mergedRanges(std::vector<std::pair<double, double>> ranges)
{
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<double, double>> merged;
    for (const auto& range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second + 1e-6) {
            merged.back().second = std::max(merged.back().second, range.second);
        } else {
            merged.push_back(range);
        }
    }
    return merged;
}

// The x ranges covered by rail faces (kind 46), merged.
std::vector<std::pair<double, double>> railSpans(plan3D& model)
{
    std::vector<std::pair<double, double>> spans;
    for (const Face* face : facesOfKind(model, 46)) {
        spans.emplace_back(face->getBounds().minX, face->getBounds().maxX);
    }
    return mergedRanges(std::move(spans));
}

} // namespace

TEST_F(RailingFaces, NewelsStandAtTheEndsAndAtEqualDivisionsOfTheNewelSpacing)
{
    UnitSystemGuard imperial(false);
    struct Case {
        double length;
        size_t newels;
    };
    // Newel spacing 96: a 240 long railing has two newels between its ends;
    // free ends count over the length less one rail width (2), so 193 gives
    // one and 194 two.
    // The faces of one newel, from the railing of one section (its two end
    // newels): a division must stand one newel, not one for each sub-piece.
    size_t facesPerNewel = 0;
    for (const Case c : {Case{90.0, 2}, Case{240.0, 4}, Case{193.0, 3}, Case{194.0, 4}}) {
        Wall* railing = addRailing(c.length);
        railing->setRailingSizes(96 * 16, 5 * 16, 24, 0, 36 * 16);
        plan3D model(nullptr, nullptr);
        railing->buildRailingFaces(&model, nullptr);
        const std::vector<double> newels = postCentres(model, 47);
        ASSERT_EQ(newels.size(), c.newels) << c.length;
        const size_t newelFaces = facesOfKind(model, 47).size();
        if (facesPerNewel == 0) {
            ASSERT_EQ(newelFaces % 2, 0u);
            facesPerNewel = newelFaces / 2;
            ASSERT_GT(facesPerNewel, 0u);
        }
        EXPECT_EQ(newelFaces, facesPerNewel * c.newels) << c.length << ": one newel at each division";
        EXPECT_NEAR(newels.front(), 1.0, 0.3) << "moved in by half the rail width";
        EXPECT_NEAR(newels.back(), c.length - 1.0, 0.3);
        if (c.length == 240.0) {
            EXPECT_NEAR(newels[1], 80.0, 0.3) << "three equal intervals";
            EXPECT_NEAR(newels[2], 160.0, 0.3);
        }
        EXPECT_FALSE(facesOfKind(model, 48).empty()) << "balusters between the newels";
        ASSERT_EQ(railSpans(model).size(), 1u) << "one rail from newel to newel";
    }
}

TEST_F(RailingFaces, TheMembersOfRailingWallsAndLandingsHaveTheirOwnKinds)
{
    UnitSystemGuard imperial(false);
    struct Case {
        int wallFlag;
        bool exterior;
        std::set<int32_t> kinds;
    };
    for (const Case& c : {Case{1, false, {46, 47, 48}}, Case{1, true, {46, 47}}, Case{0, false, {58, 59, 60}},
                          Case{0, true, {58, 59}}}) {
        RailingSpec spec;
        spec.flags = RailingSpec::kBalusters | RailingSpec::kNewelsAtEnds | (c.exterior ? RailingSpec::kExterior : 0);
        spec.newelHeight = 36 * 16;
        spec.railWidth = 32;
        spec.balusterSize = 24;
        spec.balusterSpacing = 5 * 16;
        spec.rails[0] = {32, 32, 36 * 16};
        RailingSection section;
        section.path = {{0, 0}, {60, 0}};
        section.spec = &spec;
        section.wallFlag = c.wallFlag;
        plan3D model(nullptr, nullptr);
        buildRailingSectionFaces(&model, nullptr, section);
        std::set<int32_t> kinds;
        for (const std::unique_ptr<Face>& face : model.getFaces()) {
            if (face != nullptr) {
                kinds.insert(face->mKind);
            }
        }
        EXPECT_EQ(kinds, c.kinds) << c.wallFlag << (c.exterior ? " exterior" : "");
    }
}

TEST_F(RailingFaces, AShortLandingRailingHasNoEndNewelsUnlessAnOutlineKeepsThem)
{
    UnitSystemGuard imperial(false);
    RailingSpec spec;
    spec.flags = RailingSpec::kNewelsAtEnds;
    spec.newelHeight = 36 * 16;
    spec.railWidth = 32;
    spec.rails[0] = {32, 32, 36 * 16};
    RailingEndOutline keeps;
    keeps.flags = 0;
    RailingEndOutline drops;
    drops.flags = 1;
    struct Case {
        const char* what;
        int wallFlag;
        double length;
        const RailingEndOutline* outline;
        bool newels;
    };
    for (const Case& c : {Case{"short landing", 0, 8.0, nullptr, false},
                          Case{"short landing, outline with bit 0 set", 0, 8.0, &drops, false},
                          Case{"short landing, outline with bit 0 clear", 0, 8.0, &keeps, true},
                          Case{"long landing", 0, 9.5, nullptr, true},
                          Case{"railing wall of the same length", 1, 8.0, nullptr, true}}) {
        RailingSection section;
        section.path = {{0, 0}, {c.length, 0}};
        section.spec = &spec;
        section.wallFlag = c.wallFlag;
        section.outlines = {c.outline, nullptr};
        plan3D model(nullptr, nullptr);
        buildRailingSectionFaces(&model, nullptr, section);
        const int32_t newelKind = c.wallFlag != 0 ? 47 : 59;
        EXPECT_EQ(!facesOfKind(model, newelKind).empty(), c.newels) << c.what;
    }
}

TEST_F(RailingFaces, PathsOfMoreThanFortyEightPointsAreRefused)
{
    UnitSystemGuard imperial(false);
    RailingSpec spec;
    spec.railWidth = 32;
    spec.rails[0] = {32, 32, 36 * 16};
    for (const size_t points : {size_t(48), size_t(49)}) {
        RailingSection section;
        for (size_t i = 0; i < points; ++i) {
            section.path.emplace_back(double(i) * 10.0, (i % 2) * 3.0);
        }
        section.spec = &spec;
        plan3D model(nullptr, nullptr);
        const testing_support::ReportWatch watch(true);
        const bool built = buildRail(&model, section, 0, 46);
        EXPECT_EQ(built, points <= 48) << points;
        EXPECT_EQ(watch.count("314000528"), points <= 48 ? 0 : 1) << points;
        EXPECT_EQ(model.getFaces().empty(), points > 48) << points;
    }
}

TEST_F(RailingFaces, RailEndsAreCappedByTheirCodesAndAMitredCapLiesOnTheMitre)
{
    UnitSystemGuard imperial(false);
    // A top rail along x from 0 to 60; its end caps are the faces whose
    // normal lies along the rail or, at a mitred end, along the mitre.
    struct Case {
        std::array<int16_t, 2> codes;
        int16_t newelSides;
        bool farEndMeetsAt45;
        int squareCaps;
        int mitreCaps;
    };
    const Case cases[] = {
        {{0, 6}, 4, false, 2, 0}, // free ends and opening edges
        {{1, 3}, 4, false, 0, 0}, // joined, posts to the rail, square newels: open
        {{1, 3}, 8, false, 2, 0}, // round newels cap every end
        {{2, 4}, 4, false, 0, 0}, // meeting at an angle, nothing asks for a cap
        {{2, 4}, 8, false, 2, 0}, // ... and when one is asked for, it is the mitred kind
        {{0, 4}, 8, true, 1, 1},  // the far end's mitre follows what it meets
    };
    for (const Case& c : cases) {
        RailingSpec spec;
        spec.flags = RailingSpec::kPostsToRail;
        spec.railWidth = 32;
        spec.newelSides = c.newelSides;
        spec.newelHeight = 36 * 16;
        spec.rails[0] = {32, 32, 36 * 16};
        RailingSection section;
        section.path = {Location2(0, 0), Location2(60, 0)};
        section.codes = c.codes;
        section.spec = &spec;
        if (c.farEndMeetsAt45) {
            section.endFlags = kRailingEndMeets;
            section.endDirections[1] = Location2(std::sqrt(0.5), std::sqrt(0.5));
        }
        plan3D model(nullptr, nullptr);
        ASSERT_TRUE(buildRail(&model, section, 0, 46));
        int square = 0;
        int mitre = 0;
        for (const Face* face : facesOfKind(model, 46)) {
            const double along = std::fabs(face->getNormal().dx);
            square += along > 0.99 ? 1 : 0;
            mitre += std::fabs(along - std::sqrt(0.5)) < 1e-6 && face->getBounds().minX > 30.0 ? 1 : 0;
        }
        EXPECT_EQ(square, c.squareCaps) << c.codes[0] << "," << c.codes[1] << " sides " << c.newelSides;
        EXPECT_EQ(mitre, c.mitreCaps) << c.codes[0] << "," << c.codes[1] << " sides " << c.newelSides;
    }
}

// The y extent of the rail's faces at a height (model units), rounded to
// hundredths.
std::pair<double, double> railExtentAtHeight(plan3D& model, double z)
{
    double low = 1e9;
    double high = -1e9;
    for (const Face* face : facesOfKind(model, 46)) {
        for (int32_t i = 0; i < face->getVertexCount(); ++i) {
            const Location3 p = face->getVertex(i);
            if (std::fabs(p.z - z) < 1e-6) {
                low = std::min(low, p.y);
                high = std::max(high, p.y);
            }
        }
    }
    return {std::round(low * 100.0) / 100.0, std::round(high * 100.0) / 100.0};
}

TEST_F(RailingFaces, TheTopRailTakesTheProfileOfTheWallsFirstRailingPart)
{
    UnitSystemGuard imperial(false);
    // A trapezoid drawn with its back edge up from (0, 0) to (0, 4): turned
    // a quarter turn and scaled to the 2 by 2 rail, its top is the rail's
    // whole width and its bottom only a quarter of it at one side.
    auto profile = std::make_unique<MoldingProfile>();
    profile->setFromPoints({{-2, 0}, {0, 0}, {0, 4}, {-2, 1}}, false, true);
    struct Case {
        bool moulding;
        bool mirrored;
        std::pair<double, double> bottom;
    };
    const Case cases[] = {{false, false, {-1.0, 1.0}}, {true, false, {0.5, 1.0}}, {true, true, {-1.0, -0.5}}};
    for (const Case& c : cases) {
        RailingSpec spec;
        spec.railWidth = 32;
        spec.rails[0] = {32, 32, 36 * 16};
        spec.topRailMoulding = c.moulding ? profile.get() : nullptr;
        spec.mouldingMirrored = c.mirrored;
        RailingSection section;
        section.path = {Location2(0, 0), Location2(60, 0)};
        section.spec = &spec;
        plan3D model(nullptr, nullptr);
        ASSERT_TRUE(buildRail(&model, section, 0, 46));
        EXPECT_EQ(railExtentAtHeight(model, 34.0), c.bottom) << c.moulding << c.mirrored;
        EXPECT_EQ(railExtentAtHeight(model, 36.0), std::make_pair(-1.0, 1.0)) << c.moulding << c.mirrored;
    }
    // The wall hands its first railing part's profile and side over.
    Wall* railing = addRailing(120);
    auto part = std::make_unique<MoldingProfile>();
    part->setFromPoints({{-2, 0}, {0, 0}, {0, 4}, {-2, 1}}, false, true);
    MoldingProfile* source = part.get();
    auto* moulding = new moldingObject(part.release());
    moulding->setSideFlag(1);
    // The new wall's own rail profile gives way to it.
    delete railing->getMouldings().getAt(0);
    railing->getMouldings().setAt(0, moulding);
    RailingSpec spec;
    railing->makeRailingSpec(spec);
    EXPECT_EQ(spec.topRailMoulding, source);
    EXPECT_TRUE(spec.mouldingMirrored);
    // At most 400 coordinates, closed, whatever the profile's size.
    std::vector<Location2> many;
    for (int i = 0; i < 300; ++i) {
        const double a = std::numbers::pi * i / 299.0;
        many.emplace_back(-std::sin(a), -std::cos(a));
    }
    auto round = std::make_unique<MoldingProfile>();
    round->setFromPoints(many, false, true);
    const std::vector<double> coordinates = railProfileFromMoulding(round.get(), 2.0, 2.0, false);
    ASSERT_GE(coordinates.size(), 8u);
    EXPECT_LE(coordinates.size(), size_t(kMaxRailProfileCoordinates));
    EXPECT_EQ(coordinates[0], coordinates[coordinates.size() - 2]);
    EXPECT_EQ(coordinates[1], coordinates.back());
}

TEST_F(RailingFaces, AnOverheadBeamRunsOnOverADoorToTheWallsFarJoinPoint)
{
    UnitSystemGuard imperial(false);
    // Posts to an overhead beam (the one post option): the piece before the
    // door ends at its edge (code 6) and its beam runs on to the far end's
    // join point.
    Wall* railing = addRailing(120, 0x1 | 0x10);
    addOpening<door>(*railing, 60, 30);
    RailingEnd ends[2];
    railing->getRailingEnds(ends);
    ASSERT_NEAR(ends[1].point.x, 120.0, 1e-9);
    plan3D model(nullptr, nullptr);
    railing->buildRailingFaces(&model, nullptr);
    // The beam's faces: those above the top rail (36 in).
    std::vector<std::pair<double, double>> spans;
    for (const Face* face : facesOfKind(model, 46)) {
        if (face->getBounds().minZ > 37.0) {
            spans.emplace_back(face->getBounds().minX, face->getBounds().maxX);
        }
    }
    ASSERT_FALSE(spans.empty());
    // Over the door (45 to 75) the first piece's beam runs on to the end.
    int over = 0;
    double farthest = 0.0;
    for (const auto& span : spans) {
        over += span.first <= 45.0 + 1e-6 && span.second >= 75.0 ? 1 : 0;
        farthest = std::max(farthest, span.second);
    }
    EXPECT_GE(over, 1) << "no beam face spans the door";
    EXPECT_NEAR(farthest, 120.0, 1.5);
}

TEST_F(RailingFaces, ADoorCutsEveryRailingAndAWindowOnlyOneThatIsNotSolid)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        bool door;
        uint32_t flags;
        size_t spans;
    };
    for (const Case& c : {Case{"door, open railing", true, 9, 2}, Case{"door, solid railing", true, 0x4 | 9, 2},
                          Case{"window, open railing", false, 9, 2},
                          Case{"window, solid railing", false, 0x4 | 9, 1}}) {
        Wall* railing = addRailing(120.0, c.flags);
        if (c.door) {
            addOpening<door>(*railing, 60.0, 30.0);
        } else {
            addOpening<nwindow>(*railing, 60.0, 30.0);
        }
        plan3D model(nullptr, nullptr);
        railing->buildRailingFaces(&model, nullptr);
        const auto spans = railSpans(model);
        ASSERT_EQ(spans.size(), c.spans) << c.what;
        if (c.spans == 2) {
            EXPECT_LE(spans[0].second, 45.0 + 1e-9) << c.what;
            EXPECT_GE(spans[1].first, 75.0 - 1e-9) << c.what;
        }
    }
}

TEST_F(RailingFaces, APlatformOpeningNearTheWallsEndLeavesNoClosingSection)
{
    UnitSystemGuard imperial(false);
    struct Case {
        double farEdge;
        size_t newels;
    };
    // Openings 30 wide: a run before, one across the opening, and a closing
    // section when more than 4 remain to the end.
    for (const Case c : {Case{115.0, 6}, Case{117.0, 4}}) {
        // Balusters, newels up to their own height: the rails stop at them.
        Wall* railing = addRailing(120.0, 1);
        railing->setRailingSizes(96 * 16, 5 * 16, 24, 0, 36 * 16);
        addOpening<platOpen>(*railing, c.farEdge - 15.0, 30.0);
        plan3D model(nullptr, nullptr);
        railing->buildRailingFaces(&model, nullptr);
        // Four sides a newel.
        const std::vector<const Face*> newelFaces = facesOfKind(model, 47);
        EXPECT_EQ(newelFaces.size(), 4 * c.newels) << c.farEdge;
        double last = 0.0;
        for (const Face* face : newelFaces) {
            last = std::max(last, face->getBounds().maxX);
        }
        EXPECT_NEAR(last, 120.0, 1e-9) << "the last newel stands at the wall's end";
        const auto spans = railSpans(model);
        ASSERT_FALSE(spans.empty());
        EXPECT_NEAR(spans.back().second, 118.0, 1e-9) << "the rail stops at the end newel";
    }
}

// A railing drawn over a deck: its layout raises it onto the deck and opens
// it over its whole length and beyond its ends, and in 3D it keeps the same
// newels and rails as before, no rail reaching out past its ends.
TEST_F(RailingFaces, ARailingOverADeckKeepsItsNewelsAndRailsOnceItsOpeningsAreLaidOut)
{
    UnitSystemGuard imperial(false);
    Wall* railing = addRailing(120.0, 1);
    railing->setRailingSizes(96 * 16, 5 * 16, 24, 0, 36 * 16);
    railing->getHeightSegments().clear();
    WallHeightSegment bottom;
    bottom.init(WallHeightSegment::kBase, 0.0, 0, 0.0, 120.0);
    WallHeightSegment top;
    top.init(WallHeightSegment::kTop, 97.125, 0, 0.0, 120.0);
    railing->getHeightSegments() = {bottom, top};
    std::unique_ptr<platForm> deck = facedPlatform(box(-20, -50, 140, 50), platForm::kFloor, 30.0);
    floor->addPlatform(deck.release(), -1);

    plan3D before(nullptr, nullptr);
    railing->buildRailingFaces(&before, nullptr);
    const size_t newels = facesOfKind(before, 47).size();
    const auto rails = railSpans(before);
    ASSERT_GT(newels, 0u);

    railing->layoutRailingOpenings();
    size_t laid = 0;
    for (lobject* object : railing->getOpeningList()) {
        const auto* gap = dynamic_cast<const platOpen*>(object);
        laid += gap != nullptr && gap->isAutomatic() ? 1 : 0;
    }
    ASSERT_EQ(laid, 1u);
    EXPECT_DOUBLE_EQ(railing->getHeightSegments()[0].getHeight(0), 30.0);
    plan3D after(nullptr, nullptr);
    railing->buildRailingFaces(&after, nullptr);
    EXPECT_EQ(facesOfKind(after, 47).size(), newels);
    EXPECT_EQ(postCentres(after, 47), postCentres(before, 47));
    const auto railsAfter = railSpans(after);
    ASSERT_EQ(railsAfter.size(), rails.size());
    for (size_t i = 0; i < rails.size(); ++i) {
        EXPECT_NEAR(railsAfter[i].first, rails[i].first, 1e-9);
        EXPECT_NEAR(railsAfter[i].second, rails[i].second, 1e-9);
    }
}

TEST_F(RailingFaces, OnTerrainARailingFollowsTheSlopeOrStandsOnTheHigherEndWithSkirts)
{
    UnitSystemGuard imperial(false);
    RailingSpec spec;
    spec.newelHeight = 36 * 16;
    spec.railWidth = 32;
    spec.rails[0] = {32, 32, 36 * 16};
    spec.rails[1] = {32, 16, 16};
    auto terrain = [](const Location2& p) { return p.x * 0.1; };
    {
        spec.flags = RailingSpec::kFollowsTerrain;
        RailingSection section;
        section.path = {{0, 0}, {100, 0}};
        section.spec = &spec;
        section.terrain = terrain;
        section.baseOffset = 50;
        plan3D model(nullptr, nullptr);
        buildRailingSectionFaces(&model, nullptr, section);
        // The top rail's upper faces rise by 10 over the run.
        double lowTop = 1e9;
        double highTop = -1e9;
        for (const Face* face : facesOfKind(model, 46)) {
            for (const Location3& v : face->getVertices()) {
                if (v.x < 5.0) {
                    lowTop = std::min(lowTop, v.z);
                }
                if (v.x > 95.0) {
                    highTop = std::max(highTop, v.z);
                }
            }
        }
        EXPECT_NEAR(highTop - 36.0, 98.0 * 0.1, 0.2) << "the far end stands on the terrain there";
        EXPECT_NEAR(lowTop, 0.2, 1e-9) << "the shoe's start (2 in) stands on the terrain there";
        const std::vector<double> newels = postCentres(model, 47);
        ASSERT_EQ(newels.size(), 2u);
    }
    {
        spec.flags = RailingSpec::kOnTerrain;
        RailingSection section;
        section.path = {{0, 0}, {100, 0}};
        section.spec = &spec;
        section.terrain = terrain;
        section.topHeight = 96 * 16;
        plan3D model(nullptr, nullptr);
        buildRailingSectionFaces(&model, nullptr, section);
        // The skirt: quads from the shoe's bottom (10 + 0) down to the terrain,
        // one on each side of the path.
        int skirts = 0;
        std::set<long> sides;
        for (const Face* face : facesOfKind(model, 46)) {
            if (face->getVertexCount() != 4 || std::fabs(face->getNormal().dy) < 0.99) {
                continue;
            }
            const BoundingBox& box = face->getBounds();
            if (box.minZ < 0.5 && box.maxZ == 10.0) {
                ++skirts;
                sides.insert(std::lround(box.minY * 10.0));
                EXPECT_GT(face->getNormal().dy * box.minY, 0.0) << "each side faces outward";
            }
        }
        EXPECT_EQ(skirts, 2);
        EXPECT_EQ(sides, (std::set<long>{-10, 10}));
        // Both newels stand on the terrain under them, the rail on the higher end.
        double topRail = -1e9;
        for (const Face* face : facesOfKind(model, 46)) {
            topRail = std::max(topRail, face->getBounds().maxZ);
        }
        EXPECT_NEAR(topRail, 10.0 + 36.0, 1e-9);
    }
}

// A railing wall set to follow the terrain, or to stand on it, stands on the
// ground of the plan's terrain (flat at 20 here): its rails and newels rise
// by the ground's height. Without a terrain, or without either option, it
// stands on the floor.
TEST_F(RailingFaces, ARailingWallOnTheTerrainStandsOnTheGroundOfThePlansTerrain)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        uint32_t option;
        bool terrain;
        double ground;
    };
    for (const Case& c : {Case{"follows the terrain", 1u << 13, true, 20.0},
                          Case{"stands on the terrain", 1u << 14, true, 20.0}, Case{"neither option", 0, true, 0.0},
                          Case{"follows, no terrain", 1u << 13, false, 0.0}}) {
        std::unique_ptr<TerrainSpace::Terrain> terrain;
        if (c.terrain) {
            terrain = std::make_unique<TerrainSpace::Terrain>();
            terrain->setElevation(20.0);
            terrain->joinPlan(floor);
            document.getGenInfo()->setTerrain(terrain.get());
        }
        Wall* railing = addRailing(120.0, 1 | c.option);
        railing->setRailingSizes(96 * 16, 5 * 16, 24, 0, 36 * 16);
        plan3D model(nullptr, nullptr);
        railing->buildRailingFaces(&model, nullptr);
        document.getGenInfo()->setTerrain(nullptr);
        double railTop = -1e9;
        for (const Face* face : facesOfKind(model, 46)) {
            railTop = std::max(railTop, face->getBounds().maxZ);
        }
        double newelBottom = 1e9;
        for (const Face* face : facesOfKind(model, 47)) {
            newelBottom = std::min(newelBottom, face->getBounds().minZ);
        }
        ASSERT_EQ(postCentres(model, 47).size(), 3u) << c.what << ": the ends and one division";
        EXPECT_NEAR(railTop, c.ground + 36.0, 1e-9) << c.what;
        EXPECT_NEAR(newelBottom, c.ground, 1e-9) << c.what;
    }
}

TEST_F(RailingFaces, SectionHeightsAreTakenInTheDocumentsFineUnits)
{
    for (const bool metric : {false, true}) {
        // Posts to the ceiling, or to an overhead beam at the wall's top.
        for (const bool beam : {false, true}) {
            const char* what = metric ? (beam ? "metric, beam" : "metric") : (beam ? "imperial, beam" : "imperial");
            UnitSystemGuard units(metric);
            Wall* railing = addRailing(metric ? 300.0 : 120.0, (beam ? 0x10 : 0x20) | 1);
            railing->setRailingSizes(int16_t(8 * gUnitsPerFoot * gLengthSubdivisions), int16_t(5 * gStepsPerInch),
                                     int16_t(gStepsPerInch), 0, 36 * gStepsPerInch);
            bool failed = false;
            const double top =
                railing->getHeightAt(railing->getPointAlong(10.0), WallHeightSegment::kTop, 0, failed);
            ASSERT_GT(top, 0.0);
            EXPECT_EQ(railing->railingSectionHeightFine(10.0), std::lround(top * (metric ? 10 : 16))) << what;
            plan3D model(nullptr, nullptr);
            railing->buildRailingFaces(&model, nullptr);
            double newelTop = -1e9;
            for (const Face* face : facesOfKind(model, 47)) {
                newelTop = std::max(newelTop, face->getBounds().maxZ);
            }
            double railTop = -1e9;
            for (const Face* face : facesOfKind(model, 46)) {
                railTop = std::max(railTop, face->getBounds().maxZ);
            }
            if (beam) {
                // The beam's top at the wall's top, the posts one fine unit
                // below its underside.
                EXPECT_NEAR(railTop, top, 1e-6) << what;
                EXPECT_NEAR(newelTop, top - 8.0 * gRoundUnitsPerInch - gFineIncrement, 1e-6) << what;
            } else {
                // Posts to the ceiling end one fine unit below the wall's top.
                EXPECT_NEAR(newelTop, top - gFineIncrement, 1e-6) << what;
            }
        }
    }
}

// An open railing is built as its members along its line: a curved one
// along its arc, bowing 25 off its chord in the middle, its newels,
// balusters and rails all on the arc (within the rail's half width and the
// stretch of a path piece), none along the chord.
TEST_F(RailingFaces, AnOpenRailingBuildsItsMembersAlongItsLineStraightOrCurved)
{
    UnitSystemGuard imperial(false);
    const Location2 centre(60, -60);
    const double radius = std::hypot(60.0, 60.0);
    for (const bool curved : {false, true}) {
        SCOPED_TRACE(curved ? "curved" : "straight");
        Wall* railing = addRailing(120.0);
        if (curved) {
            railing->setReferenceLine(
                cirArc(centre, radius, 3.0 * std::numbers::pi / 4.0, std::numbers::pi / 4.0, true));
        }
        plan3D model(floor, document.getGenInfo());
        railing->buildFaces(model);
        for (const int32_t kind : {46, 47, 48}) {
            const std::vector<const Face*> members = facesOfKind(model, kind);
            ASSERT_FALSE(members.empty()) << kind;
            double farthest = 0.0;
            for (const Face* face : members) {
                const Location3 c = face->getCentroid();
                const double off = curved ? std::fabs(std::hypot(c.x - centre.x, c.y - centre.y) - radius)
                                          : std::fabs(c.y);
                EXPECT_LT(off, 3.0) << kind << " at " << c.x << ", " << c.y;
                farthest = std::max(farthest, c.y);
            }
            if (curved) {
                EXPECT_GT(farthest, 20.0) << kind << ": out along the arc, not on the chord";
            }
        }
    }
}

// A panels railing with a library panel stands its panels from just above
// the floor (four inches up with a raised shoe) to its railing height, side
// by side along its line, in the panel's own material; a panel that
// stretches, once over the whole line.
TEST_F(RailingFaces, LibraryPanelsStandFromTheFloorToTheRailingHeight)
{
    UnitSystemGuard imperial(false);
    for (const bool raised : {false, true}) {
        SCOPED_TRACE(raised ? "raised shoe" : "on the floor");
        Wall* railing = addRailing(112.0, 0x400 | (raised ? 0x80 : 0));
        // One section: no newel between the ends.
        railing->setRailingSizes(200 * 16, 5 * 16, 24, 0, 40 * 16);
        railing->setRailingHeight(40 * 16);
        railing->setDocument(document);
        baseSymbol* panel = testing_support::makePanelSymbol(36.0, 2.0, 40.0, 7);
        railing->setSymbol(2, panel);
        railing->setSymbolMode(2, 2);
        plan3D model(floor, document.getGenInfo());
        railing->buildRailingFaces(&model, nullptr);
        const std::vector<const Face*> panels = facesOfKind(model, 46);
        // Each panel has its front and back.
        ASSERT_EQ(panels.size(), 6u) << "112 of 36-wide panels: three side by side";
        for (const Face* placed : panels) {
            EXPECT_NEAR(placed->getBounds().minZ, raised ? 4.0 : 2.0 / 16.0, 1e-6);
            EXPECT_NEAR(placed->getBounds().maxZ, 40.0, 1e-6);
            EXPECT_NEAR(placed->getBounds().maxX - placed->getBounds().minX, 112.0 / 3.0, 1e-6);
            EXPECT_EQ(placed->mMaterialIndex, 7);
        }
    }
    // A panel that stretches along its width spans the railing once.
    Wall* railing = addRailing(112.0, 0x400);
    railing->setRailingSizes(200 * 16, 5 * 16, 24, 0, 40 * 16);
    railing->setRailingHeight(40 * 16);
    railing->setDocument(document);
    baseSymbol* panel = testing_support::makePanelSymbol(36.0, 2.0, 40.0, 7);
    panel->setStretchCount(0, 1);
    panel->setStretchNumber(0, 0, 18 * 16);
    ASSERT_TRUE(panel->isStretchable());
    railing->setSymbol(2, panel);
    railing->setSymbolMode(2, 2);
    plan3D model(floor, document.getGenInfo());
    railing->buildRailingFaces(&model, nullptr);
    const std::vector<const Face*> panels = facesOfKind(model, 46);
    ASSERT_EQ(panels.size(), 2u) << "one panel, its front and back";
    for (const Face* placed : panels) {
        EXPECT_NEAR(placed->getBounds().minX, 0.0, 1e-6);
        EXPECT_NEAR(placed->getBounds().maxX, 112.0, 1e-6);
    }
}

// A library panel whose mesh the document's table keeps goes with the
// railing when the railing is copied (as a dialog's working wall is) or its
// attributes are taken over by another railing: the copy's panel still finds
// its mesh and builds its faces.
TEST_F(RailingFaces, ACopiedRailingsLibraryPanelStillFindsItsMeshInTheDocument)
{
    UnitSystemGuard imperial(false);
    Wall* railing = addRailing(112.0, 0x400);
    railing->setRailingSizes(200 * 16, 5 * 16, 24, 0, 40 * 16);
    railing->setRailingHeight(40 * 16);
    railing->setDocument(document);
    railing->setSymbol(2, testing_support::makePanelSymbol(36.0, 2.0, 40.0, 7, &document));
    railing->setSymbolMode(2, 2);
    ASSERT_EQ(railing->getSymbol(2)->getGeometry3D(), nullptr) << "the mesh is the document's, not the symbol's";

    Wall copy(*railing);
    Wall* taker = addRailing(112.0, 0x400);
    taker->setDocument(document);
    taker->assign(*railing);
    for (Wall* made : {&copy, taker}) {
        SCOPED_TRACE(made == &copy ? "copy" : "assigned");
        const baseSymbol* panel = made->getSymbol(2);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel, railing->getSymbol(2));
        EXPECT_NE(panel->getMesh(true), nullptr);
        plan3D model(floor, document.getGenInfo());
        made->buildRailingFaces(&model, nullptr);
        const std::vector<const Face*> panels = facesOfKind(model, 46);
        ASSERT_EQ(panels.size(), 6u) << "three panels of two faces each";
        for (const Face* placed : panels) {
            EXPECT_EQ(placed->mMaterialIndex, 7);
        }
    }
}

// An open railing with a middle rail has, besides its top rail and shoe, a
// rail of the top rail's size whose top stands halfway up over the railing
// and its shoe; without a shoe, halfway up the railing.
TEST_F(RailingFaces, AnOpenRailingWithAMiddleRailHasARailHalfwayUp)
{
    UnitSystemGuard imperial(false);
    struct Case {
        uint32_t flags;
        double middleTop;
        const char* name;
    };
    for (const Case& one : {Case{0x2, (40.0 + 1.0) / 2.0, "with a shoe"},
                            Case{0x2 | 0x80, (40.0 + 5.5) / 2.0, "raised shoe"},
                            Case{0x2 | 0x200, 40.0 / 2.0, "no shoe"}, Case{0x0, -1.0, "open, no middle rail"}}) {
        SCOPED_TRACE(one.name);
        Wall* railing = addRailing(112.0, one.flags);
        railing->setRailingSizes(200 * 16, 5 * 16, 24, 0, 40 * 16);
        railing->setRailingHeight(40 * 16);
        plan3D model(floor, document.getGenInfo());
        railing->buildRailingFaces(&model, nullptr);
        // The rails' faces by their tops, with the lowest bottom of each.
        std::map<long, double> railBottoms;
        for (const Face* face : facesOfKind(model, 46)) {
            const long top = std::lround(face->getBounds().maxZ * 16.0);
            auto [at, added] = railBottoms.emplace(top, face->getBounds().minZ);
            at->second = std::min(at->second, face->getBounds().minZ);
        }
        ASSERT_TRUE(railBottoms.contains(40 * 16)) << "the top rail";
        // The highest top between the shoe and the top rail (a rail's
        // underside tops at its bottom).
        const auto middle = std::find_if(railBottoms.rbegin(), railBottoms.rend(), [](const auto& rail) {
            return rail.first > 8 * 16 && rail.first < 38 * 16;
        });
        if (one.middleTop < 0.0) {
            EXPECT_EQ(middle, railBottoms.rend()) << "a rail topped at " << middle->first / 16.0;
            continue;
        }
        ASSERT_NE(middle, railBottoms.rend()) << "no rail between the shoe and the top rail";
        EXPECT_NEAR(middle->first / 16.0, one.middleTop, 1.0 / 16.0);
        EXPECT_NEAR(middle->second, one.middleTop - 2.0, 1e-6) << "2 in deep, as the top rail";
        EXPECT_EQ(railBottoms.contains(1 * 16) || railBottoms.contains(long(5.5 * 16)), (one.flags & 0x200) == 0)
            << "the shoe stays unless there is none";
        std::vector<std::pair<double, double>> spans;
        for (const Face* face : facesOfKind(model, 46)) {
            if (std::lround(face->getBounds().maxZ * 16.0) == middle->first) {
                spans.emplace_back(face->getBounds().minX, face->getBounds().maxX);
            }
        }
        std::sort(spans.begin(), spans.end());
        EXPECT_LT(spans.front().first, 4.0);
        EXPECT_GT(spans.back().second, 108.0) << "along the railing's length";
    }
}

// A railing wall's record is the one its railing bits give, whatever the
// type: rails, shoe, middle rail, panel rail and post options, with the
// wall's own sizes, symbols and material on top.
TEST_F(RailingFaces, EveryRailingTypeTakesTheRecordItsRailingBitsGive)
{
    UnitSystemGuard imperial(false);
    using Rails = std::array<std::array<int16_t, 3>, 5>;
    constexpr int16_t w = 32;
    struct Case {
        const char* type;
        uint32_t bits;
        uint32_t flags;
        Rails rails;
    };
    // 2 in thick, 36 in high (576): a top rail 2 in deep (32), a shoe 1 in
    // (16) at the floor, 1.5 in (24) to 5.5 in (88) when raised.
    const Rails plain = {{{w, 32, 576}, {w, 16, 16}, {}, {}, {}}};
    const Case cases[] = {
        {"open", 0x0, 0x1, plain},
        {"balusters", 0x1, 0x101, plain},
        {"balusters, raised shoe", 0x81, 0x101, {{{w, 32, 576}, {w, 24, 88}, {}, {}, {}}}},
        {"balusters, no shoe", 0x201, 0x101, {{{w, 32, 576}, {0, 0, 0}, {}, {}, {}}}},
        // The shoe moves up a place and lifts the middle rail by its height.
        {"middle rail", 0x2, 0x1, {{{w, 32, 576}, {w, 32, 296}, {w, 16, 16}, {}, {}}}},
        {"middle rail, no shoe", 0x202, 0x1, {{{w, 32, 576}, {w, 32, 288}, {}, {}, {}}}},
        // Solid: a 1.5 in rail on top and no shoe.
        {"solid", 0x4, 0x41, {{{w, 24, 576}, {0, 16, 16}, {}, {}, {}}}},
        {"solid, post to rail", 0xC, 0x60, {{{w, 24, 576}, {0, 16, 16}, {}, {}, {}}}},
        // Panels: a rail at most 1 in wide from just above the floor.
        {"panels", 0x400, 0x8001, {{{16, 574, 576}, {0, 0, 0}, {}, {}, {}}}},
        {"panels, raised shoe", 0x480, 0x8001, {{{16, 512, 576}, {0, 0, 0}, {}, {}, {}}}},
        // No rail: no top rail, the shoe kept.
        {"no rail", 0x100, 0x1, {{{0, 32, 576}, {w, 16, 16}, {}, {}, {}}}},
        // One post option: to the rail before a beam before the ceiling.
        {"post to rail and ceiling", 0x29, 0x121, plain},
        {"post to beam and ceiling", 0x31, 0x1981, {{{w, 32, 576}, {w, 16, 16}, {}, {}, {w, 128, 0}}}},
        {"post to ceiling", 0x21, 0x181, plain},
        // Square newels come with newels at the ends only.
        {"square newels", 0x1001, 0x103, plain},
        {"square newels, none at the ends", 0x1801, 0x100, plain},
        {"fence", 0x2400, 0x18001, {{{16, 574, 576}, {0, 0, 0}, {}, {}, {}}}},
        {"stepped fence", 0x4400, 0x28001, {{{16, 574, 576}, {0, 0, 0}, {}, {}, {}}}},
        {"balusters and panels", 0x401, 0x101, {{{w, 32, 576}, {0, 0, 0}, {}, {}, {}}}},
        {"exterior balusters", 0x41, 0x2101, plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Wall* railing = addRailing(120, c.bits);
        railing->setRailValue(7);
        railing->setRailingSizes(60 * 16, 6 * 16, 20, 32, 40 * 16);
        railing->setWallMaterial(0, 12);
        RailingSpec spec;
        railing->makeRailingSpec(spec);
        EXPECT_EQ(spec.flags, c.flags) << std::hex << spec.flags;
        for (size_t i = 0; i < spec.rails.size(); ++i) {
            const RailEntry& entry = spec.rails[i];
            if (c.rails[i][0] == 0) {
                EXPECT_EQ(entry.width, 0) << "entry " << i;
                continue;
            }
            EXPECT_EQ((std::array<int16_t, 3>{entry.width, entry.depth, entry.height}), c.rails[i]) << "entry " << i;
        }
        // One record: what the railing bits build, then the wall's own.
        RailingSpec built;
        built.build(c.bits, railing->getRailWidth() / 2.0, railing->getRailingHeight(), 7);
        EXPECT_EQ(spec.flags, built.flags);
        for (size_t i = 0; i < spec.rails.size(); ++i) {
            EXPECT_EQ(spec.rails[i].width, built.rails[i].width) << "entry " << i;
            EXPECT_EQ(spec.rails[i].depth, built.rails[i].depth) << "entry " << i;
            EXPECT_EQ(spec.rails[i].height, built.rails[i].height) << "entry " << i;
        }
        EXPECT_EQ(spec.railWidth, w);
        EXPECT_EQ(spec.styleValue, 7);
        EXPECT_EQ(spec.newelSpacing, 60 * 16);
        EXPECT_EQ(spec.balusterSpacing, 6 * 16);
        EXPECT_EQ(spec.balusterSize, 20);
        EXPECT_EQ(spec.newelHeight, 40 * 16);
        EXPECT_EQ(spec.materialIndex, 12);
    }
    // A wall without sizes of its own takes the built ones: newels every
    // 8 ft, balusters at least 1 in and 4.5 in more apart.
    Wall* bare = addRailing(120, 0x1);
    bare->setRailingSizes(0, 0, 0, 0, 0);
    bare->getMainPart().setOwnThickness(3.5);
    RailingSpec spec;
    bare->makeRailingSpec(spec);
    EXPECT_EQ(spec.newelSpacing, 96 * 16);
    EXPECT_EQ(spec.balusterSize, 28);
    EXPECT_EQ(spec.balusterSpacing, 72 + 28);
    EXPECT_EQ(spec.newelHeight, 576);
}

// What shows in 3D: a railing of no rail has no top rail, only its shoe; a
// solid railing's top rail is an inch and a half deep with no shoe below.
TEST_F(RailingFaces, ANoRailRailingHasOnlyItsShoeAndASolidOneOnlyItsTopRail)
{
    UnitSystemGuard imperial(false);
    struct Case {
        uint32_t bits;
        std::vector<std::pair<double, double>> bands;
    };
    for (const Case& c : {Case{0x108, {{0.0, 1.0}}}, Case{0xC, {{34.5, 36.0}}}, Case{0x9, {{0.0, 1.0}, {34.0, 36.0}}}}) {
        Wall* railing = addRailing(120, c.bits);
        plan3D model(nullptr, nullptr);
        railing->buildRailingFaces(&model, nullptr);
        // The height bands the rail faces cover, merged.
        std::vector<std::pair<double, double>> bands;
        for (const Face* face : facesOfKind(model, 46)) {
            bands.emplace_back(face->getBounds().minZ, face->getBounds().maxZ);
        }
        const std::vector<std::pair<double, double>> merged = mergedRanges(std::move(bands));
        ASSERT_EQ(merged.size(), c.bands.size()) << std::hex << c.bits;
        for (size_t i = 0; i < merged.size(); ++i) {
            EXPECT_NEAR(merged[i].first, c.bands[i].first, 1e-6) << std::hex << c.bits << " band " << i;
            EXPECT_NEAR(merged[i].second, c.bands[i].second, 1e-6) << std::hex << c.bits << " band " << i;
        }
    }
}

// A railing whose newels are a library symbol stands the symbol, fitted to
// the rail width, wherever a round newel would stand: whole at the free ends
// (moved in, so the cut at the railing's end takes nothing) and at each
// division of the newel spacing, where the railing runs on both ways; a
// half newel against what a code-5 end meets keeps only the half on the
// railing's side. Balusters of the symbol style are the baluster symbol.
TEST_F(RailingFaces, SymbolNewelsStandWholeWhereTheRailingRunsOnAndAreCutAtItsEnd)
{
    UnitSystemGuard imperial(false);
    Wall* railing = addRailing(240.0);
    railing->setRailingSizes(96 * 16, 5 * 16, 24, 0, 36 * 16);
    railing->setDocument(document);
    railing->setSymbol(1, testing_support::makePanelSymbol(6.0, 2.0, 36.0, 7));
    railing->setSymbolMode(1, 2);
    railing->setSymbol(0, testing_support::makePanelSymbol(3.0, 1.0, 30.0, 8));
    railing->setSymbolMode(0, 2);
    plan3D model(floor, document.getGenInfo());
    railing->buildRailingFaces(&model, nullptr);
    // The x extent of the newel faces round each newel.
    std::vector<std::pair<double, double>> extents;
    for (const Face* face : facesOfKind(model, 47)) {
        extents.emplace_back(face->getBounds().minX, face->getBounds().maxX);
    }
    const std::vector<std::pair<double, double>> newels = mergedRanges(extents);
    ASSERT_EQ(extents.size(), 8u) << "four newels of the symbol's two faces";
    ASSERT_EQ(newels.size(), 4u);
    const double along[4][2] = {{0.0, 2.0}, {79.0, 81.0}, {159.0, 161.0}, {238.0, 240.0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(newels[i].first, along[i][0], 1e-6) << "newel " << i;
        EXPECT_NEAR(newels[i].second, along[i][1], 1e-6) << "newel " << i << ": whole, the rail width wide";
    }
    for (const Face* newel : facesOfKind(model, 47)) {
        EXPECT_EQ(newel->mMaterialIndex, 7);
    }
    const std::vector<const Face*> balusters = facesOfKind(model, 48);
    ASSERT_FALSE(balusters.empty());
    EXPECT_EQ(balusters.size() % 2, 0u);
    for (const Face* baluster : balusters) {
        EXPECT_EQ(baluster->mMaterialIndex, 8) << "the baluster symbol, not a post";
        EXPECT_NEAR(baluster->getBounds().maxX - baluster->getBounds().minX, 1.5, 1e-6) << "the baluster size wide";
    }

    // A section ending against a wall (code 5) with newels at its ends.
    RailingSpec spec;
    spec.type = 2;
    spec.flags = RailingSpec::kNewelsAtEnds;
    spec.newelHeight = 36 * 16;
    spec.railWidth = 32;
    spec.rails[0] = {32, 32, 36 * 16};
    std::unique_ptr<baseSymbol> symbol(testing_support::makePanelSymbol(6.0, 2.0, 36.0, 7));
    spec.newelSymbol = symbol.get();
    RailingSection section;
    section.path = {{0, 0}, {60, 0}};
    section.codes = {5, 0};
    section.spec = &spec;
    plan3D sectionModel(floor, document.getGenInfo());
    buildRailingSectionFaces(&sectionModel, nullptr, section);
    std::vector<std::pair<double, double>> ends;
    for (const Face* face : facesOfKind(sectionModel, 47)) {
        ends.emplace_back(face->getBounds().minX, face->getBounds().maxX);
    }
    const std::vector<std::pair<double, double>> endNewels = mergedRanges(ends);
    ASSERT_EQ(endNewels.size(), 2u);
    EXPECT_NEAR(endNewels[0].first, 0.0, 1e-6) << "the half beyond the end is cut away";
    EXPECT_NEAR(endNewels[0].second, 1.0, 1e-6);
    EXPECT_NEAR(endNewels[1].first, 58.0, 1e-6);
    EXPECT_NEAR(endNewels[1].second, 60.0, 1e-6);
}

// Drawn in plan (a context and no model), a railing's newels are filled
// outlines, and a library newel is its plan symbol kept inside the
// railing's outline: a half newel at a code-5 end only on the railing's side
// of the end, a whole newel at a free end only up to the end, neither wider
// than the rail.
TEST_F(RailingFaces, InPlanNewelsAreFilledPostsOrTheirSymbolKeptInsideTheRailingsOutline)
{
    UnitSystemGuard imperial(false);
    RailingSpec spec;
    spec.flags = RailingSpec::kNewelsAtEnds;
    spec.newelHeight = 36 * 16;
    spec.newelSides = 8;
    // A rail 16 wide: each newel reaches 8 either way of its centre.
    spec.railWidth = 16 * 16;
    spec.rails[0] = {32, 32, 36 * 16};
    // A plan symbol 20 by 10, wider than the rail.
    std::unique_ptr<baseSymbol> symbol(testing_support::makePanelSymbol(20.0, 10.0, 36.0, 7));
    auto drawn = [&](bool withSymbol) {
        spec.type = withSymbol ? 2 : 0;
        spec.newelSymbol = withSymbol ? symbol.get() : nullptr;
        RailingSection section;
        section.path = {{30, 40}, {110, 40}};
        section.codes = {5, 0};
        section.spec = &spec;
        draw_test::Scene scene(140, 80);
        scene.context.setTransform(devTrans());
        {
            drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
            // The fill takes the caller's brush.
            drawingContext::brushSelector brush(scene.context, rgbColor(0, 0, 0));
            buildRailingSectionFaces(nullptr, &scene.context, section);
        }
        return scene.target.painted();
    };

    const auto posts = drawn(false);
    auto hasPost = [&](int x, int y) { return posts.count({x, y}) != 0; };
    EXPECT_TRUE(hasPost(102, 40)) << "the free end's newel, moved in by half the rail, is filled";
    EXPECT_TRUE(hasPost(96, 40));
    EXPECT_FALSE(hasPost(92, 40));
    EXPECT_TRUE(hasPost(34, 40)) << "the half newel bulges into the railing";
    EXPECT_FALSE(hasPost(26, 40)) << "and not past its end";

    const auto pixels = drawn(true);
    ASSERT_FALSE(pixels.empty());
    for (const auto& [x, y] : pixels) {
        const bool halfNewel = x >= 30 && x <= 39;
        const bool endNewel = x >= 94 && x <= 111;
        EXPECT_TRUE(halfNewel || endNewel) << x << ", " << y << ": outside the railing's length";
        EXPECT_TRUE(y >= 32 && y <= 49) << x << ", " << y << ": wider than the rail";
    }
    // The symbol's long sides (y 34 and 44) are drawn inside the outline.
    auto painted = [&](int x, int y) { return pixels.count({x, y}) != 0; };
    for (const int x : {32, 36, 96, 104}) {
        EXPECT_TRUE(painted(x, 34) || painted(x, 44)) << x;
    }
    EXPECT_FALSE(painted(102, 39) || painted(102, 40)) << "the symbol's outline, not a filled post";

    // Library balusters (4 wide, 20 apart) whose plan symbol is deeper than
    // the rail: drawn between the newels, no wider than the rail.
    std::unique_ptr<baseSymbol> baluster(testing_support::makePanelSymbol(6.0, 30.0, 30.0, 8));
    spec.flags |= RailingSpec::kBalusters;
    spec.balusterStyle = 2;
    spec.balusterSymbol = baluster.get();
    spec.balusterSize = 4 * 16;
    spec.balusterSpacing = 20 * 16;
    const auto withBalusters = drawn(true);
    int between = 0;
    for (const auto& [x, y] : withBalusters) {
        EXPECT_TRUE(y >= 32 && y <= 49) << x << ", " << y << ": wider than the rail";
        between += x > 40 && x < 90 ? 1 : 0;
    }
    EXPECT_GT(between, 0) << "the balusters are drawn";
    // They stand at 51, 66 and 81: outlines round them, not filled posts.
    for (const int x : {51, 66, 81}) {
        EXPECT_EQ(withBalusters.count({x, 40}), 0u) << x;
    }
}

// A railing's rail width and height are those of its railing parts: setting
// either sets it on every part in the document's fine units, and the rails
// built take the width. Without a height of its own a part's rail is 2
// nominal inches high.
TEST_F(RailingFaces, TheRailWidthAndHeightAreSetOnEveryRailingPartInFineUnits)
{
    struct Case {
        bool metric;
        int32_t width;
        int32_t defaultHeight;
    };
    for (const Case c : {Case{false, 48, 32}, Case{true, 30, 50}}) {
        SCOPED_TRACE(c.metric ? "metric" : "imperial");
        UnitSystemGuard units(c.metric);
        Wall* railing = addRailing(120.0);
        railing->getMouldings().setAt(1, new moldingObject());
        ASSERT_EQ(railing->getMouldings().size(), 2);
        auto part = [&](int32_t i) { return dynamic_cast<moldingObject*>(railing->getMouldings().getAt(i)); };
        ASSERT_NE(part(0), nullptr);
        part(0)->setProfileSize(0, 0);
        EXPECT_EQ(railing->getRailHeight(), c.defaultHeight);
        EXPECT_EQ(Wall::defaultRailHeightFine(), c.defaultHeight);
        EXPECT_DOUBLE_EQ(railing->getDefaultRailWidth(), 2.0) << "the wall's thickness";

        railing->setRailWidth(3.0);
        railing->setRailHeightFine(40);
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(part(i)->getProfileWidth(), c.width) << i;
            EXPECT_EQ(part(i)->getProfileHeight(), 40) << i;
        }
        EXPECT_DOUBLE_EQ(railing->getRailWidth(), 3.0);
        EXPECT_EQ(railing->getRailHeight(), 40);
        RailingSpec spec;
        railing->makeRailingSpec(spec);
        EXPECT_EQ(spec.railWidth, c.width);
        // Changing the thickness of a railing sets the parts' width again.
        railing->setThickness(4.0);
        EXPECT_DOUBLE_EQ(railing->getRailWidth(), 4.0);
        EXPECT_EQ(part(1)->getProfileWidth(), c.width * 4 / 3);
    }
}
