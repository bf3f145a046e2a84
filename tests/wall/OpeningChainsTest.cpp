// Chains of joined openings in a wall's 3D build: at most 48 openings a
// chain, the corner modes and their reports, and the trim where two chains
// meet at a wall corner.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/cirArc.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/OpeningChains.h"
#include "openings/opening.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"
#include "WallFloorFixture.h"

namespace {

using testing_support::ReportWatch;

// A window that writes down what it is asked to build.
class LoggingWindow : public opening {
public:
    LoggingWindow(std::vector<std::string>& log, std::string name) : mLog(log), mName(std::move(name)) {}
    int16_t which() const override { return 10; }
    int16_t getChainValue() const override { return mCorner; }
    void buildSideFaces(plan3D&, int16_t side) override { mLog.push_back(mName + " side " + std::to_string(side)); }
    void buildKindFaces(plan3D&) override { mLog.push_back(mName + " kind"); }
    int16_t mCorner = 4;

private:
    std::vector<std::string>& mLog;
    std::string mName;
};

struct ChainFloor : OneWallFloor {
    // A window 10 wide from 24 to 72 high centred at the position.
    LoggingWindow* addWindow(Wall* wall, double along, const std::string& name, bool joined)
    {
        auto* window = new LoggingWindow(log, name);
        window->setPositionAlong(along);
        window->setWidth(10.0);
        window->setBottomHeight(24 * 16);
        window->setTopHeight(72 * 16);
        window->setChainFlags(joined ? opening::kJoinedToNext : 0);
        wall->addOpening(window, 0, false);
        return window;
    }
    int countOf(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }

    std::vector<std::string> log;
};

TEST_F(ChainFloor, AChainTakesAtMostFortyEightJoinedOpeningsAndEveryOpeningIsBuiltOnce)
{
    Wall* wall = addWall({0, 0}, {600, 0});
    std::vector<LoggingWindow*> windows;
    for (int i = 0; i < 50; ++i) {
        windows.push_back(addWindow(wall, 5.0 + 10.0 * i, "w" + std::to_string(i), i < 49));
    }
    const std::vector<opening*> chain = OpeningChains::collectChain(*windows[0]);
    ASSERT_EQ(chain.size(), OpeningChains::kMaxChainLength);
    EXPECT_EQ(chain.back(), windows[47]);
    // The 49th starts a chain of its own with the 50th.
    EXPECT_FALSE(OpeningChains::isBuiltWithEarlierOpening(*windows[48]));
    EXPECT_TRUE(OpeningChains::isBuiltWithEarlierOpening(*windows[47]));
    EXPECT_EQ(OpeningChains::collectChain(*windows[48]).size(), 2u);

    plan3D model(floor, document.getGenInfo());
    for (LoggingWindow* window : windows) {
        window->buildFaces(model);
    }
    for (int i = 0; i < 50; ++i) {
        const std::string name = "w" + std::to_string(i);
        EXPECT_EQ(countOf(name + " side 0"), 1) << name;
        EXPECT_EQ(countOf(name + " side 1"), 1) << name;
        EXPECT_EQ(countOf(name + " kind"), 1) << name;
    }
    // A chain builds its side-0 faces from first to last, then its
    // openings by kind, then its side-1 faces.
    EXPECT_EQ(log[0], "w0 side 0");
    EXPECT_EQ(log[47], "w47 side 0");
    EXPECT_EQ(log[48], "w0 kind");
    EXPECT_EQ(log[96], "w0 side 1");
}

TEST_F(ChainFloor, AnOpeningTakesNoChainWhenSkippedOrWhenItNeitherJoinsNorReachesACorner)
{
    Wall* wall = addWall({0, 0}, {200, 0});
    LoggingWindow* lone = addWindow(wall, 20.0, "lone", false);
    EXPECT_TRUE(OpeningChains::collectChain(*lone).empty());
    // Far from the next one: cannot be joined.
    LoggingWindow* apart = addWindow(wall, 100.0, "apart", true);
    addWindow(wall, 150.0, "far", false);
    EXPECT_TRUE(OpeningChains::collectChain(*apart).empty());
    // A corner window takes a chain of itself.
    lone->mCorner = 0;
    EXPECT_EQ(OpeningChains::collectChain(*lone).size(), 1u);
    lone->setBuildMark(1);
    EXPECT_TRUE(OpeningChains::collectChain(*lone).empty());
}

TEST_F(ChainFloor, TheImpossibleCornerCombinationsAreReportedAndTheChainStillBuilt)
{
    Wall* wall = addWall({0, 0}, {200, 0});
    LoggingWindow* first = addWindow(wall, 185.0, "a", true);
    LoggingWindow* second = addWindow(wall, 195.0, "b", false);
    struct Case {
        int16_t firstCorner;
        int16_t lastCorner;
        int16_t side;
        long long report;
        OpeningChains::Mode mode;
    };
    // On side 0 the corners swap.
    const Case cases[] = {
        {1, 4, 1, 314003929, OpeningChains::kCornerNotFound},
        {0, 4, 0, 314003929, OpeningChains::kCornerNotFound},
        {4, 0, 1, 314003928, OpeningChains::kStartsAtCorner},
        {4, 4, 1, 0, OpeningChains::kAlone},
        {0, 4, 1, 0, OpeningChains::kStartsAtCorner},
    };
    for (const Case& c : cases) {
        first->mCorner = c.firstCorner;
        second->mCorner = c.lastCorner;
        ReportWatch watch(true);
        std::vector<opening*> found;
        int16_t cornerSide = -1;
        const std::vector<opening*> chain = OpeningChains::collectChain(*first);
        ASSERT_EQ(chain.size(), 2u);
        EXPECT_EQ(OpeningChains::chooseMode(c.side, chain, found, cornerSide), c.mode) << c.firstCorner << c.side;
        EXPECT_EQ(watch.count("314003929"), c.report == 314003929 ? 1 : 0) << c.firstCorner << c.side;
        EXPECT_EQ(watch.count("314003928"), c.report == 314003928 ? 1 : 0) << c.firstCorner << c.side;
    }
    first->mCorner = 1;
    second->mCorner = 4;
    plan3D model(floor, document.getGenInfo());
    EXPECT_EQ(OpeningChains::addOpeningChain(model, 1, *first), 1);
    EXPECT_EQ(countOf("a side 1"), 1);
    EXPECT_EQ(countOf("b side 1"), 1);
}

TEST(CornerTrim, CasingKindsSixSevenAndEighteenDoubleTheTrimAndTheWiderTrimWins)
{
    struct Case {
        int16_t firstKind;
        uint16_t firstStyle;
        int16_t secondKind;
        uint16_t secondStyle;
        double expected;
    };
    // Trim widths of 16 and 8 stored units: 1 and 0.5.
    const Case cases[] = {
        {6, 0, 0, 0, 2.0},     {7, 0, 0, 0, 2.0},       {18, 0, 0, 0, 2.0},     {1, 0, 0, 0, 1.0},
        {16, 0x80, 0, 0, 2.0}, {16, 0x40, 0, 0, 1.0},   {17, 0x40, 0, 0, 2.0},  {17, 0, 0, 0x80, 2.0},
        {1, 0, 6, 0, 1.0},     {0, 0, 16, 0, 1.0},
    };
    for (const Case& c : cases) {
        struct Styled : opening {
            uint16_t style = 0;
            uint16_t getCornerStyle() const override { return style; }
        } first, second;
        first.setCasingKind(c.firstKind);
        first.style = c.firstStyle;
        first.setTrimWidth(16);
        second.setCasingKind(c.secondKind);
        second.style = c.secondStyle;
        second.setTrimWidth(8);
        EXPECT_DOUBLE_EQ(OpeningChains::cornerTrimWidth(first, second), c.expected) << c.firstKind << " " << c.secondKind;
    }
}

// How far the corner trim faces of an L reach past the outer surfaces.
double trimReach(ChainFloor& fixture, int16_t casingKind, int32_t& ownSideFaces)
{
    Wall* a = fixture.addWall({0, 0}, {100, 0});
    Wall* b = fixture.addWall({100, 0}, {100, 80}, a->getVertices().back());
    LoggingWindow* first = fixture.addWindow(a, 95.0, "a", false);
    first->mCorner = 1;
    first->setSide(1);
    first->setCasingKind(casingKind);
    first->setTrimWidth(16);
    LoggingWindow* second = fixture.addWindow(b, 5.0, "b", false);
    second->mCorner = 0;
    plan3D model(fixture.floor, fixture.document.getGenInfo());
    first->buildFaces(model);
    double lowestY = DBL_MAX;
    ownSideFaces = 0;
    for (const auto& face : model.getFaces()) {
        if (face == nullptr || face->getOwnerObject() != first) {
            continue;
        }
        EXPECT_TRUE(face->mKind == 40 || face->mKind == 85) << face->mKind;
        ownSideFaces += face->mKind == 85 ? 1 : 0;
        for (const Location3& p : face->getVertices()) {
            lowestY = std::min(lowestY, p.y);
        }
    }
    // The walls' outer surface on the first wall's right is at y = -3.
    return -3.0 - lowestY;
}

TEST_F(ChainFloor, TwoCornerWindowsGetATrimAroundTheCornerAsWideAsTheirCasingKindSays)
{
    int32_t ownSide = 0;
    const double plain = trimReach(*this, 1, ownSide);
    EXPECT_GT(ownSide, 0) << "the trim on the opening's own side";
    EXPECT_NEAR(plain, 0.2 + 0.5 + 1.0 + 0.2, 1e-9);
    const double doubled = trimReach(*this, 6, ownSide);
    EXPECT_NEAR(doubled - plain, 1.0, 1e-9);
}

// An L whose second leg is a curved wall leaving the corner square to the
// first: the trim runs along the curved wall's tangent at the window's
// corner and sits out along its radius, so its outer corner lies square off
// both surfaces at the corner, however far the arc turns beyond it.
TEST_F(ChainFloor, TheCornerTrimOnACurvedWallFollowsItsTangentAtTheCorner)
{
    for (const double sweep : {0.5, 1.2}) {
        SCOPED_TRACE(sweep);
        floor->getWalls().deleteAll();
        Wall* a = addWall({0, 0}, {100, 0});
        Wall* b = addWall({100, 0}, {100 * std::cos(sweep), 100 * std::sin(sweep)}, a->getVertices().back());
        b->setReferenceLine(cirArc(Location2(0, 0), 100.0, 0.0, sweep, false));
        ASSERT_TRUE(b->isCurved());
        LoggingWindow* first = addWindow(a, 95.0, "a", false);
        first->mCorner = 1;
        first->setSide(1);
        first->setCasingKind(1);
        first->setTrimWidth(16);
        LoggingWindow* second = addWindow(b, 5.0, "b", false);
        second->mCorner = 0;
        plan3D model(floor, document.getGenInfo());
        first->buildFaces(model);
        // Both outer surfaces lie 3 off their lines (y = -3 and radius 103);
        // the trim sits 0.2 out and reaches 1.7 beyond.
        const Location2 outerCorner(103.0 + 0.2 + 1.7, -3.0 - 0.2 - 1.7);
        double nearest = DBL_MAX;
        int32_t trimFaces = 0;
        for (const auto& face : model.getFaces()) {
            if (face == nullptr || face->getOwnerObject() != first || (face->mKind != 40 && face->mKind != 85)) {
                continue;
            }
            ++trimFaces;
            for (const Location3& p : face->getVertices()) {
                nearest = std::min(nearest, std::hypot(p.x - outerCorner.x, p.y - outerCorner.y));
            }
        }
        ASSERT_GT(trimFaces, 0);
        EXPECT_LT(nearest, 1e-9);
    }
}

} // namespace
