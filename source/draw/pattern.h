#pragma once
// Fill patterns: a set of line families (parallel lines at one angle, one
// spacing apart, drawn solid, dashed or as dots) that hatches a polygon, in
// the manner of a drafting hatch definition. The same object is the working
// state of one fill: it is given the polygon, works out its bounds in
// pattern space and remembers the edges its last line crossed.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Location3.h"
#include "foundation/rgbColor.h"
#include "foundation/transform3.h"
#include "model/lobject.h"

class Draw3DContext;
class Face;
class FaceContext;
class matDesc;

// The dots of a dotted family: how many, and where, as fractions of the
// pen-down part of each cycle.
struct patternDots {
    static constexpr int16_t kMaxDots = 10;
    int16_t count = 0;
    std::array<double, kMaxDots> fractions{};
    bool operator==(const patternDots&) const = default;
};

// One collected 3D piece of a pattern: its ends, colour and line weight.
struct patternPlotLine {
    Location3 start;
    Location3 end;
    rgbColor colour;
    uint16_t weight = 0;
};

class pattern : public lobject {
public:
    static constexpr int16_t kType = 221;
    // Families set through setFamilies never exceed this.
    static constexpr int32_t kMaxFamilies = 8192;
    // Line kinds of a family.
    static constexpr int16_t kContinuous = 0;
    static constexpr int16_t kDashed = 1;
    static constexpr int16_t kDotted = 2;

    // The tolerance of pattern geometry: 10,000 times the machine epsilon.
    static double epsilon();
    // A per-line shift brought into one dash cycle (see normalizeFamilies).
    static double wrappedShift(double shift, double cycle);

    pattern() = default;
    pattern(const pattern& other) = default;
    // Copies the pattern and its fill-time state; the object part stays.
    pattern& operator=(const pattern& other);

    lobject* clone() const override { return new pattern(*this); }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    bool accept(BaseVisitor& visitor) const override;
    bool accept(BaseVisitor& visitor) override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // Back to the state of a new pattern, keeping the families.
    void reset();
    // All columns n long (new entries zero).
    void resizeFamilies(int32_t n);
    // Families 0 to n - 1 from the lists (n at most kMaxFamilies; the period
    // of each is its dash plus its gap; dots are left as they were). Answers
    // the number written.
    int32_t setFamilies(int32_t n, const double* angle, const double* dash, const double* gap,
                        const double* spacing, const int16_t* kind, const double* originX, const double* originY,
                        const double* shift);
    void setDots(int32_t family, int16_t count, const double* fractions);

    // Scales lengths (never below two output units for the widest family of
    // a plane fill) and rotates by the angle, then normalises.
    void scaleAndRotate(double scale, double angleDegrees);
    // Brings each family's angle into [0, pi) with a positive spacing and a
    // positive shift, keeping its lines where they were.
    void normalizeFamilies();
    // Mirrors the families left to right (a face seen from its back).
    void mirrorFamilies();

    // The built-in kinds 2 to 19 from two sizes and an angle in degrees.
    void generate(int16_t kind, double a, double b, int32_t angleDegrees);
    // The built-in texture of a material's pattern type at a scale; false
    // when the type has none or its sizes come to nothing.
    bool generateForMaterial(const matDesc& material, double scale, int32_t angleDegrees);

    // The polygon of the next fill: output points and pattern points, each
    // as (0, x, y).
    void setPolygon(int32_t n, const std::vector<Location3>& outputPoints, const std::vector<Location3>& patternPoints);
    void setPolygonAfterReset(int32_t n, const std::vector<Location3>& outputPoints,
                              const std::vector<Location3>& patternPoints);
    // The next fill is a 3D face: laid out in the face's pattern space
    // (which the fill works out, continuing its neighbours' pattern) and
    // output through the output transform.
    void setFace(Face* face);
    // Draws every family over the polygon or face, moved by the origin
    // offsets. The face context gives the neighbours of a face.
    void draw(Draw3DContext& context, double originU, double originV, bool collect3D,
              const FaceContext* faceContext = nullptr);
    // Hands over the collected 3D pieces.
    void takePlotLines(std::vector<patternPlotLine>& list);

    int32_t getFamilyCount() const { return mFamilyCount; }
    double getAngle(int32_t f) const { return mAngle[size_t(f)]; }
    double getPeriod(int32_t f) const { return mPeriod[size_t(f)]; }
    double getDash(int32_t f) const { return mDash[size_t(f)]; }
    double getGap(int32_t f) const { return mGap[size_t(f)]; }
    double getSpacing(int32_t f) const { return mSpacing[size_t(f)]; }
    int16_t getLineKind(int32_t f) const { return mLineKind[size_t(f)]; }
    double getOriginX(int32_t f) const { return mOriginX[size_t(f)]; }
    double getOriginY(int32_t f) const { return mOriginY[size_t(f)]; }
    double getShift(int32_t f) const { return mShift[size_t(f)]; }
    const patternDots& getDots(int32_t f) const { return mDots[size_t(f)]; }
    // Raw access for readers of old records, which fill the columns.
    void setFamily(int32_t f, double angle, double period, double dash, double gap, double spacing, int16_t kind,
                   double originX, double originY, double shift, const patternDots& dots);

    bool getDashSpacingOnAxes() const { return mDashSpacingOnAxes != 0; }
    void setDashSpacingOnAxes(bool on) { mDashSpacingOnAxes = on ? 1 : 0; }
    bool getFlipY() const { return mFlipY != 0; }
    void setFlipY(bool on) { mFlipY = on ? 1 : 0; }
    bool isSurfaceMapped() const { return mSurfaceMapped != 0; }
    void setSurfaceMapped(bool on) { mSurfaceMapped = on ? 1 : 0; }
    // Maps model points to the output of a surface-mapped fill.
    void setOutputTransform(const transform3& transform) { mOutputTransform = transform; }
    // The pattern space of the last fill.
    int16_t getUAxis() const { return mUAxis; }
    int16_t getVAxis() const { return mVAxis; }
    const transform3& getProjection() const { return mProjection; }
    int16_t getDashState() const { return mDashState; }
    int16_t getCurrentFamily() const { return mCurrentFamily; }
    int16_t getUseProjection() const { return mUseProjection; }
    int16_t getVertexCount() const { return mVertexCount; }
    bool hasFace() const { return mFace != nullptr; }
    double getMinU() const { return mMinU; }
    double getMinV() const { return mMinV; }
    double getMaxU() const { return mMaxU; }
    double getMaxV() const { return mMaxV; }

private:
    struct chordEnd;
    struct patternLine;

    // The fill-time members of a new fill, plane or surface-mapped.
    void resetFillState(bool surfaceMapped);
    void drawFamily(Draw3DContext& context, int32_t f, double& budget);
    void prepareGeometry(const FaceContext* faceContext);
    bool usesPatternCoords() const { return !mPatternCoords.empty(); }
    Location2 edgePoint(int32_t vertex) const;
    Location3 outputVertex(int32_t vertex) const;
    // A vertex as the pattern is laid out: through the face's projection.
    Location3 layoutVertex(int32_t vertex) const;
    // The coordinate that is neither u nor v.
    int16_t restAxis() const;
    // A pattern-space point back in model space.
    Location3 modelPoint(const Location3& p) const;
    bool crossing(const patternLine& line, int32_t edge, chordEnd& out) const;
    bool findChord(const patternLine& line, chordEnd& first, chordEnd& second);
    void drawLine(Draw3DContext& context, int32_t f, int32_t index, const patternLine& line, chordEnd first,
                  chordEnd second, double& budget);
    void outputPiece(Draw3DContext& context, int32_t f, const Location3& a, const Location3& b);
    void readColumns(baseIOStream& stream, int32_t v);

    uint8_t mDashSpacingOnAxes = 1;
    int16_t mCurrentFamily = 0;
    int16_t mDashState = -1;
    uint8_t mFlipY = 0;
    uint8_t mSurfaceMapped = 0;
    int16_t mFamilyCount = 0;
    std::vector<double> mAngle;
    std::vector<double> mPeriod;
    std::vector<double> mDash;
    std::vector<double> mGap;
    std::vector<double> mSpacing;
    std::vector<int16_t> mLineKind;
    std::vector<double> mOriginX;
    std::vector<double> mOriginY;
    std::vector<double> mShift;
    std::vector<patternDots> mDots;
    int32_t mFirstEdgeHint = -1;
    int32_t mSecondEdgeHint = -1;
    transform3 mOutputTransform;
    transform3 mProjection;
    transform3 mInverseProjection;
    int16_t mUseProjection = 0;
    uint8_t mCollect3D = 0;
    std::vector<patternPlotLine> mPlotLines;
    Face* mFace = nullptr;
    int16_t mVertexCount = 0;
    std::vector<Location3> mOutputPolygon;
    std::vector<Location3> mPatternPolygon;
    std::vector<double> mPatternCoords;
    uint8_t mMirrored = 0;
    int16_t mUAxis = 0;
    int16_t mVAxis = 0;
    double mMinU = 0.0;
    double mMinV = 0.0;
    double mMaxU = 0.0;
    double mMaxV = 0.0;
};
