// The conversion after reading: which steps run for which versions, in
// which order; the layer-set, stair and font upgrades; the repairs of older
// files; the fascia build.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/MissingFileSearch.h"
#include "cad/northPoint.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/StepTrace.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/FreePlanObject.h"
#include "error/MessageKind.h"
#include "foundation/Units.h"
#include "materials/MaterialImageCollector.h"
#include "materials/matDesc.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "rooms/room.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "text/textObj.h"
#include "wall/Wall.h"

void pairStairsAndLandings(picture& floorPicture);

namespace {

using testing_support::HookGuard;
using testing_support::ReportWatch;

// Records the steps the pass runs.
class Steps {
public:
    Steps() : mGuard(setStepRecorder, [this](const std::string& step) { mSteps.push_back(step); }) {}
    const std::vector<std::string>& all() const { return mSteps; }
    bool ran(const std::string& step) const { return std::find(mSteps.begin(), mSteps.end(), step) != mSteps.end(); }
    long count(const std::string& step) const { return std::count(mSteps.begin(), mSteps.end(), step); }
    // Position of the first record of the step; -1 when it did not run.
    long at(const std::string& step) const
    {
        const auto found = std::find(mSteps.begin(), mSteps.end(), step);
        return found == mSteps.end() ? -1 : static_cast<long>(found - mSteps.begin());
    }
    std::vector<std::string> progress() const
    {
        std::vector<std::string> values;
        for (const std::string& step : mSteps) {
            if (step.rfind("progress ", 0) == 0) {
                values.push_back(step.substr(9));
            }
        }
        return values;
    }

private:
    std::vector<std::string> mSteps;
    HookGuard<StepRecorder> mGuard;
};

// A document as read: defaults with every build flag valid, floors 0 and 1,
// a wall on floor 1.
std::unique_ptr<Document> readDocument()
{
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->getGenInfo()->setBuildFlags(genPlanInfo::kRoomsValid | genPlanInfo::kFasciaValid |
                                          genPlanInfo::kDecksBuilt);
    document->setFloorPlan(0, std::make_unique<plan>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    auto& walls = document->getFloorPlan(1)->getWalls();
    walls.setAt(walls.getFirstFree(), new Wall());
    return document;
}

TEST(AfterRead, ACurrentFileRunsOnlyTheUngatedSteps)
{
    auto document = readDocument();
    Steps steps;
    document->afterRead(1537, false, nullptr);
    const char* ungated[] = {"genPlanInfo::ensureDefaultObjects", "plan::rebuildRooms",
                             "plan::applyPendingMaterialFixes",   "Terrain::convertDocumentTerrain",
                             "genPlanInfo::purgeSymbolDxfMap",    "genPlanInfo::ensureWallTypes 1537",
                             "Electrical::applyDefaultSettings",  "Wall::updateAfterRead"};
    for (const char* step : ungated) {
        EXPECT_TRUE(steps.ran(step)) << step;
    }
    const char* gated[] = {"Wall::convertDocumentWalls", "Document::relinkFramingToRoofPlanes",
                           "convertOldStairs",            "Electrical::convertObjectsBefore1320 1",
                           "Wall::applyReadRepair",       "genPlanInfo::normalizeMaterialKinds",
                           "ElectricalConnection::repairAfterRead",
                           "Wall::convertBefore1370",     "door::setSwingAngle 90",
                           "Wall::convertBefore1515",     "basePlan::resolveOldDimensionMarks",
                           "Document::BuildRoofFloorsCeilings 0"};
    for (const char* step : gated) {
        EXPECT_FALSE(steps.ran(step)) << step;
    }
    // Every build flag valid: the rebuild has nothing to do.
    for (const std::string& step : steps.all()) {
        EXPECT_EQ(step.rfind("Document::BuildRoofFloorsCeilings", 0), std::string::npos);
    }
    EXPECT_LT(steps.at("genPlanInfo::ensureDefaultObjects"), steps.at("plan::rebuildRooms"));
    EXPECT_LT(steps.at("plan::rebuildRooms"), steps.at("Terrain::convertDocumentTerrain"));
    EXPECT_LT(steps.at("Electrical::applyDefaultSettings"), steps.at("Wall::updateAfterRead"));
    EXPECT_EQ(steps.progress(), (std::vector<std::string>{"100", "104", "108", "112", "116", "124", "125"}));
    EXPECT_FALSE(document->getGenInfo()->hasDisplayOption(37));
}

// A north pointer on any floor sets the north of every floor, and a
// document without one keeps its north.
TEST(AfterRead, ANorthPointOnAnyFloorAlignsTheDocument)
{
    for (const int32_t floor : {-1, 0, 1, 2}) {
        auto document = readDocument();
        document->setFloorPlan(2, std::make_unique<plan>(document.get()));
        if (floor >= 0) {
            // Pointing along -x: north at 180 degrees.
            document->getFloorPlan(floor)->addObject(new northPoint(pvector(Location2(0, 0), Vector2(-1, 0, 10)), nullptr));
        }
        document->afterRead(1537, false, nullptr);
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(document->getFloorPlan(i)->getPicture().getNorthAngle(), floor >= 0 ? 648000 : picture::kNorthUp)
                << "pointer on floor " << floor << ", floor " << i;
        }
    }
}

TEST(AfterRead, AnOlderFileRebuildsFasciaAndRepairsCeilingsOnce)
{
    auto document = readDocument();
    document->addCadPlan(std::make_unique<cadPlan>(document.get()), true);
    Steps steps;
    document->afterRead(1104, false, nullptr);
    // Asked for by the conversion, the ceiling repair is done (and the
    // request cleared) by the rebuild that ends the pass.
    EXPECT_FALSE(document->getGenInfo()->hasDisplayOption(37));
    EXPECT_EQ(steps.count("Build Fascia and Gutters"), 1);
    EXPECT_FALSE(document->fasciaInvalid());
    EXPECT_TRUE(steps.ran("Wall::convertDocumentWalls"));
    EXPECT_TRUE(steps.ran("Document::relinkFramingToRoofPlanes"));
    EXPECT_TRUE(steps.ran("Wall::convertBefore1370"));
    EXPECT_TRUE(steps.ran("Wall::convertBefore1515"));
    EXPECT_TRUE(steps.ran("Wall::rejoinDocumentWalls"));
    EXPECT_FALSE(steps.ran("Wall::applyReadRepair"));
    EXPECT_EQ(steps.progress(), (std::vector<std::string>{"100", "104", "108", "112", "116", "120", "124", "125"}));
    // Old dimension marks and dimensions of the CAD plan and of every floor
    // are converted.
    EXPECT_EQ(steps.count("basePlan::resolveOldDimensionMarks"), 3);
    EXPECT_EQ(steps.count("basePlan::convertOldDimensions"), 3);
    EXPECT_LT(steps.at("Wall::convertDocumentWalls"), steps.at("plan::rebuildRooms"));
    EXPECT_LT(steps.at("Wall::convertBefore1370"), steps.at("Wall::updateAfterRead"));
}

TEST(AfterRead, TheWallRepairRunsForItsVersionRangeOnly)
{
    for (const int32_t version : {1283, 1284, 1348, 1349}) {
        auto document = readDocument();
        Steps steps;
        document->afterRead(version, false, nullptr);
        EXPECT_EQ(steps.ran("Wall::applyReadRepair"), version >= 1284 && version <= 1348) << version;
    }
}

TEST(AfterRead, AnUndoReadKeepsTheSnapshotRequestsAndAnInternalCopyKeepsItsFreeObjects)
{
    auto undone = readDocument();
    undone->setUnsavedChanges(4);
    undone->afterRead(1537, true, nullptr);
    EXPECT_FALSE(undone->isSnapshotRequestedAfterRead());
    EXPECT_EQ(undone->getUnsavedChanges(), 0);
    auto opened = readDocument();
    opened->afterRead(1537, false, nullptr);
    EXPECT_TRUE(opened->isSnapshotRequestedAfterRead());

    auto copy = readDocument();
    copy->setDocFlags(1);
    copy->getFloorPlan(1)->getFreeObjects().push_back(new FreePlanObject());
    Steps steps;
    copy->afterRead(1537, false, nullptr);
    EXPECT_FALSE(steps.ran("genPlanInfo::purgeSymbolDxfMap"));
    EXPECT_FALSE(steps.ran("Electrical::applyDefaultSettings"));
    EXPECT_EQ(copy->getFloorPlan(1)->getFreeObjects().size(), 1u);

    auto layout = readDocument();
    layout->setLayout(true);
    layout->getFloorPlan(1)->getFreeObjects().push_back(new FreePlanObject());
    Steps layoutSteps;
    layout->afterRead(1537, false, nullptr);
    EXPECT_FALSE(layoutSteps.ran("Electrical::applyDefaultSettings"));
    EXPECT_TRUE(layoutSteps.ran("genPlanInfo::purgeSymbolDxfMap"));
    EXPECT_TRUE(layout->getFloorPlan(1)->getFreeObjects().empty());
}

TEST(AfterRead, TheDocumentsUnitSystemHoldsDuringThePassOnly)
{
    UnitSystemGuard imperial(false);
    auto document = readDocument();
    document->getGenInfo()->setDisplayOption(genPlanInfo::kOptionMetric, true);
    int16_t metricDuringPass = -1;
    HookGuard<StepRecorder> recorder(setStepRecorder, [&](const std::string& step) {
        if (step == "plan::rebuildRooms") {
            metricDuringPass = gUseMetric;
        }
    });
    document->afterRead(1537, false, nullptr);
    EXPECT_EQ(metricDuringPass, 1);
    EXPECT_EQ(gUseMetric, 0);
}

TEST(AfterRead, MissingFilesShowTwentyNamesAndACount)
{
    std::vector<std::string> files;
    for (int i = 0; i < 23; ++i) {
        files.push_back("/plans/pictures/missing" + std::to_string(i) + ".jpg");
    }
    const std::string text = formatMissingFiles(files);
    EXPECT_NE(text.find("missing19.jpg\n"), std::string::npos);
    EXPECT_EQ(text.find("missing20.jpg"), std::string::npos);
    EXPECT_NE(text.find("Plus another 3 files."), std::string::npos);
    // Twenty names and the count, each on a line of its own.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
    EXPECT_EQ(formatMissingFiles({"a", "b"}), "a\nb\n");

    ReportWatch watch;
    // Only this test's files: pictures other tests looked for are forgotten.
    MissingFileSearch& search = getMissingFileSearch();
    search.clearFileCaches();
    for (const std::string& file : files) {
        search.addSkippedFile(file);
    }
    search.reportSkippedFiles();
    EXPECT_TRUE(search.getSkippedFiles().empty());
    ASSERT_EQ(watch.added().size(), 1u);
    EXPECT_EQ(watch.added().front().code, 272032321);
    EXPECT_NE(watch.added().front().text.find("Plus another 3 files."), std::string::npos);
}

TEST(AfterRead, OnlyFontsThatCannotBeDrawnAreReplaced)
{
    auto document = readDocument();
    picture& pictured = document->getFloorPlan(1)->getPicture();
    auto* windowsFace = new textObj(document.get());
    windowsFace->setFontFace("Arial");
    auto* unknownFace = new textObj(document.get());
    unknownFace->setFontFace("No Such Face Anywhere");
    pictured.addObject(windowsFace);
    pictured.addObject(unknownFace);
    document->substituteMissingFonts();
    EXPECT_EQ(windowsFace->getFontFace(), "Arial");
    EXPECT_EQ(unknownFace->getFontFace(), "Arial");

    auto* tahoma = new textObj(document.get());
    tahoma->setFontFace("Tahoma");
    pictured.addObject(tahoma);
    document->substituteMissingFonts();
    EXPECT_EQ(tahoma->getFontFace(), "Tahoma");
}

TEST(AfterRead, LayerSetsAreBroughtUpToDate)
{
    {
        auto document = readDocument();
        MainLayerGroup& group = document->getMainLayerGroup();
        group.renameSet("Default Set", "Renamed Set");
        ASSERT_EQ(group.findSet("Default Set"), nullptr);
        document->upgradeLayerSets(1537);
        EXPECT_NE(group.findSet("Default Set"), nullptr);
        EXPECT_NE(group.findSet(document->getLayerSetName(6)), nullptr);
    }
    {
        auto document = readDocument();
        MainLayerGroup& group = document->getMainLayerGroup();
        auto aerial = std::make_shared<layerSet>();
        aerial->setName("Aerial View");
        group.registerSet(aerial);
        document->upgradeLayerSets(1250);
        EXPECT_EQ(group.findSet("Aerial View"), nullptr);
        EXPECT_EQ(group.findSet("Aerial View Set"), aerial);
    }
    {
        auto document = readDocument();
        MainLayerGroup& group = document->getMainLayerGroup();
        auto aerial = std::make_shared<layerSet>();
        aerial->setName("Aerial View");
        group.registerSet(aerial);
        auto named = std::make_shared<layerSet>();
        named->setName("Aerial View Set");
        group.registerSet(named);
        document->upgradeLayerSets(1250);
        EXPECT_EQ(group.findSet("Aerial View"), aerial);
        EXPECT_EQ(group.findSet("Aerial View Set"), named);
    }
}

// A landing of three edges, each with its edge record.
landing* afterReadTriangleLanding()
{
    auto* step = new landing();
    const pvector sides[] = {pvector(Location2(0, 0), Location2(0, 10)), pvector(Location2(0, 10), Location2(10, 0)),
                             pvector(Location2(10, 0), Location2(0, 0))};
    step->setOutlineFromSegments(sides, 3);
    return step;
}

TEST(AfterRead, StairLinksSurviveOnlyWhenBothSidesNameEachOther)
{
    // The section names slot 2 at both ends; the landing at slot 1 names the
    // section's start: neither side is named back.
    picture floorPicture;
    auto* section = new stairSection();
    section->setStartLink(2);
    section->setEndLink(2);
    auto* stranger = afterReadTriangleLanding();
    stranger->getEdgeRecord(0)->sectionIndex = 0;
    stranger->getEdgeRecord(0)->sectionEnd = 0;
    stranger->getEdgeRecord(1)->sectionIndex = 40; // beyond the floor's objects
    floorPicture.addObject(section);
    floorPicture.addObject(stranger);
    pairStairsAndLandings(floorPicture);
    EXPECT_EQ(stranger->getEdgeRecord(0)->sectionIndex, -1);
    EXPECT_EQ(stranger->getEdgeRecord(1)->sectionIndex, -1);
    EXPECT_EQ(section->getStartLink(), -1);
    EXPECT_EQ(section->getEndLink(), -1);

    // The second section and the landing name each other; the first names a
    // slot without a landing, and a second edge naming the same end goes.
    picture twins;
    auto* first = new stairSection();
    first->setStartLink(9);
    auto* second = new stairSection();
    second->setEndLink(2);
    auto* top = afterReadTriangleLanding();
    top->getEdgeRecord(0)->sectionIndex = 1;
    top->getEdgeRecord(0)->sectionEnd = 1;
    top->getEdgeRecord(2)->sectionIndex = 1;
    top->getEdgeRecord(2)->sectionEnd = 1;
    twins.addObject(first);
    twins.addObject(second);
    twins.addObject(top);
    pairStairsAndLandings(twins);
    EXPECT_EQ(top->getEdgeRecord(0)->sectionIndex, 1);
    EXPECT_EQ(top->getEdgeRecord(2)->sectionIndex, -1);
    EXPECT_EQ(second->getEndLink(), 2);
    EXPECT_EQ(first->getStartLink(), -1);
}

TEST(AfterRead, FasciaIsBuiltOnceUntilInvalidatedAgain)
{
    auto document = readDocument();
    document->getGenInfo()->clearFasciaValid();
    Steps steps;
    const int32_t changes = document->getChangeCount();
    document->buildFasciaAndGutters();
    document->buildFasciaAndGutters();
    EXPECT_EQ(steps.count("Build Fascia and Gutters"), 1);
    EXPECT_EQ(document->getChangeCount(), changes + 1);
    document->invalidateFascia();
    document->buildFasciaAndGutters();
    EXPECT_EQ(steps.count("Build Fascia and Gutters"), 2);
}

// A floor with a room of type Kitchen labelled by a text.
struct LabelledRoom {
    std::unique_ptr<Document> document = readDocument();
    room* labelled = new room();
    textObj* label = new textObj(document.get());

    explicit LabelledRoom(const std::string& text)
    {
        document->getGenInfo()->setRoomLabelSuffix(" 12");
        labelled->setTypeDefaultName("Kitchen");
        labelled->setLabelId(40);
        label->setObjectId(40);
        label->setTextFlags(textObj::kRoomLabel);
        label->setText(text);
        auto& rooms = document->getFloorPlan(1)->getRooms();
        rooms.setAt(rooms.getFirstFree(), labelled);
        document->getFloorPlan(1)->getPicture().addObject(label);
    }
};

TEST(AfterRead, RoomsOfOldFilesTakeTheirNamesFromTheirLabels)
{
    LabelledRoom own("Kitchen 12 sq ft");
    own.document->adoptRoomNamesFromLabels(1527);
    EXPECT_FALSE(own.labelled->usesDefaultName());
    EXPECT_EQ(own.labelled->getOwnName(), "Kitchen");

    LabelledRoom byDefault("KITCHEN");
    byDefault.labelled->setUsesDefaultName(false);
    byDefault.document->adoptRoomNamesFromLabels(1527);
    EXPECT_TRUE(byDefault.labelled->usesDefaultName());

    LabelledRoom newer("Pantry");
    newer.document->adoptRoomNamesFromLabels(1528);
    EXPECT_TRUE(newer.labelled->usesDefaultName());
    EXPECT_EQ(newer.labelled->getOwnName(), "");

    LabelledRoom unlinked("Pantry");
    unlinked.labelled->setLabelId(-1);
    unlinked.document->adoptRoomNamesFromLabels(1000);
    EXPECT_EQ(unlinked.labelled->getOwnName(), "");
}

TEST(AfterRead, AnEmptyStairSectionGoesOnlyWithoutConnections)
{
    auto document = readDocument();
    plan& floor = *document->getFloorPlan(1);
    auto* linked = new stairSection();
    linked->deleteAllEdges();
    linked->setEndLink(3);
    auto* loose = new stairSection();
    loose->deleteAllEdges();
    floor.getPicture().addObject(linked);
    floor.getPicture().addObject(loose);
    document->cleanUpFloorObjects(1, &floor, kVersionNewest);
    EXPECT_EQ(floor.getPicture().getObjectList().getAt(0), linked);
    EXPECT_TRUE(linked->hasOptionBit(4));
    EXPECT_EQ(floor.getPicture().getObjectList().getAt(1), nullptr);

    auto* counted = new stairSection();
    counted->deleteAllEdges();
    floor.getPicture().addObject(counted);
    floor.removeEmptyStairSections();
    EXPECT_EQ(floor.getPicture().getObjectList().getAt(0), nullptr);
}

TEST(AfterRead, ADamagedDeviceTransformOfAnOldFileIsReset)
{
    Document document;
    const double scale = document.getDeviceTransform().getScaleX();
    devTrans damaged(400.0, 300.0, 4.0, 3.0);
    damaged.translate(-5.0, 0.0);
    ASSERT_LT(damaged.getDeviceRect().x0, 0.0);
    document.setDeviceTransform(damaged);
    document.checkDeviceTransform(1105);
    EXPECT_NE(document.getDeviceTransform().getScaleX(), scale);
    document.checkDeviceTransform(1104);
    EXPECT_EQ(document.getDeviceTransform().getScaleX(), scale);
}

TEST(AfterRead, TheDefaultMaterialsInUseGiveTheirImages)
{
    ReportWatch watch(true);
    Document bare;
    MaterialImageCollector none;
    bare.collectMaterialImages(none, 0);
    EXPECT_EQ(watch.count("mGenInfo != NULL"), 1);
    EXPECT_TRUE(none.getFiles().empty());

    auto document = readDocument();
    genPlanInfo& info = *document->getGenInfo();
    auto brick = std::make_shared<matDesc>();
    brick->setTexture("brick.jpg", false);
    auto stone = std::make_shared<matDesc>();
    stone->setTexture("stone.jpg", false);
    const int16_t brickNumber = info.addMatDesc(brick);
    info.addMatDesc(stone);
    for (int kind = 0; kind < genPlanInfo::kDefaultMaterialCount; ++kind) {
        info.setDefaultMaterialNumber(kind, genPlanInfo::kNoMaterial);
    }
    info.setDefaultMaterialNumber(3, brickNumber);
    MaterialImageCollector collector;
    document->collectMaterialImages(collector, 0);
    EXPECT_EQ(collector.getFiles(), (std::vector<std::string>{"brick.jpg"}));
}

TEST(AfterRead, HighestTopIsUnsetWithoutLandingsCounterTopsOrSlabs)
{
    auto document = readDocument();
    int32_t top = 0;
    EXPECT_FALSE(document->getFloorPlan(1)->highestTopAt(Location2(1, 1), top));
    EXPECT_EQ(top, -32766);
}

} // namespace
