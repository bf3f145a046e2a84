#pragma once
// The label settings of an opening: the kind and text of labelInfo, with
// the shown state kept as a bit of the opening's flag word rather than a
// field of its own.
#include <cstdint>

#include "text/labelInfo.h"

class opening;

class openingLabelInfo : public labelInfo {
public:
    // The flag word bit that hides the opening's label.
    static constexpr uint32_t kLabelHiddenBit = 0x4000000;

    // Read from the opening's flag word; a record that is not part of an
    // opening is reported and answers shown.
    bool isShown() const override;
    // Clears the bit to show the label, sets it to hide it; a record that is
    // not part of an opening is reported and changes nothing.
    void setShown(bool shown) override;

private:
    const opening* owningOpening() const;
};
