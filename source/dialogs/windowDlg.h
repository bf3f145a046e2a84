#pragma once
// The window dialog: one window, every window of a selection,
// or the plan's default window ("Window Defaults"). The pages edit a working
// copy of the first window; OK copies what the user set (every field that
// does not show "No Change") onto every edited window, and Cancel leaves the
// windows as they were.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/ObjectDisplayControl.h"
#include "dialogs/attributesDlg.h"
#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"

class TovelView;
class coreWindow;
class edit;
class nwindow;
class opening;

// Whether the window pages show the outside of the window (1) or its inside
// (0); kept from one window dialog to the next for the whole run.
extern uint8_t gWindowViewFromOutside;

// The windows an edit works on: the windows (and mulled units) among its
// selection entries in their order, or its one edited object when it is a
// window. Throws the program's exception (272000005) for an entry whose
// object has gone.
void collectEditedWindows(const edit& controller, std::vector<opening*>& windows);

// The stretch of the opening's wall that the other openings and the wall's
// ends leave free around it; false without a wall.
bool findOpeningFreeSpan(const opening& window, double& start, double& end);
// An opening taking a new width keeps inside its wall's free span: it moves
// along the wall by as much as it would reach past either end.
void holdOpeningInsideSpan(opening& window, double width);

// The effective window type: the type of a window, with 0 taking the plan's
// default window's type; 0 for a mulled unit.
uint8_t getEffectiveWindowType(const opening& window);

// Fits an arch to a window of the width and height (fine units) by the
// window model's arch rules; an unknown type becomes none. Answers non-zero
// when the fit changed anything, so the caller sets the width again.
int16_t fitWindowArch(int32_t width, int32_t height, uint8_t& type, uint32_t& flags, int16_t& archHeight,
                      int16_t& second);
// The arch options the arch allows for the size (fine units): 1 the arch
// option (flag 0x200), 2 the span choice; none without an arch.
int16_t allowedWindowArchOptions(int32_t width, int32_t height, uint8_t type, uint32_t flags, int16_t archHeight);

class windowDlg;

// A page of the window dialog: it keeps its own list of the edited windows.
class WindowPagePanel : public dialogPanel {
public:
    WindowPagePanel(windowDlg& dialog, edit& controller);
    windowDlg& getWindowDialog() const { return mDialog; }
    const std::vector<opening*>& getWindows() const { return mWindows; }
    // The default marker typed into a field of the page, before the field
    // reads its entry: true when the page took it and the field must not
    // read it as a value.
    virtual bool takeDefaultMarker(int32_t /*itemId*/) { return false; }

protected:
    windowDlg& mDialog;
    edit& mController;
    std::vector<opening*> mWindows;
};

class WindowArchPanel;
class WindowLitesPanel;
class WindowSashPanel;
class WindowOptionsPanel;
class WindowShapePanel;
class WindowTreatmentPanel;
class WindowCasingPanel;
class WindowLintelSillPanel;

// The General page: type, width, height, floor to top, movable size and the
// sash opening sides.
class WindowGeneralPanel : public WindowPagePanel {
public:
    static constexpr int kTemplate = 984;
    static constexpr int32_t kTypeItem = 101;
    static constexpr int32_t kWidthItem = 105;
    static constexpr int32_t kHeightItem = 104;
    static constexpr int32_t kTopItem = 106;
    static constexpr int32_t kMovableItem = 107;
    static constexpr int32_t kMovableLabel = 97;
    static constexpr int32_t kTopLabel = 110;
    static constexpr int32_t kWidthLabel = 99;
    static constexpr int32_t kTypeLabel = 102;
    static constexpr int32_t kHeightLabel = 103;
    static constexpr int32_t kFirstOptionItem = 266;
    static constexpr int32_t kLastOptionItem = 271;
    static constexpr int32_t kGridFirst = 260;
    static constexpr int32_t kSideLabelA = 263;
    static constexpr int32_t kSideLabelB = 264;
    static constexpr int32_t kCopyrightLabel = 201;
    static constexpr int32_t kCopyrightText = 202;

    WindowGeneralPanel(windowDlg& dialog, edit& controller);
    int getTemplateId() const override { return kTemplate; }
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    void apply() override;

    // The type list: "Default" first outside defaults mode, "Vent" only for a
    // window with a library symbol; entries with their type codes.
    std::vector<std::pair<std::string, long>> typeEntries() const;
    // The window option bit of each box 266 to 271, and its partner box.
    static uint32_t optionBit(int32_t item);
    static int32_t partnerOf(int32_t item);
    // Refuses the default marker in the width, height, floor-to-top or
    // movable-size field: tells the user outside defaults mode and shows the
    // working copy's value again; true when refused.
    bool refuseDefaultMarker(int32_t item);
    // The width limits in fine units; the maximum is lowered to the free
    // span of the wall at the working copy (outside defaults mode).
    int32_t getWidthMaximum() const { return mWidthMaximum; }
    // The height and floor-to-top fields show the working copy's again
    // where they show a value that differs.
    void showHeights();

    PropertyControlStringComboBox mType;
    PropertyControl<int> mWidth;
    PropertyControl<int> mHeight;
    PropertyControl<int> mTop;
    PropertyControl<short> mMovable;
    std::vector<std::unique_ptr<PropertyControl<bool>>> mOptions;

private:
    void onTypeChanged();
    void onWidthChanged();
    void onHeightChanged();
    void onTopChanged();
    void onOptionClicked(int32_t item);
    void applySashGrid();
    void applyMovableRule();
    void applyLockRule();
    void applyAwningRule();
    void showWorkingValue(int32_t item);
    void setItemString(int32_t itemId, const std::string& text);
    int32_t mFirstWidth = 0;
    int32_t mWidthMaximum = 0;
    // The copyright of the windows' library symbols (of a window without
    // one, its own); shown only when every window has the same.
    std::string mCopyright;
    bool mCopyrightMixed = false;
};

// The Arch page: the arch type, its height and second length, the arch
// option and the arch's span.
class WindowArchPanel : public WindowPagePanel {
public:
    static constexpr int kTemplate = 995;
    static constexpr int32_t kTypeItem = 500;
    static constexpr int32_t kHeightItem = 501;
    static constexpr int32_t kSecondItem = 502;
    static constexpr int32_t kOptionItem = 503;
    static constexpr int32_t kSpan0Item = 504;
    static constexpr int32_t kSpan1Item = 505;
    static constexpr int32_t kSpan2Item = 509;
    static constexpr int32_t kSpanMixedItem = 510;
    static constexpr uint32_t kArchOptionFlag = 0x200;
    static constexpr uint32_t kSpan0Flag = 0x20000;
    static constexpr uint32_t kSpan1Flag = 0x40000;
    static constexpr uint32_t kLintelOptionFlags = 0x80000 | 0x100000;

    WindowArchPanel(windowDlg& dialog, edit& controller);
    int getTemplateId() const override;
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    void apply() override;
    // Fits the working copy's arch to its size and type again and shows it.
    void recompute();
    // The span choice of a flag word: 0, 1 or 2.
    static int32_t spanOf(uint32_t flags);
    static uint32_t withSpan(uint32_t flags, int32_t span);
    bool isUsable() const { return mUsable; }

    PropertyControlStringComboBox mType;
    PropertyControl<short> mArchHeight;
    PropertyControl<short> mSecond;
    PropertyControl<bool> mOption;
    PropertyControl<int> mSpan;

private:
    void enableItems();
    int32_t readSpan();
    bool mUsable = true;
    // The arch options the last fit allowed (allowedWindowArchOptions).
    int16_t mAllowed = 0;
    bool mSpanMixed = false;
};

class windowDlg : public attributesDlg, public ObjectDisplayInterface {
public:
    // The shared pages: Layer, Materials, Label and Manufacturer; without
    // the Label page for windows a manufacturer protects.
    static constexpr int32_t kPanelMask = 1352;
    static constexpr int32_t kLockedPanelMask = 1288;
    static constexpr int kWindowPageCount = 9;
    // The window pages in sheet order.
    enum Page { kGeneral, kOptions, kCasing, kLintelSill, kSash, kLites, kShape, kArch, kTreatment };

    windowDlg(edit& controller, coreWindow* owner, bool defaultsMode);
    ~windowDlg() override;

    int doModal() override;
    std::string getPageTitle(int title) const override;
    void applyPage(int page) override;
    // A default marker in a General page length is refused before the
    // field reads its entry. Every change a page makes shows in the preview
    // at once.
    void onEditKillFocus(int32_t itemId, wxWindow* control) override;
    void onValueChanged(int32_t itemId, wxWindow* control) override;
    void onClicked(int32_t itemId, wxWindow* control) override;

    // The preview beside the pages: made when the first page comes to the
    // front, then drawn for each page that does.
    void setCurrentPage(int page) override;
    // The caption and the outside/inside choice follow the side looked at;
    // the working copy is drawn from that side, its shutters only from
    // outside and only while the Treatments page is in front.
    void updatePreview(int page);
    void drawObjectPreview(int page) override;
    void onObjectPreviewSide(bool exterior) override;
    coreWindow* getObjectDisplayWindow() override { return getDisplayWindow(); }
    // "View From Outside" or "View From Inside".
    std::string getPreviewCaption() const;
    // Whether the sheet page is the Treatments page.
    bool isTreatmentPage(int page) const;

    const std::vector<opening*>& getWindows() const { return mWindows; }
    opening* getWorkingWindow() const { return mTheWindow.get(); }
    nwindow* getWorkingNWindow() const;
    const opening* getDefaultWindow() const { return mDefaultWindow; }
    edit& getController() const { return mController; }
    WindowGeneralPanel& getGeneralPanel() const { return *mGeneral; }
    WindowArchPanel& getArchPanel() const { return *mArch; }
    WindowPagePanel* getPanel(Page page) const { return mPanels[size_t(page)].get(); }
    WindowLitesPanel& getLitesPanel() const;
    WindowSashPanel& getSashPanel() const;
    WindowOptionsPanel& getOptionsPanel() const;
    WindowShapePanel& getShapePanel() const;
    WindowTreatmentPanel& getTreatmentPanel() const;
    WindowCasingPanel& getCasingPanel() const;
    WindowLintelSillPanel& getLintelSillPanel() const;
    // The pages show the window from outside (true) or inside: the Casing
    // and Lintel & Sill pages switch their side, the outline model its left
    // and right, and the preview its caption and picture; kept for the next
    // window dialog.
    void setViewSide(bool outside);

    // The flags the pages read (see the constructor).
    bool isMulledUnit = false;
    bool hasLibrarySymbol = false;
    bool symbolKeepsCasing = false;
    bool inMullGroup = false;
    bool mullMemberBlocksArch = false;
    bool editingDefaults = false;
    bool lockedByManufacturer = false;
    bool allInCurvedWall = true;
    bool archChanged = false;
    bool shapeNeedsApply = false;
    bool lintelSillNeedsApply = false;
    // The mull-group membership of the edited windows: true, false or "No
    // Change".
    PropertyControl<bool>& getMullMemberProperty() { return mMullMember; }
    // True when the property reads true or shows "No Change".
    bool mullMemberOrMixed();
    // The title list entry, "" beyond it.
    std::string titleAt(size_t index) const;

private:
    edit& mController;
    std::vector<opening*> mWindows;
    std::unique_ptr<opening> mTheWindow;
    const opening* mDefaultWindow = nullptr;
    std::vector<std::string> mTitles;
    // Never bound to a control.
    PropertyControl<bool> mMullMember{kPlain, false, true};
    std::vector<std::shared_ptr<WindowPagePanel>> mPanels;
    WindowGeneralPanel* mGeneral = nullptr;
    WindowArchPanel* mArch = nullptr;
};

// The dialog of the edit's windows; true after OK.
bool openWindowDialog(edit& controller, coreWindow* owner);
// "Window Defaults": the plan's default window in the dialog, standing in a
// wall made for the dialog alone; on OK every window of the document takes
// the new defaults. True after OK; false without a plan.
bool openWindowDefaultsDialog(TovelView* view, coreWindow* owner);
