// A group of radio buttons bound to one value (under Xvfb): what was given
// before the buttons existed shows once they are bound, the checked button
// gives the value, a mixed group checks its hidden button, and the group is
// enabled and disabled as a whole.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/modalDialog.h"
#include "dialogwidgets/RadioButtonSet.h"

namespace {

constexpr int kFirst = 811;
constexpr int kSecond = 812;
constexpr int kThird = 813;
constexpr int kMixed = 814;

// Three buttons of one group carrying 3, 4 and 0, and the group's hidden
// mixed-state button.
class RadioDialog : public modalDialog {
public:
    RadioDialog() : modalDialog(nullptr, nullptr, 4631, kDialogBox) {}

    // The constructor passes no owner, so the dialog has to declare that it can run without one.
    bool ownerlessOK() const override { return true; }
    void buildPage(int, wxWindow* window) override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        // wxRB_GROUP on the first button opens the group, and the buttons created after it without
        // the flag join it. Checking one therefore unchecks the others, the mixed button included.
        column->Add(new wxRadioButton(window, kFirst, "Three", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
                    wxALL, 4);
        column->Add(new wxRadioButton(window, kSecond, "Four"), 0, wxALL, 4);
        column->Add(new wxRadioButton(window, kThird, "Zero"), 0, wxALL, 4);
        column->Add(new wxRadioButton(window, kMixed, "Mixed"), 0, wxALL, 4);
        window->SetSizer(column);
    }
    // The order matters: beforeAttach works on a set that has no buttons yet, attach then binds it
    // to the controls made by buildPage, and onShown runs once the dialog is up.
    void initDialog(long) override
    {
        if (beforeAttach) {
            beforeAttach(set);
        }
        // -1 tells the set that the group has no mixed button.
        set.attach(this, map, withExtra ? kMixed : -1);
        dialog_driving::actOnceShown(*this, onShown);
    }

    // Collects every checked id in a fixed order and not just the first one found, so two checked
    // buttons, or none, would show up in the comparison.
    std::vector<int> checked() const
    {
        std::vector<int> ids;
        for (int id : {kFirst, kSecond, kThird, kMixed}) {
            if (isButtonChecked(id)) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    // kMixed is left out because it carries no value. One button carries 0, so 0 has to work as a
    // real value and cannot mean that nothing was chosen.
    std::map<int32_t, int32_t> map{{kFirst, 3}, {kSecond, 4}, {kThird, 0}};
    bool withExtra = true;
    RadioButtonSet set;
    // Both callbacks have to be set before doModal, which runs initDialog. An empty beforeAttach
    // is skipped.
    std::function<void(RadioButtonSet&)> beforeAttach;
    std::function<void(RadioDialog&)> onShown;
};

class RadioButtonSetTest : public testing::Test {
protected:
    void SetUp() override { testing_support::ensureGui(); }
};

} // namespace

TEST_F(RadioButtonSetTest, WhatWasGivenBeforeTheButtonsExistShowsOnceTheyAreBound)
{
    struct Case {
        const char* name;
        std::function<void(RadioButtonSet&)> before;
        std::vector<int> checked;
        bool mixedShown;
        int32_t value;
    };
    // In the mixed row the stored value is 0, which the third button carries, yet the mixed button
    // is the one checked: the mixed state wins over the stored value. In the last row the later
    // setValue ends the mixed state.
    const std::vector<Case> cases = {
        {"a value", [](RadioButtonSet& set) { set.setValue(4); }, {kSecond}, false, 4},
        {"the value of the last button", [](RadioButtonSet& set) { set.setValue(0); }, {kThird}, false, 0},
        {"mixed", [](RadioButtonSet& set) { set.setMixed(); }, {kMixed}, true, 0},
        {"mixed, then a value", [](RadioButtonSet& set) {
             set.setMixed();
             set.setValue(3);
         }, {kFirst}, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RadioDialog dialog;
        dialog.beforeAttach = c.before;
        std::vector<int> checked;
        bool mixedShown = true;
        // No row expects -1, so a callback that never ran fails the test.
        int32_t value = -1;
        dialog.onShown = [&](RadioDialog& d) {
            checked = d.checked();
            // The mixed button is visible only while the group is mixed. In the other rows it has
            // to stay hidden.
            mixedShown = d.isItemVisible(kMixed);
            value = d.set.getValue();
        };
        dialog.doModal();
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(mixedShown, c.mixedShown);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(RadioButtonSetTest, TheCheckedButtonGivesTheValueAndAnUnmappedValueLeavesTheButtons)
{
    RadioDialog dialog;
    dialog.beforeAttach = [](RadioButtonSet& set) { set.setValue(3); };
    std::vector<int32_t> values;
    std::vector<std::vector<int>> checked;
    dialog.onShown = [&](RadioDialog& d) {
        wxUIActionSimulator user;
        // The set starts on the button for 3. The click moves the check to the button for 0, and
        // getValue follows without any call on the set.
        dialog_driving::clickOn(user, d.getItemHandle(kThird));
        values.push_back(d.set.getValue());
        // No button carries 7: the buttons stay, and the checked one still counts.
        d.set.setValue(7);
        checked.push_back(d.checked());
        values.push_back(d.set.getValue());
        // Moves the check to the mixed button, so no mapped button is left to decide the value.
        d.set.setMixed();
        checked.push_back(d.checked());
        EXPECT_TRUE(d.set.isMixed());
        // With no mapped button checked the stored value is the answer.
        values.push_back(d.set.getValue());
        d.set.setValue(4);
        checked.push_back(d.checked());
        EXPECT_FALSE(d.set.isMixed());
    };
    dialog.doModal();
    // The first 0 comes from the click. The second shows the checked button winning over the
    // stored 7, and the 7 appears once the group is mixed.
    EXPECT_EQ(values, (std::vector<int32_t>{0, 0, 7}));
    EXPECT_EQ(checked, (std::vector<std::vector<int>>{{kThird}, {kMixed}, {kSecond}}));
}

TEST_F(RadioButtonSetTest, TheGroupIsDisabledAndEnabledAsAWhole)
{
    RadioDialog dialog;
    std::vector<std::vector<bool>> enabled;
    const auto states = [](RadioDialog& d) {
        std::vector<bool> on;
        for (int id : {kFirst, kSecond, kThird, kMixed}) {
            on.push_back(d.isItemEnabled(id));
        }
        return on;
    };
    int32_t afterDisabledClick = -1;
    dialog.beforeAttach = [](RadioButtonSet& set) {
        // Before the buttons exist there is nothing to disable.
        set.disable();
        // The early disable is not remembered either: the buttons are still enabled when the
        // dialog opens.
        EXPECT_TRUE(set.isEnabled());
        set.setValue(4);
    };
    dialog.onShown = [&](RadioDialog& d) {
        d.set.disable();
        enabled.push_back(states(d));
        EXPECT_FALSE(d.set.isEnabled());
        wxUIActionSimulator user;
        // This button carries 3. Had it taken the click, the value would be 3 and not the 4 given
        // before binding.
        dialog_driving::clickOn(user, d.getItemHandle(kFirst));
        afterDisabledClick = d.set.getValue();
        d.set.enable();
        enabled.push_back(states(d));
        EXPECT_TRUE(d.set.isEnabled());
    };
    dialog.doModal();
    // The mixed button is disabled and enabled along with the three that carry values.
    EXPECT_EQ(enabled, (std::vector<std::vector<bool>>{{false, false, false, false}, {true, true, true, true}}));
    EXPECT_EQ(afterDisabledClick, 4) << "a disabled button does not take the click";
}

TEST_F(RadioButtonSetTest, AMapOfMissingControlsKeepsTheStoredValue)
{
    RadioDialog dialog;
    // buildPage makes no controls with these ids, so attach finds nothing to bind and must cope
    // with that.
    dialog.map = {{901, 1}, {902, 2}};
    dialog.withExtra = false;
    std::vector<int32_t> values;
    dialog.onShown = [&](RadioDialog& d) {
        values.push_back(d.set.getValue());
        d.set.setValue(2);
        values.push_back(d.set.getValue());
        // With no buttons to check or disable, both calls leave the stored 2 alone.
        d.set.setMixed();
        d.set.disable();
        values.push_back(d.set.getValue());
    };
    dialog.doModal();
    // 0 is the set's starting value, and 2 is what setValue stored although no button could show
    // it.
    EXPECT_EQ(values, (std::vector<int32_t>{0, 2, 2}));
}
