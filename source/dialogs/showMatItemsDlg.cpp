/*
 * Shows one check box per material category and turns the boxes into a bit mask kept by the
 * materials list, where bit n stands for category n. One table drives the building of the page,
 * the loading of the boxes and the reading back, so the three stay in step. The list is read in
 * initDialog and written in applyPage, and changes to the boxes in between stay in the controls.
 */
#include "dialogs/showMatItemsDlg.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "dialogs/DialogRunner.h"
#include "dialogs/DialogUtilities.h"
#include "error/MessagingSystem.h"
#include "materials/matList.h"

namespace {

constexpr const char* kShowMatSource = "ShowMat";
constexpr const char* kMaterialOptionsTitle = "Material List Display Options";

struct CategoryBox {
    int category;
    const char* code;
    const char* name;
};

// Each number is both a bit position in the 32-bit mask and an offset for control ids, so it must
// be unique and below 32. Category 26 has its box at 126 and its name at 226. The numbers 1, 2 and
// 22 to 24 have no entry and so get no box.
constexpr CategoryBox kCategoryBoxes[] = {
    {0, "GN", "General"},       {3, "FO", "Foundation"},     {4, "M", "Masonry"},     {5, "SF", "Subfloor"},
    {6, "F", "Framing"},        {7, "S", "Siding"},          {8, "EX", "Exterior Trim"}, {9, "R", "Roofing"},
    {10, "IN", "Insulation"},   {11, "FL", "Flooring"},      {12, "WB", "Wall Board"}, {13, "W", "Windows"},
    {14, "D", "Doors"},         {15, "C", "Cabinets"},       {16, "T", "Interior Trim"}, {17, "FX", "Fixtures"},
    {18, "A", "Appliance"},     {19, "FU", "Furniture"},     {20, "E", "Electrical"}, {21, "H", "Hardware"},
    {25, "DW", "Decks-Walks"},  {26, "L", "Landscaping"},
};

} // namespace

showMatItemsDlg::showMatItemsDlg(TovelView* view, coreWindow* owner, matList* list)
    : modalDialog(view, owner, kTemplate, kDialogBox), mList(list)
{
    // The dialog is still constructed without a list; initDialog and applyPage then return early.
    if (mList == nullptr) {
        getMessagingSystem().assertionFailed(kShowMatSource, __LINE__, 0, "mlist != NULL");
    }
}

std::string showMatItemsDlg::getPageTitle(int) const
{
    return kMaterialOptionsTitle;
}

bool showMatItemsDlg::isOfferedCategory(int category)
{
    for (const CategoryBox& box : kCategoryBoxes) {
        if (box.category == category) {
            return true;
        }
    }
    return false;
}

void showMatItemsDlg::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, window, "Include these categories");
    wxWindow* inside = group->GetStaticBox();
    // Two columns of boxes, each with the category's name beside it.
    auto* grid = new wxFlexGridSizer(4, 4, 16);
    // The grid has four cells a row, so two box and name pairs fill one row and the table's order
    // runs across, not down.
    for (const CategoryBox& box : kCategoryBoxes) {
        grid->Add(new wxCheckBox(inside, kFirstCategoryBox + box.category, box.code), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxStaticText(inside, kFirstCategoryBox + kCategoryNameOffset + box.category, box.name), 0,
                  wxALIGN_CENTER_VERTICAL);
    }
    group->Add(grid, 1, wxEXPAND | wxALL, 6);
    column->Add(group, 1, wxEXPAND | wxALL, 6);
    addButtonRow(window, column, {{IDOK, "&OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "&Help"}});
    window->SetSizer(column);
}

void showMatItemsDlg::initDialog(long)
{
    if (mList == nullptr) {
        return;
    }
    const uint32_t mask = mList->getShownCategories();
    for (const CategoryBox& box : kCategoryBoxes) {
        // A mask of 9 has bits 0 and 3 set and checks General and Foundation.
        setItemValue(kFirstCategoryBox + box.category, (mask & (1u << box.category)) != 0);
    }
}

void showMatItemsDlg::applyPage(int)
{
    if (mList == nullptr) {
        return;
    }
    // Categories without a box read as left out.
    uint32_t mask = 0;
    // With just Foundation and Framing checked the mask becomes 8 + 64 = 72. It replaces the
    // list's former mask as a whole, so a bit without a table entry is cleared even if it was set
    // before.
    for (const CategoryBox& box : kCategoryBoxes) {
        if (isItemChecked(kFirstCategoryBox + box.category)) {
            mask |= 1u << box.category;
        }
    }
    mList->setShownCategories(mask);
}

bool runMaterialsListOptions(TovelView* view, coreWindow* owner, matList* list)
{
    if (list == nullptr) {
        getMessagingSystem().assertionFailed(kShowMatSource, __LINE__, 0, "mlist != NULL");
        return false;
    }
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = showMatItemsDlg::kTemplate;
        request.title = kMaterialOptionsTitle;
        request.buttons = {"&OK", "Cancel", "&Help"};
        // The list is not touched on this path, whatever the runner answers.
        return runDialog(request, 0) == IDOK;
    }
    showMatItemsDlg dialog(view, owner, list);
    return dialog.doModal() > 0;
}
