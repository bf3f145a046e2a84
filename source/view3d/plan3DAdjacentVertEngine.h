#pragma once
// The seam repair of a floor's 3D model: finds face edges that lie on one
// line and run opposite ways (two faces meeting along a seam), decides from
// the angle between the faces and their kinds whether the seam is drawn,
// hidden or a smooth join, links smooth neighbours, and splits edges that a
// neighbour covers only in part, so that both faces share the seam's
// vertices.
#include <cstdint>
#include <vector>

#include "foundation/PointAdjacentEngine.h"

class Document;
class Face;
class plan3D;
class segment3;

class plan3DAdjacentVertEngine : public PointAdjacentEngine {
public:
    // Join classes of two faces along a seam.
    enum JoinClass : int { kNoJoin = 0, kCoplanar = 1, kSmooth = 2, kCrease = 3, kBackToBack = 4 };
    // Window and pair tolerance, in every unit system.
    static constexpr double kTolerance = 0.0125;

    explicit plan3DAdjacentVertEngine(plan3D& model);

    void setEdgeMarking(bool on) { mEdgeMarking = on; }
    // Degrees; below 0 the per-kind table decides.
    void setCreaseAngle(double degrees) { mCreaseAngle = degrees; }

    // Adds the record of one face edge.
    void addEdge(const Face& face, int32_t edge);
    // Room for this many edge records: one array of the same size on every
    // clean-up of a floor, instead of one array after another as it grows.
    void reserveEdges(size_t count) { records.reserve(count); }
    // The face a record stands for; null when its floor or slot has none.
    Face* faceOfRecord(const AdjacentPointRecord& record) const;
    int classifyJoin(const Face& a, const Face& b) const;
    void applyJoin(Face& a, int32_t edgeA, Face& b, int32_t edgeB, int joinClass, bool link) const;
    bool areApart(int32_t i, int32_t j) const override;
    void handlePair(int32_t i, int32_t j, const int32_t* window) override;
    // Whether a pair left records marked for the second pass; without such
    // marks the records need no compaction (nothing would be kept).
    bool marksRecords() const { return mMarkedRecords; }

protected:
    // The seam test of a pair reads both faces' kinds, materials and
    // normals: the sweep asks for them ahead, so that a large floor's faces
    // are on hand when their pairs come.
    void prefetchRecord(int32_t position) const override;

private:
    // Splits the record's edge by the segment; answers the edge that now
    // spans it. Records of pieces left before it go to newRecords.
    int32_t splitFaceEdge(int32_t recordNumber, const segment3& segment, std::vector<AdjacentPointRecord>& newRecords);
    // Adds one to the edge numbers of the face's records from `first` on.
    void shiftEdgeNumbers(int32_t first, int32_t faceIndex, int32_t floor, int32_t fromEdge);
    void remakeRecord(AdjacentPointRecord& record, const Face& face, int32_t edge) const;

    plan3D& mModel;
    Document* mDocument;
    bool mEdgeMarking = false;
    double mCreaseAngle = -1.0;
    bool mMarkedRecords = false;
};
