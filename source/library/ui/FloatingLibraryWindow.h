#pragma once
// The modal library chooser "Select Library Object": a library panel in
// chooser mode for the kinds of a type mask, opened on a first item; in
// material mode also the "Use default material" box and the material code.
#include <cstdint>
#include <memory>

#include "dialogs/modalDialog.h"
#include "library/FloatingLibraryDialog.h"
#include "library/ui/LibraryPanel.h"

class wxCheckBox;
class wxToolBar;

class FloatingLibraryWindow : public modalDialog {
public:
    static constexpr int16_t kTemplateId = 1312;
    static constexpr uint32_t kMaterialMask = 0x100;
    static constexpr int kToolBarId = 118;
    static constexpr int kDefaultMaterialBoxId = 117;
    static constexpr int kCreateMaterialTool = 20058;
    static constexpr int kDefaultMaterialTool = 134;

    // The chooser for the kinds of the mask, run by doModal (1 after OK).
    FloatingLibraryWindow(TovelView* view, coreWindow* owner, uint32_t typeMask, const LibraryItemData& initialItem);
    // Material mode: default-material mode 0 none, 1 the box, 2 the box and
    // the default-material tool.
    FloatingLibraryWindow(TovelView* view, coreWindow* owner, int32_t defaultMaterialMode,
                          const LibraryItemData& initialItem);
    ~FloatingLibraryWindow() override;

    std::string getPageTitle(int page) const override;
    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    void applyPage(int page) override;
    void onClosing() override;

    bool isForMaterialSelection() const { return (mTypeMask & kMaterialMask) != 0; }
    bool canUseAllDefaults() const { return mDefaultMaterialMode == 2; }
    const FloatingLibraryDialog::MaterialState& getMaterialState() const { return mMaterial; }
    LibraryPanel* getLibraryPanel() const { return mLibraryPanel; }
    // What OK took: the element of the item picked in the panel, null when
    // none is picked (or a folder or category is selected), and before OK.
    std::shared_ptr<libObjectElement> getChosenElement() const { return mChosen; }
    wxCheckBox* getDefaultMaterialBox() const { return mDefaultMaterialCheckBox; }
    wxToolBar* getToolBar() const { return mToolBar; }
    // The box 117 clicked: it flips, and the material follows it.
    void toggleDefaultMaterial();
    void takeLibrarySelection();
    // "Select Default Material" (mode 2): the user names an object kind in
    // "Material Defaults"; after OK the box is on and the chooser holds the
    // plan's default material of that kind and the code of the kind.
    void chooseDefaultMaterial();
    // "Add New Material": a material defined in the material dialog goes
    // into the import library, and the chooser shows and selects it.
    void createMaterial();

private:
    void saveAttributes();
    void onPanelEvent(LibraryPanelEvent& event);
    void onTool(wxCommandEvent& event);
    // A command for the dialog, handled after the one being handled.
    void postDialogCommand(int32_t itemId);

    FloatingLibraryDialog::MaterialState mMaterial;
    std::shared_ptr<libObjectElement> mChosen;
    int32_t mDefaultMaterialMode = 0;
    LibraryItemData mInitialItem;
    uint32_t mTypeMask;
    wxCheckBox* mDefaultMaterialCheckBox = nullptr;
    wxToolBar* mToolBar = nullptr;
    LibraryPanel* mLibraryPanel = nullptr;
    // The window's size as its template gives it, before the controls.
    wxSize mTemplateSize;
    // The panes and layout the chooser changes while it lives.
    bool mSavedSelectionHidden = false;
    bool mSavedPreviewHidden = false;
    bool mSavedStrip = false;
    bool mSavedSideBySide = false;
    bool mSavedStacked = false;
};
