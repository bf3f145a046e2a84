// The dialog of rich text boxes, and the opening of it from a box.
#include "text/ui/TextBoxDialog.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "dialogs/LinePanels.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "text/RichTextRenderer.h"
#include "text/TextBox.h"
#include "text/ui/TextDialogRun.h"

namespace {

wxCheckBox* checkBox(const modalDialog& dialog, int32_t item)
{
    return dynamic_cast<wxCheckBox*>(dialog.getItemHandle(item));
}

// The words of a text as the field shows them: one line a paragraph.
wxString fieldTextOf(const TextBox& box)
{
    std::string plain = RichTextRenderer::instance().plainText(box.getEmbeddedText().getSourceText());
    for (char& c : plain) {
        if (c == '\r') {
            c = '\n';
        }
    }
    return wxString::FromUTF8(plain);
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

TextBoxDialog::~TextBoxDialog() = default;

std::string TextBoxDialog::getPageTitle(int title) const
{
    return title == 0 ? "Rich Text Specification" : "Text";
}

void TextBoxDialog::buildPage(int, wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* text = new wxTextCtrl(pageWindow, kTextItem, wxEmptyString, wxDefaultPosition,
                                pageWindow->ConvertDialogToPixels(wxSize(300, 120)),
                                wxTE_MULTILINE | wxTE_NOHIDESEL | wxVSCROLL);
    // GTK keeps no length limit on a multi-line field: longer text is cut.
    text->Bind(wxEVT_TEXT, [text](wxCommandEvent& event) {
        const wxString value = text->GetValue();
        if (value.length() > kTextLimit) {
            text->ChangeValue(value.Left(kTextLimit));
            text->SetInsertionPointEnd();
        }
        event.Skip();
    });
    // Enter: with "V8 Compatible Text Enter" on it is OK, otherwise a new
    // line; Ctrl+Enter is always a new line.
    text->Bind(wxEVT_KEY_DOWN, [this, text](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
            if (event.GetModifiers() == wxMOD_CONTROL) {
                text->WriteText("\n");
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
        event.Skip();
    });
    column->Add(text, 1, wxEXPAND | wxALL, 8);
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    options->Add(new wxCheckBox(pageWindow, kBorderItem, "Display Border"), 0, wxALL, 4);
    options->Add(new wxCheckBox(pageWindow, kFillItem, "Display Fill"), 0, wxALL, 4);
    options->Add(new wxCheckBox(pageWindow, kAutoWidthItem, "Auto Width"), 0, wxALL, 4);
    options->Add(new wxCheckBox(pageWindow, kAutoHeightItem, "Auto Height"), 0, wxALL, 4);
    column->Add(options, 0, wxLEFT | wxRIGHT, 4);
    pageWindow->SetSizer(column);
}

void TextBoxDialog::initDialog(long)
{
    if (mBoxes.empty()) {
        return;
    }
    const TextBox& first = *mBoxes.front();
    if (auto* field = dynamic_cast<wxTextCtrl*>(getItemHandle(kTextItem))) {
        field->ChangeValue(fieldTextOf(first));
        field->SetFocus();
    }
    const std::pair<int32_t, bool> flags[] = {{kBorderItem, first.isBorderDisplayed()},
                                              {kFillItem, first.isFillDisplayed()},
                                              {kAutoWidthItem, first.isAutoWidth()},
                                              {kAutoHeightItem, first.isAutoHeight()}};
    for (const auto& [item, on] : flags) {
        if (wxCheckBox* box = checkBox(*this, item)) {
            box->SetValue(on);
        }
    }
}

void TextBoxDialog::applyPage(int)
{
    auto* field = dynamic_cast<wxTextCtrl*>(getItemHandle(kTextItem));
    for (TextBox* box : mBoxes) {
        if (field != nullptr && field->GetValue() != fieldTextOf(*box)) {
            box->setSourceText(RichTextRenderer::withPlainText(box->getEmbeddedText().getSourceText(),
                                                               field->GetValue().ToStdString(wxConvUTF8)));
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
    }
}

int TextBoxDialog::doModal()
{
    return runTextDialog(*this, kTemplate, getPageTitle(0), std::vector<lobject*>(mBoxes.begin(), mBoxes.end()), mPlan,
                         [](lobject& object) { static_cast<TextBox&>(object).fitToText(); });
}

int32_t TextBox::openDialog(edit& controller)
{
    TextBoxDialog dialog(controller);
    return dialog.doModal();
}
