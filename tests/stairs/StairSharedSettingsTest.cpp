// The settings a staircase's sections share: copied from one section to
// another, each field the copy names, the target's own low flags and joins
// kept; the flares only when asked; and spread over the staircase when its
// rise is laid out.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "foundation/Units.h"
#include "shape/moldingObject.h"
#include "stairs/StairFlights.h"
#include "stairs/stairSection.h"

namespace {

// A section whose every shared setting differs from a new section's.
void giveOwnSettings(stairSection& section)
{
    StairSectionFields& f = section.fields();
    f.nosing = 21;
    f.treadThickness = 22;
    f.riserThickness = 23;
    f.balusterWidth = 24;
    f.railingHeight = 501;
    f.railingHeight2 = 502;
    f.runnerWidth = 503;
    f.walklineOffset = 204;
    f.stringerDepth = 205;
    f.riserExtra = 6;
    f.wallClearance = 7;
    f.linkFlags = 0x0300 | stairSection::kPrevLinkValid;
    for (int i = 0; i < 9; ++i) {
        f.materials[size_t(i)] = int16_t(40 + i);
    }
    f.flags = 0xA5A50F0Fu;
    f.flags2 = 0x12345678u;
    f.flares[0][1] = {-30, -31};
    f.flareFractions[1] = {0.4, 0.7};
    f.flareStart = {5, 6};
    section.setHandrailWidth(3.5);
    section.setHandrailHeightFine(40);
}

TEST(StairSharedSettings, ACopyTakesEveryNamedSettingAndLeavesTheTargetsOwn)
{
    UnitSystemGuard units(false);
    for (const bool withFlares : {false, true}) {
        SCOPED_TRACE(withFlares);
        auto source = walkedFlight({{0, 0}, {100, 0}});
        auto target = walkedFlight({{0, 50}, {100, 50}});
        giveOwnSettings(*source);
        target->fields().flags = 0x00003C3Cu;
        target->fields().linkFlags = stairSection::kNextLinkValid | stairSection::kChainHead;
        const StairSectionFields before = target->fields();

        source->copySettingsTo(*target, withFlares);

        const StairSectionFields& s = source->fields();
        const StairSectionFields& t = target->fields();
        EXPECT_EQ(t.nosing, s.nosing);
        EXPECT_EQ(t.treadThickness, s.treadThickness);
        EXPECT_EQ(t.riserThickness, s.riserThickness);
        EXPECT_EQ(t.balusterWidth, s.balusterWidth);
        EXPECT_EQ(t.railingHeight, s.railingHeight);
        EXPECT_EQ(t.railingHeight2, s.railingHeight2);
        EXPECT_EQ(t.runnerWidth, s.runnerWidth);
        EXPECT_EQ(t.walklineOffset, s.walklineOffset);
        EXPECT_EQ(t.stringerDepth, s.stringerDepth);
        EXPECT_EQ(t.riserExtra, s.riserExtra);
        EXPECT_EQ(t.wallClearance, s.wallClearance);
        EXPECT_EQ(t.materials, s.materials);
        // Flags 16 to 31 and all of 32 to 63 from the source, 0 to 15 kept.
        EXPECT_EQ(t.flags, 0xA5A53C3Cu);
        EXPECT_EQ(t.flags2, s.flags2);
        // The link flags travel, the joins stay the target's.
        EXPECT_EQ(t.linkFlags, 0x0300u | stairSection::kNextLinkValid | stairSection::kChainHead);
        EXPECT_DOUBLE_EQ(target->getHandrailWidth(), 3.5);
        EXPECT_EQ(target->getHandrailHeightFine(), 40);
        EXPECT_EQ(t.railWidthFine, 56) << "3.5 in in sixteenths";
        EXPECT_EQ(t.flares == s.flares, withFlares);
        EXPECT_EQ(t.flareFractions == s.flareFractions, withFlares);
        EXPECT_EQ(t.flareStart == s.flareStart, withFlares);
        if (!withFlares) {
            EXPECT_EQ(t.flares, before.flares);
        }
        // What the copy does not name stays.
        EXPECT_EQ(t.treadWidth, before.treadWidth);
        EXPECT_EQ(t.prevLink, before.prevLink);

        // Nothing for the section itself.
        const StairSectionFields own = source->fields();
        source->copySettingsTo(*source, true);
        EXPECT_TRUE(source->fields() == own);
    }
}

// Two flights joined by a landing, laid out from the lower one: the upper
// one takes the lower one's shared settings.
TEST(StairSharedSettings, LayingOutAStaircaseSpreadsTheEditedSectionsSettings)
{
    UnitSystemGuard units(false);
    TwoFloors floors(108.0);
    stairSection& lower = floors.add(walkedFlight({{0, 0}, {100, 0}}));
    stairSection& upper = floors.add(walkedFlight({{136, 0}, {236, 0}}));
    ASSERT_NE(makeJunctionAt(kDrawStairsMode, Location2(118, 0), floors.first->getPicture(), &floors.document),
              nullptr);
    lower.fields().nosing = 29;
    lower.fields().materials[0] = 77;
    lower.setHandrailWidth(3.0);
    ASSERT_NE(upper.fields().nosing, 29);
    lower.updateStaircase(&floors.document);
    EXPECT_EQ(upper.fields().nosing, 29);
    EXPECT_EQ(upper.fields().materials[0], 77);
    EXPECT_DOUBLE_EQ(upper.getHandrailWidth(), 3.0);
}

} // namespace
