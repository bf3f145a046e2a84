#pragma once
// An edit field for a file or folder path with a browse button beside it:
// the button opens the file or folder chooser from what the field holds, and
// when the field loses the focus the path can be checked and a missing file
// reported, after which the field has the focus again. Path controls of
// other subsystems derive from it and replace some of its operations.
#include <cstdint>
#include <string>

#include "dialogwidgets/PropertyControl.h"

class PathEditControl;

// The edit field of a path control.
class PropertyControlPathEditBox : public PropertyControl<fileString> {
public:
    PropertyControlPathEditBox();

    void onEditKillFocus() override;
    void onDeferredUpdate() override;

    PathEditControl* mOwner = nullptr;
    bool mReportPending = false;
};

// The browse button of a path control; the native button paints itself.
class PathBrowseButton : public windowItem {
public:
    void onClicked() override;

    PathEditControl* mOwner = nullptr;
};

class PathEditControl {
public:
    enum Mode : int { kChooseFile = 0, kChooseFileWithPreview = 1, kChooseFolder = 2 };

    // The filter comes with commas between descriptions and patterns.
    PathEditControl(int mode, const std::string& title, const std::string& filter, int chooserMode,
                    int chooserFlags, int chooserExtra, bool checkExists);
    virtual ~PathEditControl();

    // Binds the edit field and the button to the dialog's items.
    void attach(modalDialog* dialog, int32_t editId, int32_t buttonId);

    // The focus-loss check: true when the path is acceptable.
    virtual bool validatePath();
    virtual void requestMissingReport();
    virtual void onPathValid() {}
    virtual bool pathIsValid();
    virtual bool shouldCheckPath();
    virtual void reportMissingPath();
    virtual void browse();
    virtual void onPathChanged() {}
    virtual std::string getFilter() const { return mFilter; }
    virtual std::string getInitialFileName(const fileString& path) const;
    virtual std::string getInitialFolder(const fileString& path) const;
    virtual std::string getTitle() const { return mTitle; }
    virtual int getChooserFlags() const { return mChooserFlags; }

    PropertyControlPathEditBox mEditBox;
    PathBrowseButton mBrowseButton;

protected:
    modalDialog* m_pOwner = nullptr;
    int mMode;
    std::string mFilter;
    int mChooserFlags;
    std::string mTitle;
    int mChooserExtra;
    int mChooserMode;
    bool mCheckExists;
};
