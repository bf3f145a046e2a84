#pragma once
// The layer page of object dialogs. It offers no page on this platform yet:
// isAvailable answers false, so the dialog drops it at once.
#include <string>

#include "dialogs/dialogPanel.h"

class LayerObject;

class LayerPanel : public dialogPanel {
public:
    using dialogPanel::dialogPanel;

    int getTemplateId() const override { return 1248; }
    virtual bool isAvailable() const { return false; }
    // Selects a layer on the page.
    virtual void setLayer(LayerObject* layer) { mLayer = layer; }
    LayerObject* getLayer() const { return mLayer; }

private:
    LayerObject* mLayer = nullptr;
};
