#pragma once
// The window dialog's pages beside General and Arch: the lites, the sash and
// frame sizes, the options, the outline and the shutters. Each page keeps its
// own list of the edited windows, changes the dialog's working copy while
// the user edits, and on OK copies onto every window only what the user set
// (every field that does not show "No Change").
#include <array>
#include <initializer_list>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/windowDlg.h"
#include "dialogwidgets/PropertyControl.h"
#include "dialogwidgets/RadioButtonSet.h"

class dlgPartLib;
class nwindow;

// Fine units of half a window's width, as the shutters take them when their
// width follows the window.
int16_t automaticShutterWidth(const opening& window);

// The Lites page: lites across and up, lites in the fixed and the movable
// sashes, and the lite pattern.
class WindowLitesPanel : public WindowPagePanel {
public:
    static constexpr int kTemplate = 987;
    static constexpr int32_t kAcrossItem = 120;
    static constexpr int32_t kUpItem = 121;
    static constexpr int32_t kInFixedItem = 141;
    static constexpr int32_t kInMovableItem = 140;
    static constexpr int32_t kPatternItem = 190;

    WindowLitesPanel(windowDlg& dialog, edit& controller);
    int getTemplateId() const override;
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    bool takeDefaultMarker(int32_t itemId) override;
    void apply() override;
    // The controls can be used only without a mulled unit and for a working
    // copy with a plain rectangular outline.
    void applyEnabling();
    bool isUsable() const;

    PropertyControl<short> mAcross;
    PropertyControl<short> mUp;
    PropertyControl<bool> mInFixed;
    PropertyControl<bool> mInMovable;
    PropertyControlStringComboBox mPattern;
};

// The Sash & Frame page: the sash widths and depth, six frame lengths and
// the glass choice of windows in curved walls.
class WindowSashPanel : public WindowPagePanel {
public:
    static constexpr int kTemplate = 986;
    static constexpr int32_t kSideItem = 240;
    static constexpr int32_t kBottomItem = 241;
    static constexpr int32_t kDepthItem = 242;
    static constexpr int32_t kTopItem = 243;
    static constexpr int32_t kMiddleItem = 244;
    // Frame lengths 4 to 9 sit in fields 249 to 254.
    static constexpr int32_t kFirstFrameItem = 249;
    static constexpr int32_t kLastFrameItem = 254;
    static constexpr int32_t kCurvedOffItem = 55;
    static constexpr int32_t kCurvedOnItem = 56;
    static constexpr int32_t kCurvedMixedItem = 57;
    static constexpr uint32_t kCurvedGlassFlag = 0x10000;

    WindowSashPanel(windowDlg& dialog, edit& controller);
    int getTemplateId() const override;
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    bool takeDefaultMarker(int32_t itemId) override;
    void apply() override;

    // The field of a sash length (0 depth, 1 side, 2 bottom, 3 top, 4
    // middle) or of frame length 4 to 9 (index 5 to 10).
    static constexpr int kLengthCount = 11;
    PropertyControl<short>& lengthControl(int index) { return *mLengths[size_t(index)]; }
    static int32_t itemOf(int index);
    static int indexOf(int32_t itemId);
    // The working copy's raw value of the length, and the default window's.
    int16_t workingValue(int index) const;
    int16_t defaultValue(int index) const;

private:
    void storeLength(int index, int16_t value);
    void lengthChanged(int32_t itemId, bool marker);
    std::array<std::unique_ptr<PropertyControl<short>>, kLengthCount> mLengths;
    RadioButtonSet mCurved;
    bool mCurvedMixed = false;
    int32_t mCurvedValue = 0;
};

// The Options page: the window's option flags that no other page shows.
class WindowOptionsPanel : public WindowPagePanel {
public:
    static constexpr int kTemplate = 985;
    static constexpr int32_t kNoTrimItem = 124;
    static constexpr int32_t kNoHeadItem = 123;
    static constexpr int32_t kOptionItem = 128;
    static constexpr int32_t kUpdateItem = 130;
    static constexpr int32_t kOuterLayersItem = 59;
    static constexpr int32_t kOuterOnItem = 864;
    static constexpr int32_t kOuterOffItem = 865;
    static constexpr int32_t kOuterMixedItem = 866;
    static constexpr uint32_t kNoTrimFlag = 0x400;
    static constexpr uint32_t kNoHeadFlag = 0x800;
    static constexpr uint32_t kWindowOption = 0x20;
    static constexpr uint32_t kUpdateBit = 0x40;
    static constexpr uint32_t kOuterLayersFlag = 0x100;
    static constexpr uint32_t kOuterChoiceFlag = 0x40;
    // The options of mulled units: a unit of doors, one plan label and one
    // hole for the whole unit, and the unit's frame side and top widths.
    static constexpr int32_t kMullDoorsItem = 65;
    static constexpr int32_t kMullLabelItem = 62;
    static constexpr int32_t kMullHoleItem = 63;
    static constexpr int32_t kMullSideItem = 873;
    static constexpr int32_t kMullTopItem = 874;
    static constexpr int32_t kMullSideLabel = 875;
    static constexpr int32_t kMullTopLabel = 876;
    static constexpr uint32_t kMullDoorsFlag = 0x40000000;
    static constexpr uint32_t kMullLabelFlag = 0x8000000;
    static constexpr uint32_t kMullHoleFlag = 0x10000000;
    static constexpr int kMullSideLength = 5;
    static constexpr int kMullTopLength = 6;
    // The first option bit of the library symbol a window is drawn by.
    static constexpr int32_t kSymbolFlagItem = 129;
    static constexpr uint32_t kSymbolFlagBit = 0x1;

    WindowOptionsPanel(windowDlg& dialog, edit& controller);
    int getTemplateId() const override { return kTemplate; }
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    bool takeDefaultMarker(int32_t itemId) override;
    void apply() override;
    // Whether the outer-layer option can be used for the working copy.
    bool outerLayersUsable() const;
    // Whether the unit-of-doors option applies to a window: to mulled units
    // only.
    static bool allowsMullOption(const opening& window);

    PropertyControl<bool> mNoTrim;
    PropertyControl<bool> mNoHead;
    PropertyControl<bool> mOption;
    PropertyControl<bool> mUpdate;
    PropertyControl<bool> mOuterLayers;
    PropertyControl<bool> mMullDoors;
    PropertyControl<bool> mMullLabel;
    PropertyControl<bool> mMullHole;
    PropertyControl<short> mMullSide;
    PropertyControl<short> mMullTop;
    PropertyControl<bool> mSymbolFlag;

private:
    // The frame length of the field, as the working copy holds it.
    void showWorkingFrameLength(int32_t itemId);
    bool mAllowsMullOption = false;
    RadioButtonSet mOuterChoice;
    bool mOuterChoiceMixed = false;
    bool mOptionChecked = false;
};

// The Shape page and the outline model of the dialog: a top edge from a
// left to a right height, a shoulder point near either side, and a bottom
// that rises at one end. Whatever page changes the working copy's size has
// the outline rebuilt from this model.
class WindowShapePanel : public WindowPagePanel {
public:
    static constexpr int kTemplate = 988;
    static constexpr int32_t kWidthItem = 150;
    static constexpr int32_t kLeftHeightItem = 152;
    static constexpr int32_t kRightHeightItem = 154;
    static constexpr int32_t kLeftShoulderItem = 160;
    static constexpr int32_t kRightShoulderItem = 165;
    static constexpr int32_t kLeftShoulderHeightItem = 162;
    static constexpr int32_t kRightShoulderHeightItem = 167;
    static constexpr int32_t kLeftShoulderWidthItem = 164;
    static constexpr int32_t kRightShoulderWidthItem = 169;
    static constexpr int32_t kLeftOffsetItem = 173;
    static constexpr int32_t kRightOffsetItem = 172;
    static constexpr int32_t kLeftOffsetValueItem = 877;
    static constexpr int32_t kRightOffsetValueItem = 878;
    static constexpr int32_t kResetItem = 111;
    static constexpr int32_t kFitToRoofItem = 170;

    struct Model {
        int32_t leftHeight = 0;
        int32_t rightHeight = 0;
        bool leftShoulder = false;
        bool rightShoulder = false;
        int32_t leftShoulderHeight = 0;
        int32_t rightShoulderHeight = 0;
        int32_t leftShoulderWidth = 0;
        int32_t rightShoulderWidth = 0;
        bool leftOffset = false;
        bool rightOffset = false;
        int32_t leftOffsetValue = 0;
        int32_t rightOffsetValue = 0;
        int32_t initialHeight = 0;
        bool flipped = false;
    };

    WindowShapePanel(windowDlg& dialog, edit& controller);
    int getTemplateId() const override;
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    void apply() override;

    // Rebuilds the window's outline, height and bottom from the model, in
    // outside-view values.
    void applyShapeTo(opening& window);
    // Cuts the shoulder widths to the working copy's width: each to at most
    // the width less two base units, the edited one (the right one when
    // editingRight) so far that both leave a base unit between them, and
    // each to the width less one base unit.
    void refitShoulders(bool editingRight);
    // Swaps every left value with its right one.
    void flip();
    // The General page's height became the value: both heights are lowered
    // by as much that the larger equals it, neither below 0, and the outline
    // is rebuilt.
    void heightChanged(int32_t newHeight);
    Model& model() { return mModel; }

private:
    void showModel();
    void enableItems();
    Model mModel;
};

// The Treatments page: the shutters of the windows (use, width, outside
// casing and louver options), the treatment positions and the exterior sill
// length.
class WindowTreatmentPanel : public WindowPagePanel {
public:
    static constexpr int kTemplate = 999;
    static constexpr int32_t kUseShuttersItem = 135;
    static constexpr int32_t kOutsideCasingItem = 136;
    static constexpr int32_t kArchShutterItem = 137;
    static constexpr int32_t kLouverItem = 60;
    static constexpr int32_t kByWindowItem = 143;
    static constexpr int32_t kWidthLabel = 138;
    static constexpr int32_t kWidthItem = 139;
    static constexpr int32_t kWidthGroup = 144;
    static constexpr int32_t kShutterGroup = 145;
    static constexpr int32_t kOptionsGroup = 860;
    static constexpr int32_t kSillItem = 857;
    // Treatment positions 1 to 5 sit in 822 to 826.
    static constexpr int kPositionFieldCount = 5;
    static constexpr uint32_t kShutterBits = 0x03;
    static constexpr uint32_t kOutsideCasingBit = 0x04;
    static constexpr uint32_t kArchShutterBit = 0x08;
    static constexpr uint32_t kLouverBit = 0x10;
    // The choosers of the five window symbols (curtains, blinds, exterior
    // surround, capital and sill): lists 801 to 805 and their library
    // buttons 811 to 815, for the window's parts 1 to 5.
    static constexpr int32_t kFirstSymbolList = 801;
    static constexpr int32_t kFirstSymbolButton = 811;
    static constexpr int kSymbolChooserCount = 5;

    WindowTreatmentPanel(windowDlg& dialog, edit& controller);
    ~WindowTreatmentPanel() override;
    int getTemplateId() const override;
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    bool takeDefaultMarker(int32_t itemId) override;
    void apply() override;
    // The choosers put back the working copy's symbols as they were.
    void cancel() override;
    // The chooser of window symbol k (1 to 5); null before the page is made.
    dlgPartLib* getSymbolChooser(int k) const;
    // Enables the shutter controls by whether the shutters are on.
    void applyEnabling();
    // Half the working copy's width into its shutter width and the field.
    void applyAutomaticWidth();
    static int32_t positionItem(int position);

    PropertyControl<bool> mUseShutters;
    PropertyControl<bool> mOutsideCasing;
    PropertyControl<bool> mArchShutter;
    PropertyControl<bool> mLouver;
    PropertyControl<bool> mByWindow;
    PropertyControl<short> mWidth;
    PropertyControl<unsigned char> mSill;
    std::array<std::unique_ptr<PropertyControl<short>>, kPositionFieldCount> mPositions;

private:
    void flagClicked(uint32_t bit, PropertyControl<bool>& box, bool rejoin);
    void byWindowClicked();
    void widthChanged(bool marker);
    void positionChanged(int position, bool marker);
    void sillChanged();
    int16_t effectivePosition(const nwindow& window, int position) const;
    int16_t defaultPosition(int position) const;
    void makeSymbolChoosers();
    bool mInBayOrBow = false;
    bool mShuttersChecked = false;
    std::array<std::unique_ptr<dlgPartLib>, kSymbolChooserCount> mSymbolChoosers;
};

class moldingObject;

// What the Casing and Lintel & Sill pages share: the side shown (interior
// or exterior), the trim lengths that may follow the default window, the
// apron and sill boxes and the moulding slots chosen from the library.
class WindowTrimPanel : public WindowPagePanel {
public:
    WindowTrimPanel(windowDlg& dialog, edit& controller);
    // The exterior side is shown (the side radio, else the dialog's view).
    bool exteriorShown() const;
    // The library's choice for a moulding slot: a moulding goes into the
    // working copy's slot with the side's trim material; anything else is
    // refused with a message and changes nothing. True when taken.
    bool takeChosenMolding(int slot, const lobject* chosen);
    void removeMolding(int slot);
    // The slot shows "No Change" again: the working copy takes a copy of
    // the first window's moulding.
    void revertMolding(int slot);
    bool moldingNoChange(int slot) const { return mMoldingNoChange[size_t(slot)]; }
    // Shows the side's controls and refreshes their enabling.
    virtual void refreshSide() = 0;

protected:
    // The sill of the side: off when the sill flag (0x20 exterior, 0x01
    // interior) is set.
    static uint8_t sillBit(bool exterior) { return exterior ? 0x20 : 0x01; }
    static uint32_t apronBit(bool exterior) { return exterior ? 0x40 : 0x80; }
    // A trim length field lost the focus (marker: it holds the default
    // marker): "No Change" takes the first window's, the marker 32766 with
    // the default's value shown (in Window Defaults the value itself).
    void trimLengthChanged(PropertyControl<short>& field, int index, bool marker);
    void showDefaultTrim(PropertyControl<short>& field, int index);
    int16_t defaultTrim(int index) const;
    void sillClicked(bool exterior, PropertyControl<bool>& box);
    void apronClicked(bool exterior, PropertyControl<bool>& box);
    void chooseMolding(int slot);
    void applyTrimFlags(opening& window, PropertyControl<bool>& apronExt, PropertyControl<bool>& apronInt,
                        PropertyControl<bool>& sillExt, PropertyControl<bool>& sillInt);
    void applyMoldings(opening& window, std::initializer_list<int> slots);
    std::array<bool, 6> mMoldingNoChange{};
    std::array<bool, 6> mMoldingNoChangeAtStart{};
    int32_t mSideRadioExterior = 0;
};

// The Casing page: casing widths and their signed second lengths, the
// suppress, apron and sill boxes of each side, the casing mouldings and the
// curve mode of windows in curved walls.
class WindowCasingPanel : public WindowTrimPanel {
public:
    static constexpr int kTemplate = 997;
    static constexpr int32_t kExtWidthItem = 411;
    static constexpr int32_t kIntWidthItem = 414;
    static constexpr int32_t kExtSignedItem = 412;
    static constexpr int32_t kIntSignedItem = 415;
    static constexpr int32_t kExtSuppressItem = 417;
    static constexpr int32_t kIntSuppressItem = 452;
    static constexpr int32_t kExtApronItem = 451;
    static constexpr int32_t kIntApronItem = 420;
    static constexpr int32_t kExtSillItem = 446;
    static constexpr int32_t kIntSillItem = 421;
    static constexpr int32_t kInteriorItem = 603;
    static constexpr int32_t kExteriorItem = 604;
    static constexpr int32_t kChooseItem = 710;
    static constexpr int32_t kRemoveItem = 720;
    static constexpr int32_t kRevertItem = 453;
    static constexpr int32_t kMoldingText = 700;
    static constexpr uint32_t kExtSuppressFlag = 0x2000000;
    static constexpr uint32_t kIntSuppressFlag = 0x1000000;

    WindowCasingPanel(windowDlg& dialog, edit& controller);
    int getTemplateId() const override;
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    bool takeDefaultMarker(int32_t itemId) override;
    void apply() override;
    void refreshSide() override;
    // A signed length below minus its side's casing width is raised to it.
    void applySignedLimits();
    // The curve mode of a flag word: 1 for 0x4000, 2 for 0x8000, else 0.
    static int32_t curveModeOf(uint32_t flags);

    PropertyControl<short> mExtWidth;
    PropertyControl<short> mIntWidth;
    PropertyControl<short> mExtSigned;
    PropertyControl<short> mIntSigned;
    PropertyControl<bool> mExtSuppress;
    PropertyControl<bool> mIntSuppress;
    PropertyControl<bool> mExtApron;
    PropertyControl<bool> mIntApron;
    PropertyControl<bool> mExtSill;
    PropertyControl<bool> mIntSill;

private:
    // A casing length field was left (marker: holding the default marker);
    // false for any other item.
    bool lengthEdited(int32_t itemId, bool marker);
    void updateRevertButton();
    void showMoldingText();
    RadioButtonSet mCurve;
    bool mCurveMixed = false;
};

// The Lintel & Sill page: lintel sizes and options, sill lengths and
// options, the apron and sill boxes and the lintel and sill mouldings of
// each side.
class WindowLintelSillPanel : public WindowTrimPanel {
public:
    static constexpr int kTemplate = 996;
    static constexpr int32_t kExtSizeItem = 413;
    static constexpr int32_t kIntSizeItem = 416;
    static constexpr int32_t kExtLintelLengthItem = 444;
    static constexpr int32_t kIntLintelLengthItem = 443;
    static constexpr int32_t kExtLintelItem = 441;
    static constexpr int32_t kIntLintelItem = 427;
    static constexpr int32_t kExtSecondItem = 442;
    static constexpr int32_t kIntSecondItem = 418;
    static constexpr int32_t kExtSillLengthItem = 448;
    static constexpr int32_t kIntSillLengthItem = 449;
    static constexpr int32_t kExtOptionItem = 447;
    static constexpr int32_t kIntOptionItem = 419;
    static constexpr int32_t kExtApronItem = 451;
    static constexpr int32_t kIntApronItem = 420;
    static constexpr int32_t kExtSillItem = 446;
    static constexpr int32_t kIntSillItem = 421;
    static constexpr int32_t kInteriorItem = 867;
    static constexpr int32_t kExteriorItem = 868;
    static constexpr int32_t kLintelChooseItem = 711;
    static constexpr int32_t kLintelRemoveItem = 721;
    static constexpr int32_t kLintelRevertItem = 454;
    static constexpr int32_t kSillChooseItem = 712;
    static constexpr int32_t kSillRemoveItem = 722;
    static constexpr int32_t kSillRevertItem = 456;
    static constexpr uint32_t kExtLintelFlag = 0x100000;
    static constexpr uint32_t kIntLintelFlag = 0x80000;
    static constexpr uint32_t kExtSecondFlag = 0x400000;
    static constexpr uint32_t kIntSecondFlag = 0x200000;
    static constexpr uint32_t kExtOptionFlag = 0x200;
    static constexpr uint32_t kIntOptionFlag = 0x100;

    WindowLintelSillPanel(windowDlg& dialog, edit& controller);
    int getTemplateId() const override;
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    bool takeDefaultMarker(int32_t itemId) override;
    void apply() override;
    void refreshSide() override;
    // Both sills on or off, boxes and working copy.
    void setBothSills(bool on);
    // Both lintel options off, boxes and working copy.
    void clearLintelOptions();
    void applyEnabling();

    PropertyControl<short> mExtSize;
    PropertyControl<short> mIntSize;
    PropertyControl<unsigned char> mExtLintelLength;
    PropertyControl<unsigned char> mIntLintelLength;
    PropertyControl<bool> mExtLintel;
    PropertyControl<bool> mIntLintel;
    PropertyControl<bool> mExtSecond;
    PropertyControl<bool> mIntSecond;
    PropertyControl<unsigned char> mExtSillLength;
    PropertyControl<unsigned char> mIntSillLength;
    PropertyControl<bool> mExtOption;
    PropertyControl<bool> mIntOption;
    PropertyControl<bool> mExtApron;
    PropertyControl<bool> mIntApron;
    PropertyControl<bool> mExtSill;
    PropertyControl<bool> mIntSill;

private:
    void flagRule(PropertyControl<bool>& box, uint32_t flag, bool windowOption);
    // The moulding slot of a lintel or sill button on the side shown.
    int slotOf(int32_t buttonId) const;
    void byteLengthChanged(int32_t itemId);
    void updateRevertButtons();
};
