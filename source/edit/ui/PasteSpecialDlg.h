#pragma once
// Paste Special: the user chooses which of the clipboard's representations
// a paste takes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/modalDialog.h"
#include "edit/ClipboardAccess.h"

class PasteSpecialDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1716;
    static constexpr int32_t kKindList = 9324;

    PasteSpecialDlg(TovelView* view, coreWindow* owner);

    std::string getPageTitle(int) const override { return "Paste Special"; }
    void initDialog(long param) override;
    void applyPage(int page) override;
    // The kind chosen with OK; 0 until then.
    int32_t getChosenKind() const { return mChosenKind; }

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    int32_t mChosenKind = 0;
    PasteSpecialChoices mChoices;
};

// Runs the dialog over the frame: the kind chosen, 0 when the user
// cancelled or the clipboard offers nothing. With a dialog runner installed
// the runner answers with the index of the entry to choose (negative:
// cancel).
int32_t choosePasteKind(TovelView* view);
