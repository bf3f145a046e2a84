#pragma once
// The truss framing settings of a document. Its settings and their stored
// form come with the roof framing code; until then it stores nothing.
#include "model/PendingObject.h"

class trussFrameSpec : public PendingObject<trussFrameSpec, "trussFrameSpec", 228> {
public:
    // Read in place inside the plan defaults (no record of its own): nothing.
    baseIOStream& read(baseIOStream& stream) override { return stream; }
};
