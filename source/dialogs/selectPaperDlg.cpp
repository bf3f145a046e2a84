#include "dialogs/selectPaperDlg.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>
#include <cmath>
#include <cstdio>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogRunner.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "images/PaperSizeTable.h"
#include "images/SheetLayout.h"
#include "images/sheetSetup.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr int kUnreadableEntry = 272032147;

// Whether the text (blanks around it aside) is one decimal number.
bool isNumberText(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return false;
    }
    const size_t last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin == '+') {
        ++begin;
    }
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end;
}
// The preview leaves this much of its item free at the right and bottom,
// which the paper's shadow takes.
constexpr int kShadow = 10;
constexpr int kOnePagePerSheet = 8979;
constexpr int kPagesPerSheet = 8978;

// The length units the scale lists offer: those of the unit table like the
// inch, or the built-in ones when the table has none.
std::vector<std::string> lengthUnits()
{
    std::vector<std::string> names;
    if (getUnitConv().listUnitsLike(getUnitConv().getUnitName(kUnitInch), names, true) && !names.empty()) {
        return names;
    }
    names.clear();
    unitConv builtIn;
    builtIn.addBuiltInUnits();
    builtIn.listUnitsLike(builtIn.getUnitName(kUnitInch), names, true);
    return names;
}

wxChoice* choiceOf(modalDialog* dialog, int32_t id)
{
    return dialog != nullptr ? dynamic_cast<wxChoice*>(dialog->FindWindow(id)) : nullptr;
}

void fillUnits(wxChoice* list, const std::string& unit)
{
    if (list == nullptr) {
        return;
    }
    list->Clear();
    const std::vector<std::string> names = lengthUnits();
    int selected = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        list->Append(wxString::FromUTF8(names[i]));
        if (names[i] == unit) {
            selected = static_cast<int>(i);
        }
    }
    if (!names.empty()) {
        list->SetSelection(selected);
    }
}

std::string chosenUnit(wxChoice* list, const std::string& fallback)
{
    if (list == nullptr || list->GetSelection() == wxNOT_FOUND) {
        return fallback;
    }
    return list->GetString(static_cast<unsigned>(list->GetSelection())).utf8_string();
}

// Whether an entry of the size list is the sheet's paper.
bool sameSize(const sheetSize& size, const sheetSetup& setup)
{
    return size.metric == setup.isPaperMetric() && std::fabs(size.width - setup.getPaperWidth()) < 1e-6 &&
           std::fabs(size.height - setup.getPaperHeight()) < 1e-6;
}

int sizeIndexOf(const sheetSetup& setup)
{
    const std::vector<sheetSize>& sizes = getSheetSizeList();
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (sameSize(sizes[i], setup)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string paperName(const sheetSetup& setup)
{
    const int index = sizeIndexOf(setup);
    if (index >= 0) {
        return getSheetSizeList()[static_cast<size_t>(index)].name;
    }
    if (!setup.getPaperName().empty()) {
        return setup.getPaperName();
    }
    char text[64];
    std::snprintf(text, sizeof text, "%g x %g%s", setup.getPaperWidth(), setup.getPaperHeight(),
                  setup.isPaperMetric() ? " mm" : " in");
    return text;
}

// The preview item, drawn by the program.
class PaperPreviewWindow : public wxWindow {
public:
    PaperPreviewWindow(wxWindow* parent, int32_t id, const wxSize& size) : wxWindow(parent, id, wxDefaultPosition, size)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            if (mSetup != nullptr) {
                drawPaperPreview(dc, GetClientSize(), *mSetup, mShare);
            }
        });
    }
    void show(const sheetSetup* setup, double share)
    {
        mSetup = setup;
        mShare = share;
        Refresh(false);
    }

private:
    const sheetSetup* mSetup = nullptr;
    double mShare = 1.0;
};

} // namespace

// --- The scale's controls --------------------------------------------------------

void scaleControls::bind(modalDialog* dialog, int32_t paperId, int32_t modelId, int32_t paperUnitId,
                         int32_t modelUnitId, const drawingScale& scale)
{
    if (dialog == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "dlg != NULL");
        return;
    }
    mDialog = dialog;
    mPaperId = paperId;
    mModelId = modelId;
    mPaperUnitId = paperUnitId;
    mModelUnitId = modelUnitId;
    mScale = scale;
    dialog->setItemDouble(paperId, scale.getPaperLength());
    dialog->setItemDouble(modelId, scale.getPlanLength());
    fillUnits(choiceOf(dialog, paperUnitId), scale.getPaperUnit());
    fillUnits(choiceOf(dialog, modelUnitId), scale.getPlanUnit());
}

drawingScale scaleControls::read() const
{
    if (mDialog == nullptr) {
        return mScale;
    }
    auto length = [this](int32_t id, double kept) {
        // Text that is no number keeps the length, and the user is told so,
        // as every other field of the program tells it.
        if (!isNumberText(mDialog->getItemText(id))) {
            getMessagingSystem().report("selectPaperDlg", __LINE__, kInformation, kUnreadableEntry);
            return kept;
        }
        const double value = mDialog->getItemDouble(id);
        return value > 0.0 ? std::max(value, kSmallestLength) : kept;
    };
    return drawingScale(length(mPaperId, mScale.getPaperLength()),
                        chosenUnit(choiceOf(mDialog, mPaperUnitId), mScale.getPaperUnit()),
                        length(mModelId, mScale.getPlanLength()),
                        chosenUnit(choiceOf(mDialog, mModelUnitId), mScale.getPlanUnit()));
}

void scaleControls::enable(bool on)
{
    if (mDialog == nullptr) {
        return;
    }
    for (const int32_t id : {mPaperId, mModelId, mPaperUnitId, mModelUnitId}) {
        mDialog->setItemEnabled(id, on);
    }
}

// --- The preview ---------------------------------------------------------------------

std::string drawPaperPreview(wxDC& dc, const wxSize& area, const sheetSetup& setup, double share)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.DrawRectangle(0, 0, area.GetWidth(), area.GetHeight());

    const double width = setup.getPaperWidthInches();
    const double height = setup.getPaperHeightInches();
    const int across = setup.getPagesAcross(share);
    const int down = setup.getPagesDown(share);
    const int pages = across * down;
    const std::string count =
        std::to_string(pages) + loadResourceString(pages < 2 ? kOnePagePerSheet : kPagesPerSheet);
    const double freeWidth = area.GetWidth() - kShadow;
    const double freeHeight = area.GetHeight() - kShadow;
    if (!(width > 0.0) || !(height > 0.0) || freeWidth <= 0.0 || freeHeight <= 0.0) {
        return count;
    }
    // Proportions kept and the whole paper inside the item; the paper lies
    // centred across the item's smaller side.
    const double scale = std::min(freeWidth / width, freeHeight / height);
    const double shownWidth = width * scale;
    const double shownHeight = height * scale;
    const double smaller = std::min(freeWidth, freeHeight);
    double left = 0.0;
    double top = 0.0;
    if (width > height) {
        top = std::max(0.0, (smaller - shownHeight) / 2.0);
    } else {
        left = std::max(0.0, (smaller - shownWidth) / 2.0);
    }
    const wxRect paper(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                       static_cast<int>(std::lround(shownWidth)), static_cast<int>(std::lround(shownHeight)));
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
    dc.DrawRectangle(paper.GetRight() + 1, paper.GetTop() + kShadow, kShadow, paper.GetHeight());
    dc.DrawRectangle(paper.GetLeft() + kShadow, paper.GetBottom() + 1, paper.GetWidth(), kShadow);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(paper);

    // Where the printer's pages meet, each line only inside the paper.
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)));
    const sheetSetup::InchRect& printable = setup.getPrintableArea();
    for (int i = 1; i < across; ++i) {
        const double x = i * share * printable.width() + printable.left;
        if (x > 0.0 && x < width) {
            const int px = paper.GetLeft() + static_cast<int>(std::lround(x * scale));
            dc.DrawLine(px, paper.GetTop(), px, paper.GetBottom() + 1);
        }
    }
    for (int i = 1; i < down; ++i) {
        const double y = i * share * std::fabs(printable.height()) + printable.top;
        if (y > 0.0 && y < height) {
            const int py = paper.GetTop() + static_cast<int>(std::lround(y * scale));
            dc.DrawLine(paper.GetLeft(), py, paper.GetRight() + 1, py);
        }
    }
    return count;
}

// --- The dialog ------------------------------------------------------------------------

selectPaperDlg::selectPaperDlg(TovelView* view, coreWindow* owner, const sheetSetup& setup,
                               const printerSetupInfo& printer)
    : modalDialog(view, owner, kTemplate, kDialogBox), mSetup(setup), mPrinter(printer)
{
}

std::string selectPaperDlg::getPageTitle(int) const
{
    return "Page Setup";
}

void selectPaperDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);

    auto* paperColumn = new wxBoxSizer(wxVERTICAL);
    paperColumn->Add(new wxStaticText(window, wxID_ANY, "Paper Size:"), 0, wxALL, 4);
    paperColumn->Add(new wxChoice(window, kPaperSizeItem, wxDefaultPosition, window->FromDIP(wxSize(200, -1))), 0,
                     wxEXPAND | wxALL, 4);
    paperColumn->Add(new wxStaticText(window, wxID_ANY, "Orientation:"), 0, wxALL, 4);
    paperColumn->Add(new wxRadioButton(window, kPortraitItem, "P&ortrait", wxDefaultPosition, wxDefaultSize,
                                       wxRB_GROUP),
                     0, wxALL, 4);
    paperColumn->Add(new wxRadioButton(window, kLandscapeItem, "L&andscape"), 0, wxALL, 4);
    top->Add(paperColumn, 0, wxALL, 4);

    auto* previewColumn = new wxBoxSizer(wxVERTICAL);
    previewColumn->Add(new PaperPreviewWindow(window, kPreviewItem, window->FromDIP(wxSize(180, 180))), 0, wxALL, 4);
    previewColumn->Add(new wxStaticText(window, kPageCountItem, wxEmptyString), 0, wxEXPAND | wxALL, 2);
    previewColumn->Add(new wxStaticText(window, kPaperNameItem, wxEmptyString), 0, wxEXPAND | wxALL, 2);
    top->Add(previewColumn, 0, wxALL, 4);
    column->Add(top, 0, wxEXPAND);

    auto* scaleRow = new wxBoxSizer(wxHORIZONTAL);
    scaleRow->Add(new wxStaticText(window, wxID_ANY, "Drawing Scale:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    scaleRow->Add(new wxTextCtrl(window, kPaperLengthItem, wxEmptyString, wxDefaultPosition,
                                 window->FromDIP(wxSize(70, -1))),
                  0, wxALL, 4);
    scaleRow->Add(new wxChoice(window, kPaperUnitItem), 0, wxALL, 4);
    scaleRow->Add(new wxStaticText(window, wxID_ANY, "="), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    scaleRow->Add(new wxTextCtrl(window, kModelLengthItem, wxEmptyString, wxDefaultPosition,
                                 window->FromDIP(wxSize(70, -1))),
                  0, wxALL, 4);
    scaleRow->Add(new wxChoice(window, kModelUnitItem), 0, wxALL, 4);
    column->Add(scaleRow, 0, wxALL, 4);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(window, IDOK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(window, IDCANCEL, "Cancel"), 0, wxALL, 4);
    column->Add(buttons, 0, wxEXPAND);
    window->SetSizer(column);
}

void selectPaperDlg::initDialog(long)
{
    mInitialising = true;
    if (wxChoice* sizes = choiceOf(this, kPaperSizeItem)) {
        sizes->Clear();
        for (const sheetSize& size : getSheetSizeList()) {
            sizes->Append(wxString::FromUTF8(size.name));
        }
        const int index = sizeIndexOf(mSetup);
        if (index >= 0) {
            sizes->SetSelection(index);
        } else if (mSetup.isGood()) {
            // A paper the list does not hold (the metric sheet a new plan
            // starts on) is offered last, chosen, so that it is kept.
            sizes->SetSelection(sizes->Append(wxString::FromUTF8(paperName(mSetup))));
        } else if (!getSheetSizeList().empty()) {
            // A sheet without paper starts on the first size.
            sizes->SetSelection(0);
        }
    }
    checkRadioButton(kPortraitItem, kLandscapeItem, mSetup.isLandscape() ? kLandscapeItem : kPortraitItem);
    mScaleControls.bind(this, kPaperLengthItem, kModelLengthItem, kPaperUnitItem, kModelUnitItem, mSetup.getScale());
    mInitialising = false;
    takePaperChoice();
}

void selectPaperDlg::takePaperChoice()
{
    if (mInitialising) {
        return;
    }
    wxChoice* sizes = choiceOf(this, kPaperSizeItem);
    const int index = sizes != nullptr ? sizes->GetSelection() : wxNOT_FOUND;
    if (index != wxNOT_FOUND && index < static_cast<int>(getSheetSizeList().size())) {
        const sheetSize& size = getSheetSizeList()[static_cast<size_t>(index)];
        mSetup.setPaperWidth(size.width);
        mSetup.setPaperHeight(size.height);
        mSetup.setPaperMetric(size.metric);
        mSetup.setPaperName(size.name);
    }
    mSetup.setLandscape(isButtonChecked(kLandscapeItem));
    if (!mPrinter.hasPrinterInfo()) {
        const sheetSetup::InchRect page{0.0, 0.0, mSetup.getPaperWidthInches(), mSetup.getPaperHeightInches()};
        mSetup.setPhysicalPage(page);
        mSetup.setPrintableArea(page);
    }
    refreshPreview();
}

void selectPaperDlg::refreshPreview()
{
    const double share = printOverlapShare();
    if (auto* preview = dynamic_cast<PaperPreviewWindow*>(FindWindow(kPreviewItem))) {
        preview->show(&mSetup, share);
    }
    const int pages = mSetup.getPagesAcross(share) * mSetup.getPagesDown(share);
    setItemString(kPageCountItem,
                  std::to_string(pages) + loadResourceString(pages < 2 ? kOnePagePerSheet : kPagesPerSheet));
    setItemString(kPaperNameItem, mSetup.isGood() ? paperName(mSetup) : std::string());
}

int selectPaperDlg::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    const auto code = static_cast<uint16_t>(value >> 16);
    if ((itemId == kPaperSizeItem && code == kNotifySelectionChange) ||
        ((itemId == kPortraitItem || itemId == kLandscapeItem) && code == kNotifyClicked)) {
        takePaperChoice();
    }
    return 1;
}

void selectPaperDlg::applyPage(int)
{
    mSetup.setScale(mScaleControls.read());
}

// --- The command ---------------------------------------------------------------------------

bool runPageSetup(TovelView* view, coreWindow* owner)
{
    basePlan* sheet = view != nullptr ? view->getBasePlanPtr() : nullptr;
    sheetSetup* setup = sheet != nullptr ? sheet->findSheetSetup() : nullptr;
    printerSetupInfo* printer = sheet != nullptr ? sheet->findPrinterSetup() : nullptr;
    if (setup == nullptr || printer == nullptr) {
        return false;
    }
    sheetSetup working = *setup;
    if (!working.isGood()) {
        const unitConv& units = getUnitConv();
        working.setScale(drawingScale(0.25, units.getUnitName(kUnitInch), 1.0, units.getUnitName(kUnitFoot)));
    }
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = selectPaperDlg::kTemplate;
        request.title = "Page Setup";
        request.buttons = {"OK", "Cancel"};
        runDialog(request, 0);
        return false;
    }
    selectPaperDlg dialog(view, owner, working, *printer);
    if (dialog.doModal() <= 0) {
        return false;
    }
    *setup = dialog.getSheetSetup();
    *printer = dialog.getPrinterSetup();
    // New plans (or layouts) start from the set-up chosen last.
    const int preference = sheet->isLayoutDocument() ? kPrefLayoutSheetSetup : kPrefPlanSheetSetup;
    if (sheetSetupPreference* defaults = getPrefMgr().getObjectValue<sheetSetupPreference>(preference)) {
        defaults->value = *setup;
    }
    sheet->fitPictureFrame(*setup);
    if (Document* document = view->getDocument()) {
        document->countChange();
    }
    return true;
}
