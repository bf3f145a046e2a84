#include "edit/ui/SystemClipboard.h"

#include <cstring>

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/image.h>

#include "images/WindowImagePrint.h"

wxTovelDataObject::wxTovelDataObject() : wxTovelDataObject(kPlanClipboardFormat) {}

wxTovelDataObject::wxTovelDataObject(const char* formatName) : wxDataObjectSimple(wxDataFormat(formatName)) {}

bool wxTovelDataObject::GetDataHere(void* buffer) const
{
    if (!mBytes.empty()) {
        std::memcpy(buffer, mBytes.data(), mBytes.size());
    }
    return true;
}

bool wxTovelDataObject::SetData(size_t length, const void* bytes)
{
    const auto* first = static_cast<const uint8_t*>(bytes);
    if (length == 0 || first == nullptr) {
        mBytes.clear();
    } else {
        mBytes.assign(first, first + length);
    }
    return true;
}

bool wxTovelDataObject::SetData(const wxDataFormat&, size_t length, const void* bytes)
{
    return SetData(length, bytes);
}

wxTovelEditAreaDataObject::wxTovelEditAreaDataObject() : wxTovelDataObject(kEditAreaPlanClipboardFormat) {}

wxRichTextDataObject::wxRichTextDataObject() : wxTextDataObject(wxString())
{
    SetFormat(wxDataFormat(kRichTextClipboardFormat));
}

namespace {

wxDataFormat formatOf(int32_t kind)
{
    switch (kind) {
    case kClipModelObjects:
        return wxDataFormat(kPlanClipboardFormat);
    case kClipEditAreaModelObjects:
        return wxDataFormat(kEditAreaPlanClipboardFormat);
    case kClipBitmap:
        return wxDataFormat(wxDF_BITMAP);
    case kClipText:
        return wxDataFormat(wxDF_UNICODETEXT);
    case kClipEnhMetafile:
        return wxDataFormat(kMetafileClipboardFormat);
    case kClipFileNames:
        return wxDataFormat(wxDF_FILENAME);
    case kClipHtml:
        return wxDataFormat(wxDF_HTML);
    case kClipRichText:
        return wxDataFormat(kRichTextClipboardFormat);
    default:
        return wxDataFormat(wxDF_INVALID);
    }
}

// Opens the clipboard for one operation and closes it on every exit.
class OpenClipboard {
public:
    OpenClipboard() : mOpen(wxTheClipboard->Open()) {}
    ~OpenClipboard()
    {
        if (mOpen) {
            wxTheClipboard->Close();
        }
    }
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;
    bool isOpen() const { return mOpen; }

private:
    bool mOpen;
};

ClipboardBitmap fromImage(const wxImage& image)
{
    ClipboardBitmap bitmap;
    bitmap.width = image.GetWidth();
    bitmap.height = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    const size_t count = static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height);
    bitmap.pixels.reserve(count);
    for (size_t i = 0; i < count; ++i, rgb += 3) {
        bitmap.pixels.push_back((uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | uint32_t(rgb[2]));
    }
    return bitmap;
}

std::string utf8Of(const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

class SystemClipboard : public ClipboardBackend {
public:
    bool offers(int32_t kind) override
    {
        const wxDataFormat format = formatOf(kind);
        if (format.GetType() == wxDF_INVALID) {
            return false;
        }
        const OpenClipboard open;
        return open.isOpen() && wxTheClipboard->IsSupported(format);
    }

    bool put(const ClipboardContent& content) override
    {
        auto* composite = new wxDataObjectComposite;
        if (content.planBytes) {
            wxTovelDataObject* plan = content.editArea ? new wxTovelEditAreaDataObject : new wxTovelDataObject;
            plan->SetData(content.planBytes->size(), content.planBytes->data());
            composite->Add(plan, false);
        }
        if (content.bitmap && content.bitmap->isValid()) {
            if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
                wxImage::AddHandler(new wxPNGHandler);
            }
            composite->Add(new wxBitmapDataObject(wxBitmap(imageFromPixels(content.bitmap->width, content.bitmap->height, content.bitmap->pixels), -1)), false);
        }
        if (content.text) {
            composite->Add(new wxTextDataObject(wxString::FromUTF8(content.text->data(), content.text->size())), false);
        }
        if (content.richText) {
            auto* rich = new wxRichTextDataObject;
            rich->SetText(wxString::FromUTF8(content.richText->data(), content.richText->size()));
            composite->Add(rich, false);
        }
        const OpenClipboard open;
        if (!open.isOpen()) {
            delete composite;
            return false;
        }
        // The clipboard owns the object from here, taken or not.
        return wxTheClipboard->SetData(composite);
    }

    bool read(int32_t kind, ClipboardContent& content) override
    {
        const OpenClipboard open;
        if (!open.isOpen() || !wxTheClipboard->IsSupported(formatOf(kind))) {
            return false;
        }
        switch (kind) {
        case kClipModelObjects:
        case kClipEditAreaModelObjects: {
            std::unique_ptr<wxTovelDataObject> plan(kind == kClipModelObjects ? new wxTovelDataObject
                                                                              : new wxTovelEditAreaDataObject);
            if (!wxTheClipboard->GetData(*plan)) {
                return false;
            }
            content.planBytes = plan->getBytes();
            content.editArea = kind == kClipEditAreaModelObjects;
            return true;
        }
        case kClipText: {
            wxTextDataObject text;
            if (!wxTheClipboard->GetData(text)) {
                return false;
            }
            content.text = utf8Of(text.GetText());
            return true;
        }
        case kClipRichText: {
            wxRichTextDataObject rich;
            if (!wxTheClipboard->GetData(rich)) {
                return false;
            }
            content.richText = utf8Of(rich.GetText());
            return true;
        }
        case kClipBitmap: {
            wxBitmapDataObject picture;
            if (!wxTheClipboard->GetData(picture) || !picture.GetBitmap().IsOk()) {
                return false;
            }
            content.bitmap = fromImage(picture.GetBitmap().ConvertToImage());
            return true;
        }
        case kClipFileNames: {
            wxFileDataObject files;
            if (!wxTheClipboard->GetData(files)) {
                return false;
            }
            std::vector<std::string> names;
            for (const wxString& name : files.GetFilenames()) {
                names.push_back(utf8Of(name));
            }
            content.fileNames = std::move(names);
            return true;
        }
        case kClipEnhMetafile: {
            wxCustomDataObject svg{wxDataFormat(kMetafileClipboardFormat)};
            if (!wxTheClipboard->GetData(svg)) {
                return false;
            }
            content.metafile = std::string(static_cast<const char*>(svg.GetData()), svg.GetSize());
            return true;
        }
        case kClipHtml: {
            wxHTMLDataObject html;
            if (!wxTheClipboard->GetData(html)) {
                return false;
            }
            content.html = utf8Of(html.GetHTML());
            return true;
        }
        default:
            return false;
        }
    }

    void clear() override
    {
        const OpenClipboard open;
        if (open.isOpen()) {
            wxTheClipboard->Clear();
        }
    }

    void flush() override { wxTheClipboard->Flush(); }
};

} // namespace

std::unique_ptr<ClipboardBackend> makeSystemClipboard()
{
    return std::make_unique<SystemClipboard>();
}
