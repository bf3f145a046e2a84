#pragma once
// The font and layer page of text dialogs: a layer page with fonts. Like the
// layer page it is not offered yet, and the dialog drops it.
#include "model/LayerPanel.h"

class FontLayerPanel : public LayerPanel {
public:
    using LayerPanel::LayerPanel;

    int getTemplateId() const override { return 1249; }
};
