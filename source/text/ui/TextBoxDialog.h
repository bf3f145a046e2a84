#pragma once
// The dialog of rich text boxes: the text on the "Text" page, typed and
// formatted in the edit widget under its toolbar. Two hidden panels carry the
// box's layer, border, fill, margins, options, position, size and drawing
// group: loaded from every box (boxes that differ show "No Change") and
// stored back on OK like the visible controls. Opened on several boxes, the
// toolbar changes the format they share. On OK each box takes its text,
// follows it in width and height, and the dialog's rectangle is kept for
// the next opening.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"

class CheckBox;
class ColorButton;
class LayerComboBox;
class LineStyleComboBox;
class TextCtrlInt;
class PropertyControlRadioSet;
class basePlan;
class edit;
class wxPanel;
class wxRadioButton;
template <class T>
class TextCtrl;
class RichTextEditWidget;
class RichTextToolbar;
class RichTextUIController;
class TextBox;

class TextBoxDialog : public modalDialog {
public:
    static constexpr int16_t kTemplate = 20237;
    static constexpr int32_t kTextItem = 1000;
    static constexpr int32_t kToolbarItem = 1006;
    // The longest text the field takes.
    static constexpr unsigned long kTextLimit = 32766;

    explicit TextBoxDialog(edit& controller);
    ~TextBoxDialog() override;

    const std::vector<TextBox*>& getBoxes() const { return mBoxes; }
    // Opened on the plan's default rich text, the one new boxes start from:
    // the dialog is titled as the defaults it edits.
    bool editsDefaults() const { return mEditsDefaults; }
    std::string getPageTitle(int title) const override;
    bool ownerlessOK() const override { return true; }
    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    int doModal() override;

    RichTextEditWidget* editWidget() const { return mEditWidget; }
    RichTextToolbar* textToolsToolbar() const { return m_textToolsToolbar; }
    RichTextUIController* controller() const { return mController.get(); }

    // The hidden panels' controls, as the tests reach them.
    struct Controls {
        wxPanel* propertiesPage = nullptr;
        wxPanel* optionsPage = nullptr;
        CheckBox* defaultLayer = nullptr;
        LayerComboBox* layer = nullptr;
        CheckBox* useLayerColor = nullptr;
        CheckBox* displayBorder = nullptr;
        CheckBox* borderLayerColor = nullptr;
        ColorButton* borderColor = nullptr;
        CheckBox* layerLineStyle = nullptr;
        LineStyleComboBox* lineStyle = nullptr;
        CheckBox* layerWeight = nullptr;
        TextCtrlInt* lineWeight = nullptr;
        CheckBox* displayFill = nullptr;
        ColorButton* fillColor = nullptr;
        wxRadioButton* customColor = nullptr;
        wxRadioButton* backgroundColor = nullptr;
        wxRadioButton* layerColor = nullptr;
        TextCtrl<double>* margins[4] = {};
        CheckBox* cadStyleFontSizing = nullptr;
        CheckBox* rotateWithPlan = nullptr;
        CheckBox* addArrow = nullptr;
        TextCtrl<double>* x = nullptr;
        TextCtrl<double>* y = nullptr;
        TextCtrl<double>* angle = nullptr;
        CheckBox* autoHeight = nullptr;
        CheckBox* autoWidth = nullptr;
        TextCtrl<double>* height = nullptr;
        TextCtrl<double>* width = nullptr;
        wxRadioButton* backGroup = nullptr;
        wxRadioButton* defaultGroup = nullptr;
        wxRadioButton* frontGroup = nullptr;
    };
    const Controls& controls() const { return m; }
    PropertyControlRadioSet& fillKind() { return *mFillKind; }
    PropertyControlRadioSet& drawingGroup() { return *mDrawingGroup; }
    // The smallest height the dialog opens with.
    static constexpr int kMinimumHeight = 420;

private:
    void buildHiddenPanels(wxWindow* pageWindow);
    void loadText(const TextBox& box);
    void storeText(TextBox& box);
    // Under "Layer Color Text" the edited text takes the chosen layer's
    // colour.
    void applyLayerColorToText();
    void updateEnabling();
    void updateSizeEnabling();

    Controls m;
    std::unique_ptr<PropertyControlRadioSet> mFillKind;
    std::unique_ptr<PropertyControlRadioSet> mDrawingGroup;
    std::vector<TextBox*> mBoxes;
    basePlan* mPlan;
    bool mEditsDefaults = false;
    RichTextEditWidget* mEditWidget = nullptr;
    RichTextToolbar* m_textToolsToolbar = nullptr;
    std::unique_ptr<RichTextUIController> mController;
};
