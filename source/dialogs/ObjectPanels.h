#pragma once
// The shared pages of object dialogs as far as the dialog needs them to
// choose its pages: each keeps the objects it can edit and names its page
// and title. The items of the pages come with each page.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"
#include "foundation/rgbColor.h"
#include "model/LayerID.h"
#include "shape/ui/MoldingPanel.h"

class ArrowInterface;
class TovelView;
class CADObject;
class FillInterface;
class attributesDlg;
class genPlanInfo;
class labelInfo;
class lobject;
class matDesc;
class materialTreeItem;

// A page that edits those of the dialog's objects it can.
template <typename Edited>
class ObjectPanel : public dialogPanel {
public:
    ObjectPanel(attributesDlg* owner, int templateId, int titleId);

    int getTemplateId() const override { return mTemplateId; }
    const std::string& getTitle() const override { return mTitle; }
    const std::vector<Edited*>& getEdited() const { return mEdited; }

protected:
    std::vector<Edited*> mEdited;

private:
    int mTemplateId;
    std::string mTitle;
};

// The arrow ends of lines, arcs, polylines and the other objects with
// arrows: the type, fill colour and size of the arrow, each of which may be
// left to the plan's default, and whether both ends carry one. Values that
// differ show "No Change" and are kept for each object unless set.
class ArrowPanel : public ObjectPanel<ArrowInterface> {
public:
    explicit ArrowPanel(attributesDlg* owner);

    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void paint() override;
    void redisplayValues() override { size.redisplay(); }
    bool queryFlag() const override { return true; }

    // The arrow type codes the list offers, in list order.
    const std::vector<int16_t>& getArrowTypes() const { return mTypes; }

    PropertyControl<bool> includeArrow{kPlain, false, true};
    // The type code; held by the page, which shows it as the list's selection.
    PropertyControl<long> arrowType{kPlain, 0, 0};
    PropertyControl<bool> typeIsDefault{kPlain, false, true};
    PropertyControl<byLayerColor> fillColor{kPlain, byLayerColor(), byLayerColor()};
    PropertyControl<bool> colorIsDefault{kPlain, false, true};
    // The arrow size in plan lengths (the stored sixteenths x 0.0625).
    PropertyControl<double> size{kLength, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max()};
    PropertyControl<bool> sizeIsDefault{kPlain, false, true};
    PropertyControl<bool> bothEnds{kPlain, false, true};

private:
    void enableItems();
    void showArrowType();
    void showFillColor();
    // Brings a typed size within the largest the objects take.
    void limitSize();
    // Whether the box was ticked by the click just heard.
    bool isTicked(int32_t itemId) const;

    std::vector<int16_t> mTypes;
    bool mIncludeArrowLocked = true;
    bool mDefaultsOffered = false;
    bool mBothEndsOffered = false;
    bool mFilling = false;
};


// The fill pattern, hatch spacing and angle, fill colour and transparency
// of the objects whose geometry has a fill. Values that differ show "No
// Change" and are kept for each object unless the user sets them.
class FillStylePanel : public ObjectPanel<FillInterface> {
public:
    explicit FillStylePanel(attributesDlg* owner);

    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void redisplayValues() override { angle.redisplay(); }
    void paint() override;
    // The dialog's layer changed: fills that follow their layer's colour
    // show the new layer's.
    void layerChanged(LayerID layer);
    // The dialog allows or bars the fill for what the objects now are (a
    // plan symbol drawn without a filled outline has no fill to set); the
    // page follows when it shows, also when it shows later.
    void setEnabled(bool on);

    // Where the shown fill colour comes from.
    enum ColorSource : int { kMixedSources = -1, kOwnColor = 0, kLayersColor = 1, kBackgroundColor = 2 };
    ColorSource getColorSource() const { return mColorSource; }

    PropertyControl<long> spacing{kIntegerLength, 0, 32767};
    PropertyControl<double> angle{kAngle, 0.0, 2.0 * 3.14159265358979323846};
    PropertyControl<bool> transparent{kPlain, false, true};
    // The fill colour, merged from the objects; the page paints it on its button.
    PropertyControl<byLayerColor> fillColor{kPlain, byLayerColor(), byLayerColor()};

private:
    // The item data of the selected pattern entry (-1 "No Change", 65535
    // "Use Default", else the pattern index).
    long selectedPattern() const;
    void fillPatternList(long pattern);
    void enableItems();
    void showFillColor();
    void refreshSample();

    rgbColor mLayerColor;
    ColorSource mColorSource = kOwnColor;
    bool mDefaultOffered = false;
    bool mEnabled = true;
    bool mAllowed = true;
};

// The line colour, the line style and, where every object has it, the
// outline option of the geometry of the CAD objects. With several objects
// the page shows the first object's and OK gives it to all.
class LineStylePanel : public ObjectPanel<CADObject> {
public:
    explicit LineStylePanel(attributesDlg* owner);

    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;

    const rgbColor& getLineColor() const { return mLineColor; }
    bool isOutlineOffered() const { return mOutlineOffered; }

private:
    int16_t mShownStyle = 0;
    rgbColor mLineColor;
    rgbColor mLayerColor;
    bool mOutlineOffered = false;
    bool mEnabled = true;
};

// The materials of the objects' material parts, shown as a tree of the
// first object, its parts and its material children. The page edits a copy
// of the first object; OK gives its materials to every object. Parts whose
// materials differ between objects of one layout show "No Change"; objects
// of different layouts disable the page.
class MaterialPanel : public ObjectPanel<lobject> {
public:
    explicit MaterialPanel(attributesDlg* owner);
    ~MaterialPanel() override;

    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void paint() override;
    void pageActivated() override;

    lobject* getWorkingCopy() const { return mWorkingCopy.get(); }
    materialTreeItem* getTree() const { return mTree.get(); }
    bool isDisabled() const { return mDisabled; }
    int32_t getSelectMode() const { return mSelectMode; }
    void setSelectMode(int32_t mode) { mSelectMode = mode; }
    void setTreeStale() { mTreeStale = true; }
    void setObjectStoreMode(bool on) { mObjectStoreMode = on; }

private:
    void enableItems(bool buttons, bool tree);
    void showMaterialLabel();
    std::string defaultLabel(const lobject& object, int32_t part, int16_t number) const;
    // The material a part shows; null for none.
    const matDesc* partMaterial(lobject& object, int32_t part) const;
    void chooseMaterial();

    attributesDlg* mDialog;
    int32_t mSelectMode = 1;
    genPlanInfo* mPlanDefaults = nullptr;
    std::unique_ptr<materialTreeItem> mTree;
    bool mTreeStale = false;
    std::unique_ptr<lobject> mWorkingCopy;
    bool mObjectStoreMode = false;
    bool mDisabled = false;
};

// Whether the objects that carry a plan label show it, which text it uses
// and the custom text. The page shows even without such objects.
class labelPanel : public ObjectPanel<labelInfo> {
public:
    explicit labelPanel(attributesDlg* owner);

    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void apply() override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;

    PropertyControl<bool> showLabel{kPlain, false, true};
    PropertyControl<bool> modes[3] = {{kPlain, false, true}, {kPlain, false, true}, {kPlain, false, true}};
    PropertyControl<std::string> text{kPlain, std::string(), std::string()};

private:
    void enableText();

    int32_t mCurrentMode = 0;
    std::string mCurrentText;
};

// The handrail page of stairs and railings: a molding page of its own that
// names the rail's profile (the first molding of its list) and gives a
// selected molding a new handrail profile.
class HandrailPanel : public MoldingPanel {
public:
    static constexpr int32_t kNameItem = 9018;
    static constexpr int32_t kOwnItems[6] = {9017, 9018, 9010, 9008, 9011, 9009};

    using MoldingPanel::MoldingPanel;

    int getTemplateId() const override { return 968; }
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;

    void enableControls(bool enabled) override;
    // 9018 shows the first molding's name (empty without one); 9001 and
    // 9018 are usable only with a molding in the list.
    void showList() override;
    // The selected molding loses its profile and becomes a handrail; the
    // dialog takes it, and the page shows the list again.
    void newProfile() override;
};
