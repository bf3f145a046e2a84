// Doors, windows, piers, platform openings and wall hatches keep their
// place in the wall, size, side and their own settings through a saved plan
// file and an undo snapshot; a record cut off or damaged is refused, and the
// wall keeps its other openings.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SaveUndoTestSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "model/TaggedObjectStream.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "openings/pierO.h"
#include "openings/platOpen.h"
#include "openings/whatch.h"
#include "wall/Wall.h"

namespace {

using testing_support::FileSettings;
using testing_support::readFile;
using testing_support::ReportWatch;
using testing_support::reportsOf;
using testing_support::writeFile;

// "Part of the file could not be read correctly."
constexpr int kPartNotRead = 272030113;

// A wall of the first floor running 120 along x.
Wall* addStraightWall(Document& document)
{
    // The wall joins floor 1, the same floor that wallsOf reads from later.
    plan* floor = document.getFloorPlan(1);
    auto* wall = new Wall();
    wall->initFromLine(pvector(Location2(0, 0), Location2(120, 0)), {}, {}, 6.0, floor, 8);
    wall->initForPlan(floor, floor);
    // The wall is stored here only if slot 0 is still free after initForPlan. If the wall has
    // already been entered, this is skipped and the floor does not list it twice.
    if (floor->getWalls().getFirstFree() == 0 && floor->getWalls().getAt(0) != wall) {
        floor->getWalls().setAt(0, wall);
    }
    return wall;
}

// A plan whose only wall runs 120 along x, with a window and a door.
struct OpeningRecordPlan {
    // The places and widths are fractions that a double holds exactly, such as 80.5 and 33.125.
    // The tests can therefore compare them with plain equality and search a saved file for their
    // bytes.
    OpeningRecordPlan() : document(testing_support::makePlanDocument())
    {
        wall = addStraightWall(*document);
        // The window is added before the door although it stands further along, at 80.5 against
        // 25.75. This lets expectOpeningsBack check that the wall orders its openings by place and
        // not by the order of adding.
        window = new nwindow(document.get());
        window->setPositionAlong(80.5);
        window->setWidth(30.25);
        window->setBottomHeight(44 * 16);
        // Heights are in sixteenths, so this is 1296 + 3 = 1299. The odd sixteenths would be lost
        // if a height were rounded to whole units on the way.
        window->setTopHeight(81 * 16 + 3);
        window->setSide(1);
        window->setStyleFlags(0x40);
        // The order is side, top, bottom, as the three getters show when the values are read back.
        // Three different numbers make a swap visible.
        window->setRoughOpeningGaps(3, 12, 4);
        window->setLayerId(LayerID(40));
        // A shaped top of four points over the window's 484 sixteenths.
        window->setHeadPoints({{0, -24}, {120, 0}, {364, -2}, {484, -24}});
        window->setRayMullionCount(3);
        wall->addOpening(window, 0, true);
        hinged = new door(document.get());
        hinged->setPositionAlong(25.75);
        hinged->setWidth(33.125);
        hinged->setBottomHeight(2);
        hinged->setTopHeight(80 * 16 + 5);
        hinged->setSide(0);
        hinged->setHingeSide(1);
        hinged->setSwingSide(1);
        hinged->setSwingAngle(67.5);
        hinged->setDoorKind(1);
        // The new flag is added to those the door already has. Setting the flag alone would drop
        // whatever the constructor put there.
        hinged->setDoorFlags(hinged->getDoorFlags() | door::kFlagBothWays);
        // A top sloping down from the left jamb to the right one (530).
        hinged->setHeadPoints({{0, 0}, {530, -32}});
        wall->addOpening(hinged, 0, true);
    }

    // The document holds the wall through its floor, and the pointers below only borrow. They must
    // not be used once document is gone.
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
    // The wall list may have empty slots, so its size is not the number of walls, and the null
    // entries are skipped.
    for (int32_t i = 0; i < list.size(); ++i) {
        if (Wall* wall = list.getAt(i)) {
            walls.push_back(wall);
        }
    }
    return walls;
}

// Gives the first opening of the kind in the wall's order, or null if there is none. A class
// derived from T matches as well, because the test is a dynamic_cast.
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
    // A failed ASSERT leaves only this function and the calling test runs on. The checks of the
    // sizes and pointers have to come before the code that uses them.
    const std::vector<Wall*> walls = wallsOf(document);
    ASSERT_EQ(walls.size(), 1u);
    Wall& wall = *walls[0];
    ASSERT_EQ(wall.getOpeningList().size(), 2u);
    const auto* window = openingOf<nwindow>(wall);
    const auto* hinged = openingOf<door>(wall);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(hinged, nullptr);
    // The opening must point to the wall that was read, not merely be listed in it.
    EXPECT_EQ(window->getWall(), &wall);
    EXPECT_EQ(window->getPositionAlong(), 80.5);
    EXPECT_EQ(window->getWidth(), 30.25);
    EXPECT_EQ(window->getBottomHeight(), 44 * 16);
    EXPECT_EQ(window->getTopHeight(), 81 * 16 + 3);
    EXPECT_EQ(window->getSide(), 1);
    EXPECT_EQ(window->getStyleFlags(), 0x40);
    EXPECT_EQ(window->getSideGap(), 3);
    EXPECT_EQ(window->getTopGap(), 12);
    EXPECT_EQ(window->getBottomGap(), 4);
    EXPECT_EQ(window->getRayMullionCount(), 3);
    // The same variable is filled twice. The door's call has to replace the window's 40 with the
    // default layer, so a getter that left it untouched would fail the second check.
    LayerID layer;
    window->getLayerId(layer);
    EXPECT_EQ(layer.value(), 40);
    // The door's allowances and layer stay unset.
    EXPECT_EQ(hinged->getSideGap(), opening::kNoAllowance);
    EXPECT_EQ(hinged->getBottomGap(), opening::kNoAllowance);
    hinged->getLayerId(layer);
    EXPECT_EQ(layer.value(), kTypeDefaultLayer);
    // Head points are turned into pairs so that whole lists can be compared at once, including
    // their length and order.
    auto pointsOf = [](const opening& placed) {
        std::vector<std::pair<int, int>> points;
        for (const opening::HeadPoint& point : placed.getHeadPoints()) {
            points.emplace_back(point.along, point.rise);
        }
        return points;
    };
    EXPECT_EQ(pointsOf(*window), (std::vector<std::pair<int, int>>{{0, -24}, {120, 0}, {364, -2}, {484, -24}}));
    EXPECT_EQ(pointsOf(*hinged), (std::vector<std::pair<int, int>>{{0, 0}, {530, -32}}));
    // The position in the plan is worked out from the wall and not stored as such, so a small
    // tolerance is allowed. The wall starts at the origin and runs along x, which makes x equal to
    // the place along it.
    EXPECT_NEAR(window->getPosition().x, 80.5, 1e-9);
    EXPECT_EQ(hinged->getWall(), &wall);
    EXPECT_EQ(hinged->getPositionAlong(), 25.75);
    EXPECT_EQ(hinged->getWidth(), 33.125);
    EXPECT_EQ(hinged->getBottomHeight(), 2);
    EXPECT_EQ(hinged->getTopHeight(), 80 * 16 + 5);
    EXPECT_EQ(hinged->getSide(), 0);
    EXPECT_EQ(hinged->getHingeSide(), 1);
    EXPECT_EQ(hinged->getSwingSide(), 1);
    EXPECT_EQ(hinged->getSwingAngle(), 67.5);
    EXPECT_EQ(hinged->getDoorKind(), 1);
    EXPECT_TRUE(hinged->swingsBothWays());
    // The wall lists its openings by their place along it.
    EXPECT_EQ(wall.getOpeningList().front(), hinged);
}

// A document read back from an undo snapshot of another.
void restoreThroughSnapshot(Document& from, Document& into)
{
    // The undo mode must be on in the writing document during write and in the reading one during
    // read, so that both use the same form of the data. It is switched off again so that both
    // documents end in the normal mode.
    from.setWritingUndo(true);
    memoryBufferIOStream snapshot;
    from.write(snapshot);
    from.setWritingUndo(false);
    into.setWritingUndo(true);
    // A second stream over the written bytes begins at their start, while the first one stands
    // behind what it wrote.
    memoryBufferIOStream in(snapshot.bytes());
    into.read(in);
    into.setWritingUndo(false);
}

// The record of the object reads back whole, as the same kind, and every
// shorter copy of it throws the stream error.
void expectWholeReadAndEveryCutRefused(const lobject& placed, const std::vector<uint8_t>& bytes)
{
    // A record that wrote hardly any data could pass the loop below with little tested, so a
    // minimum length is asked for first.
    ASSERT_GT(bytes.size(), 100u);
    {
        memoryBufferIOStream whole(bytes);
        std::unique_ptr<lobject> read(readObject(whole));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->which(), placed.which());
        // The reader must use up the whole record. If it left bytes at the end unread, a copy
        // without those bytes would still read and the loop below would fail.
        EXPECT_EQ(whole.tell(), bytes.size());
    }
    // The cuts run from an empty stream to one byte short of the full record.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        memoryBufferIOStream part(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        // The pointer is declared outside the macro so that an object returned by mistake can
        // still be deleted. When the read throws as expected it stays null, and deleting null does
        // nothing.
        lobject* read = nullptr;
        EXPECT_THROW(read = readObject(part), baseIOStream::exception) << placed.getTypeName() << " cut at " << cut;
        delete read;
    }
}

TEST(OpeningRecord, AWindowAndADoorComeBackFromTheSavedPlanFile)
{
    FileSettings settings("opening-record");
    const std::string path = settings.file("house.plan");
    {
        OpeningRecordPlan made;
        ASSERT_EQ(made.document->saveToFile(path, false), 0);
    }
    // Started after the save, so only reports made while reading are counted.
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
    Document restored;
    restoreThroughSnapshot(*made.document, restored);
    expectOpeningsBack(restored);
}

TEST(OpeningRecord, ARecordCutAtAnyByteIsRefused)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    OpeningRecordPlan made;
    for (lobject* placed : std::vector<lobject*>{made.hinged, made.window}) {
        memoryBufferIOStream out;
        placed->writeObject(out);
        // This refers to the stream's own buffer, so out has to live as long as bytes is used.
        const std::vector<uint8_t>& bytes = out.bytes();
        expectWholeReadAndEveryCutRefused(*placed, bytes);
    }
}

// A door read back from its own record.
std::unique_ptr<door> doorThroughRecord(door& original)
{
    memoryBufferIOStream out;
    original.writeObject(out);
    memoryBufferIOStream in(out.bytes());
    std::unique_ptr<lobject> read(readObject(in));
    auto* typed = dynamic_cast<door*>(read.get());
    // On an unexpected kind the caller gets null, and read still owns the object and deletes it.
    if (typed == nullptr) {
        return nullptr;
    }
    // Ownership moves from the lobject pointer to the door pointer. Without the release both would
    // delete the same door.
    read.release();
    return std::unique_ptr<door>(typed);
}

TEST(OpeningRecord, ADoorKeepsTheKindItsToolGaveItAndWithItHowItSwings)
{
    UnitSystemGuard unitSystem(false);
    OpeningRecordPlan made;
    // This wall belongs to no floor and serves only to tell the constructor that the door stands
    // in a railing. There command 335 gives a doorway, while in the ordinary wall it gives a
    // hinged door.
    Wall railing;
    railing.setRailing(true);
    // What a swing edit may change follows the kind: hinged doors all of it,
    // sliding and bifold doors their jamb and side, pocket doors their jamb,
    // garage doors their side, doorways nothing; the bifold door (36 in on
    // an exterior wall) is single and may change its jamb.
    struct Case {
        int32_t command;
        bool inRailing;
        int32_t kind;
        bool swingSide;
        bool hingeSide;
        bool angle;
        int16_t leaves;
        double swingAngle;
    };
    const Case cases[] = {
        {335, false, door::kKindHinged, true, true, true, 1, 90.0},
        {335, true, door::kKindDoorway, false, false, false, 0, 90.0},
        {336, false, door::kKindSliding, true, true, false, 1, 0.0},
        {337, false, door::kKindPocket, false, true, false, 1, 0.0},
        {338, false, door::kKindBifold, true, true, false, 1, 0.0},
        {339, false, door::kKindGarage, true, false, false, 1, 0.0},
        {525, false, door::kKindDoorway, false, false, false, 0, 90.0},
        {20051, false, door::kKindDoorway, false, false, false, 0, 90.0},
        {526, false, door::kKindHinged, true, true, true, 1, 90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << (c.inRailing ? " in a railing" : ""));
        // The railing case and the ordinary one differ only in the wall passed in, so a different
        // kind for the same command can come only from that.
        door placed(made.document.get(), 60.0, 100.0, 0, c.inRailing ? &railing : made.wall, c.command, nullptr, false);
        EXPECT_EQ(placed.getDoorKind(), c.kind);
        // The room outlines read the same kind.
        EXPECT_EQ(placed.getDoorKindInEffect(), c.kind);
        const std::unique_ptr<door> back = doorThroughRecord(placed);
        ASSERT_NE(back, nullptr);
        // The placed door and the one read back must meet the same expectations. This shows that
        // the kind and everything that follows from it survive the record.
        for (const door* each : {static_cast<const door*>(&placed), static_cast<const door*>(back.get())}) {
            EXPECT_EQ(each->getDoorKind(), c.kind);
            EXPECT_EQ(each->canChangeSwingSide(), c.swingSide);
            EXPECT_EQ(each->canChangeHingeSide(), c.hingeSide);
            EXPECT_EQ(each->canSetSwingAngle(), c.angle);
            EXPECT_EQ(each->getLeafCount(), c.leaves);
            EXPECT_EQ(each->getSwingAngle(), c.swingAngle);
        }
    }
    // Any other command names no kind.
    {
        // Command 340 comes right after the last one of the run 335 to 339. It leaves the kind at
        // -1 and is reported once, and the constructor still finishes.
        const ReportWatch watch(true);
        door placed(made.document.get(), 60.0, 100.0, 0, made.wall, 340, nullptr, false);
        EXPECT_EQ(placed.getDoorKind(), -1);
        EXPECT_EQ(watch.count("314008995"), 1);
    }
}

TEST(OpeningRecord, AHingedDoorOfTwoLeavesIsADoubleHingedDoorAndComesBackWithBoth)
{
    UnitSystemGuard unitSystem(false);
    OpeningRecordPlan made;
    door placed(made.document.get(), 60.0, 100.0, 0, made.wall, 335, nullptr, false);
    // The leaf count alone turns the hinged door into a double one, with no separate call for the
    // kind. The kind and the count must therefore agree after reading too.
    placed.setLeafCount(2);
    EXPECT_EQ(placed.getDoorKind(), door::kKindDoubleHinged);
    std::unique_ptr<door> back = doorThroughRecord(placed);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getLeafCount(), 2);
    EXPECT_EQ(back->getDoorKind(), door::kKindDoubleHinged);
    EXPECT_TRUE(back->canChangeSwingSide());
    // One leaf again: a plain hinged door, and so after reading.
    back->setLeafCount(1);
    EXPECT_EQ(back->getDoorKind(), door::kKindHinged);
    std::unique_ptr<door> single = doorThroughRecord(*back);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->getLeafCount(), 1);
    EXPECT_EQ(single->getDoorKind(), door::kKindHinged);
    // A sliding door's leaf count is not its kind's.
    door sliding(made.document.get(), 60.0, 100.0, 0, made.wall, 336, nullptr, false);
    sliding.setLeafCount(2);
    EXPECT_EQ(sliding.getDoorKind(), door::kKindSliding);
}

// The bytes of a double, to find it in a written file.
std::string bytesOfDouble(double value)
{
    // The bytes are in the order of the machine the test runs on. A search for them works because
    // the file holds its doubles in that same order.
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Little-endian bytes of a value, to write it into a saved file.
template <class T>
void putBytes(std::string& file, size_t at, T value)
{
    // Callers name T outright because it decides how many bytes are overwritten. A plain 40 at w +
    // 36 would be an int and run over the two bytes behind the field. The place is not checked
    // here, so it must lie inside the file.
    std::memcpy(file.data() + at, &value, sizeof value);
}

TEST(OpeningRecord, SettingsAWindowAndADoorReadFromAFileHoldGoBackWhenThePlanIsSavedAgain)
{
    // The file is changed by hand to give fields values that the plan above does not set. They are
    // then checked through the getters, and after a second save byte by byte.
    FileSettings settings("opening-record-kept");
    const std::string path = settings.file("house.plan");
    {
        OpeningRecordPlan made;
        ASSERT_EQ(made.document->saveToFile(path, false), 0);
    }
    // Each record from its place on: place and width (16 bytes), then its
    // settings at their offsets from the place; the window's and the door's
    // own parts start 130 bytes on.
    std::string file = readFile(path);
    // The place and the width stand next to each other in the file, so the two doubles together
    // make a key of 16 bytes. That is less likely to match by chance than one of them.
    const std::string windowPlace = bytesOfDouble(80.5) + bytesOfDouble(30.25);
    const std::string doorPlace = bytesOfDouble(25.75) + bytesOfDouble(33.125);
    const size_t w = file.find(windowPlace);
    const size_t d = file.find(doorPlace);
    ASSERT_NE(w, std::string::npos);
    ASSERT_NE(d, std::string::npos);
    // These are the lengths compared at the end, counted from the place. They cover every byte
    // changed below: the last window change ends at 206 and the last door change at 188.
    constexpr size_t kWindowRecord = 222;
    constexpr size_t kDoorRecord = 192;
    putBytes<int16_t>(file, w + 18, 7);      // label along the wall
    putBytes<uint8_t>(file, w + 35, 2);      // arch type
    putBytes<int16_t>(file, w + 36, 40);     // arch height
    putBytes<int16_t>(file, w + 54, 48);     // interior casing width
    putBytes<int16_t>(file, w + 72, 12);     // exterior casing material
    putBytes<int32_t>(file, w + 74, 5);      // schedule
    putBytes<uint32_t>(file, w + 82, 0x8);   // second flag word
    // Zero is put here on purpose. Reading replaces it with 14 sixteenths, which is 7/8 inch, so
    // this is the one changed field that does not come back as written.
    putBytes<int16_t>(file, w + 92, 0);      // muntin width: none
    putBytes<int16_t>(file, w + 94, -3);     // sill slope
    putBytes<int32_t>(file, w + 102, 9);     // gable line
    putBytes<int32_t>(file, w + 109, 1);     // mate kind
    putBytes<uint8_t>(file, w + 130, 3);     // window type
    putBytes<uint32_t>(file, w + 139, 0x25); // lites
    putBytes<int16_t>(file, w + 149, 20);    // shutter width
    // Only the upper half of the window's flag word is written, so the style flag 0x40 in the
    // lower half must survive. Both halves are checked after reading.
    putBytes<uint16_t>(file, w + 159, 0x1);  // style bits above the sixteenth
    putBytes<int16_t>(file, w + 167, 8);     // first frame size
    putBytes<int16_t>(file, w + 204, 50);    // first treatment position
    putBytes<uint8_t>(file, d + 130, 30);    // leaf thickness
    // The door's flags are read from the file first and extended by 0x100. Overwriting them would
    // lose the flag for swinging both ways, which is checked again below.
    uint32_t doorFlags = 0;
    std::memcpy(&doorFlags, file.data() + d + 131, sizeof doorFlags);
    putBytes<uint32_t>(file, d + 131, doorFlags | 0x100); // own exterior handle
    putBytes<uint8_t>(file, d + 135, 2);     // lite pattern
    putBytes<int16_t>(file, d + 150, 10);    // leaf style
    putBytes<uint8_t>(file, d + 158, 40);    // rail width
    putBytes<int16_t>(file, d + 166, 3);     // garage sections
    putBytes<int16_t>(file, d + 177, 2);     // hinge style
    putBytes<int16_t>(file, d + 186, 576);   // handle height
    // Each change replaced bytes without adding or removing any, so the records keep their length
    // and the places w and d stay valid.
    writeFile(path, file);

    const ReportWatch watch;
    {
        Document reopened;
        ASSERT_TRUE(reopened.open(path, false));
        EXPECT_EQ(reportsOf(watch, kPartNotRead), 0);
        const std::vector<Wall*> walls = wallsOf(reopened);
        ASSERT_EQ(walls.size(), 1u);
        const auto* window = openingOf<nwindow>(*walls[0]);
        const auto* hinged = openingOf<door>(*walls[0]);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(hinged, nullptr);
        EXPECT_EQ(window->getLabelAlong(), 7);
        EXPECT_EQ(window->getArchType(), 2);
        EXPECT_EQ(window->getArchHeight(), 40);
        EXPECT_EQ(window->getTrimSize(0), 48);
        // The second trim size was not changed in the file. Checking it shows that the 48 went
        // into the first one alone.
        EXPECT_EQ(window->getTrimSize(1), 32766);
        EXPECT_EQ(window->getCasingMaterial(1), 12);
        EXPECT_EQ(window->getScheduleId(), 5);
        EXPECT_EQ(window->getFlags2(), 0x8u);
        // Muntins of no width take the program's 7/8 inch.
        EXPECT_EQ(window->getMuntinWidth(), 14);
        EXPECT_EQ(window->getSillSlope(), -3);
        EXPECT_EQ(window->getGableLine(), 9);
        EXPECT_EQ(window->getMateKind(), 1);
        EXPECT_EQ(window->getOwnWindowType(), 3);
        EXPECT_EQ(window->getLiteSettings(), 0x25u);
        EXPECT_EQ(window->getShutterWidth(), 20);
        EXPECT_EQ(window->getWindowFlags() >> 16, 0x1u);
        EXPECT_EQ(window->getStyleFlags(), 0x40);
        EXPECT_EQ(window->getFrameSize(0), 8);
        EXPECT_EQ(window->getTreatmentPosition(0), 50);
        EXPECT_EQ(hinged->getThickness(), 30);
        // The expected word contains the added 0x100 together with the flags the save had written.
        // The next check confirms that the one for both ways is among them.
        EXPECT_EQ(hinged->getDoorFlags(), 0x320u);
        EXPECT_TRUE(hinged->swingsBothWays());
        EXPECT_EQ(hinged->getLitePattern(), 2);
        EXPECT_EQ(hinged->getDoorStyle(), 10);
        EXPECT_EQ(hinged->getRailWidth(), 40);
        EXPECT_EQ(hinged->getGarageSections(), 3);
        // The hinge style is read as handle style number 4 and the handle height as position
        // number 1, so these indexes have to follow the order used in the door.
        EXPECT_EQ(hinged->getHandleStyle(4), 2);
        EXPECT_EQ(hinged->getHandlePos(1), 576);
        ASSERT_EQ(reopened.saveToFile(path, false), 0);
    }
    // Saved again: the records as they were read, the muntin width repaired.
    const std::string again = readFile(path);
    // The records are searched for again, because the rest of the file need not have the same
    // length after the second save.
    const size_t wBack = again.find(windowPlace);
    const size_t dBack = again.find(doorPlace);
    ASSERT_NE(wBack, std::string::npos);
    ASSERT_NE(dBack, std::string::npos);
    // The expected bytes get the repaired muntin width before the comparison. With the 0 still in
    // them the window's record would differ at this field.
    putBytes<int16_t>(file, w + 92, 14);
    // The whole stretch is compared and not just the changed fields, so bytes without a getter in
    // this test have to survive as well.
    EXPECT_EQ(again.substr(wBack, kWindowRecord), file.substr(w, kWindowRecord));
    EXPECT_EQ(again.substr(dBack, kDoorRecord), file.substr(d, kDoorRecord));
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
    // The key must occur only once. Otherwise the negative width could land in a place other than
    // the door's record.
    ASSERT_EQ(file.find(place, at + 1), std::string::npos);
    // The place takes the first 8 bytes and the width the next 8. Replacing 8 bytes by 8 leaves
    // all later data where it was, so the width is the only damage.
    file.replace(at + 8, 8, bytesOfDouble(-1.0));
    writeFile(path, file);

    const ReportWatch watch;
    Document reopened;
    // The result of open is not checked. What counts is one report for the lost door and a wall
    // that still has its window.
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

// A wall of 120 along x holding a square pad, a platform opening with
// flags set and a hatch with a fill of its own.
struct OtherOpeningsPlan {
    // The tests read these objects again after saving, as the values to compare with. A test that
    // changes one for a check has to put it back first.
    OtherOpeningsPlan() : document(testing_support::makePlanDocument())
    {
        wall = addStraightWall(*document);
        pad = new pierO(document.get());
        pad->setPierKind(2);
        pad->setPositionAlong(10.5);
        pad->setWidth(16.0);
        pad->setTopHeight(0);
        // The pad reaches from 0 down to -128 sixteenths, so its record also tests a height below
        // zero.
        pad->setBottomHeight(-8 * 16);
        pad->setDepth(0.5);
        wall->addOpening(pad, 0, true);
        gap = new platOpen(document.get());
        gap->setPositionAlong(50.25);
        gap->setWidth(20.5);
        gap->setTopHeight(500);
        gap->setBottomHeight(400);
        gap->setSide(4);
        // Flags 0, 2 and 4 are set, and 1 and 3 stay clear. With this alternating pattern a shift
        // by one place in the record would turn every flag around.
        for (const int flag : {0, 2, 4}) {
            gap->setFlagByte(flag, 1);
        }
        gap->setStateFlags(0x100, true);
        wall->addOpening(gap, 0, true);
        hatch = new whatch(document.get());
        hatch->setPositionAlong(95.0);
        hatch->setWidth(30.0);
        fillStyle fill;
        // The spacing, angle, pattern and fourth value all differ, so two of them swapped in the
        // record would make the fills unequal.
        fill.setSpacing(24);
        fill.setAngle(45);
        fill.setPattern(5);
        fill.setFourth(3);
        fill.setColor(byLayerColor(rgbColor(10, 120, 200), false));
        fill.setFlags(fillStyle::kBackgroundColor);
        hatch->setFill(fill);
        hatch->setLayerId(LayerID(41));
        wall->addOpening(hatch, 0, true);
    }

    std::unique_ptr<Document> document;
    Wall* wall = nullptr;
    pierO* pad = nullptr;
    platOpen* gap = nullptr;
    whatch* hatch = nullptr;
};

void expectOtherOpeningsBack(Document& document, const OtherOpeningsPlan& made)
{
    // The comparison is with the live objects in made and not with fixed numbers, so made must
    // still exist and hold the values that were written.
    const std::vector<Wall*> walls = wallsOf(document);
    ASSERT_EQ(walls.size(), 1u);
    Wall& wall = *walls[0];
    ASSERT_EQ(wall.getOpeningList().size(), 3u);
    const auto* pad = openingOf<pierO>(wall);
    const auto* gap = openingOf<platOpen>(wall);
    const auto* hatch = openingOf<whatch>(wall);
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(gap, nullptr);
    ASSERT_NE(hatch, nullptr);
    // The pairs use the common base class, so one loop checks what all three share. What belongs
    // to a single kind is checked after it.
    const std::vector<std::pair<const opening*, const opening*>> pairs{
        {pad, made.pad}, {gap, made.gap}, {hatch, made.hatch}};
    for (const auto& [back, written] : pairs) {
        EXPECT_EQ(back->getWall(), &wall) << back->getTypeName();
        EXPECT_EQ(back->getPositionAlong(), written->getPositionAlong()) << back->getTypeName();
        EXPECT_EQ(back->getWidth(), written->getWidth()) << back->getTypeName();
        EXPECT_EQ(back->getTopHeight(), written->getTopHeight()) << back->getTypeName();
        EXPECT_EQ(back->getBottomHeight(), written->getBottomHeight()) << back->getTypeName();
        EXPECT_EQ(back->getSide(), written->getSide()) << back->getTypeName();
        EXPECT_EQ(back->getDepth(), written->getDepth()) << back->getTypeName();
        EXPECT_EQ(back->getStateFlags(), written->getStateFlags()) << back->getTypeName();
        EXPECT_EQ(back->getEffectiveLayerId(), written->getEffectiveLayerId()) << back->getTypeName();
    }
    EXPECT_EQ(pad->getPierKind(), 2);
    // Even numbers were set when the plan was made, so 0, 2 and 4 must be 1 and the odd ones 0.
    for (int flag = 0; flag < platOpen::kFlagCount; ++flag) {
        EXPECT_EQ(gap->getFlagByte(flag), flag % 2 == 0 ? 1 : 0) << flag;
    }
    EXPECT_TRUE(hatch->getFill() == made.hatch->getFill());
}

TEST(OpeningRecord, APierAPlatformOpeningAndAHatchComeBackFromTheSavedPlanFileAndAnUndoSnapshot)
{
    FileSettings settings("opening-record-kinds");
    const std::string path = settings.file("house.plan");
    OtherOpeningsPlan made;
    // Their type layers: a pad the foundation's, the hatch its own.
    EXPECT_EQ(made.pad->getEffectiveLayerId().value(), -33);
    // The pad's layer follows its kind: kind 2 gives -33 and kind 8 gives -23. Kind 2 is set again
    // because the checks after reading expect it.
    made.pad->setPierKind(8);
    EXPECT_EQ(made.pad->getEffectiveLayerId().value(), -23);
    made.pad->setPierKind(2);
    // With the default value in place of its own layer the hatch falls back to the layer of its
    // type, -15. Layer 41 is put back before the save so that an own layer is tested in the file.
    made.hatch->setLayerId(LayerID(kTypeDefaultLayer));
    EXPECT_EQ(made.hatch->getEffectiveLayerId().value(), -15);
    made.hatch->setLayerId(LayerID(41));
    ASSERT_EQ(made.document->saveToFile(path, false), 0);
    {
        const ReportWatch watch;
        Document reopened;
        ASSERT_TRUE(reopened.open(path, false));
        expectOtherOpeningsBack(reopened, made);
        EXPECT_EQ(reportsOf(watch, kPartNotRead), 0);
    }
    Document restored;
    // The same plan serves the second route, so the file and the snapshot are held to exactly the
    // same expectations.
    restoreThroughSnapshot(*made.document, restored);
    expectOtherOpeningsBack(restored, made);
}

TEST(OpeningRecord, PierPlatformAndHatchRecordsCutAtAnyByteAreRefused)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    OtherOpeningsPlan made;
    for (lobject* placed : std::vector<lobject*>{made.pad, made.gap, made.hatch}) {
        memoryBufferIOStream out;
        placed->writeObject(out);
        const std::vector<uint8_t>& bytes = out.bytes();
        expectWholeReadAndEveryCutRefused(*placed, bytes);
        // A damaged width (negative) is refused too.
        const auto* held = dynamic_cast<const opening*>(placed);
        std::string text(bytes.begin(), bytes.end());
        const std::string place = bytesOfDouble(held->getPositionAlong()) + bytesOfDouble(held->getWidth());
        const size_t at = text.find(place);
        ASSERT_NE(at, std::string::npos) << placed->getTypeName();
        // The width follows the 8 bytes of the place. The record keeps its full length, so the
        // read has to fail because of the value and not because data runs out.
        text.replace(at + 8, 8, bytesOfDouble(-1.0));
        memoryBufferIOStream damaged(std::vector<uint8_t>(text.begin(), text.end()));
        lobject* read = nullptr;
        // A try block is used here because the code of the error matters too: a bad value must be
        // reported as bad data. If nothing is thrown, the failure is added and the object is
        // deleted below.
        try {
            read = readObject(damaged);
            ADD_FAILURE() << placed->getTypeName() << " read with a negative width";
        } catch (const baseIOStream::exception& error) {
            EXPECT_EQ(error.getCode(), baseIOStream::kBadData) << placed->getTypeName();
        }
        delete read;
    }
}

// Earlier builds wrote no data for piers, platform openings and hatches.
template <class Kind>
struct EarlierBuildRecord : Kind {
    using Kind::Kind;
    // Writing nothing here leaves only what writeObject adds around the data. The object keeps the
    // kind of its base class, so the reader meets a known kind with an empty record.
    baseIOStream& write(baseIOStream& stream) override { return stream; }
};

TEST(OpeningRecord, EmptyRecordsOfEarlierBuildsStillReadAndTheNextObjectWithThem)
{
    FileSettings settings("opening-record-earlier");
    const std::string path = settings.file("objects.bin");
    OtherOpeningsPlan made;
    std::vector<std::unique_ptr<lobject>> written;
    written.push_back(std::make_unique<EarlierBuildRecord<pierO>>(made.document.get()));
    written.push_back(std::make_unique<EarlierBuildRecord<platOpen>>(made.document.get()));
    written.push_back(std::make_unique<EarlierBuildRecord<whatch>>(made.document.get()));
    {
        fileIOStream out(path, Document::kCurrentFileVersion, baseIOStream::kAccessWrite, false);
        for (const auto& object : written) {
            // Each empty record is followed by a full platform opening. If the reader took bytes
            // for the empty one from what follows, the next object would not come back with its
            // width and flags.
            object->writeObject(out);
            made.gap->writeObject(out);
        }
        // Closed before the file is opened for reading, so that everything written is in it.
        out.close();
    }
    const ReportWatch watch;
    fileIOStream in(path, Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
    // The loop runs over the same list as the writing, so the kinds are expected in the order in
    // which they were written.
    for (const auto& object : written) {
        std::unique_ptr<lobject> empty(readObject(in));
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->which(), object->which());
        const auto* kept = dynamic_cast<const opening*>(empty.get());
        ASSERT_NE(kept, nullptr);
        // With no data in the record the opening keeps the width of a new object, which is 0.
        EXPECT_EQ(kept->getWidth(), 0.0);
        std::unique_ptr<lobject> next(readObject(in));
        const auto* gap = dynamic_cast<const platOpen*>(next.get());
        ASSERT_NE(gap, nullptr);
        EXPECT_EQ(gap->getWidth(), 20.5);
        EXPECT_EQ(gap->getFlagByte(2), 1);
    }
    // No report of any kind is allowed, so an empty record has to count as valid and not as
    // damage.
    EXPECT_TRUE(watch.added().empty());
}

TEST(OpeningRecord, APlatformOpeningOfOldFilesTakesItsFlagsFromTheFlagWord)
{
    platOpen gap(nullptr);
    // Bits 0 and 3 (the first flag and no hole on side 0) among others.
    gap.setStateFlags(0x1 | 0x8 | 0x400, true);
    // Bits 0 to 4 move into the flag bytes with the same numbers and are cleared in the word. From
    // 0x409 this leaves 0x400, and flags 0 and 3 become 1.
    gap.takeFlagsFromFlagWord();
    EXPECT_EQ(gap.getStateFlags(), 0x400u);
    const std::vector<uint8_t> expected{1, 0, 0, 1, 0};
    for (int flag = 0; flag < platOpen::kFlagCount; ++flag) {
        EXPECT_EQ(gap.getFlagByte(flag), expected[size_t(flag)]) << flag;
    }
    // Now all five bits are added to the 0x400 still in the word, which makes 0x41f. After the
    // second move every flag is 1 and 0x400 is left once more.
    gap.setStateFlags(0x1f, true);
    gap.takeFlagsFromFlagWord();
    EXPECT_EQ(gap.getStateFlags(), 0x400u);
    for (int flag = 0; flag < platOpen::kFlagCount; ++flag) {
        EXPECT_EQ(gap.getFlagByte(flag), 1) << flag;
    }
}

TEST(OpeningRecord, ACopyOfAWallKeepsItsPierPlatformOpeningAndHatch)
{
    OtherOpeningsPlan made;
    // The clone comes back as the base class and is owned here. The copy pointer below only
    // borrows it, so copied has to stay alive to the end.
    const std::unique_ptr<lobject> copied(made.wall->clone());
    auto* copy = dynamic_cast<Wall*>(copied.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->getOpeningList().size(), 3u);
    const auto* pad = openingOf<pierO>(*copy);
    const auto* gap = openingOf<platOpen>(*copy);
    const auto* hatch = openingOf<whatch>(*copy);
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(gap, nullptr);
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(pad->getPierKind(), 2);
    EXPECT_EQ(pad->getWidth(), 16.0);
    EXPECT_EQ(gap->getFlagByte(4), 1);
    EXPECT_EQ(gap->getPositionAlong(), 50.25);
    EXPECT_TRUE(hatch->getFill() == made.hatch->getFill());
    // A platform opening copied on its own sits in no wall.
    const std::unique_ptr<lobject> lone(made.gap->clone());
    // The cast to a reference throws if the clone were of another kind, so the test would fail
    // here without a separate null check.
    EXPECT_EQ(dynamic_cast<const platOpen&>(*lone).getWall(), nullptr);
    EXPECT_EQ(dynamic_cast<const platOpen&>(*lone).getFlagByte(2), 1);
}

} // namespace
