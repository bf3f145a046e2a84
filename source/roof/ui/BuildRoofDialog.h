#pragma once
// The "Build Roof" dialog: the roof settings the next rebuild uses, on the
// Build page (pitch, overhangs, least alcove, Auto Rebuild Roofs, Ignore Top
// Floor), the shared Materials page and the Roof Styles page of help
// buttons. It edits the command's working copy only; the Build page tells
// the command what to rebuild.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/attributesDlg.h"
#include "dialogs/dialogPanel.h"

class CommandButton;
class buildObject;
class edit;

class BuildRoofBuildPanel : public dialogPanel {
public:
    static constexpr int32_t kTemplateId = 1120;

    BuildRoofBuildPanel(attributesDlg* owner, buildObject* edited);

    int getTemplateId() const override { return kTemplateId; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    void itemClicked(int32_t itemId, wxWindow* control) override;
    void apply() override;

    // What the command rebuilds besides its own: 3 with Auto Rebuild Roofs
    // set at OK, else 0.
    uint16_t getBuildFlags() const { return mBuildFlags; }
    bool isDegreesMode() const { return mDegreesMode; }

private:
    void showPitch();
    // The pitch box read as the command stores it (held within its limits,
    // quietly), or the settings' pitch when it reads as nothing.
    double readPitch();
    // A length box, held within its limits; the settings' length when it
    // reads as nothing.
    int16_t readLength(int32_t itemId, int32_t index);

    buildObject* mObject;
    std::string mTitle;
    bool mDegreesMode = false;
    int mAngleStyle = 1;
    uint16_t mBuildFlags = 0;
};

class RoofStylesPanel : public dialogPanel {
public:
    static constexpr int32_t kTemplateId = 1722;

    explicit RoofStylesPanel(attributesDlg* owner);
    ~RoofStylesPanel() override;

    int getTemplateId() const override { return kTemplateId; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;

    const std::vector<std::shared_ptr<CommandButton>>& getButtons() const { return mButtons; }

private:
    std::string mTitle;
    std::vector<std::shared_ptr<CommandButton>> mButtons;
};

class BuildRoofDialog : public attributesDlg {
public:
    explicit BuildRoofDialog(edit& controller);
    ~BuildRoofDialog() override;

    // The last Build page of the dialog, null without one.
    BuildRoofBuildPanel* getBuildPanel() const;

private:
    buildObject* mObject = nullptr;
    std::shared_ptr<BuildRoofBuildPanel> mBuildPanel;
    std::shared_ptr<RoofStylesPanel> mStylesPanel;
};
