// The real program in this process opens a plan, counts the materials of all
// its floors into the materials-list window and works with the list there:
// its title and sheet, typing into a row, the exports read back, the
// workbook's sheet, opening an exported file and printing to a PDF file.
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/graphics.h>
#include <wx/dcgraph.h>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/print.h>
#include <wx/uiaction.h>

#include "app/AcceleratorTables.h"
#include "app/applicationManager.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/FileChooser.h"
#include "dialogs/MatItemsDlg.h"
#include "error/MessageDialog.h"
#include "error/MessageKind.h"
#include "error/MessageRecord.h"
#include "foundation/ZipPackage.h"
#include "host/SheetCells.h"
#include "host/SheetEvents.h"
#include "host/SheetGrid.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "materials/matSheet.h"
#include "materials/ui/matWindow.h"
#include "shell/PrefMgr.h"

using testing_support::pumpEventsUntil;

namespace {

constexpr int32_t kMaterialsWindowRunAllFloors = 568;
constexpr int32_t kMaterialsWindowRunFoundation = 3;
constexpr int32_t kFixtures = 17;
constexpr int32_t kCabinetsCategory = 15;
constexpr int32_t kDescription = 5;
constexpr int32_t kCount = 6;
constexpr int32_t kPrice = 10;
constexpr int32_t kTotal = 13;
constexpr int32_t kSupplier = 14;
constexpr int32_t kUnit = 8;

void chooseInMaterialsWindowRun(int command)
{
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(gFrameWindow);
    gFrameWindow->GetEventHandler()->ProcessEvent(event);
}

matWindow* materialsWindowInMaterialsWindowRun()
{
    for (mdiWindow* window : getChildWindows()) {
        if (auto* list = dynamic_cast<matWindow*>(window)) {
            return list;
        }
    }
    return nullptr;
}

std::vector<std::string> split(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, separator)) {
        fields.push_back(field);
    }
    return fields;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        out.push_back(line);
    }
    return out;
}

std::string trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// ID to description of the rows the sheet shows.
std::map<std::string, std::string> sheetRows(matWindow& window)
{
    std::map<std::string, std::string> rows;
    matSheet& sheet = *window.getSheet();
    for (int32_t r = 1; r <= sheet.getRowCount(); ++r) {
        const std::string id = trim(sheet.getText(1, r));
        const std::string description = trim(sheet.getText(kDescription, r));
        if (!id.empty() && !description.empty() && window.getList()->findRowBySheetRow(r, nullptr) != nullptr) {
            rows[id] = description;
        }
    }
    return rows;
}

// ID to description of the rows of an export (the header line first).
std::map<std::string, std::string> exportedRows(const std::string& text, char separator)
{
    std::map<std::string, std::string> rows;
    const std::vector<std::string> all = lines(text);
    for (size_t i = 1; i < all.size(); ++i) {
        const std::vector<std::string> fields = split(all[i], separator);
        if (fields.size() > 3) {
            rows[fields[0]] = fields[3];
        }
    }
    return rows;
}

// Files the program opens for the user are noted, not opened.
class HookGuardOpener {
public:
    explicit HookGuardOpener(std::vector<std::string>& opened)
        : mPrevious(setDocumentOpener([&opened](const std::string& target) {
              opened.push_back(target);
              return true;
          }))
    {
    }
    ~HookGuardOpener() { setDocumentOpener(mPrevious); }

private:
    DocumentOpener mPrevious;
};

struct Seen {
    std::string title;
    std::string status;
    size_t listRows = 0;
    std::map<std::string, std::string> sheet;
    std::map<std::string, std::string> text;
    std::map<std::string, std::string> comma;
    std::string workbook;
    std::string cells;
    std::vector<std::string> opened;
    std::string html;
    std::string pdf;
    int32_t pages = 0;
    int32_t printed = 0;
    bool pastLast = true;
    int32_t typedCount = -1;
    int32_t typedPrice = -1;
    std::string typedTotal;
    bool modifiedAfterTyping = false;
    std::vector<std::string> labels;
    bool foundVisible = false;
    bool foundHidden = true;
    int32_t foundColumn = 0;
    int32_t foundRow = 0;
    std::string filter;
    std::map<std::string, std::string> filtered;
    std::string masterTitle;
    int32_t keptWidth = 0;
    bool keySetsDiffer = false;
    bool unitOffered = false;
    std::string chosenUnit;
    int unitCellKind = -1;
    bool editKeys = false;
    bool listKeys = false;
    std::string choiceItems;
    int32_t movedGroup = -1;
    std::map<std::string, std::string> afterMove;
};

} // namespace

TEST(MaterialsWindowRun, AllFloorsOpenAListWindowThatEditsPrintsAndExports)
{
    testing_support::PreferencesGuard preferences;
    const auto folder = testing_support::makeTempFolder("matwindow");
    const std::filesystem::path plan = folder / "three-floors.plan";
    std::filesystem::copy_file(std::filesystem::path(OLVARO_TEST_SOURCE_DIR) / "document/data/three-floors.plan",
                               plan);
    Seen seen;
    // The fixture keeps floors 0, 1 and 3: opening it, the program warns
    // that floor 2 is missing. The warnings shown are kept and answered.
    std::vector<int> shownCodes;
    const testing_support::HookGuard presenter(error::implementation::setMessageDialogPresenter,
                                               [&shownCodes](MessageRecord& record) {
                                                   shownCodes.push_back(record.code);
                                                   return kAnswerOK;
                                               });
    const testing_support::ProgramRun run = testing_support::runProgramInProcess(
        [&] {
            pumpEventsUntil([] { return !getChildWindows().empty(); }, 10000);
            ASSERT_FALSE(getChildWindows().empty());
            // The list shows some categories only (foundation, fixtures,
            // furniture, electrical, decks and walks, landscaping), as a user
            // can choose: the cabinets are left out of the sheet.
            getPrefMgr().setInt(kPrefMaterialCategories, 0x061A0008);
            chooseInMaterialsWindowRun(kMaterialsWindowRunAllFloors);
            pumpEventsUntil([] { return materialsWindowInMaterialsWindowRun() != nullptr; }, 10000);
            matWindow* window = materialsWindowInMaterialsWindowRun();
            ASSERT_NE(window, nullptr);
            pumpEventsUntil([] { return false; }, 300);
            seen.title = window->getNativeFrame()->GetTitle().utf8_string();
            seen.listRows = window->getList()->rowCount();
            // Rows typed into the list beside the plan's own, in two of the
            // categories a report shows.
            const auto addManual = [&](int32_t category, const std::string& description, int32_t count) {
                matRecord manual;
                manual.setManual(true);
                manual.setItemNumber(static_cast<int32_t>(window->getList()->rowCount()) + 1);
                manual.setDescription(description);
                manual.setSizeText("1x1");
                manual.setCount(count);
                manual.setPrice(300);
                window->getList()->rows(category).push_back(manual);
            };
            addManual(kFixtures, "wall sink", 2);
            addManual(kMaterialsWindowRunFoundation, "footing block", 8);
            addManual(kMaterialsWindowRunFoundation, "typed row", 1);
            ASSERT_TRUE(window->refill());
            seen.status = window->getStatusText();
            seen.sheet = sheetRows(*window);
            {
                // The costs as the grid works them out.
                matSheet& sheet = *window->getSheet();
                for (int32_t r = 1; r <= sheet.getRowCount(); ++r) {
                    seen.labels.push_back(trim(sheet.getText(1, r)) + "|" + trim(sheet.getText(kPrice, r)) + "|" +
                                          trim(sheet.getText(kTotal, r)) + "|" +
                                          sheet.cells()->getFormula(sheet.mapColumn(kTotal), r));
                }
                // Finding: a visible cell, then a text only a hidden column holds.
                sheet.setActiveCell(1, 1);
                seen.foundVisible = window->findText("FOOTING");
                sheet.getActiveCell(seen.foundColumn, seen.foundRow);
                sheet.setText(kSupplier, 3, "zzhidden");
                seen.foundHidden = window->findText("zzhidden");
            }
            // The floor and supplier filter: a supplier filter leaves only
            // its rows.
            window->getList()->rows(kMaterialsWindowRunFoundation)[0].setSupplier("Acme Yard");
            wxTheApp->CallAfter([] {
                for (wxWindow* top : wxTopLevelWindows) {
                    auto* dialog = dynamic_cast<wxDialog*>(top);
                    if (dialog != nullptr && dialog->IsModal()) {
                        auto* supplier = dynamic_cast<wxComboBox*>(dialog->FindWindow(kMatItemsSupplierText));
                        if (supplier != nullptr) {
                            supplier->SetValue("acme  yard");
                        }
                        dialog->EndModal(wxID_OK);
                    }
                }
            });
            {
                int16_t floor = -1;
                std::string supplier;
                if (showMatFilterDlg(window->getViewPtr(), window->getNativeFrame(), *window->getList(), floor,
                                     supplier)) {
                    window->setFilters(floor, supplier);
                    window->refill();
                }
            }
            seen.filter = window->getSupplierFilter();
            seen.filtered = sheetRows(*window);
            window->setFilters(-1, "");
            ASSERT_TRUE(window->refill());

            // While a cell is edited the sheet's own keys are the frame's.
            {
                const auto keys = [](const char* name) { return gApp->getAcceleratorTables().getTable(name).getEntries(); };
                const auto frameKeys = [] { return gFrameWindow->getAcceleratorTable().getEntries(); };
                seen.keySetsDiffer = keys("SpreadSheet") != keys("Materials List");
                window->onControlMessage(host::kSheetEditBegun, 0, 0);
                seen.editKeys = frameKeys() == keys("SpreadSheet");
                window->onControlMessage(host::kSheetEditEnded, 0, 0);
                seen.listKeys = frameKeys() == keys("Materials List");
            }

            // A column dragged wider is kept in the report's column set.
            {
                matSheet& sheet = *window->getSheet();
                sheet.setColumnWidth(kDescription, 31);
                host::SheetColumnSpan span{sheet.mapColumn(kDescription), sheet.mapColumn(kDescription)};
                window->onControlMessage(host::kSheetColumnWidths, span.first, reinterpret_cast<intptr_t>(&span));
                const matColumnInfo* kept = matColumnSet::ofPreference(matColumnSet::kPrefReportColumns).find(kDescription);
                seen.keptWidth = kept != nullptr ? kept->width : -1;
            }

            // A manual row takes any unit from its Unit cell's list.
            {
                matSheet& sheet = *window->getSheet();
                const int32_t typed = window->getList()->rows(kMaterialsWindowRunFoundation)[1].getSheetRow();
                sheet.setActiveCell(kUnit, typed);
                window->onControlMessage(host::kSheetClicked, 0, 0);
                const std::vector<std::string> units = split(sheet.cells()->cellType(sheet.mapColumn(kUnit), typed).items, '\t');
                seen.unitOffered = std::find(units.begin(), units.end(), "ft") != units.end();
                sheet.setText(kUnit, typed, "ft");
                window->onControlMessage(host::kSheetChoiceMade, 0, 0);
                seen.chosenUnit = window->getList()->rows(kMaterialsWindowRunFoundation)[1].getUnitText();
                seen.unitCellKind = sheet.cells()->cellType(sheet.mapColumn(kUnit), typed).kind;
            }

            // Choosing another category in a row's ID cell moves it there.
            {
                matSheet& sheet = *window->getSheet();
                sheet.setActiveCell(1, 6);
                window->onControlMessage(host::kSheetClicked, 0, 0);
                seen.choiceItems = sheet.cells()->cellType(sheet.mapColumn(1), 6).items;
                sheet.setText(1, 6, "Foundation");
                // The grid tells of the end of the edit before the choice.
                window->onControlMessage(host::kSheetEditEnded, 0, 0);
                window->onControlMessage(host::kSheetChoiceMade, 0, 0);
                seen.movedGroup = window->getList()->rows(kFixtures)[0].getSubCategoryIndex();
                seen.afterMove = sheetRows(*window);
                window->getList()->rows(kFixtures)[0].setSubCategoryIndex(-1);
                ASSERT_TRUE(window->refill());
            }

            const auto read = [](const std::filesystem::path& path) { return testing_support::readFile(path); };
            const std::filesystem::path text = folder / "list.txt";
            const std::filesystem::path comma = folder / "list.csv";
            ASSERT_TRUE(window->exportTo(text.string(), matExportOptions::kText, false));
            ASSERT_TRUE(window->exportTo(comma.string(), matExportOptions::kCommaSeparated, false));
            seen.text = exportedRows(read(text), '\t');
            seen.comma = exportedRows(read(comma), ',');

            const std::filesystem::path workbook = folder / "list.xlsx";
            ASSERT_TRUE(window->exportTo(workbook.string(), matExportOptions::kWorkbook, false));
            readZipMember(workbook.string(), "xl/workbook.xml", seen.workbook, 1 << 20);
            readZipMember(workbook.string(), "xl/worksheets/sheet1.xml", seen.cells, 1 << 24);

            // Opening after the export opens the file just written.
            HookGuardOpener opener(seen.opened);
            const std::filesystem::path page = folder / "list.html";
            ASSERT_TRUE(window->exportTo(page.string(), matExportOptions::kWebPage, true));
            seen.html = read(page);

            // Printing: the pages of the sheet on a PDF surface.
            const std::filesystem::path pdf = folder / "list.pdf";
            {
                cairo_surface_t* surface = cairo_pdf_surface_create(pdf.string().c_str(), 612, 792);
                cairo_t* cr = cairo_create(surface);
                wxGraphicsContext* context = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
                {
                    // What the printing framework does with a printout.
                    wxGCDC dc(context);
                    const std::unique_ptr<wxPrintout> printout = window->makePrintout(2);
                    printout->SetDC(&dc);
                    printout->OnPreparePrinting();
                    int minPage = 0;
                    int maxPage = 0;
                    int from = 0;
                    int to = 0;
                    printout->GetPageInfo(&minPage, &maxPage, &from, &to);
                    seen.pages = maxPage;
                    printout->OnBeginPrinting();
                    for (int page = from; page <= to && printout->HasPage(page); ++page) {
                        dc.StartPage();
                        seen.printed += printout->OnPrintPage(page) ? 1 : 0;
                        dc.EndPage();
                    }
                    seen.pastLast = printout->HasPage(to + 1);
                    printout->OnEndPrinting();
                }
                cairo_destroy(cr);
                cairo_surface_finish(surface);
                cairo_surface_destroy(surface);
            }
            seen.pdf = read(pdf);

            // A manual row, typed into with the keyboard.
            const matRecord& row = window->getList()->rows(kMaterialsWindowRunFoundation).back();
            const int32_t sheetRow = row.getSheetRow();
            ASSERT_GT(sheetRow, 0);
            wxWindow* grid = window->getSheet()->getWindow();
            grid->SetFocus();
            pumpEventsUntil([] { return false; }, 200);
            wxUIActionSimulator user;
            window->getSheet()->setActiveCell(kCount, sheetRow);
            pumpEventsUntil([] { return false; }, 100);
            user.Text("5");
            user.Char(WXK_RETURN);
            pumpEventsUntil([] { return false; }, 300);
            window->getSheet()->setActiveCell(kPrice, sheetRow);
            pumpEventsUntil([] { return false; }, 100);
            user.Text("12.5");
            user.Char(WXK_RETURN);
            pumpEventsUntil([&] { return materialsWindowInMaterialsWindowRun() != window || row.getPrice() == 1250; }, 2000);
            ASSERT_EQ(materialsWindowInMaterialsWindowRun(), window);
            seen.typedCount = row.getCount();
            seen.typedPrice = row.getPrice();
            seen.typedTotal = window->getSheet()->getText(kTotal, sheetRow);
            seen.modifiedAfterTyping = window->getList()->isModified();

            // The master list's window.
            matList master(matColumnSet::masterDefaults(), nullptr, true);
            if (matWindow* masterWindow = matWindow::open(master, nullptr, nullptr)) {
                seen.masterTitle = masterWindow->getNativeFrame()->GetTitle().utf8_string();
                masterWindow->closeWindow();
                pumpEventsUntil([] { return false; }, 200);
            }
        },
        {plan.string()});
    EXPECT_TRUE(run.scriptRan);
    // Each of the three floors holds a base and a wall cabinet, and the
    // plan information has no countertop material: every base cabinet's
    // countertop is listed as an unknown material, with a message (shown
    // once: its repeats come too soon after it to be shown again).
    int32_t unknownMaterials = 0;
    for (const int code : shownCodes) {
        if (code == matList::kUnknownMaterial) {
            ++unknownMaterials;
            continue;
        }
        EXPECT_EQ(code, 272009020) << "a message besides the missing floor was shown";
    }
    EXPECT_EQ(unknownMaterials, 1);

    EXPECT_EQ(seen.title, "three-floors: Material List - Untitled");
    EXPECT_EQ(seen.status, std::to_string(seen.listRows + 3) + " Entries");
    ASSERT_GE(seen.sheet.size(), 3u);
    EXPECT_EQ(seen.sheet[categoryCode(kMaterialsWindowRunFoundation) + "1"], "footing block");
    EXPECT_EQ(seen.sheet[categoryCode(kFixtures) + "1"], "wall sink");
    // Both text exports hold the rows the sheet shows, and also the rows of
    // the categories the sheet leaves out: the category mask chosen above
    // does not show the cabinets, whose rows the exports hold, floor by floor:
    // each cabinet with the rows of its standard front (the base cabinet's
    // drawer over a door, the wall cabinet's door).
    std::map<std::string, std::string> exported = seen.sheet;
    const std::string cabinets = categoryCode(kCabinetsCategory);
    for (int32_t floor = 0; floor < 3; ++floor) {
        const auto code = [&](int32_t n) { return cabinets + std::to_string(8 * floor + n); };
        exported[code(1)] = "Unknown Material ( unknown object ) ";
        exported[code(2)] = "Countertop edge";
        exported[code(3)] = "Base Cabinet";
        exported[code(3) + ".1"] = "Drawer runners";
        exported[code(4)] = "Drawer front";
        exported[code(5)] = "Door";
        exported[code(6)] = "Hinges";
        exported[code(7)] = "Wall Cabinet";
        exported[code(8)] = "Door";
    }
    EXPECT_EQ(seen.sheet.count(cabinets + "1"), 0u);
    EXPECT_EQ(seen.text, exported);
    EXPECT_EQ(seen.comma, exported);
    EXPECT_NE(seen.workbook.find("name=\"Materials\""), std::string::npos);
    EXPECT_NE(seen.cells.find("<f>SUM("), std::string::npos);
    EXPECT_NE(seen.html.find("<th>Description</th>"), std::string::npos);
    EXPECT_EQ(seen.opened.size(), 1u);
    if (!seen.opened.empty()) {
        EXPECT_EQ(std::filesystem::path(seen.opened.front()).filename(), "list.html");
    }
    // Two copies of every page.
    EXPECT_GE(seen.pages, 2);
    EXPECT_EQ(seen.pages % 2, 0);
    EXPECT_EQ(seen.printed, seen.pages);
    EXPECT_FALSE(seen.pastLast);
    EXPECT_EQ(seen.pdf.rfind("%PDF", 0), 0u);
    EXPECT_EQ(seen.typedCount, 5);
    EXPECT_EQ(seen.typedPrice, 1250);
    EXPECT_EQ(trim(seen.typedTotal), "62.50");
    EXPECT_TRUE(seen.modifiedAfterTyping);

    // Foundation rows 2-3 with their subtotal, Cabinets' one row, the total.
    const std::string fo = categoryCode(kMaterialsWindowRunFoundation);
    const std::string ca = categoryCode(kFixtures);
    ASSERT_EQ(seen.labels.size(), 8u);
    EXPECT_EQ(seen.labels[0], "Foundation|||");
    EXPECT_EQ(seen.labels[1], fo + "1|3.00|24.00|(E2+F2)*H2");
    EXPECT_EQ(seen.labels[2], fo + "2|3.00|3.00|(E3+F3)*H3");
    EXPECT_EQ(seen.labels[3], "|Subtotal:|27.00|SUM(I2:I3)");
    EXPECT_EQ(seen.labels[4], "Fixtures|||");
    EXPECT_EQ(seen.labels[5], ca + "1|3.00|6.00|(E6+F6)*H6");
    EXPECT_EQ(seen.labels[6], "|||");
    EXPECT_EQ(seen.labels[7], "|Total:|33.00|I4+I6");
    EXPECT_TRUE(seen.foundVisible);
    EXPECT_EQ(seen.foundColumn, kDescription);
    EXPECT_EQ(seen.foundRow, 2);
    EXPECT_FALSE(seen.foundHidden);
    EXPECT_EQ(seen.filter, "acme  yard");
    EXPECT_EQ(seen.filtered, (std::map<std::string, std::string>{{fo + "1", "footing block"}}));
    EXPECT_EQ(seen.masterTitle, "Master Window");
    EXPECT_EQ(seen.keptWidth, 31);
    EXPECT_TRUE(seen.keySetsDiffer);
    EXPECT_TRUE(seen.unitOffered);
    EXPECT_EQ(seen.chosenUnit, "ft");
    EXPECT_EQ(seen.unitCellKind, host::SheetCellType::text);
    EXPECT_TRUE(seen.editKeys);
    EXPECT_TRUE(seen.listKeys);
    EXPECT_EQ(seen.choiceItems.rfind("General\tFoundation\tMasonry", 0), 0u) << seen.choiceItems;
    EXPECT_EQ(seen.movedGroup, kMaterialsWindowRunFoundation);
    EXPECT_EQ(seen.afterMove, (std::map<std::string, std::string>{
                                  {fo + "1", "footing block"}, {fo + "2", "typed row"}, {fo + "3", "wall sink"}}));
}
