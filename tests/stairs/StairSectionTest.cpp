// A stair section's own data: the defaults of a new section in both unit
// systems, a record written and read back field by field, the older
// layouts with their repairs, records cut short, and what joined sections
// and copies keep of their links.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "common/ByteBuilder.h"
#include "common/EmptyPartBytes.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "materials/materialListAPI.h"
#include "shape/moldingObject.h"
#include "stairs/StairFlights.h"
#include "stairs/lineBox.h"
#include "stairs/stairSection.h"
#include "symbols/baseSymbol.h"

namespace {

struct SectionBytes : testing_support::LittleEndianBytes<SectionBytes> {};

// Lets a stream error pass to the caller, which the test of cut records relies on; the half-read
// section is freed on the way. `used` receives the number of bytes read, so a test can compare it
// with the size of the record.
std::unique_ptr<stairSection> readSection(const std::vector<uint8_t>& bytes, int32_t version, size_t* used = nullptr)
{
    memoryBufferIOStream in(bytes);
    in.setVersion(version);
    auto section = std::make_unique<stairSection>();
    section->read(in);
    if (used != nullptr) {
        *used = size_t(in.tell());
    }
    return section;
}

// A section with every stored value set to something no default has.
std::unique_ptr<stairSection> unusualSection()
{
    auto section = std::make_unique<stairSection>();
    StairSectionFields& f = section->fields();
    // The shorts take 101, 102 and so on up to 123 in the order listed, so two fields swapped
    // between write and read can't go unnoticed. The order decides the numbers seen in later
    // tests: handrailHeight is 119 and nosing 111, which lies within the range a read keeps.
    int16_t n = 100;
    for (int16_t* value : {&f.sorder, &f.lastOrder, &f.riserExtra, &f.stringerDepth, &f.runnerWidth,
                           &f.walklineOffset, &f.wallClearance, &f.numTreads, &f.unnamedShort, &f.staircaseRisers,
                           &f.nosing, &f.treadThickness, &f.riserThickness, &f.extendedSteps, &f.balusterType,
                           &f.newelType, &f.panelType, &f.railingHeight, &f.handrailHeight, &f.railWidthFine,
                           &f.railingHeight2, &f.balusterWidth, &f.newelWidth}) {
        *value = ++n;
    }
    f.direction = 1;
    // No two hex digits within a word are alike, so bytes or halves read in the wrong order give a
    // different number.
    f.flags = 0x89ABCDEFu;
    f.flags2 = 0x12345678u;
    f.heightToReach = 101.25;
    f.treadWidth = 11.5;
    f.riserHeight = 7.25;
    f.bestTread = 9.75;
    f.staircaseBottom = -4.5;
    f.staircaseRise = 96.5;
    f.prevLink = 3;
    f.nextLink = 8;
    f.linkTail = {0xAB, 0xCD};
    for (int i = 0; i < 9; ++i) {
        f.materials[size_t(i)] = int16_t(40 + i);
    }
    // These fractions, like the 101.25 above, are exact in a float, so the older layouts that
    // store them in 32 bits lose nothing.
    f.flareFractions = {{{0.125, 0.75}, {0.375, 0.625}}};
    for (int side = 0; side < 2; ++side) {
        for (int end = 0; end < 2; ++end) {
            f.flares[size_t(side)][size_t(end)] = {int16_t(10 * side + end), int16_t(-20 - side - end)};
        }
        f.flareStart[size_t(side)] = int16_t(31 + side);
        f.stepReach[size_t(side)] = int16_t(41 + side);
        f.stepEnd[size_t(side)] = int16_t(-51 - side);
        // Too large for 16 bits, so that a narrowed index shows: 70001 would come back as 4465.
        // The test of older layouts leaves this field out of its checks, as the narrow layouts
        // can't hold it.
        f.outlineEdgeIndex[size_t(side)] = 70000 + side;
        f.endIndex[size_t(side)] = int16_t(2 + side);
        f.railingSide[size_t(side)] = int16_t(61 + side);
    }
    for (int i = 0; i < 4; ++i) {
        f.flareValues[size_t(i)] = {int16_t(i), int16_t(-i)};
    }
    f.storedFloat = 2.5f;
    f.linkFlags = 0x70;
    section->setRailingByte(0x02);
    section->setWidth(44.0);
    section->setCenterOffset(1.5);
    section->setTopElevation(1728);
    section->setBottomElevation(16);
    section->setJunctionIndex(0, 4);
    section->setJunctionIndex(1, 11);
    return section;
}

TEST(StairSection, ANewSectionTakesTheDefaultsOfItsUnits)
{
    struct Case {
        bool metric;
        double treadWidth, riserHeight, staircaseRise, width;
        int16_t walklineOffset, balusterWidth, railWidthFine, handrailHeight;
    };
    const Case cases[] = {
        {true, 26.25, 17.5, 270.0, 100.0, 300, 30, 50, 850},
        {false, 10.5, 7.0, 108.0, 39.0, 192, 19, 32, 544},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metric);
        const UnitSystemGuard units(c.metric);
        // Another test's edited section must not choose this one's width.
        stairSection::forgetEditedWidth();
        // The units guard must be in place and the remembered width cleared before the section is
        // built, since the constructor takes its defaults from both.
        const stairSection section;
        const StairSectionFields& f = section.fields();
        EXPECT_DOUBLE_EQ(f.treadWidth, c.treadWidth);
        EXPECT_DOUBLE_EQ(f.riserHeight, c.riserHeight);
        EXPECT_DOUBLE_EQ(f.staircaseRise, c.staircaseRise);
        EXPECT_EQ(f.walklineOffset, c.walklineOffset);
        EXPECT_EQ(f.balusterWidth, c.balusterWidth);
        EXPECT_EQ(f.railWidthFine, c.railWidthFine);
        EXPECT_EQ(f.handrailHeight, c.handrailHeight);
        EXPECT_DOUBLE_EQ(section.getWidth(), c.width);
        // Flags from 32 up live in the second flag word, flag n at bit n - 32. A new section has
        // 39 set but 40 and 41 clear, whereas a record without the second word comes back with all
        // three set, as the test of older layouts shows.
        for (const int flag : {16, 17, 19, 21, 23, 25, 28, 30, 31, 33, 34, 35, 36, 39, 42}) {
            EXPECT_TRUE(section.hasOptionBit(flag)) << flag;
        }
        for (const int flag : {0, 1, 2, 11, 18, 26, 32, 40, 41, 63}) {
            EXPECT_FALSE(section.hasOptionBit(flag)) << flag;
        }
        EXPECT_EQ(f.materials[8], stairSection::kMaterialFromDefault);
        EXPECT_EQ(f.outlineEdgeIndex[1], -1);
        ASSERT_EQ(section.getHandrailMoldings().size(), 1);
        const moldingObject* handrail = section.getHandrailMoldings().getAt(0);
        EXPECT_EQ(handrail->getIndex(), moldingObject::kHandrail);
        EXPECT_EQ(handrail->getMaterialNumber(0), -19);
        EXPECT_EQ(section.getFill().getPattern(), 1);
        EXPECT_NE(section.getFill().getFlags() & fillStyle::kBackgroundColor, 0);
    }
}

TEST(StairSection, ARecordWrittenAndReadBackIsTheSameFieldByField)
{
    auto section = unusualSection();
    // Slots 0 and 2 are filled and 1 stays empty, so a record that closed up the gap would bring
    // the second symbol back in the wrong slot.
    section->getSymbolLink(0).setTarget(new baseSymbol(nullptr));
    section->getSymbolLink(2).setTarget(new baseSymbol(nullptr));
    auto* rail = new moldingObject();
    rail->setProjection(3.5);
    rail->setHeight(4.25);
    rail->setElevation(1.5);
    rail->setElevationReference(1);
    rail->setIndex(moldingObject::kHandrail);
    rail->setSideFlag(1);
    rail->setByteA(7);
    // Placed at index 2 after the one molding a new section has, this leaves index 1 null, and the
    // list must come back three long with that hole kept. `rail` is compared after the read, so
    // `section` has to live until then.
    section->getHandrailMoldings().setAt(2, rail);
    memoryBufferIOStream out(kVersionNewest, 0, 2048);
    section->write(out);
    size_t used = 0;
    const auto read = readSection(out.bytes(), kVersionNewest, &used);
    EXPECT_EQ(used, out.bytes().size());
    // The single checks after this one name the value that differs when they fail, and don't
    // depend on what the operator compares.
    EXPECT_TRUE(read->fields() == section->fields());
    EXPECT_EQ(read->fields().flags2, 0x12345678u);
    EXPECT_EQ(read->fields().outlineEdgeIndex[1], 70001);
    EXPECT_EQ(read->fields().linkTail[1], 0xCD);
    EXPECT_EQ(read->getRailingByte(), 0x02);
    EXPECT_EQ(read->getWidth(), 44.0);
    EXPECT_EQ(read->getCenterOffset(), 1.5);
    EXPECT_EQ(read->getTopElevation(), 1728);
    EXPECT_EQ(read->getBottomElevation(), 16);
    EXPECT_EQ(read->getJunctionIndex(0), 4);
    EXPECT_EQ(read->getJunctionIndex(1), 11);
    EXPECT_NE(dynamic_cast<baseSymbol*>(read->getSymbolLink(0).getTarget()), nullptr);
    EXPECT_TRUE(read->getSymbolLink(1).isEmpty());
    EXPECT_NE(dynamic_cast<baseSymbol*>(read->getSymbolLink(2).getTarget()), nullptr);
    ASSERT_EQ(read->getHandrailMoldings().size(), 3);
    EXPECT_NE(read->getHandrailMoldings().getAt(0), nullptr);
    EXPECT_EQ(read->getHandrailMoldings().getAt(1), nullptr);
    ASSERT_NE(read->getHandrailMoldings().getAt(2), nullptr);
    // The molding comes back with its own settings, not as a new one.
    const moldingObject& back = *read->getHandrailMoldings().getAt(2);
    EXPECT_TRUE(back.isEqualObject(*rail));
    EXPECT_DOUBLE_EQ(back.getProjection(), 3.5);
    EXPECT_DOUBLE_EQ(back.getHeight(), 4.25);
    EXPECT_DOUBLE_EQ(back.getElevation(), 1.5);
    EXPECT_EQ(back.getElevationReference(), 1);
    EXPECT_EQ(back.getIndex(), moldingObject::kHandrail);
    EXPECT_EQ(back.getSideFlag(), 1);
    EXPECT_EQ(back.getByteA(), 7);
}

TEST(StairSection, ARecordCutAnywhereThrowsTheStreamError)
{
    auto section = unusualSection();
    memoryBufferIOStream out(kVersionNewest, 0, 2048);
    section->write(out);
    const std::vector<uint8_t>& whole = out.bytes();
    // Counts of bytes taken off the end, from 1 up to all but the first byte. The record must be
    // longer than 150 bytes, or the end iterator would fall before the beginning. `whole` refers
    // to the stream's own buffer, so `out` has to outlive it.
    for (const size_t cut : {size_t(1), size_t(9), size_t(40), size_t(150), whole.size() - 1}) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> bytes(whole.begin(), whole.end() - std::ptrdiff_t(cut));
        EXPECT_THROW(readSection(bytes, kVersionNewest), baseIOStream::exception);
    }
}

// The stored form of the path the section is, at an older version: no
// edges, 40 wide, elevations 900 and 100, no junctions.
SectionBytes pathPartAt(int32_t v)
{
    // A section's record begins with that of its path, so both builders of older sections start
    // from these bytes. They end with the two reserved shorts, and the section's own values follow
    // without a gap.
    SectionBytes b;
    b.append(testing_support::emptyPartAt(v, [](baseIOStream& s) { polyLineS().read(s); }));
    if (v >= kVersionPathListComponent) {
        b.append(testing_support::emptyPartAt(v, [](baseIOStream& s) { materialListComponentObj().read(s); }));
    }
    b.f64(40.0).f64(0.0);
    if (v < kVersionStairWideElevations) {
        b.i16(900).i16(100);
    } else {
        b.i32(900).i32(100);
    }
    if (v < kVersionStairIndexesWide) {
        b.i16(-1).i16(-1);
    } else {
        b.i32(-1).i32(-1);
    }
    b.i16(0).i16(0);
    return b;
}

// The stored form of the section's own part at an older version, from the
// values of fields.
SectionBytes sectionPartAt(int32_t v, const StairSectionFields& f, int16_t oldHandrailWidth)
{
    // The order of the appends is the format itself. Moving one shifts or swaps what the reader
    // gets, which shows in the count of bytes used or in wrong values further on.
    SectionBytes b = pathPartAt(v);
    if (v >= kVersionStairRailingByte) {
        b.u8(1);
    }
    b.i16(f.sorder).i16(f.lastOrder).u32(f.flags);
    if (v >= kVersionStairFlags2) {
        b.u32(f.flags2);
    }
    b.i16(f.stringerDepth).i16(f.riserExtra).i16(f.runnerWidth).i16(f.walklineOffset).i16(f.wallClearance);
    // Older layouts hold this height and the flare fractions as 32-bit floats; the tread, riser,
    // bottom and rise values below are 64 bits in both.
    if (v < kVersionStairDoubles) {
        b.f32(float(f.heightToReach));
    } else {
        b.f64(f.heightToReach);
    }
    b.f64(f.treadWidth).i16(f.numTreads).i16(f.direction);
    b.f64(f.riserHeight).f64(f.bestTread).f64(f.staircaseBottom).f64(f.staircaseRise);
    b.i16(f.unnamedShort).i16(f.staircaseRisers).i16(f.nosing).i16(f.treadThickness).i16(f.riserThickness);
    // The old layouts hold the handrail's width as a field, in sixteenths: 24 becomes a projection
    // of 24 / 16 = 1.5 on the section's molding. Later ones leave the width to the moldings.
    if (v < kVersionStairHandrailInMoldings) {
        b.i16(oldHandrailWidth);
    }
    b.i32(f.prevLink).i32(f.nextLink).u8(f.linkTail[0]).u8(f.linkTail[1]);
    for (const int16_t material : f.materials) {
        b.i16(material);
    }
    for (const auto& end : f.flareFractions) {
        if (v < kVersionStairDoubles) {
            b.f32(float(end[0])).f32(float(end[1]));
        } else {
            b.f64(end[0]).f64(end[1]);
        }
    }
    for (const auto& side : f.flares) {
        for (const auto& end : side) {
            b.i16(end[0]).i16(end[1]);
        }
    }
    b.i16(f.flareStart[0]).i16(f.flareStart[1]);
    for (const auto& pair : f.flareValues) {
        b.i16(pair[0]).i16(pair[1]);
    }
    b.f32(f.storedFloat);
    for (const auto* values : {&f.stepReach, &f.stepEnd}) {
        b.i16((*values)[0]).i16((*values)[1]);
        // 999 is a value none of the checked fields has, so a reader that failed to skip this
        // third short would show it in stepEnd or extendedSteps.
        if (v < kVersionStairStepReachPairs) {
            b.i16(999);
        }
    }
    b.i16(f.extendedSteps);
    if (v < kVersionStairIndexesWide) {
        b.i16(f.outlineEdgeIndex[0]).i16(f.outlineEdgeIndex[1]);
    } else {
        b.i32(f.outlineEdgeIndex[0]).i32(f.outlineEdgeIndex[1]);
    }
    b.i16(f.endIndex[0]).i16(f.endIndex[1]).u32(f.linkFlags);
    b.i16(f.railingHeight);
    // Where the record has no handrail height the reader has to supply one: 34 * 16 = 544, the
    // same as a new imperial section's.
    if (v >= kVersionStairHandrailHeight) {
        b.i16(f.handrailHeight);
    }
    b.i16(f.railWidthFine).i16(f.railingHeight2).i16(f.railingSide[0]).i16(f.railingSide[1]);
    b.i16(f.balusterWidth).i16(f.newelWidth).i16(f.balusterType).i16(f.newelType).i16(f.panelType);
    if (v >= kVersionStairSymbolsTagged) {
        b.u8(0).u8(0).u8(0);
    } else {
        b.i32(0).i32(0).i32(0);
    }
    // The two empty forms differ in effect: a zero byte leaves the one molding the new section was
    // built with, a zero count replaces it with an empty list. Hence one molding is expected at
    // version 600 and none at the others.
    if (v < kVersionStairMoldingsAlways) {
        b.u8(0); // no handrail moldings stored: the section keeps its own
    } else {
        b.i32(0); // an empty molding list
    }
    return b;
}

TEST(StairSection, OlderLayoutsReadWithTheirRepairs)
{
    const UnitSystemGuard imperial(false);
    const auto model = unusualSection();
    StairSectionFields f = model->fields();
    f.flags2 = 0x00000002u;
    f.nosing = 20;
    struct Case {
        int32_t version;
        uint32_t flags2;
        int16_t handrailHeight;
        size_t moldings;
        double handrailWidth; // of the moldings kept or read; -1 for none
    };
    // Version 600 has neither the second flag word nor the handrail height. 1207 has the word but
    // not the height, so it reads 544; 1282 has both and gives back the model's own 119.
    const Case cases[] = {
        // No second flag word: 0, then flags 39, 40 and 41 set; the old
        // handrail width goes to the moldings.
        {600, (1u << 7) | (1u << 8) | (1u << 9), 34 * 16, 1, 1.5},
        {1207, 0x00000002u, 34 * 16, 0, -1},
        {1282, 0x00000002u, f.handrailHeight, 0, -1},
        {kVersionNewest, 0x00000002u, f.handrailHeight, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const SectionBytes bytes = sectionPartAt(c.version, f, 24);
        size_t used = 0;
        const auto read = readSection(bytes.get(), c.version, &used);
        EXPECT_EQ(used, bytes.size());
        const StairSectionFields& r = read->fields();
        EXPECT_EQ(r.flags2, c.flags2);
        EXPECT_EQ(r.handrailHeight, c.handrailHeight);
        // The third stored value of step reach and step end is dropped.
        EXPECT_EQ(r.stepReach, f.stepReach);
        EXPECT_EQ(r.stepEnd, f.stepEnd);
        EXPECT_EQ(r.extendedSteps, f.extendedSteps);
        EXPECT_EQ(r.linkFlags, f.linkFlags);
        EXPECT_EQ(r.newelWidth, f.newelWidth);
        EXPECT_EQ(r.panelType, f.panelType);
        EXPECT_EQ(r.nosing, 20);
        ASSERT_EQ(size_t(read->getHandrailMoldings().size()), c.moldings);
        if (c.handrailWidth >= 0.0) {
            EXPECT_DOUBLE_EQ(read->getHandrailMoldings().getAt(0)->getProjection(), c.handrailWidth);
        }
    }
}

// A section as the oldest files stored it (before the flares): padding,
// colour and material bytes, and a link block that holds the old stair's
// ten style bytes.
SectionBytes sectionBefore193(uint32_t flags, const std::array<uint8_t, 10>& styleBytes)
{
    constexpr int32_t v = 192;
    SectionBytes b = pathPartAt(v);
    b.i16(3).i16(4).u32(flags);
    b.i16(0).i16(0).i16(0); // padding
    b.i16(2 * 16);          // wall clearance
    b.f32(101.25f).f64(11.5).i16(12).i16(0);
    for (int i = 0; i < 4; ++i) {
        b.i32(0); // padding
    }
    b.f64(7.25).f64(9.75).f64(0.0).f64(87.0);
    b.i16(0).i16(12).i16(16).i16(16).i16(12).i16(24);
    // These ten bytes stand where later records hold the two link indexes and the link tail, 4 + 4
    // + 2 bytes. The reader has to take them as options and not as links.
    for (const uint8_t byte : styleBytes) {
        b.u8(byte);
    }
    for (int i = 0; i < 8; ++i) {
        b.u8(5); // colours
    }
    for (int i = 0; i < 8; ++i) {
        b.u8(0xFF); // materials: each its colour's
    }
    b.i32(0); // padding
    return b;
}

TEST(StairSection, TheOldestLayoutTakesItsOptionsFromTheStyleBytesOfItsLinkBlock)
{
    const UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        uint32_t storedFlags;
        std::array<uint8_t, 10> styleBytes;
        bool on;
    };
    constexpr uint32_t kAllOptions = (1u << stairSection::kFlagFittedToFloorAbove) | (1u << stairSection::kFlagRailing0) |
                                     (1u << (stairSection::kFlagRailing0 + 1)) | (1u << stairSection::kFlagOpenUnderneath) |
                                     (1u << stairSection::kFlagOpenRisers) |
                                     (1u << stairSection::kFlagLargeStringerBase) |
                                     (1u << stairSection::kFlagExteriorMaterials);
    // The first case sets bytes 0, 1, 2, 3, 5 and 9, the second the other four. The seven options
    // follow the first group both times, so bytes 4, 6, 7 and 8 don't turn them on. Values such as
    // 2 or 9 count as set just like 1, and the second case shows that a clear byte overrules a
    // stored flag.
    const Case cases[] = {
        {"every style byte set, no flag stored", 0u, {1, 2, 3, 4, 0, 6, 0, 0, 0, 9}, true},
        {"every style byte clear, every flag stored", kAllOptions, {0, 0, 0, 0, 7, 0, 7, 7, 7, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SectionBytes bytes = sectionBefore193(c.storedFlags, c.styleBytes);
        size_t used = 0;
        const auto read = readSection(bytes.get(), 192, &used);
        EXPECT_EQ(used, bytes.size());
        for (const int flag : {stairSection::kFlagOpenUnderneath, stairSection::kFlagOpenRisers,
                               stairSection::kFlagLargeStringerBase, stairSection::kFlagRailing0,
                               stairSection::kFlagRailing0 + 1, stairSection::kFlagExteriorMaterials,
                               stairSection::kFlagFittedToFloorAbove}) {
            EXPECT_EQ(read->hasOptionBit(flag), c.on) << "flag " << flag;
        }
        // The bytes name no links.
        EXPECT_EQ(read->fields().prevLink, 0);
        EXPECT_EQ(read->fields().nextLink, 0);
        EXPECT_EQ(read->fields().linkTail[0], 0);
        EXPECT_EQ(read->fields().linkTail[1], 0);
        EXPECT_EQ(read->fields().linkFlags, 0u);
    }
    // A file new enough to store its links keeps them, whatever they hold.
    StairSectionFields f = unusualSection()->fields();
    // Taken as style bytes, the links below would set options, since all eight of their bytes are
    // 1. With the flags stored as 0, an option found set would show that the old rule had been
    // applied to a new record.
    f.flags = 0u;
    f.prevLink = 0x01010101;
    f.nextLink = 0x01010101;
    const auto kept = readSection(sectionPartAt(kVersionNewest, f, 0).get(), kVersionNewest);
    EXPECT_FALSE(kept->hasOptionBit(stairSection::kFlagOpenUnderneath));
    EXPECT_EQ(kept->fields().prevLink, 0x01010101);
}

TEST(StairSection, ADamagedNosingReadsAsOneInch)
{
    const UnitSystemGuard imperial(false);
    StairSectionFields f = unusualSection()->fields();
    // 48 * 16 is 768, so 769 is one sixteenth over the limit and is replaced by 16. At the limit a
    // nosing is kept, as -768 below shows; negative values are therefore not damage in themselves.
    f.nosing = int16_t(48 * 16 + 1);
    const auto read = readSection(sectionPartAt(kVersionNewest, f, 0).get(), kVersionNewest);
    EXPECT_EQ(read->fields().nosing, 16);
    f.nosing = int16_t(-48 * 16);
    EXPECT_EQ(readSection(sectionPartAt(kVersionNewest, f, 0).get(), kVersionNewest)->fields().nosing, -48 * 16);
}

TEST(StairSection, ACopyOfAJoinedSectionIsJoinedToNothing)
{
    const auto section = unusualSection();
    const stairSection copy(*section);
    // The neighbours link back to the first section, so a copy that kept these values would claim
    // neighbours that don't know it. The link flags, both link indexes and the path's junctions
    // are reset, while sizes and options stay.
    EXPECT_EQ(copy.fields().linkFlags, 0u);
    EXPECT_EQ(copy.fields().prevLink, 0);
    EXPECT_EQ(copy.fields().nextLink, 0);
    EXPECT_EQ(copy.getJunctionIndex(0), -1);
    EXPECT_EQ(copy.getJunctionIndex(1), -1);
    EXPECT_EQ(copy.fields().treadWidth, section->fields().treadWidth);
    EXPECT_EQ(copy.fields().flags2, section->fields().flags2);
    EXPECT_EQ(copy.getWidth(), 44.0);
}

TEST(StairSection, DestroyingASectionJoinedAtBothEndsClearsBothNeighboursLinks)
{
    picture floor;
    auto* below = new stairSection();
    auto* middle = new stairSection();
    auto* above = new stairSection();
    floor.addObject(below, -1, 0);
    floor.addObject(middle, -1, 0);
    floor.addObject(above, -1, 0);
    // Links are picture indexes, so the sections must be in the picture before these are read. The
    // chain is then set up by hand in both directions: below's next is middle, middle's previous
    // is below, and likewise from middle to above.
    const int32_t b = below->getPictureIndex();
    const int32_t m = middle->getPictureIndex();
    const int32_t a = above->getPictureIndex();
    below->fields().nextLink = m;
    below->fields().linkFlags = stairSection::kNextLinkValid | stairSection::kChainHead;
    middle->fields().prevLink = b;
    middle->fields().nextLink = a;
    middle->fields().linkFlags = stairSection::kPrevLinkValid | stairSection::kNextLinkValid;
    above->fields().prevLink = m;
    above->fields().linkFlags = stairSection::kPrevLinkValid;
    // This destroys `middle`, which must not be touched afterwards. Its neighbours lose the link
    // that led to it, together with its valid bit. `below` keeps kChainHead, so the bit has to be
    // cleared by itself and not with the whole word.
    floor.deleteObjectAt(m);
    EXPECT_EQ(below->fields().linkFlags, stairSection::kChainHead);
    EXPECT_EQ(below->fields().nextLink, -1);
    EXPECT_EQ(above->fields().linkFlags, 0u);
    EXPECT_EQ(above->fields().prevLink, -1);
}

} // namespace

TEST(StairSection, TheRailingSymbolSlotsAnswerTheirModesChoicesAndSymbols)
{
    const UnitSystemGuard imperial(false);
    stairSection section;
    EXPECT_EQ(section.numSymbols(), 3);
    // Choices offered and the library category, per kind.
    EXPECT_EQ(stairSection::getSymbolChoiceCount(0), 2);
    EXPECT_EQ(stairSection::getSymbolChoiceCount(1), 2);
    EXPECT_EQ(stairSection::getSymbolChoiceCount(2), 1);
    EXPECT_EQ(stairSection::getSymbolChoiceCount(3), 0);
    EXPECT_EQ(stairSection::getSymbolCategory(2), 15);
    EXPECT_EQ(stairSection::getSymbolCategory(3), 0);
    // Modes: 0 to 2 kept for balusters and newels, 0 to 1 for panels.
    struct ModeCase {
        int kind;
        int16_t asked;
        int16_t stored;
    };
    // A mode outside the kind's range is stored as 0, not cut to the nearest: 3 for balusters and
    // 2 for panels both give 0. The cases run in order on one section, so the last one of a kind
    // decides the values checked after the loop: 0, 0 and 1.
    for (const ModeCase c : {ModeCase{0, 2, 2}, ModeCase{0, 3, 0}, ModeCase{1, 1, 1}, ModeCase{2, 2, 0}, ModeCase{2, 1, 1},
                             ModeCase{1, -1, 0}}) {
        SCOPED_TRACE(c.kind * 100 + c.asked);
        section.setSymbolMode(c.kind, c.asked);
        EXPECT_EQ(section.getSymbolMode(c.kind), c.stored);
    }
    EXPECT_EQ(section.fields().balusterType, 0);
    EXPECT_EQ(section.fields().newelType, 0);
    EXPECT_EQ(section.fields().panelType, 1);
    // The library mode is 2 for balusters and newels, 1 for panels.
    EXPECT_FALSE(section.isSymbolSlotNotLibrary(2));
    EXPECT_TRUE(section.isSymbolSlotNotLibrary(0));
    section.setSymbolMode(0, 2);
    EXPECT_FALSE(section.isSymbolSlotNotLibrary(0));
    // Choices and modes map both ways; a negative choice stores -1.
    EXPECT_EQ(stairSection::symbolModeForChoice(0, 2), 2);
    EXPECT_EQ(stairSection::symbolModeForChoice(2, 2), 0);
    EXPECT_EQ(stairSection::symbolModeForChoice(1, -1), -1);
    EXPECT_EQ(stairSection::symbolModeForChoice(1, 5), 0);
    EXPECT_EQ(stairSection::symbolChoiceForMode(2, 1), 1);
    section.setSymbolChoice(1, -3);
    EXPECT_EQ(section.fields().newelType, -1);
    section.setSymbolChoice(1, 2);
    EXPECT_EQ(section.fields().newelType, 2);
    // Symbols: attached in the kind's slot; replaced ones go unless kept.
    struct WatchedSymbol : baseSymbol {
        // The destructor writes to the caller's flag, so the flag must outlive the symbol. Both
        // flags are declared after `section` and go before it, hence no watched symbol may still
        // be in a slot when the test ends.
        explicit WatchedSymbol(bool& goneFlag) : baseSymbol(nullptr), gone(goneFlag) {}
        ~WatchedSymbol() override { gone = true; }
        bool& gone;
    };
    bool firstGone = false;
    bool secondGone = false;
    auto* first = new WatchedSymbol(firstGone);
    section.setSymbol(1, first);
    EXPECT_EQ(section.getSymbol(1), first);
    EXPECT_EQ(section.getSymbol(0), nullptr);
    auto* second = new WatchedSymbol(secondGone);
    section.setSymbol(1, second, false);
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(section.getSymbol(1), second);
    // With true the old symbol leaves the slot alive and the caller has to delete it, as the last
    // line does; with false, above, the section deletes it.
    section.setSymbol(1, nullptr, true);
    EXPECT_FALSE(secondGone) << "a kept symbol was deleted";
    EXPECT_EQ(section.getSymbol(1), nullptr);
    EXPECT_EQ(section.getSymbol(7), nullptr);
    delete second;
}

TEST(StairSection, MovedToAPlanOfAnotherDocumentItsRailingSymbolsGoAlongAndANullPlanThrows)
{
    const UnitSystemGuard imperial(false);
    // Two documents of one floor each.
    TwoFloors from(0.0, false);
    TwoFloors to(0.0, false);
    // Declared after both documents, so the section and its symbols are destroyed while the
    // documents the symbols refer to still exist.
    stairSection section;
    auto* baluster = new baseSymbol(&from.document);
    auto* panel = new baseSymbol(&from.document);
    section.setSymbol(0, baluster);
    section.setSymbol(2, panel);
    ASSERT_EQ(section.getSymbol(0), baluster);

    for (const auto& [a, b, what] : {std::tuple{static_cast<basePlan*>(nullptr), static_cast<basePlan*>(to.first), "oldPlan"},
                                      std::tuple{static_cast<basePlan*>(from.first), static_cast<basePlan*>(nullptr), "newPlan"}}) {
        SCOPED_TRACE(what);
        // Caught by hand and not with EXPECT_THROW, as the code and the name of the null argument
        // in the message are checked too. The symbol must still belong to the old document
        // afterwards, so the throw has to come before the first change.
        try {
            section.moveBetweenPlans(a, b);
            ADD_FAILURE() << "no exception";
        } catch (const VixException& e) {
            EXPECT_EQ(e.getCode(), 272000004);
            EXPECT_NE(std::string(e.what()).find(what), std::string::npos) << e.what();
        }
        EXPECT_EQ(baluster->getDocument(), &from.document);
    }
    // Within one plan, or one document, the symbols stay.
    section.moveBetweenPlans(nullptr, nullptr);
    section.transferToPlan(*from.first, *from.first);
    EXPECT_EQ(baluster->getDocument(), &from.document);

    section.transferToPlan(*from.first, *to.first);
    EXPECT_EQ(section.getSymbol(0), baluster);
    EXPECT_EQ(baluster->getDocument(), &to.document);
    EXPECT_EQ(panel->getDocument(), &to.document);
}

TEST(StairSection, BringingAStaircaseUpToDateGivesEveryOtherSectionTheRailingOfTheOneEdited)
{
    const UnitSystemGuard imperial(false);
    TwoFloors floors(108.0);
    const JoinedFlights flights = joinedFlights(floors);
    ASSERT_NE(flights.platform, nullptr);
    stairSection& edited = *flights.lower;
    stairSection& other = *flights.upper;
    StairSectionFields& f = edited.fields();
    f.railingHeight = 40 * 16;
    f.railingHeight2 = 38 * 16;
    f.balusterWidth = 30;
    f.railWidthFine = 44;
    // Balusters from the library, newels built in (its symbol stays its own).
    edited.setSymbolMode(0, 2);
    edited.setSymbolMode(1, 0);
    auto* baluster = new baseSymbol(&floors.document);
    edited.setSymbol(0, baluster);
    edited.setSymbol(1, new baseSymbol(&floors.document));
    auto* molding = new moldingObject;
    molding->setProjection(3.0);
    edited.getHandrailMoldings().deleteAll();
    edited.getHandrailMoldings().setAt(0, molding);
    // The other section's own panel symbol goes.
    other.setSymbol(2, new baseSymbol(&floors.document));

    edited.updateStaircase(&floors.document);

    const StairSectionFields& t = other.fields();
    EXPECT_EQ(t.railingHeight, 40 * 16);
    EXPECT_EQ(t.railingHeight2, 38 * 16);
    EXPECT_EQ(t.balusterWidth, 30);
    EXPECT_EQ(t.railWidthFine, 44);
    EXPECT_EQ(other.getSymbolMode(0), 2);
    EXPECT_EQ(other.getSymbolMode(1), 0);
    ASSERT_NE(other.getSymbol(0), nullptr);
    // A section deletes the symbol in its slot when it is replaced, so one pointer in two sections
    // would be left dangling in the second. The molding must be a separate object too.
    EXPECT_NE(other.getSymbol(0), baluster) << "a copy of its own";
    EXPECT_EQ(other.getSymbol(1), nullptr) << "a built-in newel's symbol is not copied";
    EXPECT_EQ(other.getSymbol(2), nullptr);
    ASSERT_NE(other.getHandrailMoldings().getAt(0), nullptr);
    EXPECT_NE(other.getHandrailMoldings().getAt(0), molding);
    EXPECT_DOUBLE_EQ(other.getHandrailMoldings().getAt(0)->getProjection(), 3.0);
    // The edited section keeps its own.
    EXPECT_EQ(edited.getSymbol(0), baluster);
    EXPECT_EQ(edited.getHandrailMoldings().getAt(0), molding);

    // Copied onto itself nothing changes.
    edited.copySymbolsTo(&edited);
    EXPECT_EQ(edited.getSymbol(0), baluster);
}
