// Filling the materials list's spreadsheet and working out its formulas.
//
// BM_FillSheet/N: N list rows written through matSheet the way the list's
//   fill writes them: redraw off, per row the number cell types, twelve
//   texts, the locks and the cost formula, the sheet grown by 30 rows when
//   it runs short (the rows coloured again each time), a subtotal per 20
//   rows and the grand total, then redraw on.
// BM_PlainGridFill/N: the anchor: the same texts (the formulas as texts) set
//   into a plain wxGrid of N rows made at once, inside a batch.
// BM_Recalculate/N: after one count changes, every formula of a filled sheet
//   of N rows worked out again (N cost formulas and the subtotals).
// BM_PlainGridTotals/N: the anchor: the same N costs computed in C++ and
//   written as texts into a plain wxGrid.
//
// Needs a display (run it under Xvfb).
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <wx/frame.h>
#include <wx/grid.h>

#include "app/coreWindowDeprecated.h"
#include "common/TestSupport.h"
#include "host/SheetCells.h"
#include "host/SheetGrid.h"
#include "materials/matSheet.h"

namespace {

constexpr int32_t kColumns = 20;
constexpr int32_t kGroupRows = 20;

// The texts of one list row (column id 1..20; empty ids stay empty).
std::vector<std::string> rowTexts(int32_t n)
{
    std::vector<std::string> texts(kColumns + 1);
    texts[1] = "F" + std::to_string(n + 1);
    texts[2] = "Framing";
    texts[3] = std::to_string(n % 3);
    texts[4] = "2x4 " + std::to_string(8 + n % 9) + "'";
    texts[5] = "Stud, kiln dried";
    texts[6] = "      " + std::to_string(1 + n % 40) + ".00";
    texts[7] = "      0.00";
    texts[8] = "ea";
    texts[9] = "1";
    texts[10] = std::to_string(3 + n % 7) + ".25";
    texts[14] = "Yard";
    texts[16] = "S" + std::to_string(n % 100);
    return texts;
}

std::string costFormula(int32_t row)
{
    const std::string r = std::to_string(row);
    return "(F" + r + "+G" + r + ")*J" + r;
}

struct Desk {
    wxFrame* frame = nullptr;
    std::unique_ptr<coreWindowDeprecated> owner;
};

Desk& desk()
{
    static Desk made = [] {
        testing_support::ensureGui();
        Desk d;
        d.frame = new wxFrame(nullptr, wxID_ANY, "Bench", wxPoint(0, 0), wxSize(800, 600));
        d.frame->Show();
        d.owner = std::make_unique<coreWindowDeprecated>(d.frame);
        return d;
    }();
    return made;
}

// The list's fill of `rows` rows into the sheet.
void fillSheet(matSheet& sheet, int32_t rows)
{
    sheet.setBool(matSheet::kSettingRedraw, false);
    sheet.clearCells();
    host::SheetCellType count;
    matSheet::decimalType(count, matSheet::kStyleCount, 10, 2, 0, 9999999.99);
    const host::SheetCellType money = matSheet::moneyType(10);
    host::SheetCellType text;
    matSheet::textType(text);
    std::string total;
    int32_t sheetRow = 1;
    for (int32_t n = 0; n < rows; ++n) {
        if (sheetRow + 4 > sheet.getRowCount()) {
            sheet.setRowCount(sheet.getRowCount() + 30);
        }
        const std::vector<std::string> texts = rowTexts(n);
        sheet.setCellType(6, sheetRow, count);
        sheet.setCellType(7, sheetRow, count);
        sheet.setCellType(10, sheetRow, money);
        for (int32_t id = 1; id <= kColumns; ++id) {
            if (!texts[static_cast<size_t>(id)].empty()) {
                sheet.setText(id, sheetRow, texts[static_cast<size_t>(id)]);
            }
        }
        sheet.lock(1, sheetRow, false);
        sheet.lock(3, sheetRow, true);
        sheet.lock(6, sheetRow, true);
        sheet.lock(13, sheetRow, true);
        sheet.setCellType(13, sheetRow, money);
        sheet.setFormula(13, sheetRow, costFormula(sheetRow));
        ++sheetRow;
        if ((n + 1) % kGroupRows == 0 || n + 1 == rows) {
            const int32_t first = sheetRow - ((n % kGroupRows) + 1);
            sheet.setCellType(5, sheetRow, text);
            sheet.setText(5, sheetRow, "Subtotal: ");
            sheet.setCellType(13, sheetRow, money);
            sheet.setFormula(13, sheetRow,
                             "SUM(M" + std::to_string(first) + ":M" + std::to_string(sheetRow - 1) + ")");
            sheet.lock(-1, sheetRow, true);
            total += (total.empty() ? "M" : "+M") + std::to_string(sheetRow);
            sheetRow += 2;
        }
    }
    sheet.setRowCount(sheetRow);
    sheet.setText(5, sheetRow, "Total: ");
    sheet.setFont(-1, sheetRow, sheet.getBoldFont());
    sheet.setFormula(13, sheetRow, total);
    sheet.lock(-1, sheetRow, true);
    sheet.recalculate();
    sheet.refresh();
    sheet.setBool(matSheet::kSettingRedraw, true);
}

void BM_FillSheet(benchmark::State& state)
{
    const auto rows = static_cast<int32_t>(state.range(0));
    Desk& d = desk();
    for (auto _ : state) {
        matSheet sheet(d.owner.get(), 100, kColumns);
        fillSheet(sheet, rows);
        benchmark::DoNotOptimize(sheet.getRowCount());
        state.PauseTiming();
        sheet.getControl()->Destroy();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_PlainGridFill(benchmark::State& state)
{
    const auto rows = static_cast<int32_t>(state.range(0));
    Desk& d = desk();
    for (auto _ : state) {
        auto* grid = new wxGrid(d.frame, wxID_ANY);
        grid->CreateGrid(rows + rows / kGroupRows * 2 + 3, kColumns);
        grid->BeginBatch();
        int32_t gridRow = 0;
        for (int32_t n = 0; n < rows; ++n) {
            const std::vector<std::string> texts = rowTexts(n);
            for (int32_t id = 1; id <= kColumns; ++id) {
                if (!texts[static_cast<size_t>(id)].empty()) {
                    grid->SetCellValue(gridRow, id - 1, wxString::FromUTF8(texts[static_cast<size_t>(id)]));
                }
            }
            grid->SetCellValue(gridRow, 12, costFormula(gridRow + 1));
            ++gridRow;
            if ((n + 1) % kGroupRows == 0) {
                grid->SetCellValue(gridRow, 4, "Subtotal: ");
                gridRow += 2;
            }
        }
        grid->EndBatch();
        benchmark::DoNotOptimize(grid->GetNumberRows());
        state.PauseTiming();
        grid->Destroy();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_Recalculate(benchmark::State& state)
{
    const auto rows = static_cast<int32_t>(state.range(0));
    Desk& d = desk();
    matSheet sheet(d.owner.get(), 100, kColumns);
    fillSheet(sheet, rows);
    int32_t step = 0;
    for (auto _ : state) {
        sheet.setText(6, 1, std::to_string(++step % 50) + ".00");
        sheet.recalculate();
        benchmark::DoNotOptimize(sheet.getValue(13, sheet.getRowCount()));
    }
    state.counters["formulas"] = sheet.cells()->formulaCount();
    state.SetItemsProcessed(state.iterations() * rows);
    sheet.getControl()->Destroy();
}

void BM_PlainGridTotals(benchmark::State& state)
{
    const auto rows = static_cast<int32_t>(state.range(0));
    Desk& d = desk();
    auto* grid = new wxGrid(d.frame, wxID_ANY);
    grid->CreateGrid(rows, kColumns);
    std::vector<double> counts(static_cast<size_t>(rows));
    std::vector<double> prices(static_cast<size_t>(rows));
    for (int32_t n = 0; n < rows; ++n) {
        counts[static_cast<size_t>(n)] = 1 + n % 40;
        prices[static_cast<size_t>(n)] = 3 + n % 7 + 0.25;
    }
    int32_t step = 0;
    for (auto _ : state) {
        counts[0] = ++step % 50;
        grid->BeginBatch();
        for (int32_t n = 0; n < rows; ++n) {
            grid->SetCellValue(n, 12, wxString::Format("%.2f", counts[static_cast<size_t>(n)] *
                                                                   prices[static_cast<size_t>(n)]));
        }
        grid->EndBatch();
        benchmark::DoNotOptimize(grid->GetCellValue(rows - 1, 12));
    }
    state.SetItemsProcessed(state.iterations() * rows);
    grid->Destroy();
}

} // namespace

BENCHMARK(BM_FillSheet)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGridFill)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recalculate)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainGridTotals)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
