// Plans to DXF drawings and back: the export context's entities and layers,
// the plan objects a drawing becomes on import, and the files refused.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/circle.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/GroupOwner.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "dwg/DWGDirectContext.h"
#include "dwg/DWGDirectToolkit.h"
#include "dwg/DxfExchange.h"
#include "host/DrawingDatabase.h"
#include "images/pictframe.h"
#include "images/sheetSetup.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "shell/TovelView.h"

using namespace DWGDirectToolkit;
namespace db = host::drawdb;
namespace fs = std::filesystem;

namespace {

std::string fixture(const char* name)
{
    return std::string(OLVARO_TEST_SOURCE_DIR) + "/dwg/data/" + name;
}

// A document with one plan at floor number 1 and a view on it. The document owns the plan, so
// `floor` is a borrowed pointer that is good for as long as the fixture lives. The view is
// declared after the document it points to and is therefore destroyed before it.
struct Floor {
    Floor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        view.setDocument(&document);
    }
    // Gives the plan's objects whose class is exactly T, in the order of the annotation list, so
    // that tests can index the result. The cast alone would also let classes derived from T
    // through, which would upset the counts; the typeid comparison keeps them out.
    template <class T>
    std::vector<T*> objects() const
    {
        std::vector<T*> found;
        for (lobject* object : floor->getAnnotationList()) {
            if (auto* typed = dynamic_cast<T*>(object); typed != nullptr && typeid(*typed) == typeid(T)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    // Looks up the object's layer id in the document's main layer group. The spec is used without
    // a null check, so the object must be on a layer that group holds.
    std::string layerName(const CADObject& object) const
    {
        LayerID id = 0;
        object.getLayerId(id);
        return document.getMainLayerGroupConst().getLayerSpecConst(id)->getName();
    }
    Document document;
    plan* floor = nullptr;
    TovelView view;
};

// An export context that draws into an empty in-memory database. Members are built in declaration
// order, so the toolkit exists when the context takes its address. The toolkit is given its
// database in the constructor body, before model space is chosen and before a test draws.
struct ContextDrawing {
    ContextDrawing() : context(nullptr, &toolkit)
    {
        toolkit.database = &database;
        toolkit.useModelSpace();
    }
    std::shared_ptr<db::BlockTableRecord> model() const
    {
        return db::cast<db::BlockTableRecord>(database.getModelSpaceId());
    }
    db::Database database;
    Toolkit toolkit;
    DWGDirectContext context;
};

// Compares both coordinates with a tolerance of 1e-9, as turned and scaled points are seldom
// exact; `what` names the point in a failure.
void expectNear(const Location2& actual, double x, double y, const char* what)
{
    EXPECT_NEAR(actual.x, x, 1e-9) << what;
    EXPECT_NEAR(actual.y, y, 1e-9) << what;
}

} // namespace

// Lengths are multiplied by unitScale on their way into the database: a line end at 10 is stored
// as 10 * 2.54 = 25.4. Text heights and radii go the same way.
TEST(DxfExportContext, DrawingBecomesEntitiesInDrawingUnits)
{
    ContextDrawing drawing;
    drawing.context.unitScale = 2.54;
    drawing.context.drawLine(Location2(0, 0), Location2(10, 0));
    drawing.context.drawFlatPolygon({Location2(0, 0), Location2(1, 0), Location2(1, 1)});
    drawing.context.drawArc(Location2(0, 0), 1.0, Location2(0, 1), Location2(1, 0), true);
    circleRecord disc;
    disc.centre = Location2(5, 5);
    // A negative radius is accepted and its sign dropped: 2.0 * 2.54 = 5.08 is what the circle
    // entity holds.
    disc.radius = -2.0;
    drawing.context.drawCircle(disc);
    textRecord text;
    text.position = Location2(1, 1);
    text.text = "Bath";
    text.size = 10.0;
    drawing.context.drawText(text);
    drawing.context.fillPolygon({Location2(0, 0), Location2(1, 0), Location2(1, 1)}, 1, 0, 0, rgbColor(), 0, 0, 0);

    const auto& entities = drawing.model()->entities();
    // Six drawing calls give five entities. This has to be an ASSERT, since the lines below index
    // the list up to 4.
    ASSERT_EQ(entities.size(), 5u) << "a fill adds nothing";
    EXPECT_EQ(drawing.context.getWrittenCount(), 5);
    const auto line = db::cast<db::DbLine>(entities[0]);
    EXPECT_DOUBLE_EQ(line->end.x, 25.4);
    const auto outline = db::cast<db::DbPolyline>(entities[1]);
    EXPECT_TRUE(outline->closed);
    EXPECT_EQ(outline->vertices.size(), 3u);
    const auto arc = db::cast<db::DbArc>(entities[2]);
    // Clockwise from the top to the right is counter-clockwise from the right.
    EXPECT_NEAR(arc->startAngle, 0.0, 1e-12);
    EXPECT_NEAR(arc->endAngle, M_PI / 2, 1e-12);
    EXPECT_DOUBLE_EQ(arc->radius, 2.54);
    EXPECT_DOUBLE_EQ(db::cast<db::DbCircle>(entities[3])->radius, 5.08);
    const auto label = db::cast<db::DbText>(entities[4]);
    EXPECT_EQ(label->text, "Bath");
    EXPECT_DOUBLE_EQ(label->height, 25.4);
    // Drawing the text also marks the caller's record as done.
    EXPECT_TRUE(text.done);
}

// Layer, colour and weight are state of the context: each entity takes the values current when it
// is drawn, and later changes leave earlier entities as they were. The two lines differ in how
// colour and weight are given but share one layer.
TEST(DxfExportContext, LayersColoursAndWeightsBecomeTheCurrentAttributes)
{
    ContextDrawing drawing;
    drawing.context.setLayerName("Walls, Exterior");
    drawing.context.setColor(rgbColor(10, 20, 30));
    drawing.context.setLineWeight(17);
    drawing.context.drawLine(Location2(0, 0), Location2(1, 0));
    drawing.context.setLayerName("Walls, Exterior");
    drawing.context.setColorByLayer(true);
    drawing.context.setLineWeightByLayer(true);
    drawing.context.drawLine(Location2(0, 0), Location2(2, 0));

    ASSERT_EQ(drawing.model()->entities().size(), 2u);
    const auto first = drawing.model()->entities()[0];
    // The comma and the space are each replaced by an underscore, hence two in a row.
    EXPECT_EQ(first->layer()->getName(), "Walls__Exterior");
    EXPECT_EQ(first->color().method(), db::ColorMethod::ByColor);
    EXPECT_EQ(first->color().rgb(), (db::RGB{10, 20, 30}));
    // 17 is no standard DXF line weight. It lies between 15 and 18 and goes to the nearer, 18.
    EXPECT_EQ(first->lineWeight(), 18);
    const auto second = drawing.model()->entities()[1];
    EXPECT_EQ(second->layer(), first->layer()) << "the layer is made once";
    EXPECT_EQ(second->color().method(), db::ColorMethod::ByLayer);
    // A weight of -1 is the DXF value for "by layer".
    EXPECT_EQ(second->lineWeight(), -1);
    // One record is the layer named above; had the second setLayerName made another, there would
    // be three.
    EXPECT_EQ(drawing.database.layers()->records().size(), 2u);
}

TEST(DxfExportContext, ALayerSelectionPutsEntitiesOnALayerOfTheLayersName)
{
    ContextDrawing drawing;
    testing_support::GroupOwner layers;
    layers.layer(12)->setName("Walls, Normal");
    layers.layer(12)->setColor(rgbColor(255, 0, 0));
    drawing.context.setLayerGroup(&layers.mGroup);
    {
        // The selection lasts as long as this object, which is why it has a name and a block of
        // its own: an unnamed temporary would be gone before the line is drawn.
        drawingContext::layerSelector selection(drawing.context, 12);
        drawing.context.drawLine(Location2(0, 0), Location2(1, 0));
    }
    drawing.context.drawLine(Location2(0, 0), Location2(2, 0));
    ASSERT_EQ(drawing.model()->entities().size(), 2u);
    const auto& walls = drawing.model()->entities()[0]->layer();
    EXPECT_EQ(walls->getName(), "Walls__Normal");
    // Index 1 is red in the DXF colour table, matching the (255, 0, 0) set on layer 12.
    EXPECT_EQ(walls->color.colorIndex(), 1) << "the layer's colour";
    EXPECT_NE(drawing.model()->entities()[1]->layer(), walls) << "the selection ended";
}

// The file format holds standard weights only, so a weight that had to be changed is also written
// as extended data, from which the first value can be recovered. The test goes through a real
// file, so writer and reader are both covered.
TEST(DxfExportContext, AnUnmatchedWeightTravelsInTheFileAsExtendedData)
{
    ContextDrawing drawing;
    drawing.context.setLineWeight(7);
    drawing.context.drawLine(Location2(0, 0), Location2(1, 0));
    drawing.context.setLineWeight(13);
    drawing.context.drawLine(Location2(0, 0), Location2(2, 0));
    const fs::path folder = testing_support::makeTempFolder("dxf-weights");
    const std::string path = (folder / "weights.dxf").string();
    ASSERT_TRUE(db::writeDxfFile(drawing.database, path));

    db::Database read(false);
    ASSERT_TRUE(db::readDxfFile(path, read).ok());
    // Extended data belongs to an application name, and DXF wants that name registered in the
    // drawing, so the registration must survive the file as well.
    EXPECT_NE(read.regApps()->getAt("TOVELQUM-LNWT"), nullptr);
    const auto& entities = db::cast<db::BlockTableRecord>(read.getModelSpaceId())->entities();
    ASSERT_EQ(entities.size(), 2u);
    struct Expected {
        int16_t lineWeight;
        int16_t kept;
    };
    // 7 is as far from 5 as from 9 and goes to the lower one, with the 7 kept beside it. The -1 is
    // this table's own mark for "no extended data", not a weight.
    const Expected expected[] = {{5, 7}, {13, -1}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(entities[i]->lineWeight(), expected[i].lineWeight) << i;
        const auto chain = entities[i]->xData("TOVELQUM-LNWT");
        if (expected[i].kept < 0) {
            EXPECT_EQ(chain, nullptr) << "13 is a standard weight";
        } else {
            ASSERT_NE(chain, nullptr);
            // The kept weight is in the second item of the chain, so both items are checked before
            // the value is read.
            ASSERT_NE(chain->next(), nullptr);
            EXPECT_EQ(chain->next()->getInt16(), expected[i].kept);
        }
    }
}

// Without a toolkit, drawing is reported and otherwise does nothing. The watch starts after the
// context is built, so its two reports come from getToolkit and drawLine.
TEST(DxfExportContext, AContextWithoutToolkitReportsTheMissingToolkit)
{
    DWGDirectContext context(nullptr);
    testing_support::ReportWatch watch;
    EXPECT_EQ(context.getToolkit(), nullptr);
    context.drawLine(Location2(0, 0), Location2(1, 1));
    EXPECT_EQ(watch.count("toolkit != NULL"), 2);
    // Letters, '$', '-' and '_' stay, while the space and the dot become underscores. The
    // replacement works byte by byte: the last character is two bytes in UTF-8 and so gives two
    // underscores.
    EXPECT_EQ(symbolTableName("a b.c$d-e_f\xC3\xA9"), "a_b_c$d-e_f__");
}

TEST(DxfExportContext, EntitiesTheDrawingRefusesAreCounted)
{
    ContextDrawing drawing;
    // The database has no block of this name, so the line has nowhere to go. It must then count as
    // refused and not as written.
    drawing.toolkit.currentBlockName = "Gone";
    testing_support::ReportWatch watch;
    drawing.context.drawLine(Location2(0, 0), Location2(1, 1));
    EXPECT_EQ(drawing.context.getRefusedCount(), 1);
    EXPECT_EQ(drawing.context.getWrittenCount(), 0);
}

TEST(DxfExport, APlansLinesAreWrittenInTheChosenUnit)
{
    Floor floor;
    floor.floor->addObject(new Line(pvector(Location2(0, 0), Location2(120, 0))));
    floor.floor->addObject(new Line(pvector(Location2(120, 0), Location2(120, 60))));
    const fs::path folder = testing_support::makeTempFolder("dxf-export");
    const std::string path = (folder / "plan.dxf").string();
    const DxfExportReport report = exportPlanToDxf(floor.view, *floor.floor, path);
    ASSERT_TRUE(report.written);
    // A lower bound, as this test is about the lines; the loop below picks them out of whatever
    // else the file holds.
    EXPECT_GE(report.entities, 2);
    EXPECT_EQ(report.refused, 0);

    db::Database read(false);
    ASSERT_TRUE(db::readDxfFile(path, read).ok());
    std::vector<std::pair<double, double>> ends;
    for (const auto& entity : db::cast<db::BlockTableRecord>(read.getModelSpaceId())->entities()) {
        if (const auto line = std::dynamic_pointer_cast<db::DbLine>(entity)) {
            ends.emplace_back(line->end.x, line->end.y);
        }
    }
    // The expected scale is taken from the unit the file itself declares, so the test holds
    // whichever unit the export chooses. If that is feet, the ends 120 and 60 are stored as 10 and
    // 5.
    const double scale = drawingUnitScale(false, unitNameOfInsUnits(read.insUnits));
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(ends[0].first, 120 * scale, 1e-9);
    EXPECT_NEAR(ends[1].second, 60 * scale, 1e-9);
}

// The sheet boundary the plan shows is where the paper lies, no part of the
// drawing: the export holds the plan's lines only.
TEST(DxfExport, TheShownSheetBoundaryIsNotWritten)
{
    Floor floor;
    sheetSetup& setup = floor.floor->getSheetSetup();
    setup.setPaperWidth(8.5);
    setup.setPaperHeight(11.0);
    setup.setDrawingScale(1.0 / 48.0);
    setup.setShowsSheet(true);
    // The frame is fitted from the setup, so paper size, scale and visibility have to be set
    // before this call.
    floor.floor->fitPictureFrame(setup);
    const pictframe* frame = floor.floor->getPicture().findSheetFrame();
    ASSERT_NE(frame, nullptr);
    // With a hidden frame the export would leave it out anyway and the test would prove nothing.
    ASSERT_FALSE(frame->neverDisplayed()) << "the boundary is shown";
    floor.floor->addObject(new Line(pvector(Location2(0, 0), Location2(120, 0))));
    const fs::path folder = testing_support::makeTempFolder("dxf-export-sheet");
    const std::string path = (folder / "plan.dxf").string();
    // Started after the plan is prepared, so that it counts reports of the export alone.
    testing_support::ReportWatch watch;
    const DxfExportReport report = exportPlanToDxf(floor.view, *floor.floor, path);
    ASSERT_TRUE(report.written);
    EXPECT_EQ(report.entities, 1);
    EXPECT_EQ(watch.count("Assertion failed"), 0) << "the export reports a failed check";

    db::Database read(false);
    ASSERT_TRUE(db::readDxfFile(path, read).ok());
    const auto entities = db::cast<db::BlockTableRecord>(read.getModelSpaceId())->entities();
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<db::DbLine>(entities.front()), nullptr);
    EXPECT_NE(floor.floor->getPicture().findSheetFrame(), nullptr) << "the plan keeps its boundary";
}

// Plan units are inches, or centimetres in a metric plan: one inch is 1/12 ft and one centimetre
// 10 mm. An unknown name scales by 1, leaving lengths as they are. The codes are those of the DXF
// header variable INSUNITS, where 0 means no unit, as for an area unit; an unknown code gives an
// empty name.
TEST(DxfExchangeUnits, UnitNamesScalesAndCodes)
{
    EXPECT_DOUBLE_EQ(drawingUnitScale(false, "ft"), 1.0 / 12.0);
    EXPECT_NEAR(drawingUnitScale(true, "mm"), 10.0, 1e-12);
    EXPECT_DOUBLE_EQ(drawingUnitScale(false, "furlong"), 1.0);
    EXPECT_EQ(insUnitsOf("in"), 1);
    EXPECT_EQ(insUnitsOf("m"), 6);
    EXPECT_EQ(insUnitsOf("sq m"), 0);
    EXPECT_EQ(unitNameOfInsUnits(4), "mm");
    EXPECT_EQ(unitNameOfInsUnits(99), "");
}

TEST(DxfImport, ADrawingBecomesCadObjectsOnLayersOfItsNames)
{
    Floor floor;
    const DxfImportReport report = importDxfIntoPlan(fixture("drawing.dxf"), *floor.floor);
    ASSERT_TRUE(report.ok()) << static_cast<int>(report.problem);
    // Two lines, an arc, a circle, a polyline and the block's line and circle.
    EXPECT_EQ(report.objects, 7);
    EXPECT_FALSE(report.limited);

    const auto lines = floor.objects<Line>();
    // Two lines of the drawing itself and one out of the block, in that order; the indices below
    // rely on it.
    ASSERT_EQ(lines.size(), 3u);
    expectNear(lines[0]->getPvector().getEndPoint(ENDV), 100, 0, "first line");
    EXPECT_EQ(floor.layerName(*lines[0]), "Survey");
    // Colour 256 is the layer's (red), 5 blue.
    EXPECT_EQ(lines[0]->getByLayerColor().colour, rgbColor(255, 0, 0));
    EXPECT_EQ(lines[1]->getByLayerColor().colour, rgbColor(0, 0, 255));
    // The block's line on layer "0" takes the reference's layer, turned a
    // quarter round the insertion point.
    EXPECT_EQ(floor.layerName(*lines[2]), "Trees");
    // Taken about (300, 300), a counter-clockwise quarter turn brings (295, 300) to (300, 295) and
    // (305, 300) to (300, 305).
    expectNear(lines[2]->getPvector().getStart(), 300, 295, "block line start");
    expectNear(lines[2]->getPvector().getEndPoint(ENDV), 300, 305, "block line end");

    const auto arcs = floor.objects<cirArc>();
    ASSERT_EQ(arcs.size(), 1u);
    // From (70, 50) to (50, 70) is a counter-clockwise quarter of a circle of radius 20 round (50,
    // 50), so the direction of the arc is checked along with its ends.
    expectNear(arcs[0]->getPvector().getStart(), 70, 50, "arc start");
    expectNear(arcs[0]->getPvector().getEndPoint(ENDV), 50, 70, "arc end");

    const auto circles = floor.objects<circle>();
    ASSERT_EQ(circles.size(), 2u);
    expectNear(circles[0]->getCenter(), 200, 100, "circle");
    EXPECT_NEAR(circles[0]->getRadius(), 15, 1e-9);
    EXPECT_EQ(circles[0]->getByLayerColor().colour, rgbColor(255, 170, 170));
    expectNear(circles[1]->getCenter(), 300, 300, "block circle");

    const auto outlines = floor.objects<polyLine>();
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_TRUE(outlines[0]->isClosed());
    EXPECT_EQ(outlines[0]->getEdges().size(), 4u);
    EXPECT_EQ(floor.layerName(*outlines[0]), "Survey");

    // The layers are new plan layers that show.
    const auto set = floor.document.getMainLayerGroup().getOwnSet();
    // Counting the matches, not just finding them, shows that a name used by several entities does
    // not make several layers.
    int named = 0;
    for (const auto& [id, spec] : set->getSpecs()) {
        if (spec->getName() == "Survey" || spec->getName() == "Trees") {
            ++named;
            EXPECT_TRUE(spec->getDisplayedBit()) << spec->getName();
        }
    }
    EXPECT_EQ(named, 2);
}

// Following such a reference without a check would never end. The import must drop it, count it as
// skipped and still succeed.
TEST(DxfImport, ABlockInsertingItselfIsPassedOver)
{
    Floor floor;
    const DxfImportReport report = importDxfIntoPlan(fixture("selfinsert.dxf"), *floor.floor);
    ASSERT_TRUE(report.ok());
    // The model line and the block's own line once; its self reference goes.
    EXPECT_EQ(report.objects, 2);
    EXPECT_GE(report.skipped, 1);
}

TEST(DxfImport, BlocksThatMultiplyStopAtTheObjectLimit)
{
    // Each block inserts the next twice: a million lines from a small file.
    db::Database drawing;
    // Blocks B0 to B19 hold two references each and B20 a single line, so one reference to B0
    // expands to 2^20 = 1,048,576 lines.
    for (int level = 0; level <= 20; ++level) {
        auto block = std::make_shared<db::BlockTableRecord>();
        block->setName("B" + std::to_string(level));
        drawing.blocks()->add(block);
        if (level == 20) {
            auto line = std::make_shared<db::DbLine>();
            line->end = {1, 0, 0};
            block->appendOdDbEntity(line);
            continue;
        }
        for (int copy = 0; copy < 2; ++copy) {
            auto insert = std::make_shared<db::DbBlockReference>();
            // References go by name, so a block may name the next one before that has been added.
            insert->blockName = "B" + std::to_string(level + 1);
            insert->position = {double(copy), 0, 0};
            block->appendOdDbEntity(insert);
        }
    }
    auto top = std::make_shared<db::DbBlockReference>();
    top->blockName = "B0";
    db::cast<db::BlockTableRecord>(drawing.getModelSpaceId())->appendOdDbEntity(top);
    const fs::path folder = testing_support::makeTempFolder("dxf-fanout");
    const std::string path = (folder / "fanout.dxf").string();
    ASSERT_TRUE(db::writeDxfFile(drawing, path));

    Floor floor;
    // The last argument is the object limit. Reaching it is no failure: the import stays ok, keeps
    // the first 1000 objects and sets `limited` so that the caller can tell the drawing is
    // incomplete.
    const DxfImportReport report = importDxfIntoPlan(path, *floor.floor, 1000);
    ASSERT_TRUE(report.ok());
    EXPECT_EQ(report.objects, 1000);
    EXPECT_GT(report.skipped, 0);
    EXPECT_TRUE(report.limited);
    // The plan started empty, so its own list confirms the number in the report.
    EXPECT_EQ(floor.floor->getAnnotationList().size(), 1000u);
}

// Each refused file has its own problem code and a text to show for it. A file cut short matters
// most here, as part of it can be read: none of that part may reach the plan.
TEST(DxfImport, RefusedFilesAddNothing)
{
    struct Case {
        const char* file;
        db::DxfReadProblem problem;
    };
    for (const Case c : {Case{"binary.dxf", db::DxfReadProblem::binary}, Case{"cut.dxf", db::DxfReadProblem::truncated},
                         Case{"plan.dwg", db::DxfReadProblem::dwg}}) {
        Floor floor;
        const size_t before = floor.floor->getAnnotationList().size();
        const DxfImportReport report = importDxfIntoPlan(fixture(c.file), *floor.floor);
        EXPECT_EQ(report.problem, c.problem) << c.file;
        EXPECT_EQ(report.objects, 0) << c.file;
        EXPECT_EQ(floor.floor->getAnnotationList().size(), before) << c.file;
        EXPECT_FALSE(dxfReadProblemText(report.problem).empty());
    }
}
