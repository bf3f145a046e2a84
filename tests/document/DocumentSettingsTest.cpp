// What a document answers for its settings: build flags, wall types,
// display options, distances, the objects a layout takes, and its layer sets.
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/StepTrace.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "model/lobject.h"

namespace {

using testing_support::HookGuard;
using testing_support::ReportWatch;
using testing_support::VariableGuard;

// An object on a layout layer of its own.
class LayeredObject : public lobject {
public:
    // The number given here is all that getLayerNumber() reports, so a test can place an object on
    // layer 0, 3 or 5 with no other setup.
    explicit LayeredObject(int16_t layer) : mLayer(layer) {}
    int16_t getLayerNumber() const override { return mLayer; }

private:
    int16_t mLayer;
};

// No genPlanInfo is created here, so the document must answer without one: rooms and fascia do not
// count as invalid, the invalidate calls leave no trace, the layer set name is empty and the main
// layer group is the shared static one.
TEST(DocumentSettings, WithoutDefaultsTheDocumentAnswersForItself)
{
    ReportWatch watch(true);
    Document document;
    EXPECT_FALSE(document.roomsInvalid());
    EXPECT_FALSE(document.fasciaInvalid());
    document.invalidateRooms();
    document.setRoomsValid();
    document.invalidateDecks();
    EXPECT_FALSE(document.roomsInvalid());
    EXPECT_EQ(document.getLayerSetName(3), "");
    EXPECT_EQ(&document.getMainLayerGroup(), &staticDefaultMainGroup());
    // Indexes 0 and 5 give the same fallback wall type, and each of the two calls leaves one
    // report with the text "false", hence the count of 2 below.
    const WallType& type = document.getWallType(0);
    EXPECT_EQ(&type, &document.getWallType(5));
    EXPECT_EQ(watch.count("false"), 2);
    EXPECT_FALSE(document.hasDisplayOption(32));
    // The count of exactly 1 also shows that the earlier calls got by without genPlanInfo and did
    // not report it.
    EXPECT_EQ(watch.count("mGenInfo != NULL"), 1);
}

TEST(DocumentSettings, BuildFlagsGoThroughTheDefaults)
{
    Document document;
    document.ensureGenPlanInfo();
    genPlanInfo* info = document.getGenInfo();
    // A second call must keep the existing genPlanInfo, otherwise pointers such as info would
    // dangle.
    document.ensureGenPlanInfo();
    EXPECT_EQ(document.getGenInfo(), info);

    // All three bits start set, so each invalidate call can be seen to clear its own bit and leave
    // the others; after the third the flags are 0.
    info->setBuildFlags(genPlanInfo::kRoomsValid | genPlanInfo::kFasciaValid | genPlanInfo::kDecksBuilt);
    document.invalidateRooms();
    EXPECT_TRUE(document.roomsInvalid());
    EXPECT_FALSE(document.fasciaInvalid());
    document.invalidateFascia();
    EXPECT_TRUE(document.fasciaInvalid());
    document.invalidateDecks();
    EXPECT_EQ(info->getBuildFlags(), 0);
    document.setRoomsValid();
    document.setDecksBuilt();
    // The setters add their bits to what is there, and the fascia bit stays clear because nothing
    // set it again.
    EXPECT_EQ(info->getBuildFlags(), genPlanInfo::kRoomsValid | genPlanInfo::kDecksBuilt);
    // Once genPlanInfo exists, the main layer group is the one inside it and no longer the static
    // default.
    EXPECT_EQ(&document.getMainLayerGroup(), &info->getLayerGroup());
}

TEST(DocumentSettings, NewDefaultsAreCompletedInOrder)
{
    std::vector<std::string> steps;
    // The lambda keeps a reference to steps, so the vector is declared before the guard and
    // destroyed after it.
    HookGuard recorder(setStepRecorder, [&steps](const std::string& step) { steps.push_back(step); });
    Document document;
    document.createGenPlanInfo(nullptr);
    // Comparing the whole vector makes a missing, extra or swapped step fail; the last entry also
    // carries the version number passed to that step.
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "genPlanInfo::buildLegacyWallLayerMaterials", "genPlanInfo::ensureWallFrameSpec",
                         "genPlanInfo::ensureTrussFrameSpecs", "genPlanInfo::createDefaultMaterialCategories",
                         "genPlanInfo::buildLegacyDefaultMaterials", "genPlanInfo::ensureWallTypes 1537"}));
    // These kinds must still have no default material, shown as -1, after all the steps have run.
    for (const int kind : {29, 30, 33}) {
        EXPECT_EQ(document.getGenInfo()->getDefaultMaterialNumber(kind), -1) << kind;
    }
}

TEST(DocumentSettings, DisplayOptionsAreCheckedAgainstTheirRange)
{
    Document document;
    document.ensureGenPlanInfo();
    // Valid options end at 127. genPlanInfo has to exist for this check, since without it the
    // first test gets a plain false and a report.
    EXPECT_THROW(document.hasDisplayOption(128), std::out_of_range);
    EXPECT_NO_THROW(document.hasDisplayOption(127));
    // isMetric() follows display option 32, so setting that option is enough to switch it.
    document.getGenInfo()->setDisplayOption(32, true);
    EXPECT_TRUE(document.isMetric());
}

TEST(DocumentSettings, SmallDistancesAndTheDeviceTransformFollowTheLengthUnit)
{
    for (const bool metric : {false, true}) {
        UnitSystemGuard units(metric);
        Document document;
        // The unit is read after the guard has chosen the unit system, so the expected values
        // below are in the units the document uses.
        const double unit = gRoundUnitsPerInch;
        EXPECT_DOUBLE_EQ(document.getSmallDistance(), 2.5 * unit);
        // Layout mode shrinks the small distance from 2.5 to 0.05 length units, while the scale
        // stays at one device unit per length unit.
        document.setLayout(true);
        EXPECT_DOUBLE_EQ(document.getSmallDistance(), 0.05 * unit);
        EXPECT_DOUBLE_EQ(document.getDeviceTransform().getScaleX(), 1.0 / unit);
        // A default transform replaces the document's own first, so the next check passes only if
        // the reset really rebuilds the scale.
        document.setDeviceTransform(devTrans());
        document.resetDeviceTransform();
        EXPECT_DOUBLE_EQ(document.getDeviceTransform().getScaleX(), 1.0 / unit);
    }
}

TEST(DocumentSettings, ANewDocumentsTransformPutsThePlanOriginAtTheCentreOfItsDevice)
{
    for (const bool metric : {false, true}) {
        UnitSystemGuard units(metric);
        const double unit = gRoundUnitsPerInch;
        // The constructor and resetDeviceTransform() must lead to the same transform, so both
        // paths run through the same checks.
        for (const bool reset : {false, true}) {
            Document document;
            if (reset) {
                document.setDeviceTransform(devTrans());
                document.resetDeviceTransform();
            }
            const devTrans& transform = document.getDeviceTransform();
            const Location2 origin = transform.planToDevice(Location2(0.0, 0.0));
            // The centre of the 400 by 300 device rectangle is (200, 150).
            EXPECT_EQ(origin.x, 200.0) << metric;
            EXPECT_EQ(origin.y, 150.0) << metric;
            // One device unit per length unit, plan y upwards.
            const Location2 step = transform.planToDevice(Location2(unit, unit));
            EXPECT_DOUBLE_EQ(step.x, 201.0) << metric;
            // Moving up by one unit in the plan lowers the device y from 150 to 149, because
            // device y grows downwards.
            EXPECT_DOUBLE_EQ(step.y, 149.0) << metric;
            EXPECT_EQ(transform.getXDev(), 400.0);
            EXPECT_EQ(transform.getDeviceRect().x0, 0.0);
            EXPECT_EQ(transform.getDeviceRect().y0, 0.0);
            EXPECT_EQ(transform.getDeviceRect().x1, 400.0);
            EXPECT_EQ(transform.getDeviceRect().y1, 300.0);
            const Location2 back = transform.deviceToPlan(Location2(200.0, 150.0));
            // The way back is compared with an absolute tolerance, since rounding may leave a tiny
            // remainder next to zero.
            EXPECT_NEAR(back.x, 0.0, 1e-12);
            EXPECT_NEAR(back.y, 0.0, 1e-12);
        }
    }
}

TEST(DocumentSettings, ALayoutTakesOnlyTheCurrentLayerAndAlsoShowsLayerZero)
{
    VariableGuard<int16_t> current(gDefaultLayoutLayer);
    gDefaultLayoutLayer = 3;
    Document document;
    const LayeredObject zero(0), three(3), five(5);
    // Outside layout mode the layer is ignored: layer 5 is accepted and shown although the current
    // layer is 3.
    EXPECT_TRUE(document.acceptsObject(five));
    EXPECT_TRUE(document.showsObject(five));
    document.setLayout(true);
    EXPECT_FALSE(document.acceptsObject(zero));
    // Layer 0 is visible beside the current layer but takes no part in acceptsObject(), so the two
    // answers differ for the same object.
    EXPECT_TRUE(document.showsObject(zero));
    EXPECT_TRUE(document.acceptsObject(three));
    EXPECT_FALSE(document.acceptsObject(five));
    EXPECT_FALSE(document.showsObject(five));
    // Layer 0 is refused above just for not being current; as the current layer it is accepted
    // like any other.
    gDefaultLayoutLayer = 0;
    EXPECT_TRUE(document.acceptsObject(zero));
}

TEST(DocumentSettings, NamedLayerSetsAreAddedToPlansOnly)
{
    Document document;
    document.ensureGenPlanInfo();
    MainLayerGroup& group = document.getMainLayerGroup();
    const std::string name = document.getLayerSetName(6);
    // The lookups below would prove nothing with an empty name, so the test stops here if the
    // preset has none.
    ASSERT_FALSE(name.empty());
    document.setLayout(true);
    document.addNamedLayerSet(6, true);
    // In layout mode the call adds nothing, even though genPlanInfo and its group exist.
    EXPECT_EQ(group.findSet(name), nullptr);
    document.setLayout(false);
    document.addNamedLayerSet(6, true);
    EXPECT_NE(group.findSet(name), nullptr);

    document.addStandardLayerSets();
    for (int kind = 1; kind <= 10; ++kind) {
        const std::string preset = document.getLayerSetName(kind);
        // Each kind from 1 to 10 either has a name and is found in the group, or has no name and
        // finds nothing.
        EXPECT_EQ(preset.empty(), group.findSet(preset) == nullptr) << kind;
    }
    EXPECT_EQ(document.getLayerSetName(13), "");
}

TEST(DocumentSettings, CadPlanGroupsGetTheir3DSetOnce)
{
    Document document;
    document.ensureGenPlanInfo();
    MainLayerGroup& main = document.getMainLayerGroup();
    layerGroup group(&document);
    group.setCurrentSet("Default Set");
    ASSERT_EQ(group.getCurrentSetName(), "Default Set");
    addCadPlanLayerSet(group);
    // The default set is switched to an existing section view set instead of getting a copy with
    // "3D" in its name.
    EXPECT_EQ(group.getCurrentSetName(), "Section View Set");

    // The set is copied before it is renamed, so the default set in the main group keeps its name.
    auto detail = std::make_shared<layerSet>(*main.findSet("Default Set"));
    detail->setName("Wall Detail Set");
    main.registerSet(detail);
    group.setCurrentSet("Wall Detail Set");
    addCadPlanLayerSet(group);
    EXPECT_EQ(group.getCurrentSetName(), "Wall Detail Set 3D");
    const std::shared_ptr<layerSet> made = main.findSet("Wall Detail Set 3D");
    ASSERT_NE(made, nullptr);
    // The first call made the 3D set current, so the source set is chosen again; the same pointer
    // afterwards shows that the existing 3D set was reused.
    group.setCurrentSet("Wall Detail Set");
    addCadPlanLayerSet(group);
    EXPECT_EQ(main.findSet("Wall Detail Set 3D"), made);
}

TEST(DocumentSettings, ATemplateHidesItsHelperLayers)
{
    std::vector<std::string> steps;
    HookGuard recorder(setStepRecorder, [&steps](const std::string& step) { steps.push_back(step); });
    Document document;
    document.ensureGenPlanInfo();
    const std::shared_ptr<layerSet> set = document.getLayerGroup().getLayerSet();
    ASSERT_NE(set, nullptr);
    const int hidden[] = {1, 2, 3, 32, 31, 4, 5, 28, 29, 27};
    for (const int id : hidden) {
        if (!set->contains(LayerID(id))) {
            set->addLayer(LayerID(id), "helper " + std::to_string(id), 1);
        }
        // Every helper layer is switched on first, so a hidden layer at the end must be the work
        // of prepareFromTemplate().
        set->getLayer(LayerID(id))->setDisplayed(true);
    }
    // Layer 6 is the control: it is not among the helper layers and must stay displayed.
    if (!set->contains(LayerID(6))) {
        set->addLayer(LayerID(6), "kept", 1);
    }
    set->getLayer(LayerID(6))->setDisplayed(true);
    // Creating genPlanInfo may have recorded steps of its own; clearing them leaves those of
    // prepareFromTemplate() for the last comparison.
    steps.clear();

    document.prepareFromTemplate();
    for (const int id : hidden) {
        EXPECT_FALSE(set->getLayer(LayerID(id))->getDisplayedBit()) << id;
    }
    EXPECT_TRUE(set->getLayer(LayerID(6))->getDisplayedBit());
    EXPECT_EQ(steps, (std::vector<std::string>{"genPlanInfo::initUserInfoFromPreferences"}));
}

} // namespace
