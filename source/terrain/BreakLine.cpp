// Terrain break lines: their distance, their stream and their terrain link.
#include <cfloat>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "foundation/Units.h"
#include "terrain/Break.h"
#include "terrain/Terrain.h"

namespace TerrainSpace {

namespace {

// The break distance of a new break, in the unit system's feet.
constexpr double kBreakDistanceFeet = 10.0;

} // namespace

Break::Break() : mWidth(kBreakDistanceFeet * double(gUnitsPerFoot)) {}

Break::Break(const Break& other)
    : TypedObject(other), TerrainObject(other), mWidth(other.mWidth), mSampled(other.mSampled),
      mSides{other.mSides[0], other.mSides[1]}, mCentre(other.mCentre), mRight(other.mRight), mLeft(other.mLeft)
{
}

Break::~Break()
{
    setTerrain(nullptr);
}

baseIOStream& Break::read(baseIOStream& stream)
{
    polyLineS2::read(stream);
    readOwnPart(stream);
    return stream;
}

void Break::readOwnPart(baseIOStream& stream)
{
    if (stream.getVersion() >= kVersionBreakDistance) {
        mWidth = stream.readDouble();
    }
}

baseIOStream& Break::write(baseIOStream& stream)
{
    polyLineS2::write(stream);
    stream.writeDouble(mWidth);
    return stream;
}

void Break::rebuildPolygons(double minStep)
{
    constexpr double kArcStepDegrees = 7.5;
    mCentre.buildFrom(*this, kArcStepDegrees, minStep, DBL_MAX);
    // An edge moves to its left by a positive offset.
    polyLineS2 right(*this, false, true);
    right.offsetOutline(-1.0);
    mRight.buildFrom(right, kArcStepDegrees, minStep, DBL_MAX);
    polyLineS2 left(*this, false, true);
    left.offsetOutline(1.0);
    mLeft.buildFrom(left, kArcStepDegrees, minStep, DBL_MAX);
}

bool Break::isOutsidePlan() const
{
    return isOutsideTerrainPlan(this);
}

void Break::joinPlan(basePlan* plan)
{
    polyLineS2::joinPlan(plan);
    linkToPlanTerrain(plan);
}

} // namespace TerrainSpace
