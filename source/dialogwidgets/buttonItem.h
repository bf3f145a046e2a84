#pragma once
// The base of the dialog's buttons that act on their own: the release of the
// left button over the button is theirs to handle.
#include <cstdint>

#include "dialogs/windowItem.h"

class buttonItem : public windowItem {
public:
    buttonItem(modalDialog* dialog, int32_t itemId) : windowItem(dialog, itemId) { create(); }

    void onButtonUp(uint32_t flags, int32_t x, int32_t y, int zero) override = 0;
};
