#pragma once
// Where two surfaces meet, as plan polylines of straight edges in the plan
// coordinates of the first surface (and on request of the second), sampled
// with the finer of the two surfaces' angular deflections. Parts of the
// meeting curve outside either surface's bounds break the polylines; pieces
// whose ends meet are joined again. The result may be limited to the
// stretch between two 3D points, traced from the first towards the second
// (the shorter way round a closed curve). Kernel failures pass to the
// caller.
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>

#include <memory>
#include <vector>

#include "foundation/Location3.h"
#include "shape/CurvedFaceMesher.h"

class Line;
class Surface;
class polyLineS;

class SurfaceIntersector {
public:
    SurfaceIntersector(const Surface& surface1, const Surface& surface2);
    ~SurfaceIntersector();

    void setLimits(const Location3& a, const Location3& b);
    void setBuildSecond() { mBuildSecond = true; }
    void run();

    const std::vector<std::shared_ptr<polyLineS>>& getResults1() const { return mResults1; }
    const std::vector<std::shared_ptr<polyLineS>>& getResults2() const { return mResults2; }

    // The candidate whose ends lie nearest the plan line's ends, reversed
    // in place when it runs against the line; null for no candidates.
    static polyLineS* pickClosestPolyline(const Line& line, const std::vector<std::shared_ptr<polyLineS>>& candidates);

private:
    const Surface* mSurface1;
    const Surface* mSurface2;
    bool mHasLimits = false;
    bool mBuildSecond = false;
    Location3 mLimitA;
    Location3 mLimitB;
    std::vector<MeshFaceRecord> mFaces;
    std::vector<std::shared_ptr<polyLineS>> mResults1;
    std::vector<std::shared_ptr<polyLineS>> mResults2;

    void traceLimited(const Handle(Geom_Curve)& curve, const Handle(Geom2d_Curve)& on1,
                      const Handle(Geom2d_Curve)& on2, double f, double l);
    void trace(const Handle(Geom_Curve)& curve, const Handle(Geom2d_Curve)& on1, const Handle(Geom2d_Curve)& on2,
               double t0, double t1);
};
