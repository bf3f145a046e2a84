#pragma once
// The "Wall Defaults" dialog: the default thickness that the wall tool gives
// a new wall without a wall type, chosen from six sizes. The choice is the
// program's, not the document's.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"

class TovelView;
class coreWindow;

class wallDefaultsDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1108;
    static constexpr int32_t kThicknessLabel = 821;
    static constexpr int32_t kThicknessList = 822;

    wallDefaultsDlg(TovelView* view, coreWindow* owner);

    std::string getPageTitle(int page) const override;
    // The six choices of the current unit system; the stored index (one
    // outside 0..5 becomes 1, and is stored so) is selected.
    void initDialog(long param) override;
    // Stores the selected entry's index.
    void applyPage(int page) override;

    const std::vector<std::string>& getChoices() const { return mChoices; }
    // The entry the list shows selected, -1 for none.
    int getSelection() const;
    void select(int index);

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    std::vector<std::string> mChoices;
};

// Runs the dialog over the view's window; whatever the answer, the
// document's plan windows are drawn again after it. True after OK.
bool runWallDefaultsDialog(TovelView* view, coreWindow* owner);
// The six texts of the thickness choices in the current unit system.
std::vector<std::string> wallThicknessChoices();
