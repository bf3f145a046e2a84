#pragma once
// Callouts: a marker around one or two text lines, with hats (pointer
// chevrons at the marker) in any number of directions.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Location2.h"
#include "model/TypedObject.h"
#include "text/calloutBase.h"

class arrowLeader;
class FindInfo;
struct FindInfoResult;

class callout : public TypedObject<callout, "callout", 27, 27, calloutBase> {
public:
    // A fitted radius of 2 inches (a twelfth of it on a layout), no hats.
    callout(Document* document, basePlan* plan);
    callout(const callout& other) = default;
    // A callout at a position with two lines and a text size, added to the
    // plan's picture and fitted to its text; last the marker size and the
    // fixed-size flag are set.
    callout(const Location2& position, const std::string& line1, const std::string& line2, double textSize,
            int32_t markerSize, bool fixedSize, Document* document, basePlan* plan);

    // The directions of the hats, radians.
    const std::vector<double>& getDirections() const { return mDirections; }
    void setDirections(std::vector<double> directions) { mDirections = std::move(directions); }
    // The same directions in degrees, as the hat editing moves them.
    std::vector<double> getArrowAngles() const;
    void setArrowAngles(const std::vector<double>& degrees);

    // The radius that holds the text: half the wider line across and 0.7
    // text sizes up (1.4 with a second line).
    void fitRadiusToText() override;
    // Where a leader towards a target leaves the marker.
    Location2 getLeaderAttachPoint(const Location2& target) const;
    // Where leader i of an old leader record leaves the marker: towards its
    // tip when it runs straight, else towards its knee.
    bool getLeaderAttachPoint(const arrowObj& record, int leader, Location2& point) const override;

    // The marker, its text, the tail and the hats.
    void drawObject(drawingContext& context) override;
    // The marker's square grown by the shape, the text's half widths and
    // the tail's ends.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The distance to the marker outline; 0 inside.
    double pickDistance(const Location2& point) const;
    void findHit(FindInfo& info, FindInfoResult& result) override;
    lobject* clone() const override { return new callout(*this); }
    // "Callout".
    int32_t getTypeNameStringId() const override { return 6027; }

    // The base stream and the hats' directions; older files' six angle
    // codes, combined text and old shapes.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The polygon sides of a shape code (36 for the circle, which only
    // blanks with them), its bounds and leader factors.
    static int polygonSides(int16_t shape);
    static double boundsFactor(int16_t shape);
    static double leaderFactor(int16_t shape);
    // The corners of the marker polygon: regular, its apothem the radius,
    // one side centred on the tail direction.
    std::vector<Location2> markerPolygon(int sides) const;

protected:
    void turnDirections(double radians) override;
    void mirrorDirections(const Vector2& axis) override;

private:
    std::vector<double> mDirections;
};
