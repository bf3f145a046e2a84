#pragma once
// The specification dialog of wall hatches: the layer and fill style pages
// of the object dialog under the hatch's own title, opening on the page that
// any wall hatch dialog showed last.
#include <vector>

#include "dialogs/attributesDlg.h"

class wallHatchDialog : public attributesDlg {
public:
    // The fill style page (4) and the layer page (256).
    static constexpr int32_t kPanelMask = 260;

    wallHatchDialog(std::vector<lobject*> objects, bool optionalValue, TovelView* view, coreWindow* owner);

    // Page 0 is "Wall Hatch Specification"; the others keep their titles.
    std::string getPageTitle(int page) const override;
    int getStartPage() const override;
    void setCurrentPage(int page) override;

    // The page last made current in any wall hatch dialog (0 at start).
    static int16_t getLastPage();
    static void setLastPage(int16_t page);
};
