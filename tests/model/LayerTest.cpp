// The layer model: predefined layers and their names, lookups, the override
// modes, names made unique and the default attributes of a new set.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/StringTable.h"
#include "error/MessagingSystem.h"
#include "model/layerSet.h"

namespace {

const rgbColor kBlack(0, 0, 0);
const rgbColor kNavy(0, 0, 128);       // palette 13
const rgbColor kGrey(128, 128, 128);   // palette 2
const rgbColor kOlive(128, 128, 0);    // palette 7
const rgbColor kTeal(0, 128, 128);     // palette 11
const rgbColor kBrown(128, 64, 0);

// A set of the given names as user layers 33, 34, ...
layerSet setWithUserNames(const std::vector<std::string>& names)
{
    // Ids are handed out one by one from the first user id, so names[i] ends up under
    // kFirstUserLayer + i, and the tests rely on that to find a layer again. Names go in exactly
    // as given, clashes included; a test that wants them unique has to call makeNamesUnique() or
    // resetNames() itself.
    layerSet set;
    int32_t id = kFirstUserLayer;
    for (const std::string& name : names) {
        set.addLayer(id++, name, 1);
    }
    return set;
}

} // namespace

TEST(LayerSet, DefaultSetHoldsEveryPredefinedLayer)
{
    const layerSet set;
    EXPECT_EQ(set.getName(), "Default Set");
    EXPECT_EQ(set.getSourceName(), "Default Set");
    EXPECT_EQ(set.getOverrideMode(), 0);
    EXPECT_EQ(set.getLegacyNegativeCount(), 0);
    // 84 negative ids plus 0 to 32 make 117. With the lowest key at -84 and the highest at 32, the
    // span holds exactly 32 + 84 + 1 = 117 ids, so these three checks together also prove that
    // there is no gap.
    ASSERT_EQ(set.getSpecs().size(), 117u);
    EXPECT_EQ(set.getSpecs().begin()->first, -84);
    EXPECT_EQ(set.getSpecs().rbegin()->first, 32);
    for (const auto& [id, spec] : set.getSpecs()) {
        EXPECT_EQ(spec->getId(), id);
        EXPECT_EQ(spec->getOwner(), &set);
        // A predefined name counts as a real name; the mark is off for all layers of a fresh set.
        EXPECT_FALSE(spec->isNameDefaulted()) << id;
    }
}

// Ids with a predefined name get that text, spaces included: layer 0 starts with a blank and -6
// has two blanks after the comma. Any other id is named by its digits without the sign, so -90
// gives "90" just as 45 gives "45".
TEST(LayerSpec, DefaultNamesByRange)
{
    struct Case {
        int32_t id;
        const char* name;
    };
    const Case cases[] = {
        {-55, "Default"},
        {0, " DEFAULT CAD LAYER"},
        {45, "45"},
        {-90, "90"},
        {1200, "1200"},
        {999, "999"},
        {-6, "Cabinets,  Base"},
        {-41, "Cabinets,  Shelves & Partitions"},
        {-84, "Plants, Labels"},
        {-1, "Dimensions, Manual"},
        {17, "House Wizard Room Boxes, Hidden"},
        {32, "Footings, Post"},
    };
    layerSet set;
    for (const Case& c : cases) {
        // create() also enters the spec in the set. For an id the set already holds, such as -55,
        // the new spec takes the place of the old one; for a new id such as 1200 it adds an entry.
        // The pointer comparison below covers both.
        const auto spec = layerSpec::create(set, c.id);
        EXPECT_EQ(spec->getName(), c.name) << c.id;
        EXPECT_EQ(set.getLayer(c.id), spec) << "registered under its id";
    }
}

TEST(LayerSpec, PredefinedNamesAreTheStringTableEntries)
{
    std::vector<std::string> negative;
    // Negative layers count away from zero through the table: layer -k is piece k - 1, so -1 is
    // the first piece of entry 3200 and -84 is the last of the 84. The separator is a newline
    // because the names contain commas and would be cut apart by one.
    loadStringList(3200, 84, '\n', negative);
    ASSERT_EQ(negative.size(), 84u);
    for (int k = 1; k <= 84; ++k) {
        EXPECT_EQ(predefinedLayerName(-k), negative[size_t(k - 1)]) << -k;
    }
    std::vector<std::string> drawing;
    // The drawing layers start at 0, so here the layer id is the index itself and 33 pieces cover
    // 0 to 32.
    loadStringList(8600, 33, '\n', drawing);
    ASSERT_EQ(drawing.size(), 33u);
    for (int k = 0; k <= 32; ++k) {
        EXPECT_EQ(predefinedLayerName(k), drawing[size_t(k)]) << k;
    }
    // Just outside -84 to 32 the lookup answers an empty string. The digits seen as names of such
    // layers therefore come from the spec, not from this function.
    EXPECT_EQ(predefinedLayerName(33), "");
    EXPECT_EQ(predefinedLayerName(-85), "");
}

TEST(StringList, PiecesAcrossEntries)
{
    // One entry that holds both pieces.
    std::vector<std::string> list{"kept"};
    // The count is the number of pieces wanted, not of table entries. Entry 3200, "Dimensions,
    // Manual", supplies both pieces, and the blank after the comma stays with the second one.
    // Pieces are appended, so what the list held before is kept.
    loadStringList(3200, 2, ',', list);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "Dimensions", " Manual"}));
    // An entry with fewer pieces than wanted is followed by the next id.
    list.clear();
    // Entry 3202 yields only "Room Labels", so the second piece is taken from 3203. The list is
    // emptied first because loading appends.
    loadStringList(3202, 2, ',', list);
    EXPECT_EQ(list, (std::vector<std::string>{"Room Labels", "Text"}));
}

// A lookup of an absent id does not fail and does not add the id. Callers that need to tell a real
// layer from this fallback must ask contains() or compare the id of the answer, which is 0 and not
// the one asked for.
TEST(LayerSet, MissingIdAnswersDefaultCadLayer)
{
    layerSet set;
    ASSERT_FALSE(set.contains(500));
    EXPECT_EQ(set.getLayer(500)->getName(), " DEFAULT CAD LAYER");
    EXPECT_EQ(set.getLayer(500)->getId(), 0);
    EXPECT_EQ(set.getLayerConst(500)->getName(), " DEFAULT CAD LAYER");
    // Pointer comparison: the const lookup hands out the very layer 0 of the static default set,
    // while the non-const one answers a copy, since its caller may change it.
    EXPECT_EQ(set.getLayerConst(500), layerSet::staticDefault().getLayerConst(0));
}

TEST(LayerSet, ChangingTheAnswerForAMissingIdChangesNoSet)
{
    // This points at the live spec of the static set, so the values are copied out before anything
    // is changed. The static set is shared by the whole process; a change leaking into it would
    // show up in the fallback of other sets too.
    const auto staticZero = layerSet::staticDefault().getLayerConst(0);
    const std::string name = staticZero->getName();
    const rgbColor color = staticZero->getColor();
    const uint8_t flags = staticZero->getFlags();
    const uint16_t weight = staticZero->getLineWeight();

    layerSet set;
    const auto answer = set.getLayer(500);
    answer->setName("Changed");
    answer->setColor(rgbColor(1, 2, 3));
    // Inverting the present bit guarantees a real change whatever the default is.
    answer->setDisplayed(!answer->getDisplayedBit());
    answer->setLocked(true);
    answer->setLineWeight(9);
    // The static set itself answers a copy as well.
    layerSet::staticDefault().getLayer(777)->setName("Changed too");

    EXPECT_EQ(staticZero->getName(), name);
    EXPECT_EQ(staticZero->getColor(), color);
    EXPECT_EQ(staticZero->getFlags(), flags);
    EXPECT_EQ(staticZero->getLineWeight(), weight);
    EXPECT_EQ(set.getLayer(0)->getName(), " DEFAULT CAD LAYER");
    EXPECT_FALSE(set.contains(500));
    // Each lookup of a missing id makes a new copy. The first answer is still held here, so its
    // address cannot be reused and the pointers are bound to differ.
    EXPECT_NE(set.getLayer(500), answer);
    EXPECT_EQ(set.getLayer(500)->getName(), " DEFAULT CAD LAYER");
}

// The answer is the lowest unused id from 33 upward, not the highest id plus one: with 33, 34, 35
// and 200 taken it is 36, and with only 34 taken it is 33.
TEST(LayerSet, FirstFreeId)
{
    struct Case {
        std::vector<int32_t> added;
        int32_t expected;
    };
    const Case cases[] = {
        {{}, 33},
        {{33, 34}, 35},
        {{34}, 33},
        {{33, 35}, 34},
        {{33, 34, 35, 200}, 36},
    };
    for (const Case& c : cases) {
        layerSet set;
        for (const int32_t id : c.added) {
            set.addLayer(id, "", 1);
        }
        EXPECT_EQ(set.firstFreeId(), c.expected);
    }
}

TEST(LayerSet, OverrideModesDecideEffectiveDisplay)
{
    // Per mode: display of a negative and a non-negative layer whose bits are
    // set, then of the same layers with their bits clear.
    struct Case {
        uint8_t mode;
        // Both bit states are needed to tell the modes apart. With the bits set, modes 0, 1, 4 and
        // 5 all show both layers; only with the bits clear does it appear that 1 forces the
        // negative layers on, 4 the non-negative ones and 5 both.
        bool negativeOn, positiveOn, negativeOff, positiveOff;
    };
    const Case cases[] = {
        {0, true, true, false, false},  {1, true, true, true, false},   {2, false, true, false, false},
        {3, true, false, false, false}, {4, true, true, false, true},   {5, true, true, true, true},
        {6, false, false, false, false},
    };
    for (const Case& c : cases) {
        layerSet set;
        set.setOverrideMode(c.mode);
        // setDisplayed() writes the stored bit even while a mode overrides it; isDisplayed()
        // combines the two. In mode 6 the bit is set here and the layer still counts as hidden.
        set.getLayer(-23)->setDisplayed(true);
        set.getLayer(5)->setDisplayed(true);
        // The mode is converted to int because a uint8_t would be printed as a character.
        EXPECT_EQ(set.getLayer(-23)->isDisplayed(), c.negativeOn) << int(c.mode);
        EXPECT_EQ(set.getLayer(5)->isDisplayed(), c.positiveOn) << int(c.mode);
        set.getLayer(-23)->setDisplayed(false);
        set.getLayer(5)->setDisplayed(false);
        EXPECT_EQ(set.getLayer(-23)->isDisplayed(), c.negativeOff) << int(c.mode);
        EXPECT_EQ(set.getLayer(5)->isDisplayed(), c.positiveOff) << int(c.mode);
    }
}

TEST(LayerSet, OverrideModeAboveSixIsRefused)
{
    MessageModeGuard guard(kModeLogOnly);
    const size_t before = getMessagingSystem().recordCount();
    layerSet set;
    // A valid mode other than 0 is set first, so that the check can tell keeping the previous mode
    // from falling back to the default.
    set.setOverrideMode(2);
    set.setOverrideMode(7);
    EXPECT_EQ(set.getOverrideMode(), 2);
    EXPECT_GT(getMessagingSystem().recordCount(), before);
}

// Layer -23 must stay locked and its neighbour -24 unlocked under all seven modes, so a mode
// neither lifts a lock nor adds one.
TEST(LayerSet, LockIsNeverOverridden)
{
    layerSet set;
    set.getLayer(-23)->setLocked(true);
    for (uint8_t mode = 0; mode <= 6; ++mode) {
        set.setOverrideMode(mode);
        EXPECT_TRUE(set.getLayer(-23)->isLocked());
        EXPECT_FALSE(set.getLayer(-24)->isLocked());
    }
}

// The lower id keeps its name and the later one yields. A trailing number is counted up, a name
// without one gets 2, and the counting does not produce 1, as "Plot0" becoming "Plot2" shows. The
// spelling of the renamed layer survives: "deck9" turns into "deck10". Names of higher ids are not
// reserved: in A, A, A2 the second layer takes "A2", and the third then has to move on to "A3".
TEST(LayerSet, MakeNamesUniqueCountsUpTrailingNumbers)
{
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"Walls", "WALLS"}, {"Walls", "WALLS2"}},
        {{"Deck9", "Deck9"}, {"Deck9", "Deck10"}},
        {{"Deck9", "deck9"}, {"Deck9", "deck10"}},
        {{"Plot0", "Plot0"}, {"Plot0", "Plot2"}},
        {{"A", "A", "A"}, {"A", "A2", "A3"}},
        {{"A", "A", "A2"}, {"A", "A2", "A3"}},
        {{"B7", "B", "B"}, {"B7", "B", "B2"}},
        {{"Keep", "Other"}, {"Keep", "Other"}},
    };
    for (const Case& c : cases) {
        layerSet set = setWithUserNames(c.names);
        set.makeNamesUnique();
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(set.getLayer(kFirstUserLayer + int32_t(i))->getName(), c.expected[i]) << c.names[i];
        }
    }
}

TEST(LayerSet, MakeNamesUniqueFollowsIdOrder)
{
    // A user layer named like a predefined one yields, not the predefined one.
    layerSet set = setWithUserNames({"rooms"});
    set.makeNamesUnique();
    EXPECT_EQ(set.getLayer(-50)->getName(), "Rooms");
    EXPECT_EQ(set.getLayer(33)->getName(), "rooms2");
}

TEST(LayerSet, MakeNamesUniqueWithAVeryLongTrailingNumber)
{
    // The trailing number has 30 digits, more than a 64-bit integer can hold, so it must be
    // counted up without converting it to one. Only the last digit changes, from 0 to 1.
    layerSet set = setWithUserNames({"L123456789012345678901234567890", "L123456789012345678901234567890"});
    set.makeNamesUnique();
    EXPECT_EQ(set.getLayer(34)->getName(), "L123456789012345678901234567891");
}

TEST(LayerSet, NameTakenIgnoresCaseAndTheGivenSpec)
{
    layerSet set = setWithUserNames({"Notes"});
    const auto notes = set.getLayer(33);
    EXPECT_TRUE(set.nameTaken("NOTES", nullptr));
    EXPECT_TRUE(set.nameTaken("notes", nullptr));
    // Passing a spec leaves that spec out of the search, so a layer's own name does not count as
    // taken by itself. With nullptr all layers of the set are compared.
    EXPECT_FALSE(set.nameTaken("notes", notes.get()));
    // Whole names are compared; "Notes" does not block "Notes2".
    EXPECT_FALSE(set.nameTaken("Notes2", nullptr));
    EXPECT_TRUE(set.nameTaken("walls,  normal", nullptr));
}

// Resetting also resolves the clashes it creates. While -5 is called "Entrances", user layer 33
// may be "Doors"; once -5 gets "Doors" back, 33 has to become "Doors2". User names without a
// clash, such as "Mine", stay.
TEST(LayerSet, ResetNamesRestoresPredefinedNames)
{
    layerSet set = setWithUserNames({"Doors", "Mine"});
    set.getLayer(-5)->setName("Entrances");
    set.getLayer(7)->setName("Counters");
    set.resetNames();
    EXPECT_EQ(set.getLayer(-5)->getName(), "Doors");
    EXPECT_EQ(set.getLayer(7)->getName(), "Cabinets, Countertops");
    EXPECT_EQ(set.getLayer(33)->getName(), "Doors2");
    EXPECT_EQ(set.getLayer(34)->getName(), "Mine");
}

TEST(LayerSet, AddLayer)
{
    struct Case {
        const char* setName;
        bool reference;
    };
    // The set's name alone decides whether it is a reference set: the word "reference" may stand
    // anywhere in it and in any case, but "Refer" is not enough.
    const Case cases[] = {
        {"Default Set", false},
        {"Reference Display Set", true},
        {"my reference copy", true},
        {"Refer", false},
    };
    for (const Case& c : cases) {
        layerSet set;
        set.setName(c.setName);
        EXPECT_EQ(set.isReferenceSet(), c.reference) << c.setName;
        // Layer 0 gets a different style so that the check for style 0 below proves a new layer
        // does not inherit it.
        set.getLayer(0)->setLineStyle(2);
        const auto spec = set.addLayer(40, "Survey", 3);
        EXPECT_EQ(set.getLayer(40), spec);
        EXPECT_EQ(spec->getName(), "Survey");
        EXPECT_FALSE(spec->getDisplayedBit());
        EXPECT_FALSE(spec->isDisplayed3D());
        EXPECT_FALSE(spec->hasMaterials());
        // In a reference set the layer comes out locked, red and with weight 1, and the weight of
        // 3 passed in is ignored. An ordinary set leaves it unlocked and black and uses the given
        // weight.
        EXPECT_EQ(spec->isLocked(), c.reference) << c.setName;
        EXPECT_EQ(spec->getColor(), c.reference ? rgbColor(255, 0, 0) : kBlack) << c.setName;
        EXPECT_EQ(spec->getLineWeight(), c.reference ? 1 : 3) << c.setName;
        EXPECT_EQ(spec->getLineStyle(), 0);
    }
    layerSet set;
    // An empty name is replaced by the id's digits.
    EXPECT_EQ(set.addLayer(41, "", 1)->getName(), "41");
}

// The mask has 32 bits for 84 negative layers, so layer -n follows bit (n - 1) % 32. Layer -55
// gives 54 % 32 = 22 and shares its bit with -23; layer -84 gives 83 % 32 = 19.
TEST(LayerSet, SetDisplayMaskDrivesNegativeLayers)
{
    layerSet set;
    set.getLayer(0)->setDisplayed(true);
    // Bits 0 (layers -1, -33, -65) and 22 (layers -23, -55) only.
    set.setDisplayMask((1u << 0) | (1u << 22));
    for (const int32_t id : {-1, -33, -65, -23, -55}) {
        EXPECT_TRUE(set.getLayer(id)->getDisplayedBit()) << id;
    }
    for (const int32_t id : {-2, -24, -32, -84}) {
        EXPECT_FALSE(set.getLayer(id)->getDisplayedBit()) << id;
    }
    // Layer 0 was switched on beforehand, so a mask that reached non-negative layers would have
    // cleared it.
    EXPECT_TRUE(set.getLayer(0)->getDisplayedBit());
    // A new mask replaces the former one instead of adding to it: -1 goes dark again because bit 0
    // is now clear.
    set.setDisplayMask(1u << 19);
    EXPECT_TRUE(set.getLayer(-84)->getDisplayedBit());
    EXPECT_FALSE(set.getLayer(-1)->getDisplayedBit());
}

TEST(LayerSpec, EqualityIgnoresTransientMarks)
{
    layerSet set;
    const auto a = set.getLayer(-5);
    const auto b = layerSpec::createDetached(*a);
    ASSERT_TRUE(a->isEqual(*b));

    // Selection, the two usage marks and the name mark are set to differ from the original, yet
    // the specs must still compare equal.
    b->setSelected(!a->isSelected());
    b->setUsedByObjects(true);
    b->setUsedOtherwise(true);
    b->setNameDefaulted(true);
    EXPECT_TRUE(a->isEqual(*b));

    struct Change {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*apply)(layerSpec&);
    };
    const Change changes[] = {
        {"displayed", [](layerSpec& s) { s.setDisplayed(!s.getDisplayedBit()); }},
        {"3D", [](layerSpec& s) { s.setDisplayed3D(!s.isDisplayed3D()); }},
        {"materials", [](layerSpec& s) { s.setMaterials(!s.hasMaterials()); }},
        {"locked", [](layerSpec& s) { s.setLocked(!s.isLocked()); }},
        {"reference", [](layerSpec& s) { s.setReferenceDefault(!s.isReferenceDefault()); }},
        {"weight", [](layerSpec& s) { s.setLineWeight(uint16_t(s.getLineWeight() + 1)); }},
        {"style", [](layerSpec& s) { s.setLineStyle(uint16_t(s.getLineStyle() + 1)); }},
        {"name", [](layerSpec& s) { s.setName(s.getName() + "x"); }},
        {"colour", [](layerSpec& s) { s.setColor(rgbColor(1, 2, 3)); }},
    };
    for (const Change& change : changes) {
        // A fresh copy for each change leaves exactly one difference, so a failure names the
        // attribute that isEqual() overlooks.
        const auto c = layerSpec::createDetached(*a);
        change.apply(*c);
        EXPECT_FALSE(a->isEqual(*c)) << change.what;
    }
    layerSet other;
    EXPECT_FALSE(a->isEqual(*other.getLayer(-6))) << "another id";
}

// What counts is whether the layer really shows, so the owner's override mode matters. Both specs
// have the same bits and are equal, but in the set with kHideAll one of them is hidden.
TEST(LayerSpec, SameAppearanceComparesEffectiveDisplay)
{
    layerSet shown;
    layerSet hidden;
    hidden.setOverrideMode(layerSet::kHideAll);
    const auto a = shown.getLayer(-23);
    const auto b = hidden.getLayer(-23);
    ASSERT_TRUE(a->isEqual(*b));
    EXPECT_FALSE(a->sameAppearance(*b));
    // kHidePositive leaves negative layers to their own bit, so -23 shows in both sets again.
    hidden.setOverrideMode(layerSet::kHidePositive);
    EXPECT_TRUE(a->sameAppearance(*b));
    // Name and lock do not affect the appearance, although isEqual() would see both; the line
    // style does.
    b->setName("Other name");
    b->setLocked(true);
    EXPECT_TRUE(a->sameAppearance(*b));
    b->setLineStyle(4);
    EXPECT_FALSE(a->sameAppearance(*b));
}

TEST(LayerSpec, SetDisplayedAnswersWhetherTheBitChanged)
{
    layerSet set;
    const auto spec = set.getLayer(-5);
    // The answers below depend on the starting state, so the test stops here if -5 is not
    // displayed by default.
    ASSERT_TRUE(spec->getDisplayedBit());
    EXPECT_FALSE(spec->setDisplayed(true));
    EXPECT_TRUE(spec->setDisplayed(false));
    EXPECT_FALSE(spec->setDisplayed(false));
    EXPECT_TRUE(spec->setDisplayed(true));
}

TEST(LayerSpec, HiddenFromLists)
{
    const int32_t hidden[] = {-60, -55, -53, -52, -51, -16, -62, -75, -74, -73, -72, -70, -68, -67, -66, -57,
                              -56, -50, -31, -26, -17, 1,   2,   3,   4,   5,   6,   9,   11,  12,  14,  15,
                              17,  18,  20,  24,  27,  28,  29,  33,  150};
    const int32_t offered[] = {-84, -76, -71, -65, -61, -58, -54, -32, -30, -23, -5, -1,
                               0,   7,   8,   10,  13,  16,  19,  21,  23,  25,  26, 30, 31, 32};
    layerSet set;
    // Both user layers must exist before they are asked about. Otherwise getLayer() would answer a
    // copy of layer 0, which is offered in lists, and the check would look at the wrong layer.
    set.addLayer(33, "", 1);
    set.addLayer(150, "", 1);
    for (const int32_t id : hidden) {
        EXPECT_TRUE(set.getLayer(id)->isHiddenFromLists()) << id;
    }
    for (const int32_t id : offered) {
        EXPECT_FALSE(set.getLayer(id)->isHiddenFromLists()) << id;
    }
}

TEST(LayerSpec, CopyAttributesAndReset)
{
    layerSet set;
    const auto source = set.getLayer(-4);
    source->setLineWeight(5);
    source->setSelected(true);
    const auto target = set.addLayer(40, "Target", 1);
    // The mark is set on the target only, to show that copying leaves it alone, as it does id and
    // name. The flags match afterwards while the marks differ, so getFlags() does not carry it.
    target->setNameDefaulted(true);
    target->copyAttributes(*source);
    EXPECT_EQ(target->getFlags(), source->getFlags());
    EXPECT_EQ(target->getColor(), rgbColor(0, 64, 128));
    EXPECT_EQ(target->getLineWeight(), 5);
    EXPECT_EQ(target->getId(), 40);
    EXPECT_EQ(target->getName(), "Target");
    EXPECT_TRUE(target->isNameDefaulted());

    source->setName("Notes");
    // reset() returns to the plain spec defaults plus the predefined name, not to the attributes a
    // new set gives this layer: -4 turns black here, while in a new set it is (0, 64, 128).
    source->reset();
    EXPECT_EQ(source->getName(), "Text");
    EXPECT_EQ(source->getFlags(), layerSpec::kDefaultFlags);
    EXPECT_EQ(source->getColor(), kBlack);
    EXPECT_EQ(source->getLineWeight(), 1);
    EXPECT_EQ(source->getLineStyle(), 0);
}

TEST(LayerSet, CopyIsDeepAndKeepsSettings)
{
    layerSet original;
    original.setName("Survey Set");
    original.setSourceName("Old Survey");
    original.setLegacyNegativeCount(32);
    original.setOverrideMode(layerSet::kShowNegative);
    // The name mark is set so that the loop below can show it is dropped by the copy. isEqual()
    // does not look at it, hence the separate check.
    original.addLayer(50, "Grid", 2)->setNameDefaulted(true);
    original.getLayer(-5)->setColor(rgbColor(9, 9, 9));

    layerSet copy(original);
    EXPECT_EQ(copy.getName(), "Survey Set");
    EXPECT_EQ(copy.getSourceName(), "Old Survey");
    EXPECT_EQ(copy.getLegacyNegativeCount(), 32);
    EXPECT_EQ(copy.getOverrideMode(), layerSet::kShowNegative);
    ASSERT_EQ(copy.getSpecs().size(), original.getSpecs().size());
    for (const auto& [id, spec] : copy.getSpecs()) {
        EXPECT_NE(spec, original.getLayer(id)) << id;
        // Each copied spec must point to the new set, since the owner's override mode decides its
        // effective display.
        EXPECT_EQ(spec->getOwner(), &copy) << id;
        EXPECT_TRUE(spec->isEqual(*original.getLayer(id))) << id;
        EXPECT_FALSE(spec->isNameDefaulted()) << id;
    }
    copy.getLayer(-5)->setColor(rgbColor(1, 1, 1));
    EXPECT_EQ(original.getLayer(-5)->getColor(), rgbColor(9, 9, 9));

    layerSet assigned;
    // Layer 60 exists only in the target, so its absence afterwards shows that assign() replaces
    // the contents rather than merging them.
    assigned.addLayer(60, "Gone", 1);
    assigned.assign(original);
    EXPECT_FALSE(assigned.contains(60));
    EXPECT_EQ(assigned.getLayer(50)->getName(), "Grid");
    EXPECT_EQ(assigned.getName(), "Survey Set");
}

TEST(LayerSet, AddCopyOfTheSpecItReplaces)
{
    layerSet set;
    set.addLayer(40, "Survey", 4);
    // The source is the spec stored under the very id being overwritten, so its name and weight
    // have to reach the copy even though its entry is replaced.
    const auto replaced = set.addCopy(40, *set.getLayer(40));
    EXPECT_EQ(replaced->getName(), "Survey");
    EXPECT_EQ(replaced->getLineWeight(), 4);
    EXPECT_EQ(set.getLayer(40), replaced);
}

TEST(LayerSet, AddMissingDuplicatesAndRemove)
{
    layerSet set;
    layerSet other;
    other.addLayer(40, "Survey", 2);
    other.getLayer(-5)->setName("Not copied");
    // Only absent ids are taken over: 40 is added, while -5 exists already and keeps its own name
    // in spite of the other set's change.
    set.addMissing(other);
    EXPECT_EQ(set.getLayer(40)->getName(), "Survey");
    EXPECT_EQ(set.getLayer(-5)->getName(), "Doors");

    const auto survey = set.getLayer(40);
    survey->setUsedByObjects(true);
    survey->setUsedOtherwise(true);
    survey->setLocked(true);
    // Duplicates follow the order of the list, each on the lowest free id: 40 goes to 33 and -5 to
    // 34. Id 99 is skipped and yields no entry in the result, so the layer 0 fallback is not
    // duplicated for it.
    const std::vector<LayerID> added = set.addDuplicates({40, -5, 99});
    ASSERT_EQ(added, (std::vector<LayerID>{33, 34}));
    // A duplicate keeps the name and the lock but starts without usage marks. The name now occurs
    // twice, as addDuplicates() does not make names unique.
    EXPECT_EQ(set.getLayer(33)->getName(), "Survey");
    EXPECT_TRUE(set.getLayer(33)->isLocked());
    EXPECT_FALSE(set.getLayer(33)->isUsedByObjects());
    EXPECT_FALSE(set.getLayer(33)->isUsedOtherwise());
    EXPECT_EQ(set.getLayer(34)->getName(), "Doors");
    EXPECT_FALSE(set.contains(99));

    // An unknown id in the list is ignored, and predefined layers can be removed just like user
    // layers.
    set.removeLayers({33, 99, -5});
    EXPECT_FALSE(set.contains(33));
    EXPECT_FALSE(set.contains(-5));
    EXPECT_TRUE(set.contains(34));
}

TEST(LayerSpec, OutlivesItsSet)
{
    std::shared_ptr<layerSpec> kept;
    {
        layerSet set;
        set.setOverrideMode(layerSet::kHideAll);
        // The shared pointer keeps the spec alive after the set is gone. While the set exists, its
        // kHideAll mode hides the layer although the layer's own bit is set.
        kept = set.getLayer(-5);
        EXPECT_FALSE(kept->isDisplayed());
    }
    // The set clears the owner pointer when it is destroyed, so no dangling pointer remains.
    // Without an owner there is no override mode, and the layer's own bit decides alone.
    EXPECT_EQ(kept->getOwner(), nullptr);
    EXPECT_TRUE(kept->isDisplayed());
    EXPECT_EQ(kept->getName(), "Doors");
}

TEST(LayerSet, DefaultAttributes)
{
    struct Case {
        int32_t id;
        rgbColor color;
        uint16_t style;
        // The display flag here is the stored bit, not the effective state. The four flags are
        // independent: -57 is displayed in both views but has no materials, while -54 is hidden in
        // one, shown in 3D and locked.
        bool displayed, displayed3D, materials, locked;
    };
    const Case cases[] = {
        {-1, kNavy, 0, true, true, true, false},
        {-4, rgbColor(0, 64, 128), 0, true, true, true, false},
        {-5, kOlive, 0, true, true, true, false},
        {-23, rgbColor(0, 0, 0), 0, true, true, true, false},
        {-21, rgbColor(255, 255, 255), 0, true, true, true, false},
        {-34, kGrey, 1, true, true, true, false},
        {-47, rgbColor(0, 128, 0), 3, true, true, true, false},
        {-54, kBlack, 0, false, true, true, true},
        {-56, kBlack, 0, false, false, false, false},
        {-57, kBlack, 0, true, true, false, false},
        {-58, kBlack, 0, true, true, true, false},
        {-62, kBlack, 0, false, true, true, false},
        {3, kBlack, 0, false, false, true, false},
        {8, rgbColor(0, 128, 0), 3, false, true, true, false},
        {14, kNavy, 1, false, true, true, true},
        {23, kBrown, 0, true, true, true, false},
        {24, rgbColor(192, 96, 0), 0, true, true, true, false},
        // Layers set up from the layers they were modelled on.
        {19, kBrown, 0, true, true, true, false},
        {26, kGrey, 0, true, true, true, false},
        {28, kGrey, 3, true, true, true, false},
        {29, kOlive, 0, true, true, true, false},
        {31, kBlack, 0, false, true, true, false},
        {17, kBlack, 0, false, true, true, false},
        {18, kBlack, 0, true, true, true, false},
        {-61, kBlack, 0, false, true, true, false},
        {-65, kBlack, 0, true, true, true, false},
        {-66, kBrown, 0, false, true, true, true},
        {-76, kGrey, 0, true, true, true, false},
        {-77, kTeal, 0, true, true, true, false},
        {-84, kTeal, 0, false, true, true, false},
    };
    const layerSet set;
    for (const Case& c : cases) {
        // A missing id would be answered with the static layer 0 instead of an error, so a wrong
        // value in this table can also mean that the layer does not exist.
        const auto spec = set.getLayerConst(c.id);
        EXPECT_EQ(spec->getColor(), c.color) << c.id;
        EXPECT_EQ(spec->getLineStyle(), c.style) << c.id;
        EXPECT_EQ(spec->getLineWeight(), 1) << c.id;
        EXPECT_EQ(spec->getDisplayedBit(), c.displayed) << c.id;
        EXPECT_EQ(spec->isDisplayed3D(), c.displayed3D) << c.id;
        EXPECT_EQ(spec->hasMaterials(), c.materials) << c.id;
        EXPECT_EQ(spec->isLocked(), c.locked) << c.id;
    }
    EXPECT_EQ(set.getLayerConst(31)->getName(), "Framing, Deck Planking");
    EXPECT_EQ(set.getLayerConst(-66)->getName(), "Roofs, Frieze Moldings");
    EXPECT_TRUE(set.getLayerConst(16)->isReferenceDefault());
    EXPECT_TRUE(set.getLayerConst(0)->isSelected());
    // Layer 0 was found selected above; counting over the whole set then proves that it is the
    // only one.
    int selected = 0;
    for (const auto& entry : set.getSpecs()) {
        selected += entry.second->isSelected() ? 1 : 0;
    }
    EXPECT_EQ(selected, 1);
}
