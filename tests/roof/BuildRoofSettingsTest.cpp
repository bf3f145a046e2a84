// The Build Roof dialog's rules that need no window: the limits of its boxes
// by unit system, angles, the Auto Rebuild Roofs check, the Ignore Top Floor
// text and what OK stores; and the working copy of the roof settings, which
// reaches the document only when applied.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "roof/buildObject.h"
#include "roof/roofMaster.h"
#include "roof/roofParms.h"

using namespace build_roof;

namespace {

// One row of the limits table: typed is what goes into the box, held is the value that must come
// back, and a message of 0 means the correction is made silently. The name is printed with a
// failed check, since all rows run in one loop.
struct LimitCase {
    const char* name;
    int32_t box;
    int32_t typed;
    bool metric;
    int32_t held;
    int32_t message;
};

// Gives each test its own document with general plan info and a first floor. The document member
// is built before the constructor body runs, so its address can already be handed to the objects
// it takes over.
struct BuildRoofSettings : ::testing::Test {
    BuildRoofSettings()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
    }
    Document document;
};

} // namespace

TEST(BuildRoofPage, BoxesAreHeldWithinTheirLimitsAndOnlyThePitchSaysSo)
{
    // Imperial lengths count sixteenths of an inch, so 100 in is 1600 and 40 ft is 40 * 12 * 16 =
    // 7680; metric ones count millimetres. A rise is measured over a foot (192) or over 1000, so
    // the upper limits 1536 and 8000 are the same slope of 8.
    const LimitCase cases[] = {
        {"imperial rise of 100 in", kPitchBox, 1600, false, 1536, kPitchTooSteepImperial},
        {"imperial rise of 0", kPitchBox, 0, false, 4, kPitchTooFlatImperial},
        {"metric rise of 9000", kPitchBox, 9000, true, 8000, kPitchTooSteepMetric},
        {"metric rise of 10", kPitchBox, 10, true, 20, kPitchTooFlatMetric},
        {"imperial 6 in 12", kPitchBox, 96, false, 96, 0},
        {"metric 500", kPitchBox, 500, true, 500, 0},
        {"beyond 16 bits", kPitchBox, 70000, false, 1536, kPitchTooSteepImperial},
        {"overhang 0 imperial", kNormalOverhangBox, 0, false, 4, 0},
        {"overhang 0 metric", kNormalOverhangBox, 0, true, 8, 0},
        {"gable overhang 0 metric", kGableOverhangBox, 0, true, 8, 0},
        {"gable overhang over 40 ft", kGableOverhangBox, 8000, false, 7680, 0},
        {"overhang over 12 m", kNormalOverhangBox, 13000, true, 12000, 0},
        {"alcove 0 stays", kAlcoveBox, 0, false, 0, 0},
        {"alcove 0 stays metric", kAlcoveBox, 0, true, 0, 0},
        {"alcove too large", kAlcoveBox, 9000, false, 7680, 0},
    };
    for (const LimitCase& c : cases) {
        const Clamped held = clampLength(c.box, c.typed, c.metric);
        EXPECT_EQ(held.value, c.held) << c.name;
        EXPECT_EQ(held.message, c.message) << c.name;
    }
}

TEST(BuildRoofPage, AnglesAreHeldBetweenOnePointTwoAndEightyDegrees)
{
    EXPECT_DOUBLE_EQ(clampDegrees(85.0), 80.0);
    EXPECT_DOUBLE_EQ(clampDegrees(1.0), 1.2);
    EXPECT_DOUBLE_EQ(clampDegrees(30.0), 30.0);
    // Above half a turn an angle points down: 350 is -10, held at the least.
    EXPECT_DOUBLE_EQ(clampDegrees(350.0), 1.2);
    // More than a full turn wraps first: 400 - 360 = 40, which is within the limits.
    EXPECT_DOUBLE_EQ(clampDegrees(400.0), 40.0);
}

TEST(BuildRoofPage, ThePitchBoxShowsTheRisePerFootOrPerThousand)
{
    // Imperial rise is pitch * 192, so 0.5 gives 96 (6 in per foot) and one third gives 64; metric
    // rise is pitch * 1000.
    EXPECT_EQ(riseOfPitch(0.5, false), 96);
    EXPECT_EQ(riseOfPitch(0.5, true), 500);
    EXPECT_EQ(riseOfPitch(1.0 / 3.0, false), 64);
    EXPECT_DOUBLE_EQ(pitchOfRise(96, false), 0.5);
    EXPECT_DOUBLE_EQ(pitchOfRise(250, true), 0.25);
    // Clamping comes before the conversion: 1600 is held at 1536, and 1536 / 192 = 8.
    EXPECT_DOUBLE_EQ(pitchOfRise(clampLength(kPitchBox, 1600, false).value, false), 8.0);
}

TEST(BuildRoofPage, AutoRebuildRoofsIsRefusedWhileItsBlockingBitIsSet)
{
    // 0x100 stands for the other flags in the word, which must come through both setting and
    // clearing unchanged.
    const AutoRebuildClick set = clickAutoRebuild(0x100, true);
    EXPECT_EQ(set.flags, 0x100u | kAutoRebuildBit);
    EXPECT_TRUE(set.checked);
    EXPECT_EQ(set.message, 0);

    const AutoRebuildClick cleared = clickAutoRebuild(0x100 | kAutoRebuildBit, false);
    EXPECT_EQ(cleared.flags, 0x100u);
    EXPECT_FALSE(cleared.checked);
    EXPECT_EQ(cleared.message, 0);

    // A refusal returns the flag word as it was, with checked false although true was asked for,
    // so the box has to be put back from the result and not left as clicked.
    const AutoRebuildClick refused = clickAutoRebuild(kAutoRebuildRefusedBit, true);
    EXPECT_EQ(refused.flags, kAutoRebuildRefusedBit);
    EXPECT_FALSE(refused.checked);
    EXPECT_EQ(refused.message, kAutoRebuildRefused);
}

TEST_F(BuildRoofSettings, StoringThePageKeepsWhatItHasNoBoxesFor)
{
    roofParms parms(&document);
    // Indexed by length number. Lengths 1, 2 and 5 are the ones the page writes, so their zeros
    // here are placeholders, and the loops skip them along with index 0.
    const int16_t kept[] = {0, 0, 0, 111, 222, 0, 333, 444, 555};
    for (const int32_t index : {3, 4, 6, 7, 8}) {
        parms.setLength(index, kept[index]);
    }
    constexpr uint32_t kNoBoxBits = 0x80000 | 0x2000000 | 0x4000000;
    parms.setFlagWord(kNoBoxBits | 0x100);

    PageValues values;
    values.pitch = 0.75;
    values.normalOverhang = 200;
    values.alcove = 0;
    values.gableOverhang = 300;
    values.ignoreTopFloor = true;
    EXPECT_EQ(storePage(parms, values), 0) << "without Auto Rebuild Roofs the page asks for nothing more";
    EXPECT_DOUBLE_EQ(parms.getPitch(), 0.75);
    EXPECT_EQ(parms.getLength(1), 200);
    EXPECT_EQ(parms.getLength(2), 0);
    EXPECT_EQ(parms.getLength(5), 300);
    for (const int32_t index : {3, 4, 6, 7, 8}) {
        EXPECT_EQ(parms.getLength(index), kept[index]) << "length " << index;
    }
    EXPECT_EQ(parms.getFlagWord(), kNoBoxBits | 0x100 | kIgnoreTopFloorBit);

    // The second store starts from the word the first one left, so it shows that an unticked box
    // clears its bit instead of merely not setting it. The auto rebuild bit, put straight into the
    // word, survives and makes the result nonzero.
    values.ignoreTopFloor = false;
    parms.setFlagWord(parms.getFlagWord() | kAutoRebuildBit);
    EXPECT_EQ(storePage(parms, values), 3);
    EXPECT_EQ(parms.getFlagWord(), kNoBoxBits | 0x100 | kAutoRebuildBit);
}

TEST_F(BuildRoofSettings, IgnoreTopFloorNamesTheHighestFloorThatIsNoAttic)
{
    EXPECT_EQ(ignoreTopFloorText(document), "Ignore Top (1st) Floor");
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    document.setFloorPlan(3, std::make_unique<plan>(&document));
    // Floor 3 is the highest but is an attic, so the text falls back to floor 2.
    document.getFloorPlan(3)->setAtticFloor(true);
    EXPECT_EQ(ignoreTopFloorText(document), "Ignore Top (2nd) Floor");
}

TEST_F(BuildRoofSettings, TheWorkingCopyReachesTheDocumentOnlyWhenApplied)
{
    // A reference to the document's own settings, so later checks through it see what the document
    // holds at that moment.
    roofParms& settings = document.getRoofParms();
    settings.setRoofMaster(std::make_unique<roofMaster>());
    // Kept as a bare pointer to compare identity after apply: the same object must remain, not an
    // equal one.
    const roofMaster* master = settings.getRoofMaster();
    settings.setLength(4, 288);

    buildObject working(&document);
    EXPECT_EQ(working.getTypeNameStringId(), 2606);
    EXPECT_FALSE(working.isWrittenAsRecord());
    working.getParms().setPitch(0.25);
    working.getParms().setLength(1, 100);
    ASSERT_EQ(working.numMaterialParts(), 8);
    EXPECT_EQ(working.getMaterialPartName(0), "Roof");
    EXPECT_EQ(working.getMaterialPartName(1), "Fascia");
    EXPECT_EQ(working.getMaterialPartName(5), "");
    EXPECT_EQ(working.getMaterialPartName(7), "Sheathing");
    working.setMaterialNumber(1, 42);
    EXPECT_EQ(working.getParms().getRoofMaterial(1), 42) << "part 1 is the second roof material kind";
    EXPECT_EQ(working.getMaterialNumber(1), 42);

    // A copy of the copy carries the same edits, and nothing has reached the
    // document yet.
    std::unique_ptr<lobject> copy(working.clone());
    // The cast to a reference throws if clone returns another type, which fails the test.
    EXPECT_DOUBLE_EQ(dynamic_cast<buildObject&>(*copy).getParms().getPitch(), 0.25);
    EXPECT_DOUBLE_EQ(settings.getPitch(), 0.5);
    // Still the starting overhang of 18 in, in sixteenths, and not the 100 set on the working
    // copy.
    EXPECT_EQ(settings.getLength(1), 18 * 16);

    EXPECT_TRUE(working.apply());
    EXPECT_DOUBLE_EQ(settings.getPitch(), 0.25);
    EXPECT_EQ(settings.getLength(1), 100);
    EXPECT_EQ(settings.getLength(4), 288);
    EXPECT_EQ(settings.getRoofMaterial(1), 42);
    EXPECT_EQ(settings.getRoofMaster(), master) << "the document's roof master stays";

    // With no document there is nothing to write to, and apply reports that by returning false.
    buildObject orphan(nullptr);
    EXPECT_FALSE(orphan.apply());
}
