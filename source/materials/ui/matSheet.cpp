// The materials list's spreadsheet wrapper over the grid control.
#include "materials/matSheet.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/pen.h>

#include "app/coreWindow.h"
#include "error/MessagingSystem.h"
#include "host/FontFaces.h"
#include "host/SheetGrid.h"
#include "shell/PrefMgr.h"

namespace {

constexpr int kPrefGridType = 15;
constexpr int kPrefEvenLineColor = 119;
constexpr int kPrefOddLineColor = 120;
constexpr int kFontPoints = 11;

// The face of the "Materials Font" preference, or the stand-in of Arial.
std::string materialsFontFace()
{
    const std::vector<uint8_t>& bytes = getPrefMgr().values().buffer(kPrefMaterialsFont);
    std::string face(bytes.begin(), std::find(bytes.begin(), bytes.end(), uint8_t(0)));
    return host::substituteFontFace(face.empty() ? std::string("Arial") : face);
}

// A colour as the store keeps it (0xRRGGBB).
int32_t storeColour(const rgbColor& colour)
{
    return (int32_t(colour.red) << 16) | (int32_t(colour.green) << 8) | int32_t(colour.blue);
}

// A colour value of the preferences and of cell borders: the low byte red,
// then green and blue.
rgbColor colourOfValue(int32_t value)
{
    return rgbColor(static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF),
                    static_cast<uint8_t>((value >> 16) & 0xFF));
}

} // namespace

matSheet::matSheet(coreWindow* parent, int32_t rows, int32_t columns)
    : mColumnCount(columns), mRowCount(rows), mParent(parent)
{
    wxWindow* parentWindow = parent == nullptr ? nullptr : parent->getWxWindow();
    createFonts();
    if (parentWindow == nullptr) {
        return;
    }
    mControl = new host::SheetGrid(parentWindow, kControlId, columns, rows);
    mCreated = true;
    setColumnCount(columns);
    setRowCount(rows);
    if (mNormalFont) {
        setFont(kAll, kAll, mNormalFont.get());
        setFont(kHeader, kAll, mNormalFont.get());
    }
    setGridType(getPrefMgr().getInt(kPrefGridType));
    colourRows();
}

matSheet::~matSheet()
{
    // The control window goes with its parent, later: it must not reach the
    // owner of this wrapper any more.
    if (mControl != nullptr) {
        mControl->setNotify(nullptr);
    }
}

void matSheet::createFonts()
{
    int pixelsPerInch = 96;
    if (mParent != nullptr && mParent->getWxWindow() != nullptr) {
        wxClientDC dc(mParent->getWxWindow());
        pixelsPerInch = dc.GetPPI().y > 0 ? dc.GetPPI().y : pixelsPerInch;
    }
    const int height = kFontPoints * pixelsPerInch / 72;
    const wxString face = wxString::FromUTF8(materialsFontFace());
    mNormalFont = std::make_unique<wxFont>(wxSize(0, height), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                                           wxFONTWEIGHT_NORMAL, false, face);
    mBoldFont = std::make_unique<wxFont>(wxSize(0, height), wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                                         wxFONTWEIGHT_BOLD, false, face);
    if (!mNormalFont->IsOk()) {
        mNormalFont.reset();
    }
    if (!mBoldFont->IsOk()) {
        mBoldFont.reset();
    }
}

wxWindow* matSheet::getWindow() const
{
    return mControl;
}

host::SheetCells* matSheet::store() const
{
    return mControl == nullptr ? nullptr : &mControl->cells();
}

const host::SheetCells* matSheet::cells() const
{
    return store();
}

void matSheet::setNotify(host::SheetNotify notify)
{
    if (mControl != nullptr) {
        mControl->setNotify(std::move(notify));
    }
}

void matSheet::setRowCount(int32_t rows)
{
    mRowCount = rows;
    if (host::SheetCells* cells = store()) {
        cells->setRows(rows);
        mControl->sync();
    }
    colourRows();
}

void matSheet::setColumnCount(int32_t columns)
{
    mColumnCount = columns;
    if (host::SheetCells* cells = store()) {
        cells->setColumns(columns);
        mControl->sync();
    }
}

void matSheet::colourRows()
{
    host::SheetCells* cells = store();
    if (cells == nullptr) {
        return;
    }
    const int32_t even = storeColour(colourOfValue(getPrefMgr().getInt(kPrefEvenLineColor)));
    const int32_t odd = storeColour(colourOfValue(getPrefMgr().getInt(kPrefOddLineColor)));
    // Whole rows: the colours do not follow the column map. Rows take
    // them by the parity of their number, so growing costs nothing per row.
    cells->setRowStripes(even, odd, 0);
    if (mControl->redraws()) {
        mControl->ForceRefresh();
    }
}

void matSheet::setGridType(int32_t flags)
{
    const bool first = (flags & 1) != 0;
    const bool second = (flags & 2) != 0;
    setBackColorStyle(first && second ? 1 : first ? 3 : second ? 2 : 0);
    if (mControl != nullptr) {
        mControl->setGridLines(flags);
    }
}

void matSheet::setColumnMap(const std::vector<int32_t>& map)
{
    mColumnMap = map;
    // Positions come from stored column sets: only those of the control's
    // columns can come back from it, and the inverse map is never sized by
    // a damaged position.
    int32_t largest = 0;
    for (size_t id = 1; id < map.size(); ++id) {
        if (map[id] <= mColumnCount) {
            largest = std::max(largest, map[id]);
        }
    }
    mInverseMap.assign(static_cast<size_t>(std::max(largest, 0)) + 1, 0);
    for (size_t id = 1; id < map.size(); ++id) {
        if (map[id] > 0 && map[id] <= largest) {
            mInverseMap[static_cast<size_t>(map[id])] = static_cast<int32_t>(id);
        }
    }
}

int32_t matSheet::mapColumn(int32_t id) const
{
    return id > 0 && static_cast<size_t>(id) < mColumnMap.size() ? mColumnMap[static_cast<size_t>(id)] : id;
}

int32_t matSheet::unmapColumn(int32_t position) const
{
    return position > 0 && static_cast<size_t>(position) < mInverseMap.size()
               ? mInverseMap[static_cast<size_t>(position)]
               : position;
}

char matSheet::columnLetter(int32_t id) const
{
    return static_cast<char>(64 + mapColumn(id));
}

void matSheet::setText(int32_t column, int32_t row, const std::string& text)
{
    host::SheetCells* cells = store();
    if (cells == nullptr) {
        return;
    }
    if (row == kHeader) {
        cells->setHeader(mapColumn(column), text);
    } else {
        cells->setText(mapColumn(column), row, text);
    }
    mControl->sync();
}

std::string matSheet::getText(int32_t column, int32_t row) const
{
    const host::SheetCells* cells = store();
    if (cells == nullptr) {
        return std::string();
    }
    return row == kHeader ? cells->header(mapColumn(column)) : cells->displayText(mapColumn(column), row);
}

int32_t matSheet::getTextLength(int32_t column, int32_t row) const
{
    return static_cast<int32_t>(getText(column, row).size());
}

std::string matSheet::getDropDownText(int32_t column, int32_t row) const
{
    // A drop-down cell shows the text it holds.
    return getText(column, row);
}

std::string matSheet::getValue(int32_t column, int32_t row) const
{
    // The shown text is already the plain value: numbers carry no
    // separators or currency signs here.
    return getText(column, row);
}

void matSheet::setFormula(int32_t column, int32_t row, const std::string& formula)
{
    if (host::SheetCells* cells = store()) {
        cells->setFormula(mapColumn(column), row, formula);
        mControl->sync();
    }
}

bool matSheet::isChecked(int32_t column, int32_t row) const
{
    return getText(column, row).starts_with('t');
}

void matSheet::setChecked(int32_t column, int32_t row, bool checked)
{
    setText(column, row, checked ? "t" : "f");
}

void matSheet::setCellType(int32_t column, int32_t row, const host::SheetCellType& type)
{
    if (host::SheetCells* cells = store()) {
        cells->setCellType(mapColumn(column), row, type);
        mControl->sync();
    }
}

void matSheet::textType(host::SheetCellType& type, int32_t maxLength)
{
    type = host::SheetCellType{};
    type.kind = host::SheetCellType::text;
    type.maxLength = maxLength;
}

void matSheet::staticTextType(host::SheetCellType& type)
{
    type = host::SheetCellType{};
    type.kind = host::SheetCellType::staticText;
}

void matSheet::integerType(host::SheetCellType& type, int32_t minimum, int32_t maximum)
{
    type = host::SheetCellType{};
    type.kind = host::SheetCellType::integer;
    type.minimum = minimum;
    type.maximum = maximum;
}

void matSheet::decimalType(host::SheetCellType& type, int32_t style, int32_t digitsLeft, int32_t digitsRight,
                           double minimum, double maximum)
{
    type = host::SheetCellType{};
    type.kind = host::SheetCellType::decimal;
    type.style = style;
    type.digitsLeft = digitsLeft;
    type.digitsRight = digitsRight;
    type.minimum = minimum;
    type.maximum = maximum;
}

void matSheet::checkBoxType(host::SheetCellType& type)
{
    type = host::SheetCellType{};
    type.kind = host::SheetCellType::checkBox;
}

void matSheet::comboBoxType(host::SheetCellType& type, int32_t style, const std::string& tabSeparatedItems)
{
    type = host::SheetCellType{};
    type.kind = host::SheetCellType::comboBox;
    type.style = style;
    type.items = tabSeparatedItems;
}

host::SheetCellType matSheet::moneyType(int32_t width)
{
    host::SheetCellType type;
    decimalType(type, kStyleMoney, width - 1, 2, 0.0, 9999999.99);
    return type;
}

void matSheet::lock(int32_t column, int32_t row, bool locked)
{
    if (host::SheetCells* cells = store()) {
        cells->setLocked(mapColumn(column), row, locked);
        mControl->sync();
    }
}

bool matSheet::isLocked(int32_t column, int32_t row) const
{
    const host::SheetCells* cells = store();
    return cells == nullptr || cells->isLocked(mapColumn(column), row);
}

void matSheet::setFont(int32_t column, int32_t row, const wxFont* font)
{
    host::SheetCells* cells = store();
    if (cells == nullptr || font == nullptr) {
        return;
    }
    if (column == kHeader) {
        mControl->setRowHeaderFont(*font);
    } else if (column == kAll && row == kAll) {
        mControl->setDefaultFont(*font);
        cells->setFont(kAll, kAll, -1);
    } else {
        cells->setFont(mapColumn(column), row, mControl->fontSlot(*font));
    }
    mControl->sync();
}

void matSheet::setColors(int32_t firstColumn, int32_t firstRow, int32_t lastColumn, int32_t lastRow,
                         const rgbColor& back, const rgbColor& fore)
{
    if (host::SheetCells* cells = store()) {
        cells->setColours(mapColumn(firstColumn), firstRow, mapColumn(lastColumn), lastRow, storeColour(back),
                          storeColour(fore));
        mControl->sync();
    }
}

void matSheet::setColumnWidth(int32_t column, double width)
{
    if (mControl != nullptr) {
        mControl->setColumnChars(column == kHeader ? 0 : mapColumn(column), width);
    }
}

double matSheet::getColumnWidth(int32_t column) const
{
    return mControl == nullptr ? 0.0 : mControl->columnChars(column == kHeader ? 0 : mapColumn(column));
}

void matSheet::setColumnResize(int32_t column, int32_t setting)
{
    if (mControl != nullptr) {
        mControl->setColumnResizable(mapColumn(column), setting == 1);
    }
}

void matSheet::getActiveCell(int32_t& column, int32_t& row) const
{
    column = 1;
    row = 1;
    if (mControl != nullptr) {
        int32_t position = 0;
        mControl->activeCell(position, row);
        column = unmapColumn(position);
    }
}

void matSheet::setActiveCell(int32_t column, int32_t row)
{
    if (mControl != nullptr) {
        mControl->setActiveCell(mapColumn(column), row);
    }
}

void matSheet::clearCells()
{
    if (host::SheetCells* cells = store()) {
        cells->clearContent();
        mControl->sync();
    }
}

void matSheet::clearCellSettings()
{
    if (host::SheetCells* cells = store()) {
        cells->clearSettings();
        mControl->sync();
    }
}

void matSheet::setBool(int32_t index, bool value)
{
    if (index < 0 || static_cast<size_t>(index) >= mSettings.size()) {
        return;
    }
    mSettings[static_cast<size_t>(index)] = value;
    if (index == kSettingRedraw && mControl != nullptr) {
        mControl->setRedraw(value);
    }
}

bool matSheet::getBool(int32_t index) const
{
    if (index == kSettingRedraw) {
        return mControl != nullptr && mControl->redraws();
    }
    return index >= 0 && static_cast<size_t>(index) < mSettings.size() && mSettings[static_cast<size_t>(index)];
}

void matSheet::setCellBorder(int32_t column, int32_t row, int32_t style, int32_t colour)
{
    if (host::SheetCells* cells = store()) {
        cells->setBorder(mapColumn(column), row, style,
                         colour == -1 ? host::kNoColour : storeColour(colourOfValue(colour)));
        mControl->sync();
    }
}

void matSheet::setScrollSetting(int32_t setting)
{
    mScrollSetting = setting;
    if (mControl != nullptr) {
        mControl->showActiveCell();
    }
}

void matSheet::resetPosition()
{
    if (mControl != nullptr) {
        mControl->scrollToTop();
    }
}

void matSheet::recalculate()
{
    if (host::SheetCells* cells = store()) {
        cells->recalculate();
        mControl->sync();
    }
}

void matSheet::refresh()
{
    if (mControl != nullptr) {
        mControl->sync();
        mControl->ForceRefresh();
    }
}

bool matSheet::cut()
{
    return mControl != nullptr && mControl->cutSelection();
}

bool matSheet::copy()
{
    return mControl != nullptr && mControl->copySelection();
}

bool matSheet::paste()
{
    return mControl != nullptr && mControl->pasteClipboard();
}

namespace {

host::SheetPageLayout pageLayoutInMatSheet(const matPrintFormat& format)
{
    host::SheetPageLayout layout;
    layout.leftInches = format.leftMargin;
    layout.topInches = format.topMargin;
    layout.rightInches = format.rightMargin;
    layout.bottomInches = format.bottomMargin;
    layout.rows = format.rowCount;
    return layout;
}

} // namespace

int32_t matSheet::printPageCount(wxDC& dc, const matPrintFormat& format) const
{
    return mControl == nullptr ? 0 : mControl->pageCount(dc, pageLayoutInMatSheet(format));
}

void matSheet::printPage(wxDC& dc, int32_t page, const std::string& title, const matPrintFormat& format) const
{
    if (mControl != nullptr) {
        mControl->drawPage(dc, page, title, pageLayoutInMatSheet(format));
    }
}

bool matSheet::exportSpreadsheet(const std::string& path, const std::string& sheetName) const
{
    return mControl != nullptr && mControl->exportWorkbook(path, sheetName);
}

bool matSheet::exportWebPage(const std::string& path) const
{
    return mControl != nullptr && mControl->exportWebPage(path);
}

void matSheet::drawCheckBox(const host::SheetOwnerDraw& drawInfo) const
{
    if (drawInfo.style != kCheckBoxStyle) {
        getMessagingSystem().assertionFailed("Spread", 205, -1, "drawInfo->lStyle == ssCheckBox");
    }
    if (drawInfo.dc == nullptr) {
        return;
    }
    wxDC& dc = *drawInfo.dc;
    // A flat box in the middle of the cell, ticked when the text is "t...".
    const int side = std::max(std::min({13, drawInfo.width - 4, drawInfo.height - 4}), 5);
    const int left = drawInfo.left + (drawInfo.width - side) / 2;
    const int top = drawInfo.top + (drawInfo.height - side) / 2;
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(left, top, side, side);
    if (drawInfo.text != nullptr && drawInfo.text[0] == 't') {
        wxPen tick(*wxBLACK, 2);
        dc.SetPen(tick);
        dc.DrawLine(left + 2, top + side / 2, left + side / 2 - 1, top + side - 3);
        dc.DrawLine(left + side / 2 - 1, top + side - 3, left + side - 3, top + 2);
    }
}
