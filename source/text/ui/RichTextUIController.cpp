/*
 * Joins the edit widget and the toolbar: toolbar commands become format changes, and changes in
 * the text are shown back in the toolbar. A command typically commits a half-typed size, reads the
 * current format with getRunInfo, changes one member and hands it to applyRunInfo. A widget
 * notification then leads through onWidgetChange to showRunInfo. The single selection controller
 * works on the live control's selection, while the multiple selection one gathers changes in an
 * aggregate format. Either way storeInto writes the result into a text box.
 */
#include "text/ui/RichTextUIController.h"

#include <wx/colordlg.h>
#include <wx/window.h>

#include "dialogwidgets/FontFaceComboCtrl.h"
#include "dialogwidgets/FontSizeComboCtrl.h"
#include "dialogwidgets/ZoomSpinner.h"
#include "shell/PrefMgr.h"
#include "text/RichTextAlgorithm.h"
#include "text/TextBox.h"
#include "text/ui/ParagraphOptionsDialog.h"
#include "text/ui/RichTextEditWidget.h"
#include "text/ui/RichTextNotify.h"
#include "text/ui/RichTextToolbar.h"

namespace {

constexpr int kNormalizeButton = 6;
constexpr int kFirstMacroCommand = 16001;
constexpr int kLastMacroCommand = 16075;
constexpr int kDialogOK = 5100;

// The colour dialog's data lives as long as the program, so that the
// user's own colours stay from one use to the next.
wxColourData& colourData()
{
    static wxColourData data;
    return data;
}

} // namespace

RichTextUIController::RichTextUIController(RichTextEditWidget* widget, RichTextToolbar* toolbar)
    : EventSlottable(this), mWidget(widget), mToolbar(toolbar)
{
}

// The connected lambdas hold a bare pointer to this controller, so they must be taken down before
// it is gone. The size field has its own slots and needs its own call.
RichTextUIController::~RichTextUIController()
{
    // The widget and toolbar take their bindings down with their slots.
    if (mWidget != nullptr) {
        mWidget->disconnectAll();
    }
    if (mToolbar != nullptr) {
        mToolbar->disconnectAll();
        mToolbar->fontSizeControl().disconnectAll();
    }
}

void RichTextUIController::bindWidgetEvents()
{
    RichTextEditWidget* widget = mWidget;
    widget->connect(wxEVT_UPDATE_UI, std::function<void(wxUpdateUIEvent&)>(
                                         [this](wxUpdateUIEvent& event) { onWidgetChange(event); }));
    widget->connect(wxEVT_SIZE, std::function<void(wxSizeEvent&)>([widget](wxSizeEvent& event) {
                        // Laying out on each size event also creates the edit control when it does
                        // not exist yet.
                        widget->layoutControl();
                        event.Skip();
                    }));
    widget->connect(wxEVT_CONTEXT_MENU, std::function<void(wxContextMenuEvent&)>(
                                            [this](wxContextMenuEvent& event) { onContextMenu(event); }));
    // The context menu is popped up on the widget, so its commands arrive here. Other ids are
    // skipped and travel on to the parent.
    widget->connect(wxEVT_MENU, std::function<void(wxCommandEvent&)>([widget](wxCommandEvent& event) {
                        switch (event.GetId()) {
                        case kMenuCut:
                            widget->cut();
                            break;
                        case kMenuCopy:
                            widget->copy();
                            break;
                        case kMenuPaste:
                            widget->paste();
                            break;
                        case kMenuSpellCheck:
                            break;
                        case kMenuSelectAll:
                            widget->selectAll();
                            break;
                        default:
                            event.Skip();
                            break;
                        }
                    }));
}

void RichTextUIController::bindToolbarEvents()
{
    RichTextToolbar* toolbar = mToolbar;
    FontSizeComboCtrl& size = toolbar->fontSizeControl();
    // Focus events do not travel up to the parent window, so this one is connected on the size
    // field itself and not on the toolbar.
    size.connect(wxEVT_KILL_FOCUS,
                 std::function<void(wxFocusEvent&)>([this](wxFocusEvent& event) { onFontSizeLeave(event); }));
    if (toolbar->fontNameControl() != nullptr) {
        // The face field's event does travel up to the toolbar; onFontFace checks that it came
        // from that field.
        toolbar->connect(wxEVT_COMBOBOX,
                         std::function<void(wxCommandEvent&)>([this](wxCommandEvent& event) { onFontFace(event); }));
    }
    toolbar->connect(wxEVT_TOOL, std::function<void(wxCommandEvent&)>([this](wxCommandEvent& event) {
                         const int id = event.GetId();
                         switch (id) {
                         case RichTextToolbar::kColour:
                             onColor(event);
                             break;
                         case RichTextToolbar::kBold:
                         case RichTextToolbar::kItalic:
                         case RichTextToolbar::kUnderline:
                         case RichTextToolbar::kStrikeout:
                             onToggleStyle(id);
                             break;
                         case RichTextToolbar::kAlignLeft:
                             onAlign(0);
                             break;
                         case RichTextToolbar::kAlignCentre:
                             onAlign(1);
                             break;
                         case RichTextToolbar::kAlignRight:
                             onAlign(2);
                             break;
                         case RichTextToolbar::kParagraphOptions:
                             onParagraphOptions();
                             break;
                         case RichTextToolbar::kPrintSize:
                             onPrintSize();
                             break;
                         case RichTextToolbar::kSpellCheck:
                         case RichTextToolbar::kInsertMacro:
                             // Taken and nothing done.
                             break;
                         default:
                             // Ids 16001 to 16075 are used up here without effect, while 16000 or
                             // 16076 would be skipped and go on to other handlers.
                             if (id < kFirstMacroCommand || id > kLastMacroCommand) {
                                 event.Skip();
                             }
                             break;
                         }
                     }));
    toolbar->connect(wxEVT_UPDATE_UI, std::function<void(wxUpdateUIEvent&)>([this, toolbar](wxUpdateUIEvent& event) {
                         // The zoom control is looked up when the event arrives, not when the
                         // handler is bound, because removeMultiSelectTools may have deleted it in
                         // between.
                         if (toolbar->zoomControl() != nullptr && event.GetEventObject() == toolbar->zoomControl()) {
                             onZoomUpdate(event);
                             return;
                         }
                         onWidgetChange(event);
                     }));
    // This handler sits on the widget although it is bound with the toolbar's, so clearing the
    // toolbar's slots alone leaves it in place.
    mWidget->connect(wxEVT_BUTTON, std::function<void(wxCommandEvent&)>([this](wxCommandEvent& event) {
                         if (event.GetId() == kNormalizeButton) {
                             normalizeTextSizes();
                         } else {
                             event.Skip();
                         }
                     }));
}

void RichTextUIController::rebindEvents()
{
    // All three sets of slots are cleared before anything is bound, or a handler would run twice
    // for one event and a style toggle would undo itself.
    mWidget->disconnectAll();
    mToolbar->disconnectAll();
    mToolbar->fontSizeControl().disconnectAll();
    bindWidgetEvents();
    bindToolbarEvents();
}

void RichTextUIController::normalizeTextSizes()
{
    mWidget->normalizeTextSizes();
}

std::shared_ptr<TextEditScaleInfo> RichTextUIController::getScaleInfo()
{
    return mWidget->getScaleInfo();
}

boost::signals2::connection RichTextUIController::connectColorChanged(const std::function<void()>& slot)
{
    return colorChanged.connect(slot);
}

void RichTextUIController::loadRichText(const RichText& text)
{
    mWidget->setRichText(text);
}

void RichTextUIController::restoreZoom()
{
    const int percent = getPrefMgr().getInt(ZoomSpinner::kZoomPreference);
    mToolbar->setZoomValue(percent);
    // A stored percentage of zero or less shows the text at 100.
    mWidget->setZoomPercent(percent > 0 ? percent : 100);
}

// Applies a size still being typed. Clicking a tool need not move the focus out of the size field,
// so the loss of focus that normally applies the size is sent by hand. Handlers call this before
// getRunInfo; a format read earlier would still hold the old size and put it back when applied.
void RichTextUIController::commitPendingFontSize()
{
    FontSizeComboCtrl& size = mToolbar->fontSizeControl();
    if (wxWindow::FindFocus() == &size) {
        // The typed text is read into the value before it is checked.
        size.getValue();
        size.validate();
        sendKillFocus(&size);
    }
}

void RichTextUIController::onAlign(int32_t alignment)
{
    commitPendingFontSize();
    std::shared_ptr<TextRunInfo> info = getRunInfo();
    info->alignment = alignment;
    applyRunInfo(info);
    // The click has already flipped the check tool by itself. The notification makes the toolbar
    // show the format again, so clicking the alignment already in use leaves its button pressed.
    notifyWidgetChange(mWidget);
}

void RichTextUIController::onToggleStyle(int tool)
{
    commitPendingFontSize();
    std::shared_ptr<TextRunInfo> info = getRunInfo();
    // Points at the member the tool stands for, so the flip below is written once. The default
    // case is strikeout, the one style of the four that has no case of its own.
    std::optional<bool>* style = nullptr;
    switch (tool) {
    case RichTextToolbar::kBold:
        style = &info->bold;
        break;
    case RichTextToolbar::kItalic:
        style = &info->italic;
        break;
    case RichTextToolbar::kUnderline:
        style = &info->underline;
        break;
    default:
        style = &info->strikeout;
        break;
    }
    // A mixed selection takes the style; otherwise it flips.
    *style = style->has_value() ? !**style : true;
    applyRunInfo(info);
    notifyWidgetChange(mWidget);
}

void RichTextUIController::onFontFace(wxCommandEvent& event)
{
    FontFaceComboCtrl* face = mToolbar->fontNameControl();
    // Selections from any other combo box are passed on untouched.
    if (face == nullptr || event.GetEventObject() != face) {
        event.Skip();
        return;
    }
    std::shared_ptr<TextRunInfo> info = getRunInfo();
    info->faceName = face->GetValue().utf8_string();
    applyRunInfo(info);
}

// Applies the size when the field loses the focus, then normalizes the text. commitPendingFontSize
// reaches this by the same event, so a typed size is applied in one place.
void RichTextUIController::onFontSizeLeave(wxFocusEvent& event)
{
    FontSizeComboCtrl& size = mToolbar->fontSizeControl();
    if (event.GetEventObject() == &size) {
        mWidget->Freeze();
        // Thaws the widget at the end of the block even if applying the size throws; a window left
        // frozen would no longer repaint.
        struct Thaw {
            wxWindow* window;
            ~Thaw() { window->Thaw(); }
        } thaw{mWidget};
        // An empty field or one marked as no change gives no size to apply, so the text keeps the
        // sizes it has.
        if (!size.GetValue().IsEmpty() && !size.isNoChange()) {
            std::shared_ptr<TextRunInfo> info = getRunInfo();
            info->size = size.getSize();
            applyRunInfo(info);
        }
    }
    // A focus event must be skipped so that the field's own focus handling still takes place.
    event.Skip();
    normalizeTextSizes();
}

void RichTextUIController::onColor(wxCommandEvent& event)
{
    commitPendingFontSize();
    std::shared_ptr<TextRunInfo> info = getRunInfo();
    std::optional<rgbColor> chosen;
    // A chooser function, when set, takes the place of the dialog. An empty result counts as
    // cancelled and changes nothing.
    if (mChooseColour) {
        chosen = mChooseColour(info->color);
    } else {
        wxColourData& data = colourData();
        data.SetChooseFull(true);
        if (info->color) {
            data.SetColour(wxColour(info->color->red, info->color->green, info->color->blue));
        }
        wxColourDialog dialog(mWidget, &data);
        if (dialog.ShowModal() == wxID_OK) {
            // Copying the dialog's data back into the static object is what keeps the user's
            // custom colours for the next time.
            data = dialog.GetColourData();
            const wxColour c = data.GetColour();
            chosen = rgbColor(c.Red(), c.Green(), c.Blue());
        }
    }
    if (chosen) {
        info->color = *chosen;
        applyRunInfo(info);
        notifyWidgetChange(mWidget);
        // Raised only after the format has been applied, so listeners that read the text find the
        // new colour.
        colorChanged();
    }
    event.Skip();
}

void RichTextUIController::onParagraphOptions()
{
    commitPendingFontSize();
    std::shared_ptr<TextRunInfo> info = getRunInfo();
    std::shared_ptr<TextEditScaleInfo> scale = getScaleInfo();
    bool ok = false;
    if (mChooseParagraph) {
        // The chooser changes the format and the scale through references; the format is applied
        // only if it returns true.
        ok = mChooseParagraph(*info, *scale);
    } else {
        ParagraphOptionsDialog dialog(mWidget, scale, info);
        ok = dialog.ShowModal() == kDialogOK;
    }
    if (ok) {
        applyRunInfo(info);
    }
}

void RichTextUIController::onPrintSize()
{
    commitPendingFontSize();
    mToolbar->runPrintSizeDialog();
}

void RichTextUIController::onWidgetChange(wxUpdateUIEvent& event)
{
    // Ordinary update events, and notifications sent by other windows, do not match and leave the
    // toolbar alone.
    if (isWidgetChange(event, mWidget)) {
        mToolbar->showRunInfo(getRunInfo(), getScaleInfo());
    }
    // Skipped in every case, so the owner further up receives the notification too.
    event.Skip();
}

// --- One box -----------------------------------------------------------------

RtUIControllerSingleSelect::RtUIControllerSingleSelect(RichTextEditWidget* widget, RichTextToolbar* toolbar)
    : RichTextUIController(widget, toolbar)
{
    // The handlers call virtual methods only when an event arrives, by which time the derived
    // controller's own versions are in effect.
    bindWidgetEvents();
    bindToolbarEvents();
}

void RtUIControllerSingleSelect::saveSettings()
{
    getPrefMgr().setInt(ZoomSpinner::kZoomPreference, mToolbar->zoomValue());
}

void RtUIControllerSingleSelect::storeInto(TextBox& box)
{
    // Text and scale are stored as a pair: normalizing changes the sizes in the text and moves the
    // difference into the scale, so either one alone would give wrong sizes.
    box.setSourceText(mWidget->getRichText());
    if (const auto scale = mWidget->getScaleInfo()) {
        box.getEmbeddedText().setSourceTextInchPerLogicalInch(scale->get());
    }
}

std::shared_ptr<TextRunInfo> RtUIControllerSingleSelect::getRunInfo()
{
    return mWidget->getSelectionRunInfo();
}

void RtUIControllerSingleSelect::applyRunInfo(const std::shared_ptr<TextRunInfo>& info)
{
    mWidget->applyRunInfo(info);
}

void RtUIControllerSingleSelect::onZoomUpdate(wxUpdateUIEvent& event)
{
    mWidget->onZoomUpdate(event);
}

void RtUIControllerSingleSelect::onContextMenu(wxContextMenuEvent& event)
{
    showRichTextContextMenu(mWidget, event);
}

// --- Several boxes -----------------------------------------------------------

RtUIControllerMultiSelect::RtUIControllerMultiSelect(RichTextEditWidget* widget, RichTextToolbar* toolbar)
    : RichTextUIController(widget, toolbar)
{
    bindWidgetEvents();
    bindToolbarEvents();
    // Removed after binding, which works because the toolbar's handlers test for the zoom control
    // on each event.
    mToolbar->removeMultiSelectTools();
}

void RtUIControllerMultiSelect::rebindEvents()
{
    RichTextUIController::rebindEvents();
    mToolbar->removeMultiSelectTools();
}

void RtUIControllerMultiSelect::storeInto(TextBox& box)
{
    // Each box keeps its own characters and receives only the gathered format on top of them.
    RichTextAlgorithm algorithm(box.getEmbeddedText().getSourceText());
    algorithm.overlayEachCharacter(*mAggregate);
    box.setSourceText(algorithm.getResult());
    // Without a size in the aggregate the box keeps its own sizes, so the scale that belongs to
    // them must stay as well.
    if (mAggregate->size) {
        box.getEmbeddedText().setSourceTextInchPerLogicalInch(getScaleInfo()->get());
    }
}

void RtUIControllerMultiSelect::applyRunInfo(const std::shared_ptr<TextRunInfo>& info)
{
    // Ignoring null keeps the aggregate valid, since storeInto and setTexts use it without a
    // check. The caller's object is taken over as shared, not copied.
    if (info) {
        mAggregate = info;
    }
}

void RtUIControllerMultiSelect::setTexts(const std::vector<const TextBox*>& boxes)
{
    std::vector<RichText> texts;
    for (const TextBox* box : boxes) {
        texts.push_back(box->getEmbeddedText().getSourceText());
    }
    *mAggregate = commonFormatOf(texts);
    // The common format compares the source texts, but each box also has a scale, so equal sizes
    // in the text may still differ on the box. Each box is compared with the first, and one
    // mismatch clears the size. With no box or just one, the loop does not run.
    for (size_t i = 1; i < boxes.size(); ++i) {
        if (!boxes[0]->hasSameUniformTextSize(*boxes[i])) {
            mAggregate->size.reset();
        }
    }
}

// The caller owns the controller returned, but the widget and toolbar are only passed to it. A
// kind that is neither multiple selection nor inline editing gets the single selection controller.
std::unique_ptr<RichTextUIController> createRichTextUIController(int kind, RichTextEditWidget* widget,
                                                                  RichTextToolbar* toolbar)
{
    switch (kind) {
    case RichTextUIController::kMultiSelect:
        return std::make_unique<RtUIControllerMultiSelect>(widget, toolbar);
    case RichTextUIController::kInlineEdit:
        return std::make_unique<RtUIControllerInlineEdit>(widget, toolbar);
    default:
        return std::make_unique<RtUIControllerSingleSelect>(widget, toolbar);
    }
}
