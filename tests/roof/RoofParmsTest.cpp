// The roof and framing defaults of a document: their defaults, floor
// entries, materials, and every stored layout read from bytes built here
// field by field.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "cad/ExtrusionPolyLine3D.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "roof/Gutter.h"
#include "roof/Roof.h"
#include "roof/roofMaster.h"
#include "roof/roofParms.h"
#include "shape/moldingObject.h"

using testing_support::ByteBuilder;
using testing_support::ReportWatch;

namespace {

constexpr int16_t kUnset = static_cast<int16_t>(0x8000);

// The stored fields of the roof defaults, as a test writes them.
struct StoredRoofParms {
    std::array<int16_t, 10> lengths{0, 288, 576, 0, 288, 288, 0, 0, 0, 0};
    double pitch = 0.5;
    int16_t auxShort = 3;
    int16_t angle = 1200;
    double ratio = 0.75;
    std::array<double, 8> edges{1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5};
    std::array<int16_t, 8> roofMaterials{11, 12, 13, 14, 15, 16, 17, 18};
    std::array<int16_t, 4> framingMaterials{21, 22, 23, 24};
    uint8_t floorMask = 5;
    // b0 ... b28.
    std::array<int32_t, 29> framing{};
    int16_t spacing = 300;
    int16_t framingKind = 2;
    uint8_t auxByte1 = 1;
    uint32_t flags = 0x12345;
    uint8_t auxByte2 = 1;
    std::vector<std::array<int16_t, 12>> floors{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                                                {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}};
    uint8_t frameUnframed = 1;

    StoredRoofParms()
    {
        for (size_t i = 0; i < framing.size(); ++i) {
            framing[i] = int32_t(100 + i);
        }
        framing[11] = 0x10002;
    }
};

// The framing block of a version, in stored order.
void addFramingBlock(ByteBuilder& b, int32_t v, const std::array<int32_t, 29>& values)
{
    static constexpr std::array<size_t, 29> order = {0,  1,  5,  3,  2,  6,  4,  7,  8,  9,  10, 11, 12, 13, 14,
                                                     15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
    const size_t stored = v >= 1476 ? 29 : v >= 473 ? 12 : v >= 403 ? 6 : 0;
    for (size_t i = 0; i < stored; ++i) {
        if (order[i] == 11) {
            b.i32(values[11]);
        } else {
            b.i16(values[order[i]]);
        }
    }
}

// The default gutter, the trim polyline of old files, the default roof plane
// and the molding of old files, as this program writes them: in the newest
// layout, which the readers of older files do not take (those fixtures are
// read as records that step over what they cannot read).
std::vector<uint8_t> defaultObjectBytes(int32_t v)
{
    std::vector<uint8_t> tail;
    // Each as it writes itself once read back, settled.
    const auto append = [&tail]<class T>(T& object) {
        memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
        object.write(out);
        T settled;
        memoryBufferIOStream in(out.bytes());
        in.setVersion(kVersionNewest);
        settled.read(in);
        memoryBufferIOStream again(kVersionNewest, baseIOStream::kAccessWrite, 0);
        settled.write(again);
        tail.insert(tail.end(), again.bytes().begin(), again.bytes().end());
    };
    if (v >= 1065) {
        Gutter gutter;
        append(gutter);
    }
    if (v >= 1081 && v < 1518) {
        ExtrusionPolyLine3D trims;
        append(trims);
    }
    if (v >= 1432) {
        Roof plane;
        append(plane);
    }
    if (v >= 1457 && v < 1498) {
        tail.push_back(0);
    }
    return tail;
}

// The roof defaults as a file of version v stores them (from 189 on); the
// default gutter and roof plane are stored empty, as this program writes them.
std::vector<uint8_t> roofParmsBytes(int32_t v, const StoredRoofParms& f)
{
    ByteBuilder b;
    if (v < 300) {
        b.zeros(4 + 8);
    }
    for (const int16_t length : f.lengths) {
        b.i16(length);
    }
    if (v >= 900) {
        b.f64(f.pitch);
    } else if (v >= 363) {
        b.f32(float(f.pitch));
    }
    b.i16(0).i16(f.auxShort).i16(f.angle);
    if (v >= 900) {
        b.f64(f.ratio);
    } else {
        b.f32(float(f.ratio));
    }
    for (const double edge : f.edges) {
        b.f64(edge);
    }
    if (v >= 200) {
        for (const int16_t number : f.roofMaterials) {
            b.i16(number);
        }
        for (const int16_t number : f.framingMaterials) {
            b.i16(number);
        }
    } else {
        // Material bytes stored as the colour byte, the material byte 255.
        for (const int16_t number : f.roofMaterials) {
            b.u8(number);
        }
        b.fill(8, 255);
        for (const int16_t number : f.framingMaterials) {
            b.u8(number);
        }
        b.fill(4, 255);
    }
    b.u8(f.floorMask);
    if (v >= 403) {
        addFramingBlock(b, v, f.framing);
        if (v >= 819 && v < 1509) {
            std::array<int32_t, 29> scratch{};
            scratch.fill(-7);
            addFramingBlock(b, v, scratch);
            b.zeros(16);
        }
    }
    if (v < 1432) {
        for (int i = 0; i < 16; ++i) {
            b.i16(40 + i);
        }
    }
    b.i16(f.spacing).i16(f.framingKind);
    if (v >= 1451) {
        b.u8(f.auxByte1);
    }
    b.u32(f.flags);
    if (v < 300) {
        b.zeros(4);
    }
    if (v >= 1462) {
        b.u8(f.auxByte2);
    }
    if (v >= 300) {
        b.i16(int(f.floors.size()));
        for (const auto& entry : f.floors) {
            for (size_t i = 0; i < entry.size(); ++i) {
                if (i < 2 && v < 900) {
                    b.u8(entry[i]);
                } else {
                    b.i16(entry[i]);
                }
            }
        }
    }
    if (v >= 939) {
        b.u8(0);
    }
    const std::vector<uint8_t> tail = defaultObjectBytes(v);
    std::vector<uint8_t> bytes = b.get();
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    if (v >= 1462) {
        bytes.push_back(f.frameUnframed);
    }
    return bytes;
}

// Reads the bytes into defaults of a new imperial document.
struct ReadRoofParms {
    UnitSystemGuard units;
    Document document;
    roofParms read{&document};
    uint64_t left = 0;

    ReadRoofParms(int32_t v, const std::vector<uint8_t>& bytes, bool metric = false) : units(metric)
    {
        memoryBufferIOStream in(bytes);
        in.setVersion(v);
        // A record whose length the reader knows, as in a file.
        in.pushRecordEnd(bytes.size());
        read.read(in);
        left = in.remaining();
    }
};

} // namespace

// --- Defaults -------------------------------------------------------------------------

TEST(RoofParms, NewDefaultsFollowTheUnitSystem)
{
    struct Case {
        bool metric;
        int16_t overhang;
        int16_t spacing;
        int32_t framingB0;
        std::array<int16_t, 12> floorEntry;
    };
    for (const Case c : {Case{false, 288, 256, 192, {4, 4, 24, 88, 256, 8, 152, 256, 12, 0, 0, 8}},
                         Case{true, 450, 450, 300, {10, 10, 38, 125, 450, 38, 250, 450, 18, 0, 0, 8}}}) {
        SCOPED_TRACE(c.metric);
        UnitSystemGuard units(c.metric);
        Document document;
        document.setFloorPlan(0, std::make_unique<plan>(&document));
        ASSERT_EQ(document.getFloorCount(), 1);
        roofParms r(&document);
        EXPECT_EQ(r.getPitch(), 0.5);
        EXPECT_EQ(r.getFlagWord(), 0x82F00u);
        EXPECT_EQ(r.getAngle(), 900);
        EXPECT_EQ(r.getAngleDegrees(), 15.0);
        EXPECT_EQ(r.getRatio(), 0.6);
        EXPECT_EQ(r.getLength(0), 0);
        EXPECT_EQ(r.getLength(1), c.overhang);
        EXPECT_EQ(r.getLength(2), 2 * c.overhang);
        EXPECT_EQ(r.getLength(5), c.overhang);
        EXPECT_EQ(r.getFramingSpacing(), c.spacing);
        EXPECT_EQ(r.getFramingDefaults().getValue(0), c.framingB0);
        EXPECT_EQ(r.getFramingDefaults().getValue(4), 32766);
        for (int32_t i = 0; i < 8; ++i) {
            EXPECT_EQ(r.getRoofMaterial(i), kUnset) << i;
        }
        // One floor still gets two entries.
        ASSERT_EQ(r.getFloorParmsCount(), 2);
        EXPECT_EQ(r.getFloorParms(0)->getValues(), c.floorEntry);
        EXPECT_EQ(r.getFloorParms(1)->getValues(), c.floorEntry);
        EXPECT_EQ(r.getFloorParms(2), nullptr);
        EXPECT_EQ(r.getRoofMaster(), nullptr);
    }
}

TEST(RoofParms, FloorEntriesGrowFromTheLastAndRemoveInPlace)
{
    UnitSystemGuard units(false);
    Document document;
    roofParms r(&document);
    roofParmsA::Values last = r.getFloorParms(1)->getValues();
    last[3] = 99;
    r.setFloorParms(1, last);
    r.resizeFloorParms(5, false);
    ASSERT_EQ(r.getFloorParmsCount(), 5);
    for (int32_t i = 2; i < 5; ++i) {
        EXPECT_EQ(r.getFloorParms(i)->getValue(3), 99) << "new entries copy the last one";
    }
    r.resizeFloorParms(3, true);
    EXPECT_EQ(r.getFloorParmsCount(), 5) << "growOnly never shrinks";
    r.resizeFloorParms(3, false);
    EXPECT_EQ(r.getFloorParmsCount(), 3);

    // Removing entry 0 does nothing; entry 2 of five moves 3 and 4 down.
    r.resizeFloorParms(5, false);
    for (int32_t i = 0; i < 5; ++i) {
        roofParmsA::Values values{};
        values[0] = int16_t(i);
        r.setFloorParms(i, values);
    }
    r.removeFloorParms(0);
    r.removeFloorParms(-1);
    ASSERT_EQ(r.getFloorParmsCount(), 5);
    r.removeFloorParms(2);
    ASSERT_EQ(r.getFloorParmsCount(), 4);
    std::vector<int16_t> firsts;
    for (int32_t i = 0; i < 4; ++i) {
        firsts.push_back(r.getFloorParms(i)->getValue(0));
    }
    EXPECT_EQ(firsts, (std::vector<int16_t>{0, 1, 3, 4}));
}

TEST(RoofParms, HeaderAccessorsReportIndexesBeyondTheirArrays)
{
    Document document;
    roofParms r(&document);
    ReportWatch watch;
    EXPECT_EQ(r.getLength(10), 0);
    r.setLength(10, 5);
    EXPECT_EQ(watch.count("type < 10"), 2);
    r.setEdgeLength(8, 1.0);
    EXPECT_EQ(watch.count("type < 8"), 1);
    r.setRoofMaterial(8, 1);
    EXPECT_EQ(watch.count("type < numberOfRoofMaterials"), 1);
    r.setFramingMaterial(4, 1);
    EXPECT_EQ(r.getFramingMaterial(4), kUnset);
    EXPECT_EQ(watch.count("type < 4"), 2);
    r.setLength(9, 5);
    r.setEdgeLength(7, 2.5);
    EXPECT_EQ(r.getLength(9), 5);
    EXPECT_EQ(r.getEdgeLength(7), 2.5);
}

// --- Materials ------------------------------------------------------------------------

TEST(RoofParms, MaterialIndexesAddressFramingThenRoofKinds)
{
    Document document;
    genPlanInfo defaults(&document);
    defaults.setDefaultMaterialNumber(2, 41);
    defaults.setDefaultMaterialNumber(8, 42);
    roofParms r(&document);
    // Index 6 is roof kind 2 (the ceiling): unset, it resolves to the plan
    // default of object kind 2.
    EXPECT_EQ(r.getMaterialNumber(&defaults, 6, false), kUnset);
    EXPECT_EQ(r.getMaterialNumber(&defaults, 6, true), 41);
    EXPECT_EQ(r.getMaterialNumber(&defaults, 0, true), 42);
    r.setMaterialNumber(1, 7);
    r.setMaterialNumber(11, 9);
    EXPECT_EQ(r.getFramingMaterial(1), 7);
    EXPECT_EQ(r.getRoofMaterial(7), 9);
    EXPECT_EQ(r.getMaterialNumber(&defaults, 11, true), 9);

    ReportWatch watch(true);
    EXPECT_EQ(r.getMaterialNumber(&defaults, 12, false), kUnset);
    EXPECT_EQ(watch.count("314002926"), 1);
    r.setMaterialNumber(12, 5);
    EXPECT_EQ(watch.count("314002930"), 1);
    EXPECT_EQ(r.getMaterialNumber(nullptr, 6, true), kUnset);
    EXPECT_EQ(watch.count("gInfo != NULL"), 1);

    std::set<int16_t> ids;
    r.collectMaterialIds(&defaults, ids);
    EXPECT_EQ(ids.count(41), 1u);
    EXPECT_EQ(ids.count(7), 1u);
    EXPECT_EQ(ids.count(9), 1u);
    std::vector<std::string> names{"first"};
    roofParms::getMaterialPartNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"first", "General", "Rafters", "Joists"}));
}

// --- Copies ---------------------------------------------------------------------------

TEST(RoofParms, CopiesTakeTheStoredMembersButNoRoofMasterOrFramingRequest)
{
    Document document;
    roofParms source(&document);
    source.setPitch(0.75);
    source.setEdgeLength(3, 4.0);
    source.resizeFloorParms(4, false);
    source.setRoofMaster(std::make_unique<roofMaster>());
    source.setRoofFramingDue(1);
    source.setFrameUnframedLayers(1);
    source.getDefaultRoofPlane().setRoofFlags(0x800);

    const roofParms copy(source);
    EXPECT_EQ(copy.getPitch(), 0.75);
    EXPECT_EQ(copy.getEdgeLength(3), 4.0);
    EXPECT_EQ(copy.getFloorParmsCount(), 4);
    EXPECT_EQ(copy.getRoofMaster(), nullptr);
    EXPECT_EQ(copy.getRoofFramingDue(), 0);
    EXPECT_EQ(copy.getFrameUnframedLayers(), 1);
    EXPECT_EQ(copy.getDefaultRoofPlane().getRoofFlags(), 0x800u);
    EXPECT_NE(&copy.getDefaultRoofPlane(), &source.getDefaultRoofPlane());

    roofParms assigned(&document);
    auto own = std::make_unique<roofMaster>();
    roofMaster* kept = own.get();
    assigned.setRoofMaster(std::move(own));
    assigned = source;
    EXPECT_EQ(assigned.getRoofMaster(), kept) << "assignment keeps its own roof master";
    EXPECT_EQ(assigned.getPitch(), 0.75);
    EXPECT_EQ(assigned.getRoofFramingDue(), 0);
}

// --- The newest layout ------------------------------------------------------------------

TEST(RoofParms, TheNewestLayoutRoundTripsWithItsPlaceholderZero)
{
    UnitSystemGuard units(false);
    Document document;
    roofParms written(&document);
    written.setPitch(0.625);
    written.setLength(9, -4);
    written.setAuxShort(7);
    written.setAngle(1234);
    written.setEdgeLength(7, 12.5);
    written.setRoofMaterial(7, 33);
    written.setFramingMaterial(3, 34);
    written.setFloorMask(3);
    written.getFramingDefaults().setValue(11, 0x7FFF0001);
    written.getFramingDefaults().setValue(28, 17);
    written.setFramingSpacing(200);
    written.setFramingKind(4);
    written.setAuxByte1(1);
    written.setFlagWord(0xDEADBEEF);
    written.setAuxByte2(1);
    written.resizeFloorParms(3, false);
    roofParmsA::Values third{};
    third[11] = -5;
    written.setFloorParms(2, third);
    written.setFrameUnframedLayers(1);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    written.write(out);
    const std::vector<uint8_t>& bytes = out.bytes();
    // The placeholder after the ten lengths and the pitch.
    ASSERT_GT(bytes.size(), 30u);
    EXPECT_EQ(bytes[28], 0);
    EXPECT_EQ(bytes[29], 0);

    roofParms read(&document);
    memoryBufferIOStream in(bytes);
    in.setVersion(kVersionNewest);
    read.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_TRUE(read == written);
    EXPECT_EQ(read.getFramingDefaults().getValue(11), 0x7FFF0001);
    EXPECT_EQ(read.getFloorParms(2)->getValue(11), -5);

    // The layout written field by field here reads and writes back byte for
    // byte.
    const std::vector<uint8_t> fixture = roofParmsBytes(kVersionNewest, StoredRoofParms());
    roofParms fromFixture(&document);
    memoryBufferIOStream fixtureIn(fixture);
    fixtureIn.setVersion(kVersionNewest);
    fromFixture.read(fixtureIn);
    memoryBufferIOStream again(kVersionNewest, baseIOStream::kAccessWrite, 0);
    fromFixture.write(again);
    EXPECT_EQ(again.bytes(), fixture);
}

// --- Older layouts, one gate a case -------------------------------------------------------

TEST(RoofParms, EachStoredLayoutReadsItsFields)
{
    const StoredRoofParms f;
    for (const int32_t v : {kVersionNewest, 1530, 1509, 1508, 1476, 1475, 1462, 1461, 1451, 1450, 1432, 1431, 1208,
                            1207, 939, 938, 900, 899, 819, 818, 473, 472, 403, 402, 363, 362, 300, 299, 200, 199}) {
        SCOPED_TRACE(v);
        const ReadRoofParms r(v, roofParmsBytes(v, f));
        const roofParms& p = r.read;
        EXPECT_EQ(r.left, 0u) << "every stored byte is read";
        EXPECT_EQ(p.getLength(2), 576);
        EXPECT_EQ(p.getAuxShort(), 3);
        EXPECT_EQ(p.getAngle(), 1200);
        EXPECT_EQ(p.getRatio(), 0.75);
        EXPECT_EQ(p.getEdgeLength(7), 8.5);
        EXPECT_EQ(p.getFloorMask(), 5);
        EXPECT_EQ(p.getFramingSpacing(), 300);
        EXPECT_EQ(p.getFramingKind(), 2);
        EXPECT_EQ(p.getAuxByte1(), v >= 1451 ? 1 : 0);
        EXPECT_EQ(p.getAuxByte2(), v >= 1462 ? 1 : 0);
        EXPECT_EQ(p.getFrameUnframedLayers(), v >= 1462 ? 1 : 0);
        EXPECT_EQ(p.getFlagWord(), v < 1208 ? 0x92345u : 0x12345u);
        EXPECT_EQ(p.getPitch(), v >= 363 ? 0.5 : 0.0) << "a file without a pitch takes it from length 0";
        EXPECT_EQ(p.getRoofMaterial(0), 11);
        EXPECT_EQ(p.getRoofMaterial(7), v >= 1531 || v < 200 ? 18 : kUnset)
            << "sheathing numbers between 200 and 1531 are dropped";
        EXPECT_EQ(p.getFramingMaterial(3), 24);
        // The framing block: none before 403, then in three groups.
        const roofParmsB& b = p.getFramingDefaults();
        const roofParmsB fresh;
        EXPECT_EQ(b.getValue(6), v >= 403 ? 106 : fresh.getValue(6));
        EXPECT_EQ(b.getValue(4), v >= 473 ? 104 : fresh.getValue(4));
        // 403 to 818: a non-zero b10 is cleared and sets bit 0 of b11.
        EXPECT_EQ(b.getValue(10), v >= 819 ? 110 : v >= 473 ? 0 : fresh.getValue(10));
        EXPECT_EQ(b.getValue(11), v >= 819 ? 0x10002 : v >= 473 ? 0x10003 : fresh.getValue(11));
        EXPECT_EQ(b.getValue(28), v >= 1476 ? 128 : fresh.getValue(28));
        if (v < 1432) {
            // The default plane's sizes in sixteenths: widths 40-47 and
            // depths 48-55; depth 2 (50) is nominal, the members get its
            // actual size and the trim boards keep it.
            const Roof& plane = p.getDefaultRoofPlane();
            EXPECT_DOUBLE_EQ(plane.getFramingSize(0, false), 2.5);
            EXPECT_DOUBLE_EQ(plane.getFramingSize(0, true), 3.0);
            EXPECT_DOUBLE_EQ(plane.getFramingSize(3, false), 42 / 16.0);
            EXPECT_DOUBLE_EQ(plane.getFramingSize(2, false), 43 / 16.0);
            EXPECT_DOUBLE_EQ(plane.getFramingSize(4, false), 42 / 16.0) << "width 4 repeats width 2";
            EXPECT_DOUBLE_EQ(plane.getFramingSize(3, true), 3.5) << "the actual size of 3 1/8";
            EXPECT_DOUBLE_EQ(plane.getFramingSize(5, true), 50 / 16.0);
            EXPECT_DOUBLE_EQ(plane.getFramingSize(4, true), 3.5) << "the actual size of 3 1/4";
            EXPECT_DOUBLE_EQ(plane.getFramingSize(6, true), 52 / 16.0);
            EXPECT_DOUBLE_EQ(plane.getFramingSize(7, true), 3.0) << "pair 7 as pair 0";
        }
        if (v >= 300) {
            ASSERT_EQ(p.getFloorParmsCount(), 2);
            EXPECT_EQ(p.getFloorParms(1)->getValues(),
                      (roofParmsA::Values{21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32}));
        } else {
            EXPECT_EQ(p.getFloorParmsCount(), 2) << "record files keep the entries in records of their own";
        }
    }
}

TEST(RoofParms, FilesWithoutAStoredPitchTakeItFromTheOldLength)
{
    struct Case {
        bool metric;
        int16_t oldLength;
        double pitch;
    };
    for (const Case c : {Case{false, 96, 0.5}, Case{false, 192, 1.0}, Case{true, 2700, 1.0}}) {
        SCOPED_TRACE(c.oldLength);
        StoredRoofParms f;
        f.lengths[0] = c.oldLength;
        const ReadRoofParms r(362, roofParmsBytes(362, f), c.metric);
        EXPECT_NEAR(r.read.getPitch(), c.pitch, 1e-12);
    }
}

TEST(RoofParms, FilesBeforeTheDefaultPlaneHandItThreeFlagBits)
{
    struct Case {
        uint32_t flags;
        uint32_t planeBits;
    };
    for (const Case c : {Case{0x0, 0x10000}, Case{0x4000, 0x0}, Case{0x8000, 0x10800}, Case{0x40000, 0x30000},
                         Case{0x4000 | 0x8000 | 0x40000, 0x20800}}) {
        SCOPED_TRACE(c.flags);
        StoredRoofParms f;
        f.flags = c.flags;
        const ReadRoofParms old(1431, roofParmsBytes(1431, f));
        EXPECT_EQ(old.read.getDefaultRoofPlane().getRoofFlags() & 0x30800u, c.planeBits);
        const ReadRoofParms newer(1432, roofParmsBytes(1432, f));
        EXPECT_EQ(newer.read.getDefaultRoofPlane().getRoofFlags() & 0x30800u, 0u);
    }
}

TEST(RoofParms, DamagedFloorEntriesAndRoofMastersAreRefused)
{
    StoredRoofParms f;
    const std::vector<uint8_t> good = roofParmsBytes(kVersionNewest, f);
    // The entry count sits before the two entries, the presence byte of the
    // roof master, the default gutter and roof plane and the last byte.
    const size_t tailSize = defaultObjectBytes(kVersionNewest).size();
    const size_t countAt = good.size() - 2 - tailSize - 2 * 24 - 2;
    struct Damage {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> cases;
    {
        std::vector<uint8_t> b = good;
        b[countAt] = 0xFF;
        b[countAt + 1] = 0xFF;
        cases.push_back({"negative count", b});
    }
    {
        std::vector<uint8_t> b = good;
        b[countAt] = 0x00;
        b[countAt + 1] = 0x40;
        cases.push_back({"count beyond the bytes", b});
    }
    cases.push_back({"cut inside an entry",
                     std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(countAt + 2 + 30))});
    for (const Damage& damage : cases) {
        SCOPED_TRACE(damage.name);
        Document document;
        roofParms read(&document);
        memoryBufferIOStream in(damage.bytes);
        in.setVersion(kVersionNewest);
        EXPECT_THROW(read.read(in), baseIOStream::exception);
        EXPECT_EQ(read.getFloorParmsCount(), 2) << "nothing was allocated for the damaged count";
    }

    // A tagged object of another class where the roof master stands.
    std::vector<uint8_t> wrongClass(good.begin(), good.end() - 2 - static_cast<std::ptrdiff_t>(tailSize));
    wrongClass.push_back(1);
    {
        memoryBufferIOStream tagged(kVersionNewest, baseIOStream::kAccessWrite, 0);
        Gutter stranger;
        stranger.writeObject(tagged);
        wrongClass.insert(wrongClass.end(), tagged.bytes().begin(), tagged.bytes().end());
    }
    const std::vector<uint8_t> tail = defaultObjectBytes(kVersionNewest);
    wrongClass.insert(wrongClass.end(), tail.begin(), tail.end());
    wrongClass.push_back(0);
    ReportWatch watch;
    Document document;
    roofParms read(&document);
    memoryBufferIOStream in(wrongClass);
    in.setVersion(kVersionNewest);
    read.read(in);
    EXPECT_EQ(read.getRoofMaster(), nullptr);
    EXPECT_EQ(watch.count("tobj != NULL"), 1);
    EXPECT_EQ(in.remaining(), 0u);

    // More entries than the count can hold are refused, not cut short.
    roofParms tooMany(&document);
    tooMany.resizeFloorParms(INT16_MAX + 1, false);
    memoryBufferIOStream big(kVersionNewest, baseIOStream::kAccessWrite, 0);
    EXPECT_THROW(tooMany.write(big), baseIOStream::exception);
}

TEST(RoofParms, TheDefaultGutterAndRoofPlaneAreStoredInsideTheRecord)
{
    UnitSystemGuard units(false);
    Document document;
    roofParms written(&document);
    written.getDefaultGutter().setElevation(42.0);
    written.getDefaultRoofPlane().setPitchAngle(33.5);
    written.getDefaultRoofPlane().setRoofFlags(0x20800);
    written.getDefaultRoofPlane().setFramingSize(3, true, 9.25);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    written.write(out);

    roofParms read(&document);
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    read.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_DOUBLE_EQ(read.getDefaultGutter().getElevation(), 42.0);
    EXPECT_EQ(read.getDefaultGutter().countMoldings(), 1) << "the stored profile, no second default";
    EXPECT_DOUBLE_EQ(read.getDefaultRoofPlane().getPitchAngle(), 33.5);
    EXPECT_EQ(read.getDefaultRoofPlane().getRoofFlags(), 0x20800u);
    EXPECT_DOUBLE_EQ(read.getDefaultRoofPlane().getFramingSize(3, true), 9.25);
}

TEST(RoofParms, ADefaultPlaneThatCannotBeReadKeepsTheRestOfTheRecord)
{
    // A file's record holds a default roof plane this program cannot read:
    // it is stepped over to the last byte and the user is told; the
    // settings before it stay, the plane keeps its defaults.
    UnitSystemGuard units(false);
    Document document;
    roofParms written(&document);
    written.setPitch(0.25);
    written.setFrameUnframedLayers(1);
    written.getDefaultGutter().setElevation(42.0);
    written.getDefaultRoofPlane().setPitchAngle(33.5);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    out.setFileLike(true);
    written.writeObject(out);
    std::vector<uint8_t> bytes = out.bytes();
    memoryBufferIOStream planeOut(kVersionNewest, baseIOStream::kAccessWrite, 0);
    written.getDefaultRoofPlane().write(planeOut);
    const size_t planeSize = planeOut.bytes().size();
    ASSERT_GT(bytes.size(), planeSize + 1);
    // Six foreign bytes in the plane's place; the record length (after
    // marker and type) follows.
    const auto planeStart = bytes.end() - 1 - static_cast<std::ptrdiff_t>(planeSize);
    bytes.erase(planeStart, bytes.end() - 1);
    bytes.insert(bytes.end() - 1, {9, 9, 9, 9, 9, 9});
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + 4, 4);
    length = length - static_cast<uint32_t>(planeSize) + 6;
    std::memcpy(bytes.data() + 4, &length, 4);

    ReportWatch watch;
    memoryBufferIOStream in(bytes);
    in.setFileLike(true);
    in.setVersion(kVersionNewest);
    in.setDocument(&document);
    std::unique_ptr<roofParms> read(readTypedObject<roofParms>(in));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getPitch(), 0.25);
    EXPECT_EQ(read->getFrameUnframedLayers(), 1);
    EXPECT_DOUBLE_EQ(read->getDefaultGutter().getElevation(), 42.0) << "the gutter before it is kept";
    EXPECT_DOUBLE_EQ(read->getDefaultRoofPlane().getPitchAngle(), 0.0) << "the plane keeps its defaults";
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(watch.countCode(272030113), 1) << "the user is told once";
}

TEST(RoofParms, OldFilesGiveTheDefaultGutterTheRoofGutterMaterial)
{
    // Before gutters kept their settings, roof material kind 5 (index 9)
    // held the gutter's material.
    struct Case {
        int32_t version;
        int16_t material;
        int16_t expected;
    };
    for (const Case c : {Case{1064, 57, 57}, Case{1064, kUnset, -24}, Case{1065, 57, -24}}) {
        SCOPED_TRACE(c.version);
        StoredRoofParms f;
        f.roofMaterials[5] = c.material;
        const ReadRoofParms r(c.version, roofParmsBytes(c.version, f));
        const Gutter& gutter = r.read.getDefaultGutter();
        ASSERT_EQ(gutter.countMoldings(), 1);
        EXPECT_EQ(gutter.getMoldingAt(0)->getMaterialNumber(0), c.expected);
    }
}

// --- The old record ---------------------------------------------------------------------------

namespace {

// The old record of files of version 188 and older.
std::vector<uint8_t> oldRoofRecord(int32_t v)
{
    ByteBuilder b;
    b.zeros(4 + 8);
    for (int i = 0; i < 8; ++i) {
        b.i16(i == 0 ? 96 : 10 * i);
    }
    b.i16(0x4321).i16(5).i16(4000);      // S1, S2, S3 (66.7 degrees)
    b.f32(0.5f);                          // F0
    for (int i = 0; i < 5; ++i) {
        b.f32(float(i + 1));              // F1-F5
    }
    b.i16(0x0107).i16(2).i16(3).i16(4);   // N1-N4
    b.zeros(5);                           // C0-C4
    b.u8(0x4);                            // M: column 2
    for (int i = 0; i < 5; ++i) {
        b.u8(60 + i);                     // D
    }
    for (int i = 0; i < 5; ++i) {
        b.u8(70 + i);                     // E
    }
    for (const int16_t value : {24, 40, 56, 88, 88, 116, 24, 40}) {
        b.i16(value);                     // P0-P3, Q0-Q3 in sixteenths
    }
    b.i16(320);                           // T
    for (int g = 1; g <= 7; ++g) {
        for (int c = 0; c < 5; ++c) {
            b.i16(g * 100 + c);
        }
    }
    if (v >= 179) {
        for (int c = 0; c < 5; ++c) {
            b.i16(c == 0 ? 11 : c);       // G8: 11 is out of range
        }
        for (int c = 0; c < 5; ++c) {
            b.i16(c + 5);                 // G9
        }
        b.i16(12);                        // K, out of range
        b.i32(0x8000);                    // W
        for (int c = 0; c < 5; ++c) {
            b.i16(1000 + c);              // G10
        }
    }
    return b.get();
}

} // namespace

TEST(RoofParms, TheOldRecordIsConvertedIntoTwelveFloorEntries)
{
    for (const int32_t v : {188, 179, 178}) {
        SCOPED_TRACE(v);
        const ReadRoofParms r(v, oldRoofRecord(v));
        const roofParms& p = r.read;
        EXPECT_EQ(r.left, 0u);
        EXPECT_EQ(p.getLength(7), 70);
        EXPECT_EQ(p.getLength(8), 0);
        EXPECT_EQ(p.getPitch(), 0.5);
        EXPECT_EQ(p.getAuxShort(), 5);
        // S3 clamped to 60 degrees; 15 degrees before 179.
        EXPECT_EQ(p.getAngle(), v >= 179 ? 3600 : 900);
        EXPECT_EQ(p.getEdgeLength(4), 5.0);
        EXPECT_EQ(p.getRoofMaterial(0), 7) << "the low byte of N1";
        EXPECT_EQ(p.getRoofMaterial(4), kUnset);
        EXPECT_EQ(p.getFramingMaterial(0), kUnset);
        EXPECT_EQ(p.getFramingSpacing(), 320);
        EXPECT_EQ(p.getFramingKind(), 0);
        EXPECT_EQ(p.getFlagWord(), v >= 179 ? 0x8000u : 0x4321u);
        EXPECT_EQ(p.getDefaultRoofPlane().getRoofFlags() & 0x800u, v >= 179 ? 0x800u : 0u);
        // The default plane's framing sizes: pairs 0, 1, then 3 and 2
        // exchanged, pair 4 as pair 3.
        const Roof& plane = p.getDefaultRoofPlane();
        EXPECT_DOUBLE_EQ(plane.getFramingSize(0, false), 1.5);
        EXPECT_DOUBLE_EQ(plane.getFramingSize(0, true), 5.5);
        EXPECT_DOUBLE_EQ(plane.getFramingSize(1, true), 7.25);
        EXPECT_DOUBLE_EQ(plane.getFramingSize(2, false), 5.5);
        EXPECT_DOUBLE_EQ(plane.getFramingSize(2, true), 2.5);
        EXPECT_DOUBLE_EQ(plane.getFramingSize(3, false), 3.5);
        EXPECT_DOUBLE_EQ(plane.getFramingSize(3, true), 1.5);
        EXPECT_DOUBLE_EQ(plane.getFramingSize(4, false), 3.5);
        EXPECT_DOUBLE_EQ(plane.getFramingSize(4, true), 1.5);
        ASSERT_EQ(p.getFloorParmsCount(), 12);
        const roofParmsA& second = *p.getFloorParms(2);
        EXPECT_EQ(second.getValue(0), 62);
        EXPECT_EQ(second.getValue(1), 72);
        EXPECT_EQ(second.getValue(2), 102);
        EXPECT_EQ(second.getValue(8), 702);
        EXPECT_EQ(second.getValue(9), v >= 179 ? 2 : 0);
        EXPECT_EQ(second.getValue(11), v >= 179 ? 1002 | 0x8 : 0x8) << "bit 0x8 from the floor mask";
        EXPECT_EQ(p.getFloorParms(0)->getValue(9), 0) << "a kind out of range is cleared";
        EXPECT_EQ(p.getFloorParms(11)->getValue(0), 64) << "entries past the fifth take the fifth column";
    }
}

// --- Record files with the floor entries in records of their own ----------------------------

namespace {

struct RoofRecordFile {
    std::filesystem::path folder;
    pictIO file;

    RoofRecordFile(int32_t v, const std::vector<uint8_t>& bytes) : folder(testing_support::makeTempFolder("roofparms"))
    {
        const auto path = folder / "roof.pl1";
        testing_support::writeFile(path, std::string(bytes.begin(), bytes.end()));
        EXPECT_GE(file.open(path.string(), 0), 0);
        file.setVersion(v);
        int16_t length = 0;
        EXPECT_NE(file.readRecord(length, false), nullptr);
    }
    ~RoofRecordFile() { file.close(); }
};

void addRecord(ByteBuilder& file, int16_t type, const std::vector<uint8_t>& payload)
{
    file.i16(static_cast<int>(payload.size() + 4)).i16(type).append(payload);
}

// A floor entry record of those files: the values, the first two as bytes.
std::vector<uint8_t> floorRecord(int first)
{
    ByteBuilder b;
    b.u8(first).u8(first + 1);
    for (int i = 2; i < 12; ++i) {
        b.i16(first + i);
    }
    return b.get();
}

} // namespace

TEST(RoofParms, RecordFilesKeepTheirFloorEntriesInRecordsOfTheirOwn)
{
    struct Case {
        int32_t version;
        int32_t entries;
        bool foreignType;
        bool maskBits;
    };
    for (const Case c : {Case{190, 11, false, true}, Case{191, 4, false, true}, Case{216, 11, true, true},
                         Case{218, 11, false, false}}) {
        SCOPED_TRACE(c.version);
        UnitSystemGuard units(false);
        StoredRoofParms f;
        f.floorMask = 0x2;
        f.spacing = 123;
        ByteBuilder bytes;
        addRecord(bytes, 211, roofParmsBytes(c.version, f));
        for (int i = 0; i < c.entries; ++i) {
            addRecord(bytes, c.foreignType && i == 1 ? 212 : 211, floorRecord(10 * i));
        }
        RoofRecordFile records(c.version, bytes.get());
        ReportWatch watch(true);
        Document document;
        roofParms read(&document);
        records.file.readObject(read);
        ASSERT_EQ(read.getFloorParmsCount(), c.entries);
        EXPECT_EQ(read.getFloorParms(c.entries - 1)->getValue(0), 10 * (c.entries - 1));
        EXPECT_EQ(read.getFloorParms(1)->getValue(5), 15) << "a record of another type is read all the same";
        EXPECT_EQ(watch.count("314007899"), c.foreignType ? 1 : 0);
        const bool bit = (read.getFloorParms(1)->getValue(11) & 0x8) != 0;
        EXPECT_EQ(bit, c.maskBits) << "up to 216 the floor mask gives bit 0x8";
        EXPECT_EQ(read.getFramingSpacing(), 256) << "the spacing goes back to its default";
    }
}
