#pragma once
// Callouts with a value.
#include <cstddef>

#include "model/PendingObject.h"
#include "text/calloutBase.h"

class specCallout : public PendingObject<specCallout, "specCallout", 67, 67, calloutBase> {
public:
    // The marker shape of a callout with a value.
    static constexpr int16_t kShape = 20;

    specCallout(Document*, std::nullptr_t) { setShape(kShape); }

    // The value the callout stands for (an elevation for elevation points;
    // model units); 0 for a new callout.
    double getValue() const { return mValue; }
    void setValue(double value) { mValue = value; }

private:
    double mValue = 0.0;
};
