#include "dialogs/LayerPanel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "dialogs/attributesDlg.h"
#include "dialogs/modalDialog.h"
#include "model/LayerObject.h"
#include "dialogs/LayersDialog.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "model/lobject.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

constexpr int kPageTitle = 6445; // "Layer"

// The layer an object lies on when it follows its type's default layer,
// with the given layer (unless -55) in place of that default.
LayerID layerWithDefault(const LayerObject& object, LayerID typeDefault)
{
    if (typeDefault != kTypeDefaultLayer) {
        return typeDefault;
    }
    LayerID typeLayer;
    object.getLayerSource().getTypeLayerId(typeLayer);
    return typeLayer;
}

bool liesOnTypeDefault(const LayerObject& object)
{
    return object.getEffectiveLayerId() == layerWithDefault(object, LayerID(kTypeDefaultLayer));
}

} // namespace

// --- The combo box ---------------------------------------------------------------

void PropertyControlLayerCombo::fill()
{
    std::vector<std::pair<std::string, long>> entries;
    if (mLayerSet) {
        for (const auto& [id, spec] : mLayerSet->getSpecs()) {
            if (spec && !spec->isHiddenFromLists()) {
                entries.emplace_back(spec->getName(), static_cast<long>(id.value()));
            }
        }
    }
    setItems(entries);
}

// --- The page ----------------------------------------------------------------------

LayerPanel::LayerPanel(modalDialog* owner) : dialogPanel(owner), mTitle(loadResourceString(kPageTitle))
{
    if (auto* dialog = dynamic_cast<attributesDlg*>(owner)) {
        for (lobject* object : dialog->getObjects()) {
            if (object != nullptr) {
                mEdited.push_back(object);
            }
        }
    }
}

void LayerPanel::buildPage(wxWindow* page)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(page, kLayerLabel, "Layer:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 6);
    auto* combo = new wxChoice(page, kLayerCombo, wxDefaultPosition, page->FromDIP(wxSize(220, -1)));
    row->Add(combo, 1, wxALL, 6);
    row->Add(new wxButton(page, kDefineButton, "Define..."), 0, wxALL, 6);
    column->Add(row, 0, wxEXPAND);
    column->Add(new wxCheckBox(page, kUseDefault, "Use Default Layer", wxDefaultPosition, wxDefaultSize, wxCHK_3STATE),
                0, wxALL, 6);
    page->SetSizer(column);
}

int LayerPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    dataToControls();
    return page;
}

void LayerPanel::dataToControls()
{
    modalDialog* owner = getOwner();
    if (owner == nullptr) {
        return;
    }
    TovelView* view = getView();
    layer.setLayerSet(view != nullptr ? view->getLayerSet() : staticDefaultMainGroup().getLayerSet());
    layer.reset();
    useDefault.reset();
    layer.attach(owner, kLayerCombo);
    useDefault.attach(owner, kUseDefault);
    for (const LayerObject* object : mEdited) {
        useDefault.mergeValue(liesOnTypeDefault(*object));
        layer.mergeValue(static_cast<long>(object->getEffectiveLayerId().value()));
    }
    if (layer.hasValue()) {
        layer.fill();
        if (!layer.isNoChange()) {
            layer.setValue(layer.getStoredValue());
        }
    }
    enable(mEnabled);
}

void LayerPanel::enable(bool enabled)
{
    mEnabled = enabled;
    for (const int32_t item : {kLayerCombo, kUseDefault, kLayerLabel, kDefineButton}) {
        setItemEnabled(item, enabled);
    }
}

void LayerPanel::setLayer(LayerID typeDefault)
{
    if (useDefault.isNoChange() || !useDefault.getValue()) {
        return;
    }
    layer.reset();
    for (const LayerObject* object : mEdited) {
        layer.mergeValue(static_cast<long>(layerWithDefault(*object, typeDefault).value()));
    }
    if (layer.hasValue()) {
        layer.fill();
        if (!layer.isNoChange()) {
            layer.setValue(layer.getStoredValue());
        }
    }
    tellOwner();
}

void LayerPanel::tellOwner()
{
    if (layer.isNoChange()) {
        return;
    }
    if (auto* dialog = dynamic_cast<attributesDlg*>(getOwner())) {
        dialog->layerChanged(LayerID(static_cast<int32_t>(layer.getValue())));
    }
}

int LayerPanel::onCommand(int32_t itemId, uint32_t, wxWindow*)
{
    switch (itemId) {
    case kLayerCombo:
        // A layer of its own: the objects no longer follow their defaults.
        if (!layer.isNoChange()) {
            useDefault.reset();
            useDefault.mergeValue(false);
            tellOwner();
        }
        break;
    case kUseDefault:
        if (!useDefault.isNoChange() && useDefault.getValue()) {
            setLayer(LayerID(kTypeDefaultLayer));
        }
        break;
    case kDefineButton:
        // The layers are defined in Display Options; the list shows them
        // afterwards, keeping the choice.
        if (TovelView* view = getView()) {
            layerGroup& group = view->getLayerGroup();
            std::string name = group.getCurrentSetName();
            if (openDisplayOptions(*view, getOwner(), group, name)) {
                const bool differ = layer.isNoChange();
                const long chosen = differ ? -1 : layer.getValue();
                layer.setLayerSet(view->getLayerSet());
                layer.fill();
                if (!differ) {
                    layer.setValue(chosen);
                }
            }
        }
        break;
    default:
        break;
    }
    return 1;
}

void LayerPanel::apply()
{
    const bool toDefault = !useDefault.isNoChange() && useDefault.getValue();
    const bool chosen = !layer.isNoChange();
    const LayerID value = chosen ? LayerID(static_cast<int32_t>(layer.getValue())) : LayerID(kTypeDefaultLayer);
    for (LayerObject* object : mEdited) {
        if (toDefault) {
            object->assignLayerId(layerWithDefault(*object, LayerID(kTypeDefaultLayer)));
        } else if (chosen) {
            object->assignLayerId(value);
        }
    }
}
