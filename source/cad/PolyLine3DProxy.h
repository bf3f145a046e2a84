#pragma once
// A 3D polyline seen as a 2D polyline in an edit plane, so that the
// ordinary polyline tools can edit it: each edge is a segment in plane
// coordinates, and the depth of both of its ends along the plane's normal
// is kept beside it. PolyLine3DProxyConst only shows the source;
// PolyLine3DProxy writes its edges back into the source's segments when it
// is destroyed, exactly once.
#include <cstdint>
#include <vector>

#include "cad/PolyLine3DObject.h"
#include "cad/polyLine.h"
#include "foundation/transform3.h"
#include "shape/Surface.h"

class Polyline3DEditSurfaceData;

class PolyLine3DProxyConst : public polyLine {
public:
    // The plane of the segment's edit (-1: the first segment); a source
    // without segments gives the plan's own plane.
    PolyLine3DProxyConst(PolyLine3DObject& source, int32_t segmentIndex, const Location3& viewDirection = {0, 0, 1});
    PolyLine3DProxyConst(PolyLine3DObject& source, const PolyLine3DEditPlane& plane);
    // The plane of the segment the surface data names.
    PolyLine3DProxyConst(PolyLine3DObject& source, const Polyline3DEditSurfaceData& surface);
    // The plane of an edit surface: its origin, its u and v axes.
    PolyLine3DProxyConst(PolyLine3DObject& source, const Surface& surface);
    ~PolyLine3DProxyConst() override;
    PolyLine3DProxyConst(const PolyLine3DProxyConst&) = delete;
    PolyLine3DProxyConst& operator=(const PolyLine3DProxyConst&) = delete;

    // A new edge takes the depths of the ends it meets: between two edges
    // the end depth of the one before and the start depth of the one after;
    // at the start of an open proxy the first depth twice, at its end the
    // last depth twice; a closed proxy wraps round.
    int32_t insertEdge(Line* edge, int32_t index) override;
    // Every edge is offered whatever the surface: the proxy is the surface.
    int32_t numEdgesOnSurface(const FindInfoData*) const override { return numEdges(); }
    bool isMember() const override { return true; }
    bool isSelectable() const override { return false; }
    bool isAttached() const override { return false; }
    bool canFill(const edit&) const override { return false; }
    bool canBeRelativeReferenceOwner() const override { return false; }

    const std::vector<double>& getDepths() const { return mDepths; }
    const transform3& getPlanTransform() const { return mPlanTransform; }
    PolyLine3DObject& getSource() const { return mSource; }

protected:
    PolyLine3DObject& mSource;
    transform3 mPlanTransform;
    std::vector<double> mDepths;

private:
    void build(const PolyLine3DEditPlane& plane);
};

class PolyLine3DProxy : public PolyLine3DProxyConst {
public:
    using PolyLine3DProxyConst::PolyLine3DProxyConst;
    // Writes the edges back into the source.
    ~PolyLine3DProxy() override;
};

// The edit plane as the edit framework's surface, and back (the axes made
// unit and square, v kept in the plane of u and v).
Surface toSurface(const PolyLine3DEditPlane& plane);
PolyLine3DEditPlane toEditPlane(const Surface& surface);
// The world-to-plane transform: (P - O) . X, (P - O) . Y, (P - O) . N.
transform3 makeEditPlaneTransform(const PolyLine3DEditPlane& plane);
// Empties the polyline and fills it with the path's segments seen through
// the transform (lines and arcs with the attributes' CAD part, invisible
// segments marked with line flag 0), the depths of their ends beside them.
void fillPolyLineFromPath(polyLine& out, std::vector<double>& depths, const PolyLine3DPath& path,
                          const transform3& toPlane, const CADObject& attributes);
// The path the edges make back in space (the inverse transform, the
// depths, each segment starting from the old one at its index).
void writeBackPath(const polyLine& edges, const std::vector<double>& depths, const transform3& toPlane,
                   PolyLine3DPath& path);
