#pragma once
// The dialog of rich text boxes: the words of the text on the "Text" page,
// with the box's border, fill and auto size choices. The words keep the
// format of the text's first character; on OK each box takes them and
// follows its text.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"

class basePlan;
class edit;
class TextBox;

class TextBoxDialog : public modalDialog {
public:
    static constexpr int16_t kTemplate = 20237;
    static constexpr int32_t kTextItem = 1000;
    static constexpr int32_t kBorderItem = 1001;
    static constexpr int32_t kFillItem = 1002;
    static constexpr int32_t kAutoWidthItem = 1003;
    static constexpr int32_t kAutoHeightItem = 1004;
    // The longest text the field takes.
    static constexpr unsigned long kTextLimit = 32766;

    explicit TextBoxDialog(edit& controller);
    ~TextBoxDialog() override;

    const std::vector<TextBox*>& getBoxes() const { return mBoxes; }
    std::string getPageTitle(int title) const override;
    bool ownerlessOK() const override { return true; }
    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    int doModal() override;

private:
    std::vector<TextBox*> mBoxes;
    basePlan* mPlan;
};
