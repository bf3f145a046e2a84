// The floor's kept table of what is attached to its walls (corner boards,
// stair sections fitted to a wall's slot, stairs and landings) answers what
// a pass over the floor's lists finds, however the floor changed since the
// table was made; and a wall's change reaches the corners and sections
// attached to it however far it moved.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WallFloorFixture.h"
#include "cad/picture.h"
#include "document/StepTrace.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "wall/FloorAttachments.h"
#include "wall/wallCorner.h"

namespace {

struct AttachmentFloor : OneWallFloor {
    // Every corner of the floor that refers to the wall, in list order.
    std::vector<wallCorner*> cornersByPass(const Wall& wall)
    {
        std::vector<wallCorner*> found;
        auto corners = floor->getWallCorners().objects();
        while (wallCorner* corner = corners.next()) {
            if (corner->getWall(0) == &wall || corner->getWall(1) == &wall) {
                found.push_back(corner);
            }
        }
        return found;
    }
    // Every stair section with an end fitted to the slot, in list order.
    std::vector<stairSection*> sectionsByPass(int32_t slot)
    {
        std::vector<stairSection*> found;
        auto objects = floor->getPicture().getObjectList().objects();
        while (auto* section = objects.nextOf<stairSection>()) {
            if (section->getEndWall(0) == slot || section->getEndWall(1) == slot) {
                found.push_back(section);
            }
        }
        return found;
    }
    std::vector<lobject*> stairsByPass()
    {
        std::vector<lobject*> found;
        auto objects = floor->getPicture().getObjectList().objects();
        while (lobject* object = objects.next()) {
            if (object->which() == 46 || object->which() == 47) {
                found.push_back(object);
            }
        }
        return found;
    }
    // The kept table, asked after the change, against the passes.
    void expectTableAsPass()
    {
        const FloorAttachments& kept = FloorAttachments::of(*floor);
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t i = 0; i < walls.size() + 2; ++i) {
            if (Wall* wall = walls.getAt(i)) {
                EXPECT_EQ(kept.cornersOf(*wall), cornersByPass(*wall)) << "wall of slot " << i;
            }
            EXPECT_EQ(kept.sectionsFittedTo(i), sectionsByPass(i)) << "slot " << i;
        }
        EXPECT_EQ(kept.stairsAndLandings(), stairsByPass());
    }
    wallCorner* addCorner(Wall* a, Wall* b)
    {
        auto* corner = new wallCorner(&document);
        floor->addWallCorner(corner);
        corner->joinPlan(floor);
        corner->setWall(0, a);
        corner->setWall(1, b);
        return corner;
    }
    stairSection* addSection(int32_t bottomWall, int32_t topWall)
    {
        auto* section = new stairSection();
        section->setEndWall(0, bottomWall);
        section->setEndWall(1, topWall);
        floor->getPicture().addObject(section);
        return section;
    }
};

using FloorAttachmentTable = AttachmentFloor;

TEST_F(FloorAttachmentTable, TheKeptTableAnswersAsAPassOverTheListsAfterEveryChange)
{
    std::mt19937 random(20270101);
    std::uniform_real_distribution<double> place(-300.0, 300.0);
    auto randomLine = [&] {
        const Location2 a(place(random), place(random));
        return std::pair(a, Location2(a.x + 40.0, a.y + 10.0));
    };
    std::vector<Wall*> walls;
    for (int i = 0; i < 24; ++i) {
        const auto [a, b] = randomLine();
        walls.push_back(addWall(a, b));
    }
    std::vector<wallCorner*> corners;
    for (int i = 0; i < 10; ++i) {
        corners.push_back(addCorner(walls[size_t(i)], walls[size_t(i + 5)]));
    }
    std::vector<stairSection*> sections;
    for (int i = 0; i < 6; ++i) {
        sections.push_back(addSection(walls[size_t(i)]->getPlanIndex(), i % 2 == 0 ? -1 : 20));
    }
    floor->getPicture().addObject(new landing());
    // Made before the changes; each change is asked about after it.
    FloorAttachments::of(*floor);
    expectTableAsPass();

    struct Step {
        std::string name;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"a corner takes another wall in place", [&] { corners[0]->setWall(1, walls[17]); }},
        {"a corner is added", [&] { corners.push_back(addCorner(walls[17], walls[3])); }},
        {"a corner is deleted", [&] { delete corners[2]; corners[2] = nullptr; }},
        {"a section's end is fitted to another wall in place", [&] { sections[0]->setEndWall(1, 11); }},
        {"a section and a landing come", [&] {
             sections.push_back(addSection(walls[9]->getPlanIndex(), -1));
             floor->getPicture().addObject(new landing());
         }},
        {"a section goes", [&] {
             delete floor->getPicture().takeObjectAt(floor->getPicture().getObjectList().indexOf(sections[3]));
             sections[3] = nullptr;
         }},
        {"a wall moves far and passes its change on", [&] {
             walls[1]->setReferenceLine(pvector(Location2(900, 900), Location2(960, 900)));
             walls[1]->update();
         }},
        {"a wall is deleted", [&] { walls[6]->deleteFromPlan(); }},
        {"a new wall takes the freed slot and a corner", [&] {
             const auto [a, b] = randomLine();
             Wall* fresh = addWall(a, b);
             corners.push_back(addCorner(fresh, walls[8]));
         }},
        {"another wall stands in a wall's slot", [&] {
             const int32_t slot = walls[12]->getPlanIndex();
             Wall* replaced = walls[12];
             auto* stand = new Wall(*replaced);
             floor->getWalls().setAt(slot, stand);
             stand->setPlanIndex(slot);
             replaced->setPlanIndex(-1);
             replaced->setPlan(nullptr);
             delete replaced;
             walls[12] = stand;
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        expectTableAsPass();
    }
}

// A corner board re-placed at the corner of its two walls and a stair
// section fitted to a wall follow the wall's change wherever the wall went,
// not only where it lay before.
TEST_F(FloorAttachmentTable, AWallsChangeReachesItsCornersAndSectionsAfterAFarMove)
{
    Wall* east = addWall({0, 0}, {120, 0});
    Wall* north = addWall({120, 0}, {120, 120}, east->getVertices().back());
    WallCornerCandidate candidate;
    ASSERT_TRUE(findCornerCandidate(*floor, {130, -10}, candidate));
    auto* corner = new wallCorner(&document);
    floor->addWallCorner(corner);
    corner->joinPlan(floor);
    corner->placeAt(candidate);
    ASSERT_TRUE(corner->hasBothWalls());
    addSection(north->getPlanIndex(), -1);
    FloorAttachments::of(*floor);

    // Both walls and their shared corner move 2,000 to the east.
    for (Wall* wall : {east, north}) {
        pvector line = wall->getReferenceLine();
        line.setEnds(Location2(line.getStart().x + 2000.0, line.getStart().y),
                     Location2(line.getEndPoint(ENDV).x + 2000.0, line.getEndPoint(ENDV).y));
        wall->setReferenceLine(line);
    }
    east->getVertices().back()->setLocation(Location2(2120.0, 0.0));
    int fitted = 0;
    const StepRecorder previous = setStepRecorder([&](const std::string& step) {
        fitted += step == "stairSection::fitEndsToWall" ? 1 : 0;
    });
    north->update();
    setStepRecorder(previous);
    EXPECT_GE(fitted, 1) << "the section fitted to the wall fits its end again";
    const Location2 start = corner->getFace(0).getStart();
    EXPECT_NEAR(start.x, 2123.0, 1e-9);
    EXPECT_NEAR(start.y, -3.0, 1e-9);
}

} // namespace
