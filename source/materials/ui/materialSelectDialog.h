#pragma once
// Picking a surface material: the select dialog lists the plan's own
// materials, lets the user make, copy, edit, delete and purge them (all of it
// undone by Cancel) and answers the chosen one or a special choice; the
// library chooser asks the library browser for a material.
#include <cstdint>
#include <memory>
#include <set>

#include <wx/listctrl.h>

#include "dialogs/modalDialog.h"
#include "materials/materialTable.h"

class matDesc;

// The list of the select dialog: a report list with the material name and
// whether it is in use, each row carrying its material number.
class MaterialList : public wxListCtrl {
public:
    MaterialList(wxWindow* parent, int32_t id, const wxPoint& position, const wxSize& size);
};

class materialSelectDialog : public modalDialog {
public:
    static constexpr int16_t kTemplate = 9998;

    static constexpr int32_t kListPlace = 111;
    static constexpr int32_t kList = 102;
    static constexpr int32_t kSample = 103;
    static constexpr int32_t kEditButton = 104;
    static constexpr int32_t kEditButton2 = 105;
    static constexpr int32_t kCopyButton = 106;
    static constexpr int32_t kDeleteButton = 107;
    static constexpr int32_t kNewButton = 108;
    static constexpr int32_t kHiddenButton = 109;
    static constexpr int32_t kPurgeButton = 110;

    // The special choices, each a row of its own when the caller asks for it.
    static constexpr int16_t kUseDefault = static_cast<int16_t>(-32768);
    static constexpr int16_t kNoMaterial = static_cast<int16_t>(-32767);
    static constexpr int16_t kNoChange = static_cast<int16_t>(-32765);
    // A table holding this many materials takes no more.
    static constexpr int32_t kMaxMaterials = 32767;
    static constexpr int kMissingTexture = 272023823;

    // Runs the dialog: -1 after Cancel, else the chosen number, which is
    // also stored through the out pointer. A Use Default flag of 2 counts
    // as 0.
    static int16_t selectMaterial(TovelView* view, coreWindow* owner, int16_t current, int16_t* chosen,
                                  bool showNoChange, bool showNoMaterial, int showUseDefault);

    // Marks, in choose's flags, that the user chose the no-material row.
    static constexpr int32_t kChoseNoMaterial = 0x8000;

    // The same dialog for callers that hold materials rather than numbers:
    // starts on the plan's entry of the initial material (none when the
    // plan does not hold it) and answers the chosen plan material, or none
    // after Cancel or for the no-material row, which a showNoMaterial of 1
    // offers and which sets kChoseNoMaterial in the flags.
    static std::shared_ptr<matDesc> choose(TovelView* view, coreWindow* owner, int32_t* flags, int showNoMaterial,
                                           const std::shared_ptr<matDesc>& initial);

    materialSelectDialog(TovelView* view, coreWindow* owner, int16_t current, bool showNoChange, bool showNoMaterial,
                         int showUseDefault);
    ~materialSelectDialog() override;

    int16_t getCurrentNumber() const { return mCurrent; }
    MaterialList* getList() const { return mList; }
    bool isChanged() const { return mChanged; }
    const std::set<int16_t>& getUsedMaterials() const { return mUsed; }

    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    void applyPage(int page) override;
    void cancelDialog(int page) override;
    void onClosing() override;

protected:
    void buildPage(int page, wxWindow* pageWindow) override;
    // Opens the material edit dialog on the plan material; true after OK.
    virtual bool editMaterial(int16_t index);

private:
    void buildList();
    void setColumnWidths();
    void selectionChanged();
    void updateButtons();
    bool isValid(int16_t number) const;
    bool hasRoom() const;
    matDesc* material(int16_t number) const;
    // Adds the material with free-slot reuse and edits it; Cancel makes it
    // vacant again.
    void addAndEdit(std::shared_ptr<matDesc> material, int captionId);
    void deleteCurrent();
    void purgeUnused();
    void paintSample(wxWindow& sample);
    int32_t rowData(long row) const;

    genPlanInfo* gInfo = nullptr;
    int16_t mCurrent = -1;
    materialTable mSavedTable;
    std::set<int16_t> mUsed;
    bool mShowNoChange = false;
    bool mShowNoMaterial = false;
    bool mShowUseDefault = false;
    bool mChanged = false;
    MaterialList* mList = nullptr;
    bool mBuilding = false;
};

// The library chooser: the library browser in material-selection mode over
// the owner, started on the library item of the current material. Without a
// choice the number is -32765 and the material none. A caller that gets a
// material with -32765 adds it to its plan (genPlanInfo::findOrAddMaterial);
// another number is used as it is.
void chooseLibraryMaterial(std::shared_ptr<matDesc>& material, coreWindow* owner, int16_t* number,
                           int32_t selectionMode, const matDesc* current);
