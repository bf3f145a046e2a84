#include "dialogwidgets/wxThumbnailCtrl.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "images/ImageOperations.h"

// The notifications, made at start-up in this order.
wxDEFINE_EVENT(wxEVT_THUMBNAIL_ITEM_SELECTED, wxThumbnailEvent);
wxDEFINE_EVENT(wxEVT_THUMBNAIL_ITEM_DESELECTED, wxThumbnailEvent);
wxDEFINE_EVENT(wxEVT_THUMBNAIL_LEFT_CLICK, wxThumbnailEvent);
wxDEFINE_EVENT(wxEVT_THUMBNAIL_MIDDLE_CLICK, wxThumbnailEvent);
wxDEFINE_EVENT(wxEVT_THUMBNAIL_RIGHT_CLICK, wxThumbnailEvent);
wxDEFINE_EVENT(wxEVT_THUMBNAIL_LEFT_DCLICK, wxThumbnailEvent);
wxDEFINE_EVENT(wxEVT_THUMBNAIL_RETURN, wxThumbnailEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxThumbnailItem, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(wxImageThumbnailItem, wxThumbnailItem);
wxIMPLEMENT_DYNAMIC_CLASS(wxThumbnailEvent, wxNotifyEvent);
wxIMPLEMENT_CLASS(wxThumbnailCtrl, wxScrolledWindow);

namespace {

// The file name of a path, written with '/' or with the '\' of Windows.
wxString namePart(const wxString& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == wxString::npos ? path : path.Mid(slash + 1);
}

// The extension of a path's file name, without the dot; empty without one.
wxString extensionPart(const wxString& path)
{
    const wxString name = namePart(path);
    const size_t dot = name.find_last_of('.');
    return dot == wxString::npos ? wxString() : name.Mid(dot + 1);
}

wxColour buttonFace()
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
}

// One pixel wide edges are filled, not stroked, so that they cover exactly
// their pixels whatever the device does with line ends.
void fillRect(wxDC& dc, const wxColour& colour, int x, int y, int width, int height)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(x, y, width, height);
}

void drawEdges(wxDC& dc, const wxRect& rect, const wxColour& topLeft, const wxColour& bottomRight)
{
    fillRect(dc, topLeft, rect.x, rect.y, rect.width, 1);
    fillRect(dc, topLeft, rect.x, rect.y, 1, rect.height);
    fillRect(dc, bottomRight, rect.GetRight(), rect.y, 1, rect.height);
    fillRect(dc, bottomRight, rect.x, rect.GetBottom(), rect.width, 1);
}

// Every other pixel of the rectangle's edges, the dots set one by one so
// that no smoothing blurs them.
void drawDottedFrame(wxDC& dc, const wxRect& rect, const wxColour& colour)
{
    for (int x = rect.x; x <= rect.GetRight(); x += 2) {
        fillRect(dc, colour, x, rect.y, 1, 1);
        fillRect(dc, colour, x, rect.GetBottom(), 1, 1);
    }
    for (int y = rect.y; y <= rect.GetBottom(); y += 2) {
        fillRect(dc, colour, rect.x, y, 1, 1);
        fillRect(dc, colour, rect.GetRight(), y, 1, 1);
    }
}

// Text in the band, clipped to it, at its top; centred when it fits.
void drawLabel(wxDC& dc, const wxString& text, const wxRect& band, const wxColour& colour, bool centred)
{
    if (band.width <= 0 || band.height <= 0) {
        return;
    }
    wxDCClipper clip(dc, band);
    dc.SetTextForeground(colour);
    int x = band.x;
    if (centred) {
        const int width = dc.GetTextExtent(text).x;
        if (width < band.width) {
            x += (band.width - width) / 2;
        }
    }
    dc.DrawText(text, x, band.y);
}

int eventFlags(const wxKeyboardState& keys)
{
    int flags = 0;
    if (keys.ShiftDown()) {
        flags |= wxThumbnailEvent::kShiftDown;
    }
    if (keys.ControlDown()) {
        flags |= wxThumbnailEvent::kCtrlDown;
    }
    if (keys.AltDown()) {
        flags |= wxThumbnailEvent::kAltDown;
    }
    return flags;
}

bool contains(const std::vector<int>& indexes, int index)
{
    return std::find(indexes.begin(), indexes.end(), index) != indexes.end();
}

void removeIndex(std::vector<int>& indexes, int index)
{
    indexes.erase(std::remove(indexes.begin(), indexes.end(), index), indexes.end());
}

// Adds the index once, or removes it.
void mark(std::vector<int>& indexes, int index, bool on)
{
    if (!on) {
        removeIndex(indexes, index);
    } else if (!contains(indexes, index)) {
        indexes.push_back(index);
    }
}

// After an item left the list: the indexes above it move down by one.
void closeGap(std::vector<int>& indexes, int index)
{
    removeIndex(indexes, index);
    for (int& i : indexes) {
        if (i > index) {
            --i;
        }
    }
}

} // namespace

bool wxThumbnailItem::draw(wxDC&, wxThumbnailCtrl*, const wxRect&, int)
{
    return false;
}

bool wxThumbnailItem::drawBackground(wxDC& dc, wxThumbnailCtrl* ctrl, const wxRect& rect, const wxRect& pictureRect,
                                     int state)
{
    const bool selected = (state & kSelected) != 0;
    const wxColour fill = selected ? ctrl->getSelectionColour((state & kControlFocused) != 0) : buttonFace();
    dc.SetPen(wxPen(fill));
    dc.SetBrush(wxBrush(fill));
    dc.DrawRectangle(rect);

    if ((state & kTagged) != 0) {
        drawEdges(dc, rect, ctrl->getTagColour(), ctrl->getTagColour());
    } else if (selected) {
        drawEdges(dc, rect, *wxBLACK, *wxWHITE);
    } else {
        drawEdges(dc, rect, *wxWHITE, *wxBLACK);
    }

    // The label bands lie inside the margin along the tile's top and bottom,
    // one text line high.
    const int margin = ctrl->getMargin();
    const int textHeight = ctrl->getTextHeight();
    const int bandX = rect.x + margin;
    const int bandWidth = rect.width - 2 * margin;
    dc.SetFont(ctrl->GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    if (ctrl->HasFlag(wxThumbnailCtrl::kShowFileName) && !getFilename().empty()) {
        const wxRect band(bandX, rect.y + rect.height - margin - textHeight, bandWidth, textHeight);
        drawLabel(dc, namePart(getFilename()), band, selected ? *wxWHITE : *wxBLACK, true);
    }
    const wxString extension = extensionPart(getFilename());
    if (ctrl->HasFlag(wxThumbnailCtrl::kShowFileType) && !extension.empty()) {
        const wxRect band(bandX, rect.y + margin, bandWidth, textHeight);
        drawLabel(dc, extension.Upper(), band, selected ? *wxWHITE : ctrl->getTypeColour(), false);
    }

    const wxBitmap& tagBitmap = ctrl->getTagBitmap();
    if ((state & kTagged) != 0 && tagBitmap.IsOk()) {
        dc.DrawBitmap(tagBitmap, rect.x + rect.width - margin - tagBitmap.GetWidth(), rect.y + margin, true);
    }

    if ((state & kFocusItem) != 0) {
        drawDottedFrame(dc, wxRect(pictureRect).Inflate(1), ctrl->getFocusRectColour());
    }
    return true;
}

bool wxThumbnailItem::load(wxThumbnailCtrl*, bool)
{
    return false;
}

bool wxImageThumbnailItem::draw(wxDC& dc, wxThumbnailCtrl*, const wxRect& rect, int)
{
    if (!mCachedBitmap.IsOk()) {
        return false;
    }
    dc.DrawBitmap(mCachedBitmap, rect.x + (rect.width - mCachedBitmap.GetWidth()) / 2,
                  rect.y + (rect.height - mCachedBitmap.GetHeight()) / 2, true);
    return true;
}

bool wxImageThumbnailItem::load(wxThumbnailCtrl* ctrl, bool force)
{
    if (mCachedBitmap.IsOk() && !force) {
        return true;
    }
    mCachedBitmap = wxBitmap();
    wxImage image;
    if (!readImageFile(getFilename().utf8_string(), image) || !image.IsOk()) {
        return false;
    }
    // Larger pictures shrink to fit the picture size, keeping their shape.
    const wxSize fit = ctrl->getPictureSize();
    if (image.GetWidth() > fit.x || image.GetHeight() > fit.y) {
        const double scale = std::min(double(fit.x) / image.GetWidth(), double(fit.y) / image.GetHeight());
        image.Rescale(std::max(1, int(image.GetWidth() * scale)), std::max(1, int(image.GetHeight() * scale)),
                      wxIMAGE_QUALITY_HIGH);
    }
    mCachedBitmap = wxBitmap(image);
    return mCachedBitmap.IsOk();
}

wxThumbnailCtrl::wxThumbnailCtrl() = default;

wxThumbnailCtrl::wxThumbnailCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                 long style)
{
    Create(parent, id, position, size, style);
}

wxThumbnailCtrl::~wxThumbnailCtrl()
{
    for (wxThumbnailItem* item : mItems) {
        delete item;
    }
}

bool wxThumbnailCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
{
    // The control paints all of its background itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A window of this toolkit has a scroll bar only when made with one.
    if (!wxScrolledWindow::Create(parent, id, position, size, style | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE)) {
        return false;
    }
    // The keys move the selection, not the view.
    DisableKeyboardScrolling();
    if (!GetFont().IsOk()) {
        SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    }
    computeTileSize();
    mUnselectedBackgroundColour = buttonFace();
    SetBackgroundColour(mUnselectedBackgroundColour);
    SetInitialSize(size);
    recreateBuffer(size);

    Bind(wxEVT_PAINT, &wxThumbnailCtrl::onPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &wxThumbnailCtrl::onEraseBackground, this);
    Bind(wxEVT_SIZE, &wxThumbnailCtrl::onSize, this);
    Bind(wxEVT_LEFT_DOWN, &wxThumbnailCtrl::onLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &wxThumbnailCtrl::onRightDown, this);
    Bind(wxEVT_MIDDLE_DOWN, &wxThumbnailCtrl::onMiddleDown, this);
    Bind(wxEVT_LEFT_DCLICK, &wxThumbnailCtrl::onLeftDClick, this);
    Bind(wxEVT_CHAR, &wxThumbnailCtrl::onChar, this);
    Bind(wxEVT_SET_FOCUS, &wxThumbnailCtrl::onFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &wxThumbnailCtrl::onFocusChange, this);
    Bind(wxEVT_MENU, &wxThumbnailCtrl::onSelectAll, this, wxID_SELECTALL);
    Bind(wxEVT_UPDATE_UI, &wxThumbnailCtrl::onUpdateSelectAll, this, wxID_SELECTALL);
    return true;
}

void wxThumbnailCtrl::drawItem(int index, wxDC& dc, const wxRect& pictureRect, int state)
{
    if (wxThumbnailItem* item = getItem(index)) {
        item->draw(dc, this, pictureRect, state);
    }
}

void wxThumbnailCtrl::drawItemBackground(int index, wxDC& dc, const wxRect& rect, const wxRect& pictureRect,
                                         int state)
{
    if (wxThumbnailItem* item = getItem(index)) {
        item->drawBackground(dc, this, rect, pictureRect, state);
    }
}

int wxThumbnailCtrl::append(wxThumbnailItem* item)
{
    mItems.push_back(item);
    resetPointers();
    item->load(this, false);
    if (!isFrozen()) {
        setupScrollbars();
        repaintAll();
    }
    return int(mItems.size()) - 1;
}

int wxThumbnailCtrl::insert(wxThumbnailItem* item, int position)
{
    position = std::clamp(position, 0, getCount());
    mItems.insert(mItems.begin() + position, item);
    resetPointers();
    for (std::vector<int>* indexes : {&mSelections, &mTags}) {
        for (int& i : *indexes) {
            if (i >= position) {
                ++i;
            }
        }
    }
    item->load(this, false);
    if (!isFrozen()) {
        setupScrollbars();
        repaintAll();
    }
    return position;
}

void wxThumbnailCtrl::clear()
{
    resetPointers();
    for (wxThumbnailItem* item : mItems) {
        delete item;
    }
    mItems.clear();
    mSelections.clear();
    mTags.clear();
    if (!isFrozen()) {
        setupScrollbars();
        repaintAll();
    }
}

void wxThumbnailCtrl::deleteItem(int index)
{
    if (index < 0 || index >= getCount()) {
        return;
    }
    for (int* pointer : {&mAnchorItem, &mLastSelected, &mFocusItem}) {
        if (*pointer == index) {
            *pointer = -1;
        }
    }
    closeGap(mSelections, index);
    closeGap(mTags, index);
    delete mItems[size_t(index)];
    mItems.erase(mItems.begin() + index);
    if (!isFrozen()) {
        setupScrollbars();
        repaintAll();
    }
}

int wxThumbnailCtrl::getCount() const
{
    return int(mItems.size());
}

wxThumbnailItem* wxThumbnailCtrl::getItem(int index) const
{
    return index >= 0 && index < getCount() ? mItems[size_t(index)] : nullptr;
}

void wxThumbnailCtrl::freeze()
{
    ++mFreezeCount;
}

void wxThumbnailCtrl::thaw()
{
    if (mFreezeCount == 0) {
        return;
    }
    if (--mFreezeCount == 0) {
        setupScrollbars();
        repaintAll();
    }
}

void wxThumbnailCtrl::setPictureSize(const wxSize& size)
{
    mPictureSize = size;
    computeTileSize();
    if (getCount() > 0 && !isFrozen()) {
        setupScrollbars();
        repaintAll();
    }
}

void wxThumbnailCtrl::select(int index, bool selected)
{
    if (index < 0 || index >= getCount()) {
        return;
    }
    mark(mSelections, index, selected);
    const int oldFocus = mFocusItem;
    mAnchorItem = mLastSelected = mFocusItem = index;
    if (!isFrozen()) {
        repaintItem(index);
        if (oldFocus != index) {
            repaintItem(oldFocus);
        }
    }
}

void wxThumbnailCtrl::selectAll()
{
    freeze();
    // Every item in order, as selecting each in turn leaves it.
    mSelections.resize(mItems.size());
    for (int i = 0; i < getCount(); ++i) {
        mSelections[size_t(i)] = i;
    }
    mAnchorItem = mLastSelected = mFocusItem = getCount() - 1;
    thaw();
}

bool wxThumbnailCtrl::isSelected(int index) const
{
    return contains(mSelections, index);
}

void wxThumbnailCtrl::tag(int index, bool tagged)
{
    if (index < 0 || index >= getCount()) {
        return;
    }
    mark(mTags, index, tagged);
    if (!isFrozen()) {
        repaintItem(index);
    }
}

bool wxThumbnailCtrl::isTagged(int index) const
{
    return contains(mTags, index);
}

void wxThumbnailCtrl::setTagBitmap(const wxBitmap& bitmap)
{
    mTagBitmap = bitmap;
    if (!mTags.empty() && !isFrozen()) {
        repaintAll();
    }
}

void wxThumbnailCtrl::setFocusItem(int index)
{
    if (index < -1 || index >= getCount()) {
        return;
    }
    const int oldFocus = mFocusItem;
    mFocusItem = index;
    if (!isFrozen() && oldFocus != index) {
        repaintItem(oldFocus);
        repaintItem(index);
    }
}

bool wxThumbnailCtrl::getItemRect(int index, wxRect& rect, bool transform) const
{
    if (index < 0 || index >= getCount()) {
        return false;
    }
    const int perRow = getItemsPerRow();
    const int row = index / perRow;
    const int column = index % perRow;
    rect = wxRect(mSpacing + (mSpacing + mTileSize.x) * column, mSpacing + (mSpacing + mTileSize.y) * row,
                  mTileSize.x, mTileSize.y);
    if (transform) {
        rect.SetPosition(CalcScrolledPosition(rect.GetPosition()));
    }
    return true;
}

bool wxThumbnailCtrl::getPictureRect(int index, wxRect& rect, bool transform) const
{
    wxRect tile;
    if (!getItemRect(index, tile, transform)) {
        return false;
    }
    rect = wxRect(tile.x + (tile.width - mPictureSize.x) / 2, tile.y + (tile.height - mPictureSize.y) / 2,
                  mPictureSize.x, mPictureSize.y);
    // Without a type label above, the picture leaves the room below it to
    // the file name.
    if (!HasFlag(kShowFileType)) {
        rect.y -= mTextHeight / 2;
    }
    return true;
}

bool wxThumbnailCtrl::hitTest(const wxPoint& point, int& index) const
{
    const int column = point.x / (mSpacing + mTileSize.x);
    const int row = (CalcUnscrolledPosition(wxPoint(0, 0)).y + point.y) / (mSpacing + mTileSize.y);
    const int candidate = column + getItemsPerRow() * row;
    wxRect tile;
    if (candidate < 0 || !getItemRect(candidate, tile, true) || !tile.Contains(point)) {
        return false;
    }
    index = candidate;
    return true;
}

void wxThumbnailCtrl::ensureVisible(int index)
{
    scrollIntoView(index, true);
}

int wxThumbnailCtrl::getItemsPerRow() const
{
    return std::max(1, GetClientSize().x / (mSpacing + mTileSize.x));
}

void wxThumbnailCtrl::computeTileSize()
{
    mTileSize = wxSize(mPictureSize.x + 2 * mMargin, mPictureSize.y + 2 * mMargin);
    const bool nameLabel = HasFlag(kShowFileName);
    const bool typeLabel = HasFlag(kShowFileType);
    if (nameLabel || typeLabel) {
        int height = 0;
        GetTextExtent("X", nullptr, &height);
        mTextHeight = height;
        for (bool label : {nameLabel, typeLabel}) {
            if (label) {
                mTileSize.y += mTextHeight + mMargin;
            }
        }
    }
}

void wxThumbnailCtrl::setupScrollbars()
{
    if (isFrozen()) {
        return;
    }
    if (mItems.empty()) {
        SetScrollbars(0, 0, 0, 0, 0, 0);
        return;
    }
    const int lastRow = (getCount() - 1) / getItemsPerRow();
    const int virtualHeight = mSpacing + (mSpacing + mTileSize.y) * (lastRow + 1);
    const int viewHeight = GetClientSize().y;
    const int maxPosition = std::max(0, (virtualHeight - viewHeight) / kScrollUnit);
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    SetScrollbars(0, kScrollUnit, 0, virtualHeight / kScrollUnit, 0, std::min(y, maxPosition));
}

void wxThumbnailCtrl::recreateBuffer(const wxSize& size)
{
    const wxSize wanted = size == wxDefaultSize ? GetClientSize() : size;
    if (wanted.x <= 0 || wanted.y <= 0) {
        return;
    }
    if (mBuffer.IsOk() && mBuffer.GetWidth() >= wanted.x && mBuffer.GetHeight() >= wanted.y) {
        return;
    }
    mBuffer = wxBitmap(wanted.x, wanted.y);
}

void wxThumbnailCtrl::repaintAll()
{
    Refresh(false);
}

void wxThumbnailCtrl::repaintItem(int index)
{
    wxRect tile;
    if (getItemRect(index, tile, true)) {
        RefreshRect(tile, false);
    }
}

void wxThumbnailCtrl::resetPointers()
{
    mAnchorItem = mLastSelected = mFocusItem = -1;
}

void wxThumbnailCtrl::changeSelection(int index, int flags)
{
    std::vector<int> collected;
    const bool multiple = HasFlag(kMultipleSelect);
    if (multiple && (flags & wxThumbnailEvent::kCtrlDown) != 0) {
        select(index, !isSelected(index));
        collected.push_back(index);
    } else if (multiple && (flags & wxThumbnailEvent::kShiftDown) != 0) {
        const int anchor = mAnchorItem;
        std::vector<int> range;
        if (anchor >= 0 && anchor < getCount()) {
            const int step = index > anchor ? 1 : -1;
            for (int i = anchor; i != index; i += step) {
                range.push_back(i);
            }
        }
        for (const int selected : std::vector<int>(mSelections)) {
            if (selected != index && !contains(range, selected)) {
                removeIndex(mSelections, selected);
                repaintItem(selected);
            }
        }
        for (const int i : range) {
            if (!isSelected(i)) {
                select(i, true);
                collected.push_back(i);
            }
        }
        select(index, true);
        collected.push_back(index);
        mAnchorItem = anchor;
    } else {
        collected = mSelections;
        mSelections.clear();
        for (const int i : collected) {
            repaintItem(i);
        }
        select(index, true);
        collected.push_back(index);
    }
    for (const int i : collected) {
        sendEvent(isSelected(i) ? wxEVT_THUMBNAIL_ITEM_SELECTED : wxEVT_THUMBNAIL_ITEM_DESELECTED, i, flags);
    }
}

void wxThumbnailCtrl::navigate(int key, int flags)
{
    const int count = getCount();
    if (count == 0) {
        return;
    }
    const int perRow = getItemsPerRow();
    const int perPage = perRow * std::max(1, GetClientSize().y / (mSpacing + mTileSize.y));
    const int current = mFocusItem >= 0 ? mFocusItem : mLastSelected;
    if (current < 0 || current >= count) {
        mLastSelected = 0;
        changeSelection(0, flags);
        ensureVisible(0);
        return;
    }
    int next = -1;
    bool forwards = false;
    switch (key) {
    case WXK_HOME:
        next = 0;
        break;
    case WXK_END:
        next = count - 1;
        forwards = true;
        break;
    case WXK_LEFT:
        next = current > 0 ? current - 1 : -1;
        break;
    case WXK_UP:
        next = current >= perRow ? current - perRow : -1;
        break;
    case WXK_RIGHT:
        next = current + 1 < count ? current + 1 : -1;
        forwards = true;
        break;
    case WXK_DOWN:
        next = current + perRow < count ? current + perRow : -1;
        forwards = true;
        break;
    case WXK_PAGEUP:
        next = std::max(0, current - perPage);
        break;
    case WXK_PAGEDOWN:
        next = std::min(count - 1, current + perPage);
        forwards = true;
        break;
    default:
        break;
    }
    if (next < 0) {
        return;
    }
    changeSelection(next, flags);
    scrollIntoView(next, forwards);
}

void wxThumbnailCtrl::scrollIntoView(int index, bool bottomFirst)
{
    wxRect tile;
    if (!getItemRect(index, tile, false)) {
        return;
    }
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitY <= 0) {
        return;
    }
    const int viewTop = CalcUnscrolledPosition(wxPoint(0, 0)).y;
    const int viewHeight = GetClientSize().y;
    const bool below = tile.y + tile.height > viewTop + viewHeight;
    const bool above = tile.y < viewTop;
    const auto showBottom = [&] { Scroll(0, (mSpacing + mTileSize.y + tile.y - viewHeight) / unitY); };
    const auto showTop = [&] { Scroll(0, tile.y / unitY); };
    if (bottomFirst) {
        if (below) {
            showBottom();
        } else if (above) {
            showTop();
        }
    } else if (above) {
        showTop();
    } else if (below) {
        showBottom();
    }
}

void wxThumbnailCtrl::sendEvent(wxEventType type, int index, int flags)
{
    wxThumbnailEvent event(type, GetId());
    event.SetEventObject(this);
    event.setIndex(index);
    event.setFlags(flags);
    GetEventHandler()->ProcessEvent(event);
}

void wxThumbnailCtrl::onPaint(wxPaintEvent&)
{
    wxPaintDC screen(this);
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0) {
        return;
    }
    if (isFrozen()) {
        // The last picture stays; nothing new is drawn.
        if (mBuffer.IsOk()) {
            screen.DrawBitmap(mBuffer, 0, 0, false);
        }
        return;
    }
    recreateBuffer();
    if (!mBuffer.IsOk()) {
        return;
    }
    wxMemoryDC dc(mBuffer);
    const wxPoint origin = CalcUnscrolledPosition(wxPoint(0, 0));
    dc.SetDeviceOrigin(-origin.x, -origin.y);

    const wxColour background = GetBackgroundColour().IsOk() ? GetBackgroundColour() : buttonFace();
    fillRect(dc, background, origin.x - 2, origin.y - 2, client.x + 4, client.y + 4);

    const wxRegion& update = GetUpdateRegion();
    const wxRect box = update.GetBox();
    const int rowPitch = mSpacing + mTileSize.y;
    const int perRow = getItemsPerRow();
    // Only the rows that the update region reaches are looked at.
    const int firstRow = std::max(0, (origin.y + box.y - mSpacing) / rowPitch);
    const int lastRow = std::max(0, (origin.y + box.GetBottom()) / rowPitch);
    const int end = int(std::min<int64_t>(getCount(), int64_t(lastRow + 1) * perRow));
    const bool focused = wxWindow::FindFocus() == this;
    for (int i = firstRow * perRow; i < end; ++i) {
        wxRect tile, picture;
        getItemRect(i, tile, false);
        getPictureRect(i, picture, false);
        wxRect shown = tile;
        shown.Offset(-origin.x, -origin.y);
        if (update.Contains(shown) == wxOutRegion) {
            continue;
        }
        int state = 0;
        if (isSelected(i)) {
            state |= wxThumbnailItem::kSelected;
        }
        if (isTagged(i)) {
            state |= wxThumbnailItem::kTagged;
        }
        if (focused) {
            state |= wxThumbnailItem::kControlFocused;
            if (i == mFocusItem) {
                state |= wxThumbnailItem::kFocusItem;
            }
        }
        drawItemBackground(i, dc, tile, picture, state);
        drawItem(i, dc, picture, state);
    }
    dc.SetDeviceOrigin(0, 0);
    screen.Blit(0, 0, client.x, client.y, &dc, 0, 0);
}

void wxThumbnailCtrl::onEraseBackground(wxEraseEvent&)
{
}

void wxThumbnailCtrl::onSize(wxSizeEvent& event)
{
    setupScrollbars();
    recreateBuffer();
    event.Skip();
}

bool wxThumbnailCtrl::itemUnder(wxMouseEvent& event, int& index) const
{
    if (hitTest(event.GetPosition(), index)) {
        return true;
    }
    // A miss is left to the toolkit.
    event.Skip();
    return false;
}

void wxThumbnailCtrl::onLeftDown(wxMouseEvent& event)
{
    int index = -1;
    if (!itemUnder(event, index)) {
        return;
    }
    SetFocus();
    ensureVisible(index);
    const int flags = eventFlags(event);
    changeSelection(index, flags);
    sendEvent(wxEVT_THUMBNAIL_LEFT_CLICK, index, flags);
}

void wxThumbnailCtrl::onRightDown(wxMouseEvent& event)
{
    int index = -1;
    if (!itemUnder(event, index)) {
        return;
    }
    SetFocus();
    if (mFocusItem != index) {
        setFocusItem(index);
    }
    sendEvent(wxEVT_THUMBNAIL_RIGHT_CLICK, index, eventFlags(event));
}

void wxThumbnailCtrl::onMiddleDown(wxMouseEvent& event)
{
    int index = -1;
    if (!itemUnder(event, index)) {
        return;
    }
    sendEvent(wxEVT_THUMBNAIL_MIDDLE_CLICK, index, eventFlags(event));
}

void wxThumbnailCtrl::onLeftDClick(wxMouseEvent& event)
{
    int index = -1;
    if (!itemUnder(event, index)) {
        return;
    }
    sendEvent(wxEVT_THUMBNAIL_LEFT_DCLICK, index, eventFlags(event));
}

void wxThumbnailCtrl::onChar(wxKeyEvent& event)
{
    const int flags = eventFlags(event);
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
        sendEvent(wxEVT_THUMBNAIL_RETURN, -1, flags);
        break;
    case WXK_HOME:
    case WXK_END:
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
        navigate(event.GetKeyCode(), flags);
        break;
    default:
        event.Skip();
        break;
    }
}

void wxThumbnailCtrl::onFocusChange(wxFocusEvent& event)
{
    if (getCount() > 0) {
        repaintAll();
    }
    event.Skip();
}

void wxThumbnailCtrl::onSelectAll(wxCommandEvent&)
{
    selectAll();
}

void wxThumbnailCtrl::onUpdateSelectAll(wxUpdateUIEvent& event)
{
    event.Enable(getCount() > 0);
}

void wxThumbnailCtrl::setSpacingAndMargin(int spacing, int margin)
{
    mSpacing = spacing;
    mMargin = margin;
    computeTileSize();
    if (getCount() > 0 && !isFrozen()) {
        setupScrollbars();
        repaintAll();
    }
}
