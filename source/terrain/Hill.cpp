// Hills, valleys and raised or lowered regions.
#include "terrain/Hill.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"

namespace TerrainSpace {

namespace {

// Two feet of the unit settings at start.
double gDefaultHillHeight = 24.0;

} // namespace

Hill::Hill(bool raise, bool region) : mRegion(region)
{
    setElevation(raise ? gDefaultHillHeight : -gDefaultHillHeight);
    lobject* leftover = nullptr;
    lobject* made = convertToSpline(leftover);
    VIX_ASSERT(this == made);
    // The conversion may hand back an object to dispose of. Should that be this hill, deleting it
    // would destroy the object under construction.
    if (leftover != nullptr && leftover != this) {
        delete leftover;
    }
}

Hill::Hill(const Hill& source, bool copyLoops) : TerrainModifier(source), mRegion(source.mRegion)
{
    if (copyLoops && !source.isContained()) {
        for (const polyLineS* loop = source.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            if (const auto* hill = dynamic_cast<const Hill*>(loop)) {
                linkAsLoop(new Hill(*hill, false));
            }
        }
    }
}

int32_t Hill::getTypeNameStringId() const
{
    // A height of exactly 0 is named as raised.
    const bool raised = getHillHeight() >= 0.0;
    if (mRegion) {
        return raised ? 8343 : 8344;
    }
    return raised ? 8347 : 8348;
}

double Hill::getDefaultHeight()
{
    return gDefaultHillHeight;
}

void Hill::setDefaultHeight(double height)
{
    // Only the size is kept: entering -30 for a valley stores 30, and the constructor adds the
    // sign.
    gDefaultHillHeight = std::fabs(height);
}

void Hill::applyEnteredHeight(const std::vector<Hill*>& hills, double height)
{
    for (Hill* hill : hills) {
        hill->setHillHeight(height);
        setDefaultHeight(height);
    }
    // A second pass, so that no terrain is notified while some of the hills still hold their old
    // height.
    for (Hill* hill : hills) {
        hill->notifyTerrain();
    }
}

void Hill::modifyHeight(Location3& point)
{
    // A point the outline does not cover stays; the distance to the outline
    // is measured only for those it does (on the outline it is 0).
    const Location2 at(point.x, point.y);
    if (!coversPoint(at)) {
        return;
    }
    const double d = outlineDistance(at);
    // Written as a negation so that a distance that is not a number also leaves the point alone.
    if (!(d > 0.0)) {
        return;
    }
    const double h = getHillHeight();
    double c = 0.0;
    double r = 0.0;
    if (mRegion) {
        // A region slopes over a band as wide as its height and is flat further in. With h = 24, a
        // point 12 inside gets r = 0.5 and rises by 12; from 24 inwards it rises by the full 24.
        c = std::fabs(h);
        r = c != 0.0 ? std::min(d, c) / c : 0.0;
    } else if (d == DBL_MAX) {
        // No distance to the outline: the full height.
        c = 1.0;
        r = 1.0;
    } else {
        // A hill climbs all the way to its position, where r reaches 1. With d = 6 and 18 left to
        // the position, r = 0.25, and a height of 24 adds about 3.5.
        c = d + at.distanceTo(getPosition());
        r = c != 0.0 ? d / c : 0.0;
    }
    if (c != 0.0) {
        // The sine eases from 0 at the outline to h, level at both ends. It is added to z, so
        // overlapping hills build up and a negative h digs.
        point.z += h * (std::sin(r * std::numbers::pi - std::numbers::pi / 2.0) + 1.0) / 2.0;
    }
}

baseIOStream& Hill::read(baseIOStream& stream)
{
    polyLineS2::read(stream);
    readOwnPart(stream, stream.getVersion());
    return stream;
}

void Hill::readOwnPart(baseIOStream& stream, int32_t version)
{
    mRegion = false;
    // Older streams hold no such byte; reading one would take it from the data that follows.
    if (version >= kVersionHillRegionFlag) {
        mRegion = stream.readUInt8() != 0;
    }
}

baseIOStream& Hill::write(baseIOStream& stream)
{
    polyLineS2::write(stream);
    stream.writeUInt8(mRegion ? 1 : 0);
    return stream;
}

} // namespace TerrainSpace
