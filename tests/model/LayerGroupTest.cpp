// Layer groups: the registry of a document's layer sets, the current set of
// each group, the operations on all sets at once, and the preset sets.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/GroupOwner.h"
#include "shell/PrefMgr.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSetPreset.h"

namespace {

// The owner of a document's main group; reports the layers its objects and
// defaults use.
class LayerGroupPlanOwner : public testing_support::MainGroupOwner {
public:
    // Inserts into the caller's two sets and leaves what they already hold. An id may go into
    // both, as layer 0 does in the MarkUsage test, so the two kinds of use stay independent.
    void collectUsedLayers(std::set<LayerID>& byObjects, std::set<LayerID>& otherwise) const override
    {
        byObjects.insert(mByObjects.begin(), mByObjects.end());
        otherwise.insert(mOtherwise.begin(), mOtherwise.end());
    }
    const std::string& getOwnerName() const override { return mName; }
    bool mayCorrectSetName() const override { return mMayCorrect; }

    // Tests fill these ids before calling markUsage or purgeUnusedLayers; left empty, the owner
    // reports no layer as used and an unused layer with a defaulted name can be purged.
    std::set<LayerID> mByObjects;
    std::set<LayerID> mOtherwise;
    // Becomes part of a set name when a legacy own set is merged: own set "Old" with owner "Floor
    // 2" ends up as "Old - Floor 2".
    std::string mName;
    // When this is false, repairSetNameBeforeWrite reports no repair, even for a group whose
    // current name is empty.
    bool mMayCorrect = true;
};

// Gives the set the same name and source name. The merge tests then overwrite the source name,
// because that is what ties a registered set to the own set it was made from.
std::shared_ptr<layerSet> namedSet(const std::string& name)
{
    auto set = std::make_shared<layerSet>();
    set->setName(name);
    set->setSourceName(name);
    return set;
}

// The start value is a recordCount taken just before the call under test, so messages logged by
// earlier tests or earlier steps do not enter the counts.
std::vector<MessageRecord> reportsSinceInLayerGroup(size_t start)
{
    return getMessagingSystem().historySince(start);
}

} // namespace

TEST(LayerGroup, StaticDefaultMainGroup)
{
    // Held by reference because the test compares addresses and the group is shared by the whole
    // process. The test just reads it, since a change here would carry over into later tests.
    MainLayerGroup& group = staticDefaultMainGroup();
    EXPECT_EQ(group.getCurrentSetName(), "Default Set");
    ASSERT_EQ(group.getRegistry().size(), 1u);
    EXPECT_EQ(group.getLayerSet(), group.findSet("Default Set"));
    EXPECT_EQ(&group.getMainLayerGroup(), &group);
    EXPECT_EQ(group.getOwner(), nullptr);
    // The fallback is a set of its own, never registered.
    EXPECT_NE(fallbackSet(), group.findSet("Default Set"));
    // Compares object identity, while the next check compares the number of layers: the fallback
    // is a separate object of the same size, so a change to one need not show in the other.
    EXPECT_NE(fallbackSet().get(), &layerSet::staticDefault());
    EXPECT_EQ(fallbackSet()->getSpecs().size(), layerSet::staticDefault().getSpecs().size());
}

TEST(LayerGroup, CurrentSetFollowsTheName)
{
    LayerGroupPlanOwner plan;
    plan.mMain.registerSet(namedSet("Camera View Set"));
    // The floor group stores a current name of its own but resolves it in the registry of its
    // owner's main group. Its name starts empty, which is why the fallback set comes back until a
    // registered name is set.
    layerGroup floor(&plan);
    EXPECT_EQ(floor.getCurrentSetName(), "");
    EXPECT_EQ(floor.getLayerSet(), fallbackSet());
    EXPECT_EQ(&floor.getMainLayerGroup(), &plan.mMain);
    EXPECT_EQ(&floor.getLayerGroup(), &floor);

    floor.setCurrentSet("Camera View Set");
    EXPECT_EQ(floor.getLayerSet(), plan.mMain.findSet("Camera View Set"));
    // A name the registry lacks is ignored and the earlier one stays in force; the empty name is
    // treated the same way.
    floor.setCurrentSet("Unknown");
    EXPECT_EQ(floor.getCurrentSetName(), "Camera View Set");
    floor.setCurrentSet("");
    EXPECT_EQ(floor.getCurrentSetName(), "Camera View Set");

    EXPECT_TRUE(floor.isRegistered("Default Set"));
    EXPECT_FALSE(floor.isRegistered(""));
    EXPECT_FALSE(floor.isRegistered("default set")) << "set names are compared exactly";

    // A group copied for another owner takes only the current name.
    layerGroup detail(floor, &plan);
    EXPECT_EQ(detail.getCurrentSetName(), "Camera View Set");
    EXPECT_EQ(detail.getOwner(), &plan);
    EXPECT_TRUE(detail.getOwnSets().empty());
}

TEST(LayerGroup, UnknownCurrentNameDrawsWithTheStaticDefault)
{
    LayerGroupPlanOwner plan;
    layerGroup floor(&plan);
    layerGroup source(nullptr);
    // The source has neither an owner nor a current name, so an empty name is copied. Drawing must
    // still find a layer spec, and the const getters supply it from the fallback set.
    floor.copyCurrentSetName(source);
    EXPECT_EQ(floor.getLayerSetConst(), fallbackSet());
    // The two spaces after the comma belong to the expected name.
    EXPECT_EQ(floor.getLayerSpecConst(-23)->getName(), "Walls,  Normal");
    plan.mMain.registerSet(namedSet("Late"));
    // copyCurrentSetName takes a name without checking it.
    layerGroup lateSource(&plan);
    // setCurrentSet accepts the name because "Late" was registered a few lines earlier; with the
    // order reversed, lateSource would stay empty and floor would copy an empty name.
    lateSource.setCurrentSet("Late");
    floor.copyCurrentSetName(lateSource);
    EXPECT_EQ(floor.getLayerSetConst(), plan.mMain.findSet("Late"));
}

TEST(LayerGroup, RegisterSet)
{
    LayerGroupPlanOwner plan;
    MessageModeGuard guard(kModeLogOnly);
    const size_t start = getMessagingSystem().recordCount();
    // A null set must produce exactly one assertion message and leave the registry as it was, with
    // the one set the main group starts with.
    plan.mMain.registerSet(nullptr);
    const auto reports = reportsSinceInLayerGroup(start);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].file, "LayerGroup.cpp");
    EXPECT_EQ(reports[0].line, 122);
    EXPECT_EQ(reports[0].text, "Assertion failed:  _set.get() != NULL");
    EXPECT_EQ(plan.mMain.getRegistry().size(), 1u);

    // A set of a registered name replaces it; the current name stays.
    const auto replacement = namedSet("Default Set");
    // The current set is looked up by name, so putting another object under "Default Set" changes
    // what getLayerSet returns without touching the current name.
    plan.mMain.registerSet(replacement);
    EXPECT_EQ(plan.mMain.getLayerSet(), replacement);

    // A group without a current name takes the set it registers.
    layerGroup floor(&plan);
    // The set goes into the main group's registry, not into the floor's. Just the floor takes it
    // as current, as its name was empty; the main group already has "Default Set" and keeps it.
    floor.registerSet(namedSet("Floor Set"));
    EXPECT_EQ(floor.getCurrentSetName(), "Floor Set");
    EXPECT_EQ(plan.mMain.getCurrentSetName(), "Default Set");
    EXPECT_TRUE(plan.mMain.isRegistered("Floor Set"));
}

TEST(LayerGroup, RenamingTheCurrentSetKeepsItCurrent)
{
    LayerGroupPlanOwner plan;
    plan.mMain.registerSet(namedSet("Camera View Set"));
    // Taken before the renaming, so that the checks below can prove that the same object now sits
    // under the new name and was not copied.
    const auto set = plan.mMain.getLayerSet();
    plan.mMain.renameSet("Default Set", "First Floor");
    EXPECT_EQ(plan.mMain.getCurrentSetName(), "First Floor");
    EXPECT_EQ(plan.mMain.getLayerSet(), set);
    EXPECT_EQ(set->getName(), "First Floor");
    EXPECT_FALSE(plan.mMain.isRegistered("Default Set"));

    // Renaming a set that is not current must leave the current name alone.
    plan.mMain.renameSet("Camera View Set", "Cameras");
    EXPECT_EQ(plan.mMain.getCurrentSetName(), "First Floor");
    EXPECT_TRUE(plan.mMain.isRegistered("Cameras"));

    MessageModeGuard guard(kModeLogOnly);
    const size_t start = getMessagingSystem().recordCount();
    // An unknown old name gives one message and no entry under the new name, so the registry still
    // holds the two renamed sets.
    plan.mMain.renameSet("Missing", "Other");
    const auto reports = reportsSinceInLayerGroup(start);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].line, 130);
    EXPECT_EQ(plan.mMain.getRegistry().size(), 2u);
    EXPECT_FALSE(plan.mMain.isRegistered("Other"));
}

TEST(LayerGroup, CreatePresetSet)
{
    LayerGroupPlanOwner plan;
    // An unusual colour marks the current set. If the new preset set shows it later, the set was
    // copied from the current one and not built from defaults.
    plan.mMain.getLayerSet()->getLayer(-5)->setColor(rgbColor(1, 2, 3));
    // A registered name and an empty name are both refused with null. The checks after them show
    // that neither call added a set or applied the all-off preset to the current set.
    EXPECT_EQ(plan.mMain.createPresetSet(kAllOffSet, "Default Set", false), nullptr);
    EXPECT_EQ(plan.mMain.createPresetSet(kAllOffSet, "", false), nullptr);
    EXPECT_EQ(plan.mMain.getRegistry().size(), 1u);
    EXPECT_TRUE(plan.mMain.getLayerSet()->getLayer(-5)->getDisplayedBit());

    const auto off = plan.mMain.createPresetSet(kAllOffSet, "Nothing", false);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(plan.mMain.findSet("Nothing"), off);
    // Creating a preset set by name does not switch to it, unlike createDefaultPresetSet, which
    // makes its set current.
    EXPECT_EQ(plan.mMain.getCurrentSetName(), "Default Set");
    EXPECT_EQ(off->getLayer(-5)->getColor(), rgbColor(1, 2, 3)) << "a copy of the current set";
    EXPECT_FALSE(off->getLayer(-5)->getDisplayedBit());
    EXPECT_TRUE(plan.mMain.getLayerSet()->getLayer(-5)->getDisplayedBit());
}

TEST(LayerGroup, DefaultPresetSetsUseTheDocumentsNames)
{
    Document document;
    // Changes the document's name for this kind, so the new set must be registered as "Cameras"
    // and not under the built-in "Camera View Set".
    document.getLayerSetDefaults().setName(kCameraViewSet, "Cameras");
    LayerGroupPlanOwner plan;
    const auto cameras = plan.mMain.createDefaultPresetSet(kCameraViewSet, document);
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(plan.mMain.getCurrentSetName(), "Cameras");
    EXPECT_EQ(plan.mMain.getLayerSet(), cameras);

    // The CAD detail kind has no default name, so nothing is made.
    EXPECT_EQ(plan.mMain.createDefaultPresetSet(kCadDetailSet, document), nullptr);
    EXPECT_EQ(plan.mMain.getCurrentSetName(), "Cameras");

    // A registered name is made current again.
    plan.mMain.setCurrentSet("Default Set");
    // Null here means that no set was created, not that nothing happened: the existing "Cameras"
    // set has become current. A caller cannot use the null result to conclude that the current set
    // is unchanged.
    EXPECT_EQ(plan.mMain.createDefaultPresetSet(kCameraViewSet, document), nullptr);
    EXPECT_EQ(plan.mMain.getCurrentSetName(), "Cameras");
}

TEST(LayerSetDefaults, NamesOfTheKinds)
{
    // Listed in the order of the kind numbers, which start at 1, so kind k is at index k - 1: kind
    // 12 is "All Off Set" at index 11.
    const char* names[] = {"Aerial View Set", "Camera View Set", "CAD Detail Set",   "Plan Footprint Set",
                           "3D Framing Set",  "Reference Display Set", "Section View Set", "Wall Detail Set",
                           "Truss Detail Set", "Print Model Set", "All On Set", "All Off Set"};
    const layerSetDefaults fresh;
    const layerSetDefaults read = layerSetDefaults::emptyForReading();
    for (int kind = 1; kind <= 12; ++kind) {
        EXPECT_EQ(layerSetPresetName(kind), names[kind - 1]);
        // The CAD detail kind has a preset name but no default name, which is why
        // createDefaultPresetSet makes nothing for it.
        EXPECT_EQ(fresh.getName(kind), kind == kCadDetailSet ? "" : names[kind - 1]) << kind;
        // Defaults prepared for reading leave kinds 1 to 10 empty; kinds 11 and 12 are already
        // named.
        EXPECT_EQ(read.getName(kind), kind > 10 ? names[kind - 1] : "") << kind;
    }
    MessageModeGuard guard(kModeLogOnly);
    // Kind 13 lies just past the last one and yields an empty name. The message mode is set
    // beforehand for this call.
    EXPECT_EQ(layerSetPresetName(13), "");
    layerSetDefaults changed;
    // The name of kind 11 is fixed: setting it has no effect, and the built-in name is still
    // returned.
    changed.setName(11, "Mine");
    EXPECT_EQ(changed.getName(11), "All On Set");
}

namespace {

struct PresetCase {
    // The kind and the flag are the input of a row. The id picks the layer to look at, and the
    // remaining fields are the state expected of that layer after the preset.
    int kind;
    // Passed on as the last argument of applyLayerSetPreset. It can reverse a result: the camera
    // preset shows layer -1 without it and hides the same layer with it.
    bool flag;
    int32_t id;
    bool displayed;
    bool locked;
    bool materials;
    rgbColor color;
};

} // namespace

TEST(LayerSetPreset, Effects)
{
    const rgbColor red(255, 0, 0);
    const rgbColor black;
    const rgbColor navy(0, 0, 128);
    // Before each preset, layer 40 is a hidden user layer, -5 and 0 are shown
    // and 3D display is on for -23 only among the layers checked here.
    const PresetCase cases[] = {
        {kAerialViewSet, false, -23, true, true, false, black},
        {kAerialViewSet, false, -1, false, true, false, navy},
        {kAerialViewSet, false, -5, true, true, false, rgbColor(128, 128, 0)},
        {kAerialViewSet, false, -84, false, true, false, rgbColor(0, 128, 128)},
        {kCameraViewSet, false, -1, true, false, true, black},
        {kCameraViewSet, true, -1, false, false, true, black},
        {kCameraViewSet, true, -23, true, false, true, black},
        {kCadDetailSet, false, -1, true, false, true, navy},
        {kPlanFootprintSet, false, -5, true, false, false, rgbColor(128, 128, 0)},
        {kPlanFootprintSet, false, -1, false, false, false, navy},
        {kPlanFootprintSet, false, 0, true, false, false, black},
        {k3DFramingSet, false, 3, true, false, true, black},
        {k3DFramingSet, false, 32, true, false, true, black},
        {k3DFramingSet, false, -61, true, false, true, black},
        {k3DFramingSet, false, -1, false, false, true, black},
        {k3DFramingSet, false, 0, true, false, true, black},
        {k3DFramingSet, false, 40, false, false, false, black},
        {kReferenceDisplaySet, false, 16, true, true, false, red},
        {kReferenceDisplaySet, false, -5, true, true, false, red},
        {kReferenceDisplaySet, false, 0, false, true, false, red},
        {kReferenceDisplaySet, true, 16, true, true, false, red},
        {kReferenceDisplaySet, true, -5, false, true, false, red},
        {kSectionViewSet, false, -1, true, false, true, black},
        {kSectionViewSet, true, -1, true, false, true, navy},
        {kSectionViewSet, true, -5, false, false, true, black},
        {kSectionViewSet, true, -23, true, false, true, black},
        {kPrintModelSet, false, -4, true, false, true, rgbColor(0, 64, 128)},
        {kAllOnSet, false, 40, true, false, true, black},
        {kAllOnSet, false, 3, true, false, true, black},
        {kAllOffSet, false, -5, false, false, false, rgbColor(128, 128, 0)},
    };
    for (const PresetCase& c : cases) {
        // A preset changes the set in place, so each row starts from a new one; otherwise the
        // colours, locks and hidden layers of one row would leak into the next.
        layerSet set;
        set.addLayer(40, "User", 1);
        // Hidden first so that the print model row, which expects -4 to be shown, proves that the
        // preset turned it on.
        set.getLayer(-4)->setDisplayed(false);
        for (const auto& entry : set.getSpecs()) {
            // Written for every layer of the set, including the added layer 40. With the flag, the
            // camera rows expect -23 shown and -1 hidden, the same split as this 3D setting.
            entry.second->setDisplayed3D(entry.first == -23);
        }
        // A weight other than 1, so that the presets which reset line weights can be told from
        // those that leave them; the check at the end of the loop reads it back.
        set.getLayer(-1)->setLineWeight(4);
        applyLayerSetPreset(set, c.kind, c.flag);
        const auto spec = set.getLayer(c.id);
        // Names the failing row: kind 2 with the flag set and layer -23 gives "2+ layer -23".
        const std::string label = std::to_string(c.kind) + (c.flag ? "+" : "") + " layer " + std::to_string(c.id);
        EXPECT_EQ(spec->getDisplayedBit(), c.displayed) << label;
        EXPECT_EQ(spec->isLocked(), c.locked) << label;
        EXPECT_EQ(spec->hasMaterials(), c.materials) << label;
        EXPECT_EQ(spec->getColor(), c.color) << label;
        // The weight is checked for these three kinds alone; for the others the test makes no
        // statement about it.
        if (c.kind == kCameraViewSet || c.kind == k3DFramingSet || c.kind == kReferenceDisplaySet) {
            EXPECT_EQ(set.getLayer(-1)->getLineWeight(), 1) << label;
        }
    }
}

TEST(LayerSetPreset, DetailSetsRenameTheirPolylineLayers)
{
    layerSet wall;
    // Occupies the name that the preset wants for layer 5. The preset must still give layer 5 that
    // exact name, so the user layer gives way and becomes "Wall polyline2".
    wall.addLayer(33, "Wall polyline", 1);
    applyLayerSetPreset(wall, kWallDetailSet, false);
    EXPECT_TRUE(wall.getLayer(4)->getDisplayedBit());
    EXPECT_EQ(wall.getLayer(5)->getName(), "Wall polyline");
    EXPECT_FALSE(wall.getLayer(5)->getDisplayedBit());
    EXPECT_TRUE(wall.getLayer(5)->isLocked());
    EXPECT_EQ(wall.getLayer(33)->getName(), "Wall polyline2");

    layerSet truss;
    // The truss preset uses other ids than the wall preset: layer 8 gets the polyline name and
    // layer 6 the labels. Layers 5 and 8 are locked while 6 stays editable.
    applyLayerSetPreset(truss, kTrussDetailSet, false);
    EXPECT_EQ(truss.getLayer(8)->getName(), "Truss polyline");
    EXPECT_EQ(truss.getLayer(6)->getName(), "Truss labels");
    EXPECT_TRUE(truss.getLayer(5)->isLocked());
    EXPECT_TRUE(truss.getLayer(8)->isLocked());
    EXPECT_FALSE(truss.getLayer(8)->getDisplayedBit());
    EXPECT_FALSE(truss.getLayer(6)->isLocked());
}

TEST(LayerGroup, OwnSetOfAGroup)
{
    layerGroup group(nullptr);
    // The first call creates the set, stores it in the group and makes its name current; the later
    // call has to return the same object.
    const auto own = group.getOwnSet();
    EXPECT_EQ(group.getCurrentSetName(), "Default Set");
    ASSERT_EQ(group.getOwnSets().size(), 1u);
    EXPECT_EQ(group.getOwnSets().begin()->second, own);
    EXPECT_TRUE(own->contains(33));
    // The own set carries numbered user layers: 33 and 199 are present and 200 is the first id
    // outside. Layer 100 is named "100" and marked as defaulted, whereas 32 has a real name.
    EXPECT_TRUE(own->contains(199));
    EXPECT_FALSE(own->contains(200));
    EXPECT_TRUE(own->getLayer(100)->isNameDefaulted());
    EXPECT_EQ(own->getLayer(100)->getName(), "100");
    EXPECT_FALSE(own->getLayer(32)->isNameDefaulted());
    EXPECT_EQ(group.getOwnSet(), own);
    EXPECT_NE(own, staticDefaultMainGroup().getLayerSet());
}

TEST(LayerGroup, OperationsOnAllSets)
{
    LayerGroupPlanOwner plan;
    const auto main = plan.mMain.getLayerSet();
    const auto other = namedSet("Other");
    plan.mMain.registerSet(other);

    // Adding to a single set puts the two sets out of step on purpose: 33 exists in one and 34 in
    // the other. synchronizeLayerIds must then copy in both directions.
    other->addLayer(33, "Only in other", 1);
    main->addLayer(34, "Only in main", 1);
    plan.mMain.synchronizeLayerIds();
    EXPECT_EQ(main->getLayer(33)->getName(), "Only in other");
    EXPECT_EQ(other->getLayer(34)->getName(), "Only in main");

    // The new layer gets the same id in both sets. Ids 33 and 34 are taken by now, so the next
    // free one is 35.
    const LayerID added = plan.mMain.addLayerToAllSets("Survey", 2);
    EXPECT_EQ(added, 35);
    EXPECT_EQ(main->getLayer(35)->getName(), "Survey");
    EXPECT_EQ(other->getLayer(35)->getLineWeight(), 2);
    // Layer names are compared without regard to case, unlike set names, which must match exactly.
    EXPECT_TRUE(plan.mMain.nameTakenInAnySet("SURVEY"));
    EXPECT_FALSE(plan.mMain.nameTakenInAnySet("Survey2"));

    // A copy of a spec that lives in one of the sets, under its own id.
    plan.mMain.addLayerCopyToAllSets(35, *main->getLayer(35));
    EXPECT_EQ(other->getLayer(35)->getName(), "Survey");
    // Under a new id the name is already taken by layer 35, so the copy becomes "Survey2", the
    // same in both sets.
    plan.mMain.addLayerCopyToAllSets(36, *main->getLayer(35));
    EXPECT_EQ(main->getLayer(36)->getName(), "Survey2");
    EXPECT_EQ(other->getLayer(36)->getName(), "Survey2");

    // The duplicate goes to id 37, after 36. It keeps the name of layer 33 unchanged, while the
    // copy made above received a number.
    plan.mMain.duplicateLayersInAllSets({main->getLayer(33)});
    EXPECT_EQ(main->getLayer(37)->getName(), "Only in other");
    EXPECT_EQ(other->getLayer(37)->getName(), "Only in other");

    // The specs come from one set but name layers to be removed from both. The next call does the
    // same with plain ids, and its vector type is written out to select that overload.
    plan.mMain.removeLayersFromAllSets({main->getLayer(37)});
    plan.mMain.removeLayersFromAllSets(std::vector<LayerID>{36});
    EXPECT_FALSE(main->contains(36) || main->contains(37) || other->contains(36) || other->contains(37));

    plan.mMain.setSelectedInAllSets(-5, true);
    EXPECT_TRUE(main->getLayer(-5)->isSelected());
    EXPECT_TRUE(other->getLayer(-5)->isSelected());
    plan.mMain.clearSelection();
    EXPECT_FALSE(other->getLayer(-5)->isSelected());
    EXPECT_FALSE(main->getLayer(0)->isSelected());

    // A built-in layer gets its standard name back, so the edit on -5 is lost and it reads "Doors"
    // again.
    main->getLayer(-5)->setName("Entrances");
    plan.mMain.resetNamesInAllSets();
    EXPECT_EQ(main->getLayer(-5)->getName(), "Doors");

    main->getLayer(-5)->setLineStyle(7);
    other->getLayer(-34)->setLineStyle(6);
    // The argument acts as a count of styles, so the valid ones run from 0 to 6: style 7 falls
    // back to 0 and style 6 is kept.
    plan.mMain.clampLineStyles(7);
    EXPECT_EQ(main->getLayer(-5)->getLineStyle(), 0);
    EXPECT_EQ(other->getLayer(-34)->getLineStyle(), 6);
}

TEST(LayerGroup, MarkUsage)
{
    LayerGroupPlanOwner plan;
    const auto other = namedSet("Other");
    plan.mMain.registerSet(other);
    plan.mByObjects = {-5, 0};
    // Layer 0 is in both lists and must carry both marks. Id 300 exists in neither set, and
    // marking must not create it.
    plan.mOtherwise = {-23, 0, 300};
    // A stale mark that the owner does not report. markUsage must clear it, which shows that it
    // starts afresh and does not add to earlier marks.
    other->getLayer(-1)->setUsedByObjects(true);
    plan.mMain.markUsage();
    for (const auto& set : {plan.mMain.getLayerSet(), other}) {
        EXPECT_TRUE(set->getLayer(-5)->isUsedByObjects());
        EXPECT_FALSE(set->getLayer(-5)->isUsedOtherwise());
        EXPECT_TRUE(set->getLayer(0)->isUsedByObjects());
        EXPECT_TRUE(set->getLayer(0)->isUsedOtherwise());
        EXPECT_TRUE(set->getLayer(-23)->isUsedOtherwise());
        EXPECT_FALSE(set->getLayer(-1)->isUsedByObjects());
        EXPECT_FALSE(set->contains(300));
    }
    plan.mMain.clearUsageMarks();
    EXPECT_FALSE(other->getLayer(0)->isUsedOtherwise());
}

TEST(LayerGroup, PurgeUnusedLayers)
{
    LayerGroupPlanOwner plan;
    const auto main = plan.mMain.getLayerSet();
    const auto other = namedSet("Other");
    plan.mMain.registerSet(other);
    for (const auto& set : {main, other}) {
        for (const int32_t id : {35, 40, 41, 42}) {
            // Makes each of these layers a candidate for purging, as a defaulted name means that
            // nobody named it. What then decides is whether it is used and whether its name is
            // defaulted in the other set too.
            set->addLayer(id, "", 1)->setNameDefaulted(true);
        }
    }
    other->getLayer(40)->setNameDefaulted(false); // given a name of its own
    // Exists in the main set alone; its absence from the other set does not protect it from the
    // purge.
    main->addLayer(43, "", 1)->setNameDefaulted(true);
    plan.mByObjects = {35};
    plan.mOtherwise = {42};
    // Layer 35 stays because objects use it, 42 because of other use, and 40 because one set gives
    // it a name of its own, which keeps it in both sets. Layers 41 and 43 go.
    plan.mMain.purgeUnusedLayers();
    EXPECT_TRUE(main->contains(35));
    EXPECT_TRUE(main->contains(40));
    EXPECT_TRUE(other->contains(40));
    EXPECT_TRUE(main->contains(42));
    EXPECT_FALSE(main->contains(41));
    EXPECT_FALSE(other->contains(41));
    EXPECT_FALSE(main->contains(43));
    // The three kept layers 35, 40 and 42 come on top of the 117 others in the set.
    EXPECT_EQ(main->getSpecs().size(), 117u + 3u);

    // Without an owner nothing is known to be used, so nothing goes.
    MainLayerGroup lone(nullptr, true);
    lone.getLayerSet()->addLayer(50, "", 1)->setNameDefaulted(true);
    lone.purgeUnusedLayers();
    EXPECT_TRUE(lone.getLayerSet()->contains(50));
}

TEST(LayerGroup, PurgeAfterRead)
{
    struct Case {
        int32_t version;
        bool layout;
        bool preference;
        bool purged;
    };
    // With the layout flag, version 1030 is purged even without the preference and 1031 is not
    // even with it. Without the flag, the preference is needed and 974 is the last version purged.
    const Case cases[] = {
        {1030, true, false, true},  {1031, true, true, false},  {974, false, true, true},
        {974, false, false, false}, {975, false, true, false},  {500, false, true, true},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each case runs under its own preference value.
        testing_support::FlagPreferenceGuard purge(kPrefLegacyPurgeUnusedLayers, c.preference);
        LayerGroupPlanOwner plan;
        // The owner reports no used layers, so this layer disappears whenever the purge runs at
        // all and shows whether it ran.
        plan.mMain.getLayerSet()->addLayer(60, "", 1)->setNameDefaulted(true);
        plan.mMain.purgeAfterRead(c.version, c.layout);
        EXPECT_EQ(!plan.mMain.getLayerSet()->contains(60), c.purged) << c.version << " " << c.layout;
    }
}

TEST(LayerGroup, EditedCopyIsTakenOver)
{
    LayerGroupPlanOwner plan;
    // Keeps hold of the object from before the edit, to check afterwards that the kept set is
    // still the same object and not the edited copy.
    const auto original = plan.mMain.getLayerSet();
    plan.mMain.registerSet(namedSet("Dropped"));

    MainLayerGroup edited(plan.mMain, &plan);
    EXPECT_EQ(edited.getCurrentSetName(), "Default Set");
    ASSERT_EQ(edited.getRegistry().size(), 2u);
    EXPECT_NE(edited.findSet("Default Set"), original);
    edited.findSet("Default Set")->getLayer(-5)->setName("Entrances");
    EXPECT_EQ(original->getLayer(-5)->getName(), "Doors") << "the copy is deep";
    // Takes the set out of the edited copy. applyEditedCopy reads the missing name as a deletion
    // and unregisters the set in the document's group.
    edited.getReadSets().erase("Dropped");
    const auto added = namedSet("Added");
    edited.registerSet(added);
    edited.setCurrentSet("Added");

    // Three outcomes are checked: a missing set goes, a set present on both sides keeps its object
    // and takes the new contents, and a new set is registered as it is. The current name is taken
    // over as well.
    plan.mMain.applyEditedCopy(edited);
    EXPECT_FALSE(plan.mMain.isRegistered("Dropped"));
    EXPECT_EQ(plan.mMain.findSet("Default Set"), original) << "kept sets take the edited contents";
    EXPECT_EQ(original->getLayer(-5)->getName(), "Entrances");
    EXPECT_EQ(plan.mMain.findSet("Added"), added) << "new sets are shared";
    EXPECT_EQ(plan.mMain.getCurrentSetName(), "Added");
    EXPECT_EQ(plan.mMain.getLayerSet(), added);
}

TEST(LayerGroup, SetNameRepairs)
{
    LayerGroupPlanOwner plan;
    plan.mMain.registerSet(namedSet("Camera View Set"));
    layerGroup floor(&plan);
    layerGroup unknown(nullptr);
    floor.copyCurrentSetName(unknown);

    // After reading, only a group whose reading filled sets is repaired.
    floor.repairSetNameAfterRead();
    EXPECT_EQ(floor.getCurrentSetName(), "");
    plan.mMain.repairSetNameAfterRead();
    EXPECT_EQ(plan.mMain.getCurrentSetName(), "Default Set");

    // Before writing: "Default Set", or the first set when that is missing.
    EXPECT_TRUE(floor.repairSetNameBeforeWrite());
    EXPECT_EQ(floor.getCurrentSetName(), "Default Set");
    EXPECT_FALSE(floor.repairSetNameBeforeWrite());
    // The floor still names "Default Set", which no longer exists. Of the remaining sets, "Camera
    // View Set" sorts before "Plan Set" and is chosen.
    plan.mMain.renameSet("Default Set", "Plan Set");
    EXPECT_TRUE(floor.repairSetNameBeforeWrite());
    EXPECT_EQ(floor.getCurrentSetName(), "Camera View Set");

    plan.mMayCorrect = false;
    floor.copyCurrentSetName(unknown);
    EXPECT_FALSE(floor.repairSetNameBeforeWrite());
    // A group without an owner reports no repair either.
    EXPECT_FALSE(layerGroup(nullptr).repairSetNameBeforeWrite());

    MainLayerGroup read(nullptr, false);
    // Stored in the order B, A, yet the repair picks "A": the first set is the first by name, not
    // by insertion.
    read.getReadSets()["B"] = namedSet("B");
    read.getReadSets()["A"] = namedSet("A");
    read.repairSetNameAfterRead();
    EXPECT_EQ(read.getCurrentSetName(), "A");
}

namespace {

// A group as reading leaves it: its own set stored under its current name.
class ReadGroup : public layerGroup {
public:
    ReadGroup(LayerOwner* owner, const std::shared_ptr<layerSet>& own) : layerGroup(owner)
    {
        // The key must equal the set's own name, because the current name set on the next line has
        // to lead to this entry.
        getReadSets()[own->getName()] = own;
        // Stores the name directly. setCurrentSet would ignore it, since the own set's name need
        // not be registered in the document.
        setCurrentSetName(own->getName());
    }
};

} // namespace

TEST(LayerGroup, MergeLegacyOwnSetWithTheSameLayers)
{
    // The registered set made from the floor's own set has the same layers:
    // it becomes current and takes the own set's extra layers, as does every
    // other set of the document.
    LayerGroupPlanOwner plan;
    const auto registered = namedSet("Floor Set");
    // The link between the two sets: the own set is called "Old", and this registered set states
    // "Old" as its source.
    registered->setSourceName("Old");
    plan.mMain.registerSet(registered);
    // Copied before layer 45 is added, so that the layers both sets have in common are equal and
    // the extra layer is the single difference.
    auto own = std::make_shared<layerSet>(*registered);
    own->setName("Old");
    own->addLayer(45, "Extra", 1);

    ReadGroup floor(&plan, own);
    floor.mergeLegacyOwnSet(false);
    EXPECT_TRUE(floor.getOwnSets().empty());
    EXPECT_EQ(floor.getCurrentSetName(), "Floor Set");
    EXPECT_EQ(registered->getLayer(45)->getName(), "Extra");
    // The main group's current set had no part in the merge, but it too receives layer 45, which
    // keeps the layer ids of the document's sets in step.
    EXPECT_EQ(plan.mMain.getLayerSet()->getLayer(45)->getName(), "Extra");
    EXPECT_FALSE(plan.mMain.isRegistered("Old"));
}

TEST(LayerGroup, MergeLegacyOwnSetThatDiffers)
{
    struct Case {
        // Passed to mergeLegacyOwnSet. When true, the own set keeps its plain name if that is
        // free; when false, the owner's name is appended.
        bool keepSeparate;
        // When true, "Old" is already taken in the registry, so the own set must get a number and
        // becomes "Old2".
        bool oldRegistered;
        const char* expectedName;
    };
    const Case cases[] = {
        {false, false, "Old - Floor 2"},
        {true, false, "Old"},
        {true, true, "Old2"},
    };
    for (const Case& c : cases) {
        LayerGroupPlanOwner plan;
        plan.mName = "Floor 2";
        const auto registered = namedSet("Floor Set");
        registered->setSourceName("Old");
        plan.mMain.registerSet(registered);
        if (c.oldRegistered) {
            plan.mMain.registerSet(namedSet("Old"));
        }
        auto own = namedSet("Old");
        // One different colour on a shared layer is enough to stop the own set from being merged
        // into "Floor Set"; it is registered as a set of its own instead.
        own->getLayer(-5)->setColor(rgbColor(1, 2, 3));

        ReadGroup floor(&plan, own);
        floor.mergeLegacyOwnSet(c.keepSeparate);
        EXPECT_EQ(floor.getCurrentSetName(), c.expectedName);
        // The own set's object itself moves into the registry, renamed to match its key, so
        // pointers to it stay valid.
        EXPECT_EQ(plan.mMain.findSet(c.expectedName), own);
        EXPECT_EQ(own->getName(), c.expectedName);
        EXPECT_EQ(registered->getLayer(-5)->getColor(), rgbColor(128, 128, 0)) << "the registered set is untouched";
    }
}

TEST(LayerGroup, MergeLegacyOwnSetWithoutOne)
{
    LayerGroupPlanOwner plan;
    ReadGroup floor(&plan, namedSet("Old"));
    layerGroup other(&plan);
    // Empties the floor's current name, so it no longer leads to the own set "Old" stored by
    // ReadGroup.
    floor.copyCurrentSetName(other);
    // An own set that is not current is dropped: the floor ends up without one, and the registry
    // keeps its single set.
    floor.mergeLegacyOwnSet(false);
    EXPECT_TRUE(floor.getOwnSets().empty());
    EXPECT_EQ(plan.mMain.getRegistry().size(), 1u);
}
