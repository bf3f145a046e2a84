#pragma once
// The smooth outline of a spline polyline: every edge of the owner becomes
// one cubic Bezier segment from its start vertex to its end vertex, shaped by
// two inner control points kept in a CtrlPoints record per edge. The spline
// is a polyline itself; its own edges are the sampled curve, rebuilt from the
// owner's vertices and the control points whenever it is marked dirty.
#include <cstdint>
#include <vector>

#include "cad/polyLine.h"
#include "document/SparsePtrArray.h"
#include "foundation/Location2.h"
#include "model/lobject.h"

class pictIO;

// The two inner control points of one owner edge's segment.
class CtrlPoints : public lobject {
public:
    static constexpr int16_t kType = 238;
    // The stored size of a record: two points of two doubles.
    static constexpr int32_t kStoredSize = 32;

    CtrlPoints() = default;
    CtrlPoints(Line* edge, const Location2& p1, const Location2& p2) : mEdge(edge), mP1(p1), mP2(p2) {}

    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    Line* mEdge = nullptr; // the owner edge these points shape; not stored
    Location2 mP1;         // after the edge's start vertex
    Location2 mP2;         // before the edge's end vertex
};

class spline : public polyLine {
public:
    static constexpr int16_t kRecordType = 237;

    explicit spline(polyLine* owner);
    // A copy of the source's curve and settings for a new owner; the
    // source's records go to the new owner's edges in edge order.
    spline(polyLine* owner, const spline& source);
    spline(const spline&) = delete;
    spline& operator=(const spline&) = delete;
    ~spline() override;

    int16_t getRecordType() const override { return kRecordType; }
    lobject* clone() const override { return nullptr; }
    polyLine* cloneEmpty() const override { return nullptr; }
    // A spline is shown through its owner, never filled itself.
    bool canFill(const edit&) const override { return false; }

    polyLine* getOwner() const { return mOwner; }
    bool getLinkHandles() const { return mLinkHandles; }
    void setLinkHandles(bool on) { mLinkHandles = on; }
    bool getKeepControlPoints() const { return mKeepControlPoints; }
    void setKeepControlPoints(bool on) { mKeepControlPoints = on; }
    double getAngleTolerance() const { return mAngleTolerance; }
    void setAngleTolerance(double degrees) { mAngleTolerance = degrees; }
    bool isDirty() const { return mDirty; }
    // Draws with the owner's attributes (colour, line, fill); stays out of
    // the owner's picture list.
    void takeBoxAttributes(const BoxInterface& from)
    {
        const int32_t index = getPictureIndex();
        BoxInterface::operator=(from);
        setPictureIndex(index);
    }
    // The record slots (null for an empty one) in array order.
    int32_t numCtrlPointSlots() const { return mCtrlPoints.size(); }
    CtrlPoints* getCtrlPointsAt(int32_t slot) const { return mCtrlPoints.getAt(slot); }
    int32_t countCtrlPoints() const;

    // --- Control points of one owner edge ---------------------------------------
    // (PolyLineEquality.cpp) The same settings and control points, in the
    // order they are written, and, unless either curve waits to be sampled
    // again (it is then rebuilt from its owner's edges), the same curve.
    bool isSameCurve(const spline& other) const;

    CtrlPoints* findCtrlPoints(const Line* edge) const;
    void getCtrlPoints(const Line* edge, Location2& p1, Location2& p2) const;
    // Moves P1 (which 0) or P2 (any other) by the vector.
    void moveHandleBy(const Line* edge, const Vector2& by, int16_t which);
    // Puts P1 (which 0) or P2 at the point; with linked handles the handle
    // on the other side of that vertex turns by the same angle.
    void setHandle(const Line* edge, int16_t which, const Location2& point);
    // Both handles back on the chord, 0.35 of the edge from their vertices.
    void resetEdgeHandles(const Line* edge);
    // The k-th record's handles are scaled by factors[k].
    void scaleHandles(const std::vector<double>& factors);
    // Per record: the start handle from S, then the end handle from E.
    void getHandleSegments(std::vector<pvector>& out) const;
    // The inverse: handles as vectors from the current vertices.
    void setHandleVectors(const std::vector<pvector>& handles);

    // --- Building the curve -------------------------------------------------------
    void makeDefaultCtrlPoints(Line* edge);
    // Equal, opposite handles along the bisector at the vertex.
    void smoothAtVertex(const Location2& vertex);
    // The end segments of an open owner become symmetric.
    void shapeOpenEnds();
    // Records whose edge left the owner go.
    void pruneCtrlPoints();
    // Each record's start handle is turned against the previous end handle.
    void restoreTangents();
    void sortCtrlPoints();
    void deleteCtrlPoints();
    // Rebuilds the sampled curve from the owner and the records.
    void regenerate();

    // --- Object and polyline operations -------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Files before the records moved into the spline's record: the records
    // of type 238 that follow it are taken in.
    void convertAfterRead(pictIO& file) override;
    void drawObject(drawingContext& context) override;
    void drawSelected(drawingContext&, int16_t) override {}
    void offsetOutline(double) override {}
    void clearCache() override;
    bool isContained() const override;
    bool isFilled() const override;
    lobject* getRootOwner() override;
    void move(const Location3& offset) override;
    void moveBy(const Vector2& offset) override;
    void transform(const ::transform& matrix) override;
    void scale(const Location2& centre, double sx, double sy) override;
    void mirror(const pvector& axis) override;
    void remapX(double a, double b, double c) override;
    // Record order and each record's P1 and P2 are reversed with the chain.
    void reverse(bool keepFirst) override;
    // Kind 0: the curve's start, else its end, within the tolerance, with an
    // extension line there; kind 17: the nearest point of the curve; no other
    // kinds.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;
    using polyLine::reverse;

private:
    // The owner, or a shared empty polyline in its place.
    polyLine& owner() const;
    // Puts a record in the first free slot.
    void addCtrlPoints(CtrlPoints* record);
    // A record read for owner edge index: attached, or deleted when the
    // owner has no such edge.
    void takeReadRecord(CtrlPoints* record, int32_t index);
    void forEachPoint(void (*apply)(Location2&, const void*), const void* data);
    // The neighbouring record in array order (wrapping on a closed owner).
    CtrlPoints* neighbourRecord(int32_t slot, int step) const;

    double mAngleTolerance = 5.0;
    polyLine* mOwner = nullptr;
    SparsePtrArray<CtrlPoints*> mCtrlPoints;
    bool mLinkHandles = true;
    bool mKeepControlPoints = true;
    bool mDirty = true;
};
