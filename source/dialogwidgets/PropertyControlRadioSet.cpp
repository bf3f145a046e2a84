#include "dialogwidgets/PropertyControlRadioSet.h"

#include <limits>

#include <wx/radiobut.h>

#include "foundation/ExpressionFailed.h"

PropertyControlRadioSet::PropertyControlRadioSet()
    : PropertyControlBase<long>(kPlain, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())
{
}

void PropertyControlRadioSet::addButton(long value, wxRadioButton* button)
{
    mAttached = true;
    checkNotNull(button, "control", __FILE_NAME__, __LINE__);
    mButtons[value] = button;
}

bool PropertyControlRadioSet::makeNoneButton()
{
    if (mNoneButtonTried || mButtons.empty()) {
        return mNoneButton != nullptr;
    }
    mNoneButtonTried = true;
    // GTK keeps one button of a group on: a hidden button that joins the
    // group (made after the group's last button) is on instead. Made after
    // another group, it would join that one, and is dropped.
    wxRadioButton* first = mButtons.begin()->second;
    auto* none = new wxRadioButton(first->GetParent(), wxID_ANY, wxString());
    none->Hide();
    if (none->GetFirstInGroup() != first->GetFirstInGroup()) {
        none->Destroy();
        return false;
    }
    mNoneButton = none;
    return true;
}

void PropertyControlRadioSet::showNoChange()
{
    if (makeNoneButton()) {
        mNoneButton->SetValue(true);
    }
    for (const auto& [value, button] : mButtons) {
        button->SetValue(false);
    }
}

bool PropertyControlRadioSet::isNoChangeShown()
{
    if (!mNoChange) {
        return false;
    }
    for (const auto& [value, button] : mButtons) {
        if (button->GetValue()) {
            return false;
        }
    }
    return true;
}

void PropertyControlRadioSet::display(const long& value, bool)
{
    const auto found = mButtons.find(value);
    if (found != mButtons.end()) {
        found->second->SetValue(true);
    }
}

long PropertyControlRadioSet::readValue()
{
    for (const auto& [value, button] : mButtons) {
        if (button->GetValue()) {
            return value;
        }
    }
    return 0;
}
