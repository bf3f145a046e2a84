#pragma once
// The font and layer page of text dialogs: a layer page with fonts. Its font
// part is not built yet, so it is not offered and the dialog drops it.
#include "dialogs/LayerPanel.h"

class FontLayerPanel : public LayerPanel {
public:
    using LayerPanel::LayerPanel;

    int getTemplateId() const override { return 1249; }
    bool isAvailable() const override { return false; }
};
