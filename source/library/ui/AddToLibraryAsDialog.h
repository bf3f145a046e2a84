#pragma once
// "Add to Library As": the library category an object is stored under,
// chosen among the ones it allows.
#include <cstdint>
#include <vector>

#include "dialogs/modalDialog.h"

class AddToLibraryAsDialog : public modalDialog {
public:
    static constexpr int16_t kTemplate = 15030;
    static constexpr int32_t kCategoryCombo = 232;

    // Owned by the main frame window (none without one).
    explicit AddToLibraryAsDialog(std::vector<int32_t> allowed);

    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    void onClosing() override;
    bool ownerlessOK() const override { return true; }
    std::string getPageTitle(int page) const override;

    const std::vector<int32_t>& getAllowedCategories() const { return mAllowed; }
    // The chosen category; 255 until the dialog is confirmed.
    int32_t getCategory() const { return mCategory; }

    // Where the next dialog of the program run opens (screen pixels).
    static wxPoint getRememberedPosition();
    static void setRememberedPosition(const wxPoint& position);

private:
    std::vector<int32_t> mAllowed;
    int32_t mCategory = 255;
};
