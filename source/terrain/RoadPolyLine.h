#pragma once
// The outline a road is drawn and edited by: built from the road's centre
// line, half the road's width to either side of it, and closed across its
// ends.
#include <cstdint>
#include <memory>

#include "cad/polyLine.h"
#include "model/Visitor.h"

namespace TerrainSpace {

class RoadPolyLine : public polyLineS2 {
public:
    VISITABLE_AS(RoadPolyLine, polyLineS2)

    RoadPolyLine();
    // A copy owns a copy of the centre line.
    RoadPolyLine(const RoadPolyLine& other);
    RoadPolyLine& operator=(const RoadPolyLine&) = delete;
    ~RoadPolyLine() override;
    lobject* clone() const override { return new RoadPolyLine(*this); }

    // The open polyline along the road's middle.
    polyLine& getCentreLine() { return *mCentre; }
    const polyLine& getCentreLine() const { return *mCentre; }
    // The width across the road; a width of 0 or less becomes 1, so that a
    // road never collapses onto its centre line.
    double getWidth() const { return mWidth; }
    void setWidth(double width);
    // Bit 0: the road is edited by its outline rather than its centre line.
    bool isEditedByOutline() const { return (mOutlineFlags & kEditByOutline) != 0; }
    void setEditedByOutline(bool on);
    // The outline from the centre line: the left side forward, the right
    // side back, each side's edges meeting where their lines cross.
    void rebuildEdges();

private:
    static constexpr uint8_t kEditByOutline = 0x01;

    std::unique_ptr<polyLine> mCentre;
    double mWidth = 1.0;
    uint8_t mOutlineFlags = 0;
};

} // namespace TerrainSpace
