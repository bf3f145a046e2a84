// Doors and windows keep their place in the wall, size, side and swing
// through a saved plan file and an undo snapshot; a record cut off or
// damaged is refused, and the wall keeps its other openings.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SaveUndoTestSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "model/TaggedObjectStream.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "wall/Wall.h"

namespace {

using testing_support::FileSettings;
using testing_support::readFile;
using testing_support::ReportWatch;
using testing_support::reportsOf;
using testing_support::writeFile;

// "Part of the file could not be read correctly."
constexpr int kPartNotRead = 272030113;

// A plan whose only wall runs 120 along x, with a window and a door.
struct OpeningRecordPlan {
    OpeningRecordPlan() : document(testing_support::makePlanDocument())
    {
        plan* floor = document->getFloorPlan(1);
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(120, 0)), {}, {}, 6.0, floor, 8);
        wall->initForPlan(floor, floor);
        if (floor->getWalls().getFirstFree() == 0 && floor->getWalls().getAt(0) != wall) {
            floor->getWalls().setAt(0, wall);
        }
        window = new nwindow(document.get());
        window->setPositionAlong(80.5);
        window->setWidth(30.25);
        window->setBottomHeight(44 * 16);
        window->setTopHeight(81 * 16 + 3);
        window->setSide(1);
        window->setStyleFlags(0x40);
        wall->addOpening(window, 0, true);
        hinged = new door(document.get());
        hinged->setPositionAlong(25.75);
        hinged->setWidth(33.125);
        hinged->setBottomHeight(2);
        hinged->setTopHeight(80 * 16 + 5);
        hinged->setSide(0);
        hinged->setHingeSide(1);
        hinged->setOpeningDirection(1);
        hinged->setSwingAngle(67.5);
        hinged->setDoorKind(1);
        hinged->setTwoWay(true);
        wall->addOpening(hinged, 0, true);
    }

    std::unique_ptr<Document> document;
    Wall* wall = nullptr;
    nwindow* window = nullptr;
    door* hinged = nullptr;
};

// The walls of the first floor.
std::vector<Wall*> wallsOf(Document& document)
{
    std::vector<Wall*> walls;
    SparsePtrArray<Wall*>& list = document.getFloorPlan(1)->getWalls();
    for (int32_t i = 0; i < list.size(); ++i) {
        if (Wall* wall = list.getAt(i)) {
            walls.push_back(wall);
        }
    }
    return walls;
}

template <class T>
T* openingOf(Wall& wall)
{
    for (lobject* placed : wall.getOpeningList()) {
        if (auto* typed = dynamic_cast<T*>(placed)) {
            return typed;
        }
    }
    return nullptr;
}

// The window and the door read back hold what was written.
void expectOpeningsBack(Document& document)
{
    const std::vector<Wall*> walls = wallsOf(document);
    ASSERT_EQ(walls.size(), 1u);
    Wall& wall = *walls[0];
    ASSERT_EQ(wall.getOpeningList().size(), 2u);
    const auto* window = openingOf<nwindow>(wall);
    const auto* hinged = openingOf<door>(wall);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(hinged, nullptr);
    EXPECT_EQ(window->getWall(), &wall);
    EXPECT_EQ(window->getPositionAlong(), 80.5);
    EXPECT_EQ(window->getWidth(), 30.25);
    EXPECT_EQ(window->getBottomHeight(), 44 * 16);
    EXPECT_EQ(window->getTopHeight(), 81 * 16 + 3);
    EXPECT_EQ(window->getSide(), 1);
    EXPECT_EQ(window->getStyleFlags(), 0x40);
    EXPECT_NEAR(window->getPosition().x, 80.5, 1e-9);
    EXPECT_EQ(hinged->getWall(), &wall);
    EXPECT_EQ(hinged->getPositionAlong(), 25.75);
    EXPECT_EQ(hinged->getWidth(), 33.125);
    EXPECT_EQ(hinged->getBottomHeight(), 2);
    EXPECT_EQ(hinged->getTopHeight(), 80 * 16 + 5);
    EXPECT_EQ(hinged->getSide(), 0);
    EXPECT_EQ(hinged->getHingeSide(), 1);
    EXPECT_EQ(hinged->getOpeningDirection(), 1);
    EXPECT_EQ(hinged->getSwingAngle(), 67.5);
    EXPECT_EQ(hinged->getDoorKind(), 1);
    EXPECT_TRUE(hinged->isTwoWay());
    // The wall lists its openings by their place along it.
    EXPECT_EQ(wall.getOpeningList().front(), hinged);
}

TEST(OpeningRecord, AWindowAndADoorComeBackFromTheSavedPlanFile)
{
    FileSettings settings("opening-record");
    const std::string path = settings.file("house.plan");
    {
        OpeningRecordPlan made;
        ASSERT_EQ(made.document->saveToFile(path, false), 0);
    }
    const ReportWatch watch;
    Document reopened;
    ASSERT_TRUE(reopened.open(path, false));
    expectOpeningsBack(reopened);
    EXPECT_EQ(reportsOf(watch, kPartNotRead), 0);
}

TEST(OpeningRecord, AWindowAndADoorComeBackFromAnUndoSnapshot)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    OpeningRecordPlan made;
    made.document->setWritingUndo(true);
    memoryBufferIOStream snapshot;
    made.document->write(snapshot);
    made.document->setWritingUndo(false);

    Document restored;
    restored.setWritingUndo(true);
    memoryBufferIOStream in(snapshot.bytes());
    restored.read(in);
    restored.setWritingUndo(false);
    expectOpeningsBack(restored);
}

TEST(OpeningRecord, ARecordCutAtAnyByteIsRefused)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    OpeningRecordPlan made;
    for (lobject* placed : std::vector<lobject*>{made.hinged, made.window}) {
        memoryBufferIOStream out;
        placed->writeObject(out);
        const std::vector<uint8_t>& bytes = out.bytes();
        ASSERT_GT(bytes.size(), 100u);
        {
            memoryBufferIOStream whole(bytes);
            lobject* read = readObject(whole);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(whole.tell(), bytes.size());
            delete read;
        }
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            memoryBufferIOStream part(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
            lobject* read = nullptr;
            EXPECT_THROW(read = readObject(part), baseIOStream::exception) << placed->getTypeName() << " cut at " << cut;
            delete read;
        }
    }
}

// The bytes of a double, to find it in a written file.
std::string bytesOfDouble(double value)
{
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

TEST(OpeningRecord, ADamagedDoorInASavedPlanIsLeftOutAndTheWindowStays)
{
    FileSettings settings("opening-record-damage");
    const std::string path = settings.file("house.plan");
    {
        OpeningRecordPlan made;
        ASSERT_EQ(made.document->saveToFile(path, false), 0);
    }
    // The door's width (position, then width) becomes a negative width.
    std::string file = readFile(path);
    const std::string place = bytesOfDouble(25.75) + bytesOfDouble(33.125);
    const size_t at = file.find(place);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(file.find(place, at + 1), std::string::npos);
    file.replace(at + 8, 8, bytesOfDouble(-1.0));
    writeFile(path, file);

    const ReportWatch watch;
    Document reopened;
    reopened.open(path, false);
    EXPECT_EQ(reportsOf(watch, kPartNotRead), 1);
    const std::vector<Wall*> walls = wallsOf(reopened);
    ASSERT_EQ(walls.size(), 1u);
    ASSERT_EQ(walls[0]->getOpeningList().size(), 1u);
    const auto* window = openingOf<nwindow>(*walls[0]);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getPositionAlong(), 80.5);
    EXPECT_EQ(window->getWidth(), 30.25);
}

} // namespace
