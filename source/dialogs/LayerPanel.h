#pragma once
// The layer page of object dialogs: the layer the edited objects lie on,
// chosen from the layers of the view's current set, and whether they follow
// the default layer of their types. Layers that differ show "No Change".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"
#include "model/LayerID.h"

class LayerObject;
class layerSet;
class modalDialog;

// A combo box of the layers of one layer set: each entry's text is a layer
// name and its number the layer id.
class PropertyControlLayerCombo : public PropertyControlStringComboBox {
public:
    void setLayerSet(std::shared_ptr<layerSet> set) { mLayerSet = std::move(set); }
    const std::shared_ptr<layerSet>& getLayerSet() const { return mLayerSet; }
    // Lists the set's layers that the layer lists do not leave out, in id
    // order, after the merged values are in.
    void fill();

private:
    std::shared_ptr<layerSet> mLayerSet;
};

class LayerPanel : public dialogPanel {
public:
    static constexpr int32_t kLayerCombo = 9310;
    static constexpr int32_t kLayerLabel = 9311;
    static constexpr int32_t kDefineButton = 9312;
    static constexpr int32_t kUseDefault = 9323;

    // The objects of an object dialog owner; none for other owners.
    explicit LayerPanel(modalDialog* owner);

    int getTemplateId() const override { return 1248; }
    const std::string& getTitle() const override { return mTitle; }
    // Offered when there are objects to edit.
    virtual bool isAvailable() const { return !mEdited.empty(); }

    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    // The edited objects take the chosen layer, or their types' default
    // layers when the box is ticked; values left at "No Change" stay.
    void apply() override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;

    // Binds and fills the controls from the edited objects.
    void dataToControls();
    // Enables or disables the page's controls.
    void enable(bool enabled);
    // With the box ticked, the combo shows the layer each object would lie
    // on with the layer in place of its type's default, and the dialog hears
    // of the new value.
    void setLayer(LayerID layer);

    const std::vector<LayerObject*>& getEdited() const { return mEdited; }

    PropertyControlLayerCombo layer;
    PropertyControl<bool> useDefault{kPlain, false, true};

private:
    void tellOwner();

    std::vector<LayerObject*> mEdited;
    std::string mTitle;
    bool mEnabled = true;
};
