#pragma once
// Closes the seams and gaps between vertical wall faces that lie in one plane
// and face the same way (the same side of two walls built one after the
// other, or a wall and the wall below it): touching vertical edges are split
// to their common stretch and linked, and a narrow gap between two such edges
// gets a filler face.
#include <cstdint>
#include <vector>

#include "foundation/segment3.h"

class Face;
class plan3D;

class plan3DOverlapSurface {
public:
    // The plane of one face: normal . p + d = 0 on it, and where the face is.
    struct PlaneRecord {
        double d = 0.0;
        int32_t listIndex = -1;
        int32_t floor = 0;
    };
    // A gap between two vertical edges: its first edge runs along A's edge
    // the other way, the second along B's edge the other way, so that the
    // four ends in order make a quad facing as A does.
    struct Gap {
        segment3 first;
        segment3 second;
    };

    explicit plan3DOverlapSurface(plan3D& model) : mModel(model) {}
    virtual ~plan3DOverlapSurface() = default;
    plan3DOverlapSurface(const plan3DOverlapSurface&) = delete;
    plan3DOverlapSurface& operator=(const plan3DOverlapSurface&) = delete;

    void addFace(const Face& face);
    const std::vector<PlaneRecord>& getRecords() const { return mRecords; }
    // Sorts the records by plane distance and tests each record with the
    // records of nearly the same plane after it.
    bool process();
    // The face a record stands for, and the model holding it; null when its
    // floor or slot has none.
    Face* faceOfRecord(const PlaneRecord& record, plan3D*& model) const;
    bool testPair(int32_t i, int32_t j, const int32_t* window, int32_t windowLength);

private:
    std::vector<PlaneRecord> mRecords;
    plan3D& mModel;
};

// Joins A's vertical edge a with a vertical edge of B that runs the other way
// beside it: 1 when both were split to their common stretch and linked (the
// edge of B in edgeB), -1 when they leave a gap to fill (in gap), 0 when no
// edge of B qualifies.
int joinVerticalEdges(Face& a, int32_t edgeA, Face& b, plan3D& modelA, plan3D& modelB, plan3DOverlapSurface::Gap& gap,
                      int32_t& edgeB);
// Whether a vertical edge of the face already spans the gap.
bool isGapCovered(const Face& face, const plan3DOverlapSurface::Gap& gap);
// Closes the gap with a quad in A's model, joined to A's edge a and B's
// edge b.
Face* buildGapFace(const plan3DOverlapSurface::Gap& gap, plan3D& modelA, Face& a, Face& b, int32_t edgeA,
                   int32_t edgeB, plan3D& modelB);
