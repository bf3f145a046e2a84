#pragma once
// The electrical list of plan files from 1093 to 1318: read into the plan
// being read, never written.
#include "model/TypedObject.h"

class ElectricalCollection : public TypedObject<ElectricalCollection, "ElectricalCollection", 278> {
public:
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
};
