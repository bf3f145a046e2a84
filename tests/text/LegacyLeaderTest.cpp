// The old leader record of texts of older files: its layout in each version,
// where a leader leaves its text, the leaders made arrow lines (straight or
// bent at their knee), and a text of such a file read whole with its
// leaders handed to the plan being read.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/ByteBuilder.h"
#include "common/CadBlockBytes.h"
#include "common/EmptyPartBytes.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "model/LayerID.h"
#include "text/arrowObj.h"
#include "text/callout.h"
#include "text/textObj.h"

using testing_support::ByteBuilder;
using testing_support::emptyPartAt;

namespace {

// The record as a version stores it: points (doubles from 900, floats
// before, each arrow's end then its middle point), flags, count and the
// fields the version holds.
struct RecordValues {
    Location2 tips[2] = {Location2(10.0, 20.0), Location2(30.0, 40.0)};
    Location2 knees[2] = {Location2(5.0, 6.0), Location2(7.0, 8.0)};
    int16_t straight[2] = {0, 1};
    int16_t count = 2;
    int16_t flag = 3;
    int16_t style = 5;
    int16_t size = 64;
    int16_t setting = 0;
};

// Two leaders: the first straight, the second bent at its knee.
RecordValues straightAndBent(const Location2& tip0, const Location2& knee0, const Location2& tip1,
                             const Location2& knee1)
{
    RecordValues values;
    values.count = 2;
    values.straight[0] = 1;
    values.straight[1] = 0;
    values.tips[0] = tip0;
    values.knees[0] = knee0;
    values.tips[1] = tip1;
    values.knees[1] = knee1;
    return values;
}

std::vector<uint8_t> recordBytes(int32_t v, const RecordValues& r)
{
    ByteBuilder b;
    if (v >= 900) {
        for (const Location2& p : {r.tips[0], r.tips[1], r.knees[0], r.knees[1]}) {
            b.f64(p.x).f64(p.y);
        }
    } else {
        for (int i = 0; i < 2; ++i) {
            b.f32(float(r.tips[i].x)).f32(float(r.tips[i].y)).f32(float(r.knees[i].x)).f32(float(r.knees[i].y));
        }
    }
    b.i16(r.straight[0]).i16(r.straight[1]).i16(r.count);
    if (v >= 131) {
        b.i16(r.flag);
    }
    if (v >= 167) {
        b.i16(r.style).i16(r.size);
        if (v >= 332) {
            // By layer, blue, with the spare byte of the older colours.
            b.u8(0x01).u8(0).u8(0).u8(255);
            if (v < kVersionColorThreeBytes) {
                b.u8(0);
            }
        } else {
            b.i16(255);
        }
    }
    if (v >= 357) {
        b.i16(r.setting);
    }
    return b.get();
}

arrowObj readRecord(int32_t v, const RecordValues& values, uint64_t& left);

} // namespace

// The record of the values, as read.
static arrowObj recordOf(const RecordValues& values, int32_t v)
{
    uint64_t left = 0;
    return readRecord(v, values, left);
}

namespace {

arrowObj readRecord(int32_t v, const RecordValues& values, uint64_t& left)
{
    std::vector<uint8_t> bytes = recordBytes(v, values);
    bytes.push_back(0x5A);
    Dyn_BuffIOStream in(bytes, v, 0);
    arrowObj record;
    record.read(in, v);
    left = in.remaining();
    return record;
}

// A text 40 wide and 10 long whose axis runs down the plan from (100, 100):
// its baseline runs along +x, its middle at (100, 95).
textObj textAcross()
{
    textObj text(nullptr);
    text.setTextSize(10.0);
    text.setWidth(40.0);
    text.setAxis(pvector(Location2(100.0, 100.0), Vector2(0.0, -1.0, 10.0)));
    return text;
}

// A text of the version with no tab stops (the box part, the old text
// header, the words, stops and justification), its leader record, then the
// rest of the text: hyperlink, flag byte and margins.
std::vector<uint8_t> oldTextBytes(int32_t v, const std::string& words, const RecordValues& values)
{
    textObj prototype(nullptr);
    ByteBuilder text;
    text.append(emptyPartAt(v, [&prototype](baseIOStream& s) { prototype.BoxInterface::read(s); }));
    text.f64(10.0).str("Arial").u8(0x10).u8(0);
    text.str(words).u32(0).i32(0);
    text.append(recordBytes(v, values));
    text.str("").u8(0).f64(1.0).f64(2.0).f64(3.0).f64(4.0);
    return text.get();
}

} // namespace

TEST(LegacyLeaderRecord, EachVersionReadsItsOwnFields)
{
    struct Case {
        int32_t version;
        int16_t style;
        int16_t size;
        int16_t flag;
        int16_t setting;
        bool colourRecord;
    };
    RecordValues values;
    const Case cases[] = {
        // Before 137 no flag value, before 172 style 8 and size 50, up to
        // 334 styles renumbered (8 becomes 10, 5 becomes 7), before 357 no
        // setting, before 1031 a setting of 0 is none.
        {130, 10, 50, 0, -1, false},
        {150, 10, 50, 3, -1, false},
        {300, 7, 64, 3, -1, false},
        {500, 5, 64, 3, -1, true},
        {1000, 5, 64, 3, -1, true},
        {1040, 5, 64, 3, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        uint64_t left = 0;
        const arrowObj record = readRecord(c.version, values, left);
        EXPECT_EQ(left, 1u) << "the record ends where its fields do";
        EXPECT_EQ(record.tipAt(0), values.tips[0]);
        EXPECT_EQ(record.tipAt(1), values.tips[1]);
        EXPECT_EQ(record.kneeAt(0), values.knees[0]);
        EXPECT_EQ(record.kneeAt(1), values.knees[1]);
        EXPECT_FALSE(record.isStraight(0));
        EXPECT_TRUE(record.isStraight(1));
        EXPECT_EQ(record.getCount(), 2);
        EXPECT_EQ(record.getStyle(), c.style);
        EXPECT_EQ(record.getSize(), c.size);
        EXPECT_EQ(record.getFlagValue(), c.flag);
        EXPECT_EQ(record.getLeaderSetting(), c.setting);
        EXPECT_EQ(record.getColor().colour.blue, c.colourRecord ? 255 : 0);
    }
    // Styles 2 to 4 move up by one, those above 4 by two, up to 334.
    for (const auto& [stored, read] : {std::pair<int16_t, int16_t>{2, 3}, {4, 5}, {5, 7}, {1, 1}, {255, 255}}) {
        values.style = stored;
        uint64_t left = 0;
        EXPECT_EQ(readRecord(300, values, left).getStyle(), read) << stored;
    }
    // A record cut short is refused by the stream.
    std::vector<uint8_t> cut = recordBytes(1000, RecordValues{});
    cut.resize(cut.size() - 3);
    Dyn_BuffIOStream in(cut, 1000, 0);
    arrowObj record;
    EXPECT_THROW(record.read(in, 1000), baseIOStream::exception);
}

TEST(LegacyLeaderRecord, ALeaderLeavesItsTextAtTheSideOrEndItsPointLiesBy)
{
    const textObj text = textAcross();
    struct Case {
        Location2 point;
        Location2 anchor;
    };
    // Beyond the left or right side: the middle of that side; between them,
    // the top end of the axis above the middle, the bottom end below it.
    const Case cases[] = {
        {Location2(40.0, 95.0), Location2(80.0, 95.0)},
        {Location2(150.0, 200.0), Location2(120.0, 95.0)},
        {Location2(110.0, 200.0), Location2(100.0, 100.0)},
        {Location2(90.0, 0.0), Location2(100.0, 90.0)},
    };
    for (const Case& c : cases) {
        arrowObj record;
        record.setStraight(0, true);
        record.setTip(0, c.point);
        const Location2 anchor = text.getArrowAnchor(0, record);
        EXPECT_NEAR(anchor.x, c.anchor.x, 1e-9) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(anchor.y, c.anchor.y, 1e-9) << c.point.x << "," << c.point.y;
        // A bent leader is placed by its knee.
        record.setStraight(0, false);
        record.setTip(0, Location2(1000.0, 1000.0));
        record.setKnee(0, c.point);
        const Location2 byKnee = text.getArrowAnchor(0, record);
        EXPECT_NEAR(byKnee.x, c.anchor.x, 1e-9);
        EXPECT_NEAR(byKnee.y, c.anchor.y, 1e-9);
    }
}

TEST(LegacyLeaderRecord, LeadersBecomeLinesOrPolylinesBentAtTheirKnee)
{
    textObj text = textAcross();
    // From the right side's middle (120, 95): a knee on the way to the tip,
    // a knee bent by 30 degrees, and legs at 359.5 and 0.5 degrees.
    const Location2 from(120.0, 95.0);
    const double bend = 30.0 * M_PI / 180.0;
    struct Case {
        const char* what;
        Location2 knee;
        Location2 tip;
        bool bent;
    };
    const Case cases[] = {
        {"a knee on the line", Location2(140.0, 95.0), Location2(160.0, 95.0), false},
        {"bent by 30 degrees", Location2(140.0, 95.0),
         Location2(140.0 + 20.0 * std::cos(bend), 95.0 + 20.0 * std::sin(bend)), true},
        {"legs at 359.5 and 0.5 degrees", Location2(140.0, 95.0 - 20.0 * std::tan(0.5 * M_PI / 180.0)),
         Location2(160.0, 95.0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arrowObj record;
        record.setCount(1);
        record.setStraight(0, false);
        record.setKnee(0, c.knee);
        record.setTip(0, c.tip);
        record.setStyle(int16_t(0x0107));
        record.setSize(96);
        record.setFlagValue(1);
        std::unique_ptr<CADObject> made(record.makeLeaderObject(nullptr, text, 0));
        ASSERT_NE(made, nullptr);
        ArrowInterface* arrows = dynamic_cast<ArrowInterface*>(made.get());
        ASSERT_NE(arrows, nullptr);
        EXPECT_TRUE(arrows->hasArrows());
        EXPECT_EQ(arrows->getArrowKind(nullptr), 7) << "the style's low byte";
        EXPECT_EQ(arrows->getArrowSize(nullptr), 96);
        EXPECT_TRUE(arrows->getArrowFlag());
        if (c.bent) {
            auto* poly = dynamic_cast<polyLine*>(made.get());
            ASSERT_NE(poly, nullptr);
            const std::vector<Line*> edges = poly->getEdges();
            ASSERT_EQ(edges.size(), 2u);
            EXPECT_NEAR(edges[0]->getStart().x, from.x, 1e-9);
            EXPECT_NEAR(edges[0]->getEndPoint(ENDV).x, c.knee.x, 1e-9);
            EXPECT_NEAR(edges[1]->getEndPoint(ENDV).x, c.tip.x, 1e-9);
            EXPECT_NEAR(edges[1]->getEndPoint(ENDV).y, c.tip.y, 1e-9);
        } else {
            auto* line = dynamic_cast<Line*>(made.get());
            ASSERT_NE(line, nullptr);
            EXPECT_NEAR(line->getStart().x, from.x, 1e-9);
            EXPECT_NEAR(line->getStart().y, from.y, 1e-9);
            EXPECT_NEAR(line->getEndPoint(ENDV).x, c.tip.x, 1e-9);
            EXPECT_NEAR(line->getEndPoint(ENDV).y, c.tip.y, 1e-9);
        }
    }
    // None in use, or a leader number beyond them: nothing.
    arrowObj record;
    EXPECT_EQ(record.makeLeaderObject(nullptr, text, 0), nullptr);
    record.setCount(2);
    EXPECT_EQ(record.makeLeaderObject(nullptr, text, 2), nullptr);
    EXPECT_EQ(record.makeLeaderObject(nullptr, text, -1), nullptr);
}

TEST(LegacyLeaderRecord, ATextOfAnOlderFileIsReadWholeAndItsLeadersJoinThePlan)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    plan* floor = document->getFloorPlan(1);
    ASSERT_NE(floor, nullptr);

    RecordValues values;
    values.count = 1;
    values.straight[0] = 1;
    // The empty box of the text below sits at the origin: the leader runs
    // along the x axis through its knee.
    values.tips[0] = Location2(200.0, 0.0);
    values.knees[0] = Location2(100.0, 0.0);
    // A text of version 1055 (the box part, the old text header of that
    // version, the text, stops and justification), the leader record, then
    // the rest of the text: hyperlink, flag byte and margins.
    const int32_t v = 1055;
    textObj prototype(nullptr);
    ByteBuilder text;
    text.append(emptyPartAt(v, [&prototype](baseIOStream& s) { prototype.BoxInterface::read(s); }));
    text.f64(10.0).str("Arial").u8(0x10).u8(0);
    text.str("A\tB").u32(2).i16(10).i16(20).i32(1);
    text.append(recordBytes(v, values));
    text.str("").u8(0).f64(1.0).f64(2.0).f64(3.0).f64(4.0);
    std::vector<uint8_t> bytes = text.get();
    Dyn_BuffIOStream in(bytes, v, 0);
    in.setCurrentPlan(floor);
    textObj read(nullptr);
    const size_t before = floor->getPicture().getQueue().size();
    read.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(read.getText(), "A\tB");
    EXPECT_EQ(read.getLeftMargin(), 1.0);
    EXPECT_EQ(read.getBottomMargin(), 4.0);
    const std::vector<lobject*>& queue = floor->getPicture().getQueue();
    ASSERT_EQ(queue.size(), before + 1);
    auto* line = dynamic_cast<Line*>(queue.back());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getStart(), read.getArrowAnchor(0, recordOf(values, v)));
    EXPECT_NEAR(line->getEndPoint(ENDV).x, 200.0, 1e-9);
    EXPECT_NEAR(line->getEndPoint(ENDV).y, 0.0, 1e-9);
    EXPECT_EQ(line->getEffectiveLayerId(), read.getEffectiveLayerId());
    floor->getPicture().flushQueue();
    EXPECT_TRUE(floor->getPicture().getQueue().empty());

    // Read for no plan, the leaders are dropped and the text still read.
    Dyn_BuffIOStream alone(bytes, v, 0);
    textObj dropped(nullptr);
    dropped.read(alone);
    EXPECT_EQ(alone.remaining(), 0u);
    EXPECT_EQ(dropped.getText(), "A\tB");
}

TEST(LegacyLeaderRecord, TheOldestRecordsTakeTheirSizeFromTheTextAndKeepOneLeader)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    plan* floor = document->getFloorPlan(1);
    ASSERT_NE(floor, nullptr);
    struct Case {
        int32_t version;
        int16_t kind;
        int16_t size;
    };
    // Before 184 the arrowhead is the text size in fine steps, of style 11;
    // before 200 the record keeps one leader, whatever its count.
    const Case cases[] = {{180, 11, int16_t(std::lround(10.0 * gLengthSubdivisions))}, {190, 10, 64}, {300, 10, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        RecordValues values;
        values.straight[0] = values.straight[1] = 1;
        values.tips[0] = Location2(200.0, 95.0);
        values.tips[1] = Location2(0.0, 95.0);
        values.knees[0] = Location2(160.0, 95.0);
        values.knees[1] = Location2(40.0, 95.0);
        values.style = 8;
        std::vector<uint8_t> bytes = recordBytes(c.version, values);
        Dyn_BuffIOStream in(bytes, c.version, 0);
        in.setCurrentPlan(floor);
        textObj text = textAcross();
        floor->getPicture().flushQueue();
        text.readLegacyLeaders(in, c.version);
        EXPECT_EQ(in.remaining(), 0u);
        const std::vector<lobject*> queue = floor->getPicture().getQueue();
        ASSERT_EQ(queue.size(), c.version < 200 ? 1u : 2u);
        auto* line = dynamic_cast<Line*>(queue.front());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getArrowKind(floor), c.kind);
        EXPECT_EQ(line->getArrowSize(floor), c.size);
        EXPECT_NEAR(line->getEndPoint(ENDV).x, 200.0, 1e-9);
        floor->getPicture().flushQueue();
    }
}

TEST(LegacyLeaderRecord, ATextInAnOldBlockHandsItsLeadersToTheBlock)
{
    // A block of version 1055 holding one text of that version with one
    // straight leader from the text's empty box at the origin to (200, 0).
    const int32_t v = 1055;
    RecordValues values;
    values.count = 1;
    values.straight[0] = 1;
    values.tips[0] = Location2(200.0, 0.0);
    values.knees[0] = Location2(100.0, 0.0);

    block_bytes::OldBlock old{v};
    std::vector<uint8_t> bytes = block_bytes::oldBlockBytes(old);
    // The three empty lists end the block at this version: the first gets
    // the text, framed as a tagged object.
    ASSERT_GE(bytes.size(), 12u);
    bytes.resize(bytes.size() - 12);
    ByteBuilder contents;
    contents.i32(1).i16(int16_t(0xABCD)).i16(25).append(oldTextBytes(v, "Porch", values)).i32(0).i32(0);
    const std::vector<uint8_t> tail = contents.get();
    bytes.insert(bytes.end(), tail.begin(), tail.end());

    Document document;
    cadBlock block;
    memoryBufferIOStream in(bytes);
    in.setVersion(v);
    in.setDocument(&document);
    block.read(in);
    EXPECT_EQ(in.remaining(), 0u);

    const SparsePtrArray<CADObject*>& list = block.getBlockList();
    const Line* leader = nullptr;
    const textObj* porch = nullptr;
    for (int32_t i = 0; i < list.size(); ++i) {
        if (auto* line = dynamic_cast<const Line*>(list.getAt(i))) {
            EXPECT_EQ(leader, nullptr) << "one leader only";
            leader = line;
        } else if (auto* found = dynamic_cast<const textObj*>(list.getAt(i))) {
            porch = found;
        }
    }
    ASSERT_NE(porch, nullptr);
    EXPECT_EQ(porch->getText(), "Porch");
    ASSERT_NE(leader, nullptr) << "the leader is kept in the block";
    EXPECT_TRUE(leader->hasArrows());
    EXPECT_NEAR(leader->getEndPoint(ENDV).x, 200.0, 1e-9);
    EXPECT_NEAR(leader->getEndPoint(ENDV).y, 0.0, 1e-9);
    EXPECT_EQ(leader->getEffectiveLayerId(), porch->getEffectiveLayerId());
    // It belongs to the block's own identity space and is tied to nothing.
    EXPECT_GE(leader->getPictureIndex(), 0);
    EXPECT_FALSE(leader->getStartAttachment().isAttached());
    EXPECT_FALSE(leader->getEndAttachment().isAttached());

    // Without a block nothing is made, and that is reported.
    testing_support::ReportWatch watch;
    textObj alone = textAcross();
    recordOf(values, v).addLeadersToBlock(nullptr, alone);
    EXPECT_EQ(watch.count("_cadBlock != NULL"), 1);
}

TEST(LegacyLeaderRecord, AnOldCalloutIsReadWithItsLeadersLeavingTheMarker)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    plan* floor = document->getFloorPlan(1);
    ASSERT_NE(floor, nullptr);

    // A callout of version 1055 centred at (100, 100): its geometry, text
    // part, lines, sizes, radius, tail and shape 0, its old attributes and
    // angle codes, then the leader record: one leader straight to (200, 100)
    // and one bent at (100, 150) on its way to (150, 200).
    const int32_t v = 1055;
    callout prototype(nullptr, nullptr);
    ByteBuilder b;
    b.f64(100.0).f64(100.0).f64(1.0).f64(0.0).f64(8.0);
    b.append(emptyPartAt(v, [&prototype](baseIOStream& s) { prototype.readTextPart(s); }));
    b.str("A1").str("").i32(-5).u8(0).u8(0).f64(4.0).i16(12).u8(0);
    b.append(emptyPartAt(v, [](baseIOStream& s) {
        LayerID id;
        id.read(s);
        byLayerColor colour;
        colour.read(s);
    }));
    b.i16(0);
    b.i16(0).i16(0).i16(0).i16(0).i16(0).i16(0).zeros(6);
    const RecordValues values = straightAndBent(Location2(200.0, 100.0), Location2(150.0, 100.0),
                                                Location2(150.0, 200.0), Location2(100.0, 150.0));
    b.append(recordBytes(v, values));
    std::vector<uint8_t> bytes = b.get();

    floor->getPicture().flushQueue();
    Dyn_BuffIOStream in(bytes, v, 0);
    in.setCurrentPlan(floor);
    callout back(nullptr, nullptr);
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u) << "the record is read with the callout";
    EXPECT_EQ(back.getLine1(), "A1");
    const double reach = back.getMarkerRadius() * callout::leaderFactor(back.getShape());
    ASSERT_GT(reach, 0.0);

    const std::vector<lobject*> queue = floor->getPicture().getQueue();
    ASSERT_EQ(queue.size(), 2u);
    // Straight: it leaves the marker towards its tip.
    auto* straight = dynamic_cast<Line*>(queue[0]);
    ASSERT_NE(straight, nullptr);
    EXPECT_NEAR(straight->getStart().x, 100.0 + reach, 1e-9);
    EXPECT_NEAR(straight->getStart().y, 100.0, 1e-9);
    EXPECT_NEAR(straight->getEndPoint(ENDV).x, 200.0, 1e-9);
    EXPECT_TRUE(straight->hasArrows());
    // Bent: it leaves the marker towards its knee and keeps the bend.
    auto* bent = dynamic_cast<polyLine*>(queue[1]);
    ASSERT_NE(bent, nullptr);
    const std::vector<Line*> edges = bent->getEdges();
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_NEAR(edges[0]->getStart().x, 100.0, 1e-9);
    EXPECT_NEAR(edges[0]->getStart().y, 100.0 + reach, 1e-9);
    EXPECT_NEAR(edges[1]->getEndPoint(ENDV).x, 150.0, 1e-9);
    EXPECT_NEAR(edges[1]->getEndPoint(ENDV).y, 200.0, 1e-9);
    floor->getPicture().flushQueue();

    // Read for no plan and no block, the callout is still read whole.
    Dyn_BuffIOStream alone(bytes, v, 0);
    callout kept(nullptr, nullptr);
    kept.read(alone);
    EXPECT_EQ(alone.remaining(), 0u);
    EXPECT_EQ(kept.getLine1(), "A1");
}

namespace {

// The arrow lines of the floor, in the picture's order.
std::vector<CADObject*> leadersOf(plan& floor)
{
    std::vector<CADObject*> found;
    floor.forEachObject(
        [&found](lobject& object) {
            if (auto* arrows = dynamic_cast<ArrowInterface*>(&object); arrows != nullptr && arrows->hasArrows()) {
                found.push_back(dynamic_cast<CADObject*>(&object));
            }
        },
        VisitReach::member);
    return found;
}

textObj* firstTextOf(plan& floor)
{
    textObj* found = nullptr;
    floor.forEachObject(
        [&found](lobject& object) {
            if (found == nullptr) {
                found = dynamic_cast<textObj*>(&object);
            }
        },
        VisitReach::member);
    return found;
}

} // namespace

TEST(LegacyLeaderRecord, TheLeadersOfAnOldTextFollowTheTextOnceTheDocumentIsRead)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    plan* floor = document->getFloorPlan(1);
    ASSERT_NE(floor, nullptr);

    // A text of version 1055 with a straight leader along the x axis and
    // one bent at (0, 100) on its way to (100, 200).
    const int32_t v = 1055;
    const RecordValues values =
        straightAndBent(Location2(200.0, 0.0), Location2(100.0, 0.0), Location2(100.0, 200.0), Location2(0.0, 100.0));
    std::vector<uint8_t> raw = oldTextBytes(v, "Deck", values);

    // Read as the floor reader reads it: the text and its queued leaders
    // join the floor, then the document finishes its reading.
    floor->getPicture().flushQueue();
    Dyn_BuffIOStream in(raw, v, 0);
    in.setCurrentPlan(floor);
    in.setDocument(document.get());
    auto* text = new textObj(nullptr);
    text->read(in);
    ASSERT_EQ(in.remaining(), 0u);
    ASSERT_NE(floor->addObject(text), nullptr);
    floor->getPicture().flushQueue();
    EXPECT_EQ(arrowObj::countReadLeaders(*document), 2u) << "the leaders wait for the document";
    document->afterRead(v, false, nullptr);
    EXPECT_EQ(arrowObj::countReadLeaders(*document), 0u);

    std::vector<CADObject*> leaders = leadersOf(*floor);
    ASSERT_EQ(leaders.size(), 2u);
    EXPECT_NE(dynamic_cast<Line*>(leaders[0]), nullptr);
    EXPECT_NE(dynamic_cast<polyLine*>(leaders[1]), nullptr) << "the bent leader keeps its knee";
    std::vector<Location2> starts;
    for (CADObject* leader : leaders) {
        const auto& arrows = dynamic_cast<const ArrowInterface&>(*leader);
        EXPECT_TRUE(arrows.getStartAttachment().refersTo(*text)) << "the start is tied to the text";
        EXPECT_FALSE(arrows.getEndAttachment().isAttached()) << "the tip stays where it was";
        starts.push_back(arrows.getArrowStartPoint());
    }

    // Moving the text carries the starts of both leaders with it.
    const Vector2 shift(0.0, 1.0, 50.0);
    const auto checkFollow = [&shift](plan& where, textObj& moved, const std::vector<Location2>& before,
                                      const char* when) {
        SCOPED_TRACE(when);
        moved.moveBy(shift);
        moved.registerWithDocument(&where, false);
        const std::vector<CADObject*> now = leadersOf(where);
        ASSERT_EQ(now.size(), before.size());
        for (size_t i = 0; i < now.size(); ++i) {
            const auto& arrows = dynamic_cast<const ArrowInterface&>(*now[i]);
            const Location2 start = arrows.getArrowStartPoint();
            EXPECT_NEAR(start.x, before[i].x, 1e-6) << i;
            EXPECT_NEAR(start.y, before[i].y + 50.0, 1e-6) << i;
            // The tips stay where they point.
            const Location2 tip = arrows.getArrowEndPoint();
            EXPECT_NEAR(tip.x, i == 0 ? 200.0 : 100.0, 1e-6) << i;
            EXPECT_NEAR(tip.y, i == 0 ? 0.0 : 200.0, 1e-6) << i;
        }
    };
    checkFollow(*floor, *text, starts, "as read");

    // Saved and opened again, the leaders are still tied to the text.
    std::vector<Location2> saved;
    for (CADObject* leader : leadersOf(*floor)) {
        saved.push_back(dynamic_cast<const ArrowInterface&>(*leader).getArrowStartPoint());
    }
    const auto path = testing_support::makeTempFolder("oldleaders") / "leaders.plan";
    {
        fileIOStream out(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessWrite, false);
        document->write(out);
    }
    Document reopened;
    {
        fileIOStream back(path.string(), Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
        reopened.read(back);
    }
    plan* again = reopened.getFloorPlan(1);
    ASSERT_NE(again, nullptr);
    textObj* deck = firstTextOf(*again);
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(deck->getText(), "Deck");
    for (CADObject* leader : leadersOf(*again)) {
        EXPECT_TRUE(dynamic_cast<const ArrowInterface&>(*leader).getStartAttachment().refersTo(*deck));
    }
    checkFollow(*again, *deck, saved, "reopened");
}

TEST(LegacyLeaderRecord, LeadersOfAReadThatNeverFinishesAreForgottenWithTheDocument)
{
    RecordValues values;
    values.count = 1;
    values.straight[0] = 1;
    const Document* gone = nullptr;
    {
        std::shared_ptr<Document> document;
        newBlankDocument(document, false);
        plan* floor = document->getFloorPlan(1);
        ASSERT_NE(floor, nullptr);
        std::vector<uint8_t> raw = recordBytes(1055, values);
        Dyn_BuffIOStream in(raw, 1055, 0);
        in.setCurrentPlan(floor);
        textObj text = textAcross();
        text.readLegacyLeaders(in, 1055);
        ASSERT_EQ(arrowObj::countReadLeaders(*document), 1u);
        gone = document.get();
        floor->getPicture().flushQueue();
    }
    EXPECT_EQ(arrowObj::countReadLeaders(*gone), 0u);
}
