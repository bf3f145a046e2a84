// The windows of a dormer's front: kept while the dormer is rebuilt, and
// put back into the front wall fitted to the stretch between its side
// walls.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "roof/Roof.h"
#include "roof/dormerBox.h"
#include "RoofPlaneFixture.h"
#include "rooms/WallPlanFixture.h"
#include "wall/Wall.h"

namespace {

// A Gable dormer 40 wide up +y from (100, 0): its front wall runs from
// (60, 0) to (140, 0) and its side walls (6 thick) stand at x 80 and 120,
// so the front's stretch runs between their inner faces, 23 to 57 along
// the front wall. Its footprint is cut into a host roof plane.
struct DormerFront : ::testing::Test {
    void SetUp() override
    {
        front = house.wall({60, 0}, {140, 0});
        right = house.branch(front, {120, 0}, {120, 40});
        left = house.branch(front, {80, 0}, {80, 40});
        dormer = new dormerBox();
        dormer->setAxis(pvector(Location2(100, 0), Vector2(0.0, 1.0, 40.0)));
        dormer->setWidth(40.0);
        house.floor->getPicture().addObject(dormer, -1, 1);
        dormer->setDocument(house.document);
        dormer->setDormWall(front, dormerBox::kFrontWall);
        dormer->setDormWall(right, dormerBox::kRightWall);
        dormer->setDormWall(left, dormerBox::kLeftWall);
        host = roof_test::rectanglePlane(240.0, 100.0, 30.0, 100.0).release();
        Roof* footprint = roof_test::rectanglePlane(40.0, 30.0, 30.0, 100.0).release();
        ASSERT_TRUE(host->addContained(footprint, true));
        for (Roof* plane : {host, footprint}) {
            house.floor->getPicture().addObject(plane, -1, 0);
            plane->setDocument(house.document);
        }
        dormer->setDormPlane(footprint, 0);
        std::array<double, 2> span{};
        ASSERT_EQ(dormer->findHostWall(&span, false), front);
        ASSERT_NEAR(span[0], kStart, 1e-9);
        ASSERT_NEAR(span[1], kEnd, 1e-9);
    }
    // A window in the front wall.
    nwindow* window(double width, uint32_t flags2 = 0)
    {
        auto* made = new nwindow(&house.document);
        made->setWidth(width);
        made->setPositionAlong((kStart + kEnd) / 2.0);
        made->setFlags2(flags2);
        front->addOpening(made, 0, true);
        return made;
    }
    // The reach of a window's casing beside its jamb.
    static double casing(const opening& element) { return element.getCasingWidthLength(5); }
    // Places the window so that its side, casing included, lies the gap
    // from the stretch's start (or end).
    // The wall keeps its openings in order along it, as placing them
    // leaves them.
    void atGap(opening& element, double gap, bool atStart)
    {
        const double reach = element.getWidth() / 2.0 + casing(element);
        element.setPositionAlong(atStart ? kStart + gap + reach : kEnd - gap - reach);
        front->addOpening(&element, 0, true);
    }
    std::vector<opening*> frontOpenings() const
    {
        std::vector<opening*> found;
        for (lobject* object : front->getOpeningList()) {
            if (auto* element = dynamic_cast<opening*>(object)) {
                found.push_back(element);
            }
        }
        return found;
    }
    // The round trip of a rebuild: the openings go into the dormer's kept
    // list and come back.
    void rebuild()
    {
        ASSERT_TRUE(dormerBox::takeFrontOpenings(*dormer, nullptr));
        ASSERT_TRUE(frontOpenings().empty());
        ASSERT_FALSE(dormer->getHostOpenings().empty());
        EXPECT_NEAR(dormer->getHostSpan(), kEnd - kStart, 1e-9);
        dormer->fitOpenings();
        EXPECT_TRUE(dormer->getHostOpenings().empty());
    }

    static constexpr double kStart = 23.0;
    static constexpr double kEnd = 57.0;
    rooms_test::WallPlan house;
    Wall* front = nullptr;
    Wall* right = nullptr;
    Wall* left = nullptr;
    Roof* host = nullptr;
    dormerBox* dormer = nullptr;
};

// A window that tells when it is deleted.
struct WatchedWindow : nwindow {
    WatchedWindow(Document& document, bool& gone) : nwindow(&document), mGone(gone) {}
    ~WatchedWindow() override { mGone = true; }
    bool& mGone;
};

} // namespace

TEST_F(DormerFront, ASingleCentredWindowFillsTheFrontBetweenItsCasingsUnlessItKeepsItsWidth)
{
    nwindow* only = window(20.0);
    const double c = casing(*only);
    ASSERT_LT(2.0 * c, kEnd - kStart - 6.0);
    rebuild();
    ASSERT_EQ(frontOpenings().size(), 1u);
    EXPECT_EQ(frontOpenings()[0], only);
    EXPECT_NEAR(only->getWidth(), kEnd - kStart - 2.0 * c, 1e-9);
    EXPECT_NEAR(only->getPositionAlong(), (kStart + kEnd) / 2.0, 1e-9);
    // Every rebuild brings it back to the same fit.
    rebuild();
    EXPECT_NEAR(only->getWidth(), kEnd - kStart - 2.0 * c, 1e-9);

    only->setWidth(20.0);
    only->setFlags2Mask(opening::kKeepsDormerWidth, true);
    rebuild();
    EXPECT_EQ(only->getWidth(), 20.0);
    EXPECT_NEAR(only->getPositionAlong(), (kStart + kEnd) / 2.0, 1e-9);
    EXPECT_NE(dormer->getRoofFlags2() & dormerBox::kKeptOpeningKeepsWidth, 0);
}

TEST_F(DormerFront, TheOuterWindowsWidenWhenTheEndGapsAreAlikeOrOneIsNegative)
{
    struct Case {
        double firstWidth, firstGap, lastWidth, lastGap;
        bool widened;
    };
    const Case cases[] = {
        {8.0, 3.0, 8.0, 4.0, true},   // gaps differ by 1 in
        {8.0, 3.0, 8.0, 6.0, false},  // by 3 in
        {8.0, -1.0, 8.0, 6.0, true},  // the first reaches past the end
        {8.0, 6.0, 8.0, -1.0, true},  // the last does
        {8.0, 3.0, 8.5, 4.0, false},  // widths differ
    };
    for (const Case& k : cases) {
        for (opening* old : frontOpenings()) {
            old->deleteFromPlan();
        }
        nwindow* first = window(k.firstWidth);
        nwindow* last = window(k.lastWidth);
        atGap(*first, k.firstGap, true);
        atGap(*last, k.lastGap, false);
        const double firstAt = first->getPositionAlong();
        const double lastAt = last->getPositionAlong();
        rebuild();
        ASSERT_EQ(frontOpenings().size(), 2u) << k.firstGap << " " << k.lastGap;
        if (k.widened) {
            EXPECT_NEAR(first->getWidth(), k.firstWidth + k.firstGap, 1e-9);
            EXPECT_NEAR(last->getWidth(), k.lastWidth + k.lastGap, 1e-9);
            // Their outer casings now end at the ends of the stretch.
            EXPECT_NEAR(first->getPositionAlong() - first->getWidth() / 2.0 - casing(*first), kStart, 1e-9);
            EXPECT_NEAR(last->getPositionAlong() + last->getWidth() / 2.0 + casing(*last), kEnd, 1e-9);
        } else {
            EXPECT_EQ(first->getWidth(), k.firstWidth);
            EXPECT_EQ(last->getWidth(), k.lastWidth);
            EXPECT_NEAR(first->getPositionAlong(), firstAt, 1e-9);
            EXPECT_NEAR(last->getPositionAlong(), lastAt, 1e-9);
        }
    }
}

TEST_F(DormerFront, AWindowLeftNarrowerThanSixInchesGoesAndItsNeighbourStays)
{
    // The first window would shrink to 3 in; the last one is sound.
    nwindow* first = window(4.0);
    nwindow* last = window(8.0);
    atGap(*first, -1.0, true);
    atGap(*last, 6.0, false);
    rebuild();
    ASSERT_EQ(frontOpenings().size(), 1u);
    EXPECT_EQ(frontOpenings()[0], last);
    EXPECT_NEAR(last->getWidth(), 14.0, 1e-9);

    // The other way round.
    nwindow* second = window(4.0);
    atGap(*last, 6.0, true);
    atGap(*second, -1.0, false);
    rebuild();
    ASSERT_EQ(frontOpenings().size(), 1u);
    EXPECT_EQ(frontOpenings()[0], last);
    EXPECT_NEAR(last->getWidth(), 20.0, 1e-9);
}

TEST_F(DormerFront, ACopyKeepsClonesAndTheSourceKeepsItsWindows)
{
    nwindow* only = window(20.0);
    only->setPositionAlong(35.0);
    dormerBox copy;
    ASSERT_TRUE(dormerBox::takeFrontOpenings(copy, dormer));
    ASSERT_EQ(copy.getHostOpenings().size(), 1u);
    EXPECT_NE(copy.getHostOpenings()[0].get(), only);
    EXPECT_NEAR(copy.getHostOpenings()[0]->getPositionAlong(), 35.0 - 40.0, 1e-9);
    ASSERT_EQ(frontOpenings().size(), 1u);
    EXPECT_EQ(only->getWall(), front);
    EXPECT_TRUE(dormer->getHostOpenings().empty());

    // Openings outside the stretch are not the dormer's.
    only->setPositionAlong(kEnd + 1.0);
    EXPECT_TRUE(dormer->collectFrontOpenings().empty());
    // Without a footprint nothing is taken.
    dormer->removeDormPlane(dormer->getDormPlane(0));
    EXPECT_FALSE(dormerBox::takeFrontOpenings(*dormer, nullptr));
}

TEST_F(DormerFront, TakingThePartsDownKeepsTheWindowsAndDeletingTheDormerDeletesThem)
{
    nwindow* only = window(20.0);
    front->setMaterialNumber(1, 23);
    dormer->setRoomBehind(1);
    dormer->removeParts();
    EXPECT_EQ(dormer->getWall(dormerBox::kFrontWall), nullptr);
    EXPECT_EQ(dormer->getWall(dormerBox::kRightWall), nullptr);
    EXPECT_EQ(dormer->getDormPlane(0), nullptr);
    ASSERT_EQ(dormer->getHostOpenings().size(), 1u);
    EXPECT_EQ(dormer->getHostOpenings()[0].get(), only);
    EXPECT_EQ(dormer->getWallMaterial(dormerBox::kFrontWall, 1), 23);
    // No room behind it: the note is cleared.
    EXPECT_EQ(dormer->getRoomBehind(), 0);
    // Without side walls the note stays as it was.
    dormer->setRoomBehind(1);
    dormer->removeParts();
    EXPECT_EQ(dormer->getRoomBehind(), 1);

    // A kept window goes with the dormer.
    bool gone = false;
    dormer->addHostOpening(std::make_unique<WatchedWindow>(house.document, gone));
    dormer->deleteFromPlan();
    EXPECT_TRUE(gone);
}
