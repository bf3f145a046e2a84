#pragma once
// Callouts with a value.
#include <cstddef>
#include <string>

#include "model/TypedObject.h"
#include "text/calloutBase.h"

class specCallout : public TypedObject<specCallout, "specCallout", 67, 67, calloutBase> {
public:
    // The marker shape of a callout with a value.
    static constexpr int16_t kShape = 20;

    // A new callout's fitted radius and character height: 2 and 6 inches on
    // a plan, a twelfth of the radius and 1/8 inch on a layout.
    specCallout(Document* document, basePlan* plan);
    specCallout(const specCallout& other) = default;

    // The value the callout stands for (an elevation for elevation points;
    // model units); 0 for a new callout.
    double getValue() const { return mValue; }
    void setValue(double value) { mValue = value; }
    uint8_t getMarkerFlag() const { return mMarkerFlag; }
    void setMarkerFlag(uint8_t flag) { mMarkerFlag = flag; }
    // The callout part, the value and the flag of another marker.
    void copyMarkerFrom(const specCallout& other);

    // The callout stream, the value (a double) and the flag byte; the
    // readers of older layouts. Records of earlier builds of this program
    // (the object part, the point, the shape, the value, then the text, the
    // radius and the height as floats) are told apart by their head, which
    // is the object part's identity, not a text size, and still read. A cut
    // stream, or a number that is not finite, is refused with a stream
    // error and leaves the callout's own fields as they were; a shape that
    // is no callout-with-a-value shape reads as the plain one.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    lobject* clone() const override { return new specCallout(*this); }
    // "Marker".
    int32_t getTypeNameStringId() const override { return 6067; }
    // The callout's document defaults and a fitted radius of 2 inches (a
    // twelfth of it on a layout).
    void adaptToDocument(Document& document) override;
    // The width of the value shown for a "#".
    double hashWidth() const override;

    // The marker drawn at its point (shape 20 a circle with its tail, 21 a
    // filled circle, 22 a cross only, 23 a diamond with its tail; each
    // with its cross), and its first text line beside it, a "#" shown as
    // the value.
    void drawObject(drawingContext& context) override;
    // The marker's square and its text.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // 0 inside the marker's square or on its text, else the distance to the
    // point.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    double pickDistance(const Location2& point) const;
    // The first text line as shown: its first "#" replaced by the value.
    std::string substituteValue(const std::string& text) const;
    // The tail reaches 4 inches beyond the wider text line, and never falls
    // short of the marker's radius (how older files size it).
    void fitTailToText();

private:
    // The layout written by earlier builds of this program.
    void readEarlierBuild(baseIOStream& stream);

    double mValue = 0.0;
    uint8_t mMarkerFlag = 0;
};
