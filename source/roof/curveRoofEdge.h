#pragma once
// The curved edge of a roof plane on one layer surface: where a curved
// plane meets a neighbour, the line they share is a curve in plan. The
// plane keeps its straight edge, and the edge's record holds, per layer, an
// open polyline that follows the curve, with the two points where it is cut
// against the neighbouring edges.
#include <array>
#include <cstdint>

#include "cad/polyLine.h"
#include "foundation/Location2.h"

class roofEd;

class curveRoofEdge : public polyLine {
public:
    static constexpr const char* kClassName = "curveRoofEdge";
    static constexpr int16_t kWhich = 273;

    curveRoofEdge() = default;
    // The polyline, the cut points and edges; a copy names no edge record
    // until one takes it.
    curveRoofEdge(const curveRoofEdge& other);
    curveRoofEdge& operator=(const curveRoofEdge&) = delete;

    VISITABLE_AS(curveRoofEdge, polyLine)
    int16_t which() const override { return kWhich; }
    int16_t getRecordType() const override { return kWhich; }
    lobject* clone() const override { return new curveRoofEdge(*this); }
    bool isAttached() const override { return false; }
    bool canFill(const edit&) const override { return false; }

    // The polyline, then the cut points and the cut edges. A cut edge read
    // beyond the curve's edges reads as not cut.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // The cut points go with the polyline.
    void move(const Location3& offset) override;
    void transform(const ::transform& matrix) override;
    void mirror(const pvector& axis) override;

    // end 0 the cut at the curve's start side, any other its end side.
    const Location2& getCutPoint(int end) const { return mCutPoints[end == 0 ? 0 : 1]; }
    void setCutPoint(int end, const Location2& point) { mCutPoints[end == 0 ? 0 : 1] = point; }
    // The curve's own edge holding the cut point; -1 not cut.
    int32_t getCutEdge(int end) const { return mCutEdges[end == 0 ? 0 : 1]; }
    void setCutEdge(int end, int32_t edge) { mCutEdges[end == 0 ? 0 : 1] = edge; }
    // Both ends are cut.
    bool isComplete() const { return mCutEdges[0] >= 0 && mCutEdges[1] >= 0; }
    // Cuts the end at the point's projection onto the curve's nearest edge.
    void setCutFromPoint(int end, const Location2& point);

    // The edge record that holds this curved edge; null for none.
    roofEd* getEdgeRecord() const { return mEdgeRecord; }
    void setEdgeRecord(roofEd* record) { mEdgeRecord = record; }

private:
    std::array<Location2, 2> mCutPoints{};
    std::array<int32_t, 2> mCutEdges{-1, -1};
    roofEd* mEdgeRecord = nullptr;
};
