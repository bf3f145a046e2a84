// DXF drawings of N lines written and read, beside the DXF library doing
// the same work directly.
//
// BM_DxfExportLines/N: N lines drawn through the DWG drawing context into a
//   drawing database and stored as a DXF file (written beside the target,
//   flushed to disk and renamed over it).
// BM_DxfExportText/N: the same drawing turned into DXF text only.
// BM_DlDxfWriteLines/N: the anchor: the library's own writer putting N lines
//   into a file, with the same header, tables and blocks, and no flush.
// BM_DxfReadLines/N: a DXF file of N lines checked and read into a drawing
//   database.
// BM_DlDxfReadLines/N: the anchor: the library reading the same file into an
//   adapter that keeps nothing.
#include <cstdint>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include "dwg/DWGDirectContext.h"
#include "dwg/DWGDirectToolkit.h"
#include "host/DrawingDatabase.h"
#include "host/DrawingDatabaseDxf.h"

namespace {

namespace db = host::drawdb;

std::string benchPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / ("olvaro-bench-dxf-" + name)).string();
}

void drawLines(db::Database& drawing, int64_t count)
{
    DWGDirectToolkit::Toolkit toolkit;
    toolkit.database = &drawing;
    toolkit.useModelSpace();
    toolkit.color.byLayer = true;
    toolkit.lineWeight.byLayer = true;
    DWGDirectToolkit::DWGDirectContext context(nullptr, &toolkit);
    context.setLayerName("Walls");
    for (int64_t i = 0; i < count; ++i) {
        const double y = static_cast<double>(i) * 0.5;
        context.drawLine(Location2(0.0, y), Location2(120.25, y + 0.125));
    }
}

void BM_DxfExportLines(benchmark::State& state)
{
    const std::string path = benchPath("export.dxf");
    for (auto _ : state) {
        db::Database drawing;
        drawLines(drawing, state.range(0));
        if (!db::writeDxfFile(drawing, path)) {
            state.SkipWithError("the drawing was not written");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DxfExportText(benchmark::State& state)
{
    for (auto _ : state) {
        db::Database drawing;
        drawLines(drawing, state.range(0));
        benchmark::DoNotOptimize(db::dxfText(drawing).size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void writeWithLibrary(const std::string& path, int64_t count)
{
    DL_Dxf dxf;
    DL_WriterA* writer = dxf.out(path.c_str(), DL_Codes::AC1015);
    dxf.writeHeader(*writer);
    writer->sectionEnd();
    writer->sectionTables();
    dxf.writeVPort(*writer);
    writer->tableLinetypes(1);
    dxf.writeLinetype(*writer, DL_LinetypeData("Continuous", "", 0, 0, 0.0));
    writer->tableEnd();
    writer->tableLayers(2);
    dxf.writeLayer(*writer, DL_LayerData("0", 0), DL_Attributes("", 7, -1, -3, "Continuous"));
    dxf.writeLayer(*writer, DL_LayerData("Walls", 0), DL_Attributes("", 7, -1, -3, "Continuous"));
    writer->tableEnd();
    writer->tableStyle(1);
    dxf.writeStyle(*writer, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    writer->tableEnd();
    dxf.writeView(*writer);
    dxf.writeUcs(*writer);
    writer->tableAppid(1);
    dxf.writeAppid(*writer, "ACAD");
    writer->tableEnd();
    dxf.writeDimStyle(*writer, 1.0, 1.0, 1.0, 1.0, 1.0);
    dxf.writeBlockRecord(*writer);
    writer->tableEnd();
    writer->sectionEnd();
    writer->sectionBlocks();
    for (const char* space : {"*Model_Space", "*Paper_Space"}) {
        dxf.writeBlock(*writer, DL_BlockData(space, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(*writer, space);
    }
    writer->sectionEnd();
    writer->sectionEntities();
    const DL_Attributes attributes("Walls", 256, -1, -1, "BYLAYER");
    for (int64_t i = 0; i < count; ++i) {
        const double y = static_cast<double>(i) * 0.5;
        dxf.writeLine(*writer, DL_LineData(0.0, y, 0.0, 120.25, y + 0.125, 0.0), attributes);
    }
    writer->sectionEnd();
    dxf.writeObjects(*writer);
    dxf.writeObjectsEnd(*writer);
    writer->dxfEOF();
    writer->close();
    delete writer;
}

void BM_DlDxfWriteLines(benchmark::State& state)
{
    const std::string path = benchPath("anchor.dxf");
    for (auto _ : state) {
        writeWithLibrary(path, state.range(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The file both readers read, written once per size.
std::string linesFile(int64_t count)
{
    const std::string path = benchPath("lines-" + std::to_string(count) + ".dxf");
    if (!std::filesystem::exists(path)) {
        db::Database drawing;
        drawLines(drawing, count);
        db::writeDxfFile(drawing, path);
    }
    return path;
}

void BM_DxfReadLines(benchmark::State& state)
{
    const std::string path = linesFile(state.range(0));
    for (auto _ : state) {
        db::Database drawing;
        const db::DxfReadResult result = db::readDxfFile(path, drawing);
        if (!result.ok() || result.entities != state.range(0)) {
            state.SkipWithError("the drawing was not read");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DlDxfReadLines(benchmark::State& state)
{
    const std::string path = linesFile(state.range(0));
    for (auto _ : state) {
        DL_CreationAdapter nothing;
        DL_Dxf dxf;
        if (!dxf.in(path, &nothing)) {
            state.SkipWithError("the library did not read the drawing");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_DxfExportLines)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfExportText)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DlDxfWriteLines)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfReadLines)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DlDxfReadLines)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
