// Small services of roof planes: the edge move of plan edits, the outline
// pushed out under joined edges that the 3D faces build from, and the
// gutters of old files.
#include <cmath>
#include <memory>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/FileVersions.h"
#include "foundation/Units.h"
#include "roof/Gutter.h"
#include "edit/EditSurfaceData.h"
#include "edit/edit.h"
#include "foundation/GeometryMath.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/rCurveData.h"
#include "roof/roofEd.h"

namespace {

// Four tries, the push halved after each that crosses.
constexpr int kOutlineTries = 4;
// The closed polylines with heights, material and kind.
constexpr int16_t kPolyLineS2Type = 49;
// Lengths this close to 0 count as none.
constexpr double kZeroLengthFactor = 10000.0;

bool rps_hasNoLength(const Roof& plane, int32_t index)
{
    return !plane.isEdgeSlotEmpty(index) && nearlyEqual(plane.getLine(index).getLength(), 0.0, kZeroLengthFactor);
}

} // namespace

int32_t Roof::offsetEdge(int32_t index, double distance, edit* context)
{
    // The neighbours are looked at before the move, which gives them the
    // length of the move when it joins them up again.
    const int32_t count = numEdges();
    const std::shared_ptr<FindInfoData> surface = context != nullptr ? context->getSurfaceParams() : nullptr;
    const auto* face = dynamic_cast<const PolylineEditSurfaceData*>(surface.get());
    const bool stepBack = (face == nullptr || face->getEdgeIndex() == -1) && index >= 0 && index < count &&
                          count <= 4 && !isEdgeSlotEmpty(index) && rps_hasNoLength(*this, prevIndex(index)) &&
                          rps_hasNoLength(*this, nextIndex(index));
    const int32_t answer = polyLineS::offsetEdge(index, distance, context);
    if (stepBack) {
        const double u = roof_edges::unitScale();
        polyLineS::offsetEdge(index, distance > 0.0 ? -u : u, context);
    }
    return answer;
}

std::unique_ptr<Roof> Roof::outlineWithJoinOffsets() const
{
    double push = getFramingSize(0, true) * (getOptionByte(0) != 0 ? 2.0 : 1.0);
    for (int tries = 0; tries < kOutlineTries; ++tries, push /= 2.0) {
        auto copy = std::make_unique<Roof>(*this, true);
        for (Line* edge : copy->getEdges()) {
            const auto* record = dynamic_cast<const roofEd*>(edge->getUtility());
            if (record == nullptr) {
                continue;
            }
            if (record->getFlag(roofEd::kJoined) != 0) {
                edge->offsetOutline(push);
            }
            if (record->getLowerOffset() > 0.0) {
                edge->offsetOutline(record->getLowerOffset());
            }
        }
        copy->clearCache();
        if (!copy->hasSelfIntersection()) {
            return copy;
        }
    }
    return std::make_unique<Roof>(*this, true);
}

int32_t Gutter::convertLegacyGutters(picture& objects, int32_t version)
{
    if (version >= kVersionGutterObjects) {
        return 0;
    }
    int32_t made = 0;
    SparsePtrArray<lobject*>& list = objects.getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        auto* old = dynamic_cast<polyLineS2*>(list.getAt(i));
        // Holes of such polylines go with their outline.
        if (old == nullptr || old->which() != kPolyLineS2Type || old->getPolyType() != kGutterKind ||
            old->isContained()) {
            continue;
        }
        auto* gutter = new Gutter(*old, false);
        const double elevation = old->getElevationUnits() * gFineIncrement;
        objects.takeObjectAt(i);
        gutter->takeOver(*old);
        gutter->setPictureIndex(-1);
        objects.addObject(gutter, i, 1);
        gutter->setElevation(elevation);
        delete old;
        ++made;
    }
    return made;
}

double Roof::curveRise(const Normal& chord) const
{
    const double r = mCurveData != nullptr ? mCurveData->getRadius() : 0.0;
    if (!(r < 0.0)) {
        return 0.0;
    }
    const double e = std::sqrt(chord[0] * chord[0] + chord[1] * chord[1] + chord[2] * chord[2]) * -0.5 / r;
    return e < 1.0 ? -r * (1.0 - std::sqrt(1.0 - e * e)) : 0.0;
}
