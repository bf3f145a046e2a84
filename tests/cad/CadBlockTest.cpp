// CAD block definitions: their stored form of every version, the identity
// space of their contents, copies and the equality that keeps a document
// from storing the same block twice.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/cirArc.h"
#include "cad/ovalCircle.h"
#include "common/CadBlockBytes.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "model/ObjectFactory.h"
#include "shape/ManufacturerTable.h"
#include "text/textObj.h"
#include "view3d/plight.h"

namespace {

constexpr int16_t kLineType = 31;
constexpr int16_t kTextType = 25;

std::vector<uint8_t> bytesOf(cadBlock& block)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    block.write(out);
    return out.bytes();
}

// The kinds in slot order, with the index each object knows, and "-" for an
// empty slot.
template <class T>
std::string slotsOf(const SparsePtrArray<T*>& list)
{
    std::string text;
    for (int32_t i = 0; i < list.size(); ++i) {
        const lobject* object = list.getAt(i);
        text += object == nullptr ? std::string("-") : std::to_string(object->which());
        if (const auto* cad = dynamic_cast<const CADObject*>(object)) {
            text += "@" + std::to_string(cad->getPictureIndex());
        }
        text += ",";
    }
    return text;
}

std::string describe(const cadBlock& block)
{
    const ManufacturerRef* maker = block.getManufacturerRef();
    return block.getName() + "|" + std::to_string(block.getInsertOffset().dx) + "," +
           std::to_string(block.getInsertOffset().dy) + "," + std::to_string(block.getInsertOffset().length) + "|" +
           (block.hasImperialUnits() ? "in" : "cm") + "|" + (maker != nullptr ? std::to_string(maker->getId()) : "-") +
           "|" + slotsOf(block.getObjectList()) + "|" + slotsOf(block.getDimensionList()) + "|" +
           slotsOf(block.getBlockList());
}

// A block with a name, an offset, a manufacturer and holes in every list.
void fill(cadBlock& block)
{
    block.setName("Porch");
    block.setInsertOffset(Vector2(0.6, 0.8, 3.0));
    block.setImperialUnits(false);
    block.setManufacturerRef(12);
    block.getBlockList().setAt(0, static_cast<CADObject*>(createObject(kLineType, nullptr)));
    block.getBlockList().setAt(3, static_cast<CADObject*>(createObject(kLineType, nullptr)));
    block.getObjectList().setAt(2, new plight(0));
    block.getDimensionList().setAt(1, new dimenLine(nullptr, nullptr));
}

} // namespace

TEST(CadBlock, WrittenAndReadBackKeepsItsListsPackedInOrder)
{
    UnitSystemGuard imperial(false);
    cadBlock source;
    fill(source);
    const std::vector<uint8_t> bytes = bytesOf(source);
    cadBlock copy;
    memoryBufferIOStream in(bytes);
    copy.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(describe(copy), "Porch|0.600000,0.800000,3.000000|cm|12|70,|24,|31@0,31@1,");
    EXPECT_EQ(copy.getBlockVersion(), kVersionNewest);
}

TEST(CadBlock, AnEmptyBlockEndsWithThreeZeroCountsAndNoManufacturer)
{
    cadBlock empty;
    const std::vector<uint8_t> bytes = bytesOf(empty);
    ASSERT_GE(bytes.size(), 13u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 13, bytes.end()), std::vector<uint8_t>(13, 0));
    // The version it is written at comes first, whatever it was read at.
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), kVersionNewest);
}

TEST(CadBlock, TextAmongTheObjectsEndsUpAfterTheCadObjects)
{
    cadBlock shape;
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    out.writeInt16(kVersionNewest);
    shape.writePrivileged(out);
    shape.BoxInterface::write(out);
    Vector2(0.0, 1.0, 0.0).write(out);
    out.writeUInt8(1);
    out.writeInt32(1);
    createObject(kTextType, nullptr)->writeObject(out);
    out.writeInt32(0);
    out.writeInt32(2);
    for (int i = 0; i < 2; ++i) {
        createObject(kLineType, nullptr)->writeObject(out);
    }
    out.writeUInt8(0);

    testing_support::ReportWatch watch;
    cadBlock block;
    memoryBufferIOStream in(out.bytes());
    block.read(in);
    EXPECT_EQ(slotsOf(block.getBlockList()), "31@0,31@1,25@2,");
    EXPECT_EQ(block.getObjectList().countObjects(), 0);
    EXPECT_TRUE(watch.added().empty());
}

TEST(CadBlock, ContentsJoinTheBlocksOwnIdentitySpace)
{
    UnitSystemGuard imperial(false);
    Document origin;
    cadBlock source(&origin);
    fill(source);
    const std::vector<uint8_t> bytes = bytesOf(source);
    Document document;
    cadBlock block;
    memoryBufferIOStream in(bytes);
    in.setDocument(&document);
    block.read(in);
    ASSERT_TRUE(block.hasManager());
    EXPECT_EQ(&block.getManager(), &document);
    for (int32_t i = 0; i < block.getBlockList().size(); ++i) {
        const CADObject* object = block.getBlockList().getAt(i);
        ASSERT_TRUE(object->hasManager());
        EXPECT_EQ(&object->getManager(), &block.getContentsManager()) << i;
    }
    // The stream is the document's again once the block is read.
    EXPECT_EQ(in.getDocument(), &document);
    EXPECT_EQ(in.getManagedDocument(), &document);
}

TEST(CadBlock, EveryVersionReadsItsOwnLayout)
{
    UnitSystemGuard metric(true);
    struct Case {
        int32_t version;
        const char* expected; // name | unit | manufacturer, with 9 set before reading
    };
    const Case cases[] = {
        {kVersionNewest, "Porch|cm|12"},
        {1229, "Porch|cm|12"}, // no identity of its own: the CAD part holds it
        {1228, "Porch|cm|12"}, // its own identity after the library part
        {1100, "Porch|cm|9"},  // no manufacturer yet: the one it had stays
        {535, "Porch|cm|9"},   // the name in the library part
        {534, "Porch|cm|9"},   // the name after the box part, counted
        {387, "Porch|cm|9"},
        {386, "Porch|cm|9"}, // a fixed 32-byte name
        {400, "Porch|cm|9"},
        {399, "Porch|cm|9"}, // no version of its own
        {375, "Porch|cm|9"},
        {374, "Porch|cm|9"}, // no unit flag: the unit system in force
        {299, "Porch|cm|9"}, // an old version word and padding
        {209, "Porch|cm|9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        block_bytes::OldBlock old{c.version};
        old.imperial = false;
        const std::vector<uint8_t> bytes = block_bytes::oldBlockBytes(old);
        Document document;
        cadBlock block;
        block.setManufacturerRef(9);
        memoryBufferIOStream in(bytes);
        in.setVersion(c.version);
        in.setDocument(&document);
        block.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        const ManufacturerRef* maker = block.getManufacturerRef();
        EXPECT_EQ(block.getName() + "|" + (block.hasImperialUnits() ? "in" : "cm") + "|" +
                      (maker != nullptr ? std::to_string(maker->getId()) : "-"),
                  c.expected);
        EXPECT_EQ(block.getInsertOffset().length, 3.0);
        EXPECT_TRUE(block.hasManager());
        // What follows the block is read at the version around it.
        EXPECT_EQ(in.getVersion(), c.version);
    }
}

TEST(CadBlock, AStoredManufacturerOfNoneClearsTheReference)
{
    block_bytes::OldBlock old{1222};
    old.manufacturer.reset();
    cadBlock block;
    block.setManufacturerRef(9);
    memoryBufferIOStream in(block_bytes::oldBlockBytes(old));
    in.setVersion(1222);
    block.read(in);
    EXPECT_EQ(block.getManufacturerRef(), nullptr);
}

TEST(CadBlock, TheUnitFlagOfOldBlocksFollowsTheUnitSystem)
{
    for (const bool metric : {false, true}) {
        UnitSystemGuard units(metric);
        cadBlock block;
        memoryBufferIOStream in(block_bytes::oldBlockBytes({374}));
        in.setVersion(374);
        block.read(in);
        EXPECT_EQ(block.hasImperialUnits(), !metric);
    }
}

TEST(CadBlock, CutOrDamagedDataIsRefusedWithAStreamCode)
{
    UnitSystemGuard imperial(false);
    cadBlock source;
    fill(source);
    const std::vector<uint8_t> bytes = bytesOf(source);
    for (size_t length = 0; length < bytes.size(); ++length) {
        cadBlock target;
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(length)));
        int code = -1;
        try {
            target.read(in);
        } catch (const baseIOStream::exception& error) {
            code = error.getCode();
        }
        EXPECT_TRUE(code == baseIOStream::kReadPastEnd || code == baseIOStream::kBadData) << "cut at " << length;
    }

    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    cadBlock empty;
    const std::vector<uint8_t> plain = bytesOf(empty);
    const Damage damages[] = {
        {"a version newer than this program's",
         [](std::vector<uint8_t>& b) {
             b[0] = 0xFF;
             b[1] = 0x7F;
         }},
        {"a negative version", [](std::vector<uint8_t>& b) { b[1] = 0x80; }},
        {"an object count beyond the data", [](std::vector<uint8_t>& b) { b[b.size() - 13 + 3] = 0x7F; }},
        {"a CAD object count beyond the data", [](std::vector<uint8_t>& b) { b[b.size() - 5 + 3] = 0x7F; }},
    };
    for (const Damage& damage : damages) {
        std::vector<uint8_t> damaged = plain;
        damage.apply(damaged);
        cadBlock target;
        memoryBufferIOStream in(damaged);
        int code = -1;
        try {
            target.read(in);
        } catch (const baseIOStream::exception& error) {
            code = error.getCode();
        }
        EXPECT_EQ(code, baseIOStream::kBadData) << damage.what;
        EXPECT_EQ(target.getBlockList().size(), 0) << damage.what;
    }
}

TEST(CadBlock, ACopyHoldsClonesInAnIdentitySpaceOfItsOwn)
{
    UnitSystemGuard imperial(false);
    cadBlock source;
    fill(source);
    source.registerContents();
    const cadBlock copy(source);
    EXPECT_EQ(describe(copy), "Porch|0.600000,0.800000,3.000000|cm|12|70,|24,|31@0,31@1,");
    for (int32_t i = 0; i < copy.getBlockList().size(); ++i) {
        const CADObject* object = copy.getBlockList().getAt(i);
        EXPECT_NE(object, source.getBlockList().getAt(0));
        EXPECT_NE(object, source.getBlockList().getAt(3));
        ASSERT_TRUE(object->hasManager());
        EXPECT_EQ(&object->getManager(), &const_cast<cadBlock&>(copy).getContentsManager());
    }
    EXPECT_EQ(copy.getPictureIndex(), CADObject::kInNoPicture);
}

TEST(CadBlock, SameBlocksNeedTheSameCountManufacturerAndBox)
{
    cadBlock plain;
    cadBlock alike;
    alike.setName("Another name");
    alike.setInsertOffset(Vector2(1.0, 0.0, 5.0));
    alike.getDimensionList().setAt(0, new dimenLine(nullptr, nullptr));
    EXPECT_TRUE(plain.isSameBlock(alike)) << "name, offset and dimensions take no part";

    cadBlock wider;
    wider.setWidth(plain.getWidth() + 1.0);
    EXPECT_FALSE(plain.isSameBlock(wider));

    cadBlock credited;
    credited.setManufacturerRef(4);
    EXPECT_FALSE(plain.isSameBlock(credited));
    cadBlock creditedToNone;
    creditedToNone.setManufacturerRef(ManufacturerRef::kNone);
    EXPECT_TRUE(plain.isSameBlock(creditedToNone)) << "no reference counts as the shared one of none";

    cadBlock fuller;
    fuller.getBlockList().setAt(0, static_cast<CADObject*>(createObject(kLineType, nullptr)));
    EXPECT_FALSE(plain.isSameBlock(fuller));
    EXPECT_FALSE(fuller.isSameBlock(plain));
}

namespace {

// A block holding a line and an arc, in slots 1 and 2 (slot 0 left empty).
void fillWithLineAndArc(cadBlock& block)
{
    block.setAxis(pvector(Location2(0.0, -10.0), Vector2(0.0, 1.0, 10.0)));
    block.setWidth(10.0);
    block.getBlockList().setAt(1, new Line(pvector(Location2(0.0, -10.0), Location2(0.0, 0.0))));
    block.getBlockList().setAt(2, new cirArc(Location2(0.0, -5.0), 5.0, 0.0, 1.5, false));
    block.registerContents();
}

} // namespace

TEST(CadBlock, BlocksOfLinesAndArcsAreTheSameWhenTheirContentsAre)
{
    cadBlock source;
    fillWithLineAndArc(source);
    const cadBlock copy(source);
    EXPECT_TRUE(source.isSameBlock(copy)) << "a copy, its contents of other ids and packed slots";
    EXPECT_TRUE(copy.isSameBlock(source));

    struct Change {
        const char* what;
        std::function<void(Line&, cirArc&)> apply;
    };
    const Change changes[] = {
        {"line colour", [](Line& line, cirArc&) { line.setColor(rgbColor(200, 10, 10)); }},
        {"line style", [](Line& line, cirArc&) { line.setLineStyle(3); }},
        {"line weight", [](Line& line, cirArc&) { line.setLineWeight(5); }},
        {"layer", [](Line& line, cirArc&) { line.setLayerId(LayerID(7)); }},
        {"display flags", [](Line& line, cirArc&) { line.setShowLength(true); }},
        {"joist spacing", [](Line& line, cirArc&) { line.setJoistSpacing(16); }},
        {"line flags", [](Line& line, cirArc&) { line.setLineFlags(Line::kNoMerge); }},
        {"end flags", [](Line& line, cirArc&) { line.setEndFlags(Line::kEndFlag1); }},
        {"start a little off", [](Line& line, cirArc&) {
             line.setPvector(pvector(Location2(1e-9, -10.0), Location2(0.0, 0.0)));
         }},
        {"arc segment angle", [](Line&, cirArc& arc) { arc.setSegmentAngle(0.1); }},
        {"arc automatic angle", [](Line&, cirArc& arc) { arc.setAutoSegmentAngle(true); }},
        {"arc with a fixed centre", [](Line&, cirArc& arc) {
             ArcGeometry fixed = arc.getArcGeometry();
             fixed.fixedCenter = 1;
             arc.setArcGeometry(fixed);
         }},
    };
    for (const Change& change : changes) {
        cadBlock changed(source);
        auto* line = dynamic_cast<Line*>(changed.getBlockList().getAt(0));
        auto* arc = dynamic_cast<cirArc*>(changed.getBlockList().getAt(1));
        ASSERT_NE(line, nullptr);
        ASSERT_NE(arc, nullptr);
        ASSERT_TRUE(source.isSameBlock(changed)) << change.what << ": before the change";
        change.apply(*line, *arc);
        EXPECT_FALSE(source.isSameBlock(changed)) << change.what;
        EXPECT_FALSE(changed.isSameBlock(source)) << change.what;
    }

    // Circles and ovals, as old fixture drawings leave them, by their box
    // and, for an oval, its arcs.
    cadBlock round;
    round.getBlockList().setAt(0, new circle(pvector(Location2(-5.0, -5.0), Vector2(1.0, 0.0, 10.0)), 10.0));
    round.getBlockList().setAt(1, new oval());
    round.registerContents();
    EXPECT_TRUE(round.isSameBlock(cadBlock(round)));
    cadBlock filled(round);
    auto* filledCircle = dynamic_cast<circle*>(filled.getBlockList().getAt(0));
    ASSERT_NE(filledCircle, nullptr);
    fillStyle solid;
    solid.setTransparent(false);
    filledCircle->setFill(solid);
    EXPECT_FALSE(round.isSameBlock(filled)) << "circle fill";

    // An edge record names other objects by id: such a line is never taken
    // for another.
    cadBlock recorded(source);
    dynamic_cast<Line*>(recorded.getBlockList().getAt(0))->getOrCreateRoomLine();
    EXPECT_FALSE(source.isSameBlock(recorded));
}
