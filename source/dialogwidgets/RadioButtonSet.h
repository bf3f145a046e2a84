#pragma once
// A group of a dialog page's radio buttons bound to one whole-number
// setting: the page describes the group as a map from control id to value;
// the set shows a value by checking its button, reads the value back from the
// checked button, can show a mixed state through a hidden extra button, and
// enables or disables the whole group. Until the buttons exist it keeps the
// value (and the mixed state) and shows them when it is attached.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "dialogwidgets/PropertyControl.h"

class modalDialog;

class RadioButtonSet {
public:
    RadioButtonSet();
    ~RadioButtonSet();
    RadioButtonSet(const RadioButtonSet&) = delete;
    RadioButtonSet& operator=(const RadioButtonSet&) = delete;

    // Binds one button per map entry (an empty map keeps the one given
    // before) and, with an extra id other than -1, the hidden button of the
    // mixed state; then shows what was given before.
    void attach(modalDialog* dialog, const std::map<int32_t, int32_t>& map, int32_t extraId = -1);
    void setValue(int32_t value);
    // The value of the checked button (the last in map order when several
    // are), else the stored value.
    int32_t getValue();
    void setMixed();
    void enable();
    void disable();

    bool isCreated() const { return mCreated; }
    bool isMixed() const { return mMixed; }
    bool isEnabled() const { return mEnabled; }

private:
    void setAllEnabled(bool enabled);

    bool mCreated = false;
    bool mValueSet = false;
    bool mMixed = false;
    bool mEnabled = true;
    int32_t mValue = 0;
    std::unique_ptr<PropertyControl<bool>> mExtraButton;
    std::vector<std::unique_ptr<PropertyControl<bool>>> mButtons;
    std::map<int32_t, int32_t> mMap;
};
