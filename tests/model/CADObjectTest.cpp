// The drawable base of CAD objects: its stored form in today's layout and in
// the layouts of older files, its arrow and edge records, the attributes it
// takes from its layer, the pen it is drawn with, and the classes built on it.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/GroupOwner.h"
#include "shell/PrefMgr.h"
#include "cad/BoxInterface.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "common/PlainDrawingContext.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Group.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "model/ArrowRecord.h"
#include "model/CADObject.h"
#include "model/ObjectFactory.h"
#include "model/PenChoice.h"
#include "model/RelativeReference.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "model/utility.h"
#include "platform/frameBox.h"
#include "platform/platEd.h"
#include "stairs/treadEdge.h"
#include "ObjectStreamTestSupport.h"

using object_test::countCode;
using object_test::countText;
using object_test::FileLikeStream;
using object_test::reportsSince;

namespace {

// A CAD object of no class of its own, for the base's behaviour.
class ProbeCad : public CADObject {
public:
    ProbeCad() = default;
    ProbeCad(const ProbeCad& other) = default;
    ProbeCad& operator=(const ProbeCad& other) = default;
    int16_t which() const override { return 31; }
    // The copy runs through the base's copy constructor and belongs to the caller, who has to
    // delete it.
    lobject* clone() const override { return new ProbeCad(*this); }
    // Takes down the pen that the context holds at the moment the object is asked to draw itself.
    // A pen that is set around this call alone can be seen nowhere else, since the context has its
    // former pen back once draw returns.
    void drawObject(drawingContext& context) override
    {
        const std::optional<PenValues> pen = context.getCurrentPen();
        pens.push_back(pen.value_or(PenValues{}));
        hadPen.push_back(pen.has_value());
    }
    bool isNotText() const override { return notText; }

    std::vector<PenValues> pens;
    std::vector<bool> hadPen;
    // Public so that a test can turn the probe into a text object, for which the pen is chosen by
    // another rule.
    bool notText = true;
};

// A line that reads and writes its CAD part, as the line class will.
class ProbeLine : public Line {
public:
    // Naming the base keeps the segment out of the stream: what is read here is the CAD part and
    // the records that follow it, so the byte tables need no geometry.
    baseIOStream& read(baseIOStream& stream) override { return CADObject::read(stream); }
    baseIOStream& write(baseIOStream& stream) override { return CADObject::write(stream); }
};

// An edge record that can be copied.
class ProbeEdge : public utility {
public:
    // The table in TheClassesBuiltOnIt pairs record type 279 with edge type 7.
    int16_t getRecordType() const override { return 279; }
    lobject* clone() const override { return new ProbeEdge(*this); }
    // Both overrides note the call and do not pass it on to the base, so this record never joins a
    // document itself; it shows whether its CAD object handed the change down.
    void releaseIdentity() override { ++releases; }
    void setDocument(managedDocument& document) override { joined = &document; }
    int releases = 0;
    managedDocument* joined = nullptr;
};

using testing_support::GroupOwner;

// A context that counts the pen objects made for it.
class CountingContext : public testing_support::PlainDrawingContext {
public:
    explicit CountingContext(layerGroup* group) : PlainDrawingContext(group) {}
    // Counts the pens that stay in the context after the draw call. A pen put around a single
    // object does not come through here, so an unchanged count together with the right pen in the
    // probe means a scoped pen.
    bool installPen(const PenValues& values) override
    {
        ++installs;
        return drawingContext::installPen(values);
    }
    int installs = 0;
};

// Little-endian bytes, built field by field.
struct Bytes : testing_support::LittleEndianBytes<Bytes> {
    // A relative reference: own id, owner id, target id, anchor, offset and
    // frame (direction x, y, length), snap flag.
    Bytes& reference(int64_t id, int64_t owner, int64_t target, int anchor, double ox, double oy, double ol,
                     double fx, double fy, double fl, bool snap)
    {
        // Four 32-bit numbers, six doubles and a byte make 16 + 48 + 1 = 65 bytes, the size that
        // the tests compare with RelativeReference::kStoredSize. The ids come in as int64_t so
        // that both -1 and a large unsigned id can be passed.
        return i32(id).i32(owner).i32(target).i32(anchor).f64(ox).f64(oy).f64(ol).f64(fx).f64(fy).f64(fl).u8(snap);
    }
};

// Writes into a stream with neither a version nor a document set, which gives today's layout. The
// object cannot be const because write is not a const method.
std::vector<uint8_t> writtenBytes(CADObject& object)
{
    memoryBufferIOStream stream;
    object.write(stream);
    return stream.bytes();
}

} // namespace

// Compares whole byte strings rather than reading the object back, since a reader and a writer
// with the same mistake would agree with each other.
TEST(CADObject, WritesItsFieldsInOrder)
{
    struct Case {
        const char* name;
        // The document is handed in because a case may let the object join it; cases that leave it
        // alone write -1 as their id.
        std::function<void(ProbeCad&, Document&)> setUp;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"new object",
         [](ProbeCad&, Document&) {},
         Bytes()
             .i32(-1)          // id: none
             .i32(-1)          // picture index
             .i16(-1)          // line style of the layer
             .u8(0).u8(0).u8(0) // black
             .i16(-1)          // line weight of the layer
             .i32(-55)         // the type's default layer
             .i16(1)           // layout layer
             .u8(0x20)         // B7: colour by layer
             .u8(0x20)         // B1: angle also for axis lines
             .u8(0)            // B6
             .get()},
        {"own attributes and flags",
         [](ProbeCad& object, Document&) {
             object.setLineStyle(3);
             // The false marks the colour as the object's own. That clears B7, which is why the
             // first flag byte below is 0x42 without the 0x20 of a new object.
             object.setByLayerColor(byLayerColor(rgbColor(10, 20, 30), false));
             object.setLineWeight(7);
             object.setLayerId(12);
             object.setLayerNumber(0);
             object.setFlags(CADObject::kBearingLine | CADObject::kFlagA4);
             object.setShowLength(true);
             object.setShowAngle(true);
             // B1 is set in a new object, so it has to be switched off here; the second flag byte
             // then lacks 0x20.
             object.setShowAxisAngle(false);
             object.setAngleReversed(true);
             object.setFlag4(true);
             object.setExclusiveMarkB(true);
         },
         Bytes().i32(-1).i32(-1).i16(3).u8(10).u8(20).u8(30).i16(7).i32(12).i16(0)
             .u8(0x42)  // A1, B4
             .u8(0x59)  // A4, A7, B0, B2
             .u8(1)     // B6
             .get()},
        {"arrow flag without a record",
         [](ProbeCad& object, Document&) { object.setFlags(CADObject::kHasArrows); },
         Bytes().i32(-1).i32(-1).i16(-1).u8(0).u8(0).u8(0).i16(-1).i32(-55).i16(1).u8(0x20).u8(0x20).u8(0).get()},
        {"managed, in a picture list",
         [](ProbeCad& object, Document& document) {
             // The object is the first to join a fresh document and gets id 0, so the expected
             // bytes begin with 0 instead of -1.
             object.setDocument(document);
             object.setPictureIndex(5);
         },
         Bytes().i32(0).i32(5).i16(-1).u8(0).u8(0).u8(0).i16(-1).i32(-55).i16(1).u8(0x20).u8(0x20).u8(0).get()},
    };
    for (const Case& c : cases) {
        // A new document for each case keeps the ids predictable. It is declared before the
        // object, so it is destroyed after it and outlives the object that joined it.
        Document document;
        ProbeCad object;
        c.setUp(object, document);
        const std::vector<uint8_t> bytes = writtenBytes(object);
        EXPECT_EQ(bytes, c.expected) << c.name;
        // 4 + 4 for id and picture index, 2 for the style, 3 for the colour, 2 for the weight, 4
        // for the layer, 2 for the layout layer and 3 flag bytes make 24. No case here has a
        // record, which would add to this.
        EXPECT_EQ(bytes.size(), 24u) << c.name;
        // A flag that promises a missing record is mended.
        EXPECT_EQ(object.getFlags() & CADObject::kHasArrows, 0) << c.name;
    }
}

// Each row is one step in the history of the layout, newest first. The version on the stream alone
// tells the reader which fields are there and how wide they are, so a row fails when a limit
// between two versions is moved past it.
TEST(CADObject, ReadsTheLayoutsOfOlderFiles)
{
    struct Case {
        int32_t version;
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t pictureIndex;
        int16_t style;
        int16_t weight;
        // The layer as stored on the object, so -55 would show up here as -55 and not as the layer
        // it leads to.
        int32_t layer;
        int16_t layoutLayer;
        // In memory bit n of this byte is An and bit n of flags2 is Bn, but the stored bytes mix
        // them. Today's first byte has A0 to A3 in bits 0 to 3, the edge record mark in bit 4,
        // then B7, B4 and B5; the second has A4 to A7 and B0 to B3; the third is B6. Stored 0x0E,
        // 0x18, 1 thus gives A1, A2, A3, A7 and B0, B6, which is 0x8E and 0x41.
        uint8_t flags;
        uint8_t flags2;
        rgbColor colour;
    };
    // The 40 zero bytes are 16 for a start point and 24 for a direction, as the last row spells
    // out; with its padding that row has 54 bytes in front. In row 312 the word 0x3081 gives
    // weight 3 from its top four bits, and the remaining 0x81 sets A4 and A7, hence 0x90. The
    // palette byte 255 in that row means by layer and sets B7. In row 1030 style 255 and weight 0
    // both turn into -1, whereas 1031 keeps them.
    const Case cases[] = {
        {1537, "today's layout",
         Bytes().i32(-1).i32(2).i16(4).u8(1).u8(2).u8(3).i16(6).i32(12).i16(1).u8(0x0E).u8(0x18).u8(1).get(),
         2, 4, 6, 12, 1, 0x8E, 0x41, rgbColor(1, 2, 3)},
        {1412, "geometry in front of the CAD part",
         Bytes().zeros(40).i32(-1).i32(2).i16(4).u8(1).u8(2).u8(3).i16(6).i32(12).i16(1).u8(0xE0).u8(0x00).u8(1).get(),
         2, 4, 6, 12, 1, 0x00, 0xF0, rgbColor(1, 2, 3)},
        {1363, "no B6",
         Bytes().zeros(40).i32(-1).i32(2).i16(4).u8(1).u8(2).u8(3).i16(6).i32(12).i16(1).u8(0x20).u8(0x20).get(),
         2, 4, 6, 12, 1, 0x00, 0x82, rgbColor(1, 2, 3)},
        {1228, "no identity",
         Bytes().zeros(40).i32(2).i16(4).u8(1).u8(2).u8(3).i16(6).i32(12).i16(1).u8(0x20).u8(0x20).get(),
         2, 4, 6, 12, 1, 0x00, 0x82, rgbColor(1, 2, 3)},
        {1031, "style 255 and weight 0 as stored, layout layer forced",
         Bytes().zeros(40).i32(2).i16(255).u8(1).u8(2).u8(3).i16(0).i32(12).i16(5).u8(0x20).u8(0x20).get(),
         2, 255, 0, 12, 5, 0x00, 0x82, rgbColor(1, 2, 3)},
        {1030, "style 255 and weight 0 take the layer's, no layout layer",
         Bytes().zeros(40).i32(2).i16(255).u8(1).u8(2).u8(3).i16(0).i32(12).u8(0x20).u8(0x20).get(),
         2, -1, -1, 12, 0, 0x00, 0x82, rgbColor(1, 2, 3)},
        {1027, "a by-layer colour setting; only A0-A3 of the first flag byte",
         Bytes().zeros(40).i32(2).i16(4)
             .u8(0x00).u8(7).u8(8).u8(9).u8(0xEE) // explicit colour, its pad byte
             .i16(6).i32(12).u8(0xF4).u8(0x10)
             .u8(0).i32(0) // no edge record
             .get(),
         2, 4, 6, 12, 0, 0x04, 0x01, rgbColor(7, 8, 9)},
        {949, "the legacy attribute byte for A0-A3",
         Bytes().zeros(40).i32(2).i16(4).u8(0x01).u8(0).u8(0).u8(0).u8(0).i16(6).i16(12)
             .u8(0x54) // A1, A2, A3
             .u8(0x21).u8(0).i32(0).get(),
         2, 4, 6, 12, 0, 0x1E, 0x82, rgbColor(0, 0, 0)},
        {944, "the legacy flag word for A4-A7 and B0-B3",
         Bytes().zeros(40).i32(2).i16(4).u8(0x01).u8(0).u8(0).u8(0).u8(0)
             .i32(0x0F87) // A4, A5, A6, A7, B0, B1, B2, B3
             .i16(6).i16(12).u8(0x00).u8(0).i32(0).get(),
         2, 4, 6, 12, 0, 0xF0, 0x8F, rgbColor(0, 0, 0)},
        {912, "a byte after the flags",
         Bytes().zeros(42).i32(2).i16(4).u8(0x01).u8(0).u8(0).u8(0).u8(0).i32(0).i16(6).i16(12).u8(0x00)
             .u8(0xEE).u8(0).i32(0).get(),
         2, 4, 6, 12, 0, 0x00, 0x80, rgbColor(0, 0, 0)},
        {899, "one byte for style, weight and layer",
         Bytes().zeros(42).i32(2).u8(255).u8(0x01).u8(0).u8(0).u8(0).u8(0).i32(0).u8(0).u8(12).u8(0x00)
             .u8(0xEE).u8(0).i32(0).get(),
         2, -1, -1, 12, 0, 0x00, 0x80, rgbColor(0, 0, 0)},
        {438, "a two-byte picture index",
         Bytes().zeros(42).i16(-1).u8(4).u8(0x00).u8(5).u8(6).u8(7).u8(0).i32(0).u8(3).u8(12).u8(0x00)
             .u8(0xEE).u8(0).i32(0).get(),
         -1, 4, 3, 12, 0, 0x00, 0x00, rgbColor(5, 6, 7)},
        {331, "a palette index for the colour, and no arrow record",
         Bytes().zeros(42).i16(3).u8(4).u8(4).i32(0).u8(3).u8(12).u8(0x02).u8(0xEE).u8(0).i32(0).get(),
         3, 4, 3, 12, 0, 0x01, 0x00, rgbColor(255, 0, 0)},
        {312, "the weight in the legacy flag word",
         Bytes().zeros(42).i16(3).u8(255).u8(4).i16(0x3081).u8(12).u8(0x00).u8(0xEE).u8(0).i32(0).get(),
         3, 4, 3, 12, 0, 0x90, 0x80, rgbColor(0, 0, 0)},
        {299, "padded geometry and four more bytes",
         Bytes()
             .zeros(4)                    // before the object's own data
             .zeros(4).zeros(16)          // padded start point
             .zeros(4).zeros(24).zeros(2) // padded direction
             .i16(3).u8(255).u8(4).i16(0x2000).u8(12).u8(0x00)
             .zeros(4).u8(0xEE)           // padding
             .u8(0).i32(0)
             .get(),
         3, 4, 2, 12, 0, 0x00, 0x80, rgbColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        memoryBufferIOStream stream(c.bytes);
        // Has to come before read, which picks the layout by this number; a stream without one is
        // taken as today's.
        stream.setVersion(c.version);
        ProbeCad object;
        object.read(stream);
        // Nothing may be left over: a field read with the wrong width shifts all that follows, and
        // this check catches it even where the shifted bytes are zeros and the values look right.
        EXPECT_EQ(stream.remaining(), 0u) << c.version << ": " << c.what;
        EXPECT_EQ(object.getPictureIndex(), c.pictureIndex) << c.version;
        EXPECT_EQ(object.getLineStyle(), c.style) << c.version;
        EXPECT_EQ(object.getLineWeight(), c.weight) << c.version;
        LayerID layer;
        object.getLayerId(layer);
        EXPECT_EQ(layer.value(), c.layer) << c.version;
        EXPECT_EQ(object.getLayerNumber(), c.layoutLayer) << c.version;
        // The casts make a failure print numbers, since a uint8_t would be printed as a character.
        EXPECT_EQ(int(object.getFlags()), int(c.flags)) << c.version << ": " << c.what;
        EXPECT_EQ(int(object.getFlags2()), int(c.flags2)) << c.version << ": " << c.what;
        EXPECT_EQ(object.getColor(), c.colour) << c.version;
        // This holds for row 331 too, where A0, the arrow flag, is set: in that layout the flag
        // comes without a record, so a set flag does not prove that getEndRecord has something to
        // return.
        EXPECT_EQ(object.getEndRecord(), nullptr) << c.version;
    }
}

// The old word and byte hold bits that the CAD part does not use itself. They are left on the
// stream, not on the object, so a derived class can pick them up after the base's read has
// returned.
TEST(CADObject, OldReadersLeaveTheLegacyBitsForTheClasses)
{
    struct Case {
        int32_t version;
        std::vector<uint8_t> bytes;
        // In the first case -0x7F7F is the 16-bit pattern 0x8081. Widened with its sign it is
        // 0xFFFF8081, and without the weight bits 12 to 15 it is 0xFFFF0081, so the upper half is
        // filled with ones. The second case is stored with 32 bits and a separate weight, and
        // stays whole.
        uint32_t word;
        uint8_t attributes;
    };
    const Case cases[] = {
        // Weight bits 12-15 are taken out of the word.
        {312, Bytes().zeros(42).i16(3).u8(255).u8(4).i16(-0x7F7F).u8(12).u8(0x81).u8(0xEE).u8(0).i32(0).get(),
         0xFFFF0081u, 0x81},
        {944, Bytes().zeros(40).i32(2).i16(4).u8(0x01).u8(0).u8(0).u8(0).u8(0).i32(0x12345678).i16(6).i16(12)
                  .u8(0x20).u8(0).i32(0).get(),
         0x12345678u, 0x20},
    };
    for (const Case& c : cases) {
        memoryBufferIOStream stream(c.bytes);
        stream.setVersion(c.version);
        ProbeCad object;
        object.read(stream);
        EXPECT_EQ(stream.remaining(), 0u) << c.version;
        // Asked of the stream after the read is over, as a derived class would do it.
        EXPECT_EQ(stream.legacyWords().cadFlagWord, c.word) << c.version;
        EXPECT_EQ(stream.legacyWords().cadAttributeByte, c.attributes) << c.version;
    }
}

TEST(CADObject, IdentityAndLayoutLayersFollowTheDocument)
{
    // From 1229 the stored id is what the object answers while the file is read.
    Document document;
    memoryBufferIOStream withId(Bytes().zeros(40).i32(5).i32(-1).i16(-1).u8(0).u8(0).u8(0).i16(-1).i32(0).i16(1)
                              .u8(0x20).u8(0x20).u8(0).get());
    withId.setVersion(1412);
    // The stream carries the document that a read object joins, so it must be set before the read;
    // the probe is never given one directly.
    withId.setDocument(&document);
    ProbeCad read;
    read.read(withId);
    // Stops the test when the object has no document, as the id below would then say nothing about
    // the file.
    ASSERT_TRUE(read.hasManager());
    EXPECT_EQ(read.getID().value(), 5u);

    // Before it, the object joins the stream's document under a new id.
    memoryBufferIOStream withoutId(Bytes().zeros(40).i32(-1).i16(-1).u8(0).u8(0).u8(0).i16(-1).i32(0).i16(1)
                                 .u8(0x20).u8(0x20).get());
    withoutId.setVersion(1228);
    withoutId.setDocument(&document);
    ProbeCad joined;
    // This layout has no id field, so the bytes begin with the picture index after the geometry.
    joined.read(withoutId);
    EXPECT_TRUE(joined.hasManager());
    // The first object still lives in the same document under id 5, so the new id must be a
    // different one.
    EXPECT_NE(joined.getID().value(), 5u);

    // In a layout read from a file before 1031 the layer field held the
    // layout layer number.
    Document layout;
    // The switch is on the document and not in the bytes: the same file content would put 5 into
    // the layer field if the document were no layout.
    layout.setLayout(true);
    memoryBufferIOStream old(Bytes().zeros(40).i32(-1).i16(-1).u8(0).u8(0).u8(0).i16(-1).i32(5).u8(0x20).u8(0x20).get());
    old.setVersion(1030);
    old.setDocument(&layout);
    ProbeCad inLayout;
    inLayout.read(old);
    EXPECT_EQ(old.remaining(), 0u);
    LayerID layer;
    inLayout.getLayerId(layer);
    EXPECT_EQ(layer.value(), 0);
    // The number arrives as 5 and is not cut down to 1, so the reader has to set it with force;
    // compare LayoutLayerNumbers.
    EXPECT_EQ(inLayout.getLayerNumber(), 5);
}

// Without force the number is limited to 0 and 1, so 5 becomes 1 and -3 becomes 0. With force a
// larger number is kept, but a negative one still becomes 0. Reading old files relies on the
// forced form.
TEST(CADObject, LayoutLayerNumbers)
{
    struct Case {
        int16_t value;
        bool force;
        int16_t expected;
    };
    const Case cases[] = {{5, false, 1}, {5, true, 5}, {-3, false, 0}, {-3, true, 0}, {0, false, 0}, {1, false, 1}, {2, false, 1}};
    for (const Case& c : cases) {
        ProbeCad object;
        object.setLayerNumber(c.value, c.force);
        EXPECT_EQ(object.getLayerNumber(), c.expected) << c.value << " " << c.force;
    }
}

// The two marks exclude each other when one is set: the other is cleared. Clearing is one-sided
// and leaves the other as it is. The default layer follows from these marks and from the arrow
// record, so a change to one of them can move an object that has no layer of its own.
TEST(CADObject, MarksAndKinds)
{
    ProbeCad object;
    EXPECT_EQ(object.getDefaultLayer(), 4);
    object.setExclusiveMarkB(true);
    EXPECT_EQ(object.getDefaultLayer(), 13);
    object.setExclusiveMarkA(true);
    // Mark B was set before, so this pair shows that setting A took it away.
    EXPECT_TRUE(object.getExclusiveMarkA());
    EXPECT_FALSE(object.getExclusiveMarkB());
    EXPECT_EQ(object.getDefaultLayer(), 1);
    // Clearing one leaves the other alone.
    object.setExclusiveMarkB(false);
    // B was already off here; had clearing been done as a switch between the two, A would have
    // changed as well.
    EXPECT_TRUE(object.getExclusiveMarkA());
    object.setExclusiveMarkB(true);
    EXPECT_FALSE(object.getExclusiveMarkA());
    object.setExclusiveMarkA(false);
    EXPECT_TRUE(object.getExclusiveMarkB());

    // A line whose arrow end is attached to a target.
    Document document;
    ProbeCad arrow;
    arrow.setDocument(document);
    arrow.makeEndRecord();
    // The new record has no target yet, so its mere existence does not change the default layer;
    // the target id set below does.
    EXPECT_EQ(arrow.getDefaultLayer(), 4);
    arrow.getEndRecord()->getEnd().setTargetID(simpleID(3));
    EXPECT_EQ(arrow.getDefaultLayer(), 12);

    // Bearing, joist and gable lines are no drafting objects.
    for (uint8_t bit : {CADObject::kBearingLine, CADObject::kJoistDirectionLine, CADObject::kGableLine}) {
        ProbeCad structural;
        // The answer of an untouched object is kept for comparison instead of a fixed value,
        // because the point is that a structural bit changes it and the A4 flag does not.
        const bool drafting = structural.isDraftingObject();
        structural.setFlags(bit);
        EXPECT_FALSE(structural.isDraftingObject()) << int(bit);
        structural.setFlags(CADObject::kFlagA4);
        EXPECT_EQ(structural.isDraftingObject(), drafting);
    }
}

// Checks the record as part of its object: the set A0 flag announces it, and its bytes follow
// directly after the 24 of the CAD part. Reading goes through the whole object too, so flag,
// record and ids have to fit together.
TEST(CADObject, ArrowRecordStreamForm)
{
    Document document;
    ProbeCad object;
    // Joining first matters: the record made afterwards finds a document, and its two references
    // get ids at once. IdentityChangesReachTheRecords takes the other order.
    object.setDocument(document);
    object.makeEndRecord();
    ArrowRecord& record = *object.getEndRecord();
    // The record's references joined the object's document.
    EXPECT_TRUE(record.getStart().hasManager());
    EXPECT_TRUE(record.getEnd().hasManager());
    record.setKind(13);
    record.setSize(40);
    record.setColor(byLayerColor(rgbColor(1, 2, 3), false));
    record.setStyleValue(5);
    record.setFlag(true);
    record.getStart().setTargetID(simpleID(7));
    // The start reference gets an owner and the end reference does not, so the expected bytes show
    // both an owner id and -1.
    record.getStart().setOwnerID(object.getID());
    record.getStart().setAnchorIndex(2);
    record.getStart().setOffset(Vector2(0.6, 0.8, 5.0));
    record.getStart().setTargetFrame(Vector2(1.0, 0.0, 10.0));
    record.getEnd().setTargetID(simpleID(9));

    // The ids are given out by the document, so the expected bytes are built from what the objects
    // answer and not from fixed numbers.
    const uint32_t objectId = object.getID().value();
    const uint32_t startId = record.getStart().getID().value();
    const uint32_t endId = record.getEnd().getID().value();
    // The end reference is stored before the start reference, although the code above fills in the
    // start first. The untouched end shows the defaults: anchor 0, direction (0, 1) with length 0
    // for offset and frame, and the snap flag on.
    const std::vector<uint8_t> expected =
        Bytes()
            .i32(objectId).i32(-1).i16(-1).u8(0).u8(0).u8(0).i16(-1).i32(-55).i16(1)
            .u8(0x21).u8(0x20).u8(0) // A0
            .i16(13).i16(40)         // kind, size
            .u8(0).u8(1).u8(2).u8(3) // colour setting
            .i16(5)                  // style value
            .reference(endId, -1, 9, 0, 0.0, 1.0, 0.0, 0.0, 1.0, 0.0, true)
            .reference(startId, objectId, 7, 2, 0.6, 0.8, 5.0, 1.0, 0.0, 10.0, true)
            .u8(1)
            .get();
    const std::vector<uint8_t> bytes = writtenBytes(object);
    EXPECT_EQ(bytes, expected);
    // 24 for the CAD part, 2 + 2 + 4 + 2 for kind, size, colour setting and style value, two
    // references of 65 bytes and the flag byte: 165 in all.
    EXPECT_EQ(bytes.size(), 24u + 2 + 2 + 4 + 2 + 2 * RelativeReference::kStoredSize + 1);

    // Read back into another document.
    Document other;
    memoryBufferIOStream in(bytes);
    // Another document is used so that the ids found after reading come from the bytes and not
    // from the objects that are still alive in the first one.
    in.setDocument(&other);
    ProbeCad read;
    read.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    // The checks below work through this pointer, so the test has to stop here if the record is
    // missing.
    ASSERT_NE(read.getEndRecord(), nullptr);
    const ArrowRecord& back = *read.getEndRecord();
    EXPECT_EQ(back.getKind(), 13);
    EXPECT_EQ(back.getSize(), 40);
    EXPECT_EQ(back.getColor(), byLayerColor(rgbColor(1, 2, 3), false));
    EXPECT_EQ(back.getStyleValue(), 5);
    EXPECT_TRUE(back.getFlag());
    EXPECT_EQ(back.getStart().getTargetID().value(), 7u);
    EXPECT_EQ(back.getStart().getOwnerID().value(), objectId);
    EXPECT_EQ(back.getStart().getAnchorIndex(), 2);
    EXPECT_EQ(back.getStart().getOffset().length, 5.0);
    EXPECT_EQ(back.getStart().getOffset().dx, 0.6);
    EXPECT_EQ(back.getStart().getTargetFrame().length, 10.0);
    EXPECT_EQ(back.getEnd().getTargetID().value(), 9u);
    // The stored -1 comes back as no id and not as a very large one.
    EXPECT_TRUE(back.getEnd().getOwnerID().isNone());
    EXPECT_TRUE(back.getStart().hasManager());
    EXPECT_EQ(&back.getStart().getManager(), static_cast<managedDocument*>(&other));
    // The ids of the file are what the read objects answer.
    EXPECT_EQ(back.getStart().getID().value(), startId);
    EXPECT_EQ(read.getID().value(), objectId);
}

// Reads the record by itself, without an object around it. The rows lose one thing after the other
// as the version falls: the owner ids, the snap flags, both references, the style value. What a
// layout lacks must come out as the record's default.
TEST(CADObject, ArrowRecordsOfOlderFiles)
{
    struct Case {
        int32_t version;
        std::vector<uint8_t> bytes;
        int16_t kind;
        int16_t styleValue;
        bool flag;
        uint32_t startTarget;
        uint32_t startOwner;
        bool startSnaps;
    };
    // Expected wherever the layout has no field for the id, or has no references at all.
    constexpr uint32_t none = simpleID::kNone;
    // Targets 3 and 4 differ so that swapped references are noticed, since the end comes first in
    // the file. The flag byte 0xFF counts as true. In row 1030 the stored style value 0 becomes
    // -1, while 1061 keeps its 7. Snapping defaults to on, so the first two rows store 0 to prove
    // that the byte is read.
    const Case cases[] = {
        {1537,
         Bytes().i16(12).i16(80).u8(1).u8(0).u8(0).u8(0).i16(0)
             .reference(-1, -1, 3, 0, 0, 1, 0, 0, 1, 0, false)   // end
             .reference(-1, 6, 4, 0, 0, 1, 0, 0, 1, 0, false)    // start
             .u8(0xFF).get(),
         12, 0, true, 4, 6, false},
        {1235, // references without owner ids
         Bytes().i16(12).i16(80).u8(1).u8(0).u8(0).u8(0).i16(0)
             .i32(-1).i32(3).i32(0).f64(0).f64(1).f64(0).f64(0).f64(1).f64(0).u8(0)
             .i32(-1).i32(4).i32(0).f64(0).f64(1).f64(0).f64(0).f64(1).f64(0).u8(0)
             .u8(0).get(),
         12, 0, false, 4, none, false},
        {1068, // and without snap flags
         Bytes().i16(12).i16(80).u8(1).u8(0).u8(0).u8(0).i16(0)
             .i32(-1).i32(3).i32(0).f64(0).f64(1).f64(0).f64(0).f64(1).f64(0)
             .i32(-1).i32(4).i32(0).f64(0).f64(1).f64(0).f64(0).f64(1).f64(0)
             .u8(1).get(),
         12, 0, true, 4, none, true},
        {1061, Bytes().i16(12).i16(80).u8(1).u8(0).u8(0).u8(0).i16(7).get(), 12, 7, false, none, none, true},
        {1030, Bytes().i16(12).i16(80).u8(1).u8(0).u8(0).u8(0).i16(0).get(), 12, -1, false, none, none, true},
        // A colour setting with a fourth colour byte, and a one-byte style value.
        {899, Bytes().i16(12).i16(80).u8(1).u8(0).u8(0).u8(0).u8(0).u8(9).get(), 12, 9, false, none, none, true},
        {353, Bytes().i16(5).i16(80).u8(1).u8(0).u8(0).u8(0).u8(0).get(), 5, -1, false, none, none, true},
        {334, Bytes().i16(5).i16(80).u8(1).u8(0).u8(0).u8(0).u8(0).get(), 7, -1, false, none, none, true},
    };
    for (const Case& c : cases) {
        memoryBufferIOStream stream(c.bytes);
        stream.setVersion(c.version);
        ArrowRecord record;
        record.read(stream);
        // A record of 899 is one byte longer in its colour and one byte shorter in its style value
        // than one of 1030, so the lengths balance; there the values below tell whether both were
        // read right.
        EXPECT_EQ(stream.remaining(), 0u) << c.version;
        EXPECT_EQ(record.getKind(), c.kind) << c.version;
        EXPECT_EQ(record.getSize(), 80) << c.version;
        EXPECT_TRUE(record.getColor().isByLayer()) << c.version;
        EXPECT_EQ(record.getStyleValue(), c.styleValue) << c.version;
        EXPECT_EQ(record.getFlag(), c.flag) << c.version;
        EXPECT_EQ(record.getStart().getTargetID().value(), c.startTarget) << c.version;
        EXPECT_EQ(record.getStart().getOwnerID().value(), c.startOwner) << c.version;
        EXPECT_EQ(record.getStart().getSnapToVertex(), c.startSnaps) << c.version;
        // Below this version the file has no references, so there is no end target to compare.
        if (c.version >= 1062) {
            EXPECT_EQ(record.getEnd().getTargetID().value(), 3u) << c.version;
        }
    }

    // Old arrow kinds: 2 -> 3, 4 -> 5, 5 -> 7, 6 -> 8; 0, 1 and 255 stay.
    const int16_t kinds[][2] = {{2, 3}, {4, 5}, {5, 7}, {6, 8}, {254, 256}, {0, 0}, {1, 1}, {255, 255}};
    for (const auto& k : kinds) {
        // 254 goes up by two to 256, which no longer fits in a byte, while its neighbour 255 keeps
        // its number. Version 334 is the last one that is renumbered.
        EXPECT_EQ(renumberLegacyArrowKind(k[0], 334), k[1]) << k[0];
        // From 335 on the same numbers must pass through unchanged, or newer arrows would be moved
        // a second time.
        EXPECT_EQ(renumberLegacyArrowKind(k[0], 335), k[0]) << k[0];
    }
    // A new record: kind 11, five unit lengths, by layer, no style value.
    const ArrowRecord fresh;
    EXPECT_EQ(fresh.getKind(), 11);
    EXPECT_EQ(fresh.getSize(), 5 * gStepsPerInch);
    EXPECT_EQ(fresh.getStyleValue(), -1);
    EXPECT_FALSE(fresh.getFlag());
}

// Uses a reference outside of a document first, so that its own id is written as -1, and lets it
// join only after the bytes are compared.
TEST(CADObject, RelativeReferenceStreamForm)
{
    Document document;
    RelativeReference reference;
    reference.setOwnerID(simpleID(3));
    reference.setTargetID(simpleID(0x80000004u)); // stored without the new-id flag
    reference.setAnchorIndex(-2);
    reference.setOffset(Vector2(1.0, 0.0, 2.5));
    reference.setTargetFrame(Vector2(0.0, -1.0, 4.0));
    memoryBufferIOStream out;
    reference.writeIdentity(out);
    EXPECT_EQ(out.bytes(), Bytes().reference(-1, 3, 4, -2, 1.0, 0.0, 2.5, 0.0, -1.0, 4.0, true).get());
    EXPECT_EQ(out.bytes().size(), RelativeReference::kStoredSize);

    // A copy keeps the owner only when asked.
    reference.setDocument(document);
    // The second argument decides about the owner. An arrow record copied along with its object
    // uses the form without one, as CopiesAndAttributes shows, since the copy belongs to another
    // object than the source did.
    const RelativeReference withOwner(reference, true);
    const RelativeReference withoutOwner(reference, false);
    EXPECT_EQ(withOwner.getOwnerID().value(), 3u);
    EXPECT_TRUE(withoutOwner.getOwnerID().isNone());
    EXPECT_EQ(withoutOwner.getTargetID().value(), 4u);
    EXPECT_EQ(withoutOwner.getAnchorIndex(), -2);
    // The copy joins the document of its source, but under an id of its own, so the two can be
    // told apart there.
    EXPECT_TRUE(withoutOwner.hasManager());
    EXPECT_NE(withoutOwner.getID(), reference.getID());
}

TEST(CADObject, EdgeRecordsTravelWithTheirLine)
{
    // Reports go to the log while this lives, where they can be counted by their position in it.
    MessageModeGuard guard(kModeLogOnly);
    ProbeLine line;
    // A raw pointer, because setUtility hands the ownership to the line. It returns the record
    // that was there before, which the caller then has to delete; here there was none.
    auto* edge = new platEd();
    EXPECT_EQ(line.setUtility(edge), nullptr);
    EXPECT_EQ(line.getUtilityType(), utility::kPlatformEdge);
    // The back pointer must follow the owner: it is set when the line takes the record, points to
    // the new line after reading, and is cleared when the record is taken away.
    EXPECT_EQ(edge->getOwnerLine(), &line);
    EXPECT_EQ(edge->getOwnerFrameBox(), nullptr);

    FileLikeStream out;
    line.write(out);
    std::vector<uint8_t> expected =
        Bytes().i32(-1).i32(-1).i16(-1).u8(0).u8(0).u8(0).i16(-1).i32(-55).i16(1)
            .u8(0x30) // B7, and a record follows
            .u8(0x20).u8(0)
            .u8(1)    // present
            .get();
    // The edge record's own fields at their defaults: the two bytes, the rim
    // marker and height, the room beyond (-1), the wall (-1), the move-in
    // distance and an empty list of height segments.
    object_test::appendRecord(expected, 216, Bytes().u8(0).u8(0).i16(0).i16(0).i32(-1).i32(-1).f64(0.0).i32(0).get());
    EXPECT_EQ(out.bytes(), expected);

    // A line takes the record; an object that is neither a line nor a
    // framing member does not keep it.
    const size_t before = getMessagingSystem().recordCount();
    // The same bytes are read twice, into a line and into an object of another kind, so a
    // difference in the outcome comes from the receiver alone.
    FileLikeStream in(out.bytes());
    ProbeLine back;
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_NE(back.getUtility(), nullptr);
    EXPECT_NE(dynamic_cast<platEd*>(back.getUtility()), nullptr);
    EXPECT_EQ(back.getUtility()->getOwnerLine(), &back);

    FileLikeStream again(out.bytes());
    ProbeCad plain;
    plain.read(again);
    // The record is read to its end before it is dropped. Skipping it unread would leave the
    // stream in the middle of the data and spoil the next object.
    EXPECT_EQ(again.remaining(), 0u);
    EXPECT_EQ(plain.getUtility(), nullptr);
    // Dropping a record that the object cannot hold is normal and must not be reported, unlike a
    // record of the wrong class below.
    EXPECT_EQ(reportsSince(before).size(), 0u);

    // A record that is not an edge record is refused.
    std::vector<uint8_t> wrong = Bytes().i32(-1).i32(-1).i16(-1).u8(0).u8(0).u8(0).i16(-1).i32(-55).i16(1)
                                     .u8(0x30).u8(0x20).u8(0).u8(1).get();
    // Type 6 exists in the factory but is no edge record, as the list of other types in
    // TheClassesBuiltOnIt shows, so the object is made and then fails the check for its class.
    object_test::appendRecord(wrong, 6, {});
    FileLikeStream wrongIn(wrong);
    ProbeLine refused;
    refused.read(wrongIn);
    EXPECT_EQ(wrongIn.remaining(), 0u);
    EXPECT_EQ(refused.getUtility(), nullptr);
    EXPECT_EQ(countText(reportsSince(before), "tobj != NULL"), 1u);

    // Taking the record gives it up.
    utility* taken = line.takeUtility();
    EXPECT_EQ(taken, edge);
    EXPECT_EQ(taken->getOwnerObject(), nullptr);
    EXPECT_EQ(line.getUtilityType(), 0);
    // takeUtility gave the ownership back, so the line no longer deletes it.
    delete taken;
}

// In the 1027 layout a type byte and a 32-bit presence value close the CAD part, in place of a
// record in the stream. The object makes an empty record of that type by itself.
TEST(CADObject, EdgeRecordsOfOlderFiles)
{
    testing_support::InternalErrorsShown shown;
    MessageModeGuard guard(kModeLogOnly);
    struct Case {
        int type;
        // Zero means no record and any other value means there is one, so -8 counts as present.
        int32_t presence;
        int16_t expectedType; // 0: no record
        size_t unknownReports;
    };
    // The third row has a known type but no record and must stay silent. The last two ask for a
    // record that cannot be made: the object stays without one, and one report is written.
    const Case cases[] = {
        {7, 1, utility::kTreadEdge, 0},
        {1, -8, utility::kPlatformEdge, 0},
        {7, 0, 0, 0},
        {9, 1, 0, 1},             // no record class has this code
        {utility::kRoomLine, 1, 0, 1}, // nor this one, in this program
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = Bytes().zeros(40).i32(-1).i16(-1).u8(0).u8(0).u8(0).u8(0).u8(0)
                                               .i16(-1).i32(-55).u8(0x00).u8(0x20).u8(c.type).i32(c.presence)
                                               .get();
        memoryBufferIOStream stream(bytes);
        stream.setVersion(1027);
        // Other tests may have left entries in the log, so the position before the read is kept
        // and just the later ones are looked at.
        const size_t before = getMessagingSystem().recordCount();
        ProbeLine line;
        line.read(stream);
        EXPECT_EQ(stream.remaining(), 0u) << c.type;
        EXPECT_EQ(line.getUtilityType(), c.expectedType) << c.type;
        if (c.expectedType != 0) {
            EXPECT_EQ(line.getUtility()->getOwnerLine(), &line) << c.type;
        }
        const auto reports = reportsSince(before);
        EXPECT_EQ(countText(reports, "314002368"), c.unknownReports) << c.type;
        // The total is compared as well, so that a report with another text does not go unnoticed.
        EXPECT_EQ(reports.size(), c.unknownReports) << c.type;
    }
}

// Gives the source a value for each attribute that differs from a new object's, so that a field
// forgotten in copying shows. Copying makes a second object in the same document;
// copyAttributesFrom changes an existing one and leaves its identity alone.
TEST(CADObject, CopiesAndAttributes)
{
    Document document;
    ProbeLine source;
    source.setDocument(document);
    source.setPictureIndex(3);
    source.setLineStyle(2);
    source.setLineWeight(5);
    source.setLayerId(14);
    source.setLayerNumber(0);
    source.setByLayerColor(byLayerColor(rgbColor(9, 8, 7), false));
    source.setShowLength(true);
    source.setExclusiveMarkB(true);
    // The present flags are combined with the new ones because setFlags takes the whole byte.
    source.setFlags(source.getFlags() | CADObject::kFlagA5 | CADObject::kGableLine);
    auto* edge = new ProbeEdge();
    // Deletes the record that was replaced; it is null here, which delete allows.
    delete source.setUtility(edge);
    source.makeEndRecord();
    source.getEndRecord()->setKind(14);
    // Given an owner so that the copy can be seen to drop it. A copied reference that kept it
    // would still name the source.
    source.getEndRecord()->getStart().setOwnerID(source.getID());

    const ProbeLine copy(source);
    // In no list, under an id of its own in the same document.
    EXPECT_EQ(copy.getPictureIndex(), -1);
    EXPECT_EQ(copy.getPicture(), nullptr);
    // getManager below needs a document, so the test stops if the copy has not joined one.
    ASSERT_TRUE(copy.hasManager());
    EXPECT_EQ(&copy.getManager(), static_cast<managedDocument*>(&document));
    EXPECT_NE(copy.getID(), source.getID());
    // The same attributes and flags.
    EXPECT_EQ(copy.getLineStyle(), 2);
    EXPECT_EQ(copy.getLineWeight(), 5);
    EXPECT_EQ(copy.getEffectiveLayerId().value(), 14);
    EXPECT_EQ(copy.getLayerNumber(), 0);
    EXPECT_EQ(copy.getByLayerColor(), source.getByLayerColor());
    EXPECT_EQ(copy.getFlags(), source.getFlags());
    EXPECT_EQ(copy.getFlags2(), source.getFlags2());
    // Its own edge record, pointing back at the copy.
    ASSERT_NE(copy.getUtility(), nullptr);
    // Two objects sharing one record would both delete it, so the copy must have another one, and
    // the source's record must still point to the source.
    EXPECT_NE(copy.getUtility(), edge);
    EXPECT_EQ(copy.getUtility()->getOwnerLine(), &copy);
    EXPECT_EQ(edge->getOwnerLine(), &source);
    // Its own arrow record, whose references have no owner.
    ASSERT_NE(copy.getEndRecord(), nullptr);
    EXPECT_NE(copy.getEndRecord(), source.getEndRecord());
    EXPECT_EQ(copy.getEndRecord()->getKind(), 14);
    EXPECT_TRUE(copy.getEndRecord()->getStart().getOwnerID().isNone());

    // Copying the attributes onto another object.
    ProbeLine target;
    // The source carries mark B. Setting A here proves that the flags are replaced and not
    // combined, which would leave both exclusive marks on.
    target.setExclusiveMarkA(true);
    target.copyAttributesFrom(source);
    EXPECT_EQ(target.getLineStyle(), 2);
    EXPECT_EQ(target.getFlags(), source.getFlags());
    EXPECT_EQ(target.getFlags2(), source.getFlags2());
    EXPECT_FALSE(target.getExclusiveMarkA());
    ASSERT_NE(target.getUtility(), nullptr);
    EXPECT_EQ(target.getUtility()->getOwnerLine(), &target);
    ASSERT_NE(target.getEndRecord(), nullptr);
    // The target was in no document and stays in none: attributes and records are copied, the
    // identity is not.
    EXPECT_FALSE(target.hasManager());

    // Dropping the arrow record clears the flag.
    target.dropEndRecord();
    EXPECT_EQ(target.getEndRecord(), nullptr);
    EXPECT_EQ(target.getFlags() & CADObject::kHasArrows, 0);
}

TEST(CADObject, IdentityChangesReachTheRecords)
{
    Document document;
    ProbeCad object;
    auto* edge = new ProbeEdge();
    // The object owns the probe record from here on; the plain pointer is kept to read its
    // counters while the object lives.
    delete object.setUtility(edge);
    object.makeEndRecord();
    // The opposite order to ArrowRecordStreamForm: the record exists first and has no ids until
    // its object joins.
    EXPECT_FALSE(object.getEndRecord()->getStart().hasManager());

    object.setDocument(document);
    // Joining must reach both references and the edge record. One left out would have no id to be
    // written or found under.
    EXPECT_TRUE(object.getEndRecord()->getStart().hasManager());
    EXPECT_TRUE(object.getEndRecord()->getEnd().hasManager());
    EXPECT_EQ(edge->joined, static_cast<managedDocument*>(&document));

    object.releaseIdentity();
    EXPECT_FALSE(object.hasManager());
    EXPECT_FALSE(object.getEndRecord()->getStart().hasManager());
    EXPECT_FALSE(object.getEndRecord()->getEnd().hasManager());
    // Exactly one call, so the release is neither left out nor passed on twice.
    EXPECT_EQ(edge->releases, 1);
}

// Asks for the same values in two ways, through the object's getters and through resolvePenValues,
// which the pen is made from, and expects them to agree.
TEST(CADObject, ByLayerAnswersComeFromTheLayerSet)
{
    GroupOwner owner;
    owner.layer(12)->setLineStyle(4);
    owner.layer(12)->setLineWeight(9);
    owner.layer(12)->setColor(rgbColor(0, 128, 255));
    // Layer 0 gets values different from those of layer 12, so the answer tells which of the two
    // was used.
    owner.layer(0)->setLineStyle(6);
    owner.layer(0)->setLineWeight(3);
    owner.layer(0)->setColor(rgbColor(200, 0, 0));
    testing_support::PlainDrawingContext context(&owner.mGroup);

    struct Case {
        const char* name;
        int32_t layer;
        // Style and weight are what the object stores, with -1 for the layer's value; the three
        // draw fields are what must come out. Style 0 is a real style: in the last row it stays 0,
        // while the weight -1 becomes 3.
        int16_t style;
        int16_t weight;
        bool byLayer;
        int32_t drawStyle;
        int32_t drawWeight;
        rgbColor drawColour;
    };
    const Case cases[] = {
        {"all from layer 12", 12, -1, -1, true, 4, 9, rgbColor(0, 128, 255)},
        {"own values on layer 12", 12, 2, 7, false, 2, 7, rgbColor(1, 1, 1)},
        // -55 follows the type's default layer, layer 0 for these objects.
        {"the type's default layer", -55, -1, -1, true, 6, 3, rgbColor(200, 0, 0)},
        {"own style, the layer's weight", -55, 0, -1, false, 0, 3, rgbColor(1, 1, 1)},
    };
    for (const Case& c : cases) {
        ProbeCad object;
        object.setLayerId(c.layer);
        object.setLineStyle(c.style);
        object.setLineWeight(c.weight);
        object.setByLayerColor(byLayerColor(rgbColor(1, 1, 1), c.byLayer));
        EXPECT_EQ(object.getDrawLineStyle(context), c.drawStyle) << c.name;
        EXPECT_EQ(object.getLineStyleFor(&owner), c.drawStyle) << c.name;
        EXPECT_EQ(object.getDrawLineWeight(&context, true), c.drawWeight) << c.name;
        // With false the stored weight comes back as it is, even when it is -1.
        EXPECT_EQ(object.getDrawLineWeight(&context, false), c.weight) << c.name;
        EXPECT_EQ(object.getDrawColor(context), c.drawColour) << c.name;
        const PenValues pen = resolvePenValues(object.getLineSettings(), *context.getLayerSpecConst(
                                                                               object.getEffectiveLayerId()),
                                               2.0);
        EXPECT_EQ(pen.style, c.drawStyle) << c.name;
        EXPECT_EQ(pen.weight, c.drawWeight) << c.name;
        EXPECT_EQ(pen.colour, c.drawColour) << c.name;
        // The scale depends on neither the object nor the layer and is handed through.
        EXPECT_EQ(pen.scale, 2.0) << c.name;
    }

    // Without a layer source: an internal error and the fallback values.
    testing_support::InternalErrorsShown shown;
    MessageModeGuard guard(kModeLogOnly);
    const size_t before = getMessagingSystem().recordCount();
    ProbeCad loose;
    EXPECT_EQ(loose.getLineStyleFor(nullptr), 0);
    // The default weight is -1 and there is no layer to ask, so the answer is 1, the thinnest pen
    // used in these tests, along with a report.
    EXPECT_EQ(loose.getDrawLineWeight(nullptr, true), 1);
    loose.setLineStyle(5);
    // An own style needs no layer, so a missing source goes unreported; that is why two reports
    // are expected after three questions.
    EXPECT_EQ(loose.getLineStyleFor(nullptr), 5);
    const auto reports = reportsSince(before);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].text.find("314020207"), std::string::npos) << reports[0].text;
    EXPECT_NE(reports[1].text.find("314020210"), std::string::npos) << reports[1].text;
    EXPECT_EQ(reports[1].file, "CadObj");
}

// Checks the decision alone, without a context. If the wanted pen equals the remembered one and
// the context holds a pen, that pen stays, even for pens per call. Otherwise pens per call, text
// and special output get a scoped pen, and everything else installs a new one.
TEST(CADObject, PenChoice)
{
    PenValues red;
    red.layer = 3;
    red.weight = 5;
    red.colour = rgbColor(255, 0, 0);
    PenValues blue = red;
    blue.colour = rgbColor(0, 0, 255);
    PenCache made;
    made.valid = true;
    made.last = red;
    // The state after a context has answered that it shows no weights: the remembered pen then has
    // weight 1, whatever the object asked for.
    PenCache thin = made;
    thin.weightsShown = false;
    thin.last.weight = 1;

    struct Case {
        const char* name;
        PenValues wanted;
        PenContextModes modes;
        bool notText;
        PenCache cache;
        PenAction action;
        int32_t weight;
        bool weightsShown;
    };
    // The three modes are, in order: the context holds a pen, it takes pens per call, special
    // output is on. In the ninth case the wanted weight 5 is lowered to 1 and so matches the thin
    // pen. In the tenth, special output brings the weight back to 5; it no longer matches 1, and a
    // scoped pen is needed.
    const Case cases[] = {
        {"the installed pen fits", red, {true, false, false}, true, made, PenAction::KeepInstalled, 5, true},
        {"the installed pen fits, pens per call", red, {true, true, false}, true, made, PenAction::KeepInstalled, 5, true},
        {"no pen made yet", red, {false, false, false}, true, PenCache{}, PenAction::Install, 5, true},
        {"the context holds no pen object", red, {false, false, false}, true, made, PenAction::Install, 5, true},
        {"another colour", blue, {true, false, false}, true, made, PenAction::Install, 5, true},
        {"another colour, pens per call", blue, {true, true, false}, true, made, PenAction::Scoped, 5, true},
        {"text", blue, {true, false, false}, false, made, PenAction::Scoped, 5, true},
        {"special output", blue, {true, false, true}, true, made, PenAction::Scoped, 5, true},
        {"weights not shown: thin, and the thin pen fits", red, {true, false, false}, true, thin, PenAction::KeepInstalled, 1, false},
        {"special output shows weights", red, {true, false, true}, true, thin, PenAction::Scoped, 5, true},
    };
    for (const Case& c : cases) {
        const PenChoice choice = choosePen(c.wanted, c.modes, c.notText, c.cache);
        EXPECT_EQ(choice.action, c.action) << c.name;
        // The weight is taken from the choice, since it may be lower than the one that was asked
        // for.
        EXPECT_EQ(choice.values.weight, c.weight) << c.name;
        EXPECT_EQ(choice.values.colour, c.wanted.colour) << c.name;
        EXPECT_EQ(choice.weightsShown, c.weightsShown) << c.name;
    }

    PenCache cache;
    // With weights not shown, red's weight 5 is remembered as 1. Keeping 5 would make the next
    // comparison fail and lead to a new pen for each object.
    rememberInstalledPen(cache, red, false);
    EXPECT_TRUE(cache.valid);
    EXPECT_FALSE(cache.weightsShown);
    EXPECT_EQ(cache.last.weight, 1);
    rememberInstalledPen(cache, red, true);
    EXPECT_EQ(cache.last, red);
}

TEST(CADObject, DrawsWithThePenOfItsSettings)
{
    // The cache belongs to the whole program, so a pen remembered from other drawing could make
    // the first object here skip its install. It is emptied again at the end for the same reason.
    getProgramPenCache() = PenCache{};
    GroupOwner owner;
    owner.layer(12)->setLineStyle(4);
    owner.layer(12)->setLineWeight(9);
    owner.layer(12)->setColor(rgbColor(0, 128, 255));
    CountingContext context(&owner.mGroup);
    // Differs from 1 so that the pen's scale can be seen to come from the context.
    context.setLineScale(0.5);

    ProbeCad first;
    first.setLayerId(12);
    ProbeCad same;
    same.setLayerId(12);
    ProbeCad other;
    other.setLayerId(12);
    other.setLineWeight(2);
    other.setByLayerColor(byLayerColor(rgbColor(5, 5, 5), false));

    // Consecutive objects with the same pen share one pen object.
    first.draw(context);
    same.draw(context);
    // The second object wants the pen that is already in place and draws with it, without a new
    // one being made.
    EXPECT_EQ(context.installs, 1);
    ASSERT_EQ(first.pens.size(), 1u);
    EXPECT_EQ(first.pens[0].weight, 9);
    EXPECT_EQ(first.pens[0].style, 4);
    EXPECT_EQ(first.pens[0].colour, rgbColor(0, 128, 255));
    EXPECT_EQ(first.pens[0].scale, 0.5);
    EXPECT_EQ(same.pens[0], first.pens[0]);
    other.draw(context);
    EXPECT_EQ(context.installs, 2);
    EXPECT_EQ(other.pens[0].weight, 2);
    EXPECT_EQ(other.pens[0].colour, rgbColor(5, 5, 5));

    // A context that wants a pen per call gets it around the object only.
    context.setTakesPensPerCall(true);
    // The other object's pen is installed at this point, so this one does not match and gets a
    // scoped pen. The count stays at 2 and the other pen is back in place afterwards.
    first.draw(context);
    EXPECT_EQ(context.installs, 2);
    EXPECT_EQ(first.pens.back().weight, 9);
    ASSERT_TRUE(context.getCurrentPen().has_value());
    EXPECT_EQ(*context.getCurrentPen(), other.pens[0]);
    context.setTakesPensPerCall(false);

    // Text selects its pen for itself.
    ProbeCad text;
    text.setLayerId(12);
    text.notText = false;
    text.draw(context);
    // Text that needs a different pen gets it for the duration of its own drawing, so the count
    // does not rise.
    EXPECT_EQ(context.installs, 2);
    EXPECT_EQ(text.pens[0].weight, 9);

    // In layer-pen mode the layer alone decides.
    context.setLayerPenMode(true);
    other.draw(context);
    // Its own weight 2 and colour are set aside, so its pen equals that of the object which takes
    // everything from layer 12. The pen installed earlier is in place again afterwards.
    EXPECT_EQ(other.pens.back(), first.pens[0]);
    EXPECT_EQ(*context.getCurrentPen(), other.pens[0]);
    context.setLayerPenMode(false);

    // After a context said that it shows no weights, weights are ignored
    // until the special output mode asks for them.
    CountingContext thin(&owner.mGroup);
    thin.setShowsLineWeights(false);
    ProbeCad heavy;
    heavy.setLayerId(12);
    heavy.setLineWeight(6);
    heavy.setLineStyle(1);
    heavy.draw(thin);
    EXPECT_EQ(thin.installs, 1);
    EXPECT_FALSE(getProgramPenCache().weightsShown);
    EXPECT_EQ(getProgramPenCache().last.weight, 1);
    ProbeCad heavier;
    heavier.setLayerId(12);
    heavier.setLineWeight(8);
    heavier.setLineStyle(1);
    // Weights 6 and 8 both count as 1 in this context, so the two objects want the same pen and
    // the second one makes none.
    heavier.draw(thin);
    EXPECT_EQ(thin.installs, 1);
    EXPECT_EQ(heavier.pens[0], heavy.pens[0]);
    thin.setSpecialOutputMode(true);
    heavier.draw(thin);
    EXPECT_EQ(thin.installs, 1);
    EXPECT_EQ(heavier.pens[1].weight, 8);
    // Special output changes the remembered state back to showing weights, although the pen itself
    // was only scoped.
    EXPECT_TRUE(getProgramPenCache().weightsShown);
    getProgramPenCache() = PenCache{};
}

namespace {

// Takes CAD objects in both forms, const and not, and no derived class. The string tells which of
// the two overloads was reached.
class CadVisitor : public BaseVisitor, public Visitor<CADObject, void>, public Visitor<const CADObject, void> {
public:
    bool visit(CADObject&) override
    {
        seen = "CADObject";
        return true;
    }
    bool visit(const CADObject&) override
    {
        seen = "const CADObject";
        return true;
    }
    std::string seen;
};

// Names the edge record base and the root class but not CADObject, so a CAD object has to fall
// through to the root.
class EdgeVisitor : public BaseVisitor, public Visitor<utility, void>, public Visitor<lobject, void> {
public:
    bool visit(utility&) override
    {
        seen = "utility";
        return true;
    }
    bool visit(lobject&) override
    {
        seen = "lobject";
        return true;
    }
    std::string seen;
};

} // namespace

TEST(CADObject, VisitorsWithoutTheLineClassSeeACadObject)
{
    Line line;
    cirArc arc;
    polyLine outline;
    CadVisitor visitor;
    for (lobject* object : std::initializer_list<lobject*>{&line, &arc, &outline}) {
        // Emptied before each call; otherwise an answer left from the object before could pass for
        // a new one.
        visitor.seen.clear();
        EXPECT_TRUE(object->accept(visitor));
        EXPECT_EQ(visitor.seen, "CADObject") << typeid(*object).name();
        visitor.seen.clear();
        // The cast selects the const form of accept, which must lead to the const overload of
        // visit.
        EXPECT_TRUE(static_cast<const lobject*>(object)->accept(visitor));
        EXPECT_EQ(visitor.seen, "const CADObject");
    }
    // Objects that are no CAD objects are not visited as one.
    std::unique_ptr<lobject> wall(createObject(6, nullptr));
    visitor.seen.clear();
    // accept answers true although no visit took place, so its result does not tell whether the
    // visitor was called; the empty string does.
    EXPECT_TRUE(wall->accept(visitor));
    EXPECT_EQ(visitor.seen, "");

    EdgeVisitor edges;
    treadEdge tread;
    EXPECT_TRUE(tread.accept(edges));
    EXPECT_EQ(edges.seen, "utility");
    EXPECT_TRUE(line.accept(edges));
    // The nearest class that the visitor knows is used: the tread edge stops at utility, while the
    // line passes CADObject, unknown here, and ends at lobject.
    EXPECT_EQ(edges.seen, "lobject");
}

// Checks the factory's record types against three groups: CAD objects, edge records and the rest.
// A class moved to another base has to move to another list here.
TEST(CADObject, TheClassesBuiltOnIt)
{
    // CAD objects, edge records and other objects among the factory's classes.
    const int16_t cadTypes[] = {31, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42, 44, 47, 48, 49, 50, 52, 53, 63, 64,
                                65, 68, 74, 75, 95, 97, 108, 109, 110, 196, 197, 201, 202, 203, 205, 209, 246,
                                249, 251, 255, 260, 261, 263, 269, 271, 273, 274, 277, 281, 283, 287, 289, 290,
                                291, 292, 295, 296, 297, 25, 27, 67};
    // Pairs the number in the stream with the number an object answers as its edge type. The
    // second series has gaps; 9, for one, stands for no class, which EdgeRecordsOfOlderFiles uses.
    const struct {
        int16_t recordType;
        int16_t utilityType;
    } edgeTypes[] = {{216, 1}, {220, 3}, {225, 4}, {226, 5}, {262, 6}, {279, 7}, {280, 8}, {230, 11}, {250, 12}};
    const int16_t otherTypes[] = {4, 6, 9, 10, 15, 21, 23, 24, 29, 57, 59, 93, 218, 293};

    Document document;
    for (int16_t type : cadTypes) {
        std::unique_ptr<lobject> object(createObject(type, &document));
        // The cast looks at the real base class and isCADObject at the object's own answer; code
        // may rely on either, so both have to agree.
        EXPECT_NE(dynamic_cast<CADObject*>(object.get()), nullptr) << type;
        EXPECT_TRUE(object->isCADObject()) << type;
    }
    for (const auto& edge : edgeTypes) {
        std::unique_ptr<lobject> object(createObject(edge.recordType, &document));
        auto* record = dynamic_cast<utility*>(object.get());
        ASSERT_NE(record, nullptr) << edge.recordType;
        EXPECT_EQ(record->getUtilityType(), edge.utilityType) << edge.recordType;
        EXPECT_EQ(utility::recordTypeOf(edge.utilityType), edge.recordType);
        // makeOfType hands over a new record that the caller owns. Going from type to number and
        // back through it proves that both directions of the mapping fit.
        std::unique_ptr<utility> made(utility::makeOfType(edge.utilityType));
        ASSERT_NE(made, nullptr) << edge.utilityType;
        EXPECT_EQ(made->getRecordType(), edge.recordType);
    }
    for (int16_t type : otherTypes) {
        std::unique_ptr<lobject> object(createObject(type, &document));
        EXPECT_EQ(dynamic_cast<CADObject*>(object.get()), nullptr) << type;
        EXPECT_EQ(dynamic_cast<utility*>(object.get()), nullptr) << type;
        EXPECT_FALSE(object->isCADObject()) << type;
    }
}

// --- The box line ---------------------------------------------------------------------

namespace {

// A box whose axis a test sets.
// A line that moves and scales its segment, as the geometry classes do.
class MovableLine : public Line {
public:
    explicit MovableLine(const pvector& segment) : Line(segment) {}
    // Both ends are worked out before the segment is replaced, since the getters read the segment
    // itself. The height of the offset is not used.
    void move(const Location3& offset) override
    {
        const Location2 start(getStart().x + offset.x, getStart().y + offset.y);
        const Location2 end(getEndPoint(ENDV).x + offset.x, getEndPoint(ENDV).y + offset.y);
        setPvector(pvector(start, end));
    }
    void scale(const Location2& centre, double sx, double sy) override
    {
        // Scales the distance from the centre on each axis by itself: with centre (0, 0) and
        // factor 2.5, (4, -2) goes to (10, -5). The centre itself stays where it is.
        const auto about = [&](const Location2& p) {
            return Location2(centre.x + (p.x - centre.x) * sx, centre.y + (p.y - centre.y) * sy);
        };
        setPvector(pvector(about(getStart()), about(getEndPoint(ENDV))));
    }
};

// Compares within 1e-12 to allow for rounding in computed points. The text names the check, as a
// failure is reported from inside this helper.
void expectNear(const Location2& actual, const Location2& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-12) << what;
}

} // namespace

TEST(CADObjectBoxLine, PositionEdgeBoundsAndPositionsAreThoseOfTheBoxLine)
{
    struct Case {
        std::string what;
        // Returns the base type, so that all questions below go through CADObject's interface.
        std::function<std::unique_ptr<CADObject>(const pvector&)> make;
    };
    const Case kinds[] = {
        {"line", [](const pvector& s) { return std::make_unique<Line>(s); }},
        // Arcs (placed at their centre) and boxes (measured by their
        // rectangle) answer with their own geometry; tests/cad checks them.
    };
    struct Segment {
        Location2 start, end, middle;
        double minX, minY, maxX, maxY;
    };
    // The second segment runs to the left and upwards, so its smallest x comes from the end and
    // its smallest y from the start. The third has no length and must still give valid bounds and
    // a middle.
    const Segment segments[] = {
        {{9, 4}, {11, 4}, {10, 4}, 9, 4, 11, 4},
        {{3, -2}, {-1, 6}, {1, 2}, -1, -2, 3, 6},
        {{5, 5}, {5, 5}, {5, 5}, 5, 5, 5, 5},
    };
    for (const Case& kind : kinds) {
        for (const Segment& s : segments) {
            const std::unique_ptr<CADObject> object = kind.make(pvector(s.start, s.end));
            expectNear(object->getPosition(), s.middle, kind.what + " position");

            const pvector edge = object->getEdgeBox(0);
            expectNear(edge.getStart(), s.start, kind.what + " edge start");
            expectNear(edge.getEndPoint(ENDV), s.end, kind.what + " edge end");
            // The side taken in reverse begins where the segment ends.
            const pvector reversed = object->getSide(true);
            expectNear(reversed.getStart(), s.end, kind.what + " reversed side");

            BoundingBox bounds;
            object->addToBounds(nullptr, bounds);
            ASSERT_TRUE(bounds.isValid()) << kind.what;
            EXPECT_EQ(bounds.minX, s.minX) << kind.what;
            EXPECT_EQ(bounds.minY, s.minY) << kind.what;
            EXPECT_EQ(bounds.maxX, s.maxX) << kind.what;
            EXPECT_EQ(bounds.maxY, s.maxY) << kind.what;
            // The line is flat, so it adds no height to the box, and z must be set to 0 and not
            // left as it was.
            EXPECT_EQ(bounds.minZ, 0.0) << kind.what;
            EXPECT_EQ(bounds.maxZ, 0.0) << kind.what;

            std::vector<Location2> points;
            object->addPositionTo(points);
            // Three points are expected in a fixed order, middle, start and end; the test stops on
            // another count, as the lines below index into the list.
            ASSERT_EQ(points.size(), 3u) << kind.what;
            expectNear(points[0], s.middle, kind.what + " first position");
            expectNear(points[1], s.start, kind.what + " second position");
            expectNear(points[2], s.end, kind.what + " third position");
        }
    }
}

TEST(CADObjectBoxLine, AGroupOfTwoLinesSitsBetweenThem)
{
    Group group;
    group.addMember(std::make_unique<Line>(pvector(Location2(-1, 0), Location2(1, 0))));
    group.addMember(std::make_unique<Line>(pvector(Location2(9, 4), Location2(11, 4))));
    // The middles of the lines are (0, 0) and (10, 4), which gives (5, 2) between them. The centre
    // of the common bounds is the same point, so this case does not tell the two ways apart.
    expectNear(group.getPosition(), Location2(5, 2), "group");
    BoundingBox bounds;
    group.addToBounds(nullptr, bounds);
    EXPECT_EQ(bounds.minX, -1.0);
    EXPECT_EQ(bounds.maxX, 11.0);
    EXPECT_EQ(bounds.minY, 0.0);
    EXPECT_EQ(bounds.maxY, 4.0);
}

TEST(CADObjectBoxLine, OffsettingMovesAcrossToTheLeftOfTheLine)
{
    struct Case {
        Location2 start, end;
        double distance;
        Location2 movedStart;
    };
    // Left is the direction turned by a quarter counterclockwise. In the last case the direction
    // is (-0.6, -0.8), so left is (0.8, -0.6); five times that is (4, -3), and (4, 4) moves to (8,
    // 1). A negative distance goes to the right.
    const Case cases[] = {
        {{0, 0}, {10, 0}, 2.0, {0, 2}},
        {{0, 0}, {10, 0}, -2.0, {0, -2}},
        {{0, 0}, {0, 10}, 3.0, {-3, 0}},
        {{4, 4}, {1, 0}, 5.0, {8, 1}},
    };
    for (const Case& c : cases) {
        MovableLine line(pvector(c.start, c.end));
        // Taken before the move, to show that both ends went the same way.
        const double length = line.getLength();
        EXPECT_TRUE(line.offsetEdge(0, c.distance));
        expectNear(line.getStart(), c.movedStart, "offset start");
        EXPECT_NEAR(line.getLength(), length, 1e-12) << "the line only moves";
    }
}

TEST(CADObjectBoxLine, SizeIndexScalesAboutTheOriginByInchesAndCentimetres)
{
    struct Case {
        int16_t index;
        double factor;
    };
    // The factors undo each other, as 2.5 times 0.4 is 1. Index 1 takes (6, 8) to (15, 20) and
    // index 0 takes it to (2.4, 3.2).
    const Case cases[] = {{1, 2.5}, {0, 0.4}};
    for (const Case& c : cases) {
        // A new line for each index, since scaling the same one twice would bring it back to where
        // it began. It lies off the origin, so a wrong centre would show.
        MovableLine line(pvector(Location2(4, -2), Location2(6, 8)));
        line.setSizeIndex(c.index);
        expectNear(line.getStart(), Location2(4 * c.factor, -2 * c.factor), "size start");
        expectNear(line.getEndPoint(ENDV), Location2(6 * c.factor, 8 * c.factor), "size end");
    }
}
