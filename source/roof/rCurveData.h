#pragma once
// The data of a curved (barrel) roof plane: a circular arc across the plane,
// swept along a horizontal direction, and the cache of what is built from
// it. The arc is approximated by flat strips between straight 3D lines, the
// generators; each generator position is a station, and each station holds
// one bound for each of the plane's four layer surfaces (0 top of the
// covering, 1 the plane itself, 2 the underside of the structure, 3 the
// lowest surface).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "foundation/segment3.h"
#include "model/lobject.h"
#include "roof/roofBaseline.h"

class polyLineS;
class Roof;
class Face;
class plan3D;
class managedDocument;

// One station on one layer surface.
class rCurveBound : public lobject {
public:
    rCurveBound();
    // All values; the polygons are clones of the other's.
    rCurveBound(const rCurveBound& other);
    rCurveBound& operator=(const rCurveBound& other);
    ~rCurveBound() override;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // Reflected in the vertical plane through the line.
    void mirror(const pvector& axis);

    // Signed plan distance from the curve direction line, and height above
    // the plane's baseline height.
    double mOffset = 0.0;
    double mRise = 0.0;
    // Where the generator enters and leaves the outline, along the curve
    // direction.
    std::array<double, 2> mExtent{0.0, 0.0};
    int32_t mSpareInt = 3;
    segment3 mGenerator;
    // The strip from this station to the next: its unit normal and its
    // plane constant (normal . X = constant).
    Location3 mNormal;
    double mPlaneOffset = 0.0;
    // The plan pieces of the strip from this station to the next.
    std::vector<std::unique_ptr<polyLineS>> mPolygons;

private:
    void copyPolygonsFrom(const rCurveBound& other);
};

// One station: a bound for each layer surface.
class rCurveHolder : public lobject {
public:
    rCurveHolder() = default;
    rCurveHolder(const rCurveHolder&) = default;
    rCurveHolder& operator=(const rCurveHolder&) = default;
    ~rCurveHolder() override;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    std::array<rCurveBound, 4> mBounds;
};

class rCurveData : public lobject {
public:
    static constexpr const char* kClassName = "rCurveData";
    static constexpr int16_t kWhich = 272;
    static constexpr int32_t kLayers = 4;
    // The step between stations until the radius gives one of its own.
    static constexpr double kDefaultStepAngle = 0.1308996938995747;
    static constexpr double kDefaultRadius = 100.0;

    explicit rCurveData(Roof* owner = nullptr);
    // Every stored value, the stations deep (each polygon cloned); the copy
    // has no owner and its curve baseline is its own.
    rCurveData(const rCurveData& other);
    rCurveData& operator=(const rCurveData&) = delete;
    ~rCurveData() override;

    VISITABLE_AS(rCurveData, lobject)
    int16_t which() const override { return kWhich; }
    int16_t getRecordType() const override { return kWhich; }
    lobject* clone() const override { return new rCurveData(*this); }

    // Written in the newest layout; read in every stored one.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // The direction line, the curve baseline, the generators and the strip
    // polygons go along; the normals stay and the plane constants follow.
    // The axis waits for the next rebuild.
    void move(const Location3& offset) override;
    void transform(const ::transform& matrix) override;
    void mirror(const pvector& axis);
    // The owner's soffits and then the strips are built again (twice when
    // the first run had to trim the plane). Nothing without an owner.
    int32_t update(int32_t flags) override;
    using lobject::update;
    // The strip polygons follow the plane into or out of a document.
    void setPolygonsDocument(managedDocument& document);
    void releasePolygonIdentities();

    Roof* getOwnerPlane() const { return mOwner; }
    void setOwner(Roof* owner) { mOwner = owner; }

    // --- Stations ---------------------------------------------------------------------
    int32_t getNumStations() const { return int32_t(mStations.size()); }
    // The strips: one fewer than the stations, 0 without any.
    int32_t getNumSeg() const { return mStations.empty() ? 0 : int32_t(mStations.size()) - 1; }
    // A negative index or a layer out of range is a failed check; the
    // answer is then a default bound.
    const rCurveBound& bound(int32_t index, int32_t ctype) const;
    rCurveBound& bound(int32_t index, int32_t ctype);
    double getOffset(int32_t index, int32_t ctype) const { return bound(index, ctype).mOffset; }
    void setOffset(int32_t index, int32_t ctype, double value) { bound(index, ctype).mOffset = value; }
    double getRise(int32_t index, int32_t ctype) const { return bound(index, ctype).mRise; }
    void setRise(int32_t index, int32_t ctype, double value) { bound(index, ctype).mRise = value; }
    double getExtent(int32_t index, int32_t ctype, int end) const { return bound(index, ctype).mExtent[end == 0 ? 0 : 1]; }
    void setExtent(int32_t index, int32_t ctype, int end, double value)
    {
        bound(index, ctype).mExtent[end == 0 ? 0 : 1] = value;
    }
    const segment3& getGenerator(int32_t index, int32_t ctype) const { return bound(index, ctype).mGenerator; }
    void setGenerator(int32_t index, int32_t ctype, const segment3& generator)
    {
        bound(index, ctype).mGenerator = generator;
    }
    const Location3& getNormal(int32_t index, int32_t ctype) const { return bound(index, ctype).mNormal; }
    void setNormal(int32_t index, int32_t ctype, const Location3& normal) { bound(index, ctype).mNormal = normal; }
    double getPlaneOffset(int32_t index, int32_t ctype) const;
    void setPlaneOffset(int32_t index, int32_t ctype, double value) { bound(index, ctype).mPlaneOffset = value; }
    const std::vector<std::unique_ptr<polyLineS>>& getPolygons(int32_t index, int32_t ctype) const
    {
        return bound(index, ctype).mPolygons;
    }
    polyLineS* getPolygon(int32_t index, int32_t ctype, size_t i) const;
    std::vector<rCurveHolder>& getStations() { return mStations; }
    const std::vector<rCurveHolder>& getStations() const { return mStations; }

    // --- The curve ---------------------------------------------------------------------
    double getCurveAngle() const { return mCurveAngle; }
    void setCurveAngle(double degrees) { mCurveAngle = degrees; }
    double getRadius() const { return mRadius; }
    void setRadius(double radius) { mRadius = radius; }
    // The cylinder axis: offset the unit axis direction, start the centre.
    const segment3& getAxis() const { return mAxis; }
    void setAxis(const segment3& axis) { mAxis = axis; }
    bool isStepDirty() const { return mStepDirty; }
    void setStepDirty(bool on) { mStepDirty = on; }
    double getStepAngle() const { return mStepAngle; }
    void setStepAngle(double radians) { mStepAngle = radians; }
    bool followsBaseline() const { return mFollowBaseline; }
    void setFollowBaseline(bool on) { mFollowBaseline = on; }
    bool endsAtCurveBaseline() const { return mToCurveBaseline; }
    void setEndsAtCurveBaseline(bool on) { mToCurveBaseline = on; }
    const pvector& getDirectionLine() const { return mDirectionLine; }
    void setDirectionLine(const pvector& line) { mDirectionLine = line; }
    roofBaseline& getCurveBaseline() { return mCurveBaseline; }
    const roofBaseline& getCurveBaseline() const { return mCurveBaseline; }
    double getSpare(int which) const { return which == 0 ? mSpare1 : mSpare2; }
    void setSpare(int which, double value) { (which == 0 ? mSpare1 : mSpare2) = value; }

    // --- The builder (rCurveBuilder.cpp) ---------------------------------------------------
    // Rebuilds the radius, axis, stations, generators, strip planes and the
    // strip polygons of layers 1 and 2 from the owner plane. Answers whether
    // an end of the arc was out of reach (the plane was then trimmed); false
    // also without an owner in a document.
    bool rebuild();
    // Files that kept no radius and axis (before version 1427) leave the
    // curve to be rebuilt once its plane stands in the read document. Not
    // stored.
    bool isRebuildDue() const { return mRebuildDue; }
    void setRebuildDue(bool due) { mRebuildDue = due; }
    // The radius and axis alone.
    void recomputeAxis();
    // The 3D point of a generator at a plan offset and rise, at a distance
    // along the curve direction.
    Location3 generatorPoint(double offset, double rise, double distance) const;
    // 1 layer 1, 2 layer 2, 4 both.
    void buildPolygons(int32_t kind);
    // The station angles from theta1 to theta2: the multiples of the step
    // between them, the exact ends added (an end within 1.1920929e-7 of a
    // multiple replaces it).
    static std::vector<double> stationAngles(double theta1, double theta2, double step);

    // --- Faces (RoofFaces3D.cpp) ------------------------------------------------------------
    // The faces of one strip on a layer, each of its pieces lifted onto the
    // strip's plane, filed in the model for the owner plane: facing up on
    // layers 0 and 1, down on 2 and 3; seams between strips are not drawn.
    // Answers the faces made.
    std::vector<Face*> buildSegmentFaces(int32_t segment, int32_t ctype, plan3D& model, int32_t kind,
                                         int16_t material) const;
    // Every strip's.
    std::vector<Face*> buildFaces(int32_t ctype, plan3D& model, int32_t kind, int16_t material) const;

    // --- Queries (rCurveQueries.cpp) -------------------------------------------------------
    struct SegmentHit {
        int32_t segment = -1;
        bool outside = false;
    };
    // The strip under a plan point on a layer.
    SegmentHit findSegment(const Location2& point, int32_t ctype) const;
    struct LevelCrossing {
        int32_t segment = -1;
        bool rising = false;
        double offset = 0.0;
    };
    struct LevelCrossings {
        int32_t count = 0;
        std::array<LevelCrossing, 2> crossings{};
        // Without a crossing: the whole surface lies above the level.
        bool above = false;
    };
    LevelCrossings findLevelCrossings(double z, int32_t ctype) const;

    // --- Contours (rCurveContours.cpp) ------------------------------------------------------
    // Where the strip of a segment on the plane's own layer reaches the
    // height: the plan line clipped to the strip (found), the strip's
    // normal on its left; each end flag tells that the end lies on a side
    // joining the two generators rather than on a generator.
    struct SegmentContour {
        pvector line;
        bool found = false;
        std::array<bool, 2> onConnectingSide{false, false};
    };
    SegmentContour getSegmentContour(int32_t segment, double z) const;
    // The same where the strip on a layer meets the plane normal . X =
    // offset.
    SegmentContour getSegmentCrossing(int32_t segment, int32_t ctype, const Location3& normal, double offset) const;
    // The open plan polylines along which the plane reaches the height, the
    // pieces of neighbouring strips joined into one.
    std::vector<std::unique_ptr<polyLineS>> getContours(double z) const;
    // The same along which the layer meets a plane.
    std::vector<std::unique_ptr<polyLineS>> getPlaneCrossings(int32_t ctype, const Location3& normal,
                                                              double offset) const;

private:
    // The builder's steps.
    struct Frame;
    bool buildAll(Frame& frame);
    void computeAxis(const Frame& frame);
    void buildStations(const Frame& frame, double nearValue, double farValue, bool& nearOut, bool& farOut);
    void addStation(const Frame& frame, const segment3& radial, const std::array<double, 4>& layerOffsets,
                    double nudge);
    void computeGenerators(const Frame& frame);
    Location3 generatorPointIn(const Frame& frame, double offset, double rise, double distance) const;
    void clipLayer(int32_t ctype, const polyLineS& polygon, bool clear);
    void clipStrip(int32_t segment, int32_t ctype, polyLineS& polygon);
    void trimAtEdgeGenerator(int end);
    void readBaseline(baseIOStream& stream);

    Roof* mOwner = nullptr;
    double mCurveAngle = 0.0;
    std::vector<rCurveHolder> mStations;
    double mSpare1 = 0.0;
    double mSpare2 = 0.0;
    double mRadius = kDefaultRadius;
    segment3 mAxis{Location3(0.0, 0.0, 0.0), Location3(1.0, 0.0, 0.0)};
    bool mStepDirty = true;
    double mStepAngle = kDefaultStepAngle;
    bool mFollowBaseline = true;
    bool mToCurveBaseline = false;
    pvector mDirectionLine{Location2(0.0, 0.0), Vector2(0.0, 0.0, 0.0)};
    roofBaseline mCurveBaseline;
    bool mRebuildDue = false;
};
