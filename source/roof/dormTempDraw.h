#pragma once
// What a drag or resize of a dormer works on: a light box that carries
// copies of the outlines of the dormer's roof planes. It draws them, follows
// the roof plane under the cursor (turning to face up that plane's slope),
// stretches its depth when the new plane's pitch differs and carries width
// changes into the outlines by the dormer's roof type. It makes no wall or
// plane and never changes the document; the dormer itself is built again
// when the edit ends.
#include <cstdint>
#include <memory>
#include <vector>

#include "cad/BoxInterface.h"

class Document;
class Roof;
class dormerBox;
class polyLine;

class dormTempDraw : public BoxInterface {
public:
    explicit dormTempDraw(const dormerBox& dormer);
    // The box, the roof type, the host plane, the width, both slopes and the
    // document, and a clone of every outline.
    dormTempDraw(const dormTempDraw& other);
    dormTempDraw& operator=(const dormTempDraw&) = delete;
    ~dormTempDraw() override;

    lobject* clone() const override { return new dormTempDraw(*this); }

    // The box, then every outline in list order.
    void drawObject(drawingContext& context) override;
    void transform(const ::transform& matrix) override;
    // Onto the roof plane under the moved origin (when it leaves the plane
    // it stands on): turned to face up that plane's slope and, when the
    // slope differs, its depth stretched so that the dormer's walls keep
    // their height; then moved by the displacement.
    void move(const Location3& offset) override;
    void moveBy(const Vector2& offset) override;
    // A new width on side 0 or 1 goes into the outlines as the roof type
    // shapes them; sides 2 and 3 are left alone.
    void resizeSide(int side, double size) override;

    int32_t getRoofType() const { return mRoofType; }
    Roof* getHostPlane() const { return mHostPlane; }
    double getHostSlope() const { return mHostSlope; }
    double getShedSlope() const { return mShedSlope; }
    double getFittedWidth() const { return mFittedWidth; }
    Document* getDocument() const { return mDocument; }
    size_t getOutlineCount() const { return mOutlines.size(); }
    polyLine* getOutline(size_t i) const { return i < mOutlines.size() ? mOutlines[i].get() : nullptr; }

    // The slope change that stretches the depth, and the least slope of a
    // plane that does.
    static constexpr double kSlopeTolerance = 0.01;

private:
    // Edge i of outline k moved along its right normal.
    void offsetOutlineEdge(size_t outline, int32_t edge, double distance);
    void moveOutline(size_t outline, const Vector2& offset);
    // In every outline, the first edge running across the box stretched
    // along it by the ratio, from the box origin.
    void stretchOutlines(double ratio);

    int32_t mRoofType = 0;
    Roof* mHostPlane = nullptr;
    double mFittedWidth = 0.0;
    double mHostSlope = 1.0;
    double mShedSlope = 0.0;
    std::vector<std::unique_ptr<polyLine>> mOutlines;
    Document* mDocument = nullptr;
};
