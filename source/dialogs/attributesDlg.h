#pragma once
// The dialog of the selected objects (its caption reads "Object
// Specification"): a property sheet over them whose shared pages (line
// style, fill style, arrows, materials, label ...) a panel mask asks for.
// Each page is a dialogPanel that edits the objects it can; OK validates and
// applies the opened pages in turn. Dialogs of particular objects add their
// own pages in front of the shared ones.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"
#include "model/LayerID.h"

class TovelView;
class coreWindow;
class dialogPanel;
class lobject;

// The panel mask: the shared pages a dialog asks for.
enum : uint16_t {
    kHasMoldingPanel = 0x0001,
    kHasLineStylePanel = 0x0002,
    kHasFillStylePanel = 0x0004,
    kHasMaterialPanel = 0x0008,
    kHasArrowPanel = 0x0020,
    kHasLabelPanel = 0x0040,
    kHasHandrailPanel = 0x0080,
    kHasLayerPanel = 0x0100,
    kHasFontLayerPanel = 0x0200,
    kHasManufacturerPanel = 0x0400
};

class attributesDlg : public modalDialog {
public:
    using PanelPtr = std::shared_ptr<dialogPanel>;

    // The optional-value flag is the edit's answer whether its optional value
    // is set; x and y place the sheet against its owner (-1 each: the
    // system's place).
    attributesDlg(std::vector<lobject*> objects, bool optionalValue, TovelView* view, coreWindow* owner,
                  int32_t panelMask, int32_t x, int32_t y);
    ~attributesDlg() override;

    const std::vector<lobject*>& getObjects() const { return mObjects; }
    bool hasOptionalValue() const { return mOptionalValue; }
    uint16_t getPanelsPresent() const { return panelsPresent; }
    const std::string& getTitle() const { return mTitle; }
    void setTitle(std::string title) { mTitle = std::move(title); }

    // Pages in front of all others (in the reverse order of the calls), a
    // list in front keeping its order, and a page at the end.
    void addPanel(PanelPtr panel);
    void insertPanels(const std::vector<PanelPtr>& panels);
    void appendPanel(PanelPtr panel);
    const std::vector<PanelPtr>& getPanels() const { return mPages; }

    // Pages the dialog of an object handles itself, before the panels.
    virtual int getLeadingPageCount() const { return 0; }
    virtual bool showsObjectPreview() const { return false; }

    // The preview frame of the shared pages that have one, and the note
    // under it.
    static constexpr int32_t kObjectPreviewFrame = 9115;
    static constexpr int32_t kObjectPreviewNote = 9117;
    // Shows the page's preview frame when the dialog draws a preview of its
    // object there, hides it otherwise (pages without one: nothing).
    void showPreviewItem(int page = -1);
    // Moves the page's preview frame to the rectangle (page pixels); with
    // the caption, also shows the note and lines it up with the frame's
    // left edge.
    void placePreviewItems(int32_t left, int32_t top, int32_t width, int32_t height, bool showCaption,
                           int page = -1);

    // Runs the sheet; positive after OK. An installed dialog runner answers
    // in place of the user. A dialog without any page is refused (negative).
    int doModal() override;

    int getPageCount() const override;
    std::string getPageTitle(int title) const override;
    int getPageTemplateId(int page) const override;
    void applyPage(int page) override;
    bool validateDialog(int page) override;
    void cancelDialog(int page) override;
    void setCurrentPage(int page) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    void onValueChanged(int32_t itemId, wxWindow* control) override;
    void onEditKillFocus(int32_t itemId, wxWindow* control) override;
    void onClicked(int32_t itemId, wxWindow* control) override;
    void buildPage(int page, wxWindow* pageWindow) override;

    // The object whose materials the material page shows and edits: the
    // page's working copy of the first object; dialogs of particular objects
    // may show their own. Null without a material page or objects.
    virtual lobject* getMaterialObject();
    // Another page changed the object's material parts: the material page
    // rebuilds its tree when it is next shown.
    void setMaterialsChanged();
    // What the library chooser of the material page offers.
    void setMaterialSelectMode(int32_t mode);
    // The parts' materials live in each object's own material store rather
    // than in the plan's material table.
    void useObjectMaterialStore(bool on);

    bool anyPanelQueryFlag() const;
    // The layer of the edited objects changed on a page: the fill page
    // follows the new layer's colour where the fill takes it from its layer.
    void layerChanged(LayerID layer);
    void redisplayValues();
    void onStyleButton() override { redisplayValues(); }

private:
    void createPanels(uint16_t mask);
    void settlePanel(PanelPtr panel, bool keep, uint16_t bit, PanelPtr& link);
    // Panels kept when they found objects to edit, or when they are offered.
    template <typename Panel>
    void keepIfGathered(uint16_t bit, PanelPtr& link);
    template <typename Panel>
    void keepIfAvailable(uint16_t bit, PanelPtr& link);
    // The panel of a sheet page; null for leading pages and pages beyond.
    dialogPanel* panelOf(int page) const;
    // The page that holds the keyboard focus commits its entry, as when the
    // focus leaves it, before the pages are checked.
    void commitFocusedItem();

    bool mBuilt = false;
    uint16_t panelsPresent = 0;
    std::vector<lobject*> mObjects;
    bool mOptionalValue;
    mutable int16_t mFirstPanelPage = 0;
    std::string mTitle;
    std::vector<PanelPtr> mPages;
    PanelPtr mMoldingPanel;
    PanelPtr mArrowPanel;
    PanelPtr mLayerPanel;
    PanelPtr mFontLayerPanel;
    PanelPtr mLineStylePanel;
    PanelPtr mFillStylePanel;
    PanelPtr mMaterialPanel;
    PanelPtr mLabelPanel;
    PanelPtr mManufacturerPanel;
    int32_t mRequestedMask;
};
