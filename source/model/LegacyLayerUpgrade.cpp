// Upgrades of layer sets read from older file versions. Predefined layers
// were added, split and renamed over time, and several per-plan display
// options became per-layer flags: each step below is guarded by the version
// that made it unnecessary and sets layers up from the ones they were
// modelled on. Steps run in the order given; a layer the set lacks is
// answered by a private copy (layerSet::getLayer), so a step on it changes
// nothing.
#include <algorithm>
#include <vector>

#include "document/FileVersions.h"
#include "error/MessagingSystem.h"
#include "model/LegacyLayerUpgrade.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSetPreset.h"

namespace {

constexpr const char* kLegacyLayerUpgradeSourceFile = "LayerSet.cpp";

// Old framing and roof layers whose display governed the 3D display of the
// framing layers of older plans.
constexpr int32_t kOldWallFramingLayer = -51;
constexpr int32_t kOldFloorFramingLayer = -52;
constexpr int32_t kOldRoofFramingLayer = -53;

// The bit of the framing option words that showed the truss labels.
constexpr unsigned kTrussLabelsBit = 17;

// The walls, windows and foundation walls that the reference display of a
// converted legacy plan shows (those of the reference display preset that
// the old layer table covers).
constexpr int32_t kLegacyReferenceLayers[] = {-18, -23, -24, -25, -28};

// The old layer table of legacy plans covers the layers -1 .. -32.
constexpr int32_t kLegacyTableLayers = 32;
// The size that the shorter tables of the oldest legacy plans are extended to.
constexpr size_t kShortLegacyTableSize = 20;

// Display options of the oldest plans that showed the door and window labels
// and the cabinet labels.
constexpr int kOptionShowOpeningLabels = 4;
constexpr int kOptionShowCabinetLabels = 8;

// Display option bits of the old plans (word, bit).
struct OptionBit {
    int word;
    int bit;
};
constexpr OptionBit kFramingPresetOption = {0, 30};

// Which layers lose their 3D display for each old 3D display option.
struct Options3DEntry {
    OptionBit option;
    std::vector<int32_t> layers;
};
// An option that is set hides, so the table can only switch 3D display off. If bit 29 of word 1 is
// set, layers -6, -35, -34, -41 and 7 lose theirs. Layer 19 stands in two rows, and either option
// is enough to hide it.
const Options3DEntry kOptions3D[] = {
    {{1, 29}, {-6, -35, -34, -41, 7}},
    {{1, 26}, {-10}},
    {{2, 9}, {-44}},
    {{2, 12}, {-45}},
    {{2, 11}, {-46}},
    {{1, 3}, {-27, -69}},
    {{0, 28}, {19}},
    {{1, 28}, {-8}},
    {{1, 27}, {-9}},
    {{0, 22}, {3, 2}},
    {{2, 10}, {-43}},
    {{0, 24}, {-57}},
    {{0, 23}, {1, 5}},
    {{0, 26}, {16, -24, -65}},
    {{1, 4}, {21, 25, 26, 30, 29}},
    {{0, 29}, {4}},
    {{0, 27}, {-25, -5, 19, -37}},
    {{2, 13}, {-61, 31, 32}},
};

bool isSet(const planDisplayOptions& options, const OptionBit& option)
{
    return options.test(option.word, option.bit);
}

} // namespace

// Gives layers that the file's version did not know yet their attributes, mostly by copying a
// related layer. A set of version 0 stops after these steps; any other version goes on to
// upgradeAttributes2.
void layerSet::upgradeAttributes(int32_t version)
{
    // The source is copied as it stands at that moment, so a step that changes a source has to
    // come before the steps that copy it.
    const auto copy = [this](int32_t target, int32_t source) {
        getLayer(target)->copyAttributes(*getLayer(source));
    };
    // Names of the version are cleaned as the layer spec reader cleans them.
    const auto resetAndClean = [&](int32_t id) {
        auto spec = getLayer(id);
        spec->reset();
        spec->normalizeLegacyName(version);
        return spec;
    };

    if (version < kVersionLayerMoldingsColor) {
        resetAndClean(19)->setColor(rgbColor(128, 64, 0));
    }
    if (version < kVersionLayerRoads) {
        for (int32_t id = 26; id <= 30; ++id) {
            resetAndClean(id);
        }
        getLayer(26)->setColorFromIndex(2);
        getLayer(27)->setColorFromIndex(2);
        getLayer(28)->setColorFromIndex(2);
        getLayer(28)->setLineStyle(3);
        getLayer(29)->setColorFromIndex(7);
        getLayer(30)->setColorFromIndex(2);
    }
    if (version < kVersionLayerDeckPlankingFootings) {
        // The name is set back to the default after the copy, and both layers end up hidden in
        // plan and shown in 3D, whatever layer 3 had.
        for (const int32_t id : {31, 32}) {
            copy(id, 3);
            auto spec = getLayer(id);
            spec->setDefaultName();
            spec->normalizeLegacyName(version);
            spec->setDisplayed(false);
            spec->setDisplayed3D(true);
        }
    }
    if (version < kVersionLayerDeckFraming) {
        copy(-61, 3);
        getLayer(-61)->setDisplayed3D(true);
    }
    if (version < kVersionLayerRoomBoxes) {
        getLayer(17)->setDisplayed(false);
        getLayer(18)->setDisplayed(true);
    }
    if (version < kVersionLayerFences) {
        copy(-65, -24);
    }
    if (version < kVersionLayerFriezeMoldings) {
        // Runs after the reset of layer 19 above, so a set older than both versions copies the
        // renewed layer. Hiding and locking come after the copy so that they hold whatever layer
        // 19 has.
        copy(-66, 19);
        getLayer(-66)->setDisplayed(false);
        getLayer(-66)->setLocked(true);
    }
    if (version < kVersionLayerCabinetFaceIndicators) {
        copy(-76, -7);
    }
    if (version < kVersionLayerObjectLabels) {
        for (int32_t id = -77; id >= -84; --id) {
            copy(id, -20);
        }
    }
    if (version < kVersionLayerPlantLabelsHidden) {
        // Has to follow the loop above, which copies -20 into -84 too; this way the hidden state
        // is the last one set here.
        getLayer(-84)->setDisplayed(false);
    }
    // A new default set (version 0) has nothing older to convert.
    if (version != 0) {
        upgradeAttributes2(version);
    }
}

// Derives mostly 3D flags from the plan display of related layers. Later steps read flags that
// earlier ones set: layer 16 feeds -24 and -65, layer -6 feeds the cabinets and layer 7, and layer
// 21 feeds the terrain. A set that is already past the earlier guard passes on its stored flag
// instead, so moving a step changes the result.
void layerSet::upgradeAttributes2(int32_t version)
{
    const auto disp = [this](int32_t id) { return getLayer(id)->isDisplayed(); };
    const auto get3D = [this](int32_t id) { return getLayer(id)->isDisplayed3D(); };
    const auto set3D = [this](int32_t id, bool on) { getLayer(id)->setDisplayed3D(on); };

    if (version < kVersionLayerWallFillName) {
        getLayer(-21)->setDefaultName();
    }
    if (version < kVersionLayerSelectionKept) {
        // Clearing every spec first leaves kDefaultCadLayer as the one selected layer.
        for (auto& entry : mSpecs) {
            entry.second->setSelected(false);
        }
        getLayer(kDefaultCadLayer)->setSelected(true);
    }
    if (version < kVersionLayerStairs3D) {
        set3D(16, disp(-22));
    }
    if (version < kVersionLayerFoundation) {
        getLayer(-31)->setDefaultName();
    }
    if (version < kVersionLayerObjects3D) {
        for (const int32_t id : {-5, -25, -30, -27, -10, -6, -36, -8, -9, 21}) {
            set3D(id, disp(id));
        }
    }
    if (version < kVersionLayerHardwareName) {
        getLayer(-30)->setDefaultName();
    }
    if (version < kVersionLayerCornerBoards3D) {
        // One shown source is enough: with -25 hidden and -5 shown, -37 appears in 3D.
        set3D(-37, disp(-25) || disp(-5));
    }
    if (version < kVersionLayerWalls3D) {
        const bool walls = disp(-23);
        for (const int32_t id : {-23, -12, -11, -18, -38}) {
            set3D(id, walls);
        }
        // Layer -28 goes by its own plan display, not by that of -23 like the five layers above.
        set3D(-28, disp(-28));
    }
    if (version < kVersionLayerRailings3D) {
        set3D(-24, get3D(16));
        set3D(-65, get3D(16));
    }
    if (version < kVersionLayerCabinets3D) {
        const bool cabinets = get3D(-6);
        for (const int32_t id : {-35, -34, -41}) {
            set3D(id, cabinets);
        }
    }
    if (version < kVersionLayerRoofParts3D) {
        set3D(13, get3D(10));
        set3D(-54, get3D(10));
        set3D(12, get3D(11));
    }
    if (version < kVersionLayerCountertops3D) {
        set3D(7, get3D(-6));
    }
    if (version < kVersionLayerTerrain3D) {
        const bool terrain = get3D(21);
        for (const int32_t id : {25, 26, 30, 29}) {
            set3D(id, terrain);
        }
    }
    if (version < kVersionLayerModuleLines3D) {
        set3D(-7, disp(-7));
    }
    if (version < kVersionLayerTrussLabels) {
        const rgbColor labels = getLayer(-3)->getColor();
        getLayer(-68)->setColor(labels);
        getLayer(-67)->setColor(labels);
    }
    if (version < kVersionLayerElectricalConnections) {
        auto connections = getLayer(-71);
        connections->copyAttributes(*getLayer(-10));
        connections->setLineStyle(1);
    }
    if (version < kVersionLayerRoomsName) {
        auto rooms = getLayer(-50);
        rooms->setDefaultName();
        rooms->setDisplayed3D(true);
        // Only sets from kVersionLayerRoomsShown up to the guard above are switched on in plan;
        // older ones keep the plan display they have.
        if (version >= kVersionLayerRoomsShown) {
            rooms->setDisplayed(true);
        }
    }
}

// Sets up -34, -35 and -41 from -6, and -36 from -12. Layer -34 gets line style 1 only if it would
// otherwise have style 0, while upgradeVersion305 sets that style unconditionally.
void layerSet::upgradeCabinetLayers()
{
    const auto copy = [this](int32_t target, int32_t source) {
        getLayer(target)->copyAttributes(*getLayer(source));
    };
    copy(-34, -6);
    copy(-35, -6);
    copy(-41, -6);
    copy(-36, -12);
    auto wall = getLayer(-34);
    if (wall->getLineStyle() == 0) {
        wall->setLineStyle(1);
    }
}

// Applies the old 3D options of the plan to the layers. Both plan upgrades call it after their own
// 3D steps, so an option that hides a layer wins: upgradeCadPlanSet may show -57 because -18 is
// displayed, and bit 24 of word 0 then hides it again.
void layerSet::convertOptions3D(int32_t version, const planDisplayOptions& options)
{
    if (version >= kVersionLayerDisplay3DStored) {
        return;
    }
    if (isSet(options, kFramingPresetOption)) {
        // The preset goes first, so that the single options below can still hide layers it shows.
        applyLayerSetPreset(*this, k3DFramingSet, false);
    }
    for (const Options3DEntry& entry : kOptions3D) {
        if (!isSet(options, entry.option)) {
            continue;
        }
        for (const int32_t id : entry.layers) {
            getLayer(id)->setDisplayed3D(false);
        }
    }
}

// Upgrades a set with the display options of its plan. The steps read plan display flags and write
// mainly 3D flags, convertOptions3D then hides what the options exclude, and the names are made
// unique at the end.
void layerSet::upgradePlanSet(int32_t version, const planDisplayOptions& options, bool holderFlag,
                              const planFramingOptions* framing)
{
    const auto disp = [this](int32_t id) { return getLayer(id)->isDisplayed(); };
    const auto set3D = [this](int32_t id, bool on) { getLayer(id)->setDisplayed3D(on); };

    if (version < kVersionLayerStairs3D && disp(16)) {
        // This step can only switch the flag on; a hidden layer 16 keeps the 3D flag it has.
        set3D(16, true);
    }
    if (version < kVersionLayerFraming3D) {
        // Framing was shown in 3D unless all three framing options hid it.
        const bool framed = !(options.test(0, 22) && options.test(0, 23) && options.test(0, 29));
        // With bits 22 and 23 set and bit 29 clear, framed is true and layer 5 is shown here. If
        // the version also lies below kVersionLayerDisplay3DStored, convertOptions3D then hides 3
        // and 2 for bit 22 and 1 and 5 for bit 23, which leaves layer 4 as -51 decides.
        set3D(5, framed);
        set3D(3, framed && disp(kOldFloorFramingLayer));
        set3D(2, framed && disp(kOldFloorFramingLayer));
        set3D(1, framed && disp(kOldRoofFramingLayer));
        set3D(4, framed && disp(kOldWallFramingLayer));
    }
    if (version < kVersionLayerRoofPlanes && !holderFlag && !disp(-16)) {
        // Layer 10 is hidden only when the holder flag is clear and -16 is hidden as well;
        // otherwise its plan display stays as it was.
        getLayer(10)->setDisplayed(false);
    }
    if (version < kVersionLayerRailings3D) {
        // Layer 16 is read again here because the stairs step above may have switched it on.
        const bool stairs = getLayer(16)->isDisplayed3D();
        set3D(-24, stairs);
        set3D(-65, stairs);
    }
    if (version >= kVersionFramingTrussLabelBits && version < kVersionLayerTrussLabels && framing != nullptr) {
        // A first word of 0x00020000 has bit 17 set and shows -67, and a second word of 0 hides
        // -68. Without framing options both layers keep their display.
        getLayer(-67)->setDisplayed(((framing->firstWord >> kTrussLabelsBit) & 1u) != 0);
        getLayer(-68)->setDisplayed(((framing->secondWord >> kTrussLabelsBit) & 1u) != 0);
    }
    convertOptions3D(version, options);
    if (version < kVersionLayerNamesUnique) {
        makeNamesUnique();
    }
}

// The counterpart of upgradePlanSet for sets whose negative layers decided the 3D display. Each
// guarded step carries the plan display of a layer over to 3D flags, then the old 3D options and
// the unique names follow.
void layerSet::upgradeCadPlanSet(int32_t version, const planDisplayOptions& options)
{
    const auto disp = [this](int32_t id) { return getLayer(id)->isDisplayed(); };
    const auto set3D = [this](int32_t id, bool on) { getLayer(id)->setDisplayed3D(on); };

    if (version < kVersionLayerTerrainPerimeter3D) {
        set3D(21, disp(-30));
    }
    if (version < kVersionLayerOpeningIndicators3D) {
        set3D(-56, disp(-19));
    }
    if (version < kVersionLayerPatterns3D) {
        set3D(-57, disp(-18));
    }
    if (version < kVersionLayerMoldings3D) {
        set3D(19, disp(-11));
    }
    if (version < kVersionLayerSurfaces3D) {
        set3D(-58, disp(-15));
        set3D(-59, disp(-14));
    }
    if (version < kVersionLayerFraming3D) {
        // Here -2 governs all five framing layers, where upgradePlanSet goes by three option bits.
        // With -2 shown and -52 hidden, layer 5 appears in 3D but 3 and 2 do not.
        const bool automatic = disp(-2);
        set3D(5, automatic);
        set3D(3, automatic && disp(kOldFloorFramingLayer));
        set3D(2, automatic && disp(kOldFloorFramingLayer));
        set3D(1, automatic && disp(kOldRoofFramingLayer));
        set3D(4, automatic && disp(kOldWallFramingLayer));
    }
    if (version < kVersionLayerRoofPlanes) {
        set3D(10, disp(-16));
    }
    if (version < kVersionLayerFoundation) {
        // Layer -31 decides for -28 too, so -28 loses its 3D display when -31 is hidden, even if
        // it is shown in plan itself.
        const bool foundation = disp(-31);
        set3D(-31, foundation);
        set3D(-28, foundation);
    }
    if (version < kVersionLayerObjects3D) {
        set3D(-49, disp(-49));
        set3D(11, disp(11));
    }
    convertOptions3D(version, options);
    if (version < kVersionLayerNamesUnique) {
        makeNamesUnique();
    }
}

void layerSet::upgradeNames(int32_t version)
{
    if (version < kVersionLayerNamesUnique) {
        makeNamesUnique();
    }
}

void layerSet::upgradeLayoutSet(int32_t version)
{
    upgradeNames(version);
    if (version < kVersionLayoutLayerAttributes) {
        for (const int32_t id : {0, -1, -4}) {
            getLayer(id)->reset();
        }
    }
}

// Sets up the layers -33 to -42 from older ones. No source is itself a target, so the copies do
// not depend on their order. The lambda answers the target, which lets a line style be set on top
// of the copied attributes.
void layerSet::upgradeVersion305()
{
    const auto copy = [this](int32_t target, int32_t source) {
        auto spec = getLayer(target);
        spec->copyAttributes(*getLayer(source));
        return spec;
    };
    copy(-33, -28)->setLineStyle(1);
    copy(-34, -6)->setLineStyle(1);
    copy(-35, -6);
    copy(-36, -12);
    copy(-37, -12);
    copy(-38, -23);
    copy(-39, -19);
    copy(-42, -4);
    copy(-40, -4);
    copy(-41, -6);
    getLayer(-32)->setDisplayed(true);
}

// Layer -29 takes the attributes of -13 and replaces -13 and -14 only when both are shown. With
// -13 shown and -14 hidden, -29 is hidden and the other two keep their display. The old states
// must therefore be final before this runs.
void layerSet::mergeRoomAreaLayers()
{
    auto area = getLayer(-29);
    auto standard = getLayer(-13);
    auto interior = getLayer(-14);
    area->copyAttributes(*standard);
    if (standard->isDisplayed() && interior->isDisplayed()) {
        area->setDisplayed(true);
        standard->setDisplayed(false);
        interior->setDisplayed(false);
    } else {
        area->setDisplayed(false);
    }
}

// Carries the display word and the layer table of a legacy plan over to layers -1 to -32, then
// shows layers that the plan's version had no switch for. A null info is reported and leaves the
// set unchanged.
void layerSet::convertFromLegacyPlan(int32_t version, legacyPlanLayerInfo* info)
{
    if (info == nullptr) {
        getMessagingSystem().assertionFailed(kLegacyLayerUpgradeSourceFile, 677, -1, "lpi != NULL");
        return;
    }
    if (version < kVersionLegacyLayerTableFull) {
        // The table has to grow before its entry count is taken below, or the added entries would
        // be left out.
        info->extendLegacyLayerTable(kShortLegacyTableSize);
    }

    const uint32_t mask = info->getLayerDisplayWord();
    const size_t entries = info->getLegacyLayerCount();
    // The index rises while the id falls, so index 28 is layer -29. The merge there has to find
    // -13 and -14 finished, and the display bit and table entry of -29 itself are not used.
    for (int32_t i = 0; i < kLegacyTableLayers; ++i) {
        const int32_t id = -1 - i;
        if (id == -29) {
            // Layers -13 and -14 (indexes 12 and 13) are already converted.
            mergeRoomAreaLayers();
            continue;
        }
        auto spec = getLayer(id);
        // A display word of 0x5 shows -1 and -3 and hides the others at this step.
        spec->setDisplayed(((mask >> unsigned(i)) & 1u) != 0);
        // A table that holds fewer entries leaves the rest with their
        // attributes.
        if (size_t(i) < entries) {
            // The check on the count keeps the index in the range that getLegacyLayer accepts.
            // With 20 entries, -1 to -20 take colour, weight and style from the table, and from
            // -21 on just the display changes.
            const legacyLayerEntry entry = info->getLegacyLayer(size_t(i));
            spec->setColorFromIndex(entry.colorIndex);
            spec->setLineWeight(entry.lineWeight);
            spec->setLineStyle(entry.lineStyle);
        }
        if (std::find(std::begin(kLegacyReferenceLayers), std::end(kLegacyReferenceLayers), id) !=
            std::end(kLegacyReferenceLayers)) {
            spec->setReferenceDefault(true);
        }
    }

    // The steps below only switch layers on. They run after the loop, so they override a cleared
    // bit of the display word.
    const auto show = [this](int32_t id) { getLayer(id)->setDisplayed(true); };
    if (version < kVersionLegacyLabelLayers) {
        if (info->testDisplayOption(kOptionShowOpeningLabels)) {
            show(-39);
            show(-19);
        }
        if (info->testDisplayOption(kOptionShowCabinetLabels)) {
            show(-20);
        }
        // Layers -65 and -38 lie outside the 32 table layers, so the display word has not touched
        // them.
        for (const int32_t id : {-23, -25, -24, -65, -38, -22}) {
            show(id);
        }
    }
    if (version < kVersionLegacyWallLayersShown) {
        show(-17);
    }
    if (version < kVersionLegacyFoundationWallsShown) {
        show(-28);
    }
    if (version < kVersionLegacyImagesAndPlantsShown) {
        show(-27);
        show(-69);
    }
    if (version < kVersionLayerElectricalConnections) {
        // By now -10 has been converted by the loop, so -71 starts from the plan's values; line
        // style 1 is then set whatever style -10 has.
        auto connections = getLayer(-71);
        connections->copyAttributes(*getLayer(-10));
        connections->setLineStyle(1);
    }
}

void MainLayerGroup::upgradePlanSets(int32_t version, const planDisplayOptions& options, bool holderFlag,
                                     const planFramingOptions* framing)
{
    forEachSet([&](layerSet& set) { set.upgradePlanSet(version, options, holderFlag, framing); });
}

void MainLayerGroup::upgradeLayoutSets(int32_t version)
{
    forEachSet([version](layerSet& set) { set.upgradeLayoutSet(version); });
}
