/*
 * Wraps the live rich text control in a panel that creates it on first need and forwards calls to
 * it. Loading, reading, zooming and applying a format go through ensureControl; focus, clipboard,
 * size normalizing, the table check and recolouring go through requireControl, which throws while
 * no control exists. Events of the control funnel into controlChanged, which turns them into one
 * notification for the panel's owner. The scale is a shared object that is changed in place, so
 * everyone holding it sees the new value.
 */
#include "text/ui/RichTextEditWidget.h"

#include <cmath>

#include <wx/richtext/richtextctrl.h>

#include "dialogwidgets/ZoomSpinner.h"
#include "error/VixException.h"
#include "text/RichTextAlgorithm.h"
#include "text/ui/RichEditWindow.h"
#include "text/ui/RichTextNotify.h"

RichTextEditWidget::RichTextEditWidget(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                       long style, const wxString& name)
    : wxPanel(parent, id, position, size, style, name), EventSlottable(this)
{
}

RichTextEditWidget::~RichTextEditWidget()
{
    // Notifications the control sends while it goes are not passed on.
    mClosing = true;
    disconnectAll();
}

// The panel is the control's parent and destroys it with its other children, so the raw pointer is
// never deleted here. Later calls find the control and return.
void RichTextEditWidget::ensureControl()
{
    if (mEditControl != nullptr) {
        return;
    }
    mEditControl = new RichEditWindow(this, kControlId, wxPoint(0, 0), wxSize(640, 480), wxBORDER_SUNKEN);
    for (const auto type : {wxEVT_RICHTEXT_SELECTION_CHANGED, wxEVT_RICHTEXT_STYLE_CHANGED,
                            wxEVT_RICHTEXT_CONTENT_INSERTED, wxEVT_RICHTEXT_CONTENT_DELETED}) {
        // Skip lets the editor go on with its own handling once the owner has been told.
        mEditControl->Bind(type, [this](wxRichTextEvent& event) {
            controlChanged();
            event.Skip();
        });
    }
    // A move of the typing point changes the format shown too.
    mEditControl->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        controlChanged();
        event.Skip();
    });
    mEditControl->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        controlChanged();
        event.Skip();
    });
    mEditControl->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) { handleTabKey(event); });
    // The owner shows its own menu.
    mEditControl->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        // The copy names the panel as its source, so handlers bound on the panel see the panel's
        // id and object. The original event is not skipped, which keeps the editor from opening a
        // menu of its own.
        wxContextMenuEvent passed(event);
        passed.SetEventObject(this);
        passed.SetId(GetId());
        GetEventHandler()->ProcessEvent(passed);
    });
}

// One key press can arrive here several times, as inserted content and again as the key going up,
// so handlers of the notification must stand repeats.
void RichTextEditWidget::controlChanged()
{
    if (mClosing || mEditControl == nullptr || mEditControl->isLoading()) {
        return;
    }
    notifyWidgetChange(this);
}

RichEditWindow& RichTextEditWidget::requireControl() const
{
    if (mEditControl == nullptr) {
        VIX_THROW(kVixNullPointer, "mEditControl.get()");
    }
    return *mEditControl;
}

void RichTextEditWidget::layoutControl()
{
    // A size event may come before any text is loaded; the control is then created here and fills
    // the client area at once.
    ensureControl();
    mEditControl->SetSize(GetClientRect());
    mEditControl->Refresh();
}

bool RichTextEditWidget::Enable(bool enable)
{
    if (mEditControl != nullptr) {
        mEditControl->Enable(enable);
    }
    return wxPanel::Enable(enable);
}

void RichTextEditWidget::SetFocus()
{
    requireControl().SetFocus();
}

void RichTextEditWidget::cut()
{
    requireControl().Cut();
}

void RichTextEditWidget::copy()
{
    requireControl().Copy();
}

void RichTextEditWidget::paste()
{
    requireControl().Paste();
}

void RichTextEditWidget::selectAll()
{
    requireControl().SelectAll();
}

void RichTextEditWidget::setRichText(const RichText& text)
{
    ensureControl();
    mEditControl->setRichText(text);
}

RichText RichTextEditWidget::getRichText()
{
    ensureControl();
    return mEditControl->getRichText();
}

std::shared_ptr<TextRunInfo> RichTextEditWidget::getSelectionRunInfo()
{
    ensureControl();
    return std::make_shared<TextRunInfo>(mEditControl->getSelectionInfo());
}

void RichTextEditWidget::applyRunInfo(const std::shared_ptr<TextRunInfo>& info)
{
    ensureControl();
    // A null format leaves the text as it is.
    if (info) {
        mEditControl->applyToSelection(*info);
    }
}

void RichTextEditWidget::setZoomPercent(int percent)
{
    ensureControl();
    mEditControl->setZoom(percent / 100.0);
}

void RichTextEditWidget::onZoomUpdate(wxUpdateUIEvent& event)
{
    auto* spinner = dynamic_cast<ZoomSpinner*>(event.GetEventObject());
    if (spinner == nullptr || event.GetText() != ZoomSpinner::kZoomChangeText) {
        event.Skip();
        return;
    }
    const int wanted = spinner->getZoom();
    ensureControl();
    mEditControl->setZoom(wanted / 100.0);
    const auto [n, d] = mEditControl->getZoom();
    // The spinner gets the zoom really shown, rounded to a whole percentage: a ratio of 2/3 gives
    // 66.67 and is written back as 67.
    spinner->setValue(int(std::lround(100.0 * n / (d != 0 ? d : 1))));
}

void RichTextEditWidget::normalizeTextSizes()
{
    RichEditWindow& control = requireControl();
    double ratio = 1.0;
    {
        RichTextAlgorithm algorithm(control);
        ratio = algorithm.normalizeSizesTo(RichTextAlgorithm::kEditingSize);
    }
    // Multiplied in place, not replaced, because the toolbar and dialogs hold the same scale
    // object.
    mScaleInfo->multiplyBy(ratio);
}

bool RichTextEditWidget::hasTable()
{
    RichTextAlgorithm algorithm(requireControl().getRichText());
    return algorithm.hasTable();
}

void RichTextEditWidget::setTextColour(const rgbColor& colour)
{
    RichEditWindow& control = requireControl();
    // The whole text is recoloured by reading it out and loading it again, so the selection is
    // noted first and put back after the load.
    const std::pair<int64_t, int64_t> selection = control.getSelection();
    RichTextAlgorithm algorithm(control.getRichText());
    algorithm.setColour(colour);
    setRichText(algorithm.getResult());
    control.setSelection(selection);
    // The format at the selection is set as well, so that the typing format there carries the new
    // colour too.
    TextRunInfo typed = control.getSelectionInfo();
    typed.color = colour;
    control.applyToSelection(typed);
}

void RichTextEditWidget::handleTabKey(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_TAB && event.GetModifiers() == wxMOD_NONE && mEditControl != nullptr &&
        wxWindow::FindFocus() == mEditControl) {
        mEditControl->replaceSelectionWith("\t");
        // Returning without Skip uses the key up, so it does not also move the focus.
        return;
    }
    event.Skip();
}
