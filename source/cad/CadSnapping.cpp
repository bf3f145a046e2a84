/*
 * Builds snapping extensions at plan height 0 and appends them to the caller's list, and offers
 * end points as snap targets when the preferences allow it. Line extensions start from one helper
 * that anchors them, then receive their directions; a circle is anchored the same way but takes a
 * kind and a radius. The lists are not cleared here, so repeated calls add up.
 */
#include "cad/CadSnapping.h"

#include <memory>

#include "edit/snappingExtension.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "model/SnapAlgorithm.h"
#include "shell/PrefMgr.h"

namespace cad_snap {

namespace {

// The extension comes back without directions, so the caller adds them before putting it in a
// list.
std::shared_ptr<snappingExtensionLine> lineAt(const Location2& anchor)
{
    auto extension = std::make_shared<snappingExtensionLine>();
    extension->setAnchor(extension->getSurface(), Location3(anchor.x, anchor.y, 0.0));
    return extension;
}

} // namespace

void addExtension(SnapExtensionList& extensions, const Location2& anchor, int32_t kindA, int32_t kindA2,
                  double angleDegrees, int32_t kindB, int32_t kindB2)
{
    auto extension = lineAt(anchor);
    extension->addDirections(0.0, kindA, kindA2);
    extension->addDirections(angleDegrees, kindB, kindB2);
    extensions.push_back(extension);
}

void addQuarterExtension(SnapExtensionList& extensions, const Location2& anchor, int32_t kindA, int32_t kindB)
{
    auto extension = lineAt(anchor);
    extension->addDirections(0.0, kindA, kindB);
    extensions.push_back(extension);
}

void addCircleExtension(SnapExtensionList& extensions, const Location2& centre, int32_t kind, double radius)
{
    auto extension = std::make_shared<snappingExtensionCircle>();
    extension->setAnchor(extension->getSurface(), Location3(centre.x, centre.y, 0.0));
    extension->setKind(kind);
    extension->mRadius = radius;
    extensions.push_back(extension);
}

bool endPointTargetsWanted()
{
    PrefMgr& preferences = getPrefMgr();
    return preferences.getFlag(kPrefObjectSnappingEnabled) && preferences.getFlag(kPrefCadSnapToEndPoints);
}

void addEndPointTargets(SnapTargetList& targets, std::initializer_list<Location2> points)
{
    // Both preferences are asked for on each call; with either off, the list stays as it was.
    if (!endPointTargetsWanted()) {
        return;
    }
    for (const Location2& p : points) {
        targets.addPoint(Location3(p.x, p.y, 0.0), kSnapEndPoint);
    }
}

} // namespace cad_snap
