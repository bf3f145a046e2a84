#pragma once
// A list of pictures with a text each: the entry at index i shows picture i
// of the list's own picture list. The pictures are squares as wide as the
// first one inserted; magenta in an inserted picture is transparent.
#include <cstdint>
#include <memory>
#include <string>

#include <wx/listctrl.h>

class wxImageList;

class iconListBox : public wxListCtrl {
public:
    // What getIconBitmap throws: the entry is not in the list, or the list
    // holds no picture of a usable size.
    enum errorno { kBadIndex = 0, kBadSize = 1 };

    iconListBox(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = "listCtrl");
    ~iconListBox() override;

    // Inserts an entry at index (entries go at the end in practice: the
    // picture's index must be the entry's); the index of the new entry.
    long insertItem(long index, const wxBitmap& bitmap, const std::string& text);
    // The same with the toolbar picture of a command.
    long insertItem(long index, int32_t commandId, const std::string& text);
    // The same with a BMP file's picture.
    long insertItem(long index, const std::string& bitmapPath, const std::string& text);
    long appendItem(const wxBitmap& bitmap, const std::string& text);
    long appendItem(int32_t commandId, const std::string& text);
    long appendItem(const std::string& bitmapPath, const std::string& text);
    // Replaces an entry's picture (fully opaque) and text.
    void replaceItem(long index, const wxBitmap& bitmap, const std::string& text);
    // Selects an entry (a negative index: the last); the index used.
    long selectItem(long index);
    // The first selected entry, -1 for none.
    long getSelectedItem() const;
    // The size of the pictures, -1 and -1 without any.
    void getIconSize(int& width, int& height) const;
    // The entry's picture drawn on light grey, its transparent parts grey.
    wxBitmap getIconBitmap(long index) const;

private:
    std::unique_ptr<wxImageList> mImageList;
    bool mImageListCreated = false;
};
