// The drawing database in DXF files: what is written reads back, another
// program's reader accepts it, every failing store step keeps the old file,
// and damaged, cut, binary and DWG files are refused with nothing taken in.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/StateGuards.h"
#include "common/CommandOutput.h"
#include "common/TestSupport.h"
#include "foundation/FileUtils.h"
#include "host/DrawingDatabase.h"
#include "host/DrawingDatabaseDxf.h"

namespace db = host::drawdb;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<db::LayerTableRecord> addLayer(db::Database& drawing, const std::string& name, int16_t index)
{
    auto layer = std::make_shared<db::LayerTableRecord>();
    layer->setName(name);
    layer->color.setColorIndex(index);
    drawing.layers()->add(layer);
    return layer;
}

std::shared_ptr<db::BlockTableRecord> model(const db::Database& drawing)
{
    return db::cast<db::BlockTableRecord>(drawing.getModelSpaceId());
}

// A drawing of each entity kind the writer knows, on two layers, with
// extended data on the line.
void fillDrawing(db::Database& drawing)
{
    drawing.insUnits = 5;
    auto walls = addLayer(drawing, "Walls", 1);
    auto doors = addLayer(drawing, "Doors", 3);
    drawing.newRegApp("TOVELQUM-LNWT");

    auto line = std::make_shared<db::DbLine>();
    line->start = {0.25, -1.5, 0};
    line->end = {1e6 / 3.0, 2.0, 0};
    line->setLayer(walls, true);
    db::Color red;
    red.setRGB(200, 10, 20);
    line->setColor(red, true);
    line->setLineWeight(35, true);
    auto chain = db::ResBuf::newRb(1001);
    chain->setString("TOVELQUM-LNWT");
    auto value = db::ResBuf::newRb(1070);
    value->setInt16(13);
    chain->setNext(value);
    line->setXData(chain);
    model(drawing)->appendOdDbEntity(line);

    auto outline = std::make_shared<db::DbPolyline>();
    outline->vertices = {{0, 0, 0}, {10, 0, 0.5}, {10, 10, 0}, {0, 10, 0}};
    outline->closed = true;
    outline->setLayer(doors, true);
    model(drawing)->appendOdDbEntity(outline);

    auto arc = std::make_shared<db::DbArc>();
    arc->center = {5, 5, 0};
    arc->radius = 2;
    arc->startAngle = 0.5;
    arc->endAngle = 2.0;
    arc->setLayer(doors, true);
    db::Color byBlock;
    byBlock.setColorMethod(db::ColorMethod::ByBlock);
    arc->setColor(byBlock, true);
    model(drawing)->appendOdDbEntity(arc);

    auto disc = std::make_shared<db::DbCircle>();
    disc->center = {-3, 4, 0};
    disc->radius = 1.25;
    disc->setLayer(walls, true);
    db::Color index;
    index.setColorIndex(45);
    disc->setColor(index, true);
    model(drawing)->appendOdDbEntity(disc);

    auto text = std::make_shared<db::DbText>();
    text->position = {1, 2, 0};
    text->height = 0.5;
    text->text = "Kitchen \xC3\xA9t\xC3\xA9";
    text->setLayer(walls, true);
    model(drawing)->appendOdDbEntity(text);
}

template <class T>
std::vector<std::shared_ptr<T>> entitiesOf(const db::Database& drawing)
{
    std::vector<std::shared_ptr<T>> found;
    for (const auto& entity : model(drawing)->entities()) {
        if (auto typed = std::dynamic_pointer_cast<T>(entity)) {
            found.push_back(typed);
        }
    }
    return found;
}

// Runs the other program's reader and audit over the file; its output.
std::string ezdxfAudit(const fs::path& file)
{
    const fs::path script = file.parent_path() / "audit.py";
    testing_support::writeFile(script, "import sys, ezdxf\n"
                                       "doc = ezdxf.readfile(sys.argv[1])\n"
                                       "auditor = doc.audit()\n"
                                       "print('errors', len(auditor.errors))\n"
                                       "print('version', doc.dxfversion)\n"
                                       "print('appids', ' '.join(sorted(a.dxf.name for a in doc.appids)))\n"
                                       "for e in doc.modelspace():\n"
                                       "    print('entity', e.dxftype(), e.dxf.layer)\n");
    return testing_support::commandOutput("/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'");
}

} // namespace

TEST(DrawingDxf, WhatIsWrittenReadsBack)
{
    db::Database drawing;
    fillDrawing(drawing);
    db::Database read(false);
    const db::DxfReadResult result = db::readDxfText(db::dxfText(drawing), read);
    ASSERT_TRUE(result.ok()) << static_cast<int>(result.problem);
    EXPECT_EQ(result.entities, 5);
    EXPECT_EQ(read.insUnits, 5);

    const auto lines = entitiesOf<db::DbLine>(read);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->start.x, 0.25);
    EXPECT_EQ(lines[0]->end.x, 1e6 / 3.0) << "coordinates keep every digit";
    EXPECT_EQ(lines[0]->layer()->getName(), "Walls");
    EXPECT_EQ(lines[0]->color().method(), db::ColorMethod::ByColor);
    EXPECT_EQ(lines[0]->color().rgb(), (db::RGB{200, 10, 20}));
    EXPECT_EQ(lines[0]->lineWeight(), 35);
    const auto xdata = lines[0]->xData("TOVELQUM-LNWT");
    ASSERT_NE(xdata, nullptr);
    ASSERT_NE(xdata->next(), nullptr);
    EXPECT_EQ(xdata->next()->restype(), 1070);
    EXPECT_EQ(xdata->next()->getInt16(), 13);
    EXPECT_NE(read.regApps()->getAt("TOVELQUM-LNWT"), nullptr);

    const auto outlines = entitiesOf<db::DbPolyline>(read);
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_TRUE(outlines[0]->closed);
    ASSERT_EQ(outlines[0]->vertices.size(), 4u);
    EXPECT_EQ(outlines[0]->vertices[1].bulge, 0.5);
    EXPECT_EQ(outlines[0]->layer()->getName(), "Doors");

    const auto arcs = entitiesOf<db::DbArc>(read);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->startAngle, 0.5, 1e-12);
    EXPECT_NEAR(arcs[0]->endAngle, 2.0, 1e-12);
    EXPECT_EQ(arcs[0]->color().method(), db::ColorMethod::ByBlock);

    const auto discs = entitiesOf<db::DbCircle>(read);
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_EQ(discs[0]->color().colorIndex(), 45);

    const auto texts = entitiesOf<db::DbText>(read);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "Kitchen \xC3\xA9t\xC3\xA9");

    const auto layer = db::cast<db::LayerTableRecord>(read.layers()->getAt("doors"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->color.colorIndex(), 3);
}

TEST(DrawingDxf, TheWrittenFilePassesAnotherReadersAudit)
{
    const fs::path folder = testing_support::makeTempFolder("dxf-audit");
    const fs::path file = folder / "plan.dxf";
    db::Database drawing;
    fillDrawing(drawing);
    ASSERT_TRUE(db::writeDxfFile(drawing, file.string()));
    const std::string audit = ezdxfAudit(file);
    EXPECT_NE(audit.find("errors 0\n"), std::string::npos) << audit;
    EXPECT_NE(audit.find("version AC1015\n"), std::string::npos) << audit;
    EXPECT_NE(audit.find("TOVELQUM-LNWT"), std::string::npos) << audit;
    EXPECT_NE(audit.find("entity LINE Walls\n"), std::string::npos) << audit;
    EXPECT_NE(audit.find("entity LWPOLYLINE Doors\n"), std::string::npos) << audit;
}

TEST(DrawingDxf, AFailingStoreStepKeepsThePreviousFile)
{
    const fs::path folder = testing_support::makeTempFolder("dxf-steps");
    const fs::path file = folder / "plan.dxf";
    db::Database drawing;
    fillDrawing(drawing);
    for (const FileStep step : {FileStep::sync, FileStep::close, FileStep::rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        testing_support::writeFile(file, "the previous drawing");
        testing_support::HookGuard<FileStepFault> fault(
            setFileStepFault, [step](FileStep at, const std::string&) { return at == step; });
        EXPECT_FALSE(db::writeDxfFile(drawing, file.string()));
        EXPECT_EQ(testing_support::readFile(file), "the previous drawing");
    }
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++files;
    }
    EXPECT_EQ(files, 1u) << "no half-written file stays";
    EXPECT_FALSE(db::writeDxfFile(drawing, (folder / "missing" / "plan.dxf").string()));
}

TEST(DrawingDxf, RefusedFilesLeaveTheDrawingAsItWas)
{
    db::Database source;
    fillDrawing(source);
    const std::string good = db::dxfText(source);
    const size_t eof = good.rfind("EOF");
    std::string hugeCount = good;
    const size_t count = hugeCount.find("\n 90\n");
    ASSERT_NE(count, std::string::npos);
    hugeCount.replace(count, std::string("\n 90\n4\n").size(), "\n 90\n2000000000\n");
    std::string badCode = good;
    badCode.replace(badCode.find("\n 10\n"), 5, "\nxx\n");

    struct Case {
        const char* name;
        std::string text;
        db::DxfReadProblem problem;
    };
    const Case cases[] = {
        {"cut before EOF", good.substr(0, eof - 4), db::DxfReadProblem::truncated},
        {"cut in half", good.substr(0, good.size() / 2), db::DxfReadProblem::truncated},
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "rest", db::DxfReadProblem::binary},
        {"dwg", "AC1015\0\0\0\0\0", db::DxfReadProblem::dwg},
        {"empty", "", db::DxfReadProblem::notDxf},
        {"text", "hello\nworld\n", db::DxfReadProblem::notDxf},
        {"vertex count beyond the file", hugeCount, db::DxfReadProblem::damaged},
        {"group code no number", badCode, db::DxfReadProblem::damaged},
        // A comment naming the library without its version makes the library
        // throw while it reads the comment.
        {"library comment cut short", "999\ndxflib\n  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n",
         db::DxfReadProblem::damaged},
    };
    for (const Case& c : cases) {
        db::Database into;
        const db::DxfReadResult result = db::readDxfText(c.text, into);
        EXPECT_EQ(result.problem, c.problem) << c.name;
        EXPECT_TRUE(model(into)->entities().empty()) << c.name;
        EXPECT_EQ(into.layers()->records().size(), 1u) << c.name;
    }
    db::Database into;
    EXPECT_EQ(db::readDxfFile("/no/such/drawing.dxf", into).problem, db::DxfReadProblem::unreadable);
    // The good text itself reads, with its line ends either way.
    std::string crlf;
    for (const char ch : good) {
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    }
    db::Database fromCrlf;
    EXPECT_TRUE(db::readDxfText(crlf, fromCrlf).ok());
    EXPECT_EQ(model(fromCrlf)->entities().size(), 5u);
}

TEST(DrawingDxf, TextsOutsideAsciiAreEscapedAndStoredBytesConverted)
{
    EXPECT_EQ(db::encodeDxfString("D\xC3\xBCr"), "D\\U+00FCr");
    EXPECT_EQ(db::encodeDxfString("a\nb"), "a b");
    EXPECT_EQ(db::decodeDxfString("D\\U+00FCr"), "D\xC3\xBCr");
    EXPECT_EQ(db::decodeDxfString("D\xFCr"), "D\xC3\xBCr") << "Windows-1252 bytes";
    EXPECT_EQ(db::decodeDxfString("\\U+00"), "\\U+00") << "a cut escape stays as it is";
}
