// The roof build's check of layered walls that face no outside: a layered
// wall whose first side (its inner finish) faces the outside room is turned
// the wrong way. Reported with the wall highlighted, two per plan at most,
// the floor asked about first, and no further floors once three were found.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "error/MessageDialog.h"
#include "error/MessagingSystem.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "roof/RoofWallChecks.h"
#include "rooms/WallPlanFixture.h"
#include "wall/Wall.h"
#include "wall/WallTypeLines.h"

using testing_support::ReportWatch;

namespace {

struct RoofWallChecks : ::testing::Test, rooms_test::WallPlan {
    // A wall type of three layers.
    int16_t layeredType()
    {
        genPlanInfo& info = *document.getGenInfo();
        const auto index = static_cast<int16_t>(info.getWallTypeCount());
        info.addWallType(wallTypeWithLines({0.0, 0.5, 5.0, 6.0}, 1));
        return index;
    }
    // A 360 x 120 house at x0 on the fixture's current floor, its walls
    // drawn one way round or the other; the first `layered` of them of the
    // layered type.
    void house(double x0, bool reversed, size_t layered)
    {
        std::vector<Location2> corners = {{x0, 0}, {x0 + 360, 0}, {x0 + 360, 120}, {x0, 120}};
        if (reversed) {
            corners = {{x0, 0}, {x0, 120}, {x0 + 360, 120}, {x0 + 360, 0}};
        }
        const std::vector<Wall*> walls = loop(corners);
        const int16_t type = layeredType();
        for (size_t i = 0; i < layered && i < walls.size(); ++i) {
            walls[i]->setWallTypeIndex(type);
        }
        floor->rebuildRooms(0, kVersionNewestForTests);
    }
};

} // namespace

TEST_F(RoofWallChecks, LayeredWallsTurnedTheWrongWayAreReportedTwicePerPlanAtMost)
{
    house(0, true, 4);
    ReportWatch watch;
    EXPECT_EQ(roof_checks::countUnexposedLayeredWalls(*floor, 1, 1), 4);
    EXPECT_EQ(watch.countCode(roof_checks::kUnexposedWall), 2);
    EXPECT_EQ(watch.countCode(roof_checks::kUnexposedWallOtherFloor), 0);
}

TEST_F(RoofWallChecks, LayeredWallsTurnedTheRightWayOrPlainWallsAreNoProblem)
{
    house(0, false, 4);
    EXPECT_EQ(roof_checks::countUnexposedLayeredWalls(*floor, 1, 1), 0);
    house(1000, true, 0);
    EXPECT_EQ(roof_checks::countUnexposedLayeredWalls(*floor, 1, 1), 0);
}

TEST_F(RoofWallChecks, ThreeProblemsOnTheFloorAskedAboutSpareTheOtherFloors)
{
    house(0, true, 3);
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan* first = floor;
    floor = document.getFloorPlan(2);
    house(1000, true, 1);
    floor = first;

    ReportWatch watch;
    EXPECT_EQ(document.checkRoofWalls(1), 3);
    EXPECT_EQ(watch.countCode(roof_checks::kUnexposedWall), 2);
    EXPECT_EQ(watch.countCode(roof_checks::kUnexposedWallOtherFloor), 0) << "floor 2 is not looked at";

    // Asked about floor 2 first, its one problem comes first and floor 1's
    // follow as another floor's.
    ReportWatch second;
    EXPECT_EQ(document.checkRoofWalls(2), 4);
    EXPECT_EQ(second.countCode(roof_checks::kUnexposedWall), 1);
    EXPECT_EQ(second.countCode(roof_checks::kUnexposedWallOtherFloor), 2);
}

namespace {

// Answers every dialog-mode question with the answer, counting the
// questions of the code.
struct ScriptedQuestions {
    explicit ScriptedQuestions(int answer)
        : presenter(error::implementation::setMessageDialogPresenter, [this, answer](MessageRecord& record) {
              asked += record.code == roof_checks::kFlipWallsQuestion ? 1 : 0;
              return answer;
          })
    {
        testing_support::ensureGui();
    }
    int asked = 0;
    testing_support::HookGuard<error::implementation::MessageDialogPresenter> presenter;
    MessageModeGuard dialogs{kModeDialog};
};

} // namespace

// Layered walls whose first side the outside meets: one is left alone,
// two or more the user is asked once about; OK flips them, so that the
// check finds none after, and a refusal is kept so that it is not asked
// again.
TEST_F(RoofWallChecks, TwoLayeredWallsTurnedInwardAreFlippedWhenTheUserSaysSoAndARefusalIsKept)
{
    struct Case {
        const char* name;
        bool reversed;
        size_t layered;
        int answer;
        int32_t found;
        int asked;
        bool symmetric = false;
    };
    for (const Case& c : std::vector<Case>{
             {"turned the right way", false, 4, kAnswerOK, 0, 0},
             {"one turned inward", true, 1, kAnswerOK, 1, 0},
             {"four turned inward, flipped", true, 4, kAnswerOK, 4, 1},
             {"four turned inward, refused", true, 4, kAnswerCancel, 4, 1},
             {"four of a symmetric type turned inward", true, 4, kAnswerOK, 0, 0, true},
         }) {
        SCOPED_TRACE(c.name);
        // A floor of its own for each case.
        const int32_t slot = document.getFloorCount();
        document.setFloorPlan(slot, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(slot);
        vertices.clear();
        house(0, c.reversed, c.layered);
        if (c.symmetric) {
            genPlanInfo& info = *document.getGenInfo();
            const auto index = static_cast<int16_t>(info.getWallTypeCount());
            info.addWallType(wallTypeWithLines({0.0, 1.0, 5.0, 6.0}, 1));
            for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
                if (Wall* w = floor->getWalls().getAt(i)) {
                    w->setWallTypeIndex(index);
                }
            }
            floor->rebuildRooms(0, kVersionNewestForTests);
        }

        int16_t flags = roof_checks::kOuterWallCheckDue;
        {
            // Without asking: counted only.
            ReportWatch watch;
            EXPECT_EQ(roof_checks::checkOuterWallSides(*floor, false, flags), c.found);
            EXPECT_EQ(flags, roof_checks::kOuterWallCheckDue);
        }
        {
            ScriptedQuestions questions(c.answer);
            EXPECT_EQ(roof_checks::checkWallOrientation(*floor, flags), true);
            EXPECT_EQ(questions.asked, c.asked);
        }
        const bool flipped = c.asked == 1 && c.answer == kAnswerOK;
        const bool refused = c.asked == 1 && c.answer != kAnswerOK;
        EXPECT_EQ((flags & roof_checks::kOuterWallCheckDue) == 0, flipped);
        EXPECT_EQ((flags & roof_checks::kFlipDeclined) != 0, refused);
        // After the flip none is found; after a refusal nothing is asked.
        EXPECT_EQ(roof_checks::checkOuterWallSides(*floor, false, flags), flipped ? 0 : c.found);
        ScriptedQuestions again(kAnswerOK);
        roof_checks::checkWallOrientation(*floor, flags);
        EXPECT_EQ(again.asked, 0);
    }
}
