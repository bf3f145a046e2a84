#pragma once
// "Replace From Library": the library object that replaces the selected
// object, and whether its identical ones in the room or on the floor go too.
#include <cstdint>
#include <memory>

#include "dialogs/modalDialog.h"

class libElement;

class LibraryObjectReplaceDialog : public modalDialog {
public:
    static constexpr int16_t kTemplate = 15021;
    static constexpr int32_t kSelectedText = 1023;
    static constexpr int32_t kLibraryButton = 1022;
    static constexpr int32_t kReplaceSelected = 1019;
    static constexpr int32_t kReplaceInRoom = 1020;
    static constexpr int32_t kReplaceOnFloor = 1021;

    LibraryObjectReplaceDialog(TovelView* view, coreWindow* owner, const lobject& object);

    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    bool validateDialog(int page) override;
    void applyPage(int page) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    bool ownerlessOK() const override { return true; }
    std::string getPageTitle(int page) const override;

    // "Library...": the chooser restricted to the mask; a chosen item
    // becomes the replacement, a folder is refused with a message.
    void chooseLibraryItem();
    bool isCompatible() const;
    uint32_t getReplaceMask() const { return mReplaceMask; }
    std::shared_ptr<libElement> getChosenElement() const { return mChosen; }
    int32_t getMode() const;

private:
    std::shared_ptr<libElement> mChosen;
    uint32_t mReplaceMask = 0;
};
