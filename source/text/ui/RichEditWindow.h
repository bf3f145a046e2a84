#pragma once
// The rich text control the user types into: the toolkit's rich text
// editor, loaded from and read back into the program's own rich text
// documents. Formats change through the same range operations the hidden
// controls use, so a change made here is the change a stored text gets.
// Sizes are kept in half points inside the editor (drawn at half scale), so
// that every size a rich text can hold shows and comes back exactly.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <wx/richtext/richtextctrl.h>

#include "host/RichEditControl.h"
#include "text/RichTextAlgorithm.h"
#include "text/TextSizeMap.h"

class RichEditWindow : public wxRichTextCtrl, public RichTextLiveEdit {
public:
    RichEditWindow(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0);

    RichText getRichText() override;
    void setRichText(const RichText& text) override;
    std::pair<int64_t, int64_t> getSelection() const override;
    void setSelection(std::pair<int64_t, int64_t> selection) override;
    TextRunInfo getSelectionInfo() override;
    void applyToSelection(const TextRunInfo& info) override;

    // The nearest ratio the control shows at, as the hidden controls have.
    void setZoom(double factor);
    std::pair<int32_t, int32_t> getZoom() const { return mZoom; }

    // The text as a document, and loading one.
    host::RichDocument toDocument() const;
    void loadDocument(const host::RichDocument& document);
    TextSizeMap& sizeMap() { return mSizes; }
    // Replaces the selection by the characters (UTF-8).
    void replaceSelectionWith(const std::string& text);
    // Whether a load is under way: the editor's own change events then
    // report nothing to the owner.
    bool isLoading() const { return mLoading; }

private:
    TextSizeMap mSizes;
    std::vector<host::RichFont> mFonts;
    std::vector<std::optional<host::RichColor>> mColors;
    std::vector<host::RichParaFormat> mParagraphFormats;
    std::pair<int32_t, int32_t> mZoom{1, 1};
    bool mLoading = false;
};
