/*
 * Keeps an elevation polyline's kind, flags and link to a terrain in step while the line is
 * copied, moved between plans, loaded and saved. The copying constructors rebuild the inner loops
 * as elevation lines too. Joining or moving to a plan runs the base class first and then links to
 * that plan's terrain, while detaching drops the terrain first. Reading converts older files to
 * the present elevation scale and flag layout; writing uses the present layout only.
 */
#include "terrain/ElevationLine.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "terrain/Terrain.h"

namespace TerrainSpace {

namespace {

// Files before elevations in model units stored sixteenths of one.
constexpr int16_t kOldElevationScale = 16;
// Where files before the line's own flag set kept its region and ring bits.
constexpr uint16_t kOldRegionFlag = 0x10;
constexpr uint16_t kOldOffsetRingFlag = 0x20;

} // namespace

ElevationLine::ElevationLine(int32_t region) : mLineFlags(region != 0 ? kRegion : 0)
{
    setPolyType(kKind);
}

ElevationLine::ElevationLine(const polyLine& source, bool copyLoops) : polyLineS2(source)
{
    setPolyType(kKind);
    const auto* outer = dynamic_cast<const polyLineS*>(&source);
    if (copyLoops && outer != nullptr && !outer->isContained()) {
        // The loops hang in one chain from the outer line, so each copy is made with copyLoops
        // false and only the outer line walks the chain.
        for (const polyLineS* loop = outer->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            linkAsLoop(new ElevationLine(static_cast<const polyLine&>(*loop), false));
        }
    }
}

// Unlike the copy from a plain polyline, this one also takes over the line flags.
ElevationLine::ElevationLine(const ElevationLine& source, bool copyLoops)
    : polyLineS2(source, false, true), mLineFlags(source.mLineFlags)
{
    setPolyType(kKind);
    if (copyLoops && !source.isContained()) {
        for (const polyLineS* loop = source.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            const auto* temp = dynamic_cast<const ElevationLine*>(loop);
            VIX_ASSERT(temp != NULL);
            if (temp != nullptr) {
                linkAsLoop(new ElevationLine(*temp, false));
            }
        }
    }
}

ElevationLine::~ElevationLine()
{
    setTerrain(nullptr);
}

bool ElevationLine::isOutsidePlan() const
{
    return isOutsideTerrainPlan(this);
}

void ElevationLine::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    polyLineS2::moveToPlan(plan, sourcePlan);
    linkToPlanTerrain(plan);
}

void ElevationLine::joinPlan(basePlan* plan)
{
    polyLineS2::joinPlan(plan);
    linkToPlanTerrain(plan);
}

void ElevationLine::detach()
{
    setTerrain(nullptr);
    polyLineS2::detach();
}

baseIOStream& ElevationLine::read(baseIOStream& stream)
{
    polyLineS2::read(stream);
    readOwnPart(stream);
    return stream;
}

void ElevationLine::readOwnPart(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version < kVersionElevationLineUnits) {
        setElevation(getElevation() * kOldElevationScale);
    }
    if (version >= kVersionElevationLineFlags) {
        uint32_t flags = 0;
        for (int byte = 0; byte < 4; ++byte) {
            // Lowest byte first, as write stores them: 0x0102 is held as 02 01 00 00.
            flags |= uint32_t(stream.readUInt8()) << (8 * byte);
        }
        mLineFlags = flags;
    } else {
        const uint16_t old = getPolyFlagsWord();
        // The two old bits move into the line's own flags and are cleared from the polyline's
        // word: 0x35 sets both flags and leaves 0x05.
        mLineFlags = ((old & kOldRegionFlag) != 0 ? kRegion : 0) | ((old & kOldOffsetRingFlag) != 0 ? kOffsetRing : 0);
        setPolyFlagsWord(uint16_t(old & ~(kOldRegionFlag | kOldOffsetRingFlag)));
    }
}

baseIOStream& ElevationLine::write(baseIOStream& stream)
{
    polyLineS2::write(stream);
    for (int byte = 0; byte < 4; ++byte) {
        stream.writeUInt8(uint8_t(mLineFlags >> (8 * byte)));
    }
    return stream;
}

} // namespace TerrainSpace
