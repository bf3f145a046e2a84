// What a floor answers from its document's defaults: units, options,
// settings, default material numbers and the neighbouring floors.
#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "dimensions/DimensionDefaults.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/legacyPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "images/sheetSetup.h"
#include "roof/roofParms.h"
#include "text/DefaultTextObject.h"
#include "text/callout.h"
#include "terrain/Road.h"
#include "terrain/Terrain.h"
#include "wall/ponyWallDefaults.h"

namespace {

using testing_support::ReportWatch;
using testing_support::VariableGuard;

// A document with defaults and floors 0 to 2; floor 1 is the one asked.
class DocumentWithFloors {
public:
    // The document takes ownership of the defaults and the three floors, so references from
    // floor() and info() hold no longer than this object, and those from info() only until the
    // defaults are replaced.
    explicit DocumentWithFloors(bool metric) : mUnits(metric)
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        for (int32_t floor = 0; floor < 3; ++floor) {
            document.setFloorPlan(floor, std::make_unique<plan>(&document));
        }
    }
    plan& floor(int32_t n) { return *document.getFloorPlan(n); }
    genPlanInfo& info() { return *document.getGenInfo(); }

    // Needed because setPickDistance on a floor also writes gPickDistance, which outlives the
    // document.
    VariableGuard<double> pickDistance{gPickDistance};
    // Declared ahead of document on purpose: members are built in declaration order, so the unit
    // system is chosen before the document and its defaults are constructed, and the document is
    // destroyed before either guard.
    UnitSystemGuard mUnits;
    Document document;
};

// Expected increments for one unit system. The numbers hang together: fine times divisions is 1,
// and nudge is coarse times divisions, so 2.5 * 10 = 25 for metric and 1.0 * 16 = 16 for imperial.
struct PlanAccessUnitCase {
    bool metric;
    double fine;
    int16_t divisions;
    double coarse;
    int16_t nudge;
};

TEST(PlanAccess, UnitsFollowTheDocumentsMetricOption)
{
    for (const PlanAccessUnitCase c : {PlanAccessUnitCase{false, 0.0625, 16, 1.0, 16}, PlanAccessUnitCase{true, 0.1, 10, 2.5, 25}}) {
        DocumentWithFloors doc(c.metric);
        plan& floor = doc.floor(1);
        EXPECT_EQ(floor.isMetricDocument(), c.metric);
        EXPECT_DOUBLE_EQ(floor.getFineIncrement(), c.fine);
        EXPECT_EQ(floor.getUnitDivisions(), c.divisions);
        EXPECT_DOUBLE_EQ(floor.getCoarseIncrement(), c.coarse);
        EXPECT_EQ(floor.getNudgeDivisions(), c.nudge);
        // The option decides, not the unit system in force.
        doc.info().setDisplayOption(genPlanInfo::kOptionMetric, !c.metric);
        EXPECT_EQ(floor.isMetricDocument(), !c.metric);
    }
}

TEST(PlanAccess, AFloorWithoutDefaultsIsImperialAndRefusesOptions)
{
    ReportWatch watch(true);
    Document document;
    // This floor is never handed to the document with setFloorPlan, and the document gets no
    // genPlanInfo, so each question below meets missing defaults.
    plan floor(&document);
    EXPECT_FALSE(floor.isMetricDocument());
    EXPECT_EQ(floor.getUnitDivisions(), 16);
    EXPECT_FALSE(floor.hasDisplayOption(4));
    floor.setDisplayOption(4, true);
    EXPECT_EQ(floor.getDisplayOptions(), (std::array<uint32_t, 4>{}));
    // Five calls on the floor stand above, yet exactly three reports are expected; adding or
    // dropping a report in one of them breaks this count.
    EXPECT_EQ(watch.count("gInfo != NULL"), 3);
}

TEST(PlanAccess, OptionsAndSettingsReachTheDefaults)
{
    DocumentWithFloors doc(false);
    plan& floor = doc.floor(2);
    floor.setDisplayOption(100, true);
    EXPECT_TRUE(doc.info().hasDisplayOption(100));
    // Replaces the whole set instead of adding to it: the exact comparison below fails if option
    // 100 from the step before survives.
    floor.setDisplayOptions({1u, 0u, 0u, 0u});
    EXPECT_EQ(doc.info().getDisplayOptions(), (std::array<uint32_t, 4>{1u, 0u, 0u, 0u}));
    EXPECT_EQ(doc.floor(0).getDisplayOptions(), floor.getDisplayOptions()) << "one set for every floor";

    floor.setDimensionLength(40);
    EXPECT_EQ(doc.info().getDimensionLength(), 40);
    // The stored length counts divisions of a unit. An imperial document has 16 of them, so 40 /
    // 16 = 2.5.
    EXPECT_DOUBLE_EQ(floor.getDimensionLengthValue(), 2.5);
    floor.setPlanByteSetting(9);
    EXPECT_EQ(doc.info().getPlanByteSetting(), 9);
    floor.setDefaultLengthB(30.0);
    EXPECT_DOUBLE_EQ(doc.floor(1).getDefaultLengthB(), 30.0);
}

// One call has to update two places, the document's defaults and gPickDistance. Reading through
// floor 0 shows that the value is not kept on the floor that was told.
TEST(PlanAccess, SettingThePickDistanceSetsTheProgramWideValueToo)
{
    DocumentWithFloors doc(false);
    doc.floor(1).setPickDistance(8.0);
    EXPECT_DOUBLE_EQ(doc.info().getPickDistance(), 8.0);
    EXPECT_DOUBLE_EQ(doc.floor(0).getPickDistance(), 8.0);
    EXPECT_DOUBLE_EQ(gPickDistance, 8.0);
}

TEST(PlanAccess, NeighbouringFloorsComeFromTheDocument)
{
    DocumentWithFloors doc(false);
    EXPECT_EQ(doc.floor(1).getFloorAbove(), &doc.floor(2));
    EXPECT_EQ(doc.floor(1).getFloorBelow(), &doc.floor(0));
    // Floors 0 and 2 are the ends of the range the fixture fills, so a missing neighbour is
    // answered with null and callers must check for it.
    EXPECT_EQ(doc.floor(0).getFloorBelow(), nullptr);
    EXPECT_EQ(doc.floor(2).getFloorAbove(), nullptr);
    // A floor may have no document at all; the lookup must then answer null without reaching
    // through the pointer.
    plan loose(nullptr);
    EXPECT_EQ(loose.getFloorAbove(), nullptr);
}

// One material kind, the number stored for it, and what asking for it gives. The two counts are
// kept apart because a kind in range with no material is traced only, while a kind out of range is
// traced and also fails the range assertion.
struct MaterialCase {
    int kind;
    int16_t stored;
    int16_t answer;
    int traces;
    int assertions;
};

TEST(PlanAccess, DefaultMaterialNumbersReportWhatIsMissing)
{
    // 42 is the last kind accepted and 43 the first refused, so the pair pins the limit from both
    // sides. For 43 the answer is kNoMaterial and not the 0 passed to the setter.
    const MaterialCase cases[] = {{5, 12, 12, 0, 0},
                                  {42, 3, 3, 0, 0},
                                  {7, genPlanInfo::kNoMaterial, genPlanInfo::kNoMaterial, 1, 0},
                                  {43, 0, genPlanInfo::kNoMaterial, 1, 1}};
    for (const MaterialCase& c : cases) {
        DocumentWithFloors doc(false);
        doc.info().setDefaultMaterialNumber(c.kind, c.stored);
        // Starts after the setter, so anything reported while storing the out-of-range kind 43
        // stays out of the counts, which cover the getter alone.
        ReportWatch watch(true);
        EXPECT_EQ(doc.floor(1).getDefaultMaterialNumber(c.kind), c.answer) << c.kind;
        EXPECT_EQ(watch.count("314007790"), c.traces) << c.kind;
        EXPECT_EQ(watch.count("id < NUM_PLAN_DEFAULT_MATERIALS"), c.assertions) << c.kind;
    }
}

} // namespace

namespace {

TEST(PlanAccess, DimensionDefaultsAndTheSheetLiveInTheDocumentDefaults)
{
    DocumentWithFloors doc(false);
    // This is a copy: the edits below reach the document only through setDimensionDefaults. The
    // sheet setup further down is changed through what its getter returns, with no such step.
    DimensionDefaults changed = doc.floor(1).getDimensionDefaults();
    changed.setLength(2, 0.75);
    changed.setFlag(0, 1);
    doc.floor(1).setDimensionDefaults(changed);
    EXPECT_EQ(doc.info().getDimensionDefaults().getLength(2), 0.75);
    EXPECT_EQ(doc.floor(0).getDimensionDefaults().getFlag(0), 1) << "every floor shares them";
    doc.floor(2).getSheetSetup().setPaperWidth(11.0);
    EXPECT_TRUE(doc.info().getSheetSetup().isGood());
    // Comparing addresses shows that the floor hands out the very object in the defaults, so a
    // change made through either is seen by both.
    EXPECT_EQ(&doc.floor(0).getTextDefaults(), &doc.info().getTextDefaults());
}

TEST(PlanAccess, WithoutDefaultsDimensionDefaultsAreBuiltInAndNotKept)
{
    Document document;
    plan floor(&document);
    DimensionDefaults changed;
    changed.setLength(1, 9.0);
    floor.setDimensionDefaults(changed);
    // The expected length comes from a freshly built DimensionDefaults, so the test follows the
    // built-in value and only demands that the 9.0 was dropped.
    EXPECT_EQ(floor.getDimensionDefaults().getLength(1), DimensionDefaults().getLength(1));
}

} // namespace

TEST(PlanAccess, SheetsForwardChangesOptionsAndOldColours)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);

    // Taken after the set-up, so that only the one mark below is measured, whatever the earlier
    // calls did to the counter.
    const int32_t changes = document.getChangeCount();
    floor.markDocumentChanged();
    EXPECT_EQ(document.getChangeCount(), changes + 1);

    // Option 81 has its own accessors on the floor but no storage of its own: they read and write
    // display option 81 in the defaults.
    EXPECT_FALSE(floor.hasOption81());
    floor.setOption81(true);
    EXPECT_TRUE(floor.hasOption81());
    EXPECT_TRUE(document.getGenInfo()->hasDisplayOption(81));
    floor.setOption81(false);
    EXPECT_FALSE(document.getGenInfo()->hasDisplayOption(81));

    const Location3 point = floor.to3DPoint(Location2(2.0, -3.0));
    EXPECT_EQ(point.x, 2.0);
    EXPECT_EQ(point.y, -3.0);
    EXPECT_EQ(point.z, 0.0);

    const rgbColor yellow(255, 255, 0);
    EXPECT_EQ(floor.getLegacyColor(3), yellow) << "no old settings";
    floor.ensureLegacyInfo();
    const rgbColor third = floor.getLegacyInfo()->getColor(3);
    // Without this the next check would prove nothing, since a palette entry that happened to be
    // yellow looks the same as the fallback.
    ASSERT_NE(third, yellow);
    EXPECT_EQ(floor.getLegacyColor(3), third);
    EXPECT_EQ(floor.getLegacyColor(39), floor.getLegacyInfo()->getColor(39));
    // Valid indices run from 0 to 39. The record's own getColor answers colour 0 for index 40, so
    // yellow here means the floor does not pass that answer on.
    EXPECT_EQ(floor.getLegacyColor(40), yellow);
    EXPECT_EQ(floor.getLegacyColor(-1), yellow);
}

TEST(PlanAccess, ALayoutStartsWithLayoutSheetSettings)
{
    // The unit scales the lengths a layout starts with: the second one is 0.125 for imperial and
    // 0.125 * 2.5 = 0.3125 for metric. The attribute is expected both as arrow size and as
    // dimension length.
    struct Case {
        bool metric;
        int32_t calloutSize;
        double unit;
        int16_t attribute;
    };
    for (const Case c : {Case{false, 5, 1.0, 2}, Case{true, 3, 2.5, 3}}) {
        SCOPED_TRACE(c.metric);
        DocumentWithFloors d(c.metric);
        plan& floor = d.floor(1);
        DimensionDefaults before = floor.getDimensionDefaults();
        // A marker value, written back before the layout defaults are applied, to show that they
        // overwrite lengths 1 to 3 but leave length 0 alone.
        before.setLength(0, 7.0);
        floor.setDimensionDefaults(before);
        floor.applyLayoutDefaults();
        EXPECT_EQ(floor.getDefaultCalloutSize(), c.calloutSize);
        const DimensionDefaults after = floor.getDimensionDefaults();
        EXPECT_EQ(after.getLength(0), 7.0) << "the first length stays";
        EXPECT_EQ(after.getLength(1), 0.125 * c.unit);
        EXPECT_EQ(after.getLength(2), 0.25 * c.unit);
        EXPECT_EQ(after.getLength(3), 0.25 * c.unit);
        EXPECT_EQ(after.getArrowSize(nullptr), c.attribute);
        EXPECT_EQ(floor.getDefaultLengthB(), c.unit);
        EXPECT_EQ(floor.getDimensionLength(), c.attribute);
    }
}

TEST(PlanAccess, CalloutSettingsAndDimensionAttributesLiveInTheDefaults)
{
    DocumentWithFloors d(false);
    d.floor(0).setDefaultCalloutSize(-7);
    d.floor(2).setDefaultCalloutFlag(9);
    EXPECT_EQ(d.floor(1).getDefaultCalloutSize(), -7);
    // The flag is the default callout's fixed-size switch.
    EXPECT_EQ(d.floor(1).getDefaultCalloutFlag(), 1);
    // The callout size has no field of its own: it is the marker size of default object 28, and a
    // negative size passes through unchanged.
    EXPECT_EQ(d.info().getDefaultAs<callout>(28).getMarkerSize(), -7);

    DimensionDefaults dimensions = d.floor(0).getDimensionDefaults();
    dimensions.mArrowStyle = 4;
    // The field is unsigned, so -3 is held as 65533; getDimensionAttributes hands it out as a
    // signed 16-bit value, which turns it back into -3.
    dimensions.mArrowSize = static_cast<uint16_t>(-3);
    dimensions.mArrowColor = byLayerColor(rgbColor(1, 2, 3), true);
    d.floor(0).setDimensionDefaults(dimensions);
    uint8_t byteAttribute = 0;
    int16_t shortAttribute = 0;
    byLayerColor colour;
    d.floor(2).getDimensionAttributes(byteAttribute, shortAttribute, colour);
    EXPECT_EQ(byteAttribute, 4);
    EXPECT_EQ(shortAttribute, -3);
    EXPECT_TRUE(colour == byLayerColor(rgbColor(1, 2, 3), true));

    fontObj font;
    font.setFaceName("Verdana");
    dimensions.setFont(font);
    d.floor(0).setDimensionDefaults(dimensions);
    EXPECT_EQ(d.floor(1).getDimensionFont().getFaceName(), "Verdana");
}

TEST(PlanAccess, TheDefaultLayerIsTheTextDefaultsLayer)
{
    DocumentWithFloors d(false);
    const LayerID typeDefault = d.floor(1).getDefaultLayer();
    // Before a layer is set the floor answers the effective layer of the text defaults. After
    // setDefaultLayer the stored id itself is checked as well, so the setter must write it there.
    EXPECT_EQ(typeDefault, d.floor(1).getTextDefaults().getEffectiveLayerId());
    d.floor(1).setDefaultLayer(LayerID(17));
    EXPECT_EQ(d.floor(2).getDefaultLayer(), LayerID(17));
    LayerID stored;
    d.floor(1).getTextDefaults().getLayerId(stored);
    EXPECT_EQ(stored, LayerID(17));

    plan loose(nullptr);
    EXPECT_EQ(loose.getDefaultLayer(), LayerID(kTypeDefaultLayer));
    // Nothing is expected afterwards; the point is that setting a layer on a floor with no
    // document returns normally.
    loose.setDefaultLayer(LayerID(3));
}

TEST(PlanAccess, NewDefaultsTakeTheRoofDefaultsTheFloorHeld)
{
    DocumentWithFloors d(false);
    ReportWatch watch;
    // Null is refused with a report and the document keeps the defaults it had, which the
    // assertion after it confirms.
    d.floor(1).setGenInfo(nullptr);
    EXPECT_EQ(watch.count("info != NULL"), 1);
    ASSERT_NE(d.document.getGenInfo(), nullptr);

    auto held = std::make_unique<roofParms>(&d.document);
    // The raw pointer is kept because ownership moves away; comparing it later proves that the
    // same object was adopted and not a copy.
    roofParms* kept = held.get();
    d.floor(1).setPendingRoofParms(std::move(held));
    d.floor(1).setGenInfo(std::make_unique<genPlanInfo>(&d.document));
    EXPECT_EQ(&d.document.getGenInfo()->getRoofDefaults(), kept);
    EXPECT_EQ(d.floor(1).getPendingRoofParms(), nullptr);

    plan loose(nullptr);
    loose.setGenInfo(std::make_unique<genPlanInfo>(nullptr));
    EXPECT_EQ(watch.count("docPtr != NULL"), 1);
}

TEST(PlanAccess, RoofDefaultsAFloorHoldsMoveIntoTheDefaultsOnce)
{
    DocumentWithFloors d(false);
    auto held = std::make_unique<roofParms>(&d.document);
    roofParms* kept = held.get();
    d.floor(1).setPendingRoofParms(std::move(held));
    // This getter has a side effect: the first call moves the held roof defaults into the
    // document's defaults and empties the floor's pending slot, so the order of these checks
    // matters.
    EXPECT_EQ(d.floor(1).getRoofDefaults(), kept);
    EXPECT_EQ(d.floor(1).getPendingRoofParms(), nullptr) << "the floor let go of them";
    EXPECT_EQ(&d.info().getRoofDefaults(), kept);
    EXPECT_EQ(d.floor(2).getRoofDefaults(), kept) << "every floor answers the same defaults";

    auto given = std::make_unique<roofParms>(&d.document);
    roofParms* newer = given.get();
    // With document defaults present the new object goes straight into them, replacing the earlier
    // one for the other floors too.
    d.floor(2).setRoofDefaults(std::move(given));
    EXPECT_EQ(d.floor(1).getRoofDefaults(), newer);
}

TEST(PlanAccess, WithoutDefaultsAFloorKeepsTheRoofDefaultsItIsGiven)
{
    UnitSystemGuard imperial(false);
    Document document;
    plan floor(&document);
    EXPECT_EQ(floor.getRoofDefaults(), nullptr);
    auto given = std::make_unique<roofParms>(&document);
    roofParms* kept = given.get();
    floor.setRoofDefaults(std::move(given));
    // Without a genPlanInfo to receive them the floor itself holds the object, and asking for it
    // does not give it up.
    EXPECT_EQ(floor.getPendingRoofParms(), kept);
    EXPECT_EQ(floor.getRoofDefaults(), kept);

    ReportWatch watch;
    plan loose(nullptr);
    // With no document there is nowhere to keep the object: the call is reported, and afterwards
    // neither getter returns it.
    loose.setRoofDefaults(std::make_unique<roofParms>(nullptr));
    EXPECT_EQ(watch.count("docPtr != NULL"), 1);
    EXPECT_EQ(loose.getRoofDefaults(), nullptr);
    EXPECT_EQ(loose.getPendingRoofParms(), nullptr);
}

TEST(PlanAccess, TheTerrainIsTheDocumentsAndBelongsToOneFloor)
{
    DocumentWithFloors d(false);
    EXPECT_EQ(d.floor(1).getTerrain(), nullptr);
    // Floor 1 is the fallback answer. The later check asks floor 0 for the same reason: its answer
    // of 1 cannot be its own number.
    EXPECT_EQ(d.floor(1).getTerrainFloor(), 1) << "no terrain";

    TerrainSpace::Terrain terrain;
    d.info().setTerrain(&terrain);
    EXPECT_EQ(d.floor(0).getTerrain(), &terrain);
    EXPECT_EQ(d.floor(0).getOwnTerrain(), nullptr);
    EXPECT_EQ(d.floor(0).getTerrainFloor(), 1) << "a terrain on no floor";

    // Joining gives the terrain a floor. Every floor still sees it through getTerrain, but only
    // floor 2 has it as its own, and getTerrainFloor now answers 2 instead of the fallback.
    terrain.joinPlan(&d.floor(2));
    EXPECT_EQ(d.floor(2).getOwnTerrain(), &terrain);
    EXPECT_EQ(d.floor(1).getOwnTerrain(), nullptr);
    EXPECT_EQ(d.floor(1).getTerrainFloor(), 2);
    // The defaults hold a plain pointer to a local that is declared after d and so destroyed
    // before it; clearing it here leaves the document no pointer to a dead terrain.
    d.info().setTerrain(nullptr);

    plan loose(nullptr);
    EXPECT_EQ(loose.getTerrain(), nullptr);
    EXPECT_EQ(loose.getTerrainFloor(), 1);
}

TEST(PlanAccess, RoadAndPonyWallSettingsComeFromTheirDefaults)
{
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric);
        DocumentWithFloors d(metric);
        // Default object 12 supplies the road data a floor answers, although getDefaultRoad
        // returns a different object; the address checks below keep the two apart.
        auto& sidewalk = d.info().getDefaultAs<TerrainSpace::Road>(12);
        sidewalk.setWidth(42.0);
        TerrainSpace::RoadData* data = d.floor(1).getDefaultRoadData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data, &sidewalk.getRoadData());
        EXPECT_EQ(data->width, 42.0);
        EXPECT_NE(data, &dynamic_cast<TerrainSpace::Road&>(*d.floor(1).getDefaultRoad()).getRoadData())
            << "the sidewalk's, not the road's";

        // Lengths are stored in divisions of a unit, 10 for metric and 16 for imperial. 305 / 10
        // and 488 / 16 both give 30.5, so the two unit systems share one expected answer.
        d.info().getDefaultAs<ponyWallDefaults>(16).setLength(metric ? 305 : 488);
        EXPECT_DOUBLE_EQ(d.floor(1).getPonyWallDefaultLength(), metric ? 30.5 : 30.5);
    }
}
