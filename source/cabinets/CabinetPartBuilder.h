#pragma once
// The cabinet 3D builder's share of a floor build: before the floor's objects
// build their faces it sets up, in the floor's model, a table of the 3D parts
// of the floor's cabinets, which the cabinets read while they build; the
// model empties the table when the build ends.
#include <memory>

#include "model/SmartID.h"

class cabinet;
class plan3D;

// The 3D parts of one cabinet.
class CabinetPart3D {
public:
    virtual ~CabinetPart3D() = default;
};

// One entry of a model's table: the parts, a reference to the cabinet in its
// document, and the cabinet itself.
struct CabinetPartRecord {
    std::shared_ptr<CabinetPart3D> part;
    SmartIDPtr<ManagedObject> reference;
    cabinet* owner = nullptr;
};

class CabinetPartBuilder {
public:
    // Fills the model's table before the build; cabinets make no 3D parts
    // of their own yet, so it adds none.
    static void prepare(plan3D& model);
};
