// The DWG wrapper over the drawing database: its errors, its object and
// entity wrappers, the geometry of its dimension entities, colours,
// lineweights and extended data.
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "dwg/DWGDirectToolkit.h"
#include "dwg/DWGDirectToolkitException.h"
#include "dwg/DWGDirectToolkitHelpers.h"
#include "dwg/DwgColors.h"
#include "dwg/DwgConstants.h"
#include "host/DrawingDatabase.h"

using namespace DWGDirectToolkit;
namespace db = host::drawdb;
using testing_support::ReportWatch;

namespace {

void expectPoint(const Point3d& actual, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(actual.x, x, 1e-12) << what;
    EXPECT_NEAR(actual.y, y, 1e-12) << what;
    EXPECT_NEAR(actual.z, z, 1e-12) << what;
}

// The code of the wrapper error the call throws, or 0 when it throws none.
template <class Call>
int32_t thrownCode(Call call)
{
    try {
        call();
    } catch (const Exception& error) {
        return error.code;
    }
    return 0;
}

std::shared_ptr<db::DbLine> newLine()
{
    return db::cast<db::DbLine>(db::createObject(db::DbLine::kClassName));
}

// The extended-data values of the entity under the application, as
// (group code, value) pairs; the 1001 value is the chain's first.
std::vector<std::pair<int, std::string>> xDataOf(const db::DbObject& object, const std::string& application)
{
    std::vector<std::pair<int, std::string>> values;
    for (auto buffer = object.xData(application); buffer != nullptr; buffer = buffer->next()) {
        values.emplace_back(buffer->restype(), buffer->restype() == 1070 ? std::to_string(buffer->getInt16())
                                                                         : buffer->getString());
    }
    return values;
}

} // namespace

// --- Errors -------------------------------------------------------------------

TEST(DwgErrors, CodesCarryTheirMessageAndOutsideCodesKeepTheirValue)
{
    struct Case {
        int32_t code;
        const char* message;
    };
    const Case cases[] = {
        {0, "Unknown Error"},
        {-1, "Unknown Error"},
        {26, "Unknown Error"},
        {1, "No database."},
        {5, "Can't find table record."},
        {13, "Can't obtain model space block from database."},
        {24, "MText entities are not supported in this version of AutoCAD."},
        {25, "DWGDirect error."},
    };
    for (const Case& c : cases) {
        const Exception error(c.code);
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.message, c.message) << c.code;
        const Exception copy(error);
        EXPECT_EQ(copy.code, c.code);
        EXPECT_EQ(copy.message, c.message);
    }
}

// --- Objects and entities ----------------------------------------------------------

TEST(DwgObjects, WrappersCheckTheClassAndRefuseAnEmptyReference)
{
    // An entity wrapper over a layer record names both classes.
    auto layer = std::make_shared<db::LayerTableRecord>();
    try {
        Entity entity(layer);
        FAIL() << "a layer record is no entity";
    } catch (const db::WrongClassError& error) {
        EXPECT_EQ(error.objectClass(), "AcDbLayerTableRecord");
        EXPECT_EQ(error.wantedClass(), "AcDbEntity");
    }
    EXPECT_THROW(AlignedDimension dimension(newLine()), db::WrongClassError);

    ReportWatch watch;
    DBObject empty(nullptr);
    EXPECT_EQ(watch.count("!libObjectPtr.isNull()"), 1);
    EXPECT_EQ(thrownCode([&] { empty.object(); }), 2);
    EXPECT_EQ(thrownCode([&] { empty.setXDataInt16(kXDataLineWeight, 3); }), 2);
}

TEST(DwgObjects, ADimensionClassWithoutDescriptorRaisesResult253)
{
    const db::ClassFactory saved = db::setClassDescriptor(db::DbAlignedDimension::kClassName, nullptr);
    try {
        AlignedDimension::create();
        ADD_FAILURE() << "no descriptor, no dimension";
    } catch (const db::ToolkitError& error) {
        EXPECT_EQ(error.resultCode(), 253);
    }
    db::setClassDescriptor(db::DbAlignedDimension::kClassName, saved);
    EXPECT_NE(AlignedDimension::create(), nullptr);
    EXPECT_EQ(AlignedDimension::create()->database(), nullptr);
}

// --- Geometry ------------------------------------------------------------------------

TEST(DwgGeometry, AlignedDimensionLineRunsThroughTheDimensionLinePoint)
{
    struct Case {
        double pointY;
        double lineY;
    };
    for (const Case c : {Case{5.0, 5.0}, Case{-5.0, -5.0}}) {
        AlignedDimension dimension(AlignedDimension::create());
        dimension.setXLine1Point({0, 0, 0});
        dimension.setXLine2Point({10, 0, 0});
        dimension.setDimLinePoint({3, c.pointY, 0});
        const Segment3d line = dimension.dimensionLine();
        expectPoint(line.start, 0, c.lineY, 0, "first end");
        expectPoint(line.end, 10, c.lineY, 0, "second end");
    }
}

TEST(DwgGeometry, RotatedDimensionMeasuresAlongItsRotation)
{
    RotatedDimension dimension(RotatedDimension::create());
    dimension.setXLine1Point({0, 0, 0});
    dimension.setXLine2Point({10, 10, 0});
    dimension.setRotation(0.0);
    const Segment3d measured = dimension.measuredLine();
    expectPoint(measured.start, 0, 0, 0, "start");
    expectPoint(measured.end, 10, 0, 0, "end");
    // A quarter turn measures the rise instead.
    dimension.setRotation(M_PI / 2);
    expectPoint(dimension.measuredLine().end, 0, 10, 0, "quarter turn");
}

TEST(DwgGeometry, ExtensionValuesScaleByDimscaleAboveZeroOnly)
{
    struct Case {
        double scale;
        double beyond;
        double offset;
    };
    for (const Case c : {Case{0.0, 0.18, 0.0625}, Case{2.0, 0.36, 0.125}, Case{-1.0, 0.18, 0.0625}}) {
        AlignedDimension dimension(AlignedDimension::create());
        DimensionOverrides overrides;
        overrides.extensionBeyond = 0.18;
        overrides.extensionOffset = 0.0625;
        dimension.applyOverrides(overrides);
        db::cast<db::DbDimension>(dimension.object())->setDimensionVariable("DIMSCALE", c.scale);
        EXPECT_DOUBLE_EQ(dimension.scaledExtensionBeyond(), c.beyond) << c.scale;
        EXPECT_DOUBLE_EQ(dimension.scaledExtensionOffset(), c.offset) << c.scale;
    }
}

TEST(DwgGeometry, ExtensionLinesRunFromOffsetToBeyondTheDimensionLine)
{
    AlignedDimension dimension(AlignedDimension::create());
    dimension.setXLine1Point({0, 0, 0});
    dimension.setXLine2Point({10, 0, 0});
    dimension.setDimLinePoint({3, 5, 0});
    DimensionOverrides overrides;
    overrides.extensionBeyond = 0.5;
    overrides.extensionOffset = 0.25;
    dimension.applyOverrides(overrides);
    const Segment3d first = dimension.extensionLine1();
    expectPoint(first.start, 0, 0.25, 0, "offset from the measured point");
    expectPoint(first.end, 0, 5.5, 0, "beyond the dimension line");
    expectPoint(dimension.extensionLine2().end, 10, 5.5, 0, "second line");
}

TEST(DwgGeometry, AngularDimensionArcEndsRadiusAndInside)
{
    Angular3PtDimension dimension(Angular3PtDimension::create());
    dimension.setCenterPoint({0, 0, 0});
    dimension.setXLine1Point({1, 0, 0});
    dimension.setXLine2Point({0, 1, 0});
    dimension.setArcPoint({2, 2, 0});
    const double r = 2.0 * std::sqrt(2.0);
    EXPECT_DOUBLE_EQ(dimension.radius(), r);
    const Segment3d ends = dimension.dimensionArcEnds();
    expectPoint(ends.start, r, 0, 0, "first arc end");
    expectPoint(ends.end, 0, r, 0, "second arc end");
    EXPECT_FALSE(dimension.isArcPointOutside());
    // The arc point on the far side lies outside the angle.
    dimension.setArcPoint({-2, -2, 0});
    EXPECT_TRUE(dimension.isArcPointOutside());
}

TEST(DwgGeometry, AngleToAndMovePointToward)
{
    const Segment3d vertical({0, 0, 0}, {0, 5, 0});
    const Segment3d horizontal({0, 0, 0}, {5, 0, 0});
    EXPECT_NEAR(std::fabs(vertical.angleTo(horizontal)), M_PI / 2, 1e-9);
    EXPECT_DOUBLE_EQ(horizontal.angleTo(Segment3d({0, 3, 0}, {7, 3, 0})), 0.0);

    const Segment3d polar({1, 1, 2}, M_PI / 2, 3.0);
    expectPoint(polar.end, 1, 4, 2, "from angle and length");

    Point3d point(1, 1, 1);
    movePointToward(point, Point3d(1, 1, 1), 5.0);
    expectPoint(point, 1, 1, 1, "target on the point");
    movePointToward(point, Point3d(1, 5, 1), -2.0);
    expectPoint(point, 1, -1, 1, "moved away");
}

// --- Colours and lineweights -----------------------------------------------------------

TEST(DwgColors, PaletteRowsAndTheNearestIndex)
{
    struct Row {
        int index;
        rgbColor colour;
    };
    const Row rows[] = {{0, {0, 0, 0}},         {7, {0, 0, 0}},         {10, {255, 0, 0}},
                        {11, {255, 170, 170}},  {12, {189, 0, 0}},      {20, {255, 63, 0}},
                        {45, {129, 118, 86}},   {171, {170, 170, 255}}, {249, {79, 53, 59}},
                        {250, {51, 51, 51}},    {251, {80, 80, 80}},    {252, {105, 105, 105}},
                        {253, {130, 130, 130}}, {254, {190, 190, 190}}, {255, {255, 255, 255}}};
    for (const Row& row : rows) {
        EXPECT_EQ(AciPalette[static_cast<size_t>(row.index)], row.colour) << row.index;
    }
    // Red is index 1 and 10 alike: the lower wins.
    EXPECT_EQ(db::lookUpACI(255, 0, 0), 1);
    EXPECT_EQ(db::lookUpACI(250, 172, 168), 11);
}

TEST(DwgColors, BlackWithTheIndexFlagIsSevenWithoutItATrueColour)
{
    const db::Color indexed = toolkitColor(rgbColor(0, 0, 0), true);
    EXPECT_EQ(indexed.method(), db::ColorMethod::ByAci);
    EXPECT_EQ(indexed.colorIndex(), 7);
    const db::Color trueColour = toolkitColor(rgbColor(0, 0, 0), false);
    EXPECT_EQ(trueColour.method(), db::ColorMethod::ByColor);
    EXPECT_EQ(trueColour.rgb(), (db::RGB{0, 0, 0}));
    EXPECT_EQ(toolkitColor(rgbColor(189, 0, 0), true).colorIndex(), 12);
}

TEST(DwgColors, LineWeightsTakeTheNearestStandardAndKeepOthersInExtendedData)
{
    struct Case {
        uint16_t weight;
        int16_t lineWeight;
        bool extended;
    };
    const Case cases[] = {{25, 25, false}, {7, 5, true},    {11, 9, true}, {16, 15, true},
                          {17, 18, true},  {1, 0, false},   {0, 0, true},  {300, 211, true}};
    for (const Case& c : cases) {
        db::Database drawing;
        auto line = newLine();
        db::cast<db::BlockTableRecord>(drawing.getModelSpaceId())->appendOdDbEntity(line);
        Entity entity(line);
        LineWeightSetting setting;
        setting.weight = c.weight;
        entity.setLineWeight(setting);
        EXPECT_EQ(line->lineWeight(), c.lineWeight) << c.weight;
        const auto values = xDataOf(*line, kXDataLineWeight);
        if (c.extended) {
            ASSERT_EQ(values.size(), 2u) << c.weight;
            EXPECT_EQ(values[1], (std::pair<int, std::string>{1070, std::to_string(c.weight)}));
        } else {
            EXPECT_TRUE(values.empty()) << c.weight;
        }
    }
}

TEST(DwgColors, ByLayerAndByBlockTogetherGiveByBlockColourButByLayerWeight)
{
    auto line = newLine();
    Entity entity(line);
    ColorSetting colour;
    colour.byLayer = true;
    colour.byBlock = true;
    entity.setColor(colour, true);
    LineWeightSetting weight;
    weight.byLayer = true;
    weight.byBlock = true;
    entity.setLineWeight(weight);
    EXPECT_EQ(static_cast<int>(line->color().method()), 193);
    EXPECT_EQ(line->lineWeight(), -1);
    weight.byLayer = false;
    entity.setLineWeight(weight);
    EXPECT_EQ(line->lineWeight(), -2);
    colour.byBlock = false;
    entity.setColor(colour, true);
    EXPECT_EQ(static_cast<int>(line->color().method()), 192);
}

// --- Extended data ------------------------------------------------------------------------

TEST(DwgXData, SecondValueReplacesTheFirstAndTheNameIsRegisteredOnce)
{
    db::Database drawing;
    auto line = newLine();
    db::cast<db::BlockTableRecord>(drawing.getModelSpaceId())->appendOdDbEntity(line);
    const size_t applications = drawing.regApps()->records().size();
    Entity entity(line);
    entity.setXDataInt16(kXDataLineWeight, 7);
    entity.setXDataInt16(kXDataLineWeight, 13);
    const std::vector<std::pair<int, std::string>> expected = {{1001, "TOVELQUM-LNWT"}, {1070, "13"}};
    EXPECT_EQ(xDataOf(*line, kXDataLineWeight), expected);
    EXPECT_EQ(line->xDataChains().size(), 1u);
    EXPECT_EQ(drawing.regApps()->records().size(), applications + 1);
    EXPECT_NE(drawing.regApps()->getAt("TOVELQUM-LNWT"), nullptr);

    // Further values after the name go.
    auto chain = db::ResBuf::newRb(1001);
    chain->setString(kXDataLineWeight);
    chain->setNext(makeInt16Buffer(1070, 1));
    chain->next()->setNext(makeInt16Buffer(1070, 2));
    line->setXData(chain);
    entity.setXDataInt16(kXDataLineWeight, 3);
    const std::vector<std::pair<int, std::string>> replaced = {{1001, "TOVELQUM-LNWT"}, {1070, "3"}};
    EXPECT_EQ(xDataOf(*line, kXDataLineWeight), replaced);
}

TEST(DwgXData, AnObjectOutsideADrawingAndAnEmptyChainHolder)
{
    auto line = newLine();
    Entity entity(line);
    entity.setXDataInt16(kXDataLineWeight, 9);
    EXPECT_TRUE(line->xDataChains().empty());

    XDataChain empty;
    EXPECT_EQ(thrownCode([&] { empty.chain(); }), 4);
    EXPECT_FALSE(empty.appendInt16(3));
}

// --- Toolkit ------------------------------------------------------------------------------

namespace {

struct Drawing {
    explicit Drawing(bool withDefaults = true) : database(withDefaults)
    {
        toolkit.database = &database;
        if (withDefaults) {
            toolkit.useModelSpace();
        }
    }
    std::shared_ptr<db::BlockTableRecord> model() const
    {
        return db::cast<db::BlockTableRecord>(database.getModelSpaceId());
    }
    db::Database database;
    Toolkit toolkit;
};

} // namespace

TEST(DwgToolkit, AnEmptyCurrentLayerPutsTheEntityOnLayerZero)
{
    Drawing drawing;
    auto line = newLine();
    EXPECT_TRUE(drawing.toolkit.appendEntity(Entity(line)));
    ASSERT_NE(line->layer(), nullptr);
    EXPECT_EQ(line->layer()->getName(), "0");
    EXPECT_EQ(drawing.toolkit.getCurrentLayerName(), "0");
    EXPECT_EQ(line->ownerBlock(), drawing.model().get());
    EXPECT_EQ(drawing.model()->entities().size(), 1u);

    // Without layer "0" the append fails with code 5.
    Drawing bare(false);
    auto model = std::make_shared<db::BlockTableRecord>();
    model->setName(db::Database::kModelSpace);
    bare.database.blocks()->add(model);
    bare.toolkit.useModelSpace();
    EXPECT_EQ(thrownCode([&] { bare.toolkit.appendEntity(Entity(newLine())); }), 5);
    EXPECT_TRUE(model->entities().empty());
}

TEST(DwgToolkit, PendingLayerNamesLoseTheNameInForce)
{
    Drawing drawing;
    auto walls = std::make_shared<db::LayerTableRecord>();
    walls->setName("Walls");
    drawing.database.layers()->add(walls);
    drawing.toolkit.pendingLayerNames = {"Walls", "Doors"};
    drawing.toolkit.currentLayerName = "Walls";
    drawing.toolkit.appendEntity(Entity(newLine()));
    EXPECT_EQ(drawing.toolkit.pendingLayerNames, (std::set<std::string>{"Doors"}));
}

TEST(DwgToolkit, ByLayerLinetypeIsMadeOnceAndReused)
{
    db::Database database(true, false);
    Toolkit toolkit;
    toolkit.database = &database;
    toolkit.useModelSpace();
    toolkit.currentLinetypeName = kByLayerLinetype;
    EXPECT_TRUE(database.linetypes()->records().empty());
    auto first = newLine();
    auto second = newLine();
    toolkit.appendEntity(Entity(first));
    toolkit.appendEntity(Entity(second));
    ASSERT_EQ(database.linetypes()->records().size(), 1u);
    EXPECT_EQ(database.linetypes()->records()[0]->getName(), "ByLayer");
    EXPECT_EQ(first->linetype(), second->linetype());
    toolkit.currentLinetypeName = kByBlockLinetype;
    toolkit.appendEntity(Entity(newLine()));
    EXPECT_EQ(database.linetypes()->records().size(), 2u);
    toolkit.currentLinetypeName = "Dashed";
    EXPECT_EQ(thrownCode([&] { toolkit.appendEntity(Entity(newLine())); }), 5);
}

TEST(DwgToolkit, AMissingCurrentBlockIsReportedAndTheEntityLeftOut)
{
    Drawing drawing;
    drawing.toolkit.currentBlockName = "NoSuchBlock";
    drawing.toolkit.color.colour = rgbColor(255, 0, 0);
    drawing.toolkit.useColorIndex = true;
    auto line = newLine();
    ReportWatch watch;
    EXPECT_FALSE(drawing.toolkit.appendEntity(Entity(line)));
    EXPECT_EQ(watch.count("Assertion failed:  false"), 1);
    EXPECT_EQ(line->ownerBlock(), nullptr);
    EXPECT_EQ(line->layer()->getName(), "0");
    EXPECT_EQ(line->color().colorIndex(), 1);
    EXPECT_TRUE(drawing.model()->entities().empty());
}

TEST(DwgToolkit, ANullDatabaseThrowsCodeOneBeforeTouchingTheEntity)
{
    Toolkit toolkit;
    auto line = newLine();
    EXPECT_EQ(thrownCode([&] { toolkit.appendEntity(Entity(line)); }), 1);
    EXPECT_EQ(line->layer(), nullptr);
    EXPECT_EQ(thrownCode([&] { toolkit.getLayerTable(); }), 1);
    EXPECT_EQ(thrownCode([&] { toolkit.getBlockTable(); }), 1);
    EXPECT_EQ(thrownCode([&] { toolkit.getDimStyleTable(); }), 1);
    EXPECT_EQ(thrownCode([&] { toolkit.getLinetypeTable(); }), 1);
    EXPECT_EQ(thrownCode([&] { toolkit.getModelSpace(); }), 1);
}

TEST(DwgToolkit, MissingAndMistakenTablesGiveTheirCodes)
{
    struct Case {
        int table;
        int32_t code;
    };
    for (const Case c : {Case{0, 7}, Case{2, 8}, Case{3, 9}, Case{1, 10}}) {
        Drawing drawing;
        drawing.database.replaceTable(c.table, nullptr);
        const int32_t code = thrownCode([&] {
            switch (c.table) {
                case 0: drawing.toolkit.getLayerTable(); break;
                case 1: drawing.toolkit.getLinetypeTable(); break;
                case 2: drawing.toolkit.getBlockTable(); break;
                default: drawing.toolkit.getDimStyleTable(); break;
            }
        });
        EXPECT_EQ(code, c.code) << c.table;
    }
    Drawing noModel;
    auto blocks = std::make_shared<db::BlockTable>();
    noModel.database.replaceTable(2, blocks);
    EXPECT_EQ(thrownCode([&] { noModel.toolkit.getModelSpace(); }), 13);
    // A table of another class is the database's error, passed through.
    Drawing mistaken;
    mistaken.database.replaceTable(0, std::make_shared<db::BlockTable>());
    EXPECT_THROW(mistaken.toolkit.getLayerTable(), db::WrongClassError);
}

TEST(DwgToolkit, BlockStackRestoresModelSpaceAndAnEmptyPopChangesNothing)
{
    Drawing drawing;
    auto block = std::make_shared<db::BlockTableRecord>();
    block->setName("Door");
    drawing.database.blocks()->add(block);
    drawing.toolkit.popBlock();
    EXPECT_EQ(drawing.toolkit.getCurrentBlockName(), db::Database::kModelSpace);
    drawing.toolkit.useModelSpace();
    drawing.toolkit.pushBlock();
    drawing.toolkit.setCurrentBlock(drawing.toolkit.getBlockTable().getAt("door"));
    EXPECT_EQ(drawing.toolkit.getCurrentBlockName(), "Door");
    auto line = newLine();
    drawing.toolkit.appendEntity(Entity(line));
    EXPECT_EQ(line->ownerBlock(), block.get());
    drawing.toolkit.popBlock();
    EXPECT_EQ(drawing.toolkit.getCurrentBlockName(), db::Database::kModelSpace);
    drawing.toolkit.popBlock();
    EXPECT_EQ(drawing.toolkit.getCurrentBlockName(), db::Database::kModelSpace);
}

TEST(DwgToolkit, DimensionsAreMadeWithTheirPointsStyleAndOverrides)
{
    Drawing drawing;
    drawing.toolkit.currentDimStyleName = "Standard";
    DimensionOverrides overrides;
    overrides.arrowSize = 0.25;
    overrides.textHeight = 0.125;

    std::optional<AlignedDimension> aligned;
    drawing.toolkit.addAlignedDimension(aligned, Segment3d({0, 0, 0}, {10, 0, 0}), {3, 5, 0}, {5, 6, 0}, overrides);
    ASSERT_TRUE(aligned.has_value());
    expectPoint(aligned->xLine2Point(), 10, 0, 0, "aligned second point");
    expectPoint(aligned->dimLinePoint(), 3, 5, 0, "aligned line point");
    const auto alignedEntity = db::cast<db::DbDimension>(aligned->object());
    EXPECT_DOUBLE_EQ(alignedEntity->dimensionVariable("DIMASZ"), 0.25);
    EXPECT_DOUBLE_EQ(alignedEntity->dimensionVariable("DIMTXT"), 0.125);
    EXPECT_EQ(alignedEntity->dimensionStyle()->getName(), "Standard");
    EXPECT_EQ(alignedEntity->overriddenVariables().count("DIMEXE"), 0u);

    std::optional<RotatedDimension> rotated;
    drawing.toolkit.addRotatedDimension(rotated, Segment3d({0, 0, 0}, {10, 10, 0}), {0, 12, 0}, {5, 12, 0}, 0.0, {});
    expectPoint(rotated->measuredLine().end, 10, 0, 0, "rotated");

    std::optional<Angular3PtDimension> angular;
    drawing.toolkit.addAngularDimension(angular, Segment3d({1, 0, 0}, {0, 1, 0}), {0, 0, 0}, {2, 2, 0}, {3, 3, 0},
                                        {});
    EXPECT_DOUBLE_EQ(angular->radius(), 2.0 * std::sqrt(2.0));
    EXPECT_EQ(drawing.model()->entities().size(), 3u);

    drawing.toolkit.currentDimStyleName = "Missing";
    std::optional<AlignedDimension> unstyled;
    EXPECT_EQ(thrownCode([&] {
                  drawing.toolkit.addAlignedDimension(unstyled, Segment3d({0, 0, 0}, {1, 0, 0}), {0, 1, 0},
                                                      {0, 1, 0}, {});
              }),
              5);
    EXPECT_EQ(drawing.model()->entities().size(), 3u);
}
