#include "materials/ui/defaultMaterialsDlg.h"

#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "materials/matDesc.h"
#include "materials/ui/materialSelectDialog.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

constexpr int kFirstKindText = 2761;
constexpr int kDefaultMaterialsDlgNoMaterialText = 2827;
// Kinds without a name: they never show, and always hold no material.
constexpr int kUnnamedKinds[] = {29, 30, 33};

int32_t gSelectedKind = 0;

defaultMaterialsDlg::LibraryMaterialChooser& libraryChooser()
{
    static defaultMaterialsDlg::LibraryMaterialChooser chooser;
    return chooser;
}

bool validKind(int32_t kind)
{
    return kind >= 0 && kind < defaultMaterialsDlg::kKindCount;
}

} // namespace

defaultMaterialsDlg::LibraryMaterialChooser defaultMaterialsDlg::setLibraryMaterialChooser(
    LibraryMaterialChooser chooser)
{
    return std::exchange(libraryChooser(), std::move(chooser));
}

defaultMaterialsDlg::defaultMaterialsDlg(TovelView* view, coreWindow* owner) : defaultMaterialsDlg(view, owner, true)
{
}

defaultMaterialsDlg::defaultMaterialsDlg(TovelView* view, coreWindow* owner, bool editable)
    : modalDialog(view, owner, kResourceId, kDialogBox), mEditable(editable),
      mInfo(view != nullptr ? view->getGenInfo() : nullptr)
{
    mNumbers.fill(kNoMaterial);
}

bool defaultMaterialsDlg::editDefaults(TovelView* view, coreWindow* owner)
{
    if (view == nullptr) {
        return false;
    }
    defaultMaterialsDlg dialog(view, owner, true);
    if (dialog.doModal() != 1) {
        return false;
    }
    if (Document* document = view->getDocument()) {
        document->notifyDefaultsChanged();
    }
    return true;
}

int32_t defaultMaterialsDlg::getSelectedKind()
{
    return gSelectedKind;
}

int16_t defaultMaterialsDlg::getWorkingNumber(int kind) const
{
    return validKind(kind) ? mNumbers[static_cast<size_t>(kind)] : kNoMaterial;
}

void defaultMaterialsDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxListBox(window, kKindList, wxDefaultPosition, window->ConvertDialogToPixels(wxSize(100, 96)), 0,
                           nullptr, wxLB_SINGLE | wxLB_SORT),
             1, wxEXPAND | wxALL, 6);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(window, kNameText, "Material Name", wxDefaultPosition,
                                window->ConvertDialogToPixels(wxSize(80, 10)), wxST_NO_AUTORESIZE),
               0, wxEXPAND | wxBOTTOM, 4);
    right->Add(new SampleButton(window, kSample, window->ConvertDialogToPixels(wxSize(80, 60)), "No Material"), 0,
               wxBOTTOM, 6);
    right->Add(new wxButton(window, kSelectButton, "Select Material..."), 0, wxEXPAND);
    top->Add(right, 0, wxALL, 6);
    column->Add(top, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(window, IDOK, "&OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(window, IDCANCEL, "Cancel"), 0, wxALL, 4);
    buttons->Add(new wxButton(window, kDialogHelpButtonId, "&Help"), 0, wxALL, 4);
    column->Add(buttons, 0, wxEXPAND | wxALL, 2);
    window->SetSizer(column);
}

void defaultMaterialsDlg::initDialog(long)
{
    for (int kind = 0; kind < kKindCount; ++kind) {
        mNumbers[static_cast<size_t>(kind)] = mInfo != nullptr ? mInfo->getDefaultMaterialNumber(kind) : kNoMaterial;
    }
    for (const int kind : kUnnamedKinds) {
        mNumbers[static_cast<size_t>(kind)] = kNoMaterial;
    }
    if (!mEditable) {
        hideItem(kSelectButton);
    }
    clearItemList(kKindList);
    std::vector<std::string> names;
    loadStringList(kFirstKindText, kKindCount, ',', names);
    auto* list = dynamic_cast<wxListBox*>(getItemHandle(kKindList));
    for (size_t kind = 0; list != nullptr && kind < names.size(); ++kind) {
        if (names[kind].empty()) {
            continue;
        }
        addItemString(kKindList, names[kind]);
        // The sorted list places the entry: its data goes where it went.
        const int index = list->FindString(wxString::FromUTF8(names[kind]), true);
        if (index != wxNOT_FOUND) {
            setItemData(kKindList, index, static_cast<int32_t>(kind));
        }
    }
    if (list != nullptr && list->GetCount() > 0) {
        int chosen = 0;
        for (unsigned index = 0; index < list->GetCount(); ++index) {
            if (getItemData(kKindList, static_cast<int32_t>(index)) == gSelectedKind) {
                chosen = static_cast<int>(index);
                break;
            }
        }
        list->SetSelection(chosen);
        list->EnsureVisible(chosen);
    }
    refresh();
}

void defaultMaterialsDlg::refresh()
{
    const int16_t number = validKind(gSelectedKind) ? mNumbers[static_cast<size_t>(gSelectedKind)] : int16_t(-1);
    const matDesc* material = mInfo != nullptr ? mInfo->getDefaultMatDesc(number) : nullptr;
    drawMaterialSample(kSample, material);
    setItemString(kNameText, material != nullptr ? material->getName() : loadResourceString(kDefaultMaterialsDlgNoMaterialText));
}

void defaultMaterialsDlg::storeSelectedKind()
{
    const auto* list = dynamic_cast<wxListBox*>(getItemHandle(kKindList));
    const int selection = list != nullptr ? list->GetSelection() : wxNOT_FOUND;
    gSelectedKind = selection == wxNOT_FOUND ? 0 : getItemData(kKindList, selection);
    refresh();
}

int defaultMaterialsDlg::onCommand(int32_t itemId, uint32_t value, wxWindow*, int)
{
    const auto code = static_cast<uint16_t>(value >> 16);
    if (itemId == kKindList) {
        if (code == kNotifyDoubleClick && mEditable) {
            chooseMaterial();
        } else if (code == kNotifySelectionChange || !mEditable) {
            storeSelectedKind();
        }
    } else if ((itemId == kSample || itemId == kSelectButton) && code == kNotifyClicked) {
        chooseMaterial();
    }
    return 1;
}

void defaultMaterialsDlg::chooseMaterial()
{
    if (!mEditable || !validKind(gSelectedKind)) {
        return;
    }
    int16_t& number = mNumbers[static_cast<size_t>(gSelectedKind)];
    std::shared_ptr<matDesc> chosen;
    int16_t chosenNumber = kNoChange;
    const matDesc* current = mInfo != nullptr ? mInfo->getDefaultMatDesc(number) : nullptr;
    if (libraryChooser()) {
        libraryChooser()(chosen, this, chosenNumber, 0, current);
    } else {
        chooseLibraryMaterial(chosen, this, &chosenNumber, 0, current);
    }
    if (chosen && chosenNumber == kNoChange) {
        // A library material: found in or added to the plan's table.
        if (mInfo == nullptr) {
            return;
        }
        number = mInfo->findOrAddMaterial(*chosen);
    } else if (chosen || chosenNumber != kNoChange) {
        number = chosenNumber;
    } else {
        return;
    }
    refresh();
}

void defaultMaterialsDlg::applyPage(int)
{
    if (mInfo == nullptr) {
        return;
    }
    for (int kind = 0; kind < kKindCount; ++kind) {
        mInfo->setDefaultMaterialNumber(kind, mNumbers[static_cast<size_t>(kind)]);
    }
}
