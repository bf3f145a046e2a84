#pragma once
// Paste Image: the user chooses what a pasted picture becomes: a picture box
// of the plan, a backdrop, an image or a material (the last three are kept
// as library elements from which the user then places them).
#include <cstdint>
#include <string>

#include "dialogs/modalDialog.h"
#include "dialogwidgets/RadioButtonSet.h"
#include "edit/ClipboardAccess.h"

class lobject;
struct pasteInfo;

// The choice the dialog starts from: the last one made while the program
// runs (0, "Picture", at first).
extern int32_t gLastPasteImageChoice;

class PasteDestinationDialog : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1038;
    static constexpr int32_t kBackdropButton = 1150;
    static constexpr int32_t kImageButton = 1151;
    static constexpr int32_t kMaterialButton = 1152;
    static constexpr int32_t kPictureButton = 1153;
    // The choices, in the order of their values.
    enum Choice : int32_t { kPicture = 0, kBackdrop = 1, kImage = 2, kMaterial = 3 };

    // Without a parent the frame window is the parent.
    PasteDestinationDialog(TovelView* view, coreWindow* parent, const ClipboardBitmap& bitmap);

    std::string getPageTitle(int) const override { return "Paste Image"; }
    bool ownerlessOK() const override { return true; }
    void initDialog(long param) override;
    void applyPage(int page) override;

    // The object made (a picture box placed in the view's plan), or null.
    lobject* getResult() const { return mResult; }
    // Whether OK made a valid choice.
    bool isDone() const { return mDone; }
    // The choice the buttons show now.
    int32_t getShownChoice();

    // Makes what the choice says of the picture: the box placed, or null
    // for the kinds kept in the library; false for a value out of range.
    static bool makeFromPicture(int32_t choice, const ClipboardBitmap& bitmap, TovelView* view, lobject*& made);

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    TovelView* mView;
    ClipboardBitmap mBitmap;
    RadioButtonSet mChoice;
    lobject* mResult = nullptr;
    bool mDone = false;
};

// Asks the user what the picture becomes (the dialog, or an installed
// dialog runner answering with the choice's value, negative to cancel) and
// makes it.
bool pastePictureAsChosen(const ClipboardBitmap& bitmap, pasteInfo& info, lobject*& made);

// Lets the paste of pictures and rich text ask the user through these
// windows.
void installPasteDialogs();
