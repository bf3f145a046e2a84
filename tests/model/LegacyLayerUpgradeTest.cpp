// Layer sets of older files brought up to today's layers: the attribute
// upgrades of every set read, the plan, CAD plan and layout upgrades run
// after a document was read, and the conversions of the oldest plans.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/LegacyPalette.h"
#include "common/ReportWatch.h"
#include "document/baseIOStream.h"
#include "model/LegacyLayerUpgrade.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "StreamBytesSupport.h"

namespace {

using stream_test::StreamBytes;
using testing_support::ReportWatch;
using NamePrefs = stream_test::LegacyNamePrefsGuard;

// A spec record as files of version 1000 hold it: flags A, flags B with the
// 3D display in bit 0 and materials in bit 1, weight, style, the name and a
// colour followed by one byte.
struct Spec1000 {
    int32_t id;
    bool shown;
    bool shown3D;
    bool materials;
    int weight;
    int style;
    rgbColor color;
};

// Writes one record in the order the reader takes it; the fields have no tags, so a changed width
// or order shifts all that follows. The name is derived from the id ("Layer -71"), which lets a
// test tell whether a layer kept its own name.
void addSpec1000(StreamBytes& b, const Spec1000& s)
{
    b.i32(s.id);
    b.u8(s.shown ? 0x01 : 0x00);
    // Both display settings share the second flag byte: 3D with materials gives 0x03, materials
    // alone 0x02.
    b.u8((s.shown3D ? 0x01 : 0x00) | (s.materials ? 0x02 : 0x00));
    b.u16(s.weight).u16(s.style);
    b.str("Layer " + std::to_string(s.id));
    b.u8(s.color.red).u8(s.color.green).u8(s.color.blue).u8(0);
}

// The attributes that copyAttributes copies.
void expectSameAttributes(const layerSpec& actual, const layerSpec& model, uint8_t ignoredFlags = 0)
{
    // With the default of 0 the mask keeps all the bits, so the flags must match fully. Passing
    // kDisplayed leaves the display bit out for layers that a step hides after copying. Style and
    // name are not compared here, since steps treat them differently; callers check them on their
    // own.
    EXPECT_EQ(actual.getFlags() & ~ignoredFlags, model.getFlags() & ~ignoredFlags) << actual.getId();
    EXPECT_EQ(actual.getColor(), model.getColor()) << actual.getId();
    EXPECT_EQ(actual.getLineWeight(), model.getLineWeight()) << actual.getId();
}

// Everything a step can change, for comparing a layer before and after.
void expectUnchanged(const layerSpec& actual, const layerSpec& before)
{
    EXPECT_EQ(actual.getFlags(), before.getFlags()) << actual.getId();
    EXPECT_EQ(actual.getColor(), before.getColor()) << actual.getId();
    EXPECT_EQ(actual.getLineWeight(), before.getLineWeight()) << actual.getId();
    // Style and name are what this check has beyond expectSameAttributes, so a step that writes
    // just one of them to a wrong layer is still noticed.
    EXPECT_EQ(actual.getLineStyle(), before.getLineStyle()) << actual.getId();
    EXPECT_EQ(actual.getName(), before.getName()) << actual.getId();
}

// Gives every layer of the set its own weight, style, colour and flags, so
// that a step that copies one layer onto another is seen.
void makeEveryLayerDistinct(layerSet& set)
{
    for (const auto& [id, spec] : set.getSpecs()) {
        // Layer -84 gives n = 16: weight 16, style 2, colour (16, 239, 48) and flags 592 cut to
        // 80. Styles repeat every seven ids, so two layers may share one, while the weights
        // differ.
        const int n = int32_t(id) + 100;
        spec->setLineWeight(uint16_t(n));
        spec->setLineStyle(uint16_t(n % 7));
        spec->setColor(rgbColor(uint8_t(n), uint8_t(255 - n), uint8_t(n * 3)));
        // The flags are arbitrary bits, so whether a layer is displayed or selected is left to the
        // arithmetic. A test that depends on one of these bits has to set it after this call.
        spec->setFlags(uint8_t(n * 37));
    }
}

// Builds options from pairs of word index and bit number; {{0, 22}, {0, 23}} gives 0x00C00000 in
// word 0. Bits must stay below 32, and the word index within the array, as neither is checked.
planDisplayOptions optionsWith(std::initializer_list<std::pair<int, int>> bits)
{
    planDisplayOptions options;
    for (const auto& [word, bit] : bits) {
        options.words[size_t(word)] |= uint32_t(1) << unsigned(bit);
    }
    return options;
}

// The layer tables of a legacy plan.
class FakeLegacyPlan : public legacyPlanLayerInfo {
public:
    // Bit n stands for layer -(n + 1): bit 0 is layer -1 and bit 29 is layer -30. The value 0
    // therefore hides the layers that the word reaches.
    uint32_t displayWord = 0;
    // Entry i belongs to layer -(i + 1) and holds a palette index, a weight and a style, in that
    // order.
    std::vector<legacyLayerEntry> entries;
    std::vector<int> options;
    // Keeps the requested sizes in call order, so a test can tell "never asked" from "asked for a
    // size the table already had".
    std::vector<size_t> extendRequests;

    uint32_t getLayerDisplayWord() const override { return displayWord; }
    size_t getLegacyLayerCount() const override { return entries.size(); }
    // at() throws when the index is past the table, so a conversion that reads too far fails the
    // test instead of using stray memory.
    legacyLayerEntry getLegacyLayer(size_t index) const override { return entries.at(index); }
    void extendLegacyLayerTable(size_t count) override
    {
        extendRequests.push_back(count);
        // Grows the table but never shrinks it, and entries already present stay as they are. The
        // filler has weight 1, which differs from the weights the tests give to layers they expect
        // to be left alone.
        while (entries.size() < count) {
            entries.push_back({3, 1, 0});
        }
    }
    bool testDisplayOption(int option) const override
    {
        return std::find(options.begin(), options.end(), option) != options.end();
    }
};

} // namespace

// ---- the attribute upgrades of every set read

TEST(LegacyLayerUpgrade, SetReadFromVersion1000TakesTheLaterLayersFromTheirModels)
{
    const NamePrefs prefs(false, false);
    // The values differ between source and target so that a copy shows: -71 starts with weight 9
    // against 7 in -10, and -77 with weight 3 against 5 in -20. Layers -78 to -83 are left out of
    // the stream on purpose, as they must be filled from -20 too.
    std::vector<Spec1000> specs = {
        {-84, true, false, false, 2, 2, rgbColor(1, 1, 1)},
        {-77, false, true, true, 3, 3, rgbColor(2, 2, 2)},
        {-71, false, false, false, 9, 0, rgbColor(3, 3, 3)},
        {-20, true, true, false, 5, 4, rgbColor(40, 50, 60)},
        {-10, true, false, true, 7, 2, rgbColor(10, 20, 30)},
    };
    StreamBytes b;
    b.str("Set 1000").i32(int64_t(specs.size()));
    for (const Spec1000& s : specs) {
        addSpec1000(b, s);
    }
    memoryBufferIOStream stream(b.data);
    stream.setVersion(1000);
    layerSet set;
    set.read(stream);
    // Nothing may be left over: a record read with a wrong size would make the attribute checks
    // below meaningless, so the test stops here.
    ASSERT_EQ(stream.remaining(), 0u);

    const auto electrical = set.getLayerConst(-10);
    ASSERT_EQ(electrical->getColor(), rgbColor(10, 20, 30));
    const auto connections = set.getLayerConst(-71);
    expectSameAttributes(*connections, *electrical);
    // The style is neither the 2 of layer -10 nor the 0 read for -71, so the step sets it itself
    // after copying the other attributes.
    EXPECT_EQ(connections->getLineStyle(), 1);
    EXPECT_EQ(connections->getName(), "Layer -71") << "a copy of attributes keeps the name";

    const auto cabinetLabels = set.getLayerConst(-20);
    ASSERT_EQ(cabinetLabels->getLineWeight(), 5);
    for (int32_t id = -77; id >= -83; --id) {
        expectSameAttributes(*set.getLayerConst(id), *cabinetLabels);
        // Here the style does come along from the model: -77 was read with style 3 and ends with
        // the 4 of layer -20.
        EXPECT_EQ(set.getLayerConst(id)->getLineStyle(), 4) << id;
    }
    const auto plantLabels = set.getLayerConst(-84);
    // Both -84 and its model were read as displayed, yet -84 ends hidden. The display bit is
    // therefore cleared after the copy, and is left out of the comparison.
    expectSameAttributes(*plantLabels, *cabinetLabels, layerSpec::kDisplayed);
    EXPECT_FALSE(plantLabels->getDisplayedBit());
    EXPECT_TRUE(cabinetLabels->getDisplayedBit());
}

TEST(LegacyLayerUpgrade, Version1400ChangesOnlyTheCabinetFaceAndLabelLayers)
{
    layerSet set;
    makeEveryLayerDistinct(set);
    // The generated flags leave this bit to chance. If -20 were hidden, a plain copy would hide
    // -84 as well and the separate hiding step would go untested.
    set.getLayer(-20)->setDisplayed(true);
    // The expected values come from this copy and not from the upgraded set. That works because
    // the copy has layers of its own; shared ones would be compared with themselves.
    const layerSet before(set);
    set.upgradeAttributes(1400);

    for (const auto& [id, spec] : set.getSpecs()) {
        // These nine layers are the ones the step may change, and they are checked after the loop;
        // any other layer must be exactly as before.
        if (id >= -84 && id <= -76) {
            continue;
        }
        expectUnchanged(*spec, *before.getLayerConst(id));
    }
    expectSameAttributes(*set.getLayerConst(-76), *before.getLayerConst(-7));
    for (int32_t id = -77; id >= -83; --id) {
        expectSameAttributes(*set.getLayerConst(id), *before.getLayerConst(-20));
    }
    expectSameAttributes(*set.getLayerConst(-84), *before.getLayerConst(-20), layerSpec::kDisplayed);
    EXPECT_FALSE(set.getLayerConst(-84)->getDisplayedBit());
    ASSERT_TRUE(before.getLayerConst(-20)->getDisplayedBit()) << "the hiding must be seen";
}

TEST(LegacyLayerUpgrade, TodaysVersionChangesNothing)
{
    layerSet set;
    makeEveryLayerDistinct(set);
    const layerSet before(set);
    set.upgradeAttributes(kVersionNewest);
    for (const auto& [id, spec] : set.getSpecs()) {
        expectUnchanged(*spec, *before.getLayerConst(id));
    }
}

TEST(LegacyLayerUpgrade, LayersSetUpAgainCleanTheirNamesAsTheVersionDid)
{
    // With the first preference on, names set by the steps get a three-digit number in front, as
    // the expected "019 Moldings" shows for layer 19.
    const NamePrefs prefs(true, false);
    layerSet set;
    set.getLayer(19)->setName("Old Moldings");
    set.getLayer(27)->setName("Curbs");
    set.getLayer(31)->setName("Deck");
    // Version 600 is old enough for these layers to be set up again, so the names given above are
    // replaced and not merely prefixed: "Curbs" becomes "027 Roads, Curbs".
    set.upgradeAttributes(600);
    EXPECT_EQ(set.getLayerConst(19)->getName(), "019 Moldings");
    EXPECT_EQ(set.getLayerConst(19)->getColor(), rgbColor(128, 64, 0));
    EXPECT_EQ(set.getLayerConst(27)->getName(), "027 Roads, Curbs");
    EXPECT_EQ(set.getLayerConst(31)->getName(), "031 Framing, Deck Planking");
    EXPECT_EQ(set.getLayerConst(28)->getLineStyle(), 3);

    // Files older than cleaned names keep the names the steps give.
    layerSet oldest;
    // The same preferences are still in force, so the missing numbers come from version 300 alone.
    oldest.upgradeAttributes(300);
    EXPECT_EQ(oldest.getLayerConst(19)->getName(), "Moldings");
    EXPECT_EQ(oldest.getLayerConst(31)->getName(), "Framing, Deck Planking");
}

TEST(LegacyLayerUpgrade, LaterStepsByVersion)
{
    struct Case {
        int32_t version;
        bool selectionReset;    // 976 or below
        bool ownDisplayIn3D;    // 990 or below
        bool roomsShown;        // above 1104, 1358 or below
        bool roomsIn3D;         // 1358 or below
    };
    // The versions mostly come in pairs, the last one a step applies to and the first one it does
    // not, such as 976 and 977. Moving a limit by one in either direction makes one of the rows
    // fail.
    const Case cases[] = {
        {976, true, true, false, true},
        {977, false, true, false, true},
        {990, false, true, false, true},
        {991, false, false, false, true},
        {1104, false, false, false, true},
        {1105, false, false, true, true},
        {1358, false, false, true, true},
        {1359, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        layerSet set;
        // The starting state is the opposite of what the steps produce, so a skipped step and an
        // applied one can't look alike. Layer 5 is selected and the default CAD layer is not; the
        // reset swaps them.
        set.getLayer(5)->setSelected(true);
        set.getLayer(kDefaultCadLayer)->setSelected(false);
        auto doors = set.getLayer(-5);
        doors->setDisplayed(false);
        // Hidden in plan but shown in 3D: the step that copies a layer's own display to its 3D
        // display must turn this off, and later versions must leave it on.
        doors->setDisplayed3D(true);
        auto rooms = set.getLayer(-50);
        rooms->setDisplayed(false);
        rooms->setDisplayed3D(false);

        set.upgradeAttributes2(c.version);
        EXPECT_EQ(set.getLayerConst(5)->isSelected(), !c.selectionReset);
        EXPECT_EQ(set.getLayerConst(kDefaultCadLayer)->isSelected(), c.selectionReset);
        // Doors and rooms are read through the pointers taken before the upgrade, so the steps
        // must change the layers in place and not replace them.
        EXPECT_EQ(doors->isDisplayed3D(), !c.ownDisplayIn3D);
        EXPECT_EQ(rooms->getDisplayedBit(), c.roomsShown);
        EXPECT_EQ(rooms->isDisplayed3D(), c.roomsIn3D);
    }
}

TEST(LegacyLayerUpgrade, ThreeDDisplayFollowsTheLayersThatGovernedIt)
{
    layerSet set;
    set.getLayer(-22)->setDisplayed(false);
    set.getLayer(-23)->setDisplayed(false);
    set.getLayer(-25)->setDisplayed(false);
    // The doors stay shown while the windows on -25 are hidden, which makes the corner boards on
    // -37 a test that one shown layer of the two is enough.
    set.getLayer(-5)->setDisplayed(true);
    // Below 991 the cabinets and the terrain perimeter take their 3D
    // display from their own display first.
    set.getLayer(-6)->setDisplayed(false);
    set.getLayer(21)->setDisplayed(false);
    set.getLayer(-3)->setColor(rgbColor(1, 2, 3));
    // Version 980 lies below 991, so a layer's own display reaches its 3D display before the
    // governed layers are worked out. In the other order they would follow stale 3D values.
    set.upgradeAttributes2(980);

    EXPECT_FALSE(set.getLayerConst(16)->isDisplayed3D()) << "stairs follow the inactive cameras";
    EXPECT_FALSE(set.getLayerConst(-24)->isDisplayed3D()) << "railings follow the stairs";
    for (const int32_t id : {-23, -12, -11, -18, -38}) {
        EXPECT_FALSE(set.getLayerConst(id)->isDisplayed3D()) << id;
    }
    EXPECT_TRUE(set.getLayerConst(-37)->isDisplayed3D()) << "corner boards follow windows or doors";
    for (const int32_t id : {-35, -34, -41, 7}) {
        EXPECT_FALSE(set.getLayerConst(id)->isDisplayed3D()) << id;
    }
    for (const int32_t id : {25, 26, 30, 29}) {
        EXPECT_FALSE(set.getLayerConst(id)->isDisplayed3D()) << id;
    }
    EXPECT_EQ(set.getLayerConst(-67)->getColor(), rgbColor(1, 2, 3));
    EXPECT_EQ(set.getLayerConst(-68)->getColor(), rgbColor(1, 2, 3));
}

// ---- plan, CAD plan and layout sets

TEST(LegacyLayerUpgrade, PlanOf985WithAllFramingOptionsHidesFramingIn3D)
{
    struct Case {
        int32_t version;
        planDisplayOptions options;
        // Index 0 belongs to layer 1, hence the id - 1 in the check below.
        std::array<bool, 5> framingIn3D; // layers 1 to 5
    };
    // The last row has the same three options as the first but version 1014, where they no longer
    // count and all five layers stay in 3D.
    const Case cases[] = {
        {985, optionsWith({{0, 22}, {0, 23}, {0, 29}}), {false, false, false, false, false}},
        {985, planDisplayOptions(), {true, true, true, true, true}},
        // Two of the three options: the framing stays in 3D as a whole, and
        // each option clears its own layers (22: 2 and 3, 23: 1 and 5).
        {985, optionsWith({{0, 22}, {0, 23}}), {false, false, false, true, false}},
        {1014, optionsWith({{0, 22}, {0, 23}, {0, 29}}), {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        layerSet set;
        // Hidden old framing layers would take framing out of 3D by themselves, so they are shown
        // here to leave the options as the only cause.
        for (const int32_t id : {-51, -52, -53}) {
            set.getLayer(id)->setDisplayed(true);
        }
        for (int32_t id = 1; id <= 5; ++id) {
            set.getLayer(id)->setDisplayed3D(true);
        }
        set.upgradePlanSet(c.version, c.options, false, nullptr);
        for (int32_t id = 1; id <= 5; ++id) {
            EXPECT_EQ(set.getLayerConst(id)->isDisplayed3D(), c.framingIn3D[size_t(id - 1)]) << id;
        }
    }
}

TEST(LegacyLayerUpgrade, PlanFramingFollowsTheOldFramingLayers)
{
    layerSet set;
    set.getLayer(-51)->setDisplayed(true);  // old wall framing
    set.getLayer(-52)->setDisplayed(false); // old floor framing
    set.getLayer(-53)->setDisplayed(true);  // old roof framing
    // No options are given, so the result comes from the three old layers: the hidden -52 takes
    // layers 2 and 3 out of 3D, while 1, 4 and 5 remain.
    set.upgradePlanSet(986, planDisplayOptions(), false, nullptr);
    EXPECT_TRUE(set.getLayerConst(5)->isDisplayed3D());
    EXPECT_FALSE(set.getLayerConst(3)->isDisplayed3D());
    EXPECT_FALSE(set.getLayerConst(2)->isDisplayed3D());
    EXPECT_TRUE(set.getLayerConst(1)->isDisplayed3D());
    EXPECT_TRUE(set.getLayerConst(4)->isDisplayed3D());
}

TEST(LegacyLayerUpgrade, PlanHolderGivesTrussLabelsAndRoofPlanes)
{
    // Bit 17 of the first word shows the roof truss labels on -67, and bit 17 of the second the
    // floor truss labels on -68. Here the first is set and the second is not.
    const planFramingOptions framing{1u << 17, 0};
    struct Case {
        int32_t version;
        const planFramingOptions* framing;
        bool roofLabels;
        bool floorLabels;
    };
    // The words count from version 689 to 1084. Outside that range, or with a null pointer inside
    // it as in the last row, both layers keep the state set below, which is the reverse of what
    // the words ask for.
    const Case cases[] = {
        {688, &framing, false, true},
        {689, &framing, true, false},
        {1084, &framing, true, false},
        {1085, &framing, false, true},
        {900, nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        layerSet set;
        set.getLayer(-67)->setDisplayed(false);
        set.getLayer(-68)->setDisplayed(true);
        set.upgradePlanSet(c.version, planDisplayOptions(), true, c.framing);
        EXPECT_EQ(set.getLayerConst(-67)->getDisplayedBit(), c.roofLabels);
        EXPECT_EQ(set.getLayerConst(-68)->getDisplayedBit(), c.floorLabels);
    }

    // Without the holder flag layer 10 ends hidden like layer -16; with the flag it keeps its own
    // display. Starting the two layers in opposite states makes the cases differ.
    for (const bool holderFlag : {false, true}) {
        layerSet set;
        set.getLayer(-16)->setDisplayed(false);
        set.getLayer(10)->setDisplayed(true);
        set.upgradePlanSet(987, planDisplayOptions(), holderFlag, nullptr);
        EXPECT_EQ(set.getLayerConst(10)->getDisplayedBit(), holderFlag) << holderFlag;
    }
}

TEST(LegacyLayerUpgrade, OldThreeDOptionsClearTheLayersTheyGoverned)
{
    layerSet set;
    // Version 1013 is the last one for which these options count. The second set repeats one of
    // them at 1014, where layer -6 stays in 3D, which also shows that a new set starts with that
    // layer in 3D.
    set.convertOptions3D(1013, optionsWith({{1, 29}, {2, 13}, {0, 27}}));
    for (const int32_t id : {-6, -35, -34, -41, 7, -61, 31, 32, -25, -5, 19, -37}) {
        EXPECT_FALSE(set.getLayerConst(id)->isDisplayed3D()) << id;
    }
    EXPECT_TRUE(set.getLayerConst(-10)->isDisplayed3D());
    EXPECT_TRUE(set.getLayerConst(16)->isDisplayed3D());

    layerSet later;
    later.convertOptions3D(1014, optionsWith({{1, 29}}));
    EXPECT_TRUE(later.getLayerConst(-6)->isDisplayed3D());

    // The framing preset option gives the whole set the 3D framing layers.
    layerSet framing;
    framing.getLayer(-23)->setDisplayed(true);
    framing.getLayer(1)->setDisplayed(false);
    // Both display bits were set against the preset beforehand, and the colour of -10 is checked
    // as well, because the preset replaces more than the display of the framing layers.
    framing.convertOptions3D(1000, optionsWith({{0, 30}}));
    EXPECT_FALSE(framing.getLayerConst(-23)->getDisplayedBit());
    EXPECT_TRUE(framing.getLayerConst(1)->getDisplayedBit());
    EXPECT_EQ(framing.getLayerConst(-10)->getColor(), rgbColor(0, 0, 0));
}

TEST(LegacyLayerUpgrade, CadPlanSetTakesThreeDFromTheOldLayers)
{
    layerSet set;
    set.getLayer(-30)->setDisplayed(false);
    set.getLayer(-15)->setDisplayed(false);
    set.getLayer(-14)->setDisplayed(true);
    // Layers -58 and -59 start with the reverse of the result: the first must lose its 3D display,
    // as -15 is hidden, and the second gain it, as -14 is shown.
    set.getLayer(-58)->setDisplayed3D(true);
    set.getLayer(-59)->setDisplayed3D(false);
    set.getLayer(-2)->setDisplayed(false);
    set.getLayer(5)->setDisplayed3D(true);
    set.upgradeCadPlanSet(365, optionsWith({{0, 28}}));
    EXPECT_FALSE(set.getLayerConst(21)->isDisplayed3D());
    EXPECT_FALSE(set.getLayerConst(-58)->isDisplayed3D());
    EXPECT_TRUE(set.getLayerConst(-59)->isDisplayed3D());
    EXPECT_FALSE(set.getLayerConst(5)->isDisplayed3D()) << "framing followed the automatic dimensions";
    EXPECT_FALSE(set.getLayerConst(19)->isDisplayed3D()) << "the old options apply at every version";

    layerSet current;
    current.getLayer(-30)->setDisplayed(false);
    // One version later the hidden layer -30 no longer takes layer 21 out of 3D.
    current.upgradeCadPlanSet(366, planDisplayOptions());
    EXPECT_TRUE(current.getLayerConst(21)->isDisplayed3D());
}

TEST(LegacyLayerUpgrade, LayoutSetsResetTheirLayoutLayersWherePlanSetsDoNot)
{
    const auto prepared = [] {
        auto set = std::make_shared<layerSet>();
        for (const int32_t id : {0, -1, -4}) {
            auto spec = set->getLayer(id);
            spec->setName("Custom " + std::to_string(id));
            spec->setLineWeight(9);
            spec->setColor(rgbColor(9, 9, 9));
        }
        set->addLayer(40, "Notes", 1);
        // Differs from layer 40 in case alone. Names are compared without regard to case, so when
        // they are made unique this later layer becomes "NOTES2".
        set->addLayer(41, "NOTES", 1);
        return set;
    };

    struct Case {
        int32_t version;
        bool layout;
        bool reset;
        bool namesUnique;
    };
    // Layout sets reset layers 0, -1 and -4 up to version 1030, plan sets not even at 975. Making
    // names unique is separate: it happens for both kinds at 975 and for neither at 1030.
    const Case cases[] = {
        {975, true, true, true},   {1030, true, true, false}, {1031, true, false, false},
        {975, false, false, true}, {1030, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + (c.layout ? " layout" : " plan"));
        // A new set for each case, since an upgrade changes its set for good.
        auto set = prepared();
        if (c.layout) {
            set->upgradeLayoutSet(c.version);
        } else {
            set->upgradePlanSet(c.version, planDisplayOptions(), true, nullptr);
        }
        for (const int32_t id : {0, -1, -4}) {
            const auto spec = set->getLayerConst(id);
            EXPECT_EQ(spec->getLineWeight(), c.reset ? 1 : 9) << id;
            EXPECT_EQ(spec->getName() == "Custom " + std::to_string(id), !c.reset) << id;
        }
        EXPECT_EQ(set->getLayerConst(41)->getName(), c.namesUnique ? "NOTES2" : "NOTES");
    }

    // upgradeNames is the name step alone.
    auto names = prepared();
    // The name is made unique as in the full upgrades, but the weight of 9 must survive, which
    // shows that the layout reset is not part of this call.
    names->upgradeNames(975);
    EXPECT_EQ(names->getLayerConst(41)->getName(), "NOTES2");
    EXPECT_EQ(names->getLayerConst(0)->getLineWeight(), 9);
}

TEST(LegacyLayerUpgrade, MainGroupUpgradesEveryRegisteredSet)
{
    MainLayerGroup group(nullptr, true);
    auto second = std::make_shared<layerSet>();
    second->setName("Second");
    group.registerSet(second);
    for (const auto& [name, set] : group.getRegistry()) {
        // One mark for each of the two calls: the weight of layer 0 is reset by the layout
        // upgrade, and the display of -67 is switched on by the plan upgrade. Neither call can
        // stand in for the other.
        set->getLayer(0)->setLineWeight(9);
        set->getLayer(-67)->setDisplayed(false);
    }
    group.upgradeLayoutSets(1000);
    const planFramingOptions framing{1u << 17, 1u << 17};
    group.upgradePlanSets(1000, planDisplayOptions(), true, &framing);
    // The group registers a set of its own, so there are two with the added one. Without this
    // check the loop below would also pass if a set were missing.
    ASSERT_EQ(group.getRegistry().size(), 2u);
    for (const auto& [name, set] : group.getRegistry()) {
        EXPECT_EQ(set->getLayerConst(0)->getLineWeight(), 1) << name;
        EXPECT_TRUE(set->getLayerConst(-67)->getDisplayedBit()) << name;
    }
}

// ---- the oldest plans

TEST(LegacyLayerUpgrade, Version305SetsUpTheLayersSplitSince)
{
    layerSet set;
    makeEveryLayerDistinct(set);
    // Hidden so that the display expected after the upgrade can only come from the upgrade.
    set.getLayer(-32)->setDisplayed(false);
    const layerSet before(set);
    set.upgradeVersion305();
    expectSameAttributes(*set.getLayerConst(-33), *before.getLayerConst(-28));
    // The model -28 has style 2 here (72 % 7) and -33 itself had 4, so 1 is set by the step. Layer
    // -35 differs: it takes the style of its model -6.
    EXPECT_EQ(set.getLayerConst(-33)->getLineStyle(), 1);
    expectSameAttributes(*set.getLayerConst(-34), *before.getLayerConst(-6));
    EXPECT_EQ(set.getLayerConst(-34)->getLineStyle(), 1);
    EXPECT_EQ(set.getLayerConst(-35)->getLineStyle(), before.getLayerConst(-6)->getLineStyle());
    expectSameAttributes(*set.getLayerConst(-37), *before.getLayerConst(-12));
    expectSameAttributes(*set.getLayerConst(-39), *before.getLayerConst(-19));
    expectSameAttributes(*set.getLayerConst(-40), *before.getLayerConst(-4));
    EXPECT_TRUE(set.getLayerConst(-32)->getDisplayedBit());
    expectUnchanged(*set.getLayerConst(-43), *before.getLayerConst(-43));
}

TEST(LegacyLayerUpgrade, RoomAreaLayerReplacesBothRoomLayersOnlyWhenBothWereShown)
{
    for (const bool interiorShown : {true, false}) {
        SCOPED_TRACE(interiorShown);
        layerSet set;
        set.getLayer(-13)->setDisplayed(true);
        set.getLayer(-13)->setLineWeight(6);
        set.getLayer(-14)->setDisplayed(interiorShown);
        // Layer -29 starts as the opposite of the expected result in both passes, so leaving it
        // untouched fails either way.
        set.getLayer(-29)->setDisplayed(!interiorShown);
        set.mergeRoomAreaLayers();
        EXPECT_EQ(set.getLayerConst(-29)->getDisplayedBit(), interiorShown);
        // The weight is taken from -13 in both passes; whether both room layers were shown decides
        // only the display.
        EXPECT_EQ(set.getLayerConst(-29)->getLineWeight(), 6);
        EXPECT_EQ(set.getLayerConst(-13)->getDisplayedBit(), !interiorShown);
        EXPECT_FALSE(set.getLayerConst(-14)->getDisplayedBit());
    }
}

TEST(LegacyLayerUpgrade, LegacyPlanLayersComeFromTheOldTables)
{
    FakeLegacyPlan plan;
    // With 32 entries the table is long enough and no extension is asked for. The weight i + 1
    // names the source entry: layer -5 must get 5 and layer -32 must get 32.
    for (int i = 0; i < 32; ++i) {
        plan.entries.push_back({i % 16, uint16_t(i + 1), uint16_t(i % 4)});
    }
    // Shown: -1, -13, -14 and -30.
    plan.displayWord = (1u << 0) | (1u << 12) | (1u << 13) | (1u << 29);
    layerSet set;
    set.convertFromLegacyPlan(500, &plan);

    EXPECT_TRUE(plan.extendRequests.empty());
    EXPECT_TRUE(set.getLayerConst(-1)->getDisplayedBit());
    EXPECT_FALSE(set.getLayerConst(-2)->getDisplayedBit());
    EXPECT_TRUE(set.getLayerConst(-30)->getDisplayedBit());
    EXPECT_FALSE(set.getLayerConst(-32)->getDisplayedBit());
    const auto fifth = set.getLayerConst(-5);
    EXPECT_EQ(fifth->getColor(), legacyPaletteColor(4, true));
    EXPECT_EQ(fifth->getLineWeight(), 5);
    EXPECT_EQ(fifth->getLineStyle(), 0);
    EXPECT_EQ(set.getLayerConst(-32)->getLineWeight(), 32);
    // Both room layers were shown: the area layer replaces them.
    EXPECT_TRUE(set.getLayerConst(-29)->getDisplayedBit());
    EXPECT_FALSE(set.getLayerConst(-13)->getDisplayedBit());
    EXPECT_FALSE(set.getLayerConst(-14)->getDisplayedBit());
    // Layer -29 would have weight 29 from its own table entry. The 13 comes from layer -13, so the
    // merge has to run after the table has been read.
    EXPECT_EQ(set.getLayerConst(-29)->getLineWeight(), 13);
    // The electrical connections follow the electrical layer.
    expectSameAttributes(*set.getLayerConst(-71), *set.getLayerConst(-10));
    EXPECT_EQ(set.getLayerConst(-71)->getLineStyle(), 1);
}

TEST(LegacyLayerUpgrade, LegacyPlanReferenceMarksLandOnTheWallAndWindowLayers)
{
    FakeLegacyPlan plan;
    // All entries are alike and no layer is displayed, so the reference marks can't come from the
    // table's contents. Its 32 entries end at layer -32, which leaves -33 outside.
    plan.entries.assign(32, {0, 1, 0});
    layerSet set;
    set.convertFromLegacyPlan(500, &plan);
    for (const int32_t id : {-18, -23, -24, -25, -28}) {
        EXPECT_TRUE(set.getLayerConst(id)->isReferenceDefault()) << id;
    }
    // Not the layers one further down, nor the footings outside the table.
    for (const int32_t id : {-19, -26, -33}) {
        EXPECT_FALSE(set.getLayerConst(id)->isReferenceDefault()) << id;
    }
}

TEST(LegacyLayerUpgrade, OldestLegacyPlansShowTheLayersTheyHadNot)
{
    struct Case {
        int32_t version;
        std::vector<int> options;
        std::vector<int32_t> shown;
        std::vector<int32_t> hidden;
    };
    // The fake's display word is 0, so layers are shown by the version steps and not by the old
    // table. The list of shown layers shrinks with the version: -17 is gone by 158, -28 by 184,
    // and -27 and -69 at 185. Options 4 and 8 pick -19 or -20 at version 117 and no longer do so
    // at 125.
    const Case cases[] = {
        {117, {4}, {-39, -19, -23, -25, -24, -65, -38, -22, -17, -28, -27, -69}, {-20}},
        {117, {8}, {-20}, {-19}},
        {125, {4, 8}, {-17, -28, -27, -69}, {-19, -20, -23}},
        {158, {}, {-28, -27, -69}, {-17}},
        {184, {}, {-27, -69}, {-28}},
        {185, {}, {}, {-27, -69}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        FakeLegacyPlan plan;
        plan.options = c.options;
        layerSet set;
        // The display word reaches down to layer -32 only, so these two are hidden by hand to make
        // the effect of the steps visible.
        set.getLayer(-65)->setDisplayed(false);
        set.getLayer(-69)->setDisplayed(false);
        set.convertFromLegacyPlan(c.version, &plan);
        // The empty table must be extended exactly once, to 20 entries.
        ASSERT_EQ(plan.extendRequests, std::vector<size_t>{20});
        for (const int32_t id : c.shown) {
            EXPECT_TRUE(set.getLayerConst(id)->getDisplayedBit()) << id;
        }
        for (const int32_t id : c.hidden) {
            EXPECT_FALSE(set.getLayerConst(id)->getDisplayedBit()) << id;
        }
    }
}

TEST(LegacyLayerUpgrade, ShortLegacyTableLeavesTheRestsAttributes)
{
    FakeLegacyPlan plan;
    plan.entries.assign(3, {5, 4, 2});
    // All bits are set, so layer -4 is displayed although the table has no entry for it: display
    // and attributes come from separate sources.
    plan.displayWord = 0xFFFFFFFFu;
    layerSet set;
    set.getLayer(-4)->setLineWeight(8);
    set.convertFromLegacyPlan(900, &plan);
    EXPECT_EQ(set.getLayerConst(-3)->getLineWeight(), 4);
    // Had the table been extended, -4 would have taken weight 1 from the filler entry. The 8 shows
    // that a short table is used as it is at this version.
    EXPECT_EQ(set.getLayerConst(-4)->getLineWeight(), 8);
    EXPECT_TRUE(set.getLayerConst(-4)->getDisplayedBit());
}

TEST(LegacyLayerUpgrade, LegacyPlanWithoutInfoIsAFailedCheck)
{
    ReportWatch watch;
    layerSet set;
    makeEveryLayerDistinct(set);
    const layerSet before(set);
    set.convertFromLegacyPlan(100, nullptr);
    // Must stop the test on failure, because added().back() below needs at least one report.
    ASSERT_EQ(watch.count("lpi != NULL"), 1);
    EXPECT_EQ(watch.added().back().file, "LayerSet.cpp");
    // The reported line number is a fixed part of the expected result, as is the file name.
    EXPECT_EQ(watch.added().back().line, 677);
    // The check must come before any change: after a null argument the whole set is as it was.
    for (const auto& [id, spec] : set.getSpecs()) {
        expectUnchanged(*spec, *before.getLayerConst(id));
    }
}
