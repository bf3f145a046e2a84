#pragma once
// The dialog of rich text boxes: the text on the "Text" page, typed and
// formatted in the edit widget under its toolbar, with the box's border,
// fill, auto size and layer colour choices. Opened on several boxes, the
// toolbar changes the format they share. On OK each box takes its text and
// follows it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"

class basePlan;
class edit;
class RichTextEditWidget;
class RichTextToolbar;
class RichTextUIController;
class TextBox;

class TextBoxDialog : public modalDialog {
public:
    static constexpr int16_t kTemplate = 20237;
    static constexpr int32_t kTextItem = 1000;
    static constexpr int32_t kBorderItem = 1001;
    static constexpr int32_t kFillItem = 1002;
    static constexpr int32_t kAutoWidthItem = 1003;
    static constexpr int32_t kAutoHeightItem = 1004;
    static constexpr int32_t kLayerColorItem = 1005;
    static constexpr int32_t kToolbarItem = 1006;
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

    RichTextEditWidget* editWidget() const { return mEditWidget; }
    RichTextToolbar* textToolsToolbar() const { return m_textToolsToolbar; }
    RichTextUIController* controller() const { return mController.get(); }

private:
    std::vector<TextBox*> mBoxes;
    basePlan* mPlan;
    RichTextEditWidget* mEditWidget = nullptr;
    RichTextToolbar* m_textToolsToolbar = nullptr;
    std::unique_ptr<RichTextUIController> mController;
};
