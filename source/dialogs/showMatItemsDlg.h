#pragma once
// The display options of a materials list: which material categories the
// list includes, one check box a category.
#include <cstdint>
#include <string>

#include "dialogs/modalDialog.h"

class matList;

class showMatItemsDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1020;
    // Category k's box is 100 + k, its name beside it 200 + k.
    static constexpr int32_t kFirstCategoryBox = 100;
    static constexpr int32_t kCategoryNameOffset = 100;

    showMatItemsDlg(TovelView* view, coreWindow* owner, matList* list);

    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    void applyPage(int page) override;

    // Whether the list offers the category at all: a few numbers stand for
    // no category a list shows.
    static bool isOfferedCategory(int category);

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    matList* mList;
};

// Runs the dialog over the list; true after OK, the list's categories then
// changed. Nothing happens without a list.
bool runMaterialsListOptions(TovelView* view, coreWindow* owner, matList* list);
