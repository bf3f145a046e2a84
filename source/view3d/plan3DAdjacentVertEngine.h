#pragma once
// The seam repair of a floor's 3D model: finds face edges that lie on one
// line and run opposite ways (two faces meeting along a seam), decides from
// the angle between the faces and their kinds whether the seam is drawn,
// hidden or a smooth join, links smooth neighbours, and splits edges that a
// neighbour covers only in part, so that both faces share the seam's
// vertices.
#include <cstdint>
#include <vector>

#include "foundation/Location3.h"
#include "foundation/PointAdjacentEngine.h"

class Document;
class Face;
class plan3D;
class segment3;

// The angle in degrees below which two faces of the kind meeting along a
// seam count as one smooth surface; roof faces of different objects use the
// finer angle when the roof settings ask for it.
double creaseThresholdOfKind(int32_t kind, bool roofAcrossObjects);

class plan3DAdjacentVertEngine : public PointAdjacentEngine {
public:
    // Join classes of two faces along a seam.
    enum JoinClass : int { kNoJoin = 0, kCoplanar = 1, kSmooth = 2, kCrease = 3, kBackToBack = 4 };
    // Window and pair tolerance, in every unit system.
    static constexpr double kTolerance = 0.0125;

    explicit plan3DAdjacentVertEngine(plan3D& model);
    // Edge flags still held back are given to their faces.
    ~plan3DAdjacentVertEngine() override;

    void setEdgeMarking(bool on) { mEdgeMarking = on; }
    // Degrees; below 0 the per-kind table decides.
    void setCreaseAngle(double degrees) { mCreaseAngle = degrees; }

    // Adds the records of every edge of the face.
    void addFace(const Face& face);
    // Room for this many edge records: one array of the same size on every
    // clean-up of a floor, instead of one array after another as it grows.
    void reserveEdges(size_t count) { records.reserve(count); }
    // A table of what the seam test reads of the model's faces whose list
    // slots lie from `first` to `last`, filled by addFace: on a large floor
    // the faces lie far apart in memory and the pairs come in no order of
    // theirs, so the sweep reads the table instead, and the edge flags its
    // first pass sets are held in it and given to the faces together by
    // applyHeldEdgeFlags. Nothing when the slots are spread far wider than
    // the count of faces to be added.
    void reserveFaceTable(int32_t first, int32_t last, size_t faceCount);
    // Gives the faces the edge flags held back since reserveFaceTable; from
    // then on the flags are set on the faces at once. Call it before
    // anything reads the faces' edge flags again (the second pass does).
    void applyHeldEdgeFlags();
    // The face a record stands for; null when its floor or slot has none.
    Face* faceOfRecord(const AdjacentPointRecord& record) const;
    int classifyJoin(const Face& a, const Face& b) const;
    bool areApart(int32_t i, int32_t j) const override;
    void handlePair(int32_t i, int32_t j, const int32_t* window) override;
    // Whether a pair left records marked for the second pass; without such
    // marks the records need no compaction (nothing would be kept).
    bool marksRecords() const { return mMarkedRecords; }

protected:
    // The seam test of a pair reads both faces' kinds, materials and
    // normals: the sweep asks for them ahead (their entries of the face
    // table, else the faces), so that they are on hand when the pairs come.
    void prefetchRecord(int32_t position) const override;

private:
    // What the seam test reads of one face: the face, its normal as it
    // stands, kind, floor and material, and the edge flags set while they
    // are held back (bits drawn and bits hidden, the later setting of an
    // edge clearing the other).
    struct SeamFace {
        Face* face = nullptr;
        Location3 normal;
        uint32_t kind = 0;
        int32_t floor = 0;
        int16_t materialIndex = 0;
        bool inTable = false;
        uint32_t drawnBits = 0;
        uint32_t hiddenBits = 0;
    };
    static SeamFace seamFaceFrom(Face& face);
    // The table's entry for the record's face, or null; tableSlotOf gives
    // the slot the record's face would fill without reading it (null
    // outside the table).
    SeamFace* tableEntryOf(const AdjacentPointRecord& record);
    const SeamFace* tableSlotOf(const AdjacentPointRecord& record) const;
    // The record's face and what the seam test reads of it: the table's
    // entry, or one made in `scratch`; null when the record has no face.
    SeamFace* seamFaceOf(const AdjacentPointRecord& record, SeamFace& scratch);
    const SeamFace* seamFaceOf(const AdjacentPointRecord& record, SeamFace& scratch) const;
    int classifySeam(const SeamFace& a, const SeamFace& b) const;
    void applyJoin(SeamFace& a, int32_t edgeA, SeamFace& b, int32_t edgeB, int joinClass, bool link);
    void setEdgeDrawn(SeamFace& seam, int32_t edge, bool drawn) const;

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
    // A table of about ten thousand faces and more is kept by the allocator
    // for the next clean-up.
    std::vector<SeamFace, LargeArrayAllocator<SeamFace>> mFaceTable;
    int32_t mFaceTableFirst = 0;
    bool mHoldsEdgeFlags = false;
};
