#pragma once
// A list of check boxes in a dialog: the template's list view with one
// column and a check box on every entry. A click on an entry's text flips its
// box as a click on the box does, and every other selected entry takes the
// clicked entry's state, so that several entries are checked at once.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dialogs/windowItem.h"

class wxListCtrl;

class checkListItem : public windowItem {
public:
    checkListItem(modalDialog* dialog, int32_t itemId);

    int32_t addItem(const std::string& text, bool checked);
    void clear();
    int32_t getCount() const;
    void setChecked(int32_t index, bool checked);
    bool isChecked(int32_t index) const;
    void setItemText(int32_t index, const std::string& text);
    std::string getItemText(int32_t index) const;
    void setItemData(int32_t index, int32_t data);
    int32_t getItemData(int32_t index) const;
    void setAllChecked(bool checked);
    void setSelection(const std::vector<int32_t>& indices);
    void getSelection(std::vector<int32_t>& indices) const;
    void ensureVisible(int32_t index);
    // The state of every entry by its text.
    void getCheckStates(std::map<std::string, bool>& states) const;

    void onCreate() override;
    // A click released over the list (in the list's own coordinates).
    void clickReleased(int32_t x, int32_t y);

private:
    wxListCtrl* list() const;
    bool validIndex(int32_t index) const;
    void widenFor(const std::string& text);
};
