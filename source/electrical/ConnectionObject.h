#pragma once
// Connection splines: the lines that join objects of a plan, such as
// sprinkler pipes between sprinkler heads. The geometry, its stored form and
// its editing are those of the closed-capable polyline; a connection may be
// open.
#include <array>

#include "cad/polyLine.h"
#include "model/Visitor.h"

class ConnectionObject : public polyLineS2 {
public:
    static constexpr const char* kClassName = "ConnectionObject";

    // An open connection without edges.
    ConnectionObject() { setClosed(false); }
    // The polyline's edges taken over, open or closed as it is.
    explicit ConnectionObject(polyLineS& source);
    ConnectionObject(const ConnectionObject& other) : polyLineS2(other) {}
    ConnectionObject& operator=(const ConnectionObject&) = delete;

    VISITABLE_AS(ConnectionObject, polyLineS2)
    lobject* clone() const override { return new ConnectionObject(*this); }

    // A connection is never closed: asking for a closed one leaves it open.
    bool setClosed(bool closed) override;

    // The default curve between two points: the chord's ends and the point
    // two feet (60 units in metric plans) left of the chord's middle.
    static std::array<Location2, 3> defaultShapePoints(const Location2& start, const Location2& end);
    // A connection without edges takes the default curve from start to end
    // as a spline; one that has edges keeps them.
    void makeDefaultShape(const Location2& start, const Location2& end);

    // The style of the end edges' arrow records: no arrowhead is drawn for
    // it, whatever the plan's arrow defaults say.
    static constexpr int16_t kNoArrowheadStyle = 26;
    // Gives the first and the last edge arrow records of their own (which
    // hold the ends' attachments), without arrowheads; a single edge also
    // gets the record's flag.
    void markEndEdges();

    // The polyline's stored form. A record that holds more than that (the
    // end links of a connection another program attached) is stepped over
    // to its end: the links are made again when the plan is connected.
    baseIOStream& read(baseIOStream& stream) override;
};
