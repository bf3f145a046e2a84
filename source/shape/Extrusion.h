#pragma once
// The sweep engine: a cross-section (a 2D profile of x,y pairs, or a library
// symbol repeated along the path) is carried along a path of 3D points and
// its faces are added to a floor's 3D model. A caller makes one on the stack,
// fills the members, sets a profile or a symbol, builds and drops it; the
// engine owns neither the path, the profile buffer nor the symbol, and keeps
// nothing between builds.
//
// A profile point (x, y) lands at P + x * out + y * up, out and up being the
// frame vectors at path point P.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/Vector3.h"
#include "foundation/pvector3.h"
#include "foundation/segment3.h"

class Face;
class FaceObject;
class baseSymbol;
class lobject;
class plan3D;
class polyLine;
class transform3;

// An end of the sweep cut to the outlines of a plane: each edge of that end
// is lengthened outwards to the farthest outline edge its direction meets.
struct EndTrim {
    bool active = false;
    Location3 origin;
    // Unit vectors spanning the plane, with the origin.
    Location3 xAxis;
    Location3 yAxis;
    // Closed outlines in the plane's 2D coordinates, corner by corner (the
    // last corner joins the first).
    std::vector<std::vector<Location2>> outlines;
};

// One run of symbol copies along a path segment.
struct SymbolRun {
    // The point before the segment, its start, its end and the point after.
    std::array<Location3, 4> points{};
    // Planes (normal as the offset, a point as the start) that cut the copies.
    std::vector<segment3> clipPlanes;
    // 1: emit.
    int32_t kind = 0;
    Location3 up;
    Location3 side;
    // Distances along the segment from its start where the copies begin and end.
    double runStart = 0.0;
    double runEnd = 0.0;
};

class Extrusion {
public:
    // Internal error codes of the engine.
    static constexpr int32_t kErrorCountsMismatch = 314010011;
    static constexpr int32_t kErrorZeroFrameCosine = 314010030;
    // Faces times copies above which a symbol run is reported.
    static constexpr int64_t kSymbolFaceWarningLimit = 76800;
    static constexpr int32_t kMessageManySymbolFaces = 272032214;

    // passFlags bits.
    static constexpr uint8_t kBoxPass = 1;
    static constexpr uint8_t kProfilePass = 2;
    static constexpr uint8_t kOpenProfile = 4;

    Extrusion();
    ~Extrusion();
    Extrusion(const Extrusion&) = delete;
    Extrusion& operator=(const Extrusion&) = delete;

    // The coordinates (not copied), their counts, and the bounding rectangle.
    void setProfile(const double* coordinates, int32_t sides, int32_t total, bool reverseBox);
    // The closed bounding rectangle of a profile of more than five points;
    // nothing for smaller ones.
    void makeBoxProfile(bool reverse);

    // Computes the edges and adds the faces (a rectangle pass first when the
    // profile has one); a null model computes the edges only.
    void build(plan3D* model);
    // With leadPoints: one point before and after the path (the caller's
    // array has a free slot at each side) steers the end frames; without:
    // both caps on. Then build. The path and its count are as before after.
    void buildWithLeadPoints(plan3D* model, bool rightSide);
    void computeEdges();
    // The faces of the edges computed (the symbol sweep when a symbol is set).
    void buildFaces(plan3D* model);
    // Lifts the last horizontal run (and, on a five-point path, lowers the
    // middle one) of edges already computed: trims around openings.
    void offsetHorizontalRuns(double raise, double lower);

    int32_t getSideCount() const { return sideCount; }
    int32_t getTotalCount() const { return lnum2; }
    bool hasProfile() const { return lnum2 > 0 || symbol != nullptr; }
    bool getAlignTextures() const { return alignTextures; }
    void setAlignTextures(bool align) { alignTextures = align; }
    bool hasPerPointFrames() const;

    // --- Profiles from molding sources ------------------------------------------
    // Fills the caller's buffer (capacity in doubles) from a profile source:
    // its profile polyline, else its symbol's size, else a standard board.
    void setProfileFrom(const lobject* source, double height, double width, double offset, bool fromTop,
                        double* buffer, int32_t capacity, int32_t standardKind, bool standardRotate);
    // size: the target width, then the target height (0: as drawn).
    void setProfileFromPolyLine(const polyLine* profilePolyLine, bool fromTop, const double size[2],
                                int32_t capacity, double offset);
    // Kinds 1 to 5: boards and a line; others leave the profile as it is.
    void setStandardProfile(int32_t kind, const double size[2], bool rotate);
    void setSymbolSize(const double size[2], double offset, bool fromTop);

    // --- The symbol sweep ----------------------------------------------------------
    void emitSymbolFaces(plan3D* model);
    void addSymbolRun(const std::array<Location3, 4>& points, const Location3& up, const Location3& side,
                      std::vector<SymbolRun>& runs) const;
    void emitSymbolRun(baseSymbol& sweptSymbol, const SymbolRun& run, plan3D& model);
    void getSymbolCopyTransform(const SymbolRun& run, double distance, transform3& out) const;
    // The x and y scale factors of the symbol.
    std::array<double, 2> getSymbolScale() const;
    // The scaled width, height and depth; zero without a symbol.
    Location3 getSymbolExtent() const;

    // --- Members the callers fill --------------------------------------------------
    Location3* l3 = nullptr;
    int32_t pathCount = 0;
    std::vector<Vector3> outVectors;
    std::vector<Vector3> upVectors;
    bool explicitFrames = false;
    std::vector<Location3> segmentXAxes;
    std::vector<Location3> segmentYAxes;
    std::vector<segment3> cutPlanes;
    const double* profile = nullptr;
    int32_t sideCount = 0;
    int32_t lnum2 = 0;
    std::vector<double> boxProfile;
    bool flipFaces = false;
    bool startJoined = false;
    bool endJoined = false;
    bool startCap = false;
    bool endCap = false;
    // The mitred cap kind: the end closed along the mitre its cross
    // direction gives, where the sweep meets another one at an angle (the
    // end ring already lies on that mitre, so both kinds close the ring).
    bool startMitredCap = false;
    bool endMitredCap = false;
    bool closedPath = false;
    bool hideLastSeam = false;
    bool leadPoints = false;
    bool closeStandardProfile = false;
    bool markEndFaces = false;
    bool perPointFrames = false;
    int32_t faceType = 0;
    int32_t faceId = 0;
    int32_t faceSubtype = 0;
    uint8_t faceAttribute = 255;
    uint8_t passFlags = 0;
    int16_t faceMaterial = static_cast<int16_t>(0x8000);
    FaceObject* faceOwner = nullptr;
    baseSymbol* symbol = nullptr;
    double symbolWidth = 1.0;
    double symbolHeight = 1.0;
    double symbolOffset = 0.0;
    int32_t symbolFit = 1;
    bool symbolOffsetFromTop = false;
    bool alignTextures = false;
    std::vector<pvector3*> edgeRings;
    std::vector<pvector3> edges;
    const std::vector<double>* heightOffsets = nullptr;
    double minimumHeight = 0.0;
    std::array<EndTrim, 2> endTrims;

private:
    int32_t pointsPerRing() const { return lnum2 / 2; }
    void computeEdgesExplicitFrames();
    void computeEdgesPerPointFrames();
    void computeEdgesTransportedFrame();
    void repairCollapsedEdges();
    void repairCollapsedPoint(int32_t u, bool closedSweep);
    void trimToEndOutline(int which);
    void emitPolygonFaces(plan3D& model);
    void addCapFace(plan3D& model, const std::vector<Location3>& ring, bool reversed);
    // The sweep's attributes and pass bits on a face it made.
    void stampFace(Face& face) const;
};

// Where the extended line meets the plane (its direction the normal, its
// start a point of it); the line's start when the line runs parallel to the
// plane (|cosine| below 0.0001).
Location3 intersectWithPlane(const pvector3& plane, const pvector3& line);
