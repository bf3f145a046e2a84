#pragma once
// The small dialogs every part of the program uses: a prompt for one line of
// text and the choice of the angle display style.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dialogs/modalDialog.h"
#include "dialogwidgets/PropertyControl.h"

class TovelView;
class coreWindow;

constexpr int16_t kPromptDialogId = 1174;

// One labelled line of text into a caller's buffer of size bytes (at most
// size - 1 characters and the terminator); the buffer changes only on OK.
class promptDlg : public modalDialog {
public:
    promptDlg(TovelView* view, coreWindow* owner, std::string title, std::string label, char* buffer, size_t size);

    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    std::string getPageTitle(int page) const override { return page == 0 ? mTitle : " "; }

private:
    std::string mTitle;
    std::string mLabel;
    char* mBuffer;
    size_t mSize;
};

// The program-wide angle display style, chosen among five buttons.
class angleStyleDlg : public modalDialog {
public:
    angleStyleDlg(TovelView* view, coreWindow* owner);

    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    std::string getPageTitle(int page) const override;
    bool ownerlessOK() const override { return true; }

private:
    std::string mImperialPitch;
    std::string mMetricPitch;
};

// The size of an exported picture: width and height kept in the picture's
// proportion, the line weight (vector views only) and the resolution.
class metaDlg : public modalDialog {
public:
    metaDlg(TovelView* view, double* width, double heightRatio, uint16_t* lineWeight, int32_t* dotsPerInch);

    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    void onEditKillFocus(int32_t itemId, wxWindow* control) override;
    std::string getPageTitle(int page) const override { return page == 0 ? "Metafile Size" : " "; }
    bool ownerlessOK() const override { return true; }

private:
    double* mWidth;
    uint16_t* mLineWeight;
    int32_t* mDotsPerInch;
    double mHeightRatio;
    PropertyControl<double> mWidthField;
    PropertyControl<double> mHeightField;
    PropertyControl<int> mLineWeightField;
    PropertyControl<int> mDotsPerInchField;
};

// Runs the picture size dialog; true after OK, with the width, line weight
// and resolution stored.
bool runMetafileSizeDialog(TovelView* view, double& width, double heightRatio, uint16_t& lineWeight,
                           int32_t& dotsPerInch);

// Runs the prompt with the title and label of the string table; false at
// once without a view or an owner, else true after OK.
bool runPromptDialog(TovelView* view, coreWindow* owner, int titleId, int labelId, char* buffer, size_t size);
// The same over a text, which shows and takes at most 255 bytes; the text
// changes only on OK.
bool runPromptDialogString(TovelView* view, coreWindow* owner, int titleId, int labelId, std::string& text);
