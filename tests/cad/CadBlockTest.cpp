// CAD block definitions: their stored form of every version, the identity
// space of their contents, copies and the equality that keeps a document
// from storing the same block twice.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/picture.h"
#include "cad/BlockUsage.h"
#include "cad/Line.h"
#include "cad/CadRect.h"
#include "cad/arcc_v11.h"
#include "cad/northPoint.h"
#include "cad/sunShadow.h"
#include "cad/Slab.h"
#include "cad/Spline.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "cad/ovalCircle.h"
#include "PolyLineTestSupport.h"
#include "common/CadBlockBytes.h"
#include "common/PlainDrawingContext.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "dimensions/dimenArc.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "model/ObjectFactory.h"
#include "roof/roofSurf.h"
#include "shape/ManufacturerTable.h"
#include "text/textObj.h"
#include "view3d/DeleteFaceBehavior.h"
#include "view3d/plight.h"

namespace {

// Kind numbers that createObject takes and which() returns. They come back in the expected slot
// strings, where 31@0 is a line that knows index 0.
constexpr int16_t kLineType = 31;
constexpr int16_t kTextType = 25;

std::vector<uint8_t> bytesOf(cadBlock& block)
{
    // Fixes the stream at the newest version, so the bytes have the current layout. The tests of
    // older layouts take theirs from block_bytes instead.
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    block.write(out);
    return out.bytes();
}

// The kinds in slot order, with the index each object knows, and "-" for an
// empty slot.
template <class T>
std::string slotsOf(const SparsePtrArray<T*>& list)
{
    // A comma follows every slot, the last one too, so empty slots at the end would show as well.
    // A line with index 0 in slot 0 and a hole after it give "31@0,-,".
    std::string text;
    for (int32_t i = 0; i < list.size(); ++i) {
        const lobject* object = list.getAt(i);
        text += object == nullptr ? std::string("-") : std::to_string(object->which());
        // The index is printed for CAD objects alone. That is why the light and the dimension line
        // appear as plain "70," and "24," in the expected strings.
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
    // The direction has length one (0.36 + 0.64 = 1), and the distance of 3 is held beside it, so
    // describe shows all three numbers unchanged.
    block.setInsertOffset(Vector2(0.6, 0.8, 3.0));
    block.setImperialUnits(false);
    block.setManufacturerRef(12);
    // Slots 0 and 3 leave a gap of two between the lines, and the other two lists start with empty
    // slots. Without these gaps a test could not tell whether reading or copying packs the lists.
    block.getBlockList().setAt(0, static_cast<CADObject*>(createObject(kLineType, nullptr)));
    block.getBlockList().setAt(3, static_cast<CADObject*>(createObject(kLineType, nullptr)));
    block.getObjectList().setAt(2, new plight(0));
    // A dimension line is written with two marks or more.
    auto* dimension = new dimenLine(nullptr, nullptr);
    dimension->getMarks().resize(2);
    block.getDimensionList().setAt(1, dimension);
}

} // namespace

TEST(CadBlock, WrittenAndReadBackKeepsItsListsPackedInOrder)
{
    // The guard's argument says whether the metric system is in force, so imperial applies here.
    // The block itself is set to centimetres, and finding "cm" after reading shows that the flag
    // came from the bytes and not from the surroundings.
    UnitSystemGuard imperial(false);
    cadBlock source;
    fill(source);
    const std::vector<uint8_t> bytes = bytesOf(source);
    cadBlock copy;
    memoryBufferIOStream in(bytes);
    copy.read(in);
    // Reading has to consume the block exactly. A byte left over or taken too many would shift
    // whatever follows the block in a longer stream.
    EXPECT_EQ(in.remaining(), 0u);
    // The lines of slots 0 and 3 come back in slots 0 and 1 with matching indexes. The light from
    // slot 2 and the dimension from slot 1 both move to slot 0.
    EXPECT_EQ(describe(copy), "Porch|0.600000,0.800000,3.000000|cm|12|70,|24,|31@0,31@1,");
    EXPECT_EQ(copy.getBlockVersion(), kVersionNewest);
}

TEST(CadBlock, AnEmptyBlockEndsWithThreeZeroCountsAndNoManufacturer)
{
    cadBlock empty;
    const std::vector<uint8_t> bytes = bytesOf(empty);
    // Thirteen bytes are three counts of four bytes and one byte for the manufacturer. The size is
    // asserted first because the next line steps back 13 bytes from the end.
    ASSERT_GE(bytes.size(), 13u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 13, bytes.end()), std::vector<uint8_t>(13, 0));
    // The version it is written at comes first, whatever it was read at.
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), kVersionNewest);
}

TEST(CadBlock, TextAmongTheObjectsEndsUpAfterTheCadObjects)
{
    // The stream is put together by hand because the block under test has to receive a text in its
    // object list. This block lends its default values for the base parts. The order of the writes
    // is the stored order: version, CAD part, box part, offset, unit flag, object count and
    // objects, dimension count, CAD object count and objects, manufacturer byte.
    cadBlock shape;
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    out.writeInt16(kVersionNewest);
    shape.writePrivileged(out);
    shape.BoxInterface::write(out);
    Vector2(0.0, 1.0, 0.0).write(out);
    out.writeUInt8(1);
    // One text is stored as the single entry of the object list, ahead of the two lines further
    // down the stream.
    out.writeInt32(1);
    createObject(kTextType, nullptr)->writeObject(out);
    out.writeInt32(0);
    out.writeInt32(2);
    for (int i = 0; i < 2; ++i) {
        createObject(kLineType, nullptr)->writeObject(out);
    }
    out.writeUInt8(0);

    // The watch has to exist before the read, since it is asked below for the messages added in
    // the meantime.
    testing_support::ReportWatch watch;
    cadBlock block;
    memoryBufferIOStream in(out.bytes());
    block.read(in);
    // The text is read first yet ends in slot 2, behind the lines in 0 and 1, and it takes the
    // index of its new slot. Nothing stays behind in the object list, and the move is made without
    // a message.
    EXPECT_EQ(slotsOf(block.getBlockList()), "31@0,31@1,25@2,");
    EXPECT_EQ(block.getObjectList().countObjects(), 0);
    EXPECT_TRUE(watch.added().empty());
}

TEST(CadBlock, ContentsJoinTheBlocksOwnIdentitySpace)
{
    UnitSystemGuard imperial(false);
    // The source lives in a document of its own, so a link to the other document found later can
    // only come from reading.
    Document origin;
    cadBlock source(&origin);
    fill(source);
    const std::vector<uint8_t> bytes = bytesOf(source);
    Document document;
    cadBlock block;
    memoryBufferIOStream in(bytes);
    // The document has to be on the stream before the read, because the block takes its manager
    // from there.
    in.setDocument(&document);
    block.read(in);
    ASSERT_TRUE(block.hasManager());
    // Two managers are involved: the block itself belongs to the document, while its contents
    // belong to the manager that the block keeps for them.
    EXPECT_EQ(&block.getManager(), &document);
    for (int32_t i = 0; i < block.getBlockList().size(); ++i) {
        // The pointer is used without a null check, which relies on reading having packed the
        // list: two lines in slots 0 and 1, no holes.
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
    // Versions up to 374 store no unit flag and take the system in force. With metric in force
    // they give "cm" just as the later ones do from their stored flag, so one expected unit serves
    // the whole table.
    UnitSystemGuard metric(true);
    struct Case {
        int32_t version;
        const char* expected; // name | unit | manufacturer, with 9 set before reading
    };
    // Several versions stand in pairs on both sides of a layout change, such as 535 and 534 for
    // the place of the name, or 375 and 374 for the unit flag. When a layout is added, it needs
    // its own pair here.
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
        // Only the version and the unit are set here. The name, the offset length and manufacturer
        // 12 in the expected values are the defaults of the byte builder.
        block_bytes::OldBlock old{c.version};
        old.imperial = false;
        const std::vector<uint8_t> bytes = block_bytes::oldBlockBytes(old);
        Document document;
        cadBlock block;
        // The 9 differs from the stored 12, so the result tells whether a version reads a
        // manufacturer (12) or leaves the reference alone (9).
        block.setManufacturerRef(9);
        memoryBufferIOStream in(bytes);
        // The stream must know its version before the read: blocks up to version 399 carry none of
        // their own, so the layout can be chosen from the stream alone.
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
    // Version 1222 does store a manufacturer, here as none. So the 9 set before has to go, unlike
    // at version 1100, where nothing is stored and the 9 stays.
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
        // Version 374 is the last one without a unit flag. With the metric system in force the
        // block comes out as centimetres, with the imperial one as inches.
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
    // Tries every cut from no byte at all up to one byte short. The full length is left out
    // because it reads without an error.
    for (size_t length = 0; length < bytes.size(); ++length) {
        cadBlock target;
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(length)));
        // No exception leaves the code at -1, which matches neither accepted value, so a cut that
        // goes unnoticed fails the test.
        int code = -1;
        try {
            target.read(in);
        } catch (const baseIOStream::exception& error) {
            code = error.getCode();
        }
        // Both codes are accepted because a cut can show in two ways: the read runs out of bytes,
        // or a count is found to be larger than the remaining data can hold.
        EXPECT_TRUE(code == baseIOStream::kReadPastEnd || code == baseIOStream::kBadData) << "cut at " << length;
    }

    struct Damage {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> apply;
    };
    // An empty block ends in 13 bytes of known layout, so the damages below can find the counts by
    // stepping back from the end.
    cadBlock empty;
    const std::vector<uint8_t> plain = bytesOf(empty);
    const Damage damages[] = {
        {"a version newer than this program's",
         [](std::vector<uint8_t>& b) {
             // The low byte comes first, so FF 7F is 32767, the largest version a signed 16-bit
             // field can hold.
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
        // Here bad data is the one accepted code: an impossible count must be refused as such and
        // not be followed until the bytes run out.
        EXPECT_EQ(code, baseIOStream::kBadData) << damage.what;
        // The list must not have been sized by the damaged count before the refusal.
        EXPECT_EQ(target.getBlockList().size(), 0) << damage.what;
    }
}

TEST(CadBlock, ACopyHoldsClonesInAnIdentitySpaceOfItsOwn)
{
    UnitSystemGuard imperial(false);
    cadBlock source;
    fill(source);
    // The source registers its contents first, so a clone that still named the source's manager
    // would fail the manager check below.
    source.registerContents();
    const cadBlock copy(source);
    // Copying packs the lists just as reading does, so the expected string is the one from the
    // stored form.
    EXPECT_EQ(describe(copy), "Porch|0.600000,0.800000,3.000000|cm|12|70,|24,|31@0,31@1,");
    for (int32_t i = 0; i < copy.getBlockList().size(); ++i) {
        const CADObject* object = copy.getBlockList().getAt(i);
        // Slots 0 and 3 are the filled ones of the source. Comparing with both shows that the copy
        // shares neither line with it.
        EXPECT_NE(object, source.getBlockList().getAt(0));
        EXPECT_NE(object, source.getBlockList().getAt(3));
        ASSERT_TRUE(object->hasManager());
        // The const_cast is there because getContentsManager cannot be called on a const block;
        // the test only compares the address.
        EXPECT_EQ(&object->getManager(), &const_cast<cadBlock&>(copy).getContentsManager());
    }
    // A copy is listed nowhere yet, so it must not keep a number that belongs to the source.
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
    // Compared from both sides: a comparison that walks only its own list would find nothing amiss
    // when the empty block asks.
    EXPECT_FALSE(plain.isSameBlock(fuller));
    EXPECT_FALSE(fuller.isSameBlock(plain));
}

namespace {

// A block holding a line and an arc, in slots 1 and 2 (slot 0 left empty).
void fillWithLineAndArc(cadBlock& block)
{
    // The axis runs 10 up from (0, -10) and the width is 10. The box is part of the comparison, so
    // it is set to fixed values and not left to the contents.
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
    // Each entry alters one property of one object, so a failure names the property that the
    // comparison overlooks. A new stored property of a line or an arc needs an entry here.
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
             // A shift of 1e-9 already counts as a difference: coordinates are compared exactly,
             // without a tolerance.
             line.setPvector(pvector(Location2(1e-9, -10.0), Location2(0.0, 0.0)));
         }},
        {"arc segment angle", [](Line&, cirArc& arc) { arc.setSegmentAngle(0.1); }},
        {"arc automatic angle", [](Line&, cirArc& arc) { arc.setAutoSegmentAngle(true); }},
        {"arc with a fixed centre", [](Line&, cirArc& arc) {
             // The geometry is taken as a value, changed and set back, so that the fixed centre is
             // the one thing that differs.
             ArcGeometry fixed = arc.getArcGeometry();
             fixed.fixedCenter = 1;
             arc.setArcGeometry(fixed);
         }},
    };
    for (const Change& change : changes) {
        // A fresh copy for every entry keeps the changes from adding up.
        cadBlock changed(source);
        // The source holds the line and the arc in slots 1 and 2, but its copy has packed them
        // into 0 and 1.
        auto* line = dynamic_cast<Line*>(changed.getBlockList().getAt(0));
        auto* arc = dynamic_cast<cirArc*>(changed.getBlockList().getAt(1));
        ASSERT_NE(line, nullptr);
        ASSERT_NE(arc, nullptr);
        // Equality is asserted before the change as well. Otherwise a comparison that always says
        // no would pass the whole table.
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
    // Differs from the fill the circle was made with; nothing else about the circle is touched.
    solid.setTransparent(false);
    filledCircle->setFill(solid);
    EXPECT_FALSE(round.isSameBlock(filled)) << "circle fill";

    // An edge record names other objects by id: such a line is never taken
    // for another.
    cadBlock recorded(source);
    // Called for its effect alone: asking for the record creates it, and the line's values
    // otherwise stay the same.
    dynamic_cast<Line*>(recorded.getBlockList().getAt(0))->getOrCreateRoomLine();
    EXPECT_FALSE(source.isSameBlock(recorded));
}

// A line or an arc is equal only to an object of exactly its own class:
// the classes built on them hold more than their comparison knows (a north
// point its angle, an arc dimension its legs), so none of them is taken for
// a plain line or arc of the same geometry, nor for a copy of itself.
TEST(CadBlock, ALineOrAnArcIsEqualOnlyToAnObjectOfItsOwnClass)
{
    const pvector axis(Location2(0.0, -10.0), Location2(0.0, 0.0));
    Line line(axis);
    EXPECT_TRUE(line.isEqualTo(Line(line)));
    const cirArc arc(Location2(0.0, -5.0), 5.0, 0.0, 1.5, false);
    EXPECT_TRUE(arc.isEqualTo(cirArc(arc)));
    // An arc is also a Line by inheritance, so a comparison that merely casts its argument to Line
    // would accept it. The exact class has to be checked from both sides.
    EXPECT_FALSE(line.isEqualTo(arc));
    EXPECT_FALSE(arc.isEqualTo(line));

    struct Built {
        const char* what;
        std::unique_ptr<Line> object;
        const Line& base; // the plain object of the same geometry
    };
    std::vector<Built> built;
    // Takes ownership of the new object and gives it the axis of the plain line, so that geometry
    // cannot be the reason for the two being unequal.
    auto onLine = [&](const char* what, Line* object) {
        object->setPvector(axis);
        built.push_back({what, std::unique_ptr<Line>(object), line});
    };
    onLine("an old arc", new arcc_v11());
    onLine("a north point", new northPoint());
    onLine("a sun shadow", new sunShadow());
    onLine("a roof edge", new roofSurf());
    onLine("the face tool's stand-in", new FaceProxy(nullptr));
    auto* dimension = new dimenArc();
    // The arc dimension gets both the end points and the arc values of the plain arc, which leaves
    // the class as the difference under test.
    dimension->setPvector(arc.getPvector());
    dimension->setArcGeometry(arc.getArcGeometry());
    built.push_back({"an arc dimension", std::unique_ptr<Line>(dimension), arc});
    for (const Built& b : built) {
        EXPECT_FALSE(b.base.isEqualTo(*b.object)) << b.what;
        EXPECT_FALSE(b.object->isEqualTo(b.base)) << b.what;
        // clone hands out a new object that the caller has to delete, hence the unique_ptr.
        const std::unique_ptr<lobject> copy(b.object->clone());
        if (auto* sun = dynamic_cast<sunShadow*>(b.object.get())) {
            // The sun angle object compares its own data: a copy is equal
            // until its date changes.
            EXPECT_TRUE(sun->isEqualTo(*copy)) << b.what;
            SunData later = sun->getSun();
            later.mDay += 1;
            static_cast<sunShadow&>(*copy).setSun(later);
            EXPECT_FALSE(sun->isEqualTo(*copy)) << b.what;
            // Skips the last check, which expects an object to be unequal to its own copy and does
            // not hold for the sun shadow.
            continue;
        }
        EXPECT_FALSE(b.object->isEqualTo(*copy)) << b.what << ": its own data are not compared";
    }
}

namespace {

// The objects of a block of drafting as library symbols hold it: an
// outline with two holes, a smooth outline, an open polyline with an arc,
// a plain region, a text and an instance of a nested block, in slots 0 to 5.
struct Drafting {
    polyLineS2* outline = nullptr;
    polyLineS2* smooth = nullptr;
    polyLine* open = nullptr;
    polyLineS* region = nullptr;
    textObj* text = nullptr;
    cadBlockInst* instance = nullptr;
};

Drafting draftingOf(cadBlock& block)
{
    // Relies on the fixed slots 0 to 5. As there are no gaps, copies keep the same slots and this
    // works on them too. An object of another class in a slot gives a null pointer; an object of a
    // derived class would pass.
    const SparsePtrArray<CADObject*>& list = block.getBlockList();
    return {dynamic_cast<polyLineS2*>(list.getAt(0)), dynamic_cast<polyLineS2*>(list.getAt(1)),
            dynamic_cast<polyLine*>(list.getAt(2)),   dynamic_cast<polyLineS*>(list.getAt(3)),
            dynamic_cast<textObj*>(list.getAt(4)),    dynamic_cast<cadBlockInst*>(list.getAt(5))};
}

void fillWithDrafting(cadBlock& block, cadBlock& nested)
{
    block.setAxis(pvector(Location2(0.0, -10.0), Vector2(0.0, 1.0, 30.0)));
    block.setWidth(30.0);
    // release passes the bare pointer on, so the unique_ptr no longer deletes the outline that now
    // sits in the block.
    block.getBlockList().setAt(0, poly_test::outlineWithTwoHoles<polyLineS2>().release());
    auto smooth = poly_test::square<polyLineS2>(30, 0, 6);
    lobject* leftover = nullptr;
    // The conversion comes before the polyline goes into the block. The test asserts below that
    // the polyline then has a spline, because several changes reach into it without checking.
    smooth->convertToSpline(leftover);
    smooth->getCurrentSpline();
    block.getBlockList().setAt(1, smooth.release());
    auto* open = new polyLine();
    // Three points make two edges, number 0 from (0, 0) to (5, 0) and number 1 from (5, 0) to (5,
    // 5).
    open->setFromPoints({Location2(0, 0), Location2(5, 0), Location2(5, 5)}, false, false);
    ArcGeometry bulge;
    // The arc gets the end points of edge 1, so that the polyline stays connected when the edge is
    // replaced. The third point lies 2.5 from either end.
    bulge.setFromPoints(Location2(5, 0), Location2(5, 5), Location2(5, 2.5), 1);
    open->curveEdge(1, bulge);
    block.getBlockList().setAt(2, open);
    // The square made here is a temporary that is deleted at the end of the statement; the block
    // receives a copy of it.
    block.getBlockList().setAt(3, new polyLineS(*poly_test::square<polyLineS>(-10, -10, 3)));
    auto* text = new textObj(nullptr);
    text->setText("Sink");
    text->setPosition(Location2(2, 3));
    block.getBlockList().setAt(4, text);
    nested.getBlockList().setAt(0, new Line(pvector(Location2(0.0, -4.0), Location2(0.0, 0.0))));
    nested.registerContents();
    auto* instance = new cadBlockInst();
    // The instance refers to the block passed in, which stays with the caller. In the test the
    // nested block is declared before the source and so is destroyed after it.
    instance->setCachedBlock(&nested, true);
    block.getBlockList().setAt(5, instance);
    block.registerContents();
}

} // namespace

TEST(CadBlock, BlocksOfPolylinesTextsAndNestedBlocksAreTheSameWhenTheirContentsAre)
{
    UnitSystemGuard imperial(false);
    cadBlock nested;
    cadBlock source;
    fillWithDrafting(source, nested);
    {
        const Drafting parts = draftingOf(source);
        // The changes below use these pointers without a check, so a missing part has to stop the
        // test here.
        ASSERT_TRUE(parts.outline && parts.smooth && parts.open && parts.region && parts.text && parts.instance);
        ASSERT_NE(parts.smooth->getSplinePtr(), nullptr);
        ASSERT_EQ(parts.outline->countHoles(), 2);
    }
    const cadBlock copy(source);
    ASSERT_EQ(copy.getBlockList().countObjects(), 6) << "the text copied too";
    EXPECT_TRUE(source.isSameBlock(copy)) << "a copy, its holes, spline and texts copied";
    EXPECT_TRUE(copy.isSameBlock(source));

    // Another nested block of the same drawing serves as well.
    cadBlock nestedTwin(nested);
    cadBlock withTwin(source);
    // Points the instance at a different block with equal contents. Instances are thus compared by
    // what their blocks hold and not by the address of the block.
    draftingOf(withTwin).instance->setCachedBlock(&nestedTwin, false);
    EXPECT_TRUE(source.isSameBlock(withTwin)) << "a nested block equal to the other";

    cadBlock otherNested(nested);
    // This nested block differs by one line style. It serves the last entry of the table, where a
    // difference one level down must make the outer blocks differ.
    otherNested.getBlockList().getAt(0)->setLineStyle(4);
    auto firstControls = [](const Drafting& d) -> CtrlPoints* {
        spline* curve = d.smooth->getSplinePtr();
        // Control point slots may be empty, so the first filled one is searched for. Null comes
        // back if there is none.
        for (int32_t i = 0; i < curve->numCtrlPointSlots(); ++i) {
            if (CtrlPoints* record = curve->getCtrlPointsAt(i)) {
                return record;
            }
        }
        return nullptr;
    };
    struct Change {
        const char* what;
        std::function<void(const Drafting&)> apply;
    };
    // The lambda in the table holds a reference to this fill, so it has to be declared before the
    // table and outlive the loop.
    fillStyle solid;
    solid.setTransparent(false);
    const Change changes[] = {
        {"outline material number", [](const Drafting& d) { d.outline->setMaterialNumber(3); }},
        {"outline thickness", [](const Drafting& d) { d.outline->setThickness(2.0); }},
        {"outline elevation", [](const Drafting& d) { d.outline->setElevation(1.0); }},
        {"outline kind", [](const Drafting& d) { d.outline->setPolyType(2); }},
        {"outline kind value", [](const Drafting& d) { d.outline->setTypeValue(1, 5); }},
        {"outline default bits", [](const Drafting& d) { d.outline->setDefaultBits(1); }},
        {"outline fill", [&solid](const Drafting& d) { d.outline->setFill(solid); }},
        {"outline widths", [](const Drafting& d) { d.outline->setWidths(2.0f, 2.0f); }},
        {"outline extra value", [](const Drafting& d) { d.outline->setExtraValue(7); }},
        {"outline flag", [](const Drafting& d) { d.outline->setPolyFlag1(true); }},
        {"outline edge style", [](const Drafting& d) { d.outline->getLine(0).setLineStyle(3); }},
        {"outline edge with an edge record", [](const Drafting& d) { d.outline->getLine(0).getOrCreateRoomLine(); }},
        {"second hole's edge moved",
         [](const Drafting& d) {
             // Two steps along the chain of loops: from the outline to the first hole, then to the
             // second. A comparison that stops after the first hole would miss this change.
             Line& edge = d.outline->getNextLoop()->getNextLoop()->getLine(0);
             const Location2 start = edge.getEndPoint(STARTV);
             // Moves the start of the edge by 1e-9 and keeps its end, so here too the comparison
             // has to be exact.
             edge.setPvector(pvector(Location2(start.x + 1e-9, start.y), edge.getEndPoint(ENDV)));
         }},
        {"second hole's widths", [](const Drafting& d) { d.outline->getNextLoop()->getNextLoop()->setWidths(1, 1); }},
        {"a hole no more a hole", [](const Drafting& d) { d.outline->getNextLoop()->setHole(false); }},
        {"spline angle tolerance", [](const Drafting& d) { d.smooth->getSplinePtr()->setAngleTolerance(9.0); }},
        {"spline handles unlinked", [](const Drafting& d) { d.smooth->getSplinePtr()->setLinkHandles(false); }},
        {"spline control point",
         [&](const Drafting& d) {
             CtrlPoints* record = firstControls(d);
             // A failed assertion inside the lambda leaves only the lambda; the loop goes on and
             // the checks after the change fail as well.
             ASSERT_NE(record, nullptr);
             record->mP1.x += 0.5;
         }},
        {"open polyline's arc segment angle",
         [](const Drafting& d) { dynamic_cast<cirArc&>(d.open->getLine(1)).setSegmentAngle(0.2); }},
        {"open polyline one point longer", [](const Drafting& d) { d.open->addPoint(Location2(9, 9), true); }},
        {"region's edge colour", [](const Drafting& d) { d.region->getLine(2).setColor(rgbColor(0, 0, 200)); }},
        {"text words", [](const Drafting& d) { d.text->setText("Sink 2"); }},
        {"text font", [](const Drafting& d) { d.text->setFontFace("Verdana"); }},
        {"text height", [](const Drafting& d) { d.text->setTextHeight(10.0); }},
        {"text direction", [](const Drafting& d) { d.text->setDirection(0.5); }},
        {"text position", [](const Drafting& d) { d.text->setPosition(Location2(2, 4)); }},
        {"text flags", [](const Drafting& d) { d.text->setTextFlags(textObj::kRoomLabel); }},
        {"text colour", [](const Drafting& d) { d.text->setColor(rgbColor(200, 0, 0)); }},
        {"instance mirrored", [](const Drafting& d) { d.instance->setInstanceFlags(cadBlockInst::kMirrored); }},
        {"instance of a block drawn otherwise",
         [&otherNested](const Drafting& d) { d.instance->setCachedBlock(&otherNested, false); }},
    };
    for (const Change& change : changes) {
        cadBlock changed(source);
        // The parts are taken from the copy, so the source stays as it was for the next entry.
        const Drafting parts = draftingOf(changed);
        ASSERT_TRUE(source.isSameBlock(changed)) << change.what << ": before the change";
        change.apply(parts);
        EXPECT_FALSE(source.isSameBlock(changed)) << change.what;
        EXPECT_FALSE(changed.isSameBlock(source)) << change.what;
    }

    // A class derived from a polyline does not pass for equal on its base's
    // comparison, which knows nothing of its own fields.
    const std::unique_ptr<Slab> slab = poly_test::square<Slab>(0, 0, 4);
    const Slab slabCopy(*slab);
    EXPECT_FALSE(slab->isEqualTo(slabCopy));
    const std::unique_ptr<polyLineS2> plain = poly_test::square<polyLineS2>(0, 0, 4);
    EXPECT_TRUE(plain->isEqualTo(polyLineS2(*plain)));
    // Nor does a CAD class without a comparison of its own.
    EXPECT_FALSE(CadRect().isEqualTo(CadRect()));

    // An instance that finds no block is never the same as another, not
    // even its copy.
    cadBlock blind;
    blind.getBlockList().setAt(0, new cadBlockInst());
    EXPECT_FALSE(blind.isSameBlock(cadBlock(blind)));

    // A block holding an instance of itself ends the comparison.
    cadBlock looped;
    auto* self = new cadBlockInst();
    self->setCachedBlock(&looped, false);
    looped.getBlockList().setAt(0, self);
    cadBlock loopedCopy(looped);
    // The comparison must come to an end here instead of following the instance into its own block
    // without limit. The answer is no, even though one block is a copy of the other.
    EXPECT_FALSE(looped.isSameBlock(loopedCopy));
}

TEST(CadBlock, ANamedBlockIsCalledByItsNumber)
{
    Document document;
    // The plan info holds the block list and has to be in place before getGenInfo is dereferenced
    // on the next line.
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    genPlanInfo& info = *document.getGenInfo();
    std::vector<cadBlock*> blocks;
    for (int i = 0; i < 4; ++i) {
        auto* block = new cadBlock;
        block->setName("Porch");
        // Blocks that differ, so that none is taken for another.
        block->getBlockList().setAt(0, new Line(pvector(Location2(0.0, 0.0), Location2(10.0 + i, 0.0))));
        // The given name is replaced by "block" and the slot number: the four blocks named Porch
        // become block0 to block3.
        block->addToDocumentNamed(info, false);
        blocks.push_back(block);
    }
    EXPECT_EQ(blocks[0]->getName(), "block0");
    EXPECT_EQ(blocks[3]->getName(), "block3");
    EXPECT_EQ(info.getCadBlocks().getAt(3), blocks[3]);

    // A twin of a listed block takes its number and stays out of the list.
    cadBlock twin(*blocks[2]);
    // False means that the list did not take the block. The twin is a local object, so it must not
    // be stored; it merely learns number 2, under which its equal is found.
    EXPECT_FALSE(twin.addToDocument(info));
    EXPECT_EQ(twin.getPictureIndex(), 2);
    EXPECT_EQ(info.getCadBlocks().countObjects(), 4);
    // Made with new because, unlike the twin, this block is stored in the list. Slots 0 to 3 are
    // taken, so it gets number 4.
    auto* other = new cadBlock;
    other->getBlockList().setAt(0, new Line(pvector(Location2(0.0, 0.0), Location2(50.0, 0.0))));
    EXPECT_TRUE(other->addToDocument(info));
    EXPECT_EQ(other->getPictureIndex(), 4);
}

TEST(CadBlock, ConvertingUnitsScalesByExactlyTwoPointFiftyFour)
{
    struct Case {
        bool metricProgram;
        bool imperialBlock;
        double length;         // of the 10 line after converting
        bool imperialAfter;
    };
    // The four pairings of the system in force and the block's unit. Where they agree the length
    // stays 10; otherwise it becomes 10 * 2.54 = 25.4 or 10 / 2.54, about 3.937.
    const Case cases[] = {
        {true, true, 25.4, false},
        {true, false, 10.0, false},
        {false, false, 10.0 / 2.54, true},
        {false, true, 10.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.metricProgram) + std::to_string(c.imperialBlock));
        UnitSystemGuard units(c.metricProgram);
        cadBlock block;
        block.setImperialUnits(c.imperialBlock);
        block.setAxis(pvector(Location2(1.0, 2.0), Location2(11.0, 2.0)));
        block.setWidth(4.0);
        block.setInsertOffset(Vector2(0.6, 0.8, 3.0));
        auto* line = new Line(pvector(Location2(1.0, 2.0), Location2(11.0, 2.0)));
        // Slot 0 stays empty, so the conversion also has to cope with a hole in the list.
        block.getBlockList().setAt(1, line);
        // The expected factor follows from the length: 2.54, 1 / 2.54, or 1 where nothing is
        // converted.
        const double factor = c.length / 10.0;
        block.convertUnits();
        EXPECT_DOUBLE_EQ(line->getLength(), c.length);
        // The line starts at (1, 2) and not at the origin, so the check shows that positions are
        // scaled about the origin too: with factor 2.54 the start moves to (2.54, 5.08).
        EXPECT_DOUBLE_EQ(line->getBox().getStart().x, factor);
        EXPECT_DOUBLE_EQ(line->getBox().getStart().y, 2.0 * factor);
        EXPECT_DOUBLE_EQ(block.getAxis().getLength(), c.length);
        EXPECT_DOUBLE_EQ(block.getWidth(), 4.0 * factor);
        EXPECT_DOUBLE_EQ(block.getAxis().getStart().y, 2.0 * factor);
        // The flag has to change together with the sizes. If it kept its old value, the second
        // call would scale again and turn 25.4 into 64.516.
        EXPECT_EQ(block.hasImperialUnits(), c.imperialAfter);
        // The insert offset is left out of the conversion and keeps its length of 3 in all four
        // cases.
        EXPECT_DOUBLE_EQ(block.getInsertOffset().length, 3.0);
        // Once in the units in force, converting again changes nothing.
        block.convertUnits();
        EXPECT_DOUBLE_EQ(line->getLength(), c.length);
        EXPECT_EQ(block.hasImperialUnits(), c.imperialAfter);
    }
}

TEST(CadBlock, AnOldBlockCutInItsUnusedBytesIsKeptWithAMessage)
{
    UnitSystemGuard metric(true);
    const std::vector<uint8_t> bytes = block_bytes::oldBlockBytes({299});
    {
        testing_support::ReportWatch watch;
        cadBlock block;
        memoryBufferIOStream in(bytes);
        in.setVersion(299);
        block.read(in);
        // The uncut block sets the baseline: the message counted below comes from the cut alone.
        EXPECT_EQ(watch.countCode(272030113), 0);
    }
    // The shortest and the longest cut that stay within the 14 unused bytes at the end.
    for (const size_t cut : {size_t{1}, size_t{14}}) {
        SCOPED_TRACE(cut);
        testing_support::ReportWatch watch;
        cadBlock block;
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.end() - static_cast<long>(cut)));
        in.setVersion(299);
        block.read(in);
        EXPECT_EQ(watch.countCode(272030113), 1);
        EXPECT_EQ(block.getName(), "Porch");
        EXPECT_DOUBLE_EQ(block.getInsertOffset().length, 3.0);
        // This version stores no unit flag, so the answer follows the metric system set at the top
        // of the test.
        EXPECT_FALSE(block.hasImperialUnits());
    }
    // Cut into the offset before them, the block is refused.
    cadBlock block;
    // One byte more than the unused ones, so the last byte of the offset is missing. That value is
    // needed, and the read fails instead of giving a message.
    memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.end() - 15));
    in.setVersion(299);
    int code = -1;
    try {
        block.read(in);
    } catch (const baseIOStream::exception& error) {
        code = error.getCode();
    }
    EXPECT_EQ(code, baseIOStream::kReadPastEnd);
}

namespace {

// A document whose block list holds, at each slot asked for, a block of one
// line, different from slot to slot.
struct BlockList {
    explicit BlockList(int32_t count)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        for (int32_t i = 0; i < count; ++i) {
            auto* block = new cadBlock(&document);
            // Takes slot 0 of each block, so instances added later by nest start at slot 1. The
            // length 10 + i keeps the blocks different.
            block->addContentObject(new Line(pvector(Location2(0.0, 0.0), Location2(10.0 + i, 0.0))));
            info().getCadBlocks().setAt(i, block);
            // Number and slot have to agree, since instances name their block by number.
            block->setPictureIndex(i);
        }
    }
    genPlanInfo& info() { return *document.getGenInfo(); }
    cadBlock* at(int32_t i) { return info().getCadBlocks().getAt(i); }
    // Block from holds an instance of block to.
    void nest(int32_t from, int32_t to)
    {
        auto* instance = new cadBlockInst(nullptr);
        // The link is made by number and not by pointer. This lets two blocks refer to each other,
        // whichever of them is linked first.
        instance->setBlockId(to);
        instance->setOwnerBlock(at(from));
        at(from)->addContentObject(instance);
    }
    Document document;
};

} // namespace

TEST(CadBlock, UsageMarksPassOnWithoutTheirBitOfDirectUse)
{
    BlockList list(4);
    list.nest(0, 1);
    list.nest(1, 2);
    list.nest(3, 2);
    // Block 0 draws 1, which draws 2, so the mark 2 travels down to both. Block 3 also draws 2,
    // but the walk starts at block 0, so its own mark stays 1 and is not passed on.
    std::vector<int16_t> marks{2, 0, 0, 1};
    list.at(0)->propagateUsageMarks(list.info(), marks);
    EXPECT_EQ(marks, (std::vector<int16_t>{2, 2, 2, 1}));
    // 9 is 8 + 1. The bit of value 1 stands for direct use and stays with block 0; the remaining 8
    // goes to blocks 1 and 2.
    marks = {9, 0, 0, 0};
    list.at(0)->propagateUsageMarks(list.info(), marks);
    EXPECT_EQ(marks, (std::vector<int16_t>{9, 8, 8, 0}));
    // A mark of direct use alone passes nothing on.
    marks = {0, 0, 0, 1};
    std::vector<bool> reached(4, false);
    // The optional list records which blocks the walk came to, even where no mark was passed on.
    // Block 2 is reached from 3; the starting block is not entered itself.
    list.at(3)->propagateUsageMarks(list.info(), marks, &reached);
    EXPECT_EQ(marks, (std::vector<int16_t>{0, 0, 0, 1}));
    EXPECT_EQ(reached, (std::vector<bool>{false, false, true, false}));
}

TEST(CadBlock, ThePurgeDeletesOnlyBlocksNothingDraws)
{
    {
        BlockList list(3);
        cadBlock* kept = list.at(2);
        EXPECT_TRUE(cadBlock::purgeUnusedBlocks(list.info(), {2, 0, 2}));
        // The slot is emptied and the list is not closed up, because moving block 2 down would
        // break the instances that name it by number.
        EXPECT_EQ(list.at(1), nullptr);
        EXPECT_NE(list.at(0), nullptr);
        EXPECT_EQ(list.at(2), kept) << "block 2 keeps its number";
        EXPECT_EQ(kept->getPictureIndex(), 2);
        EXPECT_FALSE(cadBlock::purgeUnusedBlocks(list.info(), {2, 0, 2})) << "nothing left to delete";
    }
    {
        // Block 0 is used directly (mark 1) and draws block 1 through an
        // instance, which draws block 2: both stay.
        BlockList list(4);
        list.nest(0, 1);
        list.nest(1, 2);
        // Blocks 1 and 2 come in with mark 0, and a mark of 1 passes nothing on. They stay because
        // they can be reached from block 0, so the purge must not judge by the marks alone.
        EXPECT_TRUE(cadBlock::purgeUnusedBlocks(list.info(), {1, 0, 0, 0}));
        EXPECT_NE(list.at(1), nullptr);
        EXPECT_NE(list.at(2), nullptr);
        EXPECT_EQ(list.at(3), nullptr);
    }
}

TEST(CadBlock, TheDocumentsUsageComesFromItsFloorsAndOnlyThePurgeDeletes)
{
    // Block 0 is drawn by the floor's CAD objects and draws block 1; block
    // 3 is drawn by one of the floor's other objects; block 2 by nothing.
    BlockList list(4);
    list.nest(0, 1);
    list.document.setFloorPlan(1, std::make_unique<plan>(&list.document));
    plan* floor = list.document.getFloorPlan(1);
    floor->getPicture().addObject(new cadBlockInst(&list.document, 0, Location2(0.0, 0.0)));
    floor->getAnnotationList().push_back(new cadBlockInst(&list.document, 3, Location2(50.0, 0.0)));

    std::vector<int16_t> marks;
    // With a list for the marks the call returns the number of blocks, here 4, and purges nothing
    // in spite of the negative index.
    EXPECT_EQ(collectBlockUsage(list.document, -1, &marks), 4);
    // Block 0 has 2 + 1, drawn directly among the CAD objects. Block 1 gets the 2 through it
    // without the bit of direct use. Block 3 has 8 + 1 from the floor's other objects, and block 2
    // is drawn by nothing.
    EXPECT_EQ(marks, (std::vector<int16_t>{3, 2, 0, 9}));
    EXPECT_NE(list.at(2), nullptr) << "handing the marks out deletes nothing";

    EXPECT_EQ(collectBlockUsage(list.document, 0, nullptr), 0);
    EXPECT_NE(list.at(2), nullptr) << "only a negative index purges";

    cadBlock* last = list.at(3);
    // Without a list for the marks the result is the number of deleted blocks, here block 2 alone.
    EXPECT_EQ(collectBlockUsage(list.document, -1, nullptr), 1);
    EXPECT_EQ(list.at(2), nullptr);
    EXPECT_NE(list.at(0), nullptr);
    EXPECT_NE(list.at(1), nullptr) << "a block drawn through a used block stays";
    EXPECT_EQ(list.at(3), last) << "the last block keeps its number";
    EXPECT_EQ(collectBlockUsage(list.document, -1, nullptr), 0) << "nothing left to delete";
}

TEST(CadBlock, TestingForALoopTellsItAndChangesNothing)
{
    // Block 0 draws block 1, which draws block 0 back.
    BlockList list(3);
    list.nest(0, 1);
    list.nest(1, 0);
    list.nest(0, 2);
    // Slot 0 holds the block's line, so the instance that leads back to block 0 is in slot 1.
    auto* back = dynamic_cast<cadBlockInst*>(list.at(1)->getBlockList().getAt(1));
    ASSERT_NE(back, nullptr);
    testing_support::ReportWatch watch;
    // The argument asks for a message. The two codes tell the actions apart: one is counted for
    // finding a loop, the other for detaching an instance.
    EXPECT_TRUE(list.at(0)->hasNestingCycle(true));
    EXPECT_EQ(watch.countCode(272032150), 1);
    EXPECT_EQ(watch.countCode(272032149), 0);
    EXPECT_EQ(back->getBlock(), list.at(0)) << "testing leaves the loop as it was";
    EXPECT_FALSE(list.at(2)->hasNestingCycle(true)) << "a block that nests nothing holds no loop";

    list.at(0)->breakNestingCycles(true);
    EXPECT_EQ(watch.countCode(272032149), 1);
    EXPECT_EQ(back->getBlock(), nullptr) << "the instance leading back is detached";
    EXPECT_FALSE(list.at(0)->hasNestingCycle(true));
    EXPECT_EQ(watch.countCode(272032150), 1) << "no loop, nothing more told";
}

TEST(CadBlock, DrawingABlockThatContainsItselfTellsTheLoopOnceAndChangesNothing)
{
    // A context that draws nested instances through their contents, as the
    // plan window's does.
    struct NestingContext : testing_support::PlainDrawingContext {
        // Without this override the nested instances would not be followed into their blocks, and
        // the loop would not be met while drawing.
        void drawBlockInstance(cadBlockInst& instance) override { instance.drawContents(*this, true); }
    };
    BlockList list(2);
    list.nest(0, 1);
    list.nest(1, 0);
    auto* back = dynamic_cast<cadBlockInst*>(list.at(1)->getBlockList().getAt(1));
    ASSERT_NE(back, nullptr);
    cadBlockInst outer(&list.document, 0, Location2(0.0, 0.0));
    NestingContext context;
    testing_support::ReportWatch watch;
    // The first drawing tests the block and tells the loop; the second one uses the remembered
    // answer. Both have to end although the blocks contain each other.
    outer.drawContents(context, true);
    outer.drawContents(context, true);
    EXPECT_EQ(watch.countCode(272032150), 1) << "told at the first drawing, not at every one";
    EXPECT_EQ(watch.countCode(272032149), 0);
    EXPECT_EQ(back->getBlock(), list.at(0)) << "drawing leaves the loop as it was";
    // A change of the block's contents is tested again at its next drawing.
    list.nest(0, 1);
    outer.drawContents(context, true);
    EXPECT_EQ(watch.countCode(272032150), 2);
}

TEST(CadBlock, ABlockKnowsWhetherItNestsInstances)
{
    BlockList list(2);
    EXPECT_FALSE(list.at(0)->containsInstances()) << "a line is no instance";
    list.nest(0, 1);
    EXPECT_TRUE(list.at(0)->containsInstances());
}

TEST(CadBlock, ATableTakesABlockOnceAndFillsItsFirstGap)
{
    BlockList list(3);
    SparsePtrArray<cadBlock*>& table = list.info().getCadBlocks();
    cadBlock* second = list.at(1);
    // Clears the slot without deleting the block: the test adds the same object again further
    // down.
    table.setAt(1, nullptr);

    // An equal block: the first one in table order answers, nothing stored.
    cadBlock equal(*list.at(2));
    // Starts as true so that the false checked below must have been written by the call.
    bool added = true;
    // Slot 1 is free, but the answer is 2: the table is searched for an equal block before a gap
    // is filled.
    EXPECT_EQ(addBlockToTable(table, &equal, added), 2);
    EXPECT_FALSE(added);

    // A new block takes the gap, not the end.
    EXPECT_EQ(addBlockToTable(table, second, added), 1);
    EXPECT_TRUE(added);
    EXPECT_EQ(table.getAt(1), second);
    EXPECT_EQ(second->getPictureIndex(), 1);

    auto* fresh = new cadBlock(&list.document);
    fresh->addContentObject(new Line(pvector(Location2(0.0, 0.0), Location2(0.0, 99.0))));
    // With slots 0 to 2 filled again there is no gap, so the new block goes to slot 3.
    EXPECT_EQ(addBlockToTable(table, fresh, added), 3) << "a full table grows by one";
    EXPECT_TRUE(added);
    EXPECT_EQ(table.getAt(3), fresh);
}

TEST(CadBlock, ADocumentWithoutBlocksHasNoUsage)
{
    Document bare;
    // The 7 is a marker: it must still be there after both calls, which shows that the list was
    // not touched.
    std::vector<int16_t> marks{7};
    EXPECT_EQ(collectBlockUsage(bare, -1, &marks), 0);
    // The second way of having no blocks: here the plan info exists but its block list is empty,
    // while the first document has no plan info set.
    BlockList empty(0);
    EXPECT_EQ(collectBlockUsage(empty.document, -1, &marks), 0);
    EXPECT_EQ(marks, (std::vector<int16_t>{7})) << "no marks are handed out";
}
