#pragma once
// The pictures of buttons: found by name in the program's "resources/buttons/"
// folder (also inside archives and in-memory files the toolkit's file system
// opens), and kept in program-wide image lists, one list per picture size,
// so that buttons of the same size share one list.
#include <cstdint>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/filesys.h>
#include <wx/gdicmn.h>

class wxImageList;
class wxInputStream;

class ButtonFileSystem : public wxFileSystem {
public:
    // The folders searched in turn, each ending with a separator; on the
    // first call the program folder's "resources/buttons/".
    const std::vector<std::string>& getSearchFolders();
    // The first file of the name in the search folders, or null. The name is
    // a plain file name: one holding a folder separator, a ".." step, a
    // location marker (':' or '#') or nothing at all finds nothing.
    wxInputStream* openFile(const std::string& name);
    // The folders are found again on the next lookup (the program folder
    // changed).
    void forgetSearchFolders() { mSearchFolders.clear(); }

private:
    std::vector<std::string> mSearchFolders;
};

// The one button file system, made on first use.
ButtonFileSystem& getButtonFileSystem();

// The picture of the name as a bitmap; an empty bitmap (not Ok) when it is
// found nowhere or cannot be read.
wxBitmap loadButtonBitmap(const std::string& name);

// A button's picture: its place in the image list of its size.
class ButtonImage {
public:
    bool isValid() const { return mIndex >= 0; }
    int32_t getIndex() const { return mIndex; }
    const wxSize& getSize() const { return mSize; }

    // Stores the bitmap with the colour as its mask: added to the list of its
    // size, or put in place of the handle's picture. A bitmap that is not Ok
    // changes nothing.
    void setBitmap(wxBitmap bitmap, const wxColour& maskColour);
    void setBitmapWithMask(const wxBitmap& bitmap, const wxColour& maskColour);
    // The bitmap's own mask colour, or a colour it does not use.
    void setBitmapAutoMask(const wxBitmap& bitmap);
    wxBitmap getBitmap() const;
    // Gives the place back; a handle without one does nothing.
    void remove();

private:
    int32_t mIndex = -1;
    wxSize mSize{0, 0};
};

// The image list of the size, made empty when there is none yet.
wxImageList& getButtonImageList(const wxSize& size);
// How many image lists there are.
size_t getButtonImageListCount();
// Deletes every image list (at exit).
void clearButtonImageLists();
