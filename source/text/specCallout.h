#pragma once
// Callouts with a value.
#include <cstddef>
#include <string>

#include "model/PendingObject.h"
#include "text/calloutBase.h"

class specCallout : public PendingObject<specCallout, "specCallout", 67, 67, calloutBase> {
public:
    // The marker shape of a callout with a value.
    static constexpr int16_t kShape = 20;

    // A new callout's marker radius and character height: 2 and 6 inches on a
    // plan, a twelfth of the radius and 1/8 inch on a layout.
    specCallout(Document* document, std::nullptr_t);

    // The value the callout stands for (an elevation for elevation points;
    // model units); 0 for a new callout.
    double getValue() const { return mValue; }
    void setValue(double value) { mValue = value; }

    // The stream of the newest layout: the object part (with the colour and
    // its by-layer flag), the anchor point, the marker shape, the value, then
    // the text, the marker radius and the character height (floats). A
    // stream of an older layout is stepped over as a kind this program cannot
    // read yet; an empty record (written before callouts stored their data)
    // reads nothing, and a record that ends after the value (written before
    // callouts stored their text and sizes) keeps those as they were. A cut
    // stream, or an anchor, value or size that is not a finite number, is
    // refused with a stream error and leaves the callout's own fields as they
    // were; a shape that is no callout-with-a-value shape reads as the plain
    // one.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The marker drawn at its point (shape 20 a circle with its tail, 21 a
    // filled circle, 22 a cross only, 23 a diamond with its tail; each
    // with its cross), and its first text line beside it, a "#" shown as
    // the value.
    void drawObject(drawingContext& context) override;
    // The marker's square and its text.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    Location2 getPosition() const override { return getAnchorPoint(); }
    // 0 inside the marker's square or on its text, else the distance to the
    // point.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    double pickDistance(const Location2& point) const;
    // The first text line as shown: its first "#" replaced by the value.
    std::string substituteValue(const std::string& text) const;

private:
    double mValue = 0.0;
};
