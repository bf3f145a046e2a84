#include "edit/ClipboardPicture.h"

#include "images/WindowImagePrint.h"

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

namespace {

ClipboardPictureHook& pictureHook()
{
    static ClipboardPictureHook hook;
    return hook;
}

} // namespace

ClipboardPictureHook setClipboardPictureHook(ClipboardPictureHook hook)
{
    ClipboardPictureHook previous = std::move(pictureHook());
    pictureHook() = std::move(hook);
    return previous;
}

bool setClipboardPicture(const ClipboardPicture& picture)
{
    if (pictureHook()) {
        return pictureHook()(picture);
    }
    if (picture.svg.empty() && !picture.hasBitmap()) {
        return false;
    }
    auto* composite = new wxDataObjectComposite;
    if (!picture.svg.empty()) {
        auto* vector = new wxCustomDataObject(wxDataFormat(kSvgClipboardFormat));
        vector->SetData(picture.svg.size(), picture.svg.data());
        composite->Add(vector, false);
    }
    if (picture.hasBitmap()) {
        // The toolkit offers bitmaps to other programs as PNG.
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
            wxImage::AddHandler(new wxPNGHandler);
        }
        composite->Add(new wxBitmapDataObject(wxBitmap(imageFromPixels(picture.bitmapWidth, picture.bitmapHeight, picture.bitmapPixels), -1)), false);
    }
    if (!wxTheClipboard->Open()) {
        delete composite;
        return false;
    }
    // The clipboard owns the object from here, taken or not.
    const bool taken = wxTheClipboard->SetData(composite);
    if (taken) {
        wxTheClipboard->Flush();
    }
    wxTheClipboard->Close();
    return taken;
}
