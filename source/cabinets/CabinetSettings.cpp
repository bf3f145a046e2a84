// The settings a cabinet leaves to the plan's default cabinet of its kind,
// its kind names and layers, its standard sizes and its automatic label code.
#include <climits>
#include <set>
#include <cmath>
#include <string>

#include "cabinets/cabinet.h"
#include "cabinets/ArchitecturalBlock.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "foundation/GeometryMath.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"

namespace {

// Resolves a cabinet's settings in a fixed order: its own stored value, then the plan's default
// cabinet, then a built-in fallback. The sentinels kDefault16 and kDefault32 mark a value left to
// the default, and a getter told not to resolve hands the sentinel back as it is. The backsplash,
// countertop and toe kick getters test the kind first, so a part the kind lacks measures 0 in
// either mode. The resolved countertop thickness feeds the layer list and the standard height
// test, and the standard size tests decide which dimensions the label code spells out.
constexpr long long kBadShapeClass = 314009874;

// Symbol kinds of sinks.
bool isSinkKind(int32_t kind) { return kind == 1 || kind == 2 || kind == 3; }

} // namespace

int32_t cabinet::getBacksplashHeight(bool resolve) const
{
    // A library symbol suppresses the backsplash height only; the thickness getter does not look
    // at it.
    if ((mKind != kBase && mKind != kWall) || getLibrarySymbol() != nullptr) {
        return 0;
    }
    if (mBacksplashHeight != kDefault32 || !resolve) {
        return mBacksplashHeight;
    }
    const cabinet* defaults = getDefaultCabinet();
    return defaults != nullptr && defaults->mBacksplashHeight != kDefault32 ? defaults->mBacksplashHeight : 0;
}

int32_t cabinet::getBacksplashThickness(bool resolve) const
{
    if (mKind != kBase && mKind != kWall) {
        return 0;
    }
    if (mBacksplashThickness != kDefault32 || !resolve) {
        return mBacksplashThickness;
    }
    const cabinet* defaults = getDefaultCabinet();
    if (defaults != nullptr && defaults->mBacksplashThickness != kDefault32) {
        return defaults->mBacksplashThickness;
    }
    // Multiplied before dividing, since 3 / 4 on its own is 0 in integer arithmetic.
    return 3 * gStepsPerInch / 4;
}

int32_t cabinet::getCountertopThickness(bool resolve) const
{
    if (mKind != kBase) {
        return 0;
    }
    if (mCountertopThickness != kDefault16 || !resolve) {
        return mCountertopThickness;
    }
    const cabinet* defaults = getDefaultCabinet();
    return defaults != nullptr && defaults->mCountertopThickness != kDefault16 ? defaults->mCountertopThickness : 0;
}

int32_t cabinet::getCountertopOverhang(bool resolve) const
{
    if (mKind != kBase) {
        return 0;
    }
    if (mCountertopOverhang != kDefault16 || !resolve) {
        return mCountertopOverhang;
    }
    const cabinet* defaults = getDefaultCabinet();
    return defaults != nullptr && defaults->mCountertopOverhang != kDefault16 ? defaults->mCountertopOverhang : 0;
}

int32_t cabinet::getToeKickHeight(bool resolve) const
{
    if (mKind != kBase && mKind != kFullHeight) {
        return 0;
    }
    // An explicit height is returned before the floor test below, so a raised cabinet keeps a toe
    // kick that was set on it and loses only a defaulted one.
    if (mToeKickHeight != kDefault16 || !resolve) {
        return mToeKickHeight;
    }
    // A cabinet standing above the floor has no toe kick.
    if (mBottomHeight >= 1) {
        return 0;
    }
    const cabinet* defaults = getDefaultCabinet();
    if (defaults != nullptr && defaults->mToeKickHeight != kDefault16) {
        return defaults->mToeKickHeight;
    }
    return 4 * gStepsPerInch;
}

int32_t cabinet::getToeKickDepth(bool resolve) const
{
    if (mKind != kBase && mKind != kFullHeight) {
        return 0;
    }
    if (mToeKickDepth != kDefault16 || !resolve) {
        return mToeKickDepth;
    }
    if (mBottomHeight >= 1) {
        return 0;
    }
    const cabinet* defaults = getDefaultCabinet();
    if (defaults != nullptr && defaults->mToeKickDepth != kDefault16) {
        return defaults->mToeKickDepth;
    }
    return 3 * gStepsPerInch;
}

int32_t cabinet::getFlatCornerWidth(bool raw) const
{
    // The flag runs opposite to the resolve flag of the other getters: true returns the stored
    // value, sentinel included. The cabinet's own cut is not measured against its size; only an
    // inherited one is.
    if (mFlatCornerWidth != kDefault16 || raw) {
        return mFlatCornerWidth;
    }
    if (mPlan == nullptr || mPlan->getPlanPtr() == nullptr) {
        return 0;
    }
    const cabinet* defaults = getDefaultCabinet();
    if (defaults == nullptr || defaults->mFlatCornerWidth == kDefault16) {
        return 0;
    }
    // The default's cut only where it leaves most of the front standing.
    const double cut = defaults->mFlatCornerWidth * gFineIncrement;
    const double width = mWidth * gFineIncrement;
    const double depth = mDepthLine.getLength();
    // The inherited cut must be under 40 percent of both width and depth. On a cabinet 30 wide and
    // 24 deep the limits are 12 and 9.6, so a cut of 9 is taken and one of 10 becomes 0, not a
    // reduced cut.
    return cut < 0.4 * width && cut < 0.4 * depth ? defaults->mFlatCornerWidth : 0;
}

void cabinet::validateShapeClass()
{
    // Classes 0 to 5, 9 and 10 pass; a rejected class is reported and reset to 0, so the cabinet
    // stays usable.
    if (mShapeClass > 10 || mShapeClass == 6 || mShapeClass == 7 || mShapeClass == 8) {
        reportInternalError(__FILE_NAME__, __LINE__, kBadShapeClass);
        mShapeClass = 0;
    }
}

int32_t cabinet::getTypeNameStringId() const
{
    // The ids are computed from the kind's number, so the kind constants and the string table must
    // keep the same order. A filler's name sits six ids after the plain name of its kind, and
    // kinds past kPartition share 6000.
    if (mKind <= kWall && hasOption(kFiller)) {
        return 6256 + mKind;
    }
    if (mKind <= kPartition) {
        return 6250 + mKind;
    }
    return 6000;
}

int32_t cabinet::getDefaultLayerNumber() const
{
    switch (mKind) {
    case kFullHeight:
        return -35;
    case kWall:
        return -34;
    case kShelf:
    case kPartition:
        return -41;
    case kSoffit:
        return -36;
    default:
        return -6;
    }
}

const LayerObject& cabinet::getLayerSource() const
{
    // The cast gives null both for no owner and for an owner of another class, and the cabinet
    // then supplies its own layer.
    const auto* block = dynamic_cast<const ArchitecturalBlock*>(mBlockComponent.getOwner());
    if (block != nullptr && block->getUseBlockLayer()) {
        return block->getLayerSource();
    }
    return *this;
}

LayerObject& cabinet::getMutableLayerSource()
{
    // Must make the same choice as getLayerSource, or a layer change would be written to one
    // object and read from another.
    auto* block = dynamic_cast<ArchitecturalBlock*>(mBlockComponent.getOwner());
    if (block != nullptr && block->getUseBlockLayer()) {
        return block->getMutableLayerSource();
    }
    return *this;
}

void cabinet::addToLayerList(std::set<LayerID>& layers) const
{
    // The drawing's module lines, face indicators and opening indicators.
    constexpr int32_t kModuleLineLayer = -7;
    constexpr int32_t kFaceIndicatorLayer = -76;
    constexpr int32_t kOpeningIndicatorLayer = -56;
    constexpr int32_t kCountertopLayer = 7;
    layers.insert(getEffectiveLayerId());
    if (showsLabel()) {
        layers.insert(getLabelLayer());
    }
    // An exact type test: an object whose which() answers another type does not add these three
    // layers.
    if (which() == kType) {
        layers.insert({LayerID(kModuleLineLayer), LayerID(kFaceIndicatorLayer), LayerID(kOpeningIndicatorLayer)});
    }
    // Needs the resolved thickness, because an unresolved one could be the sentinel instead of a
    // measure.
    if (isBase() && getCountertopThickness(true) >= 1 && !hasOption(kCustomCounterTop)) {
        layers.insert(LayerID(kCountertopLayer));
    }
}

bool cabinet::isStandardDepth() const
{
    const double depth = getRoundedDepth();
    // A corner cabinet counts as standard when it is as deep as it is wide, whatever its kind, so
    // this test must precede those by kind.
    if (isCorner()) {
        return nearlyEqual(depth, mWidth * gFineIncrement, 1000.0);
    }
    if (mKind == kBase) {
        return nearlyEqual(depth, 24.0 * gRoundUnitsPerInch, 1000.0);
    }
    if (mKind == kWall) {
        return nearlyEqual(depth, 12.0 * gRoundUnitsPerInch, 1000.0);
    }
    return false;
}

bool cabinet::isStandardHeight() const
{
    if (mKind != kBase) {
        return false;
    }
    // The top height includes the countertop, so it is taken off before comparing with 34.5
    // inches: a top at 36, a bottom at 0 and a 1.5 inch countertop match. Other kinds answer
    // false, which puts their height in the label.
    const double height = double(mTopHeight) - double(mBottomHeight) - double(getCountertopThickness(true));
    return nearlyEqual(height, (36.0 - 0.0 - 1.5) * gStepsPerInch, 1000.0);
}

std::string cabinet::getLabelCode() const
{
    const FrontSummary summary = getFrontSummary();
    const baseSymbol* fixture = getFixtureSymbol();
    const int32_t fixtureKind = fixture != nullptr ? fixture->getSubtype() : -1;
    const int32_t d = summary.drawerCount;
    const int32_t n = summary.doorCount;
    std::string prefix;
    switch (mKind) {
    case kBase:
        // The first match wins: special front 3, then the fixture, then the door and drawer
        // counts. A sink cabinet with one door and no drawers is therefore SB, not FHB. Without a
        // fixture the kind is -1, which matches no fixture test.
        if (summary.special == 3) {
            prefix = "OB";
        } else if (isSinkKind(fixtureKind)) {
            prefix = "SB";
        } else if (fixtureKind == 10 || fixtureKind == 11) {
            prefix = "RB";
        } else if (d == 0 && n == 1) {
            prefix = "FHB";
        } else if (n == 0 && d > 0) {
            prefix = std::to_string(d) + "DB";
        } else {
            prefix = getCodePrefix();
        }
        break;
    case kFullHeight:
        prefix = summary.special == 3 ? "OTC" : (summary.special == 4 ? "RTC" : getCodePrefix());
        break;
    case kWall:
        prefix = getCodePrefix() + (d > 0 ? std::to_string(d) + "D" : "");
        break;
    default:
        break;
    }
    // Rounds to the nearest whole unit with halves away from zero, so 17.5 reads 18.
    auto whole = [](double value) { return std::to_string(static_cast<long long>(std::lround(value))); };
    std::string size = whole(mWidth * gFineIncrement);
    const std::string height = whole((mTopHeight - mBottomHeight) * gFineIncrement);
    const std::string depth = whole(mDepthLine.getLength());
    // Wall cabinets put height before depth, the others depth before height. A base cabinet 18
    // wide with three drawers, no doors, no fixture, no special front and standard sizes gives
    // 3DB18; at a depth of 21 it gives 3DB1821.
    if (mKind == kWall) {
        size += isStandardHeight() ? "" : height;
        size += isStandardDepth() ? "" : depth;
    } else {
        size += isStandardDepth() ? "" : depth;
        size += isStandardHeight() ? "" : height;
    }
    // Hinge sides other than 0 and 1 add no letter.
    const char* suffix = summary.hingeSide == 0 ? "L" : (summary.hingeSide == 1 ? "R" : "");
    return prefix + size + suffix;
}
