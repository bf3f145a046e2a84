#pragma once
// Plan footprints: a polyline of a plan's picture that shows another floor of
// the document inside it, placed by its transform. Footprints of one picture
// with the same group number move together.
#include <cstdint>

#include "cad/polyLine.h"
#include "foundation/pvector.h"
#include "foundation/transform.h"

class plan;

class footPrint : public polyLine {
public:
    static constexpr int16_t kType = 42;
    static constexpr int32_t kNameId = 6042;

    footPrint() = default;
    footPrint(const footPrint&) = default;

    VISITABLE_AS(footPrint, polyLine)
    lobject* clone() const override { return new footPrint(*this); }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return kNameId; }
    int32_t getTypeNameStringId2() const override { return kNameId; }
    // No dialog of its own; a footprint is not scaled and not filled.
    int32_t openDialog(edit&) override { return 0; }
    void scale(const Location2&, double, double) override {}
    bool canFill(const edit&) const override { return false; }

    // The polyline's layout, then the reference, floor, group, transform
    // and the display switches; files of every version are read.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The polyline's update, then the group follows.
    int32_t update(int32_t flags) override;
    using polyLine::update;

    // The transform becomes the motion from the reference onto the first
    // edge, and every footprint of the group in the picture follows it.
    void moveGroup();
    // Moves this footprint by the new transform after its old one is undone.
    void applyGroupMotion(const ::transform& placement);

    // The outline when asked (or in single colour), then the shown floor
    // through the transform. While a floor is drawn for a footprint, the
    // footprints inside it draw their outline only: a floor may show itself.
    void drawObject(drawingContext& context) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;

    const pvector& getReference() const { return mReference; }
    void setReference(const pvector& reference) { mReference = reference; }
    int16_t getFloorIndex() const { return mFloorIndex; }
    void setFloorIndex(int16_t index) { mFloorIndex = index; }
    int16_t getGroup() const { return mGroup; }
    void setGroup(int16_t group) { mGroup = group; }
    const ::transform& getPlacement() const { return mTransform; }
    void setPlacement(const ::transform& placement) { mTransform = placement; }
    plan* getSourcePlan() const { return mSourcePlan; }
    bool getShowFloor() const { return mShowFloor != 0; }
    void setShowFloor(bool on) { mShowFloor = on ? 1 : 0; }
    bool getShowOutline() const { return mShowOutline != 0; }
    void setShowOutline(bool on) { mShowOutline = on ? 1 : 0; }
    bool getFloorEnabled() const { return mFloorEnabled != 0; }
    void setFloorEnabled(bool on) { mFloorEnabled = on ? 1 : 0; }
    bool getReducedLayers() const { return mReducedLayers != 0; }
    void setReducedLayers(bool on) { mReducedLayers = on ? 1 : 0; }

private:
    pvector mReference;
    int16_t mFloorIndex = -1;
    int16_t mGroup = -1;
    ::transform mTransform;
    plan* mSourcePlan = nullptr;
    uint8_t mShowFloor = 0;
    uint8_t mShowOutline = 0;
    uint8_t mFloorEnabled = 1;
    uint8_t mReducedLayers = 0;
};
