#include "dialogs/LayersDialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcbuffer.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/vscroll.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/FileChooser.h"
#include "dialogwidgets/LayerComboBox.h"
#include "dialogs/LayersDialogLayout.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "model/LayerOwner.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "shell/PrefMgr.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

constexpr const char* kLayersDialogSource = "LayersDialog.cpp";
constexpr int kHeaderStrings = 2099;
constexpr int kHeaderCount = 18;
constexpr int kFirstColumnHeader = 8;
constexpr int kLayoutCaption = 8824; // "Layout Page Display Options"
constexpr int kCaption = 8826;       // "Display Options"
constexpr int kPickCaption = 6445;   // "Layer"
constexpr int kPlacementPref = 7;    // "Window Placement Flags"
constexpr int kColumnWidthsPref = 71; // "Layers Ruler"
constexpr int kLayersDialogRowHeight = 18;
constexpr int kHeaderHeight = 20;
// Rows list layers below the first user layer id of a set's drawing range.
constexpr int32_t kListedBelow = 33;
// The three room label layers: showing one hides the other two.
constexpr int32_t kRoomStandardArea = -13;
constexpr int32_t kRoomInteriorDimensions = -14;
constexpr int32_t kRoomInteriorArea = -29;
// The icons of the list, in the order of their image indexes; the last is the
// mark of layers used only otherwise, which the drawing code asks for.
enum Icon : int { kIconUsed = 0, kIconCheck, kIcon3D, kIconMat, kIconLock, kIconDefault, kIconUsedOtherwise };
constexpr int kDefaultWidths[LayersDialog::kColumnKinds] = {180, 40, 44, 36, 40, 36, 40, 56, 90, 40};

LayersDialog::ColumnKind gSortColumn = LayersDialog::kName;

std::string upper(const std::string& text)
{
    std::string key = text;
    for (char& c : key) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return key;
}

// The icons as small pictures: a mark in the icon's own colour on a masked
// background.
wxBitmap makeIcon(int icon)
{
    wxBitmap bitmap(16, 16, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        switch (icon) {
        case kIconCheck: {
            dc.SetPen(wxPen(wxColour(0, 0, 0), 2));
            const wxPoint points[3] = {wxPoint(3, 8), wxPoint(6, 12), wxPoint(13, 3)};
            dc.DrawLines(3, points);
            break;
        }
        case kIconUsed:
        case kIconUsedOtherwise:
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(icon == kIconUsed ? *wxBLACK_BRUSH : *wxLIGHT_GREY_BRUSH);
            dc.DrawCircle(8, 8, 4);
            break;
        case kIcon3D:
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(3, 6, 8, 8);
            dc.DrawLine(3, 6, 6, 3);
            dc.DrawLine(11, 6, 14, 3);
            dc.DrawLine(6, 3, 14, 3);
            break;
        case kIconMat:
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(wxBrush(wxColour(160, 96, 48)));
            dc.DrawRectangle(3, 3, 10, 10);
            break;
        case kIconLock:
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(wxBrush(wxColour(200, 160, 0)));
            dc.DrawRectangle(3, 7, 10, 7);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawArc(11, 7, 5, 7, 8, 7);
            break;
        default:
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(3, 3, 10, 10);
            break;
        }
    }
    bitmap.SetMask(new wxMask(bitmap, *wxWHITE));
    return bitmap;
}

// A click on the list's header sorts by the column under it.
class LayerListHeader : public wxWindow {
public:
    LayerListHeader(wxWindow* parent, LayersDialog& dialog)
        : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, kHeaderHeight)), mDialog(dialog)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            mDialog.drawHeader(dc, GetClientSize().GetHeight());
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) { mDialog.headerClicked(event.GetX()); });
    }

private:
    LayersDialog& mDialog;
};

// The list view of the rows: the dialog draws every row, and the mouse input
// becomes the dialog's list commands.
class LayerListView : public wxVScrolledWindow {
public:
    LayerListView(wxWindow* parent, LayersDialog& dialog)
        : wxVScrolledWindow(parent, LayersDialog::kListItem, wxDefaultPosition, wxSize(360, 300),
                            wxBORDER_SUNKEN),
          mDialog(dialog)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &LayerListView::onPaint, this);
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            SetFocus();
            mPressed = true;
            send(LayersDialog::kListPress, event);
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            if (mPressed) {
                mPressed = false;
                send(LayersDialog::kListClick, event);
            }
        });
        Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) { send(LayersDialog::kListDoubleClick, event); });
    }

    // Rows are counted from the list's top, past the rows scrolled away.
    int firstRow() const { return static_cast<int>(GetVisibleRowsBegin()); }

private:
    wxCoord OnGetRowHeight(size_t) const override { return kLayersDialogRowHeight; }

    void send(int32_t command, const wxMouseEvent& event)
    {
        mDialog.listMouse(command, event.GetX(), event.GetY());
    }

    void onPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
        dc.Clear();
        const int first = firstRow();
        const int height = GetClientSize().GetHeight();
        for (int row = first; row < mDialog.getRowCount() && (row - first) * kLayersDialogRowHeight < height; ++row) {
            mDialog.drawItem(dc, row, (row - first) * kLayersDialogRowHeight, kLayersDialogRowHeight);
        }
    }

    LayersDialog& mDialog;
    bool mPressed = false;
};

template <typename Value>
void mergeInto(PropertyControl<Value>& control, const Value& value)
{
    control.mergeValue(value);
}

uint16_t notificationCode(uint32_t value)
{
    return static_cast<uint16_t>(value >> 16);
}

int32_t packedX(uint32_t value)
{
    return static_cast<int16_t>(value & 0xFFFF);
}

int32_t packedY(uint32_t value)
{
    return static_cast<int16_t>(value >> 16);
}

uint16_t readWord(const std::vector<uint8_t>& record, size_t index)
{
    return static_cast<uint16_t>(record[2 * index] | (record[2 * index + 1] << 8));
}

int32_t readInt(const std::vector<uint8_t>& record, size_t offset)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(record[offset + i]) << (8 * i);
    }
    return static_cast<int32_t>(value);
}

void writeInt(std::vector<uint8_t>& record, int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        record.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
    }
}

// The placement record: x, y, width and height as 32-bit numbers, then the
// maximised flag.
constexpr size_t kPlacementSize = 17;

} // namespace

LayersDialog::LayersDialog(TovelView* view, coreWindow* owner, layerGroup& real, const std::string& setName,
                           LayerID preselected, int16_t templateId)
    : modalDialog(view, owner, templateId == kPickTemplate ? kPickTemplate : kTemplate, kDialogBox), mReal(real),
      mPickMode(templateId == kPickTemplate), mCurrentLayer(preselected)
{
    // The edited copy of every set; the real group's usage marks tell which
    // layers OK may have to report.
    mEdited = std::make_unique<MainLayerGroup>(mReal.getMainLayerGroup(), mReal.getOwner());
    mReal.getMainLayerGroup().markUsage();
    mEdited->setCurrentSet(mEdited->isRegistered(setName) ? setName : mReal.getCurrentSetName());
    mEdited->synchronizeLayerIds();
    if (mHeaders.empty()) {
        loadStringList(kHeaderStrings, kHeaderCount, ',', mHeaders);
    }
    mHeaders.resize(kHeaderCount);
    mColumnOf.fill(-1);
    mShown = {kName, kDisp, kColor};
    for (size_t i = 0; i < mShown.size(); ++i) {
        mColumnOf[mShown[i]] = static_cast<int>(i);
    }
    mColumnCount = static_cast<int>(mShown.size());
    std::copy(std::begin(kDefaultWidths), std::end(kDefaultWidths), mWidths.begin());
    const std::vector<uint8_t>& widths = getPrefMgr().getRecord(kColumnWidthsPref);
    if (widths.size() >= 2 * kColumnKinds) {
        for (size_t i = 0; i < kColumnKinds; ++i) {
            const uint16_t width = readWord(widths, i);
            if (width > 0 && width < 2000) {
                mWidths[i] = width;
            }
        }
    }
}

LayersDialog::~LayersDialog() = default;

int LayersDialog::doModal()
{
    if (!hasDialogRunner()) {
        return modalDialog::doModal();
    }
    DialogRequest request;
    request.resourceId = mPickMode ? kPickTemplate : kTemplate;
    request.title = getPageTitle(0);
    request.buttons = {"OK", "Cancel", "Help"};
    const int answer = runDialog(request, 0);
    if (answer > 0) {
        applyEdits();
    }
    return answer;
}

std::string LayersDialog::getPageTitle(int) const
{
    if (mPickMode) {
        // The pick layout keeps its own caption.
        return loadResourceString(kPickCaption);
    }
    const Document* document = getDocPtr();
    return loadResourceString(document != nullptr && document->isLayout() ? kLayoutCaption : kCaption);
}

void LayersDialog::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    mHeader = new LayerListHeader(window, *this);
    mList = new LayerListView(window, *this);
    column->Add(mHeader, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
    column->Add(mList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    if (!mPickMode) {
        column->Insert(0, buildSetRow(window), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
        column->Add(buildCommandRow(window), 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
        column->Add(buildLineRow(window, getView()), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
        mStyleList = dynamic_cast<LineStyleComboBox*>(window->FindWindow(kLineStyleItem));
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(window, IDOK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(window, IDCANCEL, "Cancel"), 0, wxALL, 4);
    buttons->Add(new wxButton(window, kDialogHelpButtonId, "Help"), 0, wxALL, 4);
    column->Add(buttons, 0, wxEXPAND | wxRIGHT | wxBOTTOM, 14);
    window->SetSizer(column);
}

void LayersDialog::initDialog(long)
{
    mImages = std::make_unique<wxImageList>(16, 16, true, 2);
    for (int icon = kIconUsed; icon <= kIconUsedOtherwise; ++icon) {
        mImages->Add(makeIcon(icon));
    }
    if (mCurrentLayer != kTypeDefaultLayer) {
        mEdited->clearSelection();
        mEdited->setSelectedInAllSets(mCurrentLayer, true);
    }
    if (!mPickMode) {
        fillSetChoice();
        mLineWeight.attach(this, kLineWeightItem);
    }
    fillList();
    SetSizeHints(wxDefaultSize);
    Layout();
    Fit();
    mInitialSize = GetSize();
    SetMinSize(mInitialSize);
    loadPlacement();
}

// --- Rows -----------------------------------------------------------------------

void LayersDialog::fillList()
{
    mFilling = true;
    mRows.clear();
    const std::shared_ptr<layerSet> set = mEdited->getLayerSet();
    for (const auto& [id, spec] : set->getSpecs()) {
        if (spec && !spec->isHiddenFromLists() && id < kListedBelow) {
            mRows.push_back(Row{spec, spec->isSelected()});
        }
    }
    sortRows();
    mFilling = false;
    if (auto* list = dynamic_cast<LayerListView*>(mList)) {
        list->SetRowCount(mRows.size());
    }
    selectionChanged();
    if (auto* list = dynamic_cast<LayerListView*>(mList)) {
        for (size_t row = 0; row < mRows.size(); ++row) {
            if (mRows[row].selected) {
                list->ScrollToRow(row);
                break;
            }
        }
    }
    redrawList();
}

void LayersDialog::sortRows()
{
    const ColumnKind column = gSortColumn;
    const auto key = [column](const layerSpec& spec) -> long long {
        switch (column) {
        case kUsed:
            return spec.isUsedByObjects() ? 0 : spec.isUsedOtherwise() ? 1 : 2;
        case kDisp:
            return spec.isDisplayed() ? 0 : 1;
        case kMat:
            return spec.hasMaterials() ? 0 : 1;
        case kLock:
            return spec.isLocked() ? 0 : 1;
        case kColor:
            return static_cast<long long>(spec.getColor().blue) * 65536 + spec.getColor().green * 256 +
                   spec.getColor().red;
        case kStyle:
            return spec.getLineStyle();
        case kSize:
            return spec.getLineWeight();
        default:
            return 0;
        }
    };
    // Equal keys keep id order, so the order never depends on the sort's history.
    std::stable_sort(mRows.begin(), mRows.end(), [&](const Row& a, const Row& b) {
        if (!a.spec || !b.spec) {
            getMessagingSystem().assertionFailed(kLayersDialogSource, 1087, -1, "layer1 && layer2");
            return false;
        }
        if (column == kName) {
            return upper(a.spec->getName()) < upper(b.spec->getName());
        }
        return key(*a.spec) < key(*b.spec);
    });
}

std::shared_ptr<layerSpec> LayersDialog::getRowSpec(int row) const
{
    return row >= 0 && row < getRowCount() ? mRows[static_cast<size_t>(row)].spec : nullptr;
}

int LayersDialog::findRow(LayerID id) const
{
    for (size_t row = 0; row < mRows.size(); ++row) {
        if (mRows[row].spec && mRows[row].spec->getId() == id) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

bool LayersDialog::isRowSelected(int row) const
{
    return row >= 0 && row < getRowCount() && mRows[static_cast<size_t>(row)].selected;
}

void LayersDialog::showRow(int row)
{
    auto* list = dynamic_cast<LayerListView*>(mList);
    if (list == nullptr || row < 0 || row >= getRowCount()) {
        return;
    }
    // A row cut by the bottom edge counts as hidden.
    const size_t at = static_cast<size_t>(row);
    if (at < list->GetVisibleRowsBegin() || at + 1 >= list->GetVisibleRowsEnd()) {
        list->ScrollToRow(static_cast<size_t>(row));
        list->Update();
    }
}

LayersDialog::ColumnKind LayersDialog::getSortColumn()
{
    return gSortColumn;
}

int LayersDialog::getColumnWidth(ColumnKind kind) const
{
    return mWidths[kind];
}

void LayersDialog::selectRow(int row)
{
    for (size_t i = 0; i < mRows.size(); ++i) {
        mRows[i].selected = static_cast<int>(i) == row;
    }
    selectionChanged();
    redrawList();
}

void LayersDialog::selectionChanged()
{
    if (mFilling) {
        return;
    }
    mSelected.clear();
    mEdited->clearSelection();
    mCurrentLayer = kTypeDefaultLayer;
    if (!mPickMode) {
        for (PropertyControl<bool>* control : {&mDisplay, &mMaterials, &mLocked}) {
            control->reset();
        }
        mColor.reset();
        mLineWeight.reset();
        mLineStyle.reset();
    }
    for (const Row& row : mRows) {
        if (!row.selected || !row.spec) {
            continue;
        }
        if (mSelected.empty()) {
            mCurrentLayer = row.spec->getId();
        }
        mEdited->setSelectedInAllSets(row.spec->getId(), true);
        mSelected.push_back(row.spec);
        mergeInto(mDisplay, row.spec->isDisplayed());
        mergeInto(mMaterials, row.spec->hasMaterials());
        mergeInto(mLocked, row.spec->isLocked());
        mergeInto(mColor, byLayerColor(row.spec->getColor()));
        mergeInto(mLineWeight, static_cast<long>(row.spec->getLineWeight()));
        mergeInto(mLineStyle, static_cast<long>(row.spec->getLineStyle()));
    }
    showLineControls();
}

std::string LayersDialog::getEditedSetName() const
{
    return mEdited->getCurrentSetName();
}

// --- Drawing ------------------------------------------------------------------------

int LayersDialog::rowAt(int y) const
{
    const auto* list = dynamic_cast<const LayerListView*>(mList);
    if (list == nullptr || y < 0) {
        return -1;
    }
    const int row = list->firstRow() + y / kLayersDialogRowHeight;
    return row < getRowCount() ? row : -1;
}

LayersDialog::ColumnKind LayersDialog::columnAt(int x) const
{
    int left = 0;
    for (const ColumnKind kind : mShown) {
        if (x >= left && x < left + mWidths[kind]) {
            return kind;
        }
        left += mWidths[kind];
    }
    return kColumnKinds;
}

int LayersDialog::columnLeft(ColumnKind kind) const
{
    int left = 0;
    for (const ColumnKind shown : mShown) {
        if (shown == kind) {
            break;
        }
        left += mWidths[shown];
    }
    return left;
}

wxRect LayersDialog::getCellScreenRect(int row, ColumnKind kind) const
{
    const auto* list = dynamic_cast<const LayerListView*>(mList);
    if (list == nullptr || row < 0 || row >= getRowCount() || kind >= kColumnKinds || mColumnOf[kind] < 0) {
        return wxRect();
    }
    const int left = columnLeft(kind);
    const int top = (row - list->firstRow()) * kLayersDialogRowHeight;
    return wxRect(list->ClientToScreen(wxPoint(left, top)), wxSize(mWidths[kind], kLayersDialogRowHeight));
}

wxRect LayersDialog::getHeaderScreenRect(ColumnKind kind) const
{
    if (mHeader == nullptr || kind >= kColumnKinds || mColumnOf[kind] < 0) {
        return wxRect();
    }
    const int left = columnLeft(kind);
    return wxRect(mHeader->ClientToScreen(wxPoint(left, 0)), wxSize(mWidths[kind], mHeader->GetClientSize().GetHeight()));
}

void LayersDialog::drawHeader(wxDC& dc, int height)
{
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    int left = 0;
    for (const ColumnKind kind : mShown) {
        const std::string& text = mHeaders[static_cast<size_t>(kFirstColumnHeader + kind)];
        dc.DrawText(wxString::FromUTF8(text), left + 4, (height - dc.GetCharHeight()) / 2);
        left += mWidths[kind];
        dc.DrawLine(left - 1, 0, left - 1, height);
    }
}

void LayersDialog::drawItem(wxDC& dc, int row, int top, int height)
{
    const std::shared_ptr<layerSpec> spec = getRowSpec(row);
    if (!spec) {
        return;
    }
    const bool selected = isRowSelected(row);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    int left = 0;
    for (const ColumnKind kind : mShown) {
        const wxRect cell(left, top, mWidths[kind], height);
        left += mWidths[kind];
        const auto drawIcon = [&](int icon) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(*wxWHITE_BRUSH);
            dc.DrawRectangle(cell);
            if (icon >= 0 && mImages && icon < mImages->GetImageCount()) {
                mImages->Draw(icon, dc, cell.GetLeft() + cell.GetWidth() / 2 - 8, cell.GetBottom() + 1 - 18,
                              wxIMAGELIST_DRAW_TRANSPARENT);
            }
        };
        switch (kind) {
        case kName: {
            const wxColour back = wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW);
            const wxColour fore =
                wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(back));
            dc.DrawRectangle(cell);
            dc.SetTextForeground(fore);
            dc.DrawText(wxString::FromUTF8(spec->getName()), cell.GetLeft() + 21,
                        cell.GetBottom() + 1 - dc.GetCharHeight());
            break;
        }
        case kUsed:
            drawIcon(spec->isUsedByObjects() ? kIconUsed : spec->isUsedOtherwise() ? kIconUsedOtherwise : -1);
            break;
        case kDisp:
            drawIcon(spec->isDisplayed() ? kIconCheck : -1);
            break;
        case kMat:
            drawIcon(spec->hasMaterials() ? kIconMat : -1);
            break;
        case kLock:
            drawIcon(spec->isLocked() ? kIconLock : -1);
            break;
        case kColor: {
            const rgbColor& colour = spec->getColor();
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(colour.red, colour.green, colour.blue)));
            dc.DrawRectangle(wxRect(cell).Deflate(2));
            break;
        }
        case kSize: {
            const wxString text = wxString::Format("%u", static_cast<unsigned>(spec->getLineWeight()));
            dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
            dc.DrawText(text, cell.GetLeft() + cell.GetWidth() / 2, cell.GetBottom() + 1 - dc.GetCharHeight());
            break;
        }
        default:
            break;
        }
    }
    // The grid lines of the report view.
    dc.SetPen(wxPen(wxColour(208, 208, 208)));
    dc.DrawLine(0, top + height - 1, left, top + height - 1);
    int edge = 0;
    for (const ColumnKind kind : mShown) {
        edge += mWidths[kind];
        dc.DrawLine(edge - 1, top, edge - 1, top + height);
    }
}

void LayersDialog::redrawList()
{
    if (mList != nullptr) {
        mList->Refresh(false);
    }
}

// --- Input ----------------------------------------------------------------------------

void LayersDialog::listMouse(int32_t command, int32_t x, int32_t y)
{
    const uint32_t packed = static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                            (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
    dispatch(0, true, false, [&] { return onCommand(command, packed, mList, 0); });
}

void LayersDialog::headerClicked(int32_t x)
{
    const ColumnKind column = columnAt(x);
    if (column >= kColumnKinds) {
        return;
    }
    gSortColumn = column;
    fillList();
}

int LayersDialog::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    switch (itemId) {
    case kListPress: {
        const int row = rowAt(packedY(value));
        if (row >= 0) {
            selectRow(row);
        }
        return 1;
    }
    case kListClick: {
        if (mPickMode) {
            return 1;
        }
        const int row = rowAt(packedY(value));
        if (row < 0) {
            return 1;
        }
        if (!isRowSelected(row)) {
            selectRow(row);
        }
        switch (columnAt(packedX(value))) {
        case kDisp:
            toggle(kToggleDisplay, mDisplay);
            break;
        case kColor:
            pickColor();
            break;
        case kMat:
            toggle(kToggleMaterials, mMaterials);
            break;
        case kLock:
            toggle(kToggleLocked, mLocked);
            break;
        default:
            break;
        }
        return 1;
    }
    case kListDoubleClick:
        if (mPickMode) {
            acceptDialog(1);
        } else if (const int row = rowAt(packedY(value)); row >= 0 && columnAt(packedX(value)) == kName) {
            beginRename(row);
        }
        return 1;
    case kNewLayer:
    case kCopyLayers:
    case kDeleteLayers:
    case kResetNames:
    case kSelectAll:
    case kModifyAllSets:
        // Only the click: the controls also report losing the focus.
        if (notificationCode(value) == kNotifyClicked) {
            runLayerCommand(itemId);
        }
        return 1;
    case kSetChoice:
        if (notificationCode(value) == kNotifySelectionChange) {
            chooseSet(getItemText(kSetChoice));
        }
        return 1;
    case kLineStyleItem:
        if (notificationCode(value) == kNotifySelectionChange && mStyleList != nullptr &&
            !mStyleList->isNoChangeShown()) {
            setLineStyle(mStyleList->getValue());
        }
        return 1;
    case kPickColor:
        pickColor();
        return 1;
    case kToggleDisplay:
        toggle(kToggleDisplay, mDisplay);
        return 1;
    case kToggleLocked:
        toggle(kToggleLocked, mLocked);
        return 1;
    case kToggleMaterials:
        toggle(kToggleMaterials, mMaterials);
        return 1;
    default:
        return 1;
    }
}

std::vector<std::shared_ptr<layerSpec>> LayersDialog::sameLayerInOtherSets(const layerSpec& spec) const
{
    std::vector<std::shared_ptr<layerSpec>> others;
    for (const auto& [name, set] : mEdited->getRegistry()) {
        if (set && set.get() != spec.getOwner() && set->contains(spec.getId())) {
            others.push_back(set->getLayer(spec.getId()));
        }
    }
    return others;
}

void LayersDialog::toggle(int32_t command, PropertyControl<bool>& control)
{
    // The box takes the opposite of what it showed; a mixed box turns on.
    const bool value = control.isNoChange() ? true : !control.getStoredValue();
    control.reset();
    control.mergeValue(value);
    for (const std::shared_ptr<layerSpec>& spec : mSelected) {
        applyCheck(command, *spec, value);
        if (modifyAllSets) {
            for (const std::shared_ptr<layerSpec>& other : sameLayerInOtherSets(*spec)) {
                applyCheck(command, *other, value);
            }
        }
    }
    redrawList();
}

void LayersDialog::applyCheck(int32_t command, layerSpec& spec, bool value)
{
    switch (command) {
    case kToggleLocked:
        spec.setLocked(value);
        break;
    case kToggleMaterials:
        spec.setMaterials(value);
        break;
    case kToggleDisplay: {
        spec.setDisplayed(value);
        const int32_t id = spec.getId();
        const bool roomLabel = id == kRoomStandardArea || id == kRoomInteriorDimensions || id == kRoomInteriorArea;
        if (spec.isDisplayed() && roomLabel && spec.getOwner() != nullptr) {
            for (const int32_t other : {kRoomStandardArea, kRoomInteriorDimensions, kRoomInteriorArea}) {
                if (other != id && spec.getOwner()->contains(other)) {
                    spec.getOwner()->getLayer(other)->setDisplayed(false);
                }
            }
        }
        break;
    }
    default:
        break;
    }
}

void LayersDialog::pickColor()
{
    if (mSelected.empty()) {
        return;
    }
    rgbColor colour = mColor.getStoredValue().colour;
    if (!chooseColor(this, colour, nullptr, false)) {
        return;
    }
    mColor.reset();
    mColor.mergeValue(byLayerColor(colour));
    for (const std::shared_ptr<layerSpec>& spec : mSelected) {
        spec->setColor(colour);
        if (modifyAllSets) {
            for (const std::shared_ptr<layerSpec>& other : sameLayerInOtherSets(*spec)) {
                other->setColor(colour);
            }
        }
    }
    redrawList();
}

// --- OK, Cancel and the placement ----------------------------------------------------

void LayersDialog::applyPage(int)
{
    applyEdits();
    savePlacement();
}

void LayersDialog::applyEdits()
{
    mChangedLayers.clear();
    const std::shared_ptr<layerSet> real = mReal.getLayerSet();
    const std::shared_ptr<layerSet> edited = mEdited->getLayerSet();
    for (const auto& [id, spec] : real->getSpecs()) {
        if (!spec || !spec->hasFlag(layerSpec::kUsedByObjects | layerSpec::kUsedOtherwise)) {
            continue;
        }
        if (!edited->contains(id) || !spec->sameAppearance(*edited->getLayerConst(id))) {
            mChangedLayers.insert(id);
        }
    }
    const std::string remembered = mReal.getCurrentSetName();
    mReal.getMainLayerGroup().applyEditedCopy(*mEdited);
    if (mReal.isRegistered(remembered)) {
        mReal.setCurrentSet(remembered);
    }
    mReal.dropCachedSet();
}

void LayersDialog::cancelDialog(int)
{
    savePlacement();
}

void LayersDialog::loadPlacement()
{
    const std::vector<uint8_t>& record = getPrefMgr().getRecord(kPlacementPref);
    if (record.size() < kPlacementSize) {
        return;
    }
    const int32_t width = std::max(readInt(record, 8), mInitialSize.GetWidth());
    const int32_t height = std::max(readInt(record, 12), mInitialSize.GetHeight());
    if (width > 4000 || height > 4000) {
        return;
    }
    SetSize(readInt(record, 0), readInt(record, 4), width, height);
    if (record[16] != 0) {
        Maximize(true);
    }
}

void LayersDialog::savePlacement()
{
    std::vector<uint8_t>& widths = getPrefMgr().getRecord(kColumnWidthsPref);
    if (widths.size() < 2 * kColumnKinds) {
        widths.assign(2 * kColumnKinds, 0);
        for (size_t i = 0; i < kColumnKinds; ++i) {
            widths[2 * i] = static_cast<uint8_t>(kDefaultWidths[i] & 0xFF);
            widths[2 * i + 1] = static_cast<uint8_t>(kDefaultWidths[i] >> 8);
        }
    }
    for (const ColumnKind kind : mShown) {
        widths[2 * kind] = static_cast<uint8_t>(mWidths[kind] & 0xFF);
        widths[2 * kind + 1] = static_cast<uint8_t>(mWidths[kind] >> 8);
    }
    std::vector<uint8_t>& placement = getPrefMgr().getRecord(kPlacementPref);
    placement.clear();
    const wxRect rect = GetRect();
    writeInt(placement, rect.x);
    writeInt(placement, rect.y);
    writeInt(placement, rect.width);
    writeInt(placement, rect.height);
    placement.push_back(IsMaximized() ? 1 : 0);
}

// --- Opening ------------------------------------------------------------------------------

namespace {

bool runLayersDialog(LayerOwner& view, coreWindow* parent, layerGroup& group, const std::string& setName,
                     LayerID preselected, LayersDialog*& done, std::unique_ptr<LayersDialog>& holder)
{
    holder = std::make_unique<LayersDialog>(dynamic_cast<TovelView*>(&view), parent, group, setName, preselected);
    done = holder.get();
    return holder->doModal() > 0;
}

} // namespace

bool openDisplayOptions(LayerOwner& view, coreWindow* parent, layerGroup& group, std::string& setName)
{
    LayersDialog* dialog = nullptr;
    std::unique_ptr<LayersDialog> holder;
    if (!runLayersDialog(view, parent, group, setName, kTypeDefaultLayer, dialog, holder)) {
        return false;
    }
    setName = dialog->getEditedSetName();
    if (auto* shown = dynamic_cast<TovelView*>(&view)) {
        if (Document* document = shown->getDocument()) {
            document->invalidateViews();
        }
        // The cached picture of the plan shows the old layers.
        shown->invalidateWindow(true);
    }
    return true;
}

bool chooseLayer(LayerOwner& view, coreWindow* parent, layerGroup& group, LayerID& layer)
{
    LayersDialog* dialog = nullptr;
    std::unique_ptr<LayersDialog> holder;
    if (!runLayersDialog(view, parent, group, group.getCurrentSetName(), layer, dialog, holder)) {
        return false;
    }
    layer = dialog->currentLayer();
    return true;
}
