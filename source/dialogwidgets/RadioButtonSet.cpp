#include "dialogwidgets/RadioButtonSet.h"

#include <wx/window.h>

RadioButtonSet::RadioButtonSet() : mExtraButton(std::make_unique<PropertyControl<bool>>(kPlain, false, true)) {}

RadioButtonSet::~RadioButtonSet()
{
    mButtons.clear();
    mMap.clear();
    mExtraButton.reset();
}

void RadioButtonSet::attach(modalDialog* dialog, const std::map<int32_t, int32_t>& map, int32_t extraId)
{
    if (!map.empty()) {
        mMap = map;
    }
    mButtons.clear();
    for (const auto& [id, value] : mMap) {
        auto button = std::make_unique<PropertyControl<bool>>(kPlain, false, true);
        button->attach(dialog, id);
        mButtons.push_back(std::move(button));
    }
    if (extraId != -1) {
        mExtraButton->attach(dialog, extraId);
        if (wxWindow* extra = mExtraButton->getAttachedControl()) {
            extra->Hide();
        }
    }
    mCreated = true;
    if (mMixed) {
        setMixed();
    } else if (mValueSet) {
        setValue(mValue);
    }
}

void RadioButtonSet::setValue(int32_t value)
{
    mValue = value;
    if (mCreated) {
        // The highest control id that carries the value wins.
        PropertyControl<bool>* chosen = nullptr;
        size_t index = 0;
        for (const auto& [id, mapped] : mMap) {
            if (mapped == value) {
                chosen = mButtons[index].get();
            }
            ++index;
        }
        if (chosen != nullptr) {
            for (const auto& button : mButtons) {
                if (button.get() != chosen) {
                    button->setValue(false);
                }
            }
            mExtraButton->setValue(false);
            chosen->setValue(true);
        }
    }
    mValueSet = true;
    mMixed = false;
}

int32_t RadioButtonSet::getValue()
{
    if (!mCreated) {
        return mValue;
    }
    int32_t value = mValue;
    size_t index = 0;
    for (const auto& [id, mapped] : mMap) {
        PropertyControl<bool>& button = *mButtons[index++];
        if (button.getAttachedControl() != nullptr && button.readValue()) {
            value = mapped;
        }
    }
    return value;
}

void RadioButtonSet::setMixed()
{
    if (mCreated) {
        for (const auto& button : mButtons) {
            button->setValue(false);
        }
        // Checking the hidden button of the group takes the check off the others.
        if (wxWindow* extra = mExtraButton->getAttachedControl()) {
            mExtraButton->setValue(true);
            extra->Show();
        }
    }
    mMixed = true;
}

void RadioButtonSet::enable()
{
    if (mCreated) {
        setAllEnabled(true);
        mEnabled = true;
    }
}

void RadioButtonSet::disable()
{
    if (mCreated) {
        setAllEnabled(false);
        mEnabled = false;
    }
}

void RadioButtonSet::setAllEnabled(bool enabled)
{
    for (const auto& button : mButtons) {
        if (wxWindow* window = button->getAttachedControl()) {
            window->Enable(enabled);
        }
    }
    if (wxWindow* extra = mExtraButton->getAttachedControl()) {
        extra->Enable(enabled);
    }
}
