#pragma once
// The system clipboard behind the copy manager, and the data objects of the
// program's own clipboard formats.
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/dataobj.h>

#include "edit/ClipboardAccess.h"

// The plan bytes of "Tovel Wendmark Plan".
class wxTovelDataObject : public wxDataObjectSimple {
public:
    wxTovelDataObject();
    size_t GetDataSize() const override { return mBytes.size(); }
    bool GetDataHere(void* buffer) const override;
    bool SetData(size_t length, const void* bytes) override;
    bool SetData(const wxDataFormat& format, size_t length, const void* bytes) override;
    const std::vector<uint8_t>& getBytes() const { return mBytes; }

protected:
    explicit wxTovelDataObject(const char* formatName);

private:
    std::vector<uint8_t> mBytes;
};

// The same bytes as "Tovel Wendmark Edit Area Plan".
class wxTovelEditAreaDataObject : public wxTovelDataObject {
public:
    wxTovelEditAreaDataObject();
};

// RTF source as "Rich Text Format".
class wxRichTextDataObject : public wxTextDataObject {
public:
    wxRichTextDataObject();
};

// The clipboard of the desktop session.
std::unique_ptr<ClipboardBackend> makeSystemClipboard();
