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

    // The stream of the newest layout: the object part, the anchor point,
    // the marker shape and the value. A stream of an older layout is stepped
    // over as a kind this program cannot read yet; an empty record (written
    // before callouts stored their data) reads nothing. A cut stream, or an
    // anchor or value that is not a finite number, is refused with a stream
    // error and leaves the callout's own fields as they were; a shape that
    // is no callout-with-a-value shape reads as the plain one.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    double mValue = 0.0;
};
