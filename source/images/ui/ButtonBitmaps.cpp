/*
 * Loads button pictures by plain name from the search folders and keeps them in image lists shared
 * by all buttons of one size. A ButtonImage holds no bitmap of its own, only a size that selects
 * the list and an index into it. The three setters end in setBitmap, which adds or replaces the
 * entry that getBitmap later fetches. The lists are created on demand and live until
 * clearButtonImageLists.
 */
#include "images/ui/ButtonBitmaps.h"

#include <map>
#include <memory>
#include <utility>

#include <wx/fs_arc.h>
#include <wx/fs_filter.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/imaglist.h>

#include "shell/AppPaths.h"

namespace {

// Ordered by width, then height.
struct SizeOrder {
    bool operator()(const wxSize& a, const wxSize& b) const
    {
        return a.GetWidth() != b.GetWidth() ? a.GetWidth() < b.GetWidth() : a.GetHeight() < b.GetHeight();
    }
};

std::map<wxSize, std::unique_ptr<wxImageList>, SizeOrder>& buttonImageLists()
{
    static std::map<wxSize, std::unique_ptr<wxImageList>, SizeOrder> lists;
    return lists;
}

// A name the program gives, never a path: no separators, steps up or
// location markers of the toolkit's file system.
bool isPlainButtonName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find("..") != std::string::npos) {
        return false;
    }
    return name.find_first_of("/\\:#") == std::string::npos;
}

} // namespace

ButtonFileSystem& getButtonFileSystem()
{
    // Built once, on the first call, so the handlers are registered a single time. The archive and
    // local handlers are added only if no present handler takes such a path.
    static ButtonFileSystem* fileSystem = [] {
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
        if (!wxFileSystem::HasHandlerForPath("button.zip#zip:button.png")) {
            wxFileSystem::AddHandler(new wxArchiveFSHandler);
        }
        wxFileSystem::AddHandler(new wxFilterFSHandler);
        // Plain files, when the toolkit has not started its own handler of
        // them yet.
        if (!wxFileSystem::HasHandlerForPath("file:///")) {
            wxFileSystem::AddHandler(new wxLocalFSHandler);
        }
        return new ButtonFileSystem;
    }();
    return *fileSystem;
}

const std::vector<std::string>& ButtonFileSystem::getSearchFolders()
{
    if (mSearchFolders.empty()) {
        // Fills in the default folder whenever the list is empty. The trailing slash matters, as
        // openFile joins folder and name directly.
        mSearchFolders.push_back(getProgramFolder() + "resources/buttons/");
    }
    return mSearchFolders;
}

wxInputStream* ButtonFileSystem::openFile(const std::string& name)
{
    if (!isPlainButtonName(name)) {
        return nullptr;
    }
    for (const std::string& folder : getSearchFolders()) {
        // The first folder that has the file wins. DetachStream takes the stream out of the
        // wxFSFile, which is deleted on return, so the caller owns the stream and must delete it.
        std::unique_ptr<wxFSFile> file(OpenFile(wxString::FromUTF8(folder + name), wxFS_READ));
        if (file != nullptr) {
            return file->DetachStream();
        }
    }
    return nullptr;
}

wxBitmap loadButtonBitmap(const std::string& name)
{
    const std::unique_ptr<wxInputStream> stream(getButtonFileSystem().openFile(name));
    if (stream == nullptr) {
        return wxBitmap();
    }
    // A missing PNG handler is taken as the sign that the image handlers have not been registered
    // yet.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxInitAllImageHandlers();
    }
    wxImage image;
    if (!image.LoadFile(*stream, wxBITMAP_TYPE_ANY, -1) || !image.IsOk()) {
        return wxBitmap();
    }
    return wxBitmap(image, -1);
}

wxImageList& getButtonImageList(const wxSize& size)
{
    auto& lists = buttonImageLists();
    auto found = lists.find(size);
    if (found == lists.end()) {
        // The map holds pointers, so a returned reference stays valid while other sizes are added,
        // until the lists are cleared.
        found = lists.emplace(size, std::make_unique<wxImageList>(size.GetWidth(), size.GetHeight(), true, 1)).first;
    }
    return *found->second;
}

size_t getButtonImageListCount()
{
    return buttonImageLists().size();
}

void clearButtonImageLists()
{
    // Destroys the lists that ButtonImage indices refer to, so images set earlier can no longer be
    // fetched by them.
    buttonImageLists().clear();
}

void ButtonImage::setBitmap(wxBitmap bitmap, const wxColour& maskColour)
{
    if (!bitmap.IsOk()) {
        return;
    }
    mSize = wxSize(bitmap.GetWidth(), bitmap.GetHeight());
    wxImageList& list = getButtonImageList(mSize);
    if (mIndex < 0) {
        mIndex = list.Add(bitmap, maskColour);
        return;
    }
    // Replace takes no mask colour, as Add does, so the colour is first made into a mask on the
    // bitmap, which then owns it.
    bitmap.SetMask(new wxMask(bitmap, maskColour));
    list.Replace(mIndex, bitmap, wxNullBitmap);
}

void ButtonImage::setBitmapWithMask(const wxBitmap& bitmap, const wxColour& maskColour)
{
    // An invalid bitmap cannot be converted to an image, so an empty one is passed on, and
    // setBitmap ignores it.
    setBitmap(bitmap.IsOk() ? wxBitmap(bitmap.ConvertToImage()) : wxBitmap(), maskColour);
}

void ButtonImage::setBitmapAutoMask(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk()) {
        return;
    }
    wxImage image = bitmap.ConvertToImage();
    unsigned char r = 0;
    unsigned char g = 0;
    unsigned char b = 0;
    if (image.HasMask()) {
        r = image.GetMaskRed();
        g = image.GetMaskGreen();
        b = image.GetMaskBlue();
    } else {
        // Without a mask this picks a colour the image does not use, so no visible pixel turns
        // transparent.
        image.GetOrFindMaskColour(&r, &g, &b);
    }
    setBitmapWithMask(bitmap, wxColour(r, g, b));
}

wxBitmap ButtonImage::getBitmap() const
{
    if (mIndex < 0) {
        return wxBitmap();
    }
    return getButtonImageList(mSize).GetBitmap(mIndex);
}

void ButtonImage::remove()
{
    if (mIndex < 0) {
        return;
    }
    getButtonImageList(mSize).Remove(mIndex);
    // A negative index means no image, so the next setBitmap adds a new entry.
    mIndex = -1;
}
