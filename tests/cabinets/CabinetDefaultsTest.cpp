// The sizing defaults of a plan's cabinets: the stored record, the switches
// a cabinet reads from it and the settings it leaves to the default cabinet.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "cabinets/CabinetMembers.h"
#include "cabinets/cabinet.h"
#include "cabinets/CabinetFloor.h"
#include "cabinets/defCabData.h"
#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/legacy_objList.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "model/lobject.h"
#include "shape/moldingObject.h"

namespace {

using namespace testing_support;

std::vector<uint8_t> written(defCabData& data)
{
    std::vector<uint8_t> buffer(64, 0);
    buffIOStream out(buffer.data(), int32_t(buffer.size()), kVersionNewest, baseIOStream::kAccessWrite);
    data.write(out);
    buffer.resize(size_t(out.tell()));
    return buffer;
}

} // namespace

// Today's layout ends with the widths, the two switches and the
// size increment, and reads back on streams with and without record lengths.
TEST(CabinetDefaults, TheRecordIsWrittenInTodaysLayoutAndReadsBack)
{
    UnitSystemGuard units(false);
    defCabData data;
    data.setMinimumWidth(160);
    data.setWidthIncrement(32);
    data.setSnapWidths(false);
    data.setShowModuleLines(true);
    data.setSizeIncrement(20);
    std::vector<uint8_t> bytes = written(data);
    ASSERT_GE(bytes.size(), 8U);
    const std::vector<uint8_t> tail(bytes.end() - 8, bytes.end());
    EXPECT_EQ(tail, (std::vector<uint8_t>{160, 0, 32, 0, 0, 1, 20, 0}));

    for (const bool framed : {false, true}) {
        std::vector<uint8_t> input = bytes;
        input.push_back(0x5A);
        buffIOStream in(input.data(), int32_t(input.size()), kVersionNewest, baseIOStream::kAccessRead);
        if (framed) {
            in.pushRecordEnd(bytes.size());
        }
        defCabData back;
        back.read(in);
        if (framed) {
            in.popRecordEnd();
        }
        EXPECT_EQ(back.getMinimumWidth(), 160) << framed;
        EXPECT_EQ(back.getWidthIncrement(), 32) << framed;
        EXPECT_FALSE(back.snapsWidths()) << framed;
        EXPECT_TRUE(back.showsModuleLines()) << framed;
        EXPECT_EQ(back.getSizeIncrement(), 20) << framed;
        EXPECT_EQ(in.readUInt8(), 0x5A) << framed;
    }
}

TEST(CabinetDefaults, AWriteThatDoesNotFitFailsLoudly)
{
    UnitSystemGuard units(false);
    defCabData data;
    const size_t full = written(data).size();
    for (size_t capacity = 0; capacity < full; ++capacity) {
        std::vector<uint8_t> buffer(capacity + 1, 0);
        buffIOStream out(buffer.data(), int32_t(capacity), kVersionNewest, baseIOStream::kAccessWrite);
        EXPECT_THROW(data.write(out), baseIOStream::exception) << capacity;
    }
}

TEST(CabinetDefaults, ACopyKeepsAllSixSettings)
{
    UnitSystemGuard units(true);
    defCabData data;
    data.setMinimumWidth(250);
    data.setWidthIncrement(7);
    data.setSizeIncrement(9);
    data.setSnapWidths(false);
    data.setShowModuleLines(false);
    const std::unique_ptr<defCabData> copy(data.getPolyLine());
    EXPECT_EQ(copy->getMinimumWidth(), 250);
    EXPECT_EQ(copy->getWidthIncrement(), 7);
    EXPECT_EQ(copy->getSizeIncrement(), 9);
    EXPECT_FALSE(copy->snapsWidths());
    EXPECT_FALSE(copy->showsModuleLines());
    EXPECT_EQ(copy->getLegacySymbolFlag(), 0);
    const std::unique_ptr<lobject> cloned(data.clone());
    EXPECT_EQ(dynamic_cast<defCabData&>(*cloned).getWidthIncrement(), 7);
}

// The plan's record decides which cabinets snap their width.
TEST(CabinetDefaults, OnlyCabinetsWithFrontsThatAreNoFillersSnapTheirWidth)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    struct Case {
        uint8_t kind;
        bool filler;
        bool snap;
        int16_t increment;
        bool expected;
    };
    const Case cases[] = {
        {0, false, true, 48, true},  {1, false, true, 48, true},  {2, false, true, 48, true},
        {3, false, true, 48, false}, {4, false, true, 48, false}, {5, false, true, 48, false},
        {0, true, true, 48, false},  {0, false, false, 48, false}, {0, false, true, 0, false},
    };
    defCabData* data = doc.info->getDefaultCabinetData();
    ASSERT_NE(data, nullptr);
    for (const Case& c : cases) {
        data->setSnapWidths(c.snap);
        data->setWidthIncrement(c.increment);
        cabinet box(c.kind, doc.info);
        box.setPlan(doc.floor);
        if (c.filler) {
            box.setCabinetFlags(box.getCabinetFlags() | cabinet::kFiller);
        }
        EXPECT_EQ(box.snapsWidth(), c.expected) << int(c.kind) << c.filler << c.snap << c.increment;
    }
    cabinet loose(0, nullptr);
    EXPECT_FALSE(loose.snapsWidth());
}

TEST(CabinetDefaults, IncrementsAreTakenInModelUnits)
{
    {
        UnitSystemGuard units(false);
        CabinetFloor doc;
        cabinet box(0, doc.info);
        box.setPlan(doc.floor);
        EXPECT_DOUBLE_EQ(box.getWidthIncrement(), 3.0);
        EXPECT_DOUBLE_EQ(box.getSizeIncrement(), 3.0);
        cabinet loose(0, nullptr);
        EXPECT_DOUBLE_EQ(loose.getWidthIncrement(), 0.0);
        EXPECT_DOUBLE_EQ(loose.getSizeIncrement(), 0.0625);
    }
    UnitSystemGuard units(true);
    CabinetFloor doc;
    cabinet box(0, doc.info);
    box.setPlan(doc.floor);
    EXPECT_DOUBLE_EQ(box.getWidthIncrement(), 5.0);
    EXPECT_DOUBLE_EQ(box.getSizeIncrement(), 3.0);
}

TEST(CabinetDefaults, ADefaultOfAnotherClassIsAFailedCheck)
{
    UnitSystemGuard units(false);
    ReportWatch watch(true);
    CabinetFloor doc;
    doc.info->setDefaultObject(25, new cabinet(0, nullptr));
    EXPECT_EQ(doc.info->getDefaultCabinetData(), nullptr);
    EXPECT_EQ(watch.count("tobj"), 1);
    cabinet box(0, doc.info);
    box.setPlan(doc.floor);
    EXPECT_FALSE(box.snapsWidth());
}

// A default cabinet asking for its own defaults gets the built-in
// values, never itself; other cabinets of its kind take its value.
TEST(CabinetDefaults, ADefaultCabinetNeverResolvesThroughItself)
{
    UnitSystemGuard units(false);
    CabinetFloor doc;
    auto* defaults = dynamic_cast<cabinet*>(doc.floor->getDefaultCabinet(0));
    ASSERT_NE(defaults, nullptr);
    defaults->setPlan(doc.floor);
    defaults->setPanelSeparation(cabinet::kDefault16);
    EXPECT_EQ(defaults->getDefaultCabinet(), nullptr);
    EXPECT_EQ(defaults->getSeparation(4), 16);
    cabinet box(0, doc.info);
    box.setPlan(doc.floor);
    box.setPanelSeparation(cabinet::kDefault16);
    EXPECT_EQ(box.getSeparation(4), 16);
    defaults->setPanelSeparation(20);
    EXPECT_EQ(box.getSeparation(4), 20);
    EXPECT_EQ(defaults->getSeparation(4), 20);
}

// Copying a member array keeps its holes at their indexes.
TEST(CabinetMembers, ACopyKeepsTheHolesOfTheMemberArray)
{
    UnitSystemGuard units(false);
    cabinet box(0, nullptr);
    auto members = std::make_unique<SparsePtrArray<lobject*>>();
    members->setAt(0, new cabinet(2, nullptr));
    members->setAt(2, new cabinet(3, nullptr));
    members->setAt(4, new cabinet(4, nullptr));
    box.setSubObjects(std::move(members));
    EXPECT_EQ(box.getMemberCount(), 3);
    const cabinet copy(box);
    ASSERT_NE(copy.getMemberArray(), nullptr);
    EXPECT_EQ(copy.getMemberCount(), 3);
    const SparsePtrArray<lobject*>& copied = *copy.getMemberArray();
    EXPECT_EQ(copied.size(), 5);
    for (const int32_t hole : {1, 3}) {
        EXPECT_EQ(copied.getAt(hole), nullptr) << hole;
    }
    for (const int32_t slot : {0, 2, 4}) {
        ASSERT_NE(copied.getAt(slot), nullptr) << slot;
        EXPECT_NE(copied.getAt(slot), box.getSubObjects()->getAt(slot)) << slot;
    }
    EXPECT_EQ(dynamic_cast<cabinet*>(copied.getAt(4))->getKind(), 4);
    // The object copy the editor takes keeps them too.
    const std::unique_ptr<lobject> cloned(box.clone());
    const SparsePtrArray<lobject*>* clonedMembers = dynamic_cast<cabinet&>(*cloned).getMemberArray();
    ASSERT_NE(clonedMembers, nullptr);
    EXPECT_EQ(clonedMembers->size(), 5);
    for (const int32_t hole : {1, 3}) {
        EXPECT_EQ(clonedMembers->getAt(hole), nullptr) << hole;
    }
    for (const int32_t slot : {0, 2, 4}) {
        EXPECT_NE(clonedMembers->getAt(slot), nullptr) << slot;
    }
    cabinet empty(0, nullptr);
    EXPECT_EQ(empty.getMemberCount(), 0);
}

namespace {

using namespace testing_support;

// A molding list as files before version 1210 keep it in a cabinet: the
// lobject part, capacity, size, last index and count, then one slot index
// per slot up to the last (-1: empty).
std::vector<uint8_t> legacyMemberList(int32_t v, const std::vector<int32_t>& slots)
{
    memoryBufferIOStream part(v, baseIOStream::kAccessWrite, 64);
    lobject plain;
    plain.write(part);
    std::vector<uint8_t> bytes = part.bytes();
    int32_t count = 0;
    for (const int32_t slot : slots) {
        count += slot >= 0 ? 1 : 0;
    }
    appendInt32(bytes, 10);
    appendInt32(bytes, count);
    appendInt32(bytes, int32_t(slots.size()) - 1);
    appendInt32(bytes, count);
    for (const int32_t slot : slots) {
        appendInt32(bytes, slot);
    }
    return bytes;
}

} // namespace

// The slot indexes of an old list say where its moldings go; a
// record whose moldings carry no data of their own reads them empty.
TEST(CabinetMembers, AnOldMoldingListFillsTheSlotsItNames)
{
    UnitSystemGuard units(false);
    std::vector<uint8_t> bytes = legacyMemberList(1000, {0, -1, 2, -1, 4});
    const size_t listEnd = bytes.size();
    bytes.push_back(0x5A);
    memoryBufferIOStream stream(bytes);
    stream.setVersion(1000);
    stream.pushRecordEnd(listEnd);
    SparsePtrArray<lobject*> members;
    readLegacyMemberList(stream, members);
    stream.popRecordEnd();
    EXPECT_EQ(members.countObjects(), 3);
    for (const int32_t slot : {0, 2, 4}) {
        EXPECT_NE(dynamic_cast<moldingObject*>(members.getAt(slot)), nullptr) << slot;
    }
    for (const int32_t hole : {1, 3}) {
        EXPECT_EQ(members.getAt(hole), nullptr) << hole;
    }
    EXPECT_EQ(stream.readUInt8(), 0x5A);
    members.deleteAll();
}

// Where nothing tells where a list ends, its moldings read their own data:
// the molding of slot 1 keeps its sizes and the read stops right after it;
// a molding cut short leaves the array as it was and throws; an empty list
// reads whole.
TEST(CabinetMembers, AnUnframedListReadsItsMoldingsAndACutOneLeavesNoneBehind)
{
    UnitSystemGuard units(false);
    std::vector<uint8_t> bytes = legacyMemberList(1000, {-1, 1});
    appendDouble(bytes, 1.5);  // projection
    appendDouble(bytes, 3.25); // height
    appendDouble(bytes, 0.75); // elevation
    appendInt16(bytes, 1);     // from bottom
    appendInt16(bytes, 2);     // crown molding
    bytes.push_back(0);        // outer side
    appendInt16(bytes, 7);     // the profile's material
    bytes.push_back(0);        // no profile
    const size_t end = bytes.size();
    bytes.push_back(0x5A);
    {
        memoryBufferIOStream stream(bytes);
        stream.setVersion(1000);
        SparsePtrArray<lobject*> members;
        readLegacyMemberList(stream, members);
        EXPECT_EQ(stream.tell(), end);
        EXPECT_EQ(members.countObjects(), 1);
        EXPECT_EQ(members.getAt(0), nullptr);
        const auto* molding = dynamic_cast<const moldingObject*>(members.getAt(1));
        ASSERT_NE(molding, nullptr);
        EXPECT_DOUBLE_EQ(molding->getProjection(), 1.5);
        EXPECT_DOUBLE_EQ(molding->getHeight(), 3.25);
        EXPECT_DOUBLE_EQ(molding->getElevation(), 0.75);
        EXPECT_EQ(molding->getElevationReference(), 1);
        EXPECT_EQ(molding->getIndex(), 2);
        EXPECT_EQ(molding->getSideFlag(), 0);
        members.deleteAll();
    }
    bytes.resize(end - 1);
    memoryBufferIOStream stream(bytes);
    stream.setVersion(1000);
    SparsePtrArray<lobject*> members;
    try {
        readLegacyMemberList(stream, members);
        ADD_FAILURE() << "a cut molding was read";
    } catch (const baseIOStream::exception&) {
    }
    EXPECT_EQ(members.countObjects(), 0);
    // A list without moldings reads whole.
    std::vector<uint8_t> empty = legacyMemberList(1000, {-1, -1});
    empty.push_back(0x5A);
    memoryBufferIOStream emptyStream(empty);
    emptyStream.setVersion(1000);
    readLegacyMemberList(emptyStream, members);
    EXPECT_EQ(members.countObjects(), 0);
    EXPECT_EQ(emptyStream.readUInt8(), 0x5A);
}

// Version 299 lists keep a short head (2 + 2 bytes and 4 more before 300);
// their moldings come from the records after them.
TEST(CabinetMembers, OldShortHeadsReadTheirLengths)
{
    UnitSystemGuard units(false);
    for (const int32_t v : {299, 300}) {
        // The lobject part of objects before version 300 is 4 bytes.
        std::vector<uint8_t> bytes(v < 300 ? 4 : 0, 0);
        appendInt16(bytes, 0);
        appendInt16(bytes, 3);
        if (v < 300) {
            appendInt32(bytes, 0);
        }
        const size_t end = bytes.size();
        bytes.push_back(0x5A);
        memoryBufferIOStream stream(bytes);
        stream.setVersion(v);
        legacy_objList<moldingObject> list;
        list.read(stream);
        EXPECT_EQ(stream.tell(), end) << v;
        EXPECT_EQ(list.countUsedSlots(), 3) << v;
        EXPECT_FALSE(list.hadBodies()) << v;
    }
}
