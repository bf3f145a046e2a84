// Roof sections and the roof master: the record round-trips with its
// surfaces and loops, old layouts take the section bits and layer as their
// versions stored them, mirroring keeps each loop's sense, and the master
// keeps empty slots and refuses objects that are no section.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "cad/cirArc.h"
#include "foundation/BoundingBox.h"
#include "common/ReportWatch.h"
#include "document/FileVersions.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "model/LayerID.h"
#include "model/TaggedObjectStream.h"
#include "roof/roofMaster.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

using testing_support::ReportWatch;

namespace {

// A closed outline of surfaces through the corners, in order.
void addSurfaces(roofSec& section, const std::vector<Location2>& corners, double pitch)
{
    for (size_t i = 0; i < corners.size(); ++i) {
        auto* surface = new roofSurf(Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
        surface->setPitchAngle(pitch + double(i));
        surface->setBaseHeight(96.0);
        section.appendEdge(surface);
    }
}

// A 20 x 10 section with a 4 x 2 hole and every member away from its
// default.
std::unique_ptr<roofSec> makeSection()
{
    auto section = std::make_unique<roofSec>();
    addSurfaces(*section, {{0, 0}, {0, 10}, {20, 10}, {20, 0}}, 30.0);
    auto* hole = new roofSec();
    addSurfaces(*hole, {{5, 4}, {9, 4}, {9, 6}, {5, 6}}, 45.0);
    hole->setHeight(90.0);
    section->addContained(hole, true);
    section->setSecFlags(0x5);
    section->setHeight(100.5);
    section->setLimitHeight(140.25);
    section->setHeightFine(1608);
    section->setRefPoint(Location2(3.5, -2.25));
    section->setFloor(2);
    section->setGroup(321);
    section->setSecBits(0x3);
    return section;
}

std::vector<uint8_t> writeSectionTagged(lobject& object)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    out.setFileLike(true);
    object.writeObject(out);
    return out.bytes();
}

template <class T>
std::unique_ptr<T> readSectionTagged(const std::vector<uint8_t>& bytes)
{
    memoryBufferIOStream in(bytes);
    in.setFileLike(true);
    in.setVersion(kVersionNewest);
    return std::unique_ptr<T>(readTypedObject<T>(in));
}

// The section's own part as a file of the given version holds it.
std::vector<uint8_t> oldMembers(int32_t version, uint8_t secBits)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    out.writeInt16(0x1);
    if (version >= kVersionRoofSectionWide) {
        out.writeDouble(48.0);
        out.writeDouble(40.0);
        out.writeDouble(-1.0);
        out.writeInt32(768);
    } else {
        out.writeFloat(48.0f);
        out.writeFloat(40.0f);
        out.writeFloat(-1.0f);
        out.writeInt16(-768);
    }
    out.writeDouble(1.5);
    out.writeDouble(2.5);
    out.writeInt16(1);
    if (version >= kVersionRoofSectionWide) {
        out.writeInt16(-300);
    } else {
        out.writeUInt8(200);
    }
    if (version >= kVersionRoofSectionBits) {
        out.writeUInt8(secBits);
    }
    return out.bytes();
}

struct OldSection {
    std::unique_ptr<roofSec> section = std::make_unique<roofSec>();
    uint64_t left = 0;
};

OldSection readOldMembers(int32_t version, uint8_t secBits, bool polyFlag1, int32_t layer)
{
    OldSection result;
    result.section->setPolyFlag1(polyFlag1);
    result.section->setLayerId(LayerID(layer));
    memoryBufferIOStream in(oldMembers(version, secBits));
    in.setVersion(version);
    result.section->readMembers(in);
    result.left = in.remaining();
    return result;
}

} // namespace

TEST(RoofSection, ARecordRoundTripsWithItsSurfacesAndHole)
{
    auto source = makeSection();
    const auto read = readSectionTagged<roofSec>(writeSectionTagged(*source));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getSecFlags(), 0x5);
    EXPECT_EQ(read->getHeight(), 100.5);
    EXPECT_EQ(read->getLowestLoopHeight(), 90.0);
    EXPECT_EQ(read->getLimitHeight(), 140.25);
    EXPECT_EQ(read->getHeightFine(), 1608);
    EXPECT_EQ(read->getRefPoint().x, 3.5);
    EXPECT_EQ(read->getRefPoint().y, -2.25);
    EXPECT_EQ(read->getFloor(), 2);
    EXPECT_EQ(read->getGroup(), 321);
    EXPECT_EQ(read->getSecBits(), 0x3);
    ASSERT_EQ(read->numEdges(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        roofSurf* surface = read->surface(i);
        EXPECT_EQ(surface->getPitchAngle(), 30.0 + i);
        EXPECT_EQ(surface->getBaseHeight(), 96.0);
        EXPECT_EQ(surface->getChainHead(), surface);
        EXPECT_EQ(surface->neighbourSection(), read.get());
    }
    roofSec* hole = read->nextLoop();
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(hole->firstLoop(), read.get());
    ASSERT_EQ(hole->numEdges(), 4);
    EXPECT_EQ(hole->surface(2)->getPitchAngle(), 47.0);
    EXPECT_EQ(hole->surface(2)->sectionFirstLoop(), read.get());
}

TEST(RoofSection, SurfacesTravelUnderTheLineTagAndOtherEdgeClassesAreRefused)
{
    roofSec section;
    addSurfaces(section, {{0, 0}, {0, 10}, {20, 10}}, 30.0);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    section.write(out);
    // The line's tag, not the surface's own type number, precedes each.
    const std::vector<uint8_t>& bytes = out.bytes();
    int lineTags = 0;
    int surfaceTags = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        const int tag = bytes[i] | bytes[i + 1] << 8;
        lineTags += tag == 31 ? 1 : 0;
        surfaceTags += tag == roofSurf::kRecordType ? 1 : 0;
    }
    EXPECT_GE(lineTags, 3);
    EXPECT_EQ(surfaceTags, 0);

    // An arc among the edges: the section cannot take it.
    roofSec withArc;
    addSurfaces(withArc, {{0, 0}, {0, 10}, {20, 10}}, 30.0);
    withArc.appendEdge(new cirArc());
    memoryBufferIOStream arcOut(kVersionNewest, baseIOStream::kAccessWrite, 0);
    withArc.write(arcOut);
    ReportWatch watch;
    memoryBufferIOStream in(arcOut.bytes());
    in.setVersion(kVersionNewest);
    roofSec target;
    EXPECT_THROW(target.read(in), baseIOStream::exception);
    EXPECT_EQ(watch.countCode(272011607), 1);
}

TEST(RoofSection, OldLayoutsTakeTheSectionBitsAndLayerAsTheirVersionsStoredThem)
{
    struct Case {
        int32_t version;
        uint8_t storedBits;
        bool polyFlag1;
        int32_t layer;
        uint8_t bits;
        int32_t layerAfter;
    };
    const Case cases[] = {
        // Before the bits were stored, bit 0 comes from the polyline's flag.
        {925, 0x3, true, 20, 0x1, -55},
        {925, 0x3, false, 20, 0x0, -55},
        // From then on the byte's two low bits.
        {926, 0xFE, true, 20, 0x2, -55},
        // Layer 15 of old files marked kept baselines.
        {934, 0x0, false, 15, 0x2, -55},
        {935, 0x1, false, 15, 0x1, 15},
        {kVersionNewest, 0x1, false, 20, 0x1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const OldSection old = readOldMembers(c.version, c.storedBits, c.polyFlag1, c.layer);
        EXPECT_EQ(old.left, 0u);
        EXPECT_EQ(old.section->getSecBits(), c.bits);
        LayerID layer;
        old.section->getLayerId(layer);
        EXPECT_EQ(layer.value(), c.layerAfter);
        EXPECT_EQ(old.section->getHeight(), 48.0);
        EXPECT_EQ(old.section->getLowestLoopHeight(), 40.0);
    }
    // Before doubles: floats, the fine height sign-extended, the group a
    // byte.
    const OldSection narrow = readOldMembers(899, 0, false, 20);
    EXPECT_EQ(narrow.left, 0u);
    EXPECT_EQ(narrow.section->getHeightFine(), -768);
    EXPECT_EQ(narrow.section->getGroup(), 200);
    EXPECT_EQ(readOldMembers(900, 0, false, 20).section->getGroup(), -300);
}

TEST(RoofSection, MirroringReversesEveryLoopAndKeepsItsSense)
{
    auto section = makeSection();
    const auto original = std::unique_ptr<roofSec>(section->makeCopy());
    const double outerArea = section->getSignedArea();
    const double holeArea = section->nextLoop()->getSignedArea();
    // Mirrored in the line x = 2.
    section->mirror(pvector(Location2(2.0, 0.0), Location2(2.0, 1.0)));
    EXPECT_NEAR(section->getSignedArea(), outerArea, 1e-9);
    EXPECT_NEAR(section->nextLoop()->getSignedArea(), holeArea, 1e-9);
    for (const auto& [mirrored, before] : {std::pair{section.get(), original.get()},
                                           std::pair{section->nextLoop(), original->nextLoop()}}) {
        const int32_t n = before->numEdges();
        ASSERT_EQ(mirrored->numEdges(), n);
        for (int32_t j = 0; j < n; ++j) {
            // Edge j is edge n-1-j mirrored and turned round.
            const roofSurf* was = before->surface(n - 1 - j);
            const roofSurf* now = mirrored->surface(j);
            const Location2 from = was->getEndPoint(ENDV);
            const Location2 to = was->getEndPoint(STARTV);
            EXPECT_NEAR(now->getStart().x, 4.0 - from.x, 1e-9);
            EXPECT_NEAR(now->getStart().y, from.y, 1e-9);
            EXPECT_NEAR(now->getEndPoint(ENDV).x, 4.0 - to.x, 1e-9);
            EXPECT_NEAR(now->getEndPoint(ENDV).y, to.y, 1e-9);
            EXPECT_EQ(now->getPitchAngle(), was->getPitchAngle());
        }
    }
    EXPECT_NEAR(section->getRefPoint().x, 0.5, 1e-12);
    EXPECT_NEAR(section->getRefPoint().y, -2.25, 1e-12);
}

TEST(RoofSection, CopiesTakeTheirLoopsButNeitherFlagsNorOwner)
{
    roofMaster master;
    auto* section = makeSection().release();
    master.setSectionAt(0, section);
    const std::unique_ptr<roofSec> copy(section->makeCopy());
    EXPECT_EQ(copy->getSecFlags(), 0);
    EXPECT_EQ(copy->getOwnerMaster(), nullptr);
    EXPECT_EQ(copy->getSecBits(), 0x3);
    EXPECT_EQ(copy->getHeight(), 100.5);
    EXPECT_EQ(copy->getLowestLoopHeight(), 90.0);
    EXPECT_EQ(copy->getGroup(), 321);
    EXPECT_EQ(copy->countHoles(), 1);
    EXPECT_NE(copy->nextLoop()->surface(0), section->nextLoop()->surface(0));
    const std::unique_ptr<roofSec> single(static_cast<roofSec*>(section->clone()));
    EXPECT_EQ(single->countHoles(), 0);
    EXPECT_EQ(single->numEdges(), 4);
    // A plain line edge becomes a surface in its place.
    roofSec plain;
    auto* line = new Line(pvector(Location2(0, 0), Location2(5, 0)));
    plain.appendEdge(line);
    plain.setRoofSurface(line);
    EXPECT_EQ(plain.surface(0)->getStart().x, 0.0);
    EXPECT_EQ(plain.surface(0)->getLength(), 5.0);
}

TEST(RoofSection, HeightsSurfacesAndLoopsAnswerAsTheirChainHolds)
{
    auto section = makeSection();
    section->setHeight(120.0);
    EXPECT_EQ(section->getLowestLoopHeight(), 90.0);
    section->nextLoop()->setHeight(130.0);
    section->setHeight(125.0);
    EXPECT_EQ(section->getLowestLoopHeight(), 125.0);
    EXPECT_THROW(section->surface(4), std::runtime_error);
    roofSec empty;
    EXPECT_EQ(empty.nextLoop(), nullptr);
    EXPECT_EQ(empty.firstLoop(), &empty);
    EXPECT_EQ(empty.getTypeNameStringId(), 6053);
    EXPECT_TRUE(empty.isClosed());
    EXPECT_EQ(empty.getLineStyle(), 1);
    EXPECT_EQ(empty.getHeight(), -1.0);
}

TEST(RoofMaster, EmptySlotsWriteAZeroByteAndReadBackEmpty)
{
    roofMaster master;
    master.setSectionAt(1, makeSection().release());
    master.setSectionAt(3, makeSection().release());
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    out.setFileLike(true);
    master.write(out);
    const std::vector<uint8_t>& bytes = out.bytes();
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(bytes[5], 1);
    EXPECT_EQ(bytes.back() == 0, false);

    memoryBufferIOStream in(bytes);
    in.setFileLike(true);
    in.setVersion(kVersionNewest);
    roofMaster read;
    read.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    const SparsePtrArray<roofSec*>& sections = read.getSections();
    ASSERT_EQ(sections.size(), 4);
    EXPECT_EQ(sections.getAt(0), nullptr);
    EXPECT_EQ(sections.getAt(2), nullptr);
    ASSERT_NE(sections.getAt(1), nullptr);
    ASSERT_NE(sections.getAt(3), nullptr);
    EXPECT_EQ(sections.getAt(3)->getOwnerMaster(), &read);
    EXPECT_EQ(read.indexOf(sections.getAt(3)), 3);
    EXPECT_EQ(sections.getAt(1)->getGroup(), 321);
    EXPECT_EQ(read.indexOf(nullptr), -1);
}

TEST(RoofMaster, AnObjectThatIsNoSectionLeavesItsSlotEmpty)
{
    SparsePtrArray<lobject*> slots;
    auto* line = new Line(pvector(Location2(0, 0), Location2(5, 0)));
    auto* section = new roofSec();
    slots.setAt(0, line);
    slots.setAt(1, section);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    out.setFileLike(true);
    slots.write(out);
    delete line;
    delete section;

    ReportWatch watch;
    memoryBufferIOStream in(out.bytes());
    in.setFileLike(true);
    in.setVersion(kVersionNewest);
    roofMaster master;
    master.read(in);
    EXPECT_EQ(watch.count("tobj != NULL"), 1);
    EXPECT_EQ(master.getSections().getAt(0), nullptr);
    EXPECT_NE(master.getSections().getAt(1), nullptr);
}

TEST(RoofMaster, ASectionDeletedOutsideTheMasterLeavesItsSlot)
{
    auto master = std::make_unique<roofMaster>();
    auto* first = makeSection().release();
    auto* second = makeSection().release();
    master->setSectionAt(0, first);
    master->setSectionAt(1, second);
    delete first;
    EXPECT_EQ(master->getSections().getAt(0), nullptr);
    EXPECT_EQ(master->getSections().getAt(1), second);
    roofSec* taken = master->takeSection(1);
    EXPECT_EQ(taken, second);
    EXPECT_EQ(taken->getOwnerMaster(), nullptr);
    EXPECT_EQ(master->getSections().getAt(1), nullptr);
    delete taken;
    // The master deletes what it still holds.
    master->setSectionAt(2, makeSection().release());
    master.reset();
}

TEST(RoofSection, BoundsFollowTheRoofEdgesOnceThereAreAny)
{
    roofSec section;
    addSurfaces(section, {{0, 0}, {0, 10}, {20, 10}, {20, 0}}, 30.0);
    BoundingBox outline;
    section.addToBounds(nullptr, outline);
    EXPECT_EQ(outline.maxX, 20.0);
    EXPECT_EQ(outline.maxY, 10.0);
    roofSurf* surface = section.surface(1);
    surface->allocateEdges(2);
    surface->setNumEdges(2);
    surface->setEdgeSegment(0, segment3(Location3(30, 40, 50), Location3(1, 0, 0)));
    surface->setEdgeSegment(1, segment3(Location3(-70, -80, -90), Location3(1, 0, 0)));
    BoundingBox built;
    section.addToBounds(nullptr, built);
    EXPECT_EQ(built.minX, 30.0);
    EXPECT_EQ(built.maxX, 30.0);
    EXPECT_EQ(built.maxZ, 50.0);
}
