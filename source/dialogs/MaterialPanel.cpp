// The "Materials" page of object dialogs.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include "dialogs/DialogItemKinds.h"
#include "dialogs/ObjectPanels.h"
#include "dialogs/attributesDlg.h"
#include "dialogwidgets/OwnerDrawnItems.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "materials/MaterialObject.h"
#include "materials/MaterialPartOptions.h"
#include "materials/matDesc.h"
#include "materials/ui/materialSelectDialog.h"
#include "materials/ui/materialTreeItem.h"
#include "model/lobject.h"
#include "shell/StringTable.h"

namespace {

constexpr int kMaterialsTitle = 2601;
constexpr int32_t kNameLabel = 9112;
constexpr int32_t kColorSample = 9110;
constexpr int32_t kTextureSample = 9111;
constexpr int32_t kSelectButton = 9113;
constexpr int32_t kTreeItem = 9114;

constexpr int kNoMaterialText = 2827; // " No Material"
constexpr int kNoChangeText = 8068;   // "No Change"
constexpr int kDefaultText = 2833;    // "Default"
constexpr int kNotSetText = 2834;     // "Not Set!"
// The names of the object kinds that have default materials, comma separated
// over five strings.
constexpr int kFirstKindName = 2761;
constexpr int kKindNameCount = 43;

constexpr int16_t kNoMaterialNumber = MaterialObject::kNoMaterialShown;
constexpr int16_t kNoChangeNumber = MaterialObject::kNoChange;

const char* const kMaterialPanelSource = "MaterialPanel";

std::string kindName(int kind)
{
    std::vector<std::string> names;
    loadStringList(kFirstKindName, kKindNameCount, ',', names);
    return kind >= 0 && static_cast<size_t>(kind) < names.size() ? names[static_cast<size_t>(kind)] : std::string();
}

} // namespace

MaterialPanel::MaterialPanel(attributesDlg* owner)
    : ObjectPanel(owner, 964, kMaterialsTitle), mDialog(owner), mPlanDefaults(getGenInfo())
{
    for (lobject* object : owner->getObjects()) {
        if (object != nullptr) {
            mEdited.push_back(object);
        }
    }
    if (!owner->getObjects().empty() && owner->getObjects().front() != nullptr) {
        mWorkingCopy.reset(owner->getObjects().front()->clone());
    }
}

MaterialPanel::~MaterialPanel() = default;

void MaterialPanel::buildPage(wxWindow* page)
{
    // The layout's places, in dialog units.
    const auto at = [page](int x, int y) { return page->ConvertDialogToPixels(wxPoint(x, y)); };
    const auto units = [page](int width, int height) { return page->ConvertDialogToPixels(wxSize(width, height)); };
    new wxStaticText(page, kNameLabel, "Material Name", at(8, 4), units(183, 8), wxST_NO_AUTORESIZE);
    auto* colour = new SampleButton(page, kColorSample, units(66, 60), "No Material");
    colour->Move(at(148, 18));
    colour->Hide();
    auto* texture = new SampleButton(page, kTextureSample, units(66, 60), "No Texture");
    texture->Move(at(148, 18));
    new wxButton(page, kSelectButton, "Select Material", at(148, 83), units(66, 14));
    new wxTreeCtrl(page, kTreeItem, at(8, 18), units(130, 150),
                   wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_SINGLE | wxBORDER_SUNKEN);
    page->SetMinSize(units(225, 181));
}

int MaterialPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    mDialog->showPreviewItem(page);
    const std::vector<lobject*>& objects = mDialog->getObjects();
    if (objects.size() >= 2) {
        mDisabled = false;
        for (size_t i = 1; i < objects.size() && !mDisabled; ++i) {
            mDisabled = objects[0] == nullptr || objects[i] == nullptr || !sameMaterialLayout(*objects[0], *objects[i]);
        }
        if (!mDisabled) {
            // The shown object keeps a part's material only where every
            // object agrees; elsewhere it shows "No Change".
            lobject* shown = mDialog->getMaterialObject();
            for (size_t i = 1; i < objects.size(); ++i) {
                if (shown == nullptr) {
                    getMessagingSystem().assertionFailed(kMaterialPanelSource, __LINE__, -1, "mainObj != NULL");
                } else if (objects[i] == nullptr) {
                    getMessagingSystem().assertionFailed(kMaterialPanelSource, __LINE__, -1, "*iter != NULL");
                } else {
                    shown->mergeMaterialsWith(mPlanDefaults, *objects[i]);
                }
            }
        }
    }
    if (mDisabled) {
        enableItems(false, false);
        return page;
    }
    if (!mTree) {
        mTree = std::make_unique<materialTreeItem>(getOwner(), kTreeItem);
        mTree->setSelectionListener([this] {
            showMaterialLabel();
            paint();
        });
    }
    mTree->setObject(mDialog->getMaterialObject());
    mTreeStale = false;
    showMaterialLabel();
    return page;
}

void MaterialPanel::pageActivated()
{
    if (mTree && mTreeStale) {
        mTree->setObject(mDialog->getMaterialObject());
        mTreeStale = false;
        showMaterialLabel();
    }
}

void MaterialPanel::enableItems(bool buttons, bool tree)
{
    setItemEnabled(kTreeItem, tree);
    for (const int32_t item : {kColorSample, kTextureSample, kNameLabel, kSelectButton}) {
        setItemEnabled(item, buttons);
    }
}

const matDesc* MaterialPanel::partMaterial(lobject& object, int32_t part) const
{
    int16_t number = object.getMaterialNumber(part);
    if (number < 0 && number != kNoMaterialNumber) {
        number = object.getDefaultMaterialNumber(part);
    } else if (mObjectStoreMode) {
        const MaterialObject* store = object.getMaterialObject();
        return store != nullptr ? store->getPartMaterial(store->findMaterialIndex(part)) : nullptr;
    }
    return mPlanDefaults != nullptr ? mPlanDefaults->getDefaultMatDesc(number) : nullptr;
}

std::string MaterialPanel::defaultLabel(const lobject& object, int32_t part, int16_t number) const
{
    const std::string prefix = loadResourceString(kDefaultText);
    if (const matDesc* own = getOwnDefaultMaterial(object, part)) {
        return prefix + ": " + own->getName();
    }
    const int16_t defaultNumber = object.getDefaultMaterialNumber(part);
    const matDesc* material = mPlanDefaults != nullptr ? mPlanDefaults->getDefaultMatDesc(defaultNumber) : nullptr;
    if (material == nullptr) {
        return prefix + ": " +
               loadResourceString(defaultNumber == kNoMaterialNumber ? kNoMaterialText : kNotSetText);
    }
    // Numbers -1 to -42 name the kind whose default the part takes.
    const int kind = number == -32766 ? 0 : std::abs(static_cast<int>(number));
    if (number >= -32766 && kind < kKindNameCount) {
        return prefix + " " + kindName(kind) + ": " + material->getName();
    }
    return prefix + ": " + material->getName();
}

void MaterialPanel::showMaterialLabel()
{
    int32_t part = 0;
    lobject* object = mTree ? mTree->getSelectedPart(part) : nullptr;
    if (object == nullptr) {
        getOwner()->setItemString(kNameLabel, loadResourceString(kNoMaterialText), getPage());
        enableItems(false, true);
        return;
    }
    const int16_t number = object->getMaterialNumber(part);
    std::string label;
    if (number == kNoChangeNumber) {
        label = loadResourceString(kNoChangeText);
    } else if (number == kNoMaterialNumber) {
        label = loadResourceString(kNoMaterialText);
    } else if (const matDesc* material = number >= 0 ? partMaterial(*object, part) : nullptr) {
        label = material->getName();
    } else {
        label = defaultLabel(*object, part, number);
    }
    getOwner()->setItemString(kNameLabel, label, getPage());
}

void MaterialPanel::paint()
{
    int32_t part = 0;
    lobject* object = mTree ? mTree->getSelectedPart(part) : nullptr;
    if (object == nullptr) {
        return;
    }
    const bool locked = isMaterialLocked(*object) && isPartMaterialLocked(*object, part);
    enableItems(!locked, true);
    const matDesc* material = partMaterial(*object, part);
    const bool textured = material != nullptr && !const_cast<matDesc*>(material)->getTexturePath().empty();
    const int32_t shown = textured ? kTextureSample : kColorSample;
    setItemVisible(textured ? kColorSample : kTextureSample, false);
    setItemVisible(shown, true);
    getOwner()->drawMaterialSample(shown, material, getPage());
}

int MaterialPanel::onCommand(int32_t itemId, uint32_t command, wxWindow*)
{
    if (itemId != kColorSample && itemId != kTextureSample && itemId != kSelectButton) {
        return 0;
    }
    if (static_cast<uint16_t>(command >> 16) == kNotifyClicked) {
        chooseMaterial();
    }
    return 1;
}

void MaterialPanel::chooseMaterial()
{
    int32_t part = 0;
    lobject* object = mTree ? mTree->getSelectedPart(part) : nullptr;
    if (object == nullptr) {
        return;
    }
    if (mSelectMode != 0) {
        mSelectMode = hidesUseDefaultMaterial(*object) ? 2 : 1;
    }
    MaterialObject* store = object->getMaterialObject();
    if (mObjectStoreMode && store == nullptr) {
        return;
    }
    std::shared_ptr<matDesc> chosen;
    int16_t number = kNoChangeNumber;
    chooseLibraryMaterial(chosen, getOwner(), &number, mSelectMode, partMaterial(*object, part));
    if (number != kNoChangeNumber) {
        object->setMaterialNumber(part, number);
        if (mObjectStoreMode) {
            store->removePartMaterial(part);
        }
    } else if (chosen) {
        if (mObjectStoreMode) {
            // The store keeps its own copy, keyed by the part.
            matDesc kept(*chosen);
            kept.setNumber(static_cast<int16_t>(part));
            object->setMaterialNumber(part, static_cast<int16_t>(part));
            store->setPartMaterial(kept);
        } else if (mPlanDefaults != nullptr && getOwner()->getPlanPtr() != nullptr) {
            object->setMaterialNumber(part, mPlanDefaults->findOrAddMaterial(*chosen));
        }
    } else {
        return;
    }
    showMaterialLabel();
    paint();
    getOwner()->drawObjectPreview(getPage());
}

void MaterialPanel::apply()
{
    lobject* shown = mDialog->getMaterialObject();
    if (mDisabled || shown == nullptr) {
        return;
    }
    for (lobject* object : mEdited) {
        object->copyMaterialsFrom(mPlanDefaults, *shown);
    }
}
