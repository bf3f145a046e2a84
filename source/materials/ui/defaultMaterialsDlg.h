#pragma once
// "Material Defaults": the default material of each of the 43 object kinds
// of a plan, shown as a sample with its name and, when the dialog is
// editable, chosen from the library. OK stores every kind's number in the
// plan. The library browser opens the dialog in a picking mode (not
// editable) to let the user name one kind.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "dialogs/modalDialog.h"

class matDesc;
class genPlanInfo;

class defaultMaterialsDlg : public modalDialog {
public:
    static constexpr int16_t kResourceId = 943;
    static constexpr int kKindCount = 43;
    static constexpr int32_t kNameText = 103;
    static constexpr int32_t kKindList = 105;
    static constexpr int32_t kSample = 101;
    static constexpr int32_t kSelectButton = 104;
    // Special material numbers.
    static constexpr int16_t kNoMaterial = -32767;
    static constexpr int16_t kNoChange = -32765;

    // Asks the library for a material, starting on the current one (or
    // none): the material chosen, or none, and its number (kNoChange for a
    // library material that is not yet in the plan, and when nothing was
    // chosen); the mode is the library's selection mode.
    using LibraryMaterialChooser = std::function<void(std::shared_ptr<matDesc>& material, wxWindow* owner,
                                                      int16_t& number, int32_t mode, const matDesc* current)>;
    // Installs the chooser the dialogs ask; answers the one it replaced.
    // Without one the library chooser of the material dialogs is asked.
    static LibraryMaterialChooser setLibraryMaterialChooser(LibraryMaterialChooser chooser);

    defaultMaterialsDlg(TovelView* view, coreWindow* owner);
    defaultMaterialsDlg(TovelView* view, coreWindow* owner, bool editable);

    // Runs an editable dialog over the view; after OK the document hears that
    // its defaults changed and the answer is true. False without a view and
    // after Cancel.
    static bool editDefaults(TovelView* view, coreWindow* owner);
    // The kind last selected in any of these dialogs (0 at first).
    static int32_t getSelectedKind();

    // The number the dialog holds for a kind (kNoMaterial outside 0..42).
    int16_t getWorkingNumber(int kind) const;
    bool isEditable() const { return mEditable; }

    std::string getPageTitle(int /*page*/) const override { return "Material Defaults"; }
    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;

private:
    void refresh();
    void storeSelectedKind();
    void chooseMaterial();

    bool mEditable = true;
    genPlanInfo* mInfo = nullptr;
    std::array<int16_t, kKindCount> mNumbers{};
};
