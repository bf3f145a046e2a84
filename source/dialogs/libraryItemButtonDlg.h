#pragma once
// The dialog of a library-item toolbar button: the library object the button
// places and the picture it shows ("Default", the button's own picture, the
// object's plan and 3D previews, or a picture file).
#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/modalDialog.h"
#include "library/libraryManager.h"

class ThumbnailRenderer;
class TovelView;
class iconListBox;
class libObjectElement;
class wxBitmap;
struct libraryItemButton;

class libraryItemButtonDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 15012;
    static constexpr int32_t kNameText = 100;
    static constexpr int32_t kChooseObjectButton = 101;
    static constexpr int32_t kChooseImageButton = 102;
    static constexpr int32_t kListPlace = 108;
    static constexpr int32_t kIconList = 400;
    // The side of the pictures offered.
    static constexpr int kPictureSide = 32;

    // What a preview could not be made for: the object could not be drawn,
    // no picture could be made, or the list's pictures have no usable size.
    enum errorno { kNotDrawn = 0, kNoPicture = 1, kBadSize = 2 };

    // Without an owner the frame owns it.
    libraryItemButtonDlg(TovelView* view, libraryItemButton& button, coreWindow* owner = nullptr);
    ~libraryItemButtonDlg() override;

    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    // OK: the picture chosen becomes the button's, and an object picked here
    // becomes its object and is placed next.
    void applyPage(int page) override;
    // Cancel: the mode before the dialog comes back; no file changes.
    void cancelDialog(int page) override;
    // The 3D preview's drawing goes before the dialog's windows do: its
    // canvas is one of them.
    void onClosing() override;

    iconListBox* getIconList() const { return mListBox; }
    int getDefaultIcon() const { return mDefaultIcon; }
    int getPreviousIcon() const { return mPreviousIcon; }
    int getAutomaticIcon1() const { return mAutomaticIcon1; }
    int getAutomaticIcon2() const { return mAutomaticIcon2; }
    int getImageIcon() const { return mImageIcon; }
    int getSelection() const { return mSelection; }
    const std::string& getPickedName() const { return mName; }

    // The dialog's steps, also run by its controls.
    void onChooseObject();
    void onChooseImage();
    void syncSelection();
    // Adds (or replaces) the element's plan preview and, once it is drawn,
    // its 3D preview; false, reported, when the plan preview cannot be made.
    bool addAutomaticIcons(const std::shared_ptr<libObjectElement>& element);

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    void fillIconList();
    void saveIcon(int index);
    // Appends the picture at the first call, replaces it at index later.
    void putIcon(int& index, const wxBitmap& picture, const std::string& label);
    void showName();

    iconListBox* mListBox = nullptr;
    libraryItemButton& mButton;
    LibraryItemData mItem;
    std::string mName;
    int mSelection = -1;
    int mDefaultIcon = -1;
    int mPreviousIcon = -1;
    int mAutomaticIcon1 = -1;
    int mAutomaticIcon2 = -1;
    int mImageIcon = -1;
    std::unique_ptr<ThumbnailRenderer> mRenderer;
    // Previews of objects picked earlier in this run that arrive late are
    // dropped: only the latest object's 3D preview is shown.
    int mPreviewRequest = 0;
};

// Runs the dialog for the button over the front view; without a front view
// the check "currentView != NULL" is reported and nothing opens. With a
// dialog runner installed the runner answers in the dialog's place.
void runLibraryItemButtonDialog(libraryItemButton& button);
