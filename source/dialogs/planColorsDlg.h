#pragma once
// The "Set Background Color" dialog: the colour behind the plan drawing,
// shown on a button that opens the colour chooser.
#include <cstdint>

#include "dialogs/modalDialog.h"
#include "foundation/rgbColor.h"

class TovelView;
class coreWindow;

class planColorsDlg : public modalDialog {
public:
    static constexpr int16_t kTemplateId = 941;
    static constexpr int32_t kColorButton = 100;

    planColorsDlg(TovelView* view, coreWindow* owner);

    const rgbColor& getColor() const { return mColor; }
    bool isChanged() const { return mChanged; }

    std::string getPageTitle(int page) const override { return page == 0 ? "Set Background Color" : " "; }
    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;

private:
    // Button 100 shows the colour.
    void showColor();

    rgbColor mColor;
    bool mChanged = false;
};

// Runs the dialog over the view's window; a confirmed change draws the
// view's window again. Answers whether the colour changed.
bool openBackgroundColorDialog(TovelView* view);
