#pragma once
// Hatch-only openings: a stretch of a wall drawn with a fill of its own. A
// hatch is placed, moved and resized along its wall like an opening but cuts
// no hole; hatches of one wall never overlap, and one dragged onto its
// neighbour takes the neighbour's stretch in.
#include <vector>

#include "model/TypedObject.h"
#include "model/fillStyle.h"
#include "openings/opening.h"

class whatch : public TypedObject<whatch, "whatch", 28, 28, opening>, public FillInterface {
public:
    // The fill type a hatch made in a wall starts with.
    static constexpr int16_t kNewHatchFill = 5;
    // The room kept between a new hatch and the hatches beside it.
    static constexpr double kNewHatchGap = 6.0;

    explicit whatch(Document*) {}
    // A hatch made in the wall at the distance: it fills the stretch that
    // the wall's other hatches leave free around it (less the gap to each),
    // centred in it; a stretch of half a foot or less leaves it at the
    // distance with no width. The wall does not list it yet.
    whatch(Document* document, Wall* wall, double position);

    lobject* clone() const override { return new whatch(*this); }
    int32_t getTypeNameStringId() const override { return 6028; }
    void getTypeLayerId(LayerID& id) const override { id = LayerID(-15); }

    // A hatch only changes how its stretch of the wall is drawn in plan: it
    // cuts no hole and adds no faces.
    void buildSideFaces(plan3D&, int16_t) override {}

    const fillStyle& getFill() const override { return mFill; }
    void setFill(const fillStyle& fill) override { mFill = fill; }
    FillInterface* getFillInterface() { return this; }

    // The wall hatch dialog (fill and layer) for the selection; 0 without
    // it while another dialog is up.
    int32_t openDialog(edit& context) override;
    // Only the width changes (two fine units at least); nothing is rebuilt.
    void changeWidth(double width) override;
    // The wall's layers filled between the hatch's ends with its fill, in
    // the fill's colour (the layer's when the fill follows the layer).
    void drawObject(drawingContext& context) override;
    // The rectangle about the hatch reaching a wall thickness beyond each
    // end and half of it to each side; a curved wall's own box.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // A pick inside the stretch of another opening of the wall (platform
    // openings aside) belongs to that opening, never to the hatch.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // A jamb dragged onto a neighbour takes it in (see mergeWithNeighbours).
    int32_t offsetEdge(int32_t edge, double distance, edit* context = nullptr) override;

    // After a drag: a start before the stretch the hatches leave free takes
    // in the previous hatch (deleted from the plan), or is trimmed to the
    // wall's start; an end beyond it the next hatch, or the wall's end.
    // True when a neighbour was taken in.
    bool mergeWithNeighbours();

    // The fill type, spacing, angle and colour.
    GenPropList* getGenericPropertyList(edit& controller) override;
    void getGenericPropertyValue(int32_t index, GenProp& value) const override;
    void setGenericPropertyValue(int32_t index, const GenProp& value) override;

    // Hatches add no rows of their own to the materials list.
    void addMaterialListItems(matList&) override {}
    using opening::addMaterialListItems;

    // The record: the opening part, then the fill. Records of earlier builds
    // of this program that wrote nothing read nothing; older layouts hold a
    // colour (or a colour number in the casing material) instead of the
    // fill, whose type was the option byte.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    fillStyle mFill;
};
