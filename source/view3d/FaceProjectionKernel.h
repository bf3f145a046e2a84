#pragma once

#include <cstddef>
#include <memory>

class Face;
class devTrans3;
class transform3;

// Which code projects a face too small to be spread over threads: the
// four-wide one on processors with AVX2, or the two-wide one every x86-64
// processor has. Both give the same bits; tests run each in turn.
enum class ProjectionKernel {
    Automatic,
    TwoWide,
    FourWide,
};

// Whether this processor can run the four-wide code.
bool fourWideProjectionAvailable();

// Chooses the code for the projections that follow (Automatic: the
// four-wide where available). Not for use while faces are being projected.
void setProjectionKernel(ProjectionKernel kernel);


// A face's images, plane and bounds as Face::projectParallel gives them,
// whatever its size: by the one-pass small-face code, or by the loop
// spread over threads. For the benchmark that places the vertex count
// from which the latter pays (Face::kParallelProjectionVertices).
void projectFaceInOnePass(Face& face, const devTrans3& view, const transform3& points);
void projectFaceThreaded(Face& face, const devTrans3& view, const transform3& points);

// Each of count faces projected as Face::projectParallel projects it, with
// the same results; small faces of as many vertices are taken two at a
// time, so that the work on one overlaps the other's.
void projectFacesParallel(Face* const* faces, size_t count, const devTrans3& view, const transform3& points);

// The faces among count model entries that are due a projection (not null,
// not yet projected with the view's generation), each projected as
// projectFacesParallel projects it, in the same order and pairs as a list
// of only those faces would be.
void projectDueFaces(const std::unique_ptr<Face>* faces, size_t count, const devTrans3& view,
                     const transform3& points);
