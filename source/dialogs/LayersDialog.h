#pragma once
// The "Display Options" dialog: the layers of a view's current layer set with
// their display state and colour. The user shows or hides layers, changes
// their colours, line styles, weights and names, makes, copies and deletes
// layers and chooses the set shown, all in a copy of the document's layer
// sets; OK hands the copy back, Cancel drops it. Its pick layout only
// chooses a layer.
#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"
#include "dialogwidgets/PropertyControl.h"
#include "foundation/rgbColor.h"
#include "model/LayerID.h"

class LayerOwner;
class MainLayerGroup;
class layerGroup;
class layerSpec;
class wxDC;
class wxImageList;

class LayersDialog : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1205;
    static constexpr int32_t kListItem = 100;
    static constexpr int32_t kSizeGrip = 1012;
    // The commands of the list's mouse input, with the mouse position packed
    // as x in the low and y in the high 16 bits.
    static constexpr int32_t kListClick = 200;
    static constexpr int32_t kListPress = 201;
    static constexpr int32_t kListDoubleClick = 202;
    // The toggles of the selected rows, and the colour chooser.
    static constexpr int32_t kToggleDisplay = 120;
    static constexpr int32_t kToggleLocked = 121;
    static constexpr int32_t kToggleMaterials = 1010;
    static constexpr int32_t kPickColor = 101;
    // The layout for choosing a layer: the list alone, a double click
    // answers OK and clicks edit nothing.
    static constexpr int16_t kPickTemplate = 1206;
    // The layer commands of the normal layout.
    static constexpr int32_t kLineStyleItem = 102;
    static constexpr int32_t kLineWeightItem = 103;
    static constexpr int32_t kSetChoice = 144;
    static constexpr int32_t kSelectAll = 148;
    static constexpr int32_t kModifyAllSets = 149;
    static constexpr int32_t kCopyLayers = 1006;
    static constexpr int32_t kDeleteLayers = 1007;
    static constexpr int32_t kNewLayer = 1013;
    static constexpr int32_t kResetNames = 1014;

    // The kinds of column, in the order of their headers.
    enum ColumnKind : int { kName = 0, kUsed, kDisp, k3D, kMat, kRef, kLock, kColor, kStyle, kSize, kColumnKinds };

    // The dialog for the real group (not owned) and its owner; the edited
    // copy shows the named set when it is registered. A preselected layer
    // other than the no-layer id (-55) starts selected. The pick layout
    // (kPickTemplate) runs the dialog in pick mode.
    LayersDialog(TovelView* view, coreWindow* owner, layerGroup& real, const std::string& setName,
                 LayerID preselected, int16_t templateId = kTemplate);
    ~LayersDialog() override;

    // An installed dialog runner answers in place of the user; its OK hands
    // the unedited copy back.
    int doModal() override;
    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    void applyPage(int page) override;
    void cancelDialog(int page) override;
    void onEditKillFocus(int32_t itemId, wxWindow* control) override;
    bool isPickMode() const { return mPickMode; }

    // The edited copy, and the name of its current set.
    MainLayerGroup& getEditedCopy() { return *mEdited; }
    std::string getEditedSetName() const;
    // The layer of the first selected row (-55 for none).
    LayerID currentLayer() const { return mCurrentLayer; }
    // The layers whose appearance OK changed.
    const std::set<LayerID>& getChangedLayers() const { return mChangedLayers; }

    // The rows as they are listed.
    int getRowCount() const { return static_cast<int>(mRows.size()); }
    std::shared_ptr<layerSpec> getRowSpec(int row) const;
    int findRow(LayerID id) const;
    bool isRowSelected(int row) const;
    // Scrolls the row into view.
    void showRow(int row);
    // Where a cell of a row (column of a kind) lies on the screen; empty
    // when the column is not shown or the row does not exist.
    wxRect getCellScreenRect(int row, ColumnKind kind) const;
    // Where the header of a shown column lies on the screen; empty for
    // columns not shown.
    wxRect getHeaderScreenRect(ColumnKind kind) const;
    // The column clicked last, which the rows are sorted by.
    static ColumnKind getSortColumn();

    // The layer commands, on the selected rows of the edited copy. A new
    // layer's name is asked for; false when it was refused or cancelled.
    bool newLayer();
    void copySelectedLayers();
    void deleteSelectedLayers();
    // Asks first; false when the user said no.
    bool resetLayerNames();
    void chooseSet(const std::string& name);
    void selectAllRows();
    void setModifyAllSets(bool on) { modifyAllSets = on; }
    void setLineStyle(long style);
    void setLineWeight(long weight);
    // Gives the row's layer the name (in every set while renaming in all
    // sets); an empty name or one another layer has is refused, the latter
    // with a warning.
    bool renameLayer(int row, const std::string& name);
    // The name of the row opens for editing in place; Enter or leaving it
    // renames, Escape keeps the old name.
    void beginRename(int row);
    void endRename(bool commit);
    wxWindow* getNameEditor() const { return mNameEditor; }

    // The list window's services.
    int rowAt(int y) const;
    ColumnKind columnAt(int x) const;
    void drawItem(wxDC& dc, int row, int top, int height);
    void drawHeader(wxDC& dc, int height);
    void listMouse(int32_t command, int32_t x, int32_t y);
    void headerClicked(int32_t x);
    int getColumnWidth(ColumnKind kind) const;

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    struct Row {
        std::shared_ptr<layerSpec> spec;
        bool selected = false;
    };
    // The left edge of a shown column in the list.
    int columnLeft(ColumnKind kind) const;
    // OK's work: the changed layers found, the edited copy handed back.
    void applyEdits();
    void fillList();
    void sortRows();
    void selectionChanged();
    void selectRow(int row);
    void toggle(int32_t command, PropertyControl<bool>& control);
    void applyCheck(int32_t command, layerSpec& spec, bool value);
    void pickColor();
    void redrawList();
    void loadPlacement();
    void savePlacement();
    // A layer command of the buttons and boxes around the list.
    void runLayerCommand(int32_t command);
    // The set choice filled with the edited copy's sets, the current one chosen.
    void fillSetChoice();
    // The line style and weight controls show the merged values.
    void showLineControls();
    // The change on every selected layer, and on the same layer in every
    // other set while edits reach every set; the list is drawn again.
    void forSelectedInScope(const std::function<void(layerSpec&)>& change);
    // The specs of the layer in the other sets of the edited copy.
    std::vector<std::shared_ptr<layerSpec>> sameLayerInOtherSets(const layerSpec& spec) const;

    std::unique_ptr<MainLayerGroup> mEdited;
    layerGroup& mReal;
    std::vector<std::shared_ptr<layerSpec>> mSelected;
    wxWindow* mList = nullptr;
    wxWindow* mHeader = nullptr;
    PropertyControl<bool> mDisplay{kPlain, false, true};
    PropertyControl<bool> mMaterials{kPlain, false, true};
    PropertyControl<bool> mLocked{kPlain, false, true};
    PropertyControl<byLayerColor> mColor{kPlain, byLayerColor(), byLayerColor()};
    PropertyControl<long> mLineWeight{kPlain, 0, 65534};
    PropertyControl<long> mLineStyle{kPlain, 0, 65535};
    bool mFilling = false;
    bool mPickMode = false;
    bool modifyAllSets = false;
    bool renameInAllSets = true;
    LayerID mCurrentLayer;
    std::set<LayerID> mChangedLayers;
    std::vector<std::string> mHeaders;
    std::array<int, kColumnKinds> mColumnOf{};
    std::array<int, kColumnKinds> mWidths{};
    int mColumnCount = 0;
    std::vector<ColumnKind> mShown;
    wxSize mInitialSize;
    std::unique_ptr<wxImageList> mImages;
    std::vector<Row> mRows;
    wxWindow* mNameEditor = nullptr;
    int mRenamedRow = -1;
    class LineStyleComboBox* mStyleList = nullptr;
};

// Display Options for a view: true after OK, with the edited copy's current
// set name given back; the view's layer display is then marked changed and
// the view drawn again.
bool openDisplayOptions(LayerOwner& view, coreWindow* parent, layerGroup& group, std::string& setName);
// The dialog with the layer preselected: true after OK with the layer of the
// first selected row.
bool chooseLayer(LayerOwner& view, coreWindow* parent, layerGroup& group, LayerID& layer);
