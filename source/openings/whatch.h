#pragma once
// Hatch-only openings: a stretch of a wall drawn with a fill of its own.
#include "model/PendingObject.h"
#include "model/fillStyle.h"
#include "openings/opening.h"

class whatch : public PendingObject<whatch, "whatch", 28, 28, opening>, public FillInterface {
public:
    explicit whatch(Document*) {}

    lobject* clone() const override { return new whatch(*this); }
    int32_t getTypeNameStringId() const override { return 6028; }
    void getTypeLayerId(LayerID& id) const override { id = LayerID(-15); }

    // A hatch only changes how its stretch of the wall is drawn in plan: it
    // cuts no hole and adds no faces.
    void buildSideFaces(plan3D&, int16_t) override {}

    const fillStyle& getFill() const override { return mFill; }
    void setFill(const fillStyle& fill) override { mFill = fill; }
    FillInterface* getFillInterface() { return this; }

    // The record: the opening part, then the fill. Records of earlier builds
    // that wrote nothing read nothing.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    fillStyle mFill;
};
