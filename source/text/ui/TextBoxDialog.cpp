// The dialog of rich text boxes, and the opening of it from a box.
#include "text/ui/TextBoxDialog.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>

#include "dialogs/LinePanels.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "text/RichTextRenderer.h"
#include "text/TextBox.h"
#include "text/ui/RichEditWindow.h"
#include "text/ui/RichTextEditWidget.h"
#include "text/ui/RichTextToolbar.h"
#include "text/ui/RichTextUIController.h"
#include "text/ui/TextDialogRun.h"

namespace {

wxCheckBox* checkBox(const modalDialog& dialog, int32_t item)
{
    return dynamic_cast<wxCheckBox*>(dialog.getItemHandle(item));
}

} // namespace

TextBoxDialog::TextBoxDialog(edit& controller)
    : modalDialog(&controller.getView(), nullptr, kTemplate, kPropertySheet),
      mPlan(controller.getView().getBasePlanPtr())
{
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* box = dynamic_cast<TextBox*>(object)) {
            mBoxes.push_back(box);
        }
    }
}

TextBoxDialog::~TextBoxDialog()
{
    // The controller goes before the widget and toolbar it binds.
    mController.reset();
}

std::string TextBoxDialog::getPageTitle(int title) const
{
    return title == 0 ? "Rich Text Specification" : "Text";
}

void TextBoxDialog::buildPage(int, wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_textToolsToolbar = new RichTextToolbar(getViewPtr(), pageWindow, kToolbarItem);
    column->Add(m_textToolsToolbar, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    mEditWidget = new RichTextEditWidget(pageWindow, kTextItem, wxDefaultPosition,
                                         pageWindow->ConvertDialogToPixels(wxSize(300, 120)));
    mEditWidget->ensureControl();
    column->Add(mEditWidget, 1, wxEXPAND | wxALL, 8);
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    options->Add(new wxCheckBox(pageWindow, kBorderItem, "Display Border"), 0, wxALL, 4);
    options->Add(new wxCheckBox(pageWindow, kFillItem, "Display Fill"), 0, wxALL, 4);
    options->Add(new wxCheckBox(pageWindow, kAutoWidthItem, "Auto Width"), 0, wxALL, 4);
    options->Add(new wxCheckBox(pageWindow, kAutoHeightItem, "Auto Height"), 0, wxALL, 4);
    options->Add(new wxCheckBox(pageWindow, kLayerColorItem, "Layer Color Text"), 0, wxALL, 4);
    column->Add(options, 0, wxLEFT | wxRIGHT, 4);
    pageWindow->SetSizer(column);

    mController = createRichTextUIController(mBoxes.size() > 1 ? RichTextUIController::kMultiSelect
                                                                : RichTextUIController::kSingleSelect,
                                             mEditWidget, m_textToolsToolbar);
    // Enter: with "V8 Compatible Text Enter" on it is OK, otherwise a new
    // paragraph; Ctrl+Enter always breaks the line. Tab types a tab.
    RichEditWindow* text = mEditWidget->control();
    text->Bind(wxEVT_KEY_DOWN, [this, text](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
            if (event.GetModifiers() == wxMOD_CONTROL) {
                text->Newline();
                return;
            }
            if (getPrefMgr().getInt(kPrefV8CompatibleTextEnter) != 0) {
                if (wxWindow* ok = FindWindow(wxID_OK)) {
                    wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
                    press.SetEventObject(ok);
                    ok->GetEventHandler()->AddPendingEvent(press);
                }
                return;
            }
        }
        mEditWidget->handleTabKey(event);
    });
}

void TextBoxDialog::initDialog(long)
{
    if (mBoxes.empty() || !mController) {
        return;
    }
    const TextBox& first = *mBoxes.front();
    mController->setTexts(std::vector<const TextBox*>(mBoxes.begin(), mBoxes.end()));
    mController->connectColorChanged([this] {
        if (wxCheckBox* layerColour = checkBox(*this, kLayerColorItem)) {
            layerColour->SetValue(false);
        }
    });
    // Sizes are edited as the plan shows them: the scale starts at the
    // box's own and follows any rescaling of the text for editing.
    mEditWidget->getScaleInfo()->set(first.getEmbeddedText().getSourceTextInchPerLogicalInch());
    mController->restoreZoom();
    if (mBoxes.size() == 1) {
        mController->loadRichText(first.getEmbeddedText().getSourceText());
        mController->normalizeTextSizes();
    } else {
        // The toolbar edits what the boxes share; their words stay theirs.
        mController->loadRichText(RichTextRenderer::withPlainText(first.getEmbeddedText().getSourceText(),
                                                                  std::to_string(mBoxes.size()) + " text boxes"));
        mEditWidget->Enable(false);
    }
    m_textToolsToolbar->showRunInfo(mController->getRunInfo(), mController->getScaleInfo());
    const std::pair<int32_t, bool> flags[] = {{kBorderItem, first.isBorderDisplayed()},
                                              {kFillItem, first.isFillDisplayed()},
                                              {kAutoWidthItem, first.isAutoWidth()},
                                              {kAutoHeightItem, first.isAutoHeight()},
                                              {kLayerColorItem, first.isLayerColorText()}};
    for (const auto& [item, on] : flags) {
        if (wxCheckBox* box = checkBox(*this, item)) {
            box->SetValue(on);
        }
    }
    mEditWidget->layoutControl();
    if (mBoxes.size() == 1) {
        mEditWidget->SetFocus();
    }
}

void TextBoxDialog::applyPage(int)
{
    for (TextBox* box : mBoxes) {
        if (mController) {
            mController->storeInto(*box);
        }
        if (wxCheckBox* c = checkBox(*this, kBorderItem)) {
            box->setBorderDisplayed(c->GetValue());
        }
        if (wxCheckBox* c = checkBox(*this, kFillItem)) {
            box->setFillDisplayed(c->GetValue());
        }
        if (wxCheckBox* c = checkBox(*this, kAutoWidthItem)) {
            box->setAutoWidth(c->GetValue());
        }
        if (wxCheckBox* c = checkBox(*this, kAutoHeightItem)) {
            box->setAutoHeight(c->GetValue());
        }
        if (wxCheckBox* c = checkBox(*this, kLayerColorItem)) {
            box->setLayerColorText(c->GetValue());
        }
    }
}

int TextBoxDialog::doModal()
{
    const int result =
        runTextDialog(*this, kTemplate, getPageTitle(0), std::vector<lobject*>(mBoxes.begin(), mBoxes.end()), mPlan,
                      [](lobject& object) { static_cast<TextBox&>(object).fitToText(); });
    if (mController) {
        mController->saveSettings();
    }
    return result;
}

int32_t TextBox::openDialog(edit& controller)
{
    TextBoxDialog dialog(controller);
    return dialog.doModal();
}
