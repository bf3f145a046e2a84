// The dormer object: its defaults, its stored form in every layout, damaged
// input, its references to walls and planes, and its copies.
#include <gtest/gtest.h>

#include "foundation/BoundingBox.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "roof/Roof.h"
#include "roof/RoofDormerSections.h"
#include "roof/dormerBox.h"
#include "RoofPlaneFixture.h"
#include "roof/roofMaster.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"
#include "rooms/WallPlanFixture.h"

using testing_support::ReportWatch;

namespace {

// The dormer's own fields as a file of the version holds them, each with a
// value no default has.
std::vector<uint8_t> ownFieldBytes(int32_t version, int32_t openingCount = 0)
{
    // The stream is made at the newest version whatever the argument says, so the version argument
    // alone decides through the checks below which fields go in. The order must match what
    // readOwnFields takes, because the bytes carry no names or tags for the fields.
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    out.writeDouble(77.0);       // wall height
    out.writeInt32(3);           // wall type
    // The case table in the older-layouts test expects this field from 1092 on and not at 1091.
    // The other checks below are bracketed there in the same way.
    if (version >= kVersionDormerRoofType) {
        out.writeInt32(dormerBox::kShed);
    }
    out.writeDouble(9.0);        // overhang
    out.writeDouble(30.0);       // pitch
    if (version >= kVersionDormerShedPitch) {
        out.writeDouble(11.0);
    }
    out.writeDouble(12.0);       // upper pitch
    out.writeDouble(13.0);       // break distance
    // 0x41 sets bits 0 and 6 and leaves bits 4 and 5 clear. The index test further down relies on
    // that to see the side walls leave their rooms.
    out.writeUInt8(0x41);        // roof flags
    if (version >= kVersionDormerFlags2) {
        // A reader that keeps three bits turns 0xFE into 6, since 0xFE & 7 is 6. The value
        // therefore shows both that the byte was read and that it was masked.
        out.writeUInt8(0xFE);
    }
    out.writeInt32(101);         // structure depth
    if (version >= kVersionDormerFramingDepths) {
        out.writeInt32(102);
        out.writeInt32(103);
    }
    out.writeInt32(104);         // window trim
    if (version >= kVersionDormerReturns) {
        out.writeUInt8(1);
        out.writeInt32(201);
        out.writeInt32(202);
        out.writeInt32(2);
        out.writeUInt8(5);
    }
    out.writeDouble(44.5);       // host span
    out.writeInt32(301);
    out.writeInt32(302);
    if (version >= kVersionDormerReferences) {
        // The newer layout holds references by identity. All fifteen are written from one empty
        // pointer, one more than the six wall and eight plane indexes of the older layout.
        SmartIDPtr<ManagedObject> none;
        for (int i = 0; i < 15; ++i) {
            none.writeIdentity(out);
        }
    } else {
        // Wall indexes for slots 0 to 5. Slots 0 to 2 name walls 0 to 2, slot 3 names none with
        // -1, slot 4 names 40, which lies past a short list, and slot 5 names index 4.
        for (int32_t index : {0, 1, 2, -1, 40, 4}) {
            out.writeInt32(index);
        }
        // Plane indexes for slots 0 to 7: slot 0 names list index 0, slot 7 names index 9, and the
        // six between name nothing.
        for (int32_t index : {0, -1, -1, -1, -1, -1, -1, 9}) {
            out.writeInt32(index);
        }
        // One 16-bit floor number for each of the eight plane slots, which says where the plane
        // index above is to be looked up.
        for (int16_t floor : {1, 1, 1, 1, 1, 1, 1, 1}) {
            out.writeInt16(floor);
        }
    }
    if (version >= kVersionDormerHostOpenings) {
        // A count, then one marker byte for each opening. A marker of 0 is an empty slot with
        // nothing behind it; a marker of 1 is followed by the stored object, as the
        // damaged-openings test writes it.
        out.writeInt32(openingCount);
        for (int32_t i = 0; i < openingCount; ++i) {
            out.writeUInt8(0);
        }
    }
    return out.bytes();
}

// Reads the dormer's own fields at the version; answers the bytes left.
uint64_t readOwn(dormerBox& dormer, const std::vector<uint8_t>& bytes, int32_t version)
{
    // The version has to be set before the read because it selects the layout. A result of 0 means
    // the reader used up exactly the bytes written for that version; a field read at the wrong
    // version would leave bytes over or run out of them.
    memoryBufferIOStream in(bytes);
    in.setVersion(version);
    dormer.readOwnFields(in);
    return in.remaining();
}

} // namespace

// Checks a freshly built dormer and the plan's default dormer once in each unit system. They
// differ in width setup, so the plan's one is looked up through a whole document.
TEST(DormerBox, NewDormersAndThePlansDefaultDormerHaveTheDefaultSettings)
{
    // A metric plan's settings change the pick distance.
    const double pickDistance = gPickDistance;
    for (const bool metric : {false, true}) {
        // The guard has to exist before the dormer and the document are built, because both take
        // their default lengths from the unit system in force at that moment.
        UnitSystemGuard units(metric);
        dormerBox dormer;
        EXPECT_EQ(dormer.which(), 64);
        EXPECT_EQ(dormer.getTypeNameStringId(), 6064);
        EXPECT_EQ(dormer.getDefaultLayer(), -70);
        EXPECT_EQ(dormer.getWallHeight(), metric ? 150.0 : 60.0);
        EXPECT_EQ(dormer.getRoofType(), dormerBox::kGable);
        EXPECT_EQ(dormer.getOverhang(), metric ? 15.0 : 6.0);
        EXPECT_EQ(dormer.getPitch(), 45.0);
        EXPECT_EQ(dormer.getShedPitch(), 14.036243467926479);
        // The lengths held as doubles grow by 2.5 in metric, as 60 to 150. These integers grow by
        // 25/16 instead: 32 becomes 50, 192 becomes 300, and 88 gives 137.5, which is expected as
        // 137.
        EXPECT_EQ(dormer.getStructureDepth(), metric ? 137 : 88);
        EXPECT_EQ(dormer.getWindowTrim(), metric ? 50 : 32);
        EXPECT_EQ(dormer.getReturnLength(), metric ? 300 : 192);
        EXPECT_EQ(dormer.getPlaneMaterial(7, 4), lobject::kNoMaterial);
        EXPECT_EQ(dormer.getWallMaterial(5, 3), lobject::kNoMaterial);

        // The plan's "Dormer Defaults" is 4 feet wide.
        Document document;
        // The document is built inside the guard's scope, so its default dormer follows the same
        // unit system: 48 wide, or 48 * 2.5 = 120 in metric.
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        const dormerBox* defaults = document.getFloorPlan(1)->getDefaultDormer();
        ASSERT_NE(defaults, nullptr) << metric;
        EXPECT_EQ(defaults->getWidth(), metric ? 120.0 : 48.0);
        EXPECT_EQ(defaults->getLastPlacement().length, 0.0);
    }
    // The pick distance is a global, so the saved value goes back for the tests that run later in
    // the same process.
    gPickDistance = pickDistance;
}

// A round trip through write and read at the newest version. Each setting gets a value of its own,
// so two fields swapped in the stream would show up as wrong values rather than cancel out.
TEST(DormerBox, WritingThenReadingGivesEveryStoredField)
{
    rooms_test::WallPlan house;
    Wall* host = house.wall({0, 0}, {100, 0});
    Wall* side = house.wall({0, 0}, {0, 100});
    auto* plane = new Roof();
    house.floor->getPicture().addObject(plane);
    plane->setDocument(house.document);

    dormerBox dormer;
    // The axis runs from y = 20 to y = 80, which is the length of 60 expected after reading.
    dormer.setAxis(pvector(Location2(10, 20), Location2(10, 80)));
    dormer.setWidth(50.0);
    dormer.setWallHeight(70.5);
    dormer.setWallType(4);
    dormer.setRoofType(dormerBox::kEyebrow);
    dormer.setOverhang(7.25);
    // A negative pitch is stored as it is given; the value read back must be -100 too, so neither
    // side may clamp it.
    dormer.setPitch(-100.0);
    dormer.setShedPitch(10.5);
    dormer.setUpperPitch(20.5);
    dormer.setBreakDistance(8.5);
    dormer.setRoofFlags(0xA5);
    dormer.setStructureDepth(90);
    dormer.setRafterDepth(91);
    dormer.setJoistDepth(92);
    dormer.setWindowTrim(93);
    dormer.setReturnUse(1);
    dormer.setReturnLength(94);
    dormer.setReturnEaveExtension(95);
    dormer.setReturnType(2);
    dormer.setReturnSoffitOption(3);
    dormer.setHostSpan(33.25);
    dormer.setWindowRange(0, 96);
    dormer.setWindowRange(1, 97);
    dormer.setSourceWall(host);
    dormer.setWall(dormerBox::kLeftWall, side);
    // The same plane goes into slots 2 and 6 while slot 1 stays empty. That gives a filled and an
    // unfilled reference to compare after the read.
    dormer.setPlane(2, plane);
    dormer.setPlane(6, plane);
    dormer.addHostOpening(std::make_unique<door>(nullptr));
    // A null opening is a legal entry that takes up a slot. It must come back as an empty second
    // slot, not be dropped, so the count stays 2.
    dormer.addHostOpening(nullptr);

    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    dormer.write(out);
    // Only three bits of the second option byte are kept, also in the file.
    dormerBox flags;
    flags.setRoofFlags2(0xFF);
    EXPECT_EQ(flags.getRoofFlags2(), 7);

    dormerBox back;
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    back.read(in);
    // No bytes left over means that write and read agree on the total length, which the
    // comparisons of single fields would not prove.
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getAxis().getStart().y, 20.0);
    EXPECT_EQ(back.getLength(), 60.0);
    EXPECT_EQ(back.getWidth(), 50.0);
    EXPECT_EQ(back.getWallHeight(), 70.5);
    EXPECT_EQ(back.getWallType(), 4);
    EXPECT_EQ(back.getRoofType(), dormerBox::kEyebrow);
    EXPECT_EQ(back.getOverhang(), 7.25);
    EXPECT_EQ(back.getPitch(), -100.0);
    EXPECT_EQ(back.getShedPitch(), 10.5);
    EXPECT_EQ(back.getUpperPitch(), 20.5);
    EXPECT_EQ(back.getBreakDistance(), 8.5);
    EXPECT_EQ(back.getRoofFlags(), 0xA5);
    EXPECT_EQ(back.getStructureDepth(), 90);
    EXPECT_EQ(back.getRafterDepth(), 91);
    EXPECT_EQ(back.getJoistDepth(), 92);
    EXPECT_EQ(back.getWindowTrim(), 93);
    EXPECT_EQ(back.getReturnUse(), 1);
    EXPECT_EQ(back.getReturnLength(), 94);
    EXPECT_EQ(back.getReturnEaveExtension(), 95);
    EXPECT_EQ(back.getReturnType(), 2);
    EXPECT_EQ(back.getReturnSoffitOption(), 3);
    EXPECT_EQ(back.getHostSpan(), 33.25);
    EXPECT_EQ(back.getWindowRange(0), 96);
    EXPECT_EQ(back.getWindowRange(1), 97);
    // The references are compared by target id, as no resolveReferences call follows the read that
    // would tie this dormer to the plan.
    EXPECT_EQ(back.getWallReference(dormerBox::kLeftWall).getTargetID(),
              dormer.getWallReference(dormerBox::kLeftWall).getTargetID());
    EXPECT_EQ(back.getPlaneReference(2).getTargetID(), dormer.getPlaneReference(2).getTargetID());
    EXPECT_EQ(back.getPlaneReference(6).getTargetID(), dormer.getPlaneReference(6).getTargetID());
    EXPECT_EQ(back.getPlaneReference(1).getTargetID(), dormer.getPlaneReference(1).getTargetID());
    // Without this check the comparisons above would also pass if all the ids were the same empty
    // value.
    EXPECT_NE(dormer.getPlaneReference(2).getTargetID(), dormer.getPlaneReference(1).getTargetID());
    ASSERT_EQ(back.getHostOpenings().size(), 2u);
    EXPECT_NE(dynamic_cast<door*>(back.getHostOpenings()[0].get()), nullptr);
    EXPECT_EQ(back.getHostOpenings()[1], nullptr);

    // The second option byte goes out masked.
    dormer.setRoofFlags2(0xFF);
    memoryBufferIOStream masked(kVersionNewest, baseIOStream::kAccessWrite, 0);
    dormer.writeOwnFields(masked);
    // The offset adds up the fields in front: wall height 8, wall type 4, roof type 4, then five
    // doubles for overhang, pitch, shed pitch, upper pitch and break distance. That puts the first
    // option byte at 56 and the second at 57.
    EXPECT_EQ(masked.bytes()[8 + 4 + 4 + 5 * 8 + 1], 7);
}

// Reads a record of each layout into a new dormer. Fields the layout has must take the file's
// value, and fields it lacks must still equal those of an untouched dormer.
TEST(DormerBox, OlderLayoutsKeepTheDefaultsOfWhatTheyLack)
{
    const dormerBox fresh;
    // Each flag says whether a file of that version holds the field or block. A new stored field
    // needs a flag here, a version check in ownFieldBytes and a pair of rows around its first
    // version.
    struct Case {
        int32_t version;
        bool roofType, shedPitch, flags2, depths, returns, openings, references;
    };
    // The rows come mostly in pairs around a change of layout, such as 1091 and 1092 for the roof
    // type, so a check that is off by one version fails. The first row is the shortest record: 69
    // bytes of settings and 72 of wall and plane indexes, 141 in all; 1078 adds 14 for the
    // returns.
    const Case cases[] = {
        {1077, false, false, false, false, false, false, false},
        {1078, false, false, false, false, true, false, false},
        {1079, false, false, false, true, true, false, false},
        {1091, false, false, false, true, true, false, false},
        {1092, true, false, false, true, true, false, false},
        {1096, true, false, false, true, true, false, false},
        {1097, true, false, true, true, true, false, false},
        {1298, true, false, true, true, true, false, false},
        {1299, true, true, true, true, true, false, false},
        {1327, true, true, true, true, true, false, false},
        {1328, true, true, true, true, true, true, false},
        {1525, true, true, true, true, true, true, false},
        {1526, true, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        dormerBox dormer;
        // This door is there before the read, so that a list replaced by the file (2 slots) can be
        // told from one left alone (1 slot).
        dormer.addHostOpening(std::make_unique<door>(nullptr));
        // Two openings are asked for at each version, but ownFieldBytes leaves the block out below
        // 1328, where nothing may be read for it either.
        EXPECT_EQ(readOwn(dormer, ownFieldBytes(c.version, 2), c.version), 0u) << c.version;
        EXPECT_EQ(dormer.getWallHeight(), 77.0);
        EXPECT_EQ(dormer.getRoofType(), c.roofType ? dormerBox::kShed : dormerBox::kGable) << c.version;
        EXPECT_EQ(dormer.getShedPitch(), c.shedPitch ? 11.0 : 14.036243467926479) << c.version;
        EXPECT_EQ(dormer.getUpperPitch(), 12.0);
        EXPECT_EQ(dormer.getRoofFlags(), 0x41);
        // The byte in the file is 0xFE, of which the low three bits give 6.
        EXPECT_EQ(dormer.getRoofFlags2(), c.flags2 ? 6 : 0) << c.version;
        EXPECT_EQ(dormer.getStructureDepth(), 101);
        EXPECT_EQ(dormer.getRafterDepth(), c.depths ? 102 : fresh.getRafterDepth()) << c.version;
        EXPECT_EQ(dormer.getJoistDepth(), c.depths ? 103 : fresh.getJoistDepth()) << c.version;
        EXPECT_EQ(dormer.getWindowTrim(), 104);
        EXPECT_EQ(dormer.getReturnUse(), c.returns ? 1 : 0) << c.version;
        EXPECT_EQ(dormer.getReturnLength(), c.returns ? 201 : fresh.getReturnLength()) << c.version;
        EXPECT_EQ(dormer.getReturnType(), c.returns ? 2 : 0) << c.version;
        EXPECT_EQ(dormer.getReturnSoffitOption(), c.returns ? 5 : 0) << c.version;
        EXPECT_EQ(dormer.getHostSpan(), 44.5);
        EXPECT_EQ(dormer.getWindowRange(1), 302);
        // A file with the openings block replaces the openings with its two
        // empty slots; an older one leaves them.
        EXPECT_EQ(dormer.getHostOpenings().size(), c.openings ? 2u : 1u) << c.version;
        // The legacy indexes are filled just by layouts that store indexes. With references in the
        // file they stay 0, so they must not be taken for real list positions there.
        EXPECT_EQ(dormer.getLegacyWallIndex(4), c.references ? 0 : 40) << c.version;
        EXPECT_EQ(dormer.getLegacyPlaneIndex(7), c.references ? 0 : 9) << c.version;
        EXPECT_EQ(dormer.getLegacyPlaneFloor(3), c.references ? 0 : 1) << c.version;
    }
}

// Two kinds of damage are treated differently. An object of the wrong type costs its own slot and
// reading goes on, while a count or length that cannot be right stops the read with an exception.
TEST(DormerBox, DamagedOpeningsAreRefusedAndNothingElseIsLost)
{
    // A kept element that is no opening fails the check and reads as empty.
    std::vector<uint8_t> bytes = ownFieldBytes(kVersionNewest);
    // A record with no openings ends in their 4-byte count of zero. Cutting it off lets the tail
    // below supply a count of 2 and its own elements.
    bytes.resize(bytes.size() - 4);
    {
        memoryBufferIOStream tail(kVersionNewest, baseIOStream::kAccessWrite, 0);
        tail.writeInt32(2);
        tail.writeUInt8(1);
        Line notAnOpening(pvector(Location2(0, 0), Location2(5, 0)));
        // The line is a complete stored object of a type that does not belong here. The reader has
        // to consume all of it, or the marker and door behind it would be read from the wrong
        // place.
        notAnOpening.writeObject(tail);
        tail.writeUInt8(1);
        door kept(nullptr);
        kept.writeObject(tail);
        bytes.insert(bytes.end(), tail.bytes().begin(), tail.bytes().end());
    }
    {
        // The watch is set up before the read so that it sees the report made while the wrong
        // element is checked.
        ReportWatch watch;
        dormerBox dormer;
        EXPECT_EQ(readOwn(dormer, bytes, kVersionNewest), 0u);
        EXPECT_EQ(watch.count("tobj != NULL"), 1);
        // The refused element leaves an empty slot rather than closing the gap, so the door keeps
        // its index of 1.
        ASSERT_EQ(dormer.getHostOpenings().size(), 2u);
        EXPECT_EQ(dormer.getHostOpenings()[0], nullptr);
        EXPECT_NE(dormer.getHostOpenings()[1], nullptr);
    }

    // A count larger than the bytes that follow is a stream error; the
    // settings read before it stay.
    for (const int32_t count : {3, -1, 0x7FFFFFFF}) {
        std::vector<uint8_t> lying = ownFieldBytes(kVersionNewest, 2);
        // The count stands before the two marker bytes at the end, so it starts 2 + 4 bytes from
        // the end of the record.
        const size_t at = lying.size() - 2 - 4;
        std::memcpy(lying.data() + at, &count, 4);
        dormerBox dormer;
        memoryBufferIOStream in(lying);
        in.setVersion(kVersionNewest);
        EXPECT_THROW(dormer.readOwnFields(in), baseIOStream::exception) << count;
        // The host span comes before the openings in the record, so its value shows that the
        // fields already read are not rolled back when the exception leaves readOwnFields.
        EXPECT_EQ(dormer.getHostSpan(), 44.5);
        EXPECT_TRUE(dormer.getHostOpenings().empty());
    }

    // A record cut short is a stream error too.
    std::vector<uint8_t> cut = ownFieldBytes(kVersionNewest);
    // Half the length always loses the opening count at the end, so the error here comes from
    // running out of bytes and not from a bad count.
    cut.resize(cut.size() / 2);
    dormerBox dormer;
    memoryBufferIOStream in(cut);
    in.setVersion(kVersionNewest);
    EXPECT_THROW(dormer.readOwnFields(in), baseIOStream::exception);
}

// Old files give list positions, which readOwnFields merely stores; resolveReferences turns them
// into walls and planes and sets the links back to the dormer. Newer files need just the links
// back.
TEST(DormerBox, OldFilesNameWallsAndPlanesByIndexAndEveryPartLearnsItsDormer)
{
    rooms_test::WallPlan house;
    // Walls 0-2 for the first three slots; slot 4 names an index past the
    // list and slot 5 an empty one.
    Wall* right = house.wall({0, 0}, {0, 100});
    Wall* front = house.wall({0, 100}, {50, 100});
    Wall* left = house.wall({50, 100}, {50, 0});
    Wall* moved = house.wall({50, 0}, {80, 0});
    ASSERT_EQ(house.floor->getWalls().getAt(3), moved);
    // Setting index 6 stretches the list to seven entries and leaves 4 and 5 empty. Index 4 is the
    // one that wall slot 5 names, so that slot meets an entry inside the list with no wall in it.
    house.floor->getWalls().setAt(6, moved);
    house.floor->getWalls().setAt(3, nullptr);
    ASSERT_EQ(house.floor->getWalls().size(), 7);
    // Plane 0 at list index 0 of floor 1, plane 7 at index 9 (empty).
    auto* plane = new Roof();
    house.floor->getPicture().addObject(plane, 0);
    plane->setDocument(house.document);
    auto* notAPlane = new Line(pvector(Location2(0, 0), Location2(1, 0)));
    // Index 9 holds an object, but a line and not a roof plane. Plane slot 7 must check the type
    // of what it finds, not just whether something is there.
    house.floor->getPicture().addObject(notAPlane, 9);

    dormerBox dormer;
    // Version 1500 lies below 1526, so the record still holds indexes. After this call the dormer
    // knows the numbers but no wall or plane yet.
    ASSERT_EQ(readOwn(dormer, ownFieldBytes(1500), 1500), 0u);
    dormer.resolveReferences(house.document, *house.floor, 1500);
    EXPECT_EQ(dormer.getWall(dormerBox::kRightWall), right);
    EXPECT_EQ(dormer.getWall(dormerBox::kFrontWall), front);
    EXPECT_EQ(dormer.getWall(dormerBox::kLeftWall), left);
    EXPECT_EQ(dormer.getWall(dormerBox::kBackWall), nullptr);   // -1
    EXPECT_EQ(dormer.getWall(4), nullptr);                      // past the list
    EXPECT_EQ(dormer.getWall(5), nullptr);                      // an empty slot
    EXPECT_EQ(right->getDormer(), &dormer);
    EXPECT_EQ(front->getDormer(), &dormer);
    // Without option bits 4 and 5 the side walls leave their rooms; the
    // front wall stays.
    EXPECT_TRUE(right->hasNoRoomDefinition());
    EXPECT_TRUE(left->hasNoRoomDefinition());
    EXPECT_FALSE(front->hasNoRoomDefinition());
    EXPECT_EQ(dormer.getPlane(0), plane);
    EXPECT_EQ(plane->getParentDormer(), &dormer);
    EXPECT_EQ(dormer.getPlane(7), nullptr);   // not a roof plane

    // With option bit 4 the walls of an old file keep their rooms.
    rooms_test::WallPlan second;
    Wall* stays = second.wall({0, 0}, {0, 100});
    std::vector<uint8_t> bytes = ownFieldBytes(1500);
    // The first option byte is at 8 + 4 + 4 + 5 * 8 = 56, which holds for 1500 because that layout
    // already has the roof type and the shed pitch. 0x10 sets bit 4 alone.
    bytes[8 + 4 + 4 + 5 * 8] = 0x10;
    dormerBox keeping;
    ASSERT_EQ(readOwn(keeping, bytes, 1500), 0u);
    keeping.resolveReferences(second.document, *second.floor, 1500);
    EXPECT_EQ(keeping.getWall(0), stays);
    EXPECT_FALSE(stays->hasNoRoomDefinition());

    // A newer file names its parts by id: they learn their dormer.
    dormerBox current;
    current.setWall(dormerBox::kBackWall, left);
    current.setPlane(5, plane);
    // The plane had the first dormer as its parent until now, so resolving must overwrite an
    // existing link back and not merely fill an empty one.
    current.resolveReferences(house.document, *house.floor, kVersionNewest);
    EXPECT_EQ(left->getDormer(), &current);
    EXPECT_EQ(plane->getParentDormer(), &current);

    // The document's pass over a floor read from a file resolves its
    // dormers.
    auto* placed = new dormerBox();
    placed->setWall(dormerBox::kFrontWall, moved);
    // The dormer has to be in the floor's picture before the pass runs, since the pass finds the
    // dormers there; nothing here calls resolveReferences on it directly.
    house.floor->getPicture().addObject(placed);
    house.document.cleanUpFloorObjects(1, house.floor, kVersionNewest);
    EXPECT_EQ(moved->getDormer(), placed);
}

// A copy takes the settings and gets its own clones of openings, corner boards and lines, but not
// the links to walls and planes. Those parts point back to one dormer, so sharing them would leave
// two dormers claiming the same wall.
TEST(DormerBox, ACopyHasNoWallsOrPlanesAndLeavesItsSourceAsItWas)
{
    rooms_test::WallPlan house;
    Wall* wall = house.wall({0, 0}, {0, 100});
    auto* plane = new Roof();
    for (const auto& [a, b] : {std::pair<Location2, Location2>{{0, 0}, {100, 0}}, {{100, 0}, {100, 100}},
                               {{100, 100}, {0, 0}}}) {
        // The plane is the triangle (0, 0), (100, 0), (100, 100). The loop made below lies inside
        // it, as its corners all have y smaller than x.
        plane->appendEdge(new Line(pvector(a, b)));
    }
    plane->setClosed(true);
    auto* loop = new polyLineS();
    for (const auto& [a, b] : {std::pair<Location2, Location2>{{10, 5}, {20, 5}}, {{20, 5}, {20, 8}},
                               {{20, 8}, {10, 5}}}) {
        loop->appendEdge(new Line(pvector(a, b)));
    }
    loop->setClosed(true);
    ASSERT_TRUE(plane->addContained(loop, true));
    house.floor->getPicture().addObject(plane);
    plane->setDocument(house.document);

    dormerBox source;
    source.setWidth(40.0);
    source.setPitch(33.0);
    source.setRoofFlags2(5);
    source.setRoomBehind(1);
    source.setRoomCeiling(96.0);
    source.setWindowRange(1, 12);
    source.setHostSpan(7.0);
    source.setWall(dormerBox::kFrontWall, wall);
    source.setSourceWall(wall);
    // The plane fills two slots but has one loop. The copy is expected to end up with one line, so
    // the loop must not be cloned once for each slot.
    source.setPlane(1, plane);
    source.setPlane(0, plane);
    source.addHostOpening(std::make_unique<door>(nullptr));
    source.setKeptCornerBoard(1, std::unique_ptr<lobject>(new Line(pvector(Location2(0, 0), Location2(0, 9)))));
    // This line has no edges, while the plane's loop has three. The edge count in the copy
    // therefore tells which of the two was cloned.
    source.addOwnedLine(std::make_unique<polyLineS>());

    dormerBox copy(source);
    EXPECT_EQ(copy.getWidth(), 40.0);
    EXPECT_EQ(copy.getPitch(), 33.0);
    EXPECT_EQ(copy.getRoofFlags2(), 5);
    EXPECT_EQ(copy.getRoomBehind(), 1);
    EXPECT_EQ(copy.getRoomCeiling(), 96.0);
    EXPECT_EQ(copy.getWindowRange(1), 12);
    // The span is not copied.
    EXPECT_EQ(copy.getHostSpan(), 0.0);
    for (size_t slot = 0; slot < dormerBox::kWallCount; ++slot) {
        EXPECT_EQ(copy.getWall(slot), nullptr) << slot;
    }
    for (size_t slot = 0; slot < 2 * dormerBox::kPlaneCount; ++slot) {
        EXPECT_EQ(copy.getPlane(slot), nullptr) << slot;
    }
    EXPECT_EQ(copy.getSourceWall(), nullptr);
    ASSERT_EQ(copy.getHostOpenings().size(), 1u);
    // A different pointer shows that the opening was cloned; with a shared one, both dormers would
    // hold the same object through a unique_ptr.
    EXPECT_NE(copy.getHostOpenings()[0], source.getHostOpenings()[0]);
    EXPECT_NE(dynamic_cast<door*>(copy.getHostOpenings()[0].get()), nullptr);
    ASSERT_NE(copy.getKeptCornerBoard(1), nullptr);
    EXPECT_NE(copy.getKeptCornerBoard(1), source.getKeptCornerBoard(1));
    EXPECT_EQ(copy.getKeptCornerBoard(0), nullptr);
    // The plane's loop comes over as a clone in place of the source's own
    // lines; the plane keeps its loop.
    ASSERT_EQ(copy.getOwnedLines().size(), 1u);
    EXPECT_NE(copy.getOwnedLines()[0].get(), loop);
    EXPECT_EQ(copy.getOwnedLines()[0]->numEdges(), 3);
    EXPECT_EQ(plane->getNextLoop(), loop);
    EXPECT_EQ(source.getOwnedLines().size(), 1u);
    EXPECT_EQ(source.getPlane(1), plane);
    EXPECT_EQ(source.getWall(dormerBox::kFrontWall), wall);
    ASSERT_EQ(source.getHostOpenings().size(), 1u);

    // Without planes the copy gets clones of the source's own lines.
    dormerBox bare;
    bare.addOwnedLine(std::make_unique<polyLineS>());
    dormerBox bareCopy(bare);
    ASSERT_EQ(bareCopy.getOwnedLines().size(), 1u);
    EXPECT_NE(bareCopy.getOwnedLines()[0].get(), bare.getOwnedLines()[0].get());
}

namespace {

// A dormer 60 wide and 40 deep whose front stands on y = 0 at x = 180,
// looking up +y, with its four walls (6 thick) on the box sides, placed on
// floor 1.
struct DormerOnEave : rooms_test::WallPlan {
    DormerOnEave()
    {
        // Axis and width have to be set before getSideLines, which works out the box from them.
        // Changing them later does not move the walls made here, and the test with the turned
        // dormer makes use of that.
        dormer = new dormerBox();
        dormer->setAxis(pvector(Location2(180, 0), Location2(180, 40)));
        dormer->setWidth(60.0);
        const std::array<pvector, 4> sides = dormer->getSideLines();
        for (size_t k = 0; k < sides.size(); ++k) {
            // The side lines come in wall slot order, so the loop index serves as the slot number.
            dormer->setWall(k, wall(sides[k].getStart(), sides[k].getEndPoint(ENDV), false));
        }
        floor->getPicture().addObject(dormer);
    }
    // A clockwise section of floor 1 through the corners.
    static roofSec* section(const std::vector<Location2>& corners)
    {
        auto* made = new roofSec();
        // The modulo joins the last corner to the first, so n corners give n edges and the outline
        // is closed: with four corners, edge 3 runs from corner 3 back to corner 0.
        for (size_t i = 0; i < corners.size(); ++i) {
            made->appendEdge(new roofSurf(Line(pvector(corners[i], corners[(i + 1) % corners.size()]))));
        }
        made->setClosed(true);
        // The fixture's dormer stands on floor 1, and the roof build matches sections to dormers
        // by floor. The caller takes over the returned section.
        made->setFloor(1);
        return made;
    }
    static std::vector<Location2> cornersOf(const roofSec& s)
    {
        std::vector<Location2> corners;
        for (int32_t i = 0; i < s.numEdges(); ++i) {
            // An edge slot can be empty, so those are passed over. Each remaining edge gives its
            // start point, which names each corner of a closed outline once.
            if (!s.isEdgeSlotEmpty(i)) {
                corners.push_back(s.getLine(i).getPvector().getStart());
            }
        }
        return corners;
    }
    dormerBox* dormer = nullptr;
};

} // namespace

// The wall slots and the side lines share one numbering, and the fixture above depends on it when
// it fills the slots in a loop.
TEST(DormerSections, TheBoxSidesRunInWallSlotOrder)
{
    dormerBox dormer;
    dormer.setAxis(pvector(Location2(180, 0), Location2(180, 40)));
    dormer.setWidth(60.0);
    const std::array<pvector, 4> sides = dormer.getSideLines();
    // Right side, front, left side, back.
    const double expected[4][4] = {{210, 0, 210, 40}, {210, 0, 150, 0}, {150, 0, 150, 40}, {150, 40, 210, 40}};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(sides[k].getStart().x, expected[k][0], 1e-9) << k;
        EXPECT_NEAR(sides[k].getStart().y, expected[k][1], 1e-9) << k;
        EXPECT_NEAR(sides[k].getEndPoint(ENDV).x, expected[k][2], 1e-9) << k;
        EXPECT_NEAR(sides[k].getEndPoint(ENDV).y, expected[k][3], 1e-9) << k;
    }
}

// trimSection answers false for a section that is the dormer's own footprint and is to be dropped,
// and true for one that is to be kept.
TEST(DormerSections, ASectionOnTheDormersFourWallsIsItsFootprint)
{
    struct Case {
        double grow;
        bool footprint;
    };
    // On the walls' centre lines, on their faces (3 out), or 4 out.
    for (const Case c : {Case{0.0, true}, Case{3.0, true}, Case{4.0, false}}) {
        DormerOnEave house;
        // With grow 3 the outline is (147, -3) to (213, 43), the outer faces of walls 6 thick, and
        // it still counts as the footprint. With grow 4 it reaches past the faces and is kept as
        // an ordinary section.
        std::unique_ptr<roofSec> s(DormerOnEave::section(
            {{150 - c.grow, -c.grow}, {150 - c.grow, 40 + c.grow}, {210 + c.grow, 40 + c.grow}, {210 + c.grow, -c.grow}}));
        EXPECT_EQ(house.dormer->trimSection(*s), !c.footprint) << c.grow;
        EXPECT_EQ(s->numEdges(), 4);
    }
    // Without its walls a dormer matches nothing.
    dormerBox bare;
    bare.setAxis(pvector(Location2(180, 0), Location2(180, 40)));
    bare.setWidth(60.0);
    std::unique_ptr<roofSec> s(DormerOnEave::section({{150, 0}, {150, 40}, {210, 40}, {210, 0}}));
    // The outline matches the dormer's box exactly, yet the section is kept: the match is made
    // against the walls in the slots, not against axis and width.
    EXPECT_TRUE(bare.trimSection(*s));
}

// Closing a notch takes out the three edges round the dormer and joins the eave pieces on both
// sides into one, which is right just when those pieces lie on one line.
TEST(DormerSections, ANotchRoundADormerInAnEaveWallIsClosedUnlessTheEaveGoesOnElsewhere)
{
    {
        DormerOnEave house;
        // From (360, 0) the outline follows the eave to (210, 0), goes round the dormer by (210,
        // 40) and (150, 40) to (150, 0), and goes on to (0, 0).
        std::unique_ptr<roofSec> s(DormerOnEave::section(
            {{0, 0}, {0, 240}, {360, 240}, {360, 0}, {210, 0}, {210, 40}, {150, 40}, {150, 0}}));
        EXPECT_TRUE(house.dormer->trimSection(*s));
        const std::vector<Location2> corners = DormerOnEave::cornersOf(*s);
        ASSERT_EQ(corners.size(), 4u);
        const std::vector<Location2> expected = {{0, 0}, {0, 240}, {360, 240}, {360, 0}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(corners[i].distanceTo(expected[i]), 0.0, 1e-9) << i;
        }
        // The closed eave is one edge from (360, 0) to (0, 0): 150 to the right of the dormer, 60
        // across it and 150 to the left.
        EXPECT_NEAR(s->getLine(3).getPvector().getLength(), 360.0, 1e-9);
    }
    // The eave past the dormer 4 units off the eave before it: the notch
    // stays; 2 off, it closes.
    for (const double off : {4.0, 2.0}) {
        DormerOnEave house;
        // The offset moves the eave piece left of the dormer to y = off while the piece on the
        // right stays at 0. The two rows put the accepted difference between 2 and 4 units.
        std::unique_ptr<roofSec> s(DormerOnEave::section(
            {{0, off}, {0, 240}, {360, 240}, {360, 0}, {210, 0}, {210, 40}, {150, 40}, {150, off}}));
        EXPECT_TRUE(house.dormer->trimSection(*s));
        EXPECT_EQ(DormerOnEave::cornersOf(*s).size(), off > 3.0 ? 8u : 4u) << off;
    }
    // A dormer looking the other way does not face its notch.
    DormerOnEave house;
    // The box still covers the same rectangle and the walls stay where they were; the direction of
    // the axis is all that changes, and it alone must keep the notch open.
    house.dormer->setAxis(pvector(Location2(180, 40), Location2(180, 0)));
    std::unique_ptr<roofSec> s(DormerOnEave::section(
        {{0, 0}, {0, 240}, {360, 240}, {360, 0}, {210, 0}, {210, 40}, {150, 40}, {150, 0}}));
    EXPECT_TRUE(house.dormer->trimSection(*s));
    EXPECT_EQ(DormerOnEave::cornersOf(*s).size(), 8u);
}

// The same rules applied to a whole set of sections: a footprint leaves the master, and a notched
// section is changed in place and stays in it.
TEST(DormerSections, TheRoofBuildDropsFootprintsAndClosesNotchesOfTheDormersFloor)
{
    DormerOnEave house;
    roofMaster master;
    roofSec* footprint = DormerOnEave::section({{150, 0}, {150, 40}, {210, 40}, {210, 0}});
    roofSec* main = DormerOnEave::section({{0, 0}, {0, 240}, {360, 240}, {360, 0}, {210, 0}, {210, 40}, {150, 40}, {150, 0}});
    roofSec* otherFloor = DormerOnEave::section({{150, 0}, {150, 40}, {210, 40}, {210, 0}});
    // This section has the same outline as the footprint, so its floor number is the one thing
    // that saves it from removal.
    otherFloor->setFloor(2);
    master.insertSorted(footprint);
    master.insertSorted(main);
    master.insertSorted(otherFloor);
    removeDormerSections(house.document, master);
    // After the removal the footprint pointer serves just as a value to look up; nothing here
    // reads through it.
    EXPECT_EQ(master.indexOf(footprint), -1);
    EXPECT_NE(master.indexOf(main), -1);
    EXPECT_EQ(main->numEdges(), 4);
    EXPECT_NE(master.indexOf(otherFloor), -1);
}

// A dormer carries its planes and kept lines along when moved. Rebuilding afterwards drops planes
// that no longer have a roof to stand on.
TEST(DormerBox, MovingADormerMovesItsPlanesAndKeptLinesAndAnUpdateMakesTheRoofDue)
{
    rooms_test::WallPlan house;
    const auto triangle = [](Location2 a, Location2 b, Location2 c) {
        auto* plane = new Roof();
        plane->appendEdge(new Line(pvector(a, b)));
        plane->appendEdge(new Line(pvector(b, c)));
        plane->appendEdge(new Line(pvector(c, a)));
        plane->setClosed(true);
        return plane;
    };
    Roof* footprint = triangle({0, 0}, {40, 0}, {40, 30});
    Roof* side = triangle({0, 0}, {0, 30}, {40, 30});
    for (Roof* plane : {footprint, side}) {
        house.floor->getPicture().addObject(plane, -1, 0);
        plane->setDocument(house.document);
    }
    auto* dormer = new dormerBox();
    dormer->setWidth(40.0);
    // Two planes in slots far apart check that a move goes through the slots and not just the
    // first one.
    dormer->setPlane(0, footprint);
    dormer->setPlane(5, side);
    auto kept = std::make_unique<polyLineS>();
    kept->appendEdge(new Line(pvector(Location2(1, 2), Location2(3, 4))));
    dormer->addOwnedLine(std::move(kept));
    // Attached to the plan's picture, as a placed dormer is.
    house.floor->getPicture().addObject(dormer, -1, 1);
    dormer->setDocument(house.document);
    // The position is read rather than assumed, so the checks below measure the shift and not
    // where a new dormer happens to start.
    const Location2 origin = dormer->getPosition();

    dormer->move(Location3(10, -5, 0));
    EXPECT_NEAR(dormer->getPosition().x, origin.x + 10, 1e-12);
    EXPECT_NEAR(dormer->getPosition().y, origin.y - 5, 1e-12);
    // Edge 1 starts at the triangle's second corner, so (40, 0) moved by (10, -5) gives (50, -5).
    // In the same way the side plane's (0, 30) gives (10, 25). A plane shifted twice would fail
    // here.
    EXPECT_NEAR(footprint->getLine(1).getStart().x, 50.0, 1e-12);
    EXPECT_NEAR(footprint->getLine(1).getStart().y, -5.0, 1e-12);
    EXPECT_NEAR(side->getLine(1).getStart().x, 10.0, 1e-12);
    EXPECT_NEAR(side->getLine(1).getStart().y, 25.0, 1e-12);
    const Line& line = dormer->getOwnedLines()[0]->getLine(0);
    EXPECT_NEAR(line.getStart().x, 11.0, 1e-12);
    EXPECT_NEAR(line.getStart().y, -3.0, 1e-12);

    // Invalidating records where it stands now.
    dormer->invalidate();
    EXPECT_NEAR(dormer->getLastPlacement().x, origin.x + 10, 1e-12);
    EXPECT_NEAR(dormer->getLastPlacement().y, origin.y - 5, 1e-12);

    // The counters are read after the move and the invalidate, so that what those calls add is
    // left out of the difference checked below.
    const int32_t rooms = house.document.getRoomInvalidations();
    const int32_t fascia = house.document.getFasciaInvalidations();
    // These three steps lead from the dormer through its picture to the document whose counters
    // are compared, and a break in that chain is reported here instead of as a wrong count.
    ASSERT_NE(dormer->getPicture(), nullptr);
    ASSERT_NE(dormer->getPicture()->getOwner(), nullptr);
    ASSERT_EQ(dormer->getPicture()->getOwner()->getDocument(), &house.document);
    // The update rebuilds: with no roof under it, its two planes go (each
    // making the roof due), and the update itself makes it due once more.
    dormer->update(0);
    EXPECT_FALSE(dormer->hasDormerParts());
    // Two planes removed and one for the update itself make 3, and both counters must rise by the
    // same amount.
    EXPECT_EQ(house.document.getRoomInvalidations(), rooms + 3);
    EXPECT_EQ(house.document.getFasciaInvalidations(), fascia + 3);
}

// The bottom of the height range comes from the lowest plane, or is 0 without planes; the top
// comes from the walls. The plan extent is the union of box, walls and planes.
TEST(DormerBox, ItsHeightRunsFromItsLowestPlaneOrTheFloorToTheTopOfItsWalls)
{
    rooms_test::WallPlan house;
    Wall* wall = house.wall({0, 0}, {0, 100});
    // Walls bound the plan only: they add no height of their own.
    BoundingBox wallBounds;
    // The wall is measured alone first, so the expected top is taken from the wall's own bounds
    // and not written as a fixed number.
    wall->addToBounds(nullptr, wallBounds);

    dormerBox dormer;
    dormer.setWidth(40.0);
    dormer.setWall(dormerBox::kFrontWall, wall);
    BoundingBox bare;
    // These limits lie far outside anything the dormer covers. If addToBounds merely widened the
    // box, -500 and 900 would still be there afterwards.
    bare.minZ = -500.0;
    bare.maxZ = 900.0;
    dormer.addToBounds(nullptr, bare);
    // Whatever height the box held before is replaced.
    EXPECT_EQ(bare.minZ, 0.0);
    // The maximum with 0 keeps the top from falling below the floor when the walls' box has no
    // height above it.
    EXPECT_EQ(bare.maxZ, std::max(0.0, wallBounds.maxZ));
    // The plan extent is the box's and the wall's.
    EXPECT_LE(bare.minY, 0.0);
    EXPECT_GE(bare.maxY, 100.0);

    // The release hands the raw pointer on, since the plane is placed in the picture like the
    // others in these tests.
    Roof* plane = roof_test::rectanglePlane(40.0, 30.0, 30.0, 150.0).release();
    house.floor->getPicture().addObject(plane);
    plane->setDocument(house.document);
    BoundingBox planeBounds;
    plane->addToBounds(nullptr, planeBounds);
    // A box that nothing has given a height would still hold a huge lower limit, and comparing two
    // such values further down would prove nothing.
    ASSERT_LT(planeBounds.minZ, 1e300) << "the plane has no height";
    dormer.setPlane(4, plane);
    BoundingBox roofed;
    dormer.addToBounds(nullptr, roofed);
    EXPECT_EQ(roofed.minZ, planeBounds.minZ);
    // The plane lowers or raises the bottom but has no say in the top, so the expected maximum is
    // the same as without it.
    EXPECT_EQ(roofed.maxZ, std::max(0.0, wallBounds.maxZ));
    // The plane's plan extent is taken in.
    EXPECT_GE(roofed.maxX, planeBounds.maxX);
}
