#include "materials/ui/matWindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "app/coreWindowDeprecated.h"
#include "app/frameWindow.h"
#include "app/mdiWindow.h"
#include "dialogs/FileChooser.h"
#include "dialogs/showMatItemsDlg.h"
#include "document/Document.h"
#include "foundation/FileUtils.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "host/SheetEvents.h"
#include "host/SheetGrid.h"
#include "materials/MatMgr.h"
#include "materials/matList.h"
#include "materials/matSheet.h"
#include "materials/matSheetAccess.h"
#include "materials/matSheetBinding.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

constexpr const char* kMatWindowSourceFile = "MatWind";
constexpr int kMatWindowCategoryNamesString = 2703;
constexpr int kMatWindowEntryTextsString = 2085;
constexpr int kMasterTitleString = 2086;
constexpr int kMatWindowUntitledString = 8082;
constexpr int kMaterialListString = 2504;
constexpr int kExportTitleString = 8061;
constexpr int kPrefExportFolder = 105;
constexpr int kPrefReportColumns = 18;
constexpr int kPrefMaterialQuery = 76;
constexpr int32_t kMaterialsListViewType = 4;
constexpr int32_t kStatusFirstWidth = 100;
constexpr int32_t kSheetTop = 2;
constexpr int32_t kColumnId = 1;
constexpr int32_t kMatWindowColumnSubCategory = 2;
constexpr int32_t kMatWindowColumnUnit = 8;
constexpr int32_t kMatWindowColumnPrice = 10;
constexpr int32_t kMatWindowColumnMarkup = 11;
constexpr int32_t kMatWindowColumnLabor = 12;
constexpr int32_t kMatWindowColumnSupplier = 14;
constexpr int32_t kMatWindowColumnDefault = 15;
constexpr int32_t kMatWindowColumnCode = 16;
constexpr int32_t kMatWindowColumnComment = 17;
constexpr int32_t kMatWindowColumnManufacturer = 18;
constexpr int32_t kMatWindowColumnEquipment = 19;
constexpr int32_t kLastColumn = 20;
constexpr size_t kChoiceTextLimit = 2048;
constexpr int kCopyPasteItem = 652;
constexpr const char* kMaterialsKeys = "Materials List";
constexpr const char* kSheetKeys = "SpreadSheet";
constexpr const char* kPrintTitle = "Materials List";

const char* const kExportFilters[] = {"Material Exp. File (*.TXT),*.TXT", "Material Exp. File (*.CSV),*.CSV",
                                      "Material Excel File (*.XLSX),*.XLSX", "Material HTML File (*.HTML),*.HTML"};
const char* const kExportExtensions[] = {".txt", ".csv", ".xlsx", ".html"};

std::string loweredInMatWindow(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The shared holder of a document that a view of the table shows.
std::shared_ptr<Document> holderOf(Document* document)
{
    for (int i = 0; i < kMaxViews; ++i) {
        TovelView* view = getViewSlot(i);
        if (view != nullptr && view->getDocument() == document && view->getDocumentHolder()) {
            return view->getDocumentHolder();
        }
    }
    return {};
}

// Appends a choice unless it is empty or repeats the one before; false once
// the text would pass its limit.
bool appendChoice(std::string& choices, std::string& previous, const std::string& choice)
{
    if (choice.empty() || choice == previous) {
        return true;
    }
    if (choices.size() + choice.size() + 1 > kChoiceTextLimit) {
        return false;
    }
    if (!choices.empty()) {
        choices += '\t';
    }
    choices += choice;
    previous = choice;
    return true;
}

class matPrintout : public wxPrintout {
public:
    explicit matPrintout(matWindow& window, int32_t copies) : wxPrintout(kPrintTitle), mWindow(window), mCopies(copies)
    {
    }

    bool OnPrintPage(int page) override
    {
        wxDC* dc = GetDC();
        if (dc == nullptr || mPages <= 0) {
            return false;
        }
        mWindow.getSheet()->printPage(*dc, (page - 1) % mPages + 1, kPrintTitle, format());
        return true;
    }
    bool HasPage(int page) override { return page >= 1 && page <= mPages * mCopies; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override
    {
        mPages = 0;
        if (wxDC* dc = GetDC()) {
            mPages = mWindow.getSheet()->printPageCount(*dc, format());
        }
        *minPage = 1;
        *maxPage = mPages * mCopies;
        *pageFrom = 1;
        *pageTo = mPages * mCopies;
    }

private:
    matPrintFormat format() const
    {
        matPrintFormat record;
        record.rowCount = mWindow.getSheet()->getRowCount();
        return record;
    }

    matWindow& mWindow;
    int32_t mCopies;
    int32_t mPages = 0;
};

} // namespace

// --- Opening and closing ---------------------------------------------------------

matWindow::matWindow(matList& list, Document* document, std::shared_ptr<Document> holder, basePlan* plan)
    : mdiWindow(plan, std::move(holder), nullptr, 0x2), mList(&list), mOwnsList(!list.isMaster()),
      mListDocument(document)
{
}

matWindow::~matWindow()
{
    mSheet.reset();
    if (mOwnsList) {
        delete mList;
    }
}

matWindow* matWindow::open(matList& list, Document* document, wxWindow*)
{
    if (gFrameWindow == nullptr || isViewTableFull()) {
        return nullptr;
    }
    basePlan* plan = nullptr;
    if (document != nullptr && document->getFloorCount() > 0) {
        plan = document->getFloorPlan(0);
    }
    auto* window = new matWindow(list, document, holderOf(document), plan);
    if (!window->isLive()) {
        // The list stays its caller's.
        window->mOwnsList = false;
        delete window;
        return nullptr;
    }
    if (!window->create(kMaterialsListWindowKind, window->titleText())) {
        window->mOwnsList = false;
        delete window;
        return nullptr;
    }
    // The native frame owns the window from here on.
    if (window->mSheet == nullptr || !window->refill()) {
        window->mOwnsList = false;
        window->closeWindow();
        return nullptr;
    }
    // The list comes to the front with its own menus and keys, and the
    // frame names it.
    window->activate();
    gFrameWindow->showActiveChildTitle();
    return window;
}

bool matWindow::createClient()
{
    wxWindow* canvas = getCanvas();
    if (canvas == nullptr) {
        return false;
    }
    mClientWindow = std::make_unique<coreWindowDeprecated>(canvas);
    mSheet = std::make_unique<matSheet>(mClientWindow.get(), kSheetRows, kSheetColumns);
    if (!mSheet->isCreated()) {
        mSheet.reset();
        return false;
    }
    mBinding = std::make_unique<matSheetBinding>(*mSheet);
    mSheet->setNotify([this](int32_t message, intptr_t wparam, intptr_t lparam) {
        return onControlMessage(message, wparam, lparam);
    });
    mStatus = new wxStatusBar(canvas, wxID_ANY, 0);
    // The bar lies on the list's own canvas, which paints nothing under it:
    // it paints its own face in the theme's colours, text readable on it.
    mStatus->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    mStatus->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    const int widths[] = {kStatusFirstWidth, -1};
    mStatus->SetFieldsCount(2, widths);
    return true;
}

void matWindow::onCreate()
{
    mdiWindow::onCreate();
    if (getViewPtr() != nullptr) {
        getViewPtr()->setViewType(kMaterialsListViewType);
    }
    if (!createClient()) {
        return;
    }
    if (wxWindow* canvas = getCanvas()) {
        canvas->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
        if (mSheet->getNormalFont() != nullptr) {
            canvas->SetFont(*mSheet->getNormalFont());
        }
        const wxSize size = canvas->GetClientSize();
        layoutClient(size.GetWidth(), size.GetHeight());
    }
}

void matWindow::layoutClient(int32_t width, int32_t height)
{
    if (mSheet == nullptr || mStatus == nullptr) {
        return;
    }
    const int32_t statusHeight = mStatus->GetSize().GetHeight();
    mStatus->SetSize(0, height - statusHeight, width, statusHeight);
    if (wxWindow* grid = mSheet->getWindow()) {
        grid->SetSize(0, kSheetTop, width, std::max(0, height - statusHeight - kSheetTop));
    }
}

void matWindow::onSize(int32_t width, int32_t height)
{
    layoutClient(width, height);
}

bool matWindow::canClose()
{
    if (mClosed) {
        return mdiWindow::canClose();
    }
    if (!mdiWindow::canClose()) {
        return false;
    }
    mClosed = true;
    if (mSheet != nullptr) {
        mSheet->setActiveCell(1, 1);
    }
    if (mList != nullptr && !mList->isMaster()) {
        mList->clearModified();
    }
    return true;
}

// --- Title, status and fill ---------------------------------------------------------

std::string matWindow::titleText() const
{
    if (mList == nullptr || mList->isMaster() || mListDocument == nullptr) {
        return getStringListItem(kMasterTitleString, 0, ',');
    }
    std::string file = mListDocument->getTitle(false);
    if (file.empty()) {
        file = loadResourceString(kMatWindowUntitledString);
    }
    const std::string name = mList->getName().empty() ? loadResourceString(kMatWindowUntitledString) : mList->getName();
    return file + ": " + loadResourceString(kMaterialListString) + " - " + name;
}

void matWindow::setTitle()
{
    if (wxMDIChildFrame* frame = getNativeFrame()) {
        frame->SetTitle(wxString::FromUTF8(titleText()));
    }
}

void matWindow::setFilters(int16_t floor, const std::string& supplier)
{
    mFloorFilter = floor;
    mSupplierFilter = supplier;
}

bool matWindow::refill()
{
    if (mSheet == nullptr || mList == nullptr) {
        return false;
    }
    const bool filled = mList->fillSheet(*mBinding, mFloorFilter, mSupplierFilter, matSheetOptions{});
    mSheet->refresh();
    mSheet->resetPosition();
    showEntryCount();
    return filled;
}

void matWindow::showEntryCount()
{
    if (mStatus == nullptr || mList == nullptr) {
        return;
    }
    const size_t count = mList->rowCount();
    const std::string unit = getStringListItem(kMatWindowEntryTextsString, count == 1 ? 0 : 1, ',');
    mStatus->SetStatusText(wxString::FromUTF8(std::to_string(count) + unit), 0);
}

std::string matWindow::getStatusText() const
{
    return mStatus == nullptr ? std::string() : mStatus->GetStatusText(0).utf8_string();
}

// --- Keys, focus and activation --------------------------------------------------------

void matWindow::installKeySet(const char* name)
{
    if (const auto& install = getChildFrameServices().installAccelerators) {
        install(name);
    }
}

void matWindow::installAccelerators()
{
    installKeySet(kMaterialsKeys);
}

bool matWindow::updateMenus(wxMenuBar* menuBar)
{
    mdiWindow::updateMenus(menuBar);
    if (menuBar != nullptr && menuBar->FindItem(kCopyPasteItem) != nullptr) {
        menuBar->Enable(kCopyPasteItem, true);
    }
    return false;
}

void matWindow::takeFocus()
{
    installKeySet(kMaterialsKeys);
    if (mSheet != nullptr && mSheet->getWindow() != nullptr) {
        mSheet->getWindow()->SetFocus();
    }
}

void matWindow::onSetFocus()
{
    takeFocus();
}

void matWindow::onActivate(bool active)
{
    mdiWindow::onActivate(active);
    if (!active) {
        return;
    }
    if (const auto& setMenus = getChildFrameServices().setMenuBarKind) {
        setMenus(4);
    }
    // The new bar offers the commands of a materials list (the frame may
    // still count another window as the active one while this one opens).
    refreshCommandState();
    takeFocus();
}

// --- Commands ---------------------------------------------------------------------------

int32_t matWindow::onCommand(int16_t id, uint32_t, int32_t)
{
    switch (id) {
    case kPrint: print(); return 1;
    case kExport: exportList(); return 1;
    case kDisplayOptions:
        // The categories the list includes; after OK the list is made anew.
        if (mList != nullptr && runMaterialsListOptions(getViewPtr(), mClientWindow.get(), mList)) {
            refill();
        }
        return 1;
    case kCut:
    case kCopy:
    case kCommandPaste:
        if (mSheet != nullptr) {
            static_cast<void>(id == kCut ? mSheet->cut() : id == kCopy ? mSheet->copy() : mSheet->paste());
        }
        return 1;
    default: return 0;
    }
}

// --- Finding -------------------------------------------------------------------------------

bool matWindow::findText(const std::string& text)
{
    if (mSheet == nullptr || mList == nullptr) {
        return false;
    }
    if (mFoundRow > 0) {
        mSheet->setCellBorder(mFoundColumn, mFoundRow, matSheet::kBorderNone, -1);
    }
    mFoundRow = -1;
    mFoundColumn = -1;
    const std::string wanted = loweredInMatWindow(text);
    int32_t column = 0;
    int32_t row = 0;
    mSheet->getActiveCell(column, row);
    int32_t start = column + 1;
    const matColumnSet& columns = mList->getColumns();
    for (int32_t r = std::max(row, 1); r <= mSheet->getRowCount(); ++r) {
        for (int32_t c = start; c <= kLastColumn; ++c) {
            const matColumnInfo* info = columns.find(c);
            if (info == nullptr || !info->visible) {
                continue;
            }
            if (loweredInMatWindow(mSheet->getText(c, r)).find(wanted) != std::string::npos) {
                mSheet->setActiveCell(c, r);
                mSheet->setCellBorder(c, r, matSheet::kBorderFind, matSheet::kBorderFindColour);
                mSheet->setScrollSetting(9);
                mFoundRow = r;
                mFoundColumn = c;
                return true;
            }
        }
        start = 1;
    }
    wxBell();
    return false;
}

// --- Exporting ----------------------------------------------------------------------------

bool matWindow::exportTo(const std::string& path, int32_t kind, bool openAfterExport)
{
    if (mList == nullptr) {
        getMessagingSystem().report(kMatWindowSourceFile, 731, kError, static_cast<int>(kNoListToExport));
        return false;
    }
    bool written = false;
    if (kind == matExportOptions::kText || kind == matExportOptions::kCommaSeparated) {
        // Rows typed over in the sheet are written as they now read.
        mList->readFromSheet(*mBinding);
        matExportOptions options = getMatExportOptions();
        options.kind = kind;
        written = replaceFileAtomically(path, mList->exportText(options));
    } else if (kind == matExportOptions::kWorkbook && mSheet != nullptr) {
        mSheet->setBool(0, false);
        written = mSheet->exportSpreadsheet(path, "Materials");
        mSheet->setBool(0, true);
    } else if (kind == matExportOptions::kWebPage && mSheet != nullptr) {
        written = mSheet->exportWebPage(path);
    }
    if (written && openAfterExport) {
        // Only the file just written, and only as one of the export kinds.
        const std::string extension = loweredInMatWindow(std::filesystem::path(path).extension().string());
        const bool knownKind = kind >= 0 && kind <= 3 && extension == kExportExtensions[kind];
        if (!knownKind || !std::filesystem::is_regular_file(path) || !launchForUser(path)) {
            getMessagingSystem().report(kMatWindowSourceFile, 776, kError, static_cast<int>(kExportedFileNotOpened), nullptr, {},
                                        MessageValues{MessageValue(path)});
        }
    }
    return written;
}

bool matWindow::exportList()
{
    if (mList == nullptr) {
        getMessagingSystem().report(kMatWindowSourceFile, 731, kError, static_cast<int>(kNoListToExport));
        return false;
    }
    const matExportOptions& options = getMatExportOptions();
    const int32_t kind = std::clamp(options.kind, 0, 3);
    std::string path;
    const std::string folder = getPrefMgr().getText(kPrefExportFolder);
    if (!chooseFile(getNativeFrame(), kChooseFileSave, path, folder, "", kPrefExportFolder,
                    loadResourceString(kExportTitleString), kExportFilters[kind])) {
        return false;
    }
    if (std::filesystem::path(path).extension().empty()) {
        path += std::string(kExportExtensions[kind]);
    }
    return exportTo(path, kind, options.openAfterExport);
}

// --- Printing -------------------------------------------------------------------------------

std::unique_ptr<wxPrintout> matWindow::makePrintout(int32_t copies)
{
    return std::make_unique<matPrintout>(*this, std::max(copies, 1));
}

void matWindow::print()
{
    if (mSheet == nullptr) {
        return;
    }
    wxPrintDialogData data;
    data.SetAllPages(true);
    wxPrinter printer(&data);
    const int copies = std::max(1, static_cast<int>(printer.GetPrintDialogData().GetNoCopies()));
    const std::unique_ptr<wxPrintout> printout = makePrintout(copies);
    printer.Print(getNativeFrame(), printout.get(), true);
}

// --- The sheet's notifications ------------------------------------------------------------

intptr_t matWindow::onControlMessage(int32_t message, intptr_t wparam, intptr_t lparam)
{
    if (mSheet == nullptr || mList == nullptr) {
        return 1;
    }
    int32_t column = 0;
    int32_t row = 0;
    mSheet->getActiveCell(column, row);
    switch (message) {
    case host::kSheetEditStart:
        if (column == kMatWindowColumnSupplier || column == kMatWindowColumnManufacturer) {
            prepareChoices(column, row);
        }
        return 1;
    case host::kSheetEditBegun:
        mEditedRow = row;
        installKeySet(kSheetKeys);
        return 1;
    case host::kSheetEditEnded:
        commitChoice();
        installKeySet(kMaterialsKeys);
        if (mEditedRow > 0) {
            mList->recountRow(*mBinding, mEditedRow);
            mEditedRow = -1;
        }
        return 1;
    case host::kSheetFilled: return 0;
    case host::kSheetClicked:
        commitChoice();
        if (column == kMatWindowColumnSubCategory || column == kMatWindowColumnUnit || column == kColumnId) {
            prepareChoices(column, row);
        }
        return 1;
    case host::kSheetKeyDown:
        return windowProc(wm::kKeyDown, static_cast<uint32_t>(wparam), static_cast<int32_t>(lparam));
    case host::kSheetColumnWidths: {
        const auto* span = reinterpret_cast<const host::SheetColumnSpan*>(lparam);
        if (span != nullptr) {
            storeColumnWidths(span->first, span->last);
        }
        return 1;
    }
    case host::kSheetOwnerDraw:
        if (const auto* draw = reinterpret_cast<const host::SheetOwnerDraw*>(lparam)) {
            mSheet->drawCheckBox(*draw);
        }
        return 1;
    case host::kSheetChoiceMade:
        // The end of the edit may have committed the choice already.
        if (mChoiceColumn == kMatWindowColumnUnit || mChoiceColumn == kColumnId) {
            commitChoice();
        }
        return 1;
    default: return 1;
    }
}

void matWindow::storeColumnWidths(int32_t firstPosition, int32_t lastPosition)
{
    matColumnSet columns = matColumnSet::ofPreference(kPrefReportColumns);
    bool changed = false;
    for (int32_t position = firstPosition; position <= lastPosition; ++position) {
        const int32_t id = mSheet->unmapColumn(position);
        auto found = columns.columns().find(id);
        if (found != columns.columns().end()) {
            found->second.width = static_cast<int32_t>(std::lround(mSheet->getColumnWidth(id)));
            changed = true;
        }
    }
    if (changed) {
        matColumnSet::storePreference(kPrefReportColumns, columns);
    }
}

void matWindow::prepareChoices(int32_t column, int32_t row)
{
    if (mList->isMaster()) {
        return;
    }
    int32_t category = -1;
    matRecord* record = mList->findRowBySheetRow(row, &category);
    if (record == nullptr) {
        return;
    }
    mChoiceColumn = column;
    mChoiceRow = row;
    std::string choices;
    std::string previous;
    int32_t style = 2;
    if (column == kColumnId) {
        std::vector<std::string> names;
        loadStringList(kMatWindowCategoryNamesString, kCodedCategories, ',', names);
        for (const std::string& name : names) {
            appendChoice(choices, previous, name);
        }
        mChoiceSavedText = mSheet->getText(kColumnId, row);
        host::SheetCellType type;
        matSheet::comboBoxType(type, 0, choices);
        mSheet->setCellType(kColumnId, row, type);
        const int32_t group = record->subCategoryNameIndex();
        if (group >= 0 && static_cast<size_t>(group) < names.size()) {
            mSheet->setText(kColumnId, row, names[static_cast<size_t>(group)]);
        }
        return;
    }
    if (column == kMatWindowColumnSubCategory) {
        for (const matSubCategory& entry : MatMgr::getSubCategories()) {
            if (entry.number == record->getCategory() && entry.name != nullptr &&
                !appendChoice(choices, previous, entry.name)) {
                break;
            }
        }
    } else if (column == kMatWindowColumnUnit) {
        const unitConv& units = getUnitConv();
        std::vector<std::string> names;
        if (record->isManual()) {
            for (const auto& [name, definition] : units.units()) {
                names.push_back(name);
            }
        } else if (!record->getUnitText().empty()) {
            units.listUnitsLike(record->getUnitText(), names, false);
        }
        for (const std::string& name : names) {
            if (!appendChoice(choices, previous, name)) {
                break;
            }
        }
        style = record->isManual() ? 2 : 0;
    } else if (column == kMatWindowColumnSupplier || column == kMatWindowColumnManufacturer) {
        const bool supplier = column == kMatWindowColumnSupplier;
        const auto textOf = [supplier](const matRecord& r) { return supplier ? r.getSupplier() : r.getManufacturer(); };
        appendChoice(choices, previous, textOf(*record));
        const int32_t query = getPrefMgr().getInt(kPrefMaterialQuery);
        if (const matList* master = MatMgr::getMasterList()) {
            const int32_t first = query == 2 ? 0 : static_cast<int32_t>(record->getCategory());
            const int32_t last = query == 2 ? kMatCategoryCount - 1 : first;
            for (int32_t c = first; c <= last && c < kMatCategoryCount; ++c) {
                for (const matRecord& offered : master->rows(c)) {
                    if (query == 0 && (!offered.matchesRow(*record, matRecord::kMergeBasic) ||
                                       textOf(offered) == textOf(*record))) {
                        continue;
                    }
                    if (!appendChoice(choices, previous, textOf(offered))) {
                        break;
                    }
                }
            }
        }
    }
    if (record->getCategory() != 0 && !choices.empty()) {
        host::SheetCellType type;
        matSheet::comboBoxType(type, style, choices);
        mSheet->setCellType(column, row, type);
    }
}

void matWindow::commitChoice()
{
    if (mChoiceRow < 1 || mCommitDepth > 0) {
        return;
    }
    ++mCommitDepth;
    const int32_t column = mChoiceColumn;
    const int32_t row = mChoiceRow;
    mChoiceColumn = -1;
    mChoiceRow = -1;
    // What the drop-down list left in the cell, before the cell is a text
    // cell again.
    const std::string chosen = mSheet->getText(column, row);
    mBinding->setCellType(column, row, matCellType::text());
    matRecord* record = mList->findRowBySheetRow(row, nullptr);
    if (record != nullptr) {
        record->setEdited(true);
        mList->readFromSheet(*mBinding);
        const auto money = [&](int32_t c, double value) {
            mSheet->setText(c, row, value > 0 ? wxString::Format("%.2f", value).utf8_string() : std::string());
        };
        money(kMatWindowColumnPrice, record->getPrice() / 100.0);
        mSheet->setText(kMatWindowColumnCode, row, record->getCode());
        mSheet->setText(kMatWindowColumnComment, row, record->getComment());
        money(kMatWindowColumnMarkup, record->getMarkup());
        money(kMatWindowColumnLabor, record->getLabor());
        money(kMatWindowColumnEquipment, record->getEquipment());
    }
    bool regroup = false;
    if (column == kColumnId) {
        mSheet->setText(kColumnId, row, mChoiceSavedText);
        // A category chosen for the row files it under that group.
        std::vector<std::string> names;
        loadStringList(kMatWindowCategoryNamesString, kCodedCategories, ',', names);
        const auto found = std::find(names.begin(), names.end(), chosen);
        if (record != nullptr && !chosen.empty() && found != names.end() &&
            found - names.begin() != record->subCategoryNameIndex()) {
            record->setSubCategoryIndex(static_cast<int16_t>(found - names.begin()));
            regroup = true;
        }
    } else if (column == kMatWindowColumnUnit && record != nullptr) {
        // The row now counts in the chosen unit.
        record->setUnitText(chosen);
        mSheet->setText(6, row, sheetAmountText(record->displayCount(), record->decimals()));
    }
    --mCommitDepth;
    if (regroup) {
        refill();
    }
}

// --- The opener -----------------------------------------------------------------------------

void installMaterialsListWindows()
{
    setMatListWindowOpener([](matList& list, Document* document, wxWindow* parent) {
        return matWindow::open(list, document, parent) != nullptr;
    });
}
