#pragma once
// A group of the dialog's radio buttons bound to one whole-number property
// of the selected objects, one button per value: objects that disagree leave
// every button unchecked ("No Change").
#include <cstdint>
#include <map>
#include <string>

#include "dialogwidgets/PropertyControl.h"

class wxRadioButton;

class PropertyControlRadioSet : public PropertyControlBase<long> {
public:
    PropertyControlRadioSet();
    ~PropertyControlRadioSet() override = default;

    // The button that stands for the value (a later one for the same value
    // replaces it); the buttons stay the dialog's.
    void addButton(long value, wxRadioButton* button);

    std::string getText() const override { return std::string(); }
    void setText(const std::string&) override {}
    void showNoChange() override;
    bool isNoChangeShown() override;
    void display(const long& value, bool isDefault) override;
    // The value of the first checked button by ascending value, 0 with none.
    long readValue() override;

    // The hidden button of the group that is on while none of the set's
    // buttons is; null until "No Change" was first shown.
    wxRadioButton* getNoneButton() const { return mNoneButton; }

private:
    bool makeNoneButton();

    std::map<long, wxRadioButton*> mButtons;
    wxRadioButton* mNoneButton = nullptr;
    bool mNoneButtonTried = false;
};
