#pragma once
// "Convert Legacy (.qvb) Files (Internal)": the folder whose legacy library
// files are converted, whether each entry of it becomes a database of its
// own, and the library category those databases are made in. The category
// and the switch are kept for the run of the program.
#include <cstdint>
#include <string>

#include "dialogs/modalDialog.h"
#include "dialogwidgets/PathEditControl.h"
#include "dialogwidgets/RadioButtonSet.h"

class LibraryConvertQvbDialog : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1319;
    static constexpr int32_t kPathEdit = 233;
    static constexpr int32_t kBrowseButton = 234;
    static constexpr int32_t kTovelLibraryButton = 235;
    static constexpr int32_t kManufacturerLibraryButton = 236;
    static constexpr int32_t kSharedLibraryButton = 237;
    static constexpr int32_t kSeparateDatabasesBox = 238;

    LibraryConvertQvbDialog(TovelView* view, coreWindow* owner, const std::string& path);

    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    bool ownerlessOK() const override { return true; }
    std::string getPageTitle(int page) const override;

    const std::string& getPath() const { return mPath; }

    // The category and the separate-databases switch of the last confirmed
    // dialog.
    static int32_t& staticCategory();
    static bool& staticSeparateDatabases();

private:
    void showSeparateDatabases(bool on);

    std::string mPath;
    PathEditControl mPathControl;
    RadioButtonSet mCategorySet;
};
