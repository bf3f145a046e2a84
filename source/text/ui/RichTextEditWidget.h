#pragma once
// The panel of the text box dialog in which rich text is typed and
// formatted. It owns the live control and the scale shared with the
// toolbar's size field, and tells its owner of every change in the
// control with the "Widget Change" notification.
#include <memory>

#include <wx/panel.h>

#include "text/RichText.h"
#include "text/TextEditScaleInfo.h"
#include "text/TextRunInfo.h"
#include "text/ui/EventSlottable.h"

class RichEditWindow;
class wxKeyEvent;
class wxUpdateUIEvent;

class RichTextEditWidget : public wxPanel, public EventSlottable {
public:
    // The live control's window id.
    static constexpr int kControlId = 66;

    RichTextEditWidget(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE | wxWANTS_CHARS,
                       const wxString& name = "Rich Text edit widget");
    ~RichTextEditWidget() override;

    void ensureControl();
    void layoutControl();
    bool Enable(bool enable = true) override;
    void SetFocus() override;

    void cut();
    void copy();
    void paste();
    void selectAll();

    std::shared_ptr<TextEditScaleInfo> getScaleInfo() const { return mScaleInfo; }
    void setRichText(const RichText& text);
    RichText getRichText();
    std::shared_ptr<TextRunInfo> getSelectionRunInfo();
    void applyRunInfo(const std::shared_ptr<TextRunInfo>& info);
    void setZoomPercent(int percent);
    // From the zoom control: the nearest zoom the control shows, written
    // back into the control.
    void onZoomUpdate(wxUpdateUIEvent& event);
    // Brings the text's mean size to 12 points; the scale follows so that
    // the sizes shown stay.
    void normalizeTextSizes();
    bool hasTable();
    void setTextColour(const rgbColor& colour);
    // Tab without modifiers in the control types a tab; any other key
    // goes on (Shift+Tab moves the focus).
    void handleTabKey(wxKeyEvent& event);

    RichEditWindow* control() const { return mEditControl; }

private:
    RichEditWindow& requireControl() const;
    void controlChanged();

    RichEditWindow* mEditControl = nullptr;
    std::shared_ptr<TextEditScaleInfo> mScaleInfo = std::make_shared<TextEditScaleInfo>();
    bool mClosing = false;
};
