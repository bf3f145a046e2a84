#pragma once
// The electrical list of plan files from 1093 to 1318: read into the plan
// being read, never written.
#include "model/PendingObject.h"

class ElectricalCollection : public PendingObject<ElectricalCollection, "ElectricalCollection", 278> {
public:
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
};
