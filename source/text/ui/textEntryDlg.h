#pragma once
// The dialog of plain texts: the text, its font face, bold and
// italic, character height, colour and justification of every selected
// text at once. Where the texts differ a field shows "No Change" and is left
// alone on OK.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"
#include "dialogwidgets/PropertyControl.h"

class basePlan;
class edit;
class room;
class textObj;

class textEntryDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1030;
    static constexpr int32_t kColorItem = 100;
    static constexpr int32_t kCharacterHeightItem = 101;
    static constexpr int32_t kTextItem = 102;
    static constexpr int32_t kUseDefaultItem = 108;
    static constexpr int32_t kJustificationItem = 206;
    static constexpr int32_t kFaceItem = 1022;
    static constexpr int32_t kBoldItem = 1023;
    static constexpr int32_t kItalicItem = 1024;
    // The longest text the text field takes.
    static constexpr unsigned long kTextLimit = 32766;
    // Told when room labels among the texts may not be edited here.
    static constexpr int32_t kLabelsNotEditable = 272032314;

    explicit textEntryDlg(edit& controller);
    ~textEntryDlg() override;

    const std::vector<textObj*>& getTexts() const { return mTexts; }

    // 0 the caption (the room label's or the plain text's, from the
    // dialog's title list), 1 "Text".
    std::string getPageTitle(int title) const override;
    int getPageTemplateId(int page) const override;
    // A new, empty text opens on the text page, the others on the page
    // shown last.
    int getStartPage() const override;
    void setCurrentPage(int page) override;
    bool ownerlessOK() const override { return true; }

    // Runs the dialog; on OK every text is fitted to its text again and
    // drawn anew.
    int doModal() override;
    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    bool validateDialog(int page) override;
    void applyPage(int page) override;
    void onClicked(int32_t itemId, wxWindow* control) override;

    // The room whose label the text is, among the rooms of the plan the text
    // stands in (where, when the text does not know its plan); none for other
    // texts.
    static room* findRoom(const textObj& text, basePlan* where);
    // Whether the dialog may change the words of a text: not those of a room
    // label whose room is missing or derives the label from itself.
    static bool isTextEditable(const textObj& text, basePlan* where);

private:
    std::vector<textObj*> mTexts;
    PropertyControl<std::string> mFace;
    PropertyControl<bool> mBold;
    PropertyControl<bool> mItalic;
    PropertyControl<std::string> mText;
    PropertyControl<double> mCharacterHeight;
    PropertyControl<bool> mUseDefault;
    PropertyControlStringComboBox mJustification;
    bool mRoomLabel = false;
    bool mEditable = true;
    basePlan* mPlan;
    static int sLastPage;
};
