#pragma once
// The common part of callouts and markers: a marker (a circle or a regular
// polygon) around one or two short text lines, with a tail leaving it in a
// chosen direction. It keeps the centre, the tail direction and the radius
// fitted to the text as one vector, the two lines, the marker's fixed
// size, the tail and the shape; the text part carries the text size and
// font. It is never stored on its own.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/pvector.h"
#include "model/CADObject.h"
#include "model/DimensionableInterface.h"
#include "model/SnapObject.h"
#include "text/rootTextObject.h"

class basePlan;
class Document;
class drawingContext;

class calloutBase : public CADObject, public rootTextObject, public DimensionableInterface, public SnapObject {
public:
    // The marker size of a callout without a plan, in sixteenths of an inch.
    static constexpr int32_t kDefaultMarkerSize = 256;
    // Fixed sizes from here on (1,200 inches) use the fitted radius.
    static constexpr int32_t kLargestFixedSize = 19200;
    static constexpr uint8_t kTransparent = 0x01;
    // The colour mode that draws the text in the background colour.
    static constexpr uint8_t kBackgroundText = 2;

    // The marker size and the fixed-size flag from the plan's default
    // callout (256 sixteenths and not fixed without one).
    calloutBase(Document* document, basePlan* plan);
    // As above with both lines, the tail pointing down.
    calloutBase(Document* document, basePlan* plan, const std::string& line1, const std::string& line2);
    calloutBase(const calloutBase& other);

    // The marker centre (where the callout's leader points).
    const Location2& getCentre() const { return mGeometry.getStart(); }
    void setCentre(const Location2& centre) { mGeometry = pvector(centre, mGeometry.getVector()); }
    Location2 getPosition() const override { return getCentre(); }
    const pvector& getBox() const override { return mGeometry; }
    const pvector& getGeometry() const { return mGeometry; }
    // A negative length is kept as its magnitude with the direction reversed.
    void setGeometry(const pvector& geometry);
    // The radius fitted to the text (the geometry's length).
    double getFittedRadius() const { return mGeometry.getLength(); }
    void setFittedRadius(double radius);
    double getRadius() const { return getFittedRadius(); }
    // Half the fixed marker size in inches when the size is fixed and below
    // 1,200 inches, else the fitted radius.
    double getMarkerRadius() const;
    // The larger of 1.5 marker radii and the stored tail length.
    double getTailLength() const;
    void setTailLength(double length) { mTailLength = length; }
    double getStoredTailLength() const { return mTailLength; }

    const std::string& getLine1() const { return mLine1; }
    void setLine1(const std::string& text) { mLine1 = text; }
    const std::string& getLine2() const { return mLine2; }
    void setLine2(const std::string& text) { mLine2 = text; }
    // One combined text of old files: below version 224 the first "/"
    // divides the lines and a later one ends the text.
    void setCombinedText(const std::string& text, int32_t version);

    // The marker diameter in sixteenths of an inch, used when the size is
    // fixed.
    int32_t getMarkerSize() const { return mMarkerSize; }
    void setMarkerSize(int32_t size) { mMarkerSize = size; }
    bool isFixedSize() const { return mFixedSize; }
    void setFixedSize(bool fixed) { mFixedSize = fixed; }
    virtual bool isTailShown() const { return mTailShown; }
    virtual void setTailShown(bool shown) { mTailShown = shown; }
    bool isTransparent() const { return (mFlags & kTransparent) != 0; }
    void setTransparent(bool on) { mFlags = uint8_t(on ? (mFlags | kTransparent) : (mFlags & ~kTransparent)); }
    int16_t getShape() const { return mShape; }
    void setShape(int16_t shape) { mShape = shape; }
    uint8_t getColorMode() const { return mColorMode; }
    void setColorMode(uint8_t mode) { mColorMode = mode; }

    // Fits the radius to the text; the base has no rule of its own.
    virtual void fitRadiusToText() {}
    // Moves one end (STARTV or ENDV) of the geometry.
    virtual void setGeometryEnd(int16_t which, const Location2& point);
    // The unit tail direction, reversed for ENDV.
    virtual Vector2 getTailDirection(int16_t which) const;
    // The width a "#" adds to a measured line: 0 unless a value stands there.
    virtual double hashWidth() const { return 0.0; }

    // The width of a line in plan units at the text size and its character
    // count: per byte the font's width, a "#" counting hashWidth.
    std::pair<double, int32_t> measureText(const std::string& text) const;
    std::pair<double, int32_t> measureLine(bool first) const { return measureText(first ? mLine1 : mLine2); }
    // The tail from the marker outline to its reach.
    pvector getTailSegment() const;
    // The tail as a text along it reads from left to right: from its far end
    // back when it points left (or, upright, down); its start, unit
    // direction and length, and whether it was turned.
    struct UprightTail {
        Location2 start;
        double ux = 1.0;
        double uy = 0.0;
        double length = 0.0;
        bool reversed = false;
    };
    UprightTail getUprightTail() const;
    // Where a text line of a width starts at the text height h: line 1 for
    // the quartered shapes (20, 23) centred on the tail 1.5 h beside it, for
    // the others at the tail's far end 0.75 h beside it; line 2 centred on
    // the tail line.
    Location2 getLineOrigin(bool firstLine, double width, double height) const;
    void drawTail(drawingContext& context) const;

    // Dimension lines measure to the centre (point 1), offered where the
    // view shows dimension points or end marks; its distance from a line
    // stops at the marker's outline (0 while the line crosses the marker).
    static constexpr int16_t kCentrePoint = 1;
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    void getDimensionMarks(const dimenLine& line, std::vector<dimenMark>& marks) override;
    Location2 getDimensionPoint(int16_t kind) const override;
    double distanceToDimensionPoint(const dimenLine& line, int16_t kind) const override;

    // Snapping: the crossings a line finds with the callout, and the centre
    // as the point of the centre snap (kind 2) within the tolerance.
    static constexpr int32_t kCentreSnap = 2;
    void getIntersections(SnapObject& other, const ::transform& toPlan, std::vector<Location2>& points) override;
    void getIntersectionsWith(lobject& object, const ::transform& toPlan, std::vector<Location2>& points) override;
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;

    // As a default of a document: text 1/8 inch high and a half-inch marker
    // on a layout, 6-inch text and a 24-inch marker on a plan.
    void adaptToDocument(Document& document) override;

    // Same shape and the same two lines.
    bool isSameAs(const lobject* other) const override;
    void update() override;
    void move(const Location3& offset) override;
    void moveBy(const Vector2& offset) override;
    void transform(const ::transform& matrix) override;
    void scale(const Location2& centre, double sx, double sy) override;
    // The centre reflected across the line and the tail direction about it.
    virtual void mirror(const Location2& point, const Vector2& direction);
    // Scales the geometry, the text, the tail and the fixed size about a
    // point and turns them by an angle.
    virtual void scaleAndRotate(const Location2& centre, double factor, double radians);
    // Scales about the centre so that the marker grows by the amount.
    void grow(double amount);
    // Handle 0 only: a point beyond the fitted radius becomes the tail's
    // reach and direction.
    void setEndPoint(int16_t handle, const Location2& point);
    Location2 getEndPoint(int16_t which) const;
    void reverse();

    // The newest layout: the text part, the object part, the geometry, the
    // two lines, the marker size and flag, the tail, the shape and the
    // transparent bit; the readers of every older one.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    baseIOStream& readTextIdentity(baseIOStream& stream) override;

protected:
    // While it lives, the text a transparent callout draws leaves what lies
    // below its letters' cells; the context's background mode is put back
    // at the end. An opaque callout keeps the context's mode.
    class BackgroundScope {
    public:
        BackgroundScope(drawingContext& context, bool transparent);
        ~BackgroundScope();
        BackgroundScope(const BackgroundScope&) = delete;
        BackgroundScope& operator=(const BackgroundScope&) = delete;

    private:
        drawingContext& mContext;
        bool mWasTransparent;
    };

    // A stored double (or a float) that must be a number; a stream error
    // naming what it is otherwise.
    static double readFiniteNumber(baseIOStream& stream, const char* what, bool asFloat = false);
    // Centre, direction and fitted radius: five doubles.
    static pvector readGeometry(baseIOStream& stream);
    void takeLegacyHeader(baseIOStream& stream, const LegacyHeader& header) override;
    // The own fields and the text size, for putting back after a refused
    // read.
    struct Saved {
        pvector geometry;
        std::string line1;
        std::string line2;
        int32_t markerSize;
        bool fixedSize;
        bool tailShown;
        uint8_t flags;
        double tailLength;
        int16_t shape;
        double textSize;
    };
    Saved save() const;
    void restore(const Saved& saved);
    // Turns direction angles (radians) by a transform's rotation, for the
    // hats of callouts.
    virtual void turnDirections(double) {}
    virtual void mirrorDirections(const Vector2&) {}

private:
    pvector mGeometry{Location2(0.0, 0.0), Vector2(1.0, 0.0, 0.0)};
    std::string mLine1;
    std::string mLine2;
    int32_t mMarkerSize = kDefaultMarkerSize;
    bool mFixedSize = false;
    bool mTailShown = false;
    uint8_t mFlags = 0;
    double mTailLength = 0.0;
    int16_t mShape = 0;
    uint8_t mColorMode = 0;
};
