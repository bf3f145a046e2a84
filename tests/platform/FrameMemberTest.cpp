// Framing members: steel sections, concrete data, cross boxes, the member's
// stored form in every version, its kinds, names, layers and sizes, and the
// entries of blocking rows.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadRect.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "model/SmartID.h"
#include "model/TaggedObjectStream.h"
#include "platform/CrossBox.h"
#include "platform/FrameProfile.h"
#include "platform/frameBox.h"
#include "platform/platEd.h"
#include "roof/trussInfo.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"

namespace {

using MemberBytes = testing_support::ByteBuilder;
using MemberKind = frameBox::Kind;

// The points must not be empty, since the first one seeds both ends of the range. Callers here
// check the point count with ASSERT_EQ first, so an empty outline stops the test before it gets
// this far.
double spanY(const std::vector<Location2>& points)
{
    double low = points.front().y;
    double high = low;
    for (const Location2& p : points) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    return high - low;
}

TEST(FrameProfileSection, ChannelOutlinesHaveTheirPointsAndHeights)
{
    // The sheet thickness, lip length and default sizes follow the unit system in force, so each
    // test fixes it before it builds or measures anything. Without this line the inch values below
    // would depend on what ran before.
    UnitSystemGuard units(false);
    std::vector<Location2> c;
    FrameProfile::forMemberType(frameBox::kCChannel).outline(c, 1.625, 3.625);
    ASSERT_EQ(c.size(), 12u);
    // A C-channel's points span less than the nominal height: 3.625 less one sheet of 0.054 at
    // each side gives 3.517. The U-channel further down spans the full 3.625, so the two shapes
    // cannot share one height rule.
    EXPECT_NEAR(spanY(c), 3.517, 1e-12);
    // The lip ends sit 0.554 in from either side, which is the 0.5 lip plus the 0.054 sheet. Point
    // 3 ends the upper lip at 3.071 and point 9 the lower one at 0.554.
    EXPECT_DOUBLE_EQ(c[3].y, 3.625 - 0.554);
    EXPECT_DOUBLE_EQ(c[9].y, 0.554);

    std::vector<Location2> u;
    FrameProfile::forMemberType(frameBox::kUChannel).outline(u, 1.625, 3.625);
    ASSERT_EQ(u.size(), 8u);
    EXPECT_DOUBLE_EQ(spanY(u), 3.625);
    EXPECT_DOUBLE_EQ(u[4].x, 0.054);

    std::vector<Location2> box;
    FrameProfile::forMemberType(frameBox::kLumber).outline(box, 1.5, 3.5);
    // The whole vector is compared, so the order counts as well as the corners: from the origin up
    // the height first, then across the width. makeCrossSection relies on the same order when it
    // lays the second point one depth away from the first.
    EXPECT_EQ(box, (std::vector<Location2>{{0, 0}, {0, 3.5}, {1.5, 3.5}, {1.5, 0}}));
}

TEST(FrameProfileSection, MetricSectionsScaleSheetAndLips)
{
    UnitSystemGuard units(true);
    std::vector<Location2> c;
    FrameProfile::forMemberType(frameBox::kCChannel).outline(c, 4.0, 9.0);
    ASSERT_EQ(c.size(), 12u);
    // The sheet is 0.054 in of steel and the lips half an inch, whatever
    // the plan's units: 0.135 and 1.25 metric units.
    EXPECT_NEAR(c[0].y, 0.135, 1e-12);
    // The nominal height of 9.0 is given in plan units and is not scaled; only the sheet and the
    // lips are, by 2.5 per inch. Two sheets of 0.135 leave 8.73 here, and on the next line one
    // sheet and one lip leave 7.615.
    EXPECT_NEAR(spanY(c), 9.0 - 0.27, 1e-12);
    EXPECT_NEAR(c[3].y, 9.0 - 0.135 - 1.25, 1e-12);
}

TEST(FrameProfileSection, CrossSectionLiesInTheBoxFromCornerTwo)
{
    UnitSystemGuard units(false);
    CadRect box;
    // The box's axis carries the section's depth, 3.625, and its width carries the section's
    // width. Swapping the two would turn the section a quarter round inside the box.
    box.setAxis(pvector(Location2(10.0, 0.0), Location2(10.0, 3.625)));
    box.setWidth(1.625);
    polyLineS2 outline;
    FrameProfile::forMemberType(frameBox::kUChannel).makeCrossSection(box, outline);
    EXPECT_TRUE(outline.isClosed());
    EXPECT_EQ(outline.getFillStyleNumber(), 1);
    const std::array<Location2, 4> c = box.getCorners();
    // Closing the outline adds the edge from the last point back to the first, so the 8 points of
    // a U-channel make 8 edges. The assertion stops the test before the lines below index into a
    // shorter outline.
    ASSERT_EQ(outline.numEdges(), 8);
    EXPECT_NEAR(outline.getLine(0).getStart().x, c[2].x, 1e-12);
    EXPECT_NEAR(outline.getLine(0).getStart().y, c[2].y, 1e-12);
    // The second point is the depth away, toward corner 3.
    EXPECT_NEAR(outline.getLine(1).getStart().x, c[3].x, 1e-12);
    EXPECT_NEAR(outline.getLine(1).getStart().y, c[3].y, 1e-12);
}

// A framing member of an older file whose attached record is the record of
// no object: the member is refused as damaged, and the shared object that
// stands for no object is left alone (it is nobody's to delete).
TEST(FrameMemberRecord, AnAttachedRecordOfNoObjectIsRefusedAndTheSharedNullObjectIsLeftAlone)
{
    const std::vector<uint8_t> bytes{
        0x44, 0x00, 0x23, 0x00, 0x01, 0x74, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x31, 0x03, 0xff, 0x66, 0x50,
        0x61, 0x72, 0x6d, 0xaf, 0xff, 0xfb, 0x00, 0x04, 0xd3, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
        0x01, 0x00, 0x00, 0x2b, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x05, 0x00, 0xaf, 0xf7, 0xff,
        0xaf, 0x39, 0x72, 0x6f, 0x6f, 0x66, 0x50, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x05, 0x00, 0xaf,
        0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x31, 0x03, 0xff, 0x2e, 0x70, 0x62, 0x37, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x2b, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x05, 0x00,
        0xaf, 0x31, 0x03, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x2b,
        0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x05, 0x00, 0xaf, 0x00, 0x2b, 0x00, 0x00, 0x00, 0xff,
        0xff, 0xff, 0xff, 0x00, 0x00, 0xaf};
    UnitSystemGuard units(false);
    Document document;
    const lobject* none = &getNullObject();
    // The same bytes are read twice because harm done to the shared null object in the first pass,
    // such as deleting it, might show only when it is needed again.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first read" : "read again");
        memoryBufferIOStream in(bytes);
        in.setFileLike(true);
        in.setVersion(513);
        in.setDocument(&document);
        bool refused = false;
        try {
            std::unique_ptr<lobject> read(readObject(in));
            refused = read == nullptr;
            // The unique_ptr would delete whatever readObject answers. The shared null object
            // belongs to nobody, so it has to be let go before the pointer leaves scope. Getting
            // it back does not count as a refusal either: refused stays false and the test fails.
            if (isNullObject(read.get())) {
                (void)read.release();
            }
        } catch (const baseIOStream::exception& failure) {
            // Only the bad data code counts as a refusal. A stream error with any other code
            // leaves refused false, so running out of bytes, for one, cannot pass for the
            // damaged-record check.
            refused = failure.getCode() == baseIOStream::kBadData;
        }
        EXPECT_TRUE(refused);
        // The shared null object is still the one every reader answers.
        EXPECT_EQ(&getNullObject(), none);
        EXPECT_TRUE(isNullObject(none));
    }
}

TEST(FrameConcrete, DefaultsFollowTheUnitsAndRoundTrip)
{
    {
        // The block ends this guard before the metric one below begins. ConcreteInfo takes its
        // defaults when it is constructed, so the unit system must be set before the object
        // exists.
        UnitSystemGuard units(false);
        const frameBox::ConcreteInfo info;
        EXPECT_EQ(info.mainBarSize, 5);
        EXPECT_EQ(info.mainBarCount, 4);
        EXPECT_EQ(info.mainBarExtension, 20.0);
        EXPECT_EQ(info.tieBarSize, 3);
        EXPECT_EQ(info.tieCount, 8);
        EXPECT_EQ(info.tieHookLength, 5.0);
    }
    UnitSystemGuard units(true);
    frameBox::ConcreteInfo info;
    // Only the two lengths change with the units, each by 2.5: 20.0 becomes 50.0 and 5.0 becomes
    // 12.5. Bar sizes and counts are plain numbers and stay the same.
    EXPECT_EQ(info.mainBarExtension, 50.0);
    EXPECT_EQ(info.tieHookLength, 12.5);
    info.mainBarSize = 6;
    info.tieCount = 11;
    memoryBufferIOStream out;
    info.write(out);
    // The stored form is fixed at 24 bytes: size, count and extension of the main bars, then size,
    // count and hook length of the ties. Reordering or widening a field would shift all that
    // follows it in a member record.
    EXPECT_EQ(out.bytes(), MemberBytes().i16(6).i16(4).f64(50.0).i16(3).i16(11).f64(12.5).data);
    memoryBufferIOStream in(out.bytes());
    frameBox::ConcreteInfo back;
    back.mainBarSize = 0;
    back.read(in);
    EXPECT_TRUE(back == info);
}

TEST(FrameConcrete, BarAndTieLengthsOfBeamsAndPosts)
{
    UnitSystemGuard units(false);
    frameBox beam;
    beam.setAxis(pvector(Location2(0, 0), Location2(120, 0)));
    beam.setWidth(2.0);
    beam.setDepth(2.0);
    frameBox::ConcreteInfo info;
    // The hook length is set to zero so that the tie length comes from the girth alone. With the
    // default hook the sum for a 2 by 2 section would rise above -12 and blur the check of the
    // lower limit.
    info.tieHookLength = 0.0;
    beam.setConcrete(info);
    // 2 (2 + 2) - 12 is below 0: a tie is never negative.
    EXPECT_EQ(beam.getTieLength(), 0.0);
    // A beam's main bar runs the length of the axis and gets the default extension of 20 at both
    // ends: 120 + 2 * 20 = 160.
    EXPECT_EQ(beam.getMainBarLength(), 120.0 + 40.0);
    beam.setWidth(8.0);
    beam.setDepth(12.0);
    EXPECT_EQ(beam.getTieLength(), 2.0 * 20.0 - 12.0);

    frameBox post;
    post.setKind(MemberKind::isPost, true);
    post.setAxis(pvector(Location2(0, 0), Location2(10, 0)));
    post.setWidth(10.0);
    post.setDepth(96.0);
    // A post stands upright, so its depth of 96 is the length of the bar, and the axis length of
    // 10 serves as one side of the section. The bar comes to 96 + 2 * 20 = 136.
    EXPECT_EQ(post.getMainBarLength(), 96.0 + 40.0);
    // The post keeps the default concrete data, so the last 10.0 is two hooks of 5. The girth of
    // the 10 by 10 section is 40, less 12, plus 10, which gives 38.
    EXPECT_EQ(post.getTieLength(), 2.0 * 20.0 - 12.0 + 10.0);
}

// --- The member --------------------------------------------------------------------

// A member with every stored part set.
std::unique_ptr<frameBox> fullMember()
{
    // The values differ from those of a new member wherever a test compares them: number 12
    // against -1, depth 11.25 against 9.25. A field that a reader skips then shows up instead of
    // matching by its default.
    auto member = std::make_unique<frameBox>();
    member->setAxis(pvector(Location2(12.0, 24.0), Location2(132.0, 24.0)));
    member->setWidth(1.5);
    member->setMemberNumber(12);
    member->setMemberSubNumber(7);
    member->setKind(MemberKind::isFloor, true);
    member->setKind(MemberKind::isTruss, true);
    member->setKind(MemberKind::endFlag57, true);
    member->setEndCutAngle(STARTV, 600);
    member->setEndCutAngle(ENDV, -300);
    member->setDepth(11.25);
    member->setEndHeights(96.0, 100.5);
    member->setWallEndShift(ENDV, 3);
    member->setGroupShift(-4, 5);
    member->setRotation(3.141592653589793);
    member->setSkewAngle(45);
    member->setSecondCutAngle(STARTV, 900);
    member->setEndCutOffset(ENDV, 0.75);
    member->setEndBevel(STARTV, 29000);
    member->setMemberType(frameBox::kSolidConcrete);
    member->setStoredMaterialNumber(44);
    member->setBoxBits(0x3);
    auto cross = std::make_unique<CrossBox>();
    cross->setAxis(pvector(Location2(0, 0), Location2(0, 3.5)));
    cross->setWidth(1.5);
    // The member takes over the cross section here, and cross is empty afterwards. Tests that need
    // the box must ask the member for it.
    member->setCrossSection(std::move(cross));
    polyLineS2 outline;
    outline.setFromPoints({{0, -1}, {120, -1}, {120, 1}, {0, 1}}, false, true);
    member->setCustomOutline(outline);
    member->setSecondOutline(outline);
    frameBox::ConcreteInfo concrete;
    // The count is moved off its default of 4 so that comparing the concrete data after a read
    // fails if the block was never read.
    concrete.mainBarCount = 6;
    member->setConcrete(concrete);
    return member;
}

// Writes in the stream's default version. The tests that read these bytes back set no version
// either, so both sides agree on the layout; setting one on only one side would make the reader
// look for fields in the wrong places.
std::vector<uint8_t> writtenBytes(lobject& object)
{
    memoryBufferIOStream out;
    object.write(out);
    return out.bytes();
}

TEST(FrameMemberStream, FullMemberRoundTripsByteForByte)
{
    UnitSystemGuard units(false);
    std::unique_ptr<frameBox> member = fullMember();
    const std::vector<uint8_t> bytes = writtenBytes(*member);
    memoryBufferIOStream in(bytes);
    frameBox back;
    back.read(in);
    // Nothing may be left over. A reader that skips a trailing field could still pass the getter
    // checks below, but it would leave the stream in the wrong place for the next record.
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getMemberNumber(), 12);
    EXPECT_EQ(back.getKinds(), member->getKinds());
    EXPECT_EQ(back.getEndCutAngle(ENDV), -300);
    EXPECT_EQ(back.getEndHeight(ENDV), 100.5);
    EXPECT_EQ(back.getGroupShiftY(), 5);
    ASSERT_NE(back.getCrossSection(), nullptr);
    EXPECT_EQ(back.getCrossSection()->getProfileShape(), nullptr);
    ASSERT_NE(back.getCustomOutline(), nullptr);
    ASSERT_NE(back.getSecondOutline(), nullptr);
    EXPECT_EQ(back.getCustomOutline()->numEdges(), 4);
    EXPECT_EQ(back.getBoxBits(), 3);
    EXPECT_TRUE(back.getConcrete() == member->getConcrete());
    // Writing the read member again covers the stored fields that have no check of their own
    // above: a value lost or changed on the way in alters these bytes.
    EXPECT_EQ(writtenBytes(back), bytes);
}

TEST(FrameMemberStream, EveryCutStreamFailsWithAStreamError)
{
    UnitSystemGuard units(false);
    std::unique_ptr<frameBox> member = fullMember();
    const std::vector<uint8_t> bytes = writtenBytes(*member);
    // The cut stays below the full size, so each stream is short by at least one byte, and the
    // first one is empty. The read has to throw each time; returning quietly with half a member
    // would let a damaged file pass as a good one.
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        SCOPED_TRACE(cut);
        memoryBufferIOStream in(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut)));
        frameBox back;
        EXPECT_THROW(back.read(in), baseIOStream::exception);
    }
}

TEST(FrameMemberStream, BlockingEntriesRoundTripAndOldCountsAndFloats)
{
    UnitSystemGuard units(false);
    frameBlocking row;
    // The kind is set by the constructor of frameBlocking, without any call from the test. Code
    // that creates a row need not mark it as blocking itself.
    EXPECT_TRUE(row.getKind(MemberKind::isBlocking));
    row.setAxis(pvector(Location2(0, 0), Location2(0, 96)));
    row.setEntries({{16.0, 1.5, 2}, {32.25, 3.0, 5}});
    const std::vector<uint8_t> bytes = writtenBytes(row);
    memoryBufferIOStream in(bytes);
    frameBlocking back;
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getEntries(), row.getEntries());
    EXPECT_EQ(writtenBytes(back), bytes);
    EXPECT_EQ(back.getRecordType(), 249);
    EXPECT_EQ(back.which(), 68);

    // The count and the entries changed width at different versions. In 899 the count is an int16
    // and the lengths are floats, 14 bytes in all; in 911 the lengths are doubles, 22 bytes; in
    // 912 the count is an int32 too, 24 bytes.
    struct Case {
        int32_t v;
        bool wideCount;
        bool doubles;
    };
    for (const Case c : {Case{899, false, false}, Case{911, false, true}, Case{912, true, true}}) {
        SCOPED_TRACE(c.v);
        blockEntry entry;
        MemberBytes b;
        c.wideCount ? b.i32(1) : b.i16(1);
        // Both 16.25 and 1.5 can be held exactly in a float, so the comparison at the end can be
        // exact for the old layout as well. A value such as 0.1 would come back slightly changed
        // from version 899.
        c.doubles ? b.f64(16.25).f64(1.5) : b.f32(16.25f).f32(1.5f);
        b.i32(4);
        memoryBufferIOStream entryIn(b.data);
        entryIn.setVersion(c.v);
        // The count belongs to the row, not to the entry, so the test has to read it first.
        // blockEntry::read begins right behind it and must use up the rest.
        const int32_t count = c.wideCount ? entryIn.readInt32() : entryIn.readInt16();
        EXPECT_EQ(count, 1);
        entry.read(entryIn);
        EXPECT_EQ(entryIn.remaining(), 0u);
        EXPECT_EQ(entry, blockEntry(16.25, 1.5, 4));
    }
}

TEST(FrameMemberStream, BlockingCountBeyondTheDataIsRefused)
{
    UnitSystemGuard units(false);
    frameBlocking row;
    row.setEntries({{16.0, 1.5, 2}});
    std::vector<uint8_t> bytes = writtenBytes(row);
    // The count is the int32 before the one entry's 20 bytes.
    const size_t countAt = bytes.size() - 24;
    // Integers are stored low byte first, so this changes the highest byte of the count. The count
    // of 1 becomes 0x7F000001, more than two thousand million entries with 20 bytes behind it. The
    // reader must throw and not try to make room for them.
    bytes[countAt + 3] = 0x7F;
    memoryBufferIOStream in(bytes);
    frameBlocking back;
    EXPECT_THROW(back.read(in), baseIOStream::exception);
    // With 0xFF in the highest byte the count turns negative, -16777215. This needs a check apart
    // from the one for too large a count: a negative number passes a plain upper limit, and would
    // become huge if converted to an unsigned size.
    bytes[countAt + 3] = 0xFF;
    memoryBufferIOStream negative(bytes);
    EXPECT_THROW(back.read(negative), baseIOStream::exception);
}

// The member's own part as a version lays it out, in reading order.
struct OldMember {
    int32_t number = -1;
    uint32_t kindWord = 0;
    int16_t cut0 = 600;
    int16_t cut1 = -300;
    // The depth for versions before 900, in sixteenths: 148 / 16 = 9.25. It must stay in step with
    // the field below, because the version test expects the same depth from both layouts.
    int16_t depthSteps = 148;
    double depth = 9.25;
    double h0 = 96.0;
    double h1 = 96.0;
    int16_t memberType = 3;
    int16_t material = 21;
    bool attached = false;
    // A molding's own record, written after its presence byte; none when empty.
    std::vector<uint8_t> molding;

    // Lays the record out by hand, without the member's own writer, so that a reader can be tested
    // against versions the writer no longer produces. The order of the blocks is the format: a
    // block moved or given the wrong version limit shifts all the fields after it. For the newest
    // version the result must equal what writeMembers gives, byte for byte.
    std::vector<uint8_t> bytes(int32_t v) const
    {
        MemberBytes b;
        v >= 900 ? b.i32(number).i32(-1) : b.i16(number).i16(-1);
        if (v >= 1371) {
            memoryBufferIOStream id;
            SmartID().writeIdentity(id);
            b.data.insert(b.data.end(), id.bytes().begin(), id.bytes().end());
        }
        // The presence byte is written even when there is no molding. The molding's record has no
        // length in front of it, so the reader finds the kinds only if the molding reads exactly
        // its own bytes.
        if (v >= 1498) {
            b.u8(molding.empty() ? 0 : 1);
            b.data.insert(b.data.end(), molding.begin(), molding.end());
        }
        // From 1438 each kind has a byte of its own; before that the kinds share the bits of one
        // word. The bytes are worked out from the old bit of each kind, so one kindWord describes
        // the same member in both layouts, and kinds that share a bit are set together.
        if (v >= 1438) {
            for (size_t i = 0; i < frameBox::kKindCount; ++i) {
                b.u8(int((kindWord >> frameBox::kOldKindBits[i]) & 1U));
            }
        } else {
            b.u32(kindWord);
        }
        b.i16(cut0).i16(cut1);
        v >= 900 ? b.f64(depth) : b.i16(depthSteps);
        b.f64(h0).f64(h1);
        if (v >= 153) {
            // From 153 on there are four more shorts; the second is the wall shift at the member's
            // end, which the version test expects as 2. Versions 153 to 299 have further zeros
            // after them that the reader must pass over.
            b.i16(1).i16(2).i16(3).i16(4);
            if (v < 300) {
                b.zeros(4);
            }
        }
        if (v >= 1322) {
            b.u8(0);
        }
        if (v >= 1323) {
            b.f64(0.0);
        }
        if (v >= 161) {
            // The skew is followed by zeros whose number depends on the version: 1 + 3 + 4 = 8
            // before 300, then 3 up to 537, and none from 538 on. The limits of 300 and 538
            // overlap, which is why the middle run has a condition of its own.
            b.i16(30);
            if (v < 300) {
                b.zeros(1);
            }
            if (v < 538) {
                b.zeros(3);
            }
            if (v < 300) {
                b.zeros(4);
            }
        }
        if (v >= 175) {
            b.i16(900).i16(0);
        }
        if (v >= 1237) {
            b.f64(0.5).f64(0.0);
        }
        if (v >= 225) {
            b.i16(100).i16(200);
            if (v < 300) {
                b.zeros(12);
            }
        }
        if (v >= 425) {
            b.i16(memberType);
        }
        if (v >= 537) {
            b.i16(material);
        }
        if (v >= 926) {
            b.u8(2);
        }
        if (v >= 1346) {
            b.u8(0).u8(0);
        }
        // The byte exists only in versions 418 to 1027, and in those it is the last one. An
        // attached object therefore follows right behind these bytes, and a test can add one by
        // appending it.
        if (v >= 418 && v < 1028) {
            b.u8(attached ? 1 : 0);
        }
        if (v >= 1476) {
            // The same 24 bytes that ConcreteInfo::write gives, filled with the inch defaults. A
            // test that compares whole records under metric units would have to change the two
            // lengths.
            b.i16(5).i16(4).f64(20.0).i16(3).i16(8).f64(5.0);
        }
        return b.data;
    }
};

// Reads only the member's own part through readMembers, without the base parts that read would
// expect first. The version has to be set before the read, since it decides which fields are
// looked for.
frameBox readOld(const OldMember& record, int32_t v, uint64_t* left = nullptr)
{
    memoryBufferIOStream in(record.bytes(v));
    in.setVersion(v);
    frameBox back;
    back.readMembers(in);
    if (left != nullptr) {
        *left = in.remaining();
    }
    return back;
}

TEST(FrameMemberStream, EveryVersionLayoutReadsWholeWithItsDefaults)
{
    UnitSystemGuard units(false);
    // Most numbers come in pairs on either side of a change in the layout, such as 899 and 900 or
    // 1437 and 1438. When the layout changes again, add the last version before it and the first
    // one with it.
    const int32_t versions[] = {150, 160, 161, 174, 175, 200, 201, 224, 225, 299, 300, 417, 418, 424, 425,
                                536, 537, 899, 900, 925, 926, 1027, 1028, 1236, 1237, 1321, 1322, 1323,
                                1345, 1346, 1370, 1371, 1437, 1438, 1475, 1476, 1497, 1498, kVersionNewest};
    OldMember record;
    for (const int32_t v : versions) {
        SCOPED_TRACE(v);
        // Starts at a value that cannot pass, so the check for zero holds only if readOld has
        // really filled it in.
        uint64_t left = 99;
        const frameBox back = readOld(record, v, &left);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(back.getDepth(), 9.25);
        EXPECT_EQ(back.getEndHeight(STARTV), 96.0);
        // Before 175 the cuts are square whatever was stored.
        EXPECT_EQ(back.getEndCutAngle(STARTV), v >= 175 ? 600 : 0);
        EXPECT_EQ(back.getSecondCutAngle(STARTV), v >= 175 ? 900 : 0);
        EXPECT_EQ(back.getWallEndShift(ENDV), v >= 153 ? 2 : 0);
        EXPECT_EQ(back.getSkewAngle(), v >= 161 ? 30 : 0);
        EXPECT_EQ(back.getEndBevel(ENDV), v >= 225 ? 200 : 0);
        EXPECT_EQ(back.getEndCutOffset(STARTV), v >= 1237 ? 0.5 : 0.0);
        // A field that a version does not store must keep the value of a new member. Here that is
        // type 0, which getMemberTypeName calls Lumber; the material on the next line falls back
        // to kDefaultMaterial before 537.
        EXPECT_EQ(back.getMemberType(), v >= 425 ? 3 : 0);
        EXPECT_EQ(back.getStoredMaterialNumber(), v >= 537 ? 21 : frameBox::kDefaultMaterial);
        EXPECT_EQ(back.getBoxBits(), v >= 926 ? 2 : 0);
    }
}

// A member's molding reads and writes itself inside the member's record, and
// a copy carries a molding of its own.
TEST(FrameMemberStream, AMemberWithAMoldingRoundTripsByteForByte)
{
    UnitSystemGuard units(false);
    moldingObject molding;
    molding.setProjection(0.75);
    molding.setHeight(3.5);
    molding.setElevation(94.0);
    molding.setElevationReference(1);
    molding.setIndex(moldingObject::kCrownMolding);
    molding.setSideFlag(0);
    molding.setByteA(2);
    const auto membersOf = [](const frameBox& member) {
        memoryBufferIOStream out;
        out.setVersion(kVersionNewest);
        member.writeMembers(out);
        return out.bytes();
    };
    // The molding is written by its own writer and the bytes are put into the hand-made member
    // record. This checks that a member stores a molding exactly as the molding writes itself,
    // with just the presence byte in front.
    const auto recordWith = [](moldingObject& m) {
        memoryBufferIOStream written;
        written.setVersion(kVersionNewest);
        m.write(written);
        OldMember record;
        record.molding = written.bytes();
        return record;
    };
    const OldMember record = recordWith(molding);
    const std::vector<uint8_t> bytes = record.bytes(kVersionNewest);
    // Reads a newest member record whole; answers what was left unread.
    const auto readWhole = [](const std::vector<uint8_t>& record, frameBox& into) {
        memoryBufferIOStream in(record);
        in.setVersion(kVersionNewest);
        into.readMembers(in);
        return in.remaining();
    };
    frameBox back;
    EXPECT_EQ(readWhole(bytes, back), 0u);
    ASSERT_TRUE(back.hasMolding());
    EXPECT_EQ(back.getEndHeight(ENDV), 96.0) << "the fields after the molding are read in their places";
    // Compares the member's writer with the layout made by hand, so the two have to be changed
    // together. A new field at the end of the record needs its block in OldMember::bytes as well.
    EXPECT_EQ(membersOf(back), bytes);
    // Unlike the cross section, the molding goes along with a copy. The copy has to give the same
    // bytes, so the molding's fields must be carried over, not just the fact that there is one.
    const frameBox copy(back);
    ASSERT_TRUE(copy.hasMolding());
    EXPECT_EQ(membersOf(copy), bytes);

    // A molding with its own profile keeps the profile; a stream that ends
    // inside the molding fails the member's read.
    polyLineS outline;
    outline.setFromPoints({{0.0, 0.0}, {0.75, 0.0}, {0.75, 3.5}, {0.0, 3.5}}, false, true);
    auto* profile = new MoldingProfile(outline);
    profile->setProfileName("Cove");
    // The profile is handed over by plain pointer and not deleted in this test. It must be set
    // before recordWith runs, because the record is a snapshot of the molding at that moment.
    molding.setGeometry(profile);
    const OldMember profiled = recordWith(molding);
    const std::vector<uint8_t> profiledBytes = profiled.bytes(kVersionNewest);
    frameBox withProfile;
    EXPECT_EQ(readWhole(profiledBytes, withProfile), 0u);
    EXPECT_TRUE(withProfile.hasMolding());
    EXPECT_EQ(withProfile.getEndHeight(ENDV), 96.0);
    EXPECT_EQ(membersOf(withProfile).size(), profiledBytes.size());
    // Finds where the molding's record begins inside the member's, so the cuts below need no fixed
    // offsets and keep working when fields before it change.
    const auto moldingAt =
        std::search(profiledBytes.begin(), profiledBytes.end(), profiled.molding.begin(), profiled.molding.end());
    ASSERT_NE(moldingAt, profiledBytes.end());
    // The three cuts leave one byte of the molding, half of it, and all but its last byte. What
    // comes before the molding stays whole, so the error must come from inside it and pass out
    // through the member's read.
    for (const size_t kept : {size_t(1), profiled.molding.size() / 2, profiled.molding.size() - 1}) {
        SCOPED_TRACE(kept);
        frameBox damaged;
        EXPECT_THROW(readWhole(std::vector<uint8_t>(profiledBytes.begin(), moldingAt + long(kept)), damaged),
                     baseIOStream::exception);
    }
}

TEST(FrameMemberStream, OldKindWordsGiveEveryFlagOfTheirBit)
{
    UnitSystemGuard units(false);
    OldMember record;
    record.kindWord = (1U << 0) | (1U << 12);
    // The last version with a kind word and the first with a byte per kind must give the same
    // list. Two bits lead to five kinds here, since one old bit may stand for several; the loop
    // gathers them in the order of the enum.
    for (const int32_t v : {1437, 1438}) {
        SCOPED_TRACE(v);
        const frameBox back = readOld(record, v);
        std::vector<MemberKind> set;
        for (size_t i = 0; i < frameBox::kKindCount; ++i) {
            if (back.getKinds()[i] != 0) {
                set.push_back(static_cast<MemberKind>(i));
            }
        }
        EXPECT_EQ(set, (std::vector<MemberKind>{MemberKind::isRafter, MemberKind::isLookout, MemberKind::isSillPlate, MemberKind::wallFlag41,
                                          MemberKind::ceilingFlag54}));
    }
    // Up to 160 the high half of the word is the skew.
    record.kindWord = 0x00250000U;
    // Version 160 has no skew field, so 0x25, or 37, can come only from the upper 16 bits of the
    // word. From 161 on the skew has a field of its own.
    EXPECT_EQ(readOld(record, 160).getSkewAngle(), 0x25);
    // Up to 200 lookouts follow their roof plane.
    record.kindWord = 1U << 12;
    EXPECT_TRUE(readOld(record, 200).getKind(MemberKind::followsRoofPlane));
    EXPECT_FALSE(readOld(record, 201).getKind(MemberKind::followsRoofPlane));
}

TEST(FrameMemberStream, ContradictingOldKindsAreRepairedWithOneWarning)
{
    UnitSystemGuard units(false);
    OldMember record;
    record.kindWord = (1U << 28) | (1U << 29) | (1U << 25) | (1U << 5); // beam, post, end flag, kept
    {
        testing_support::ReportWatch watch;
        // The word holds two contradictions, a beam that is also a post and an end flag without
        // blocking, yet one read gives one warning. The repair drops both sides of a contradiction
        // and does not pick a winner; the keep mark is not part of one and survives.
        const frameBox back = readOld(record, 900);
        EXPECT_EQ(watch.countCode(272003090), 1);
        EXPECT_FALSE(back.isBeam());
        EXPECT_FALSE(back.isPost());
        EXPECT_FALSE(back.getKind(MemberKind::endFlag56));
        EXPECT_FALSE(back.getKind(MemberKind::staggeredRight));
        EXPECT_TRUE(back.getKind(MemberKind::keepOnRebuild));
        EXPECT_FALSE(back.getKind(MemberKind::isFloor)) << "a kept member is not made a floor member";
    }
    record.kindWord = (1U << 28) | (1U << 29);
    {
        testing_support::ReportWatch watch;
        const frameBox back = readOld(record, 900);
        EXPECT_EQ(watch.countCode(272003090), 1);
        // Without the keep bit, a member that has lost its beam and post kinds would have no kind
        // left, so it becomes a floor member. Its stored number of -1 is replaced by 1 as well.
        EXPECT_TRUE(back.getKind(MemberKind::isFloor));
        EXPECT_EQ(back.getMemberNumber(), 1);
    }
    // A staggered style without blocking is a contradiction too; a rafter
    // stays a rafter.
    record.kindWord = (1U << 25) | 1U;
    // A real number in the record shows that the repair leaves it alone: the member still has 3
    // afterwards, where the one before it was changed from -1 to 1.
    record.number = 3;
    {
        testing_support::ReportWatch watch;
        const frameBox back = readOld(record, 1437);
        EXPECT_EQ(watch.countCode(272003090), 1);
        EXPECT_FALSE(back.getKind(MemberKind::staggeredRight));
        EXPECT_TRUE(back.getKind(MemberKind::isRafter));
        EXPECT_FALSE(back.getKind(MemberKind::isFloor));
        EXPECT_EQ(back.getMemberNumber(), 3);
    }
    // Sound kinds are left alone and nothing is said.
    record.kindWord = (1U << 24) | (1U << 25);
    {
        testing_support::ReportWatch watch;
        const frameBox back = readOld(record, 1437);
        EXPECT_EQ(watch.countCode(272003090), 0);
        // Bit 25 is the same one that was taken away above. With bit 24 beside it the style is
        // allowed, so the repair must look at the kinds together and not at single flags.
        EXPECT_TRUE(back.getKind(MemberKind::staggeredRight));
    }
}

TEST(FrameMemberStream, HugeEndHeightsReadAsZeroWithTheDefaultDepth)
{
    OldMember record;
    // Only the start height is out of range. The read still sets both ends to zero and drops the
    // stored depth of 3.5 for the default of the current units, so one bad height discards all
    // three sizes.
    record.h0 = 2e10;
    record.depth = 3.5;
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric);
        UnitSystemGuard units(metric);
        const frameBox back = readOld(record, kVersionNewest);
        EXPECT_EQ(back.getEndHeight(STARTV), 0.0);
        EXPECT_EQ(back.getEndHeight(ENDV), 0.0);
        EXPECT_EQ(back.getDepth(), metric ? 24.0 : 9.25);
    }
}

TEST(FrameMemberStream, AnAttachedObjectThatIsNoEdgeRecordFailsTheRead)
{
    UnitSystemGuard units(false);
    OldMember record;
    record.attached = true;
    // A tagged CAD rectangle follows in place of an edge record.
    std::vector<uint8_t> bytes = record.bytes(1000);
    memoryBufferIOStream tagged;
    tagged.setVersion(1000);
    CadRect rect;
    rect.writeObject(tagged);
    bytes.insert(bytes.end(), tagged.bytes().begin(), tagged.bytes().end());
    memoryBufferIOStream in(bytes);
    in.setVersion(1000);
    testing_support::ReportWatch watch;
    frameBox back;
    EXPECT_THROW(back.readMembers(in), baseIOStream::exception);
    EXPECT_EQ(watch.countCode(272011607), 1);
}

// Files up to version 417 keep a member's truss record as the record after
// it: the member takes it as its label record in place of what it held; a
// record of another type stays for the next reader, and a cut truss record
// fails the file.
TEST(FrameMemberStream, OldFilesGiveAMemberTheTrussRecordThatFollowsIt)
{
    UnitSystemGuard units(false);
    auto record = [](std::vector<uint8_t>& file, int16_t type, const std::vector<uint8_t>& payload) {
        MemberBytes b;
        // The length at the front of a record counts its own header of 4 bytes. The payload {3}
        // gives length 5 and type 57; leaving out the 4 would make the reader start the next
        // record too early.
        b.i16(int16_t(payload.size() + 4)).i16(type);
        file.insert(file.end(), b.data.begin(), b.data.end());
        file.insert(file.end(), payload.begin(), payload.end());
    };
    MemberBytes truss; // three values, the pair, the flags, the label offsets, the text
    truss.i16(5).i16(6).i16(-7).i16(8).i16(9).i32(trussInfo::kFloorTrussFlag).i16(-16).i16(33).zeros(48);
    // The numbers before the text take 18 bytes, so the cut keeps all of them and 2 of the 48
    // bytes of text. The record's length is written to match the 20 bytes, which leaves the
    // framing sound and only the content too short.
    const std::vector<uint8_t> cut(truss.data.begin(), truss.data.begin() + 20);
    struct Case {
        const char* name;
        int32_t version;
        bool withTruss;
        bool cutTruss;
        bool keepsOld;      // the member keeps the record it held
        bool takesTruss;    // the member holds the file's truss record
        int16_t nextType;   // the record the next reader finds
        bool fails;
    };
    // In the second case the member loses the record it held although no truss record takes its
    // place: up to 417 the old one is dropped either way. From 418 on nothing is touched, and the
    // truss record is left for the next reader.
    const Case cases[] = {
        {"truss record follows", 417, true, false, false, true, 57, false},
        {"another record follows", 417, false, false, false, false, 57, false},
        {"file of 418", 418, true, false, true, false, 230, false},
        {"cut truss record", 417, true, true, false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file;
        if (c.withTruss) {
            record(file, 230, c.cutTruss ? cut : truss.data);
        }
        record(file, 57, {3});
        const auto folder = testing_support::makeTempFolder("frame-old-truss");
        const auto path = folder / "member.pl1";
        testing_support::writeFile(path, std::string(file.begin(), file.end()));
        pictIO in;
        ASSERT_GE(in.open(path.string(), 0), 0);
        // The version is set by hand after opening, because the file starts straight with a
        // record. It decides whether convertAfterRead looks at the following record at all.
        in.setVersion(c.version);
        frameBox member;
        member.setKind(MemberKind::isTruss, true);
        auto* held = new trussPolyEdge();
        // setUtility answers the record held before, and the caller has to delete it; deleting
        // null does nothing. The pointer held is only compared later and must not be followed
        // after convertAfterRead, which may have replaced the record.
        delete member.setUtility(held);
        testing_support::ReportWatch watch;
        member.convertAfterRead(in);
        EXPECT_EQ(in.hasFailed(), c.fails);
        EXPECT_EQ(member.getUtility() == held, c.keepsOld);
        const auto* label = dynamic_cast<const trussInfo*>(member.getUtility());
        EXPECT_EQ(label != nullptr, c.takesTruss);
        if (label != nullptr) {
            EXPECT_EQ(label->getValue(2), -7);
            EXPECT_TRUE(label->hasTrussFlag(trussInfo::kFloorTrussFlag));
            EXPECT_EQ(label->getLabelAcross(), -16);
            EXPECT_EQ(label->getLabelAlong(), 33);
            EXPECT_EQ(label->getOwnerObject(), &member);
        }
        if (c.fails) {
            EXPECT_FALSE(watch.added().empty());
        } else {
            EXPECT_TRUE(watch.added().empty());
            int16_t length = 0;
            // Reads the next record as a later reader would, which shows whether the stream still
            // stands at its start. The bytes include the header: two for the length, then the type
            // with the low byte first, so bytes 2 and 3 give 57 or 230.
            const uint8_t* next = in.readRecord(length, false);
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(static_cast<int16_t>(next[2] | (next[3] << 8)), c.nextType);
        }
        in.close();
    }
}

// --- Kinds, names, sizes -----------------------------------------------------------------

// Members draw in groups by kind so that floor framing lies under rafters
// and trusses; the draw-first and draw-last marks win over the kind, and a
// floor truss rises to the rafters' group only in a floor plan with its
// record's floor truss flag.
TEST(FrameMemberKinds, DrawOrderGroupsByKindAndMark)
{
    using enum frameBox::Kind;
    struct Case {
        std::vector<frameBox::Kind> kinds;
        int group;
    };
    const Case cases[] = {
        {{isFloor, isBeam}, 6},  {{isCeiling, isSillPlate}, 6}, {{isFloor, isPlank}, 8}, {{isFloor}, 7},
        {{isCeiling}, 7},        {{isRafter}, 10},              {{isPost}, 5},           {{isWallFraming}, 5},
        {{isTruss}, 9},          {{isFloor, isTruss}, 7},
    };
    for (const Case& c : cases) {
        frameBox member;
        for (const frameBox::Kind kind : c.kinds) {
            member.setKind(kind, true);
        }
        EXPECT_EQ(member.getDrawOrderGroup(), c.group) << c.group;
        member.setExclusiveMarkA(true);
        EXPECT_EQ(member.getDrawOrderGroup(), 1);
        // Mark B is set while mark A is still on from the lines above, and the group goes from 1
        // to 13. After both calls the later mark decides.
        member.setExclusiveMarkB(true);
        EXPECT_EQ(member.getDrawOrderGroup(), 13);
    }
    Document document;
    plan floor(&document);
    auto* truss = new frameBox();
    truss->setAxis(pvector(Location2(0, 0), Location2(96, 0)));
    truss->setKind(isTruss, true);
    auto* record = new trussInfo();
    delete truss->setUtility(record);
    EXPECT_EQ(truss->getDrawOrderGroup(), 9) << "in no plan";
    // The flag is set while the truss is in no plan, and the group stays at 9. Adding it to the
    // plan's picture then raises it to 10, so the group is worked out at each call and not stored.
    record->setTrussFlags(trussInfo::kFloorTrussFlag);
    EXPECT_EQ(truss->getDrawOrderGroup(), 9) << "in no plan";
    floor.getPicture().addObject(truss, 0, 1);
    EXPECT_EQ(truss->getDrawOrderGroup(), 10);
    record->setTrussFlags(0x80);
    EXPECT_EQ(truss->getDrawOrderGroup(), 9);
}

TEST(FrameMemberKinds, TypeLayersByKind)
{
    struct Case {
        std::vector<MemberKind> kinds;
        int32_t layer;
    };
    // Where a member has several kinds, one of them decides: a rafter that is also a floor member
    // goes to layer 1 like a rafter, and a floor member that is a plank goes to 31 and not to 3.
    const Case cases[] = {
        {{MemberKind::isFloor, MemberKind::isPlank}, 31},   {{MemberKind::isDeck, MemberKind::isFloor}, -61},
        {{MemberKind::isCeiling}, 2},                  {{MemberKind::isRafter, MemberKind::isFloor}, 1},
        {{MemberKind::isFloor}, 3},                    {{MemberKind::isPost}, 3},
        {{MemberKind::isWallFraming}, 4},              {{MemberKind::isTruss}, 5},
        {{MemberKind::viewType2Only}, 5},
    };
    for (const Case& c : cases) {
        frameBox member;
        for (const MemberKind k : c.kinds) {
            member.setKind(k, true);
        }
        LayerID id;
        member.getTypeLayerId(id);
        // The message prints the first kind, so a case added to this table needs at least one. The
        // table of names in the next test has an empty list, and its loop does not use front().
        EXPECT_EQ(id.value(), c.layer) << static_cast<int>(c.kinds.front());
    }
}

TEST(FrameMemberKinds, TypeNamesLabelLayersAndMemberTypes)
{
    struct Case {
        std::vector<MemberKind> kinds;
        int32_t name;
    };
    const Case cases[] = {
        {{MemberKind::isRafter, MemberKind::isFascia, MemberKind::isRidge}, 6311},
        {{MemberKind::isRafter, MemberKind::isHeaderLowSide}, 6314},
        {{MemberKind::isRafter}, 6310},
        {{MemberKind::isCeiling, MemberKind::isTruss}, 6350},
        {{MemberKind::isCeiling, MemberKind::isBlocking}, 6325},
        {{MemberKind::isFloor, MemberKind::isDeck, MemberKind::isRimJoist}, 6332},
        {{MemberKind::isFloor, MemberKind::isDeck}, 6331},
        {{MemberKind::isFloor, MemberKind::isPlank}, 6338},
        {{MemberKind::isFloor, MemberKind::isTruss}, 6360},
        {{MemberKind::isTruss}, 6340},
        {{MemberKind::isWallFraming, MemberKind::isBlocking}, 6375},
        {{MemberKind::isPost}, 6327},
        {{}, 6370},
    };
    for (const Case& c : cases) {
        frameBox member;
        for (const MemberKind k : c.kinds) {
            member.setKind(k, true);
        }
        EXPECT_EQ(member.getTypeNameStringId(), c.name);
    }
    frameBox truss;
    truss.setKind(MemberKind::isTruss, true);
    // A truss without the floor kind counts as a roof truss and labels on -67. Adding isFloor to
    // the same member moves the label to -68, so the layer must be asked for again after a change
    // of kind.
    EXPECT_EQ(truss.getLabelLayer().value(), -67);
    truss.setKind(MemberKind::isFloor, true);
    EXPECT_EQ(truss.getLabelLayer().value(), -68);
    EXPECT_FALSE(truss.isRoofTruss());
    EXPECT_EQ(truss.getTypeName(), "Floor truss");

    EXPECT_EQ(getMemberTypeName(10), "unknown");
    EXPECT_EQ(getMemberTypeName(-1), "unknown");
    EXPECT_EQ(getMemberTypeName(0), "Lumber");
    EXPECT_EQ(getMemberTypeName(9), "U-Channel");
}

TEST(FrameMemberKinds, NewMembersAndCopies)
{
    {
        UnitSystemGuard units(true);
        // The metric default is a round number of its own and not 9.25 * 2.5, which would be
        // 23.125. It must not be worked out from the inch value.
        EXPECT_EQ(frameBox().getDepth(), 24.0);
    }
    UnitSystemGuard units(false);
    const frameBox fresh;
    EXPECT_EQ(fresh.getDepth(), 9.25);
    EXPECT_EQ(fresh.getMemberNumber(), -1);
    EXPECT_EQ(fresh.getMemberSubNumber(), -1);
    EXPECT_EQ(fresh.getStoredMaterialNumber(), -32768);
    EXPECT_TRUE(fresh.getFlag4());
    for (const uint8_t flag : fresh.getKinds()) {
        EXPECT_EQ(flag, 0);
    }

    std::unique_ptr<frameBox> member = fullMember();
    ASSERT_NE(member->getCrossSection(), nullptr);
    const frameBox copy(*member);
    // A cross section is not copied, whether by constructor, clone or assignment, while the
    // outlines are copied as objects of their own. Code that copies a member and needs its cross
    // section has to make a new one.
    EXPECT_EQ(copy.getCrossSection(), nullptr);
    ASSERT_NE(copy.getCustomOutline(), nullptr);
    EXPECT_NE(copy.getCustomOutline(), member->getCustomOutline());
    EXPECT_EQ(copy.getKinds(), member->getKinds());
    std::unique_ptr<lobject> cloned(member->clone());
    EXPECT_EQ(static_cast<frameBox&>(*cloned).getCrossSection(), nullptr);
    frameBox assigned;
    assigned = *member;
    EXPECT_EQ(assigned.getCrossSection(), nullptr);
    EXPECT_EQ(assigned.getEndHeight(ENDV), 100.5);
}

TEST(FrameMemberKinds, LumberSizeStepGoesOneNominalSizeDown)
{
    UnitSystemGuard units(false);
    // A size between two nominal ones goes to the next below: 9.0 and 15.25 give 7.25 and 11.25.
    // Large ones can land outside the common sizes, as 20.0 gives 18.0. At the small end 1.0 and
    // 0.75 answer themselves, so a caller that steps in a loop must stop when the size no longer
    // changes.
    const std::pair<double, double> cases[] = {{9.0, 7.25}, {2.0, 0.75}, {1.0, 1.0}, {14.0, 11.25}, {20.0, 18.0},
                                               {0.75, 0.75}, {15.25, 11.25}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(lumberSizeStep(value), expected) << value;
    }
    UnitSystemGuard metric(true);
    EXPECT_EQ(lumberSizeStep(9.0 * 2.5), 7.25 * 2.5);
    // 50.0 is 20 inches at 2.5 each. The step is taken in inches, 20 to 18, and turned back into
    // 45.0.
    EXPECT_EQ(lumberSizeStep(50.0), 45.0);
}

TEST(FrameMemberKinds, LumberSizeRunsAlongTheSlope)
{
    UnitSystemGuard units(false);
    frameBox member;
    member.setAxis(pvector(Location2(0, 0), Location2(48, 0)));
    member.setWidth(1.5);
    member.setDepth(5.5);
    member.setEndHeights(0.0, 0.4);
    int16_t w = 0;
    int16_t d = 0;
    int16_t l = 0;
    // All sizes are in sixteenths: the length 48 gives 768, the width 1.5 gives 24 and the depth
    // 5.5 gives 88. A rise of 0.4 between the ends still gives the plain length.
    EXPECT_EQ(member.getLumberSize(w, d, l), 48 * 16);
    EXPECT_EQ(w, 24);
    EXPECT_EQ(d, 88);
    member.setEndHeights(0.0, 36.0);
    member.getLumberSize(w, d, l);
    // With a rise of 36 over a run of 48 the slope is 60 long. The sloping depth adds 5.5 * 36 /
    // 48 = 4.125 for the cut at the end, so 64.125 * 16 = 1026 sixteenths.
    EXPECT_EQ(l, toShort((60.0 + 5.5 * 36.0 / 48.0) * 16));
}

TEST(CrossBoxSymbol, NewBoxesDrawTheirCrossAndReadWithoutAProfile)
{
    UnitSystemGuard units(false);
    CrossBox cross;
    EXPECT_NE(cross.getBoxFlags() & BoxInterface::kBoxDiagonals, 0);
    EXPECT_NE(cross.getBoxFlags() & BoxInterface::kBoxLegacyFlag3, 0);
    EXPECT_EQ(cross.getFillStyleNumber(), 1);
    EXPECT_TRUE(cross.getFlag4());
    EXPECT_EQ(cross.getRecordType(), 292);
    EXPECT_EQ(cross.which(), 33);
    cross.setProfileShape(std::make_shared<polyLineS2>());
    const CrossBox shared(cross);
    // A copied box points at the same profile shape and does not make its own. A change to the
    // shape through one box is seen by the other.
    EXPECT_EQ(shared.getProfileShape(), cross.getProfileShape());

    const std::vector<uint8_t> bytes = writtenBytes(cross);
    memoryBufferIOStream in(bytes);
    CrossBox back;
    // The box gets a profile before the read to show that reading takes it away. The profile is
    // not part of the stored form, so whoever loads a box has to supply it again.
    back.setProfileShape(std::make_shared<polyLineS2>());
    back.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(back.getProfileShape(), nullptr);
    EXPECT_EQ(back.getMember(), nullptr);
    EXPECT_EQ(writtenBytes(back), bytes);
}

TEST(CrossBoxSymbol, APlanBoxSnapsToItsMembersFrameOriginUntilTheMemberGoes)
{
    UnitSystemGuard units(false);
    Document document;
    plan floor(&document);
    auto* member = new frameBox();
    member->setAxis(pvector(Location2(10, 20), Location2(10, 120)));
    member->setWidth(2.0);
    member->setDepth(3.5);
    member->setEndHeights(8.0, 8.0);
    floor.getPicture().addObject(member, 0, 1);
    auto* cross = new CrossBox();
    cross->setAxis(pvector(Location2(0, 0), Location2(0, 3.5)));
    cross->setWidth(1.5);
    floor.getPicture().addObject(cross, 1, 1);
    cross->linkToMember(member);
    ASSERT_EQ(cross->getMember().get(), member);
    // The frame's origin: the start moved half the width to the left.
    const Location2 origin(9.0, 20.0);
    SnapExtensionList extensions;
    Location2 at;
    // The point is about 0.22 from the origin, within the reach of 0.5, and the answer is the
    // origin itself and not the point asked for. The next query is about 1.02 away and finds
    // nothing.
    EXPECT_TRUE(cross->getSnapGeometry(2, Location2(9.2, 20.1), 0.5, extensions, at));
    EXPECT_DOUBLE_EQ(at.x, origin.x);
    EXPECT_DOUBLE_EQ(at.y, origin.y);
    EXPECT_FALSE(cross->getSnapGeometry(2, Location2(9.2, 21.0), 0.5, extensions, at));
    EXPECT_FALSE(cross->getSnapGeometry(1, origin, 0.5, extensions, at));

    // A box outside a plan's picture, or whose member is gone, adds none.
    CrossBox loose;
    loose.setAxis(cross->getAxis());
    loose.setWidth(1.5);
    loose.linkToMember(member);
    EXPECT_FALSE(loose.getSnapGeometry(2, origin, 0.5, extensions, at));
    // The member sits at index 0 of the picture and is deleted there, so the pointer must not be
    // used after this line. The box's link does not keep the member alive; it turns null, and the
    // snap has to check for that.
    floor.getPicture().deleteObjectAt(0);
    EXPECT_EQ(cross->getMember(), nullptr);
    EXPECT_FALSE(cross->getSnapGeometry(2, origin, 0.5, extensions, at));
}

TEST(FrameMemberKinds, PartsLeaveAndJoinADocumentWithTheirMember)
{
    UnitSystemGuard units(false);
    Document document;
    std::unique_ptr<frameBox> member = fullMember();
    member->setDocument(document);
    // These pointers only observe; the member still owns the parts. They are read again after
    // releaseIdentity, which takes the parts out of the document but must leave the objects in
    // place.
    const std::vector<const CADObject*> parts = {member->getCrossSection(), member->getCustomOutline(),
                                                 member->getSecondOutline()};
    for (const CADObject* part : parts) {
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->hasManager());
    }
    EXPECT_TRUE(member->getRoofPlaneRef().hasManager());
    // The cross section has a reference of its own back to a member. It has to be registered and
    // released along with the parts, or it would stay tied to a document that the member has left.
    EXPECT_TRUE(member->getCrossSection()->getMemberRef().hasManager());
    member->releaseIdentity();
    EXPECT_FALSE(member->hasManager());
    for (const CADObject* part : parts) {
        EXPECT_FALSE(part->hasManager());
    }
    EXPECT_FALSE(member->getRoofPlaneRef().hasManager());
    EXPECT_FALSE(member->getCrossSection()->getMemberRef().hasManager());
}

} // namespace

TEST(FrameMemberKinds, OnlyAMemberWithTrussDataAnswersItsTrussInfo)
{
    testing_support::ReportWatch watch(true);
    frameBox truss;
    auto* record = new trussInfo();
    // The record now belongs to the member, and record is kept only to compare the address. What
    // setUtility answers is the earlier record, which the caller must delete.
    delete truss.setUtility(record);
    EXPECT_EQ(truss.getTrussInfo(), record);
    EXPECT_EQ(watch.count("314008119"), 0);

    // A member without a record, and one with an edge record of another
    // kind: none, each reported.
    frameBox bare;
    EXPECT_EQ(bare.getTrussInfo(), nullptr);
    frameBox other;
    delete other.setUtility(new platEd());
    EXPECT_EQ(other.getTrussInfo(), nullptr);
    // The count adds up over both members, one report each. An edge record of another type is
    // treated like none at all, so callers have to expect null even when getUtility answers a
    // record.
    EXPECT_EQ(watch.count("314008119"), 2);
}
