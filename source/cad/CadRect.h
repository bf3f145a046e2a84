#pragma once
// CAD rectangles.
#include "cad/BoxInterface.h"
#include "model/TypedObject.h"

class CadRect : public TypedObject<CadRect, "CadRect", 33, 33, BoxInterface> {
public:
    // The copy that edits reshape while a gesture runs.
    lobject* clone() const override { return new CadRect(*this); }
    // With the loop pattern set, the rectangle is drawn as a row of loops
    // along its axis in place of its fill and outline.
    void drawObject(drawingContext& context) override;

    // A rectangle has no data beyond its box. Records that earlier builds
    // wrote without data keep the defaults.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
};
