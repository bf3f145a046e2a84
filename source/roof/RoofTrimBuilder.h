#pragma once
// The trim boards of a roof plane built from its layers: a fascia board
// along every eave and rake that has an edge face, as faces of the 3D model.
#include <array>
#include <cstdint>

#include "foundation/Location3.h"
#include "roof/Roof.h"

class plan3D;

class RoofTrimBuilder {
public:
    explicit RoofTrimBuilder(Roof& roof) : mRoof(roof) {}

    // One end of an edge's board: from the top of the board along the end
    // vector down to its bottom.
    struct EndLine {
        Location3 start;
        Roof::Normal vector{};
    };

    // The material of a board: the plane's "Fascia" slot, or its "Ceiling"
    // slot for a hole's rim; -32768 outside a document.
    int16_t getTrimMaterial(bool contained) const;
    // The top of the boards: the outer offset of the first layer that is
    // not the covering (0 without one), and the plane's surface there.
    double getLayerTopOffset() const;
    Roof::Surface getLayerTopSurface() const;
    // How the board of an edge meets the boards linked at its ends (0
    // start, 1 end): the mitre angle in radians of each end of its outer
    // face, and how far the board runs on past each end of the edge. Of two
    // boards of the plane meeting at a corner one runs past the other by
    // that one's thickness (over the corner's mitre), the other stops
    // short; a board meeting another plane's is mitred to the corner's
    // bisector.
    struct Mitres {
        std::array<double, 2> angles{0.0, 0.0};
        std::array<double, 2> lengthening{0.0, 0.0};
    };
    Mitres getMitreAngles(int32_t edge) const;
    // The edge's two end lines: from the plane's surface over each end of
    // the edge, lengthened by its mitres, along the edge's end vector, each
    // moved along itself to start on the layer top surface when it meets it.
    std::array<EndLine, 2> getEdgeEndLines(int32_t edge) const;
    // The board thickness of an edge: the eave board's width on an eave,
    // the rake board's otherwise (a hole's: its ceiling layer's thickness).
    double getBoardThickness(int32_t edge) const;
    // The board of one edge: its face between the end lines from the layer
    // top surface down to the bottom of the board (an eave's by its end
    // vector, a rake's its depth under the layer top), and its outer face
    // the board's thickness out from the outline, its ends moved along the
    // edge by the thickness times the tangent of their mitre angles. Six faces;
    // answers those built.
    int32_t buildEdgeBoard(plan3D& model, int32_t edge);
    // Every edge's board, for a plane whose first build option is set and
    // that is not a truss base plane, in a document. Answers the faces.
    int32_t buildFaces(plan3D& model);

private:
    Roof& mRoof;
};
