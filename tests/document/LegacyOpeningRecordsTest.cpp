// The openings of the oldest designs other than doors and windows: bays,
// bows, wall fireplaces, piers, hatches, platform openings and mulled units
// open in the wall read before them; a damaged one is refused with one
// report and the rest of the floor kept.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/LegacyFloorFiles.h"
#include "common/OldRoomDesign.h"
#include "common/OldWallFloorFile.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/LegacyPlanFile.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "foundation/Clr2Matl.h"
#include "foundation/Units.h"
#include "openings/bayWindow.h"
#include "openings/bowWindow.h"
#include "openings/OpeningLegacyRecords.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/pierO.h"
#include "openings/platOpen.h"
#include "openings/whatch.h"
#include "shape/firePlaceO.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace fs = std::filesystem;
using testing_support::addLegacyRecord;
using testing_support::ReportWatch;

namespace {

constexpr int16_t kHostWallRecord = old_wall_record::kWallRecordType;
// A record kind the pass still steps over, telling the user once.
constexpr int16_t kKindSteppedOver = old_room_record::kSteppedOver;
constexpr int kRecordDamaged = 272030113;

const std::array<Location2, 4> kHostCorners = {Location2(0, 0), Location2(240, 0), Location2(240, 180), Location2(0, 180)};

// A design of one floor: the four walls round a room, the opening's record
// after the second wall, a record of a kind still stepped over after the
// walls, and the floor's drawing.
struct OldOpeningDesign : old_room_record::OldDesignFolder {
    OldOpeningDesign() : OldDesignFolder("legacyopenings") {}

    using Records = old_room_record::Records;

    plan* open(const std::vector<std::vector<uint8_t>>& walls, int16_t type, const std::vector<uint8_t>& record)
    {
        return open(walls, {{type, record}}, old_wall_record::kRecordFileVersion);
    }

    // The records after the second wall, in a file of the version.
    plan* open(const std::vector<std::vector<uint8_t>>& walls, const Records& afterSecond, int16_t v)
    {
        old_wall_record::PlacedRecords placed;
        for (const auto& record : afterSecond) {
            placed.emplace_back(1, record);
        }
        return openFloorFile(old_room_record::roomFloorFile(kHostCorners, walls, placed, {}, v));
    }
};

using old_wall_record::floorWalls;
using old_wall_record::openingsOf;

// The place and width of the opening read; the floor makes platform
// openings of its own along the walls round its platforms, never of these.
constexpr double kAlong = 100.0;
constexpr double kWidth = 40.0;

// One kind of opening: its record type, its record of the oldest layout at
// the place and width, and the openings of the kind at that place and width
// that a wall holds.
struct Kind {
    const char* name;
    int16_t type;
    std::function<std::vector<uint8_t>(double, double)> record;
    std::function<std::vector<opening*>(const Wall&)> held;
    // The floor lays out the platform openings of its walls again once its
    // platforms are made from its rooms: one read stays in no fixed place.
    bool laidOutByFloor = false;
};

template <class T>
Kind kindOf(const char* name, int16_t type)
{
    return Kind{name, type, [](double along, double width) { return old_wall_record::openingRecord<T>(along, width); },
                [](const Wall& wall) {
                    std::vector<opening*> found;
                    for (T* one : openingsOf<T>(wall)) {
                        if (one->getPositionAlong() == kAlong && one->getWidth() == kWidth) {
                            found.push_back(one);
                        }
                    }
                    return found;
                }};
}

std::vector<Kind> openingKinds()
{
    Kind platformOpening = kindOf<platOpen>("platform opening", 54);
    platformOpening.laidOutByFloor = true;
    return {kindOf<bayWindow>("bay", 11),           kindOf<bowWindow>("bow", 12),
            kindOf<firePlaceO>("wall fireplace", 13), kindOf<pierO>("pier", 14),
            kindOf<whatch>("hatch", 28),              kindOf<mullOpening>("mulled unit", 55), platformOpening};
}

} // namespace

TEST(LegacyOpeningRecords, EachKindOpensInTheWallReadBeforeItAndADamagedOneIsLeftOut)
{
    struct Case {
        const char* what;
        bool cut;
        bool wallDamaged;
    };
    for (const Kind& kind : openingKinds()) {
        const std::vector<uint8_t> whole = kind.record(kAlong, kWidth);
        for (const Case& c : {Case{"whole", false, false}, Case{"cut short", true, false},
                              Case{"its wall damaged", false, true}}) {
            SCOPED_TRACE(testing::Message() << kind.name << ", " << c.what);
            OldOpeningDesign f;
            std::vector<std::vector<uint8_t>> walls = old_wall_record::wallsRound(kHostCorners);
            if (c.wallDamaged) {
                walls[1].resize(walls[1].size() / 2);
            }
            const std::vector<uint8_t> record =
                c.cut ? std::vector<uint8_t>(whole.begin(), whole.end() - 3) : whole;
            ReportWatch watch(true);
            plan* floor = f.open(walls, kind.type, record);
            ASSERT_NE(floor, nullptr);
            EXPECT_EQ(testing_support::leftOutRecordReports(watch, kind.type), 0) << "the kind is read";
            EXPECT_EQ(testing_support::leftOutRecordReports(watch, kKindSteppedOver), 1)
                << "the records after it are read";
            EXPECT_EQ(watch.countCode(kRecordDamaged), c.cut || c.wallDamaged ? 1 : 0);
            EXPECT_EQ(floorWalls(*floor).size(), c.wallDamaged ? 3u : 4u) << "the other walls are kept";
            size_t elsewhere = 0;
            for (Wall* wall : floorWalls(*floor)) {
                if (wall != floor->getWalls().getAt(1)) {
                    elsewhere += kind.held(*wall).size();
                }
            }
            EXPECT_EQ(elsewhere, 0u) << "the opening went into another wall";
            if (c.wallDamaged) {
                continue;
            }
            Wall* second = floor->getWalls().getAt(1);
            ASSERT_NE(second, nullptr);
            if (kind.laidOutByFloor) {
                continue;
            }
            const std::vector<opening*> held = kind.held(*second);
            if (c.cut) {
                EXPECT_TRUE(held.empty()) << "the cut opening is left out";
                continue;
            }
            ASSERT_EQ(held.size(), 1u) << "the opening is in the wall read before it";
            EXPECT_EQ(held.front()->getWall(), second);
        }
    }
}

TEST(LegacyOpeningRecords, ABayOwnsItsSmallWallsAfterReading)
{
    OldOpeningDesign f;
    plan* floor = f.open(old_wall_record::wallsRound(kHostCorners), bayWindow::kTypeNumber,
                         old_wall_record::openingRecord<bayWindow>(kAlong, kWidth));
    ASSERT_NE(floor, nullptr);
    Wall* host = floor->getWalls().getAt(1);
    ASSERT_NE(host, nullptr);
    const std::vector<bayWindow*> bays = openingsOf<bayWindow>(*host);
    ASSERT_EQ(bays.size(), 1u);
    const bayWindow* bay = bays.front();
    const std::vector<Wall*> small = bay->getWalls();
    ASSERT_EQ(small.size(), 3u);
    const std::vector<Wall*> listed = floorWalls(*floor);
    for (Wall* wall : small) {
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->getOwner(), bay) << "the bay's small wall is the bay's";
        EXPECT_EQ(std::count(listed.begin(), listed.end(), wall), 0) << "a small wall is not one of the floor's";
    }
    // The three walls make one chain: the side walls meet the front wall.
    EXPECT_EQ(small[bayWindow::STARTV]->getEndVertex(1), small[bayWindow::CENTRAL]->getEndVertex(0));
    EXPECT_EQ(small[bayWindow::CENTRAL]->getEndVertex(1), small[bayWindow::ENDV]->getEndVertex(0));
}

// The reader of one record, with no floor round it to lay its platform
// openings out again: every kind goes into the wall it is read for, at the
// place its record gives.
TEST(LegacyOpeningRecords, EachKindGoesIntoTheWallItIsReadForAtItsPlace)
{
    const fs::path folder = testing_support::makeTempFolder("legacyopeningrecord");
    for (const Kind& kind : openingKinds()) {
        SCOPED_TRACE(kind.name);
        Document document;
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        plan floor(&document);
        testing_support::ByteBuilder bytes;
        addLegacyRecord(bytes, kind.type, kind.record(kAlong, kWidth));
        const fs::path path = folder / "house.pl1";
        testing_support::writeFile(path, std::string(bytes.get().begin(), bytes.get().end()));
        pictIO file;
        ASSERT_GE(file.open(path.string(), 0), 0);
        file.setVersion(old_wall_record::kRecordFileVersion);
        file.setDocument(&document);
        file.setPlan(&floor);
        auto wall = std::make_unique<Wall>();
        wall->setReferenceLine(pvector(Location2(0, 0), Location2(240, 0)));
        wall->setPlan(&floor);
        ASSERT_EQ(nextRecordType(file), kind.type);
        ReportWatch watch(true);
        opening* read = legacy_openings::readOpeningRecord(file, kind.type, wall.get(), floor);
        file.setPlan(nullptr);
        file.close();
        EXPECT_EQ(watch.countCode(kRecordDamaged), 0);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getWall(), wall.get());
        EXPECT_EQ(kind.held(*wall).size(), 1u);
    }
}

namespace {

// Files of 361 to 899 keep a bay's windows and a bow's master window in
// records after its own; files before 900 keep a mulled unit's members so.
constexpr int16_t kWindowsInRecordsVersion = 850;

// The opening of the kind read from the bytes at the version; null when
// they do not read.
template <class T>
std::unique_ptr<T> readAs(const std::vector<uint8_t>& bytes, int16_t v, Document& document, plan& floor)
{
    auto read = std::make_unique<T>(&document);
    memoryBufferIOStream stream(bytes);
    stream.setVersion(v);
    stream.setDocument(&document);
    stream.setCurrentPlan(&floor);
    try {
        read->read(stream);
    } catch (const baseIOStream::exception&) {
        return nullptr;
    }
    return read;
}

// The record with the state flag set in its flag word, found by reading
// the record as the opening does.
template <class T>
std::vector<uint8_t> withStateFlag(const std::vector<uint8_t>& bytes, uint32_t flag, int16_t v)
{
    Document document;
    plan floor(&document);
    for (size_t at = 0; at < bytes.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<uint8_t> tried = bytes;
            tried[at] = static_cast<uint8_t>(tried[at] | (1u << bit));
            const std::unique_ptr<T> read = readAs<T>(tried, v, document, floor);
            if (read && (read->getStateFlags() & flag) == flag) {
                return tried;
            }
        }
    }
    ADD_FAILURE() << "no flag word found";
    return bytes;
}

// The bow's record with its section count, found by reading the record as
// the bow does.
std::vector<uint8_t> bowWithSections(const std::vector<uint8_t>& bytes, uint8_t sections, int16_t v)
{
    Document document;
    plan floor(&document);
    for (size_t at = 0; at + 1 < bytes.size(); ++at) {
        std::vector<uint8_t> tried = bytes;
        tried[at] = sections;
        const std::unique_ptr<bowWindow> read = readAs<bowWindow>(tried, v, document, floor);
        if (read && read->getSectionCount() == sections && read->getPositionAlong() == kAlong) {
            return tried;
        }
    }
    ADD_FAILURE() << "no section count found";
    return bytes;
}

// Windows in the host wall that are neither a bay's nor a unit's.
size_t looseWindows(const Wall& wall)
{
    size_t n = 0;
    for (nwindow* window : openingsOf<nwindow>(wall)) {
        n += dynamic_cast<mullOpening*>(window) == nullptr && window->getParentO() == nullptr ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(LegacyOpeningRecords, TheWindowsAndMembersOfOlderFilesFollowInRecordsOfTheirOwn)
{
    constexpr int16_t v = kWindowsInRecordsVersion;
    const std::vector<uint8_t> window = old_wall_record::openingRecord<nwindow>(20.0, 24.0, v);
    const std::vector<uint8_t> member = withStateFlag<nwindow>(window, opening::kMulledMemberFlag, v);
    std::vector<uint8_t> unit = old_wall_record::openingRecord<mullOpening>(kAlong, kWidth, v);
    // The unit's member count follows its window part and its layout word.
    const size_t windowPart =
        old_wall_record::zeroRecord(v, [](baseIOStream& stream) { nwindow(nullptr).read(stream); }).size();
    ASSERT_LT(windowPart + 8, unit.size());
    unit[windowPart + 2 + 4] = 2;
    struct Case {
        const char* what;
        OldOpeningDesign::Records records;
        int16_t kind;
        size_t windows; // the bay's or bow's windows, or the unit's members
        int damaged;
    };
    const std::vector<uint8_t> bay = old_wall_record::openingRecord<bayWindow>(kAlong, kWidth, v);
    const std::vector<uint8_t> bow =
        bowWithSections(old_wall_record::openingRecord<bowWindow>(kAlong, kWidth, v), 3, v);
    const std::vector<uint8_t> cutWindow(window.begin(), window.end() - 3);
    const std::vector<Case> cases = {
        {"a bay and its three windows", {{11, bay}, {10, window}, {10, window}, {10, window}}, 11, 3, 0},
        {"a bay with its second window cut", {{11, bay}, {10, window}, {10, cutWindow}, {10, window}}, 11, 3, 1},
        {"a bow and its master window", {{12, bow}, {10, window}}, 12, 1, 0},
        {"a mulled unit and its two members", {{55, unit}, {10, member}, {10, member}}, 55, 2, 0},
        {"a mulled unit with its first member cut", {{55, unit}, {10, cutWindow}, {10, member}}, 55, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldOpeningDesign f;
        ReportWatch watch(true);
        plan* floor = f.open(old_wall_record::wallsRound(kHostCorners, v), c.records, v);
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(watch.countCode(kRecordDamaged), c.damaged);
        EXPECT_EQ(watch.count("314007902"), 0) << "every member is marked as one";
        EXPECT_EQ(watch.count("314003957"), 0);
        EXPECT_EQ(testing_support::leftOutRecordReports(watch, kKindSteppedOver), 1) << "the records after it are read";
        EXPECT_EQ(floorWalls(*floor).size(), 4u);
        Wall* host = floor->getWalls().getAt(1);
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(looseWindows(*host), 0u) << "a window of the records after it went into the host wall";
        for (Wall* wall : floorWalls(*floor)) {
            EXPECT_EQ(looseWindows(*wall), 0u);
        }
        if (c.kind == 11) {
            const std::vector<bayWindow*> bays = openingsOf<bayWindow>(*host);
            ASSERT_EQ(bays.size(), 1u);
            for (int i = 0; i < bayWindow::kElementCount; ++i) {
                EXPECT_NE(bays.front()->getElement(i), nullptr) << i;
            }
        } else if (c.kind == 12) {
            const std::vector<bowWindow*> bows = openingsOf<bowWindow>(*host);
            ASSERT_EQ(bows.size(), 1u);
            ASSERT_GT(bows.front()->getSectionCount(), 0);
            EXPECT_NE(bows.front()->getElement(0), nullptr) << "the master window";
        } else {
            const std::vector<mullOpening*> units = openingsOf<mullOpening>(*host);
            ASSERT_EQ(units.size(), 1u);
            EXPECT_EQ(units.front()->getParts().size(), c.windows);
            for (opening* part : units.front()->getParts()) {
                EXPECT_EQ(part->getParentO(), units.front());
                EXPECT_EQ(part->getWall(), host);
            }
        }
    }
}
