#pragma once
// The program's question dialog whose texts are one string-table entry:
// "title%message%first button%second button%third button[%check box]".
// The first button answers 1, the second 2, Cancel 0; Help answers 2 and
// then opens its help topic.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"

class coreWindow;

class messageDlg : public modalDialog {
public:
    messageDlg(coreWindow* owner, int32_t stringId, bool withCheckBox, bool showCancel, int16_t helpTopic);

    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    void onHelp(int page) override;
    std::string getPageTitle(int page) const override { return page == 0 ? mTexts[0] : " "; }
    bool ownerlessOK() const override { return true; }

    void setChecked(bool checked) { mChecked = checked; }
    bool isChecked() const { return mChecked; }

private:
    std::vector<std::string> mTexts; // title, message, three buttons, check box
    bool mWithCheckBox;
    bool mShowCancel;
    bool mShowNo = true;
    int16_t mHelpTopic;
    bool mChecked = false;
};

// Asks the question of the string entry; 0 at once, without a dialog, when
// the user has suppressed that message.
int showMessageDialog(coreWindow* owner, int32_t stringId, bool showCancel, int16_t helpTopic);
// The same with the entry's check box, whose state is read from and written
// back to checked whatever the answer.
int showMessageWithCheckBox(coreWindow* owner, int32_t stringId, bool& checked, bool showCancel, int16_t helpTopic);
