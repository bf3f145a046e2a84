#pragma once
// " Library Import Options": asked when a library being imported has the
// name of one that exists already. Append keeps the existing data and adds
// the imported; Replace deletes it first. The last confirmed choice is
// offered again for the rest of the run (Replace at first).
#include <cstdint>
#include <string>

#include "dialogs/modalDialog.h"
#include "dialogwidgets/RadioButtonSet.h"

class ImportLibraryOptionsDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 14110;
    static constexpr int32_t kQuestionText = 243;
    static constexpr int32_t kAppendButton = 244;
    static constexpr int32_t kReplaceButton = 245;

    ImportLibraryOptionsDlg(coreWindow* owner, const std::string& libraryName);

    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    bool ownerlessOK() const override { return true; }
    std::string getPageTitle(int page) const override;

    const std::string& getLibraryName() const { return mLibraryName; }

private:
    RadioButtonSet mChoice;
    std::string mLibraryName;
};
