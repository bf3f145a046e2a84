// Corner radii of old files turned into fillets, and closed polylines split
// where they are narrower than twice a distance (by shrinking them until the
// narrow places close, and growing the pieces back).
#include <memory>
#include <vector>

#include "cad/picture.h"
#include "cad/polyLine.h"
#include "cad/polyLineValidate.h"
#include "cad/polyLineVertex.h"
#include "document/FileVersions.h"
#include "foundation/Units.h"

// Turns the corner radius stored on each edge of an old polyline into a real fillet, and splits an
// outline where it is too narrow. The fillet pass goes from a picture's list to the uncontained
// polylines and down their hole chains. The split shrinks a clone, separates it where it then
// crosses itself and grows the pieces back by the same distance. On true the polygon passed in has
// been deleted and replaced by the pieces; on false it is itself the only entry.
bool applyLegacyCorners(polyLine& poly)
{
    const std::vector<Line*> edges = poly.getEdges();
    if (edges.empty()) {
        return false;
    }
    // Every radius is fitted to the corners as they stand before any is
    // filleted.
    std::vector<double> radii(edges.size(), 0.0);
    for (size_t i = 0; i < edges.size(); ++i) {
        const double radius = double(edges[i]->getJoistSpacing()) * gFineIncrement;
        // With the stored radius cleared, a second pass reads 0 here and fillets nothing.
        edges[i]->setJoistSpacing(0);
        double setback = 0.0;
        radii[i] = radius == 0.0 ? 0.0 : cornerSetback(edges[i], setback, radius, true);
    }
    bool changed = false;
    for (size_t i = edges.size(); i-- > 0;) {
        if (radii[i] != 0.0 && filletCorner(*edges[i], radii[i])) {
            changed = true;
        }
    }
    return changed;
}

bool applyLegacyCornersInChain(polyLine& poly)
{
    bool changed = applyLegacyCorners(poly);
    if (auto* loops = dynamic_cast<polyLineS*>(&poly)) {
        for (polyLineS* loop = loops->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            // The call stands before the `||` so that every hole is processed even once `changed`
            // is true.
            changed = applyLegacyCorners(*loop) || changed;
        }
    }
    return changed;
}

void applyLegacyCornersInPicture(picture& pict, int32_t version)
{
    if (version > kVersionLastLegacyCorners) {
        return;
    }
    const auto& objects = pict.getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* poly = dynamic_cast<polyLine*>(objects.getAt(i));
        if (poly != nullptr && poly->isNotContained()) {
            applyLegacyCornersInChain(*poly);
        }
    }
}

bool splitAtNarrowings(polyLineS* polygon, double distance, std::vector<polyLine*>& pieces)
{
    pieces.clear();
    constexpr int kTries = 8;
    // Each retry halves the distance: from 16 it goes 16, 8, 4 and so on to 0.125, the eighth and
    // last.
    for (int attempt = 0; attempt < kTries; ++attempt, distance /= 2.0) {
        std::unique_ptr<polyLineS> shrunk(dynamic_cast<polyLineS*>(polygon->clone()));
        if (shrunk == nullptr) {
            break;
        }
        // An edge that turned round while shrinking: try a smaller distance.
        if (shrunk->offsetAllEdges(-distance, false, false)) {
            continue;
        }
        if (!shrunk->hasSelfIntersection()) {
            pieces.push_back(polygon);
            return false;
        }
        // The list takes the clone over, since resolving may replace it with several pieces.
        pieces.push_back(shrunk.release());
        resolveSelfIntersections(pieces, 0, false, false);
        bool turned = false;
        for (polyLine* piece : pieces) {
            // The loop does not stop at the first failure; the pieces are all discarded together
            // below.
            if (piece != nullptr && piece->offsetAllEdges(distance, false, false)) {
                turned = true;
            }
        }
        if (turned) {
            for (polyLine* piece : pieces) {
                delete piece;
            }
            pieces.clear();
            pieces.push_back(polygon);
            return false;
        }
        std::erase(pieces, nullptr);
        delete polygon;
        return true;
    }
    pieces.push_back(polygon);
    return false;
}
