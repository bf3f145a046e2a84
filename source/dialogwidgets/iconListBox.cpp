#include "dialogwidgets/iconListBox.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/log.h>

#include "app/ToolbarWindows.h"
#include "error/MessagingSystem.h"

namespace {

constexpr const char* kIconListBoxSource = "iconListBox";
// The header text of the one column (the header itself is not shown).
constexpr const char* kColumnHeader = "Icons";
const wxColour kTransparentColour(255, 0, 255);
const wxColour kLightGrey(192, 192, 192);

void checkIconList(bool condition, int line, const char* expression)
{
    if (!condition) {
        getMessagingSystem().assertionFailed(kIconListBoxSource, line, 0, expression);
    }
}

} // namespace

iconListBox::iconListBox(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                         const wxValidator& validator, const wxString& name)
    : wxListCtrl(parent, id, position, size, style, validator, name)
{
    InsertColumn(0, kColumnHeader);
}

iconListBox::~iconListBox()
{
    // The control lets go of the list before the list goes.
    SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

long iconListBox::insertItem(long index, const wxBitmap& bitmap, const std::string& text)
{
    // The picture list is made with the first picture there is: its width
    // gives the side of every picture.
    if (!mImageListCreated && bitmap.IsOk() && bitmap.GetWidth() > 0) {
        const int side = bitmap.GetWidth();
        mImageList = std::make_unique<wxImageList>(side, side, true, 1);
        SetImageList(mImageList.get(), wxIMAGE_LIST_NORMAL);
        SetImageList(mImageList.get(), wxIMAGE_LIST_SMALL);
        mImageListCreated = true;
    }
    int iconIndex = -1;
    if (mImageListCreated && bitmap.IsOk()) {
        const wxSize side = mImageList->GetSize();
        wxBitmap picture = bitmap;
        if (picture.GetWidth() != side.x || picture.GetHeight() != side.y) {
            wxImage image = picture.ConvertToImage();
            image.Rescale(side.x, side.y);
            picture = wxBitmap(image);
        }
        iconIndex = mImageList->Add(picture, kTransparentColour);
    }
    checkIconList(iconIndex == index, __LINE__, "iconIndex == index");
    const long item = InsertItem(index, wxString::FromUTF8(text), iconIndex);
    SetColumnWidth(0, wxLIST_AUTOSIZE);
    return item;
}

long iconListBox::insertItem(long index, int32_t commandId, const std::string& text)
{
    return insertItem(index, getCommandImage(commandId), text);
}

long iconListBox::insertItem(long index, const std::string& bitmapPath, const std::string& text)
{
    wxBitmap bitmap;
    {
        wxLogNull quiet;
        bitmap.LoadFile(wxString::FromUTF8(bitmapPath), wxBITMAP_TYPE_BMP);
    }
    return insertItem(index, bitmap, text);
}

long iconListBox::appendItem(const wxBitmap& bitmap, const std::string& text)
{
    return insertItem(GetItemCount(), bitmap, text);
}

long iconListBox::appendItem(int32_t commandId, const std::string& text)
{
    return insertItem(GetItemCount(), commandId, text);
}

long iconListBox::appendItem(const std::string& bitmapPath, const std::string& text)
{
    return insertItem(GetItemCount(), bitmapPath, text);
}

void iconListBox::replaceItem(long index, const wxBitmap& bitmap, const std::string& text)
{
    if (index < 0 || index >= GetItemCount() || !mImageList) {
        checkIconList(false, __LINE__, "index >=0 && index < GetItemCount()");
        return;
    }
    int width = 0;
    int height = 0;
    getIconSize(width, height);
    if (width < 1 || height < 1) {
        return;
    }
    wxBitmap picture = bitmap;
    if (!picture.IsOk()) {
        return;
    }
    if (picture.GetWidth() != width || picture.GetHeight() != height) {
        wxImage image = picture.ConvertToImage();
        image.Rescale(width, height);
        picture = wxBitmap(image);
    }
    // A mask that lets every pixel through: the new picture has no
    // transparent parts, whatever colours it holds.
    wxBitmap opaque(width, height, 1);
    {
        wxMemoryDC dc(opaque);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
    }
    picture.SetMask(nullptr);
    mImageList->Replace(int(index), picture, opaque);
    SetItem(index, 0, wxString::FromUTF8(text), int(index));
    SetColumnWidth(0, wxLIST_AUTOSIZE);
}

long iconListBox::selectItem(long index)
{
    checkIconList(index < GetItemCount(), __LINE__, "index < GetItemCount()");
    if (index < 0) {
        index = GetItemCount() - 1;
    }
    if (index >= 0 && index < GetItemCount()) {
        SetItemState(index, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    return index;
}

long iconListBox::getSelectedItem() const
{
    return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void iconListBox::getIconSize(int& width, int& height) const
{
    width = -1;
    height = -1;
    if (mImageListCreated && mImageList->GetImageCount() > 0) {
        const wxSize side = mImageList->GetSize();
        width = side.x;
        height = side.y;
    }
}

wxBitmap iconListBox::getIconBitmap(long index) const
{
    if (index < 0 || index >= GetItemCount()) {
        checkIconList(false, __LINE__, "index >=0 && index < GetItemCount()");
        throw kBadIndex;
    }
    int width = 0;
    int height = 0;
    getIconSize(width, height);
    if (width <= 0 || height <= 0) {
        checkIconList(false, __LINE__, "width > 0 && height > 0");
        throw kBadSize;
    }
    wxBitmap bitmap(width, height);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(kLightGrey));
        dc.Clear();
        mImageList->Draw(int(index), dc, 0, 0, wxIMAGELIST_DRAW_TRANSPARENT);
    }
    return bitmap;
}
