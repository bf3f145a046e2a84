#pragma once
// Sprinkler heads and sprinkler lines. A head is a library symbol that also
// knows the area it waters: a circle, or a wedge that opens away from its
// owner's facing direction, drawn filled on the layer "Sprinklers, Spray
// Lines". A line is the pipe between heads, a connection spline counted by
// its length.
#include <memory>

#include "electrical/ConnectionObject.h"
#include "foundation/Location2.h"
#include "model/fillStyle.h"
#include "symbols/baseSymbol.h"

class matList;

class sprinklerObject : public baseSymbol, public FillInterface {
public:
    static constexpr const char* kClassName = "sprinklerObject";
    static constexpr int16_t kType = 276;
    // The layer "Sprinklers, Spray Lines".
    static constexpr int16_t kSprayLayer = -64;
    static constexpr double kDefaultRadius = 120.0;
    static constexpr double kDefaultArc = 360.0;

    explicit sprinklerObject(Document* document) : baseSymbol(document) {}
    // A head of an old library's record file: made for the file's document,
    // it remembers the element it came with and reads itself from the
    // file's current record (errors in the record are reported there). A
    // record of another kind is refused and left for the next reader.
    sprinklerObject(pictIO& reader, libSymbolElement* element);
    sprinklerObject(const sprinklerObject& other);
    sprinklerObject& operator=(const sprinklerObject&) = delete;

    VISITABLE_AS(sprinklerObject, baseSymbol)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new sprinklerObject(*this); }
    baseSymbol* clone(bool detach, Document* target) const override;
    int32_t getTypeNameStringId() const override { return 6277; }
    int32_t getTypeNameStringId2() const override { return 6276; }

    // The symbol's data, the radius and the arc, then (from 1052 on) the fill.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    double getSprayRadius() const { return mSprayRadius; }
    void setSprayRadius(double radius) { mSprayRadius = radius; }
    // Degrees; 0 and 360 both water a full circle.
    double getSprayArc() const { return mSprayArc; }
    void setSprayArc(double degrees) { mSprayArc = degrees; }
    const fillStyle& getFill() const override { return mFill; }
    void setFill(const fillStyle& fill) override { mFill = fill; }

    // The watered area's outline about the owner's position, closed, on the
    // spray layer, in the fill and its colour; null without an owner.
    std::unique_ptr<polyLineS2> buildSprayOutline() const;
    // The spray, then the symbol; the spray only while its layer is shown.
    void drawAt(drawingContext& context, const Location2& position, const Location2& direction,
                int16_t layer) override;
    void drawSpray(drawingContext& context);
    // The symbol's bounds and, for plan bounds, the spray's.
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The spray outline answers when its layer is shown in the search's
    // layer set; the nearer of its answer and the one before is kept.
    void findHit(FindInfo& info, FindInfoResult& result) override;

    // The distance from the point to the spray outline or to the centre,
    // whichever is nearer; the largest double without an owner.
    double sprayDistance(const Location2& point) const;
    bool hitsSpray(double tolerance, const Location2& point) const
    {
        return sprayDistance(point) < tolerance;
    }
    // The distances across x and y to the nearest outline point, each shrunk
    // by a view scale below 1, and never more than the distance to the
    // centre on that axis.
    Vector2 sprayDistanceXY(const Location2& point, double scaleX, double scaleY) const;

    // One row of category 26: the description, or the arc and the radius.
    using lobject::addMaterialListItems;
    void addMaterialListItems(matList& list) override;
    std::string getListDescription() const;

    bool operator==(const sprinklerObject& other) const;
    bool operator!=(const sprinklerObject& other) const { return !(*this == other); }

private:
    // The owner's position and facing (a unit vector); false without one.
    bool getPlacement(Location2& centre, Location2& facing) const;
    // The nearest point of the outline to the point.
    Location2 nearestOutlinePoint(const Location2& centre, const Location2& facing, const Location2& point) const;

    double mSprayRadius = kDefaultRadius;
    double mSprayArc = kDefaultArc;
    fillStyle mFill;
};

// A sprinkler pipe.
class SprinklerLine : public ConnectionObject {
public:
    static constexpr const char* kClassName = "SprinklerLine";
    static constexpr int16_t kType = 277;
    // The layer "Sprinklers".
    static constexpr int16_t kLineLayer = -63;

    SprinklerLine() = default;
    // The polyline's edges taken over.
    explicit SprinklerLine(polyLineS& source) : ConnectionObject(source) {}
    SprinklerLine(const SprinklerLine& other) : ConnectionObject(other) {}

    VISITABLE_AS(SprinklerLine, ConnectionObject)
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    lobject* clone() const override { return new SprinklerLine(*this); }
    int32_t getTypeNameStringId() const override { return 6122; }
    int32_t getTypeNameStringId2() const override { return 6277; }
    int16_t getDefaultLayer() const override { return kLineLayer; }
    void getTypeLayerId(LayerID& id) const override { id = kLineLayer; }
    // The "Polyline Specification" dialog in its sprinkler variant.
    int32_t openDialog(edit& controller) override;

    // One length row of category 26, its quantity the whole plan units of
    // the edges' total length.
    using lobject::addMaterialListItems;
    void addMaterialListItems(matList& list) override;
};
