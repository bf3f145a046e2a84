#pragma once
// The dialog of moldings: a general page with the profile's name and the
// molding's projection, height and elevation. The page edits the moldings
// it was given only when the dialog is accepted; Cancel leaves them as they
// were. Fields where the moldings differ show "No Change" and are left alone.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/attributesDlg.h"
#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"

class TovelView;
class coreWindow;
class moldingObject;

class MoldingObjectGeneralPanel : public dialogPanel {
public:
    static constexpr int32_t kProfileNameItem = 100;
    static constexpr int32_t kProjectionItem = 101;
    static constexpr int32_t kHeightItem = 102;
    static constexpr int32_t kElevationItem = 103;

    MoldingObjectGeneralPanel(attributesDlg* owner, std::vector<moldingObject*> moldings);

    int getTemplateId() const override { return 960; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override;
    void redisplayValues() override;

    PropertyControl<double> mProjection;
    PropertyControl<double> mHeight;
    PropertyControl<double> mElevation;

private:
    std::vector<moldingObject*> mMoldings;
    std::string mTitle;
    // The profile name the moldings share; empty when they differ or none
    // has a named profile (the field is then read-only).
    std::string mProfileName;
    bool mNameEditable = false;
};

class MoldingObjectDlg : public attributesDlg {
public:
    MoldingObjectDlg(std::vector<moldingObject*> moldings, TovelView* view, coreWindow* parent);
    ~MoldingObjectDlg() override;

    MoldingObjectGeneralPanel* getGeneralPanel() const { return mGeneralPanel.get(); }

private:
    std::shared_ptr<MoldingObjectGeneralPanel> mGeneralPanel;
};
