#pragma once
// What the fireplace specification pages do, apart from their windows:
// the values they show for the selected fireplaces (a value the fireplaces
// do not share shows as "No Change"), the live changes on a working copy
// of the first fireplace with the limits each value keeps to the others,
// and OK, which writes every value shown into every selected fireplace.
#include <cstdint>
#include <optional>
#include <vector>

#include "shape/firePlace.h"

class FireplaceSettings {
public:
    // A value of a page; empty for "No Change".
    using Value = std::optional<int16_t>;

    // The firePlace parts of the selected fireplaces, in selection order;
    // never empty. Not owned. The unit system decides the depth margins.
    FireplaceSettings(std::vector<firePlace*> fireplaces, bool metric);

    const firePlace& getWorking() const { return mWorking; }

    // --- "General" -----------------------------------------------------------------------
    Value getHeight() const { return mHeight; }
    Value getWidth() const { return mWidth; }
    // The whole depth: the masonry behind the firebox and the firebox.
    Value getDepth() const { return mDepth; }
    Value getHearthDepth() const { return mHearthDepth; }
    Value getHearthHeight() const { return mHearthHeight; }
    // --- "Firebox" -----------------------------------------------------------------------
    Value getFireboxHeight() const { return mFireboxHeight; }
    Value getFireboxWidth() const { return mFireboxWidth; }
    Value getFireboxDepth() const { return mFireboxDepth; }
    // The firebox's distance from the middle, and its side (set: right).
    Value getDistance() const { return mDistance; }
    std::optional<bool> isRight() const { return mRight; }
    std::optional<bool> hasNoFirebox() const { return mNoFirebox; }

    // Live changes: each takes the value into the working copy within what
    // the copy's other sizes allow and answers the value taken, which the
    // page shows from then on.
    int16_t setHeight(int16_t value);
    int16_t setWidth(int16_t value);
    int16_t setDepth(int16_t value);
    int16_t setHearthDepth(int16_t value);
    int16_t setHearthHeight(int16_t value);
    int16_t setFireboxHeight(int16_t value);
    int16_t setFireboxWidth(int16_t value);
    int16_t setFireboxDepth(int16_t value);
    int16_t setDistance(int16_t value);
    void setRight(bool right);
    void setNoFirebox(bool noFirebox);

    // OK: every value shown goes into every selected fireplace, the
    // "General" page's first, then the "Firebox" page's. Each fireplace
    // ends as deep as the Depth shown, with its own firebox depth when the
    // Firebox page shows "No Change" for it.
    void apply();

private:
    std::vector<firePlace*> mFireplaces;
    firePlace mWorking;
    int16_t mDepthMargin;
    Value mHeight;
    Value mWidth;
    Value mDepth;
    Value mHearthDepth;
    Value mHearthHeight;
    Value mFireboxHeight;
    Value mFireboxWidth;
    Value mFireboxDepth;
    Value mDistance;
    std::optional<bool> mRight;
    std::optional<bool> mNoFirebox;
};
