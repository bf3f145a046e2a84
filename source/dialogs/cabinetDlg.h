#pragma once
// The dialog of a placed library symbol (furniture, a fixture, hardware,
// millwork, a shape, a plant or a sprinkler head): a "General" page in front
// of the shared fill, material, label, layer and manufacturer pages. The
// General page edits a working copy of the object (its height, width, depth
// and floor to bottom, whether it follows the terrain, roof or ceiling,
// whether the symbol is reversed, a sprinkler's spray); OK copies them back
// to the object, Cancel leaves the object as it was.
#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/attributesDlg.h"
#include "dialogwidgets/PropertyControl.h"

class CabinetDialogValues;
class SymbolObject;
class coreWindow;
class edit;

class cabinetDlg : public attributesDlg {
public:
    static constexpr int16_t kTemplate = 1014;
    static constexpr int kGeneralPage = 0;

    static constexpr int32_t kNameLabel = 160;
    static constexpr int32_t kNameText = 125;
    static constexpr int32_t kSizeGroup = 97;
    static constexpr int32_t kHeightLabel = 164;
    static constexpr int32_t kHeightItem = 104;
    static constexpr int32_t kWidthLabel = 398;
    static constexpr int32_t kWidthItem = 105;
    static constexpr int32_t kDepthLabel = 165;
    static constexpr int32_t kDepthItem = 106;
    static constexpr int32_t kFloorToBottomLabel = 167;
    static constexpr int32_t kFloorToBottomItem = 107;
    static constexpr int32_t kFollowItem = 110;
    static constexpr int32_t kResetItem = 161;
    static constexpr int32_t kOptionsGroup = 213;
    static constexpr int32_t kReverseItem = 127;
    static constexpr int32_t kSprayAngleItem = 225;
    static constexpr int32_t kSprayRadiusItem = 226;
    static constexpr int32_t kSprinklerGroup = 227;
    static constexpr int32_t kSprayAngleLabel = 228;
    static constexpr int32_t kSprayRadiusLabel = 229;
    static constexpr int32_t kCopyrightLabel = 171;
    static constexpr int32_t kCopyrightText = 170;
    static constexpr int32_t kWebText = 172;
    static constexpr int32_t kWebLabel = 173;

    // The one object of the controller's edit.
    cabinetDlg(SymbolObject& object, edit& controller, coreWindow* owner);
    ~cabinetDlg() override;

    CabinetDialogValues& getValues() { return *mValues; }

    // After OK the document is marked changed.
    int doModal() override;
    int getLeadingPageCount() const override { return 1; }
    std::string getPageTitle(int title) const override;
    int getPageTemplateId(int page) const override;
    void buildPage(int page, wxWindow* pageWindow) override;
    void applyPage(int page) override;
    void onEditKillFocus(int32_t itemId, wxWindow* control) override;
    void onClicked(int32_t itemId, wxWindow* control) override;

    PropertyControl<double> mSprayAngle;
    PropertyControl<double> mSprayRadius;

private:
    void initGeneralPage();
    // The four size fields show the working values.
    void showSizes();
    // A size field was left: its text is taken (limited) or shown again.
    void sizeFieldFinished(int32_t itemId);
    // The floor to bottom label as the follow box and the symbol say.
    void showFollowLabel(bool follows);

    SymbolObject& mObject;
    edit& mController;
    std::unique_ptr<CabinetDialogValues> mValues;
    std::string mCaption;
    // The symbol follows roofs (1) or ceilings (2) rather than the terrain.
    int mFollowKind = 0;
};
