#include "electrical/Electrical.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Angles.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "foundation/transform.h"
#include "foundation/pvector.h"
#include "symbols/baseSymbol.h"
#include "document/genPlanInfo.h"
#include "cad/picture.h"
#include "model/RelativeReference.h"
#include "electrical/ElectricalConnection.h"
#include "electrical/ElectricalDefaultInfo.h"
#include "electrical/LegacyElectricalPaths.h"
#include "library/libSymbolElement.h"
#include "view3d/plight.h"
#include "cabinets/cabinet.h"
#include "cad/cadBlockInst.h"
#include "openings/WallOpeningAt.h"
#include "wall/Wall.h"
#include "wall/WallMountedItems.h"


namespace {

// The distance from a wall's centre line within which a point lies on
// neither side.
constexpr double kSideTolerance = 1.1920928955078125e-6;
// The fewest bytes one stored light takes (its position and aim).
constexpr size_t kLeastLightBytes = 40;
// Symbol flags that make heights count down from the reference.
constexpr uint32_t kHeightsDownward = 0x2000008;
// The symbol flag of items measured up from the floor of the room they face;
// such items attach to walls.
constexpr uint32_t kFloorRelativeWallItem = 0x10;

constexpr const char* kElectricalSource = "Electrical.cpp";

// Symbol flags of the items that take a height over a base cabinet.
constexpr uint32_t kOverCabinetItems = 0x300060;
// The linked symbol kind of the cabinets an item's height counts from.
constexpr int32_t kCountedCabinetSymbolKind = 2;

// The offset from the wall line, towards the side, of the face of the bay or
// bow window the distance along the wall falls in; 0 outside them.
double unitOffsetOnSide(const Wall& wall, double along, int16_t side)
{
    double front = 0.0;
    if (!getBayOffset(wall, along, front)) {
        return 0.0;
    }
    return side == 0 ? -front : front;
}

// The length of the symbol's plan block placed at the point facing the
// direction; 0 when the symbol has no block to place.
double placedBlockLength(const baseSymbol* symbol, const Location2& at, const Vector2& facing)
{
    if (symbol == nullptr) {
        return 0.0;
    }
    cadBlockInst instance(nullptr);
    if (!symbol->placeBlockInstance(instance, at, Location2(facing.dx, facing.dy), true)) {
        return 0.0;
    }
    return instance.getLength();
}

} // namespace

Electrical::Electrical(Document*)
{
    mSymbol.setOwner(this);
    setDefaults();
}

Electrical::Electrical(const Electrical& other)
    : lobject(other), genericLabelInfo(other), ManagedObject(other), LightSourceOwner(), mListComponent(other.mListComponent)
{
    mSymbol.setOwner(this);
    setDefaults();
    copyFrom(other);
}

Electrical::Electrical(const baseSymbol* symbol, Wall* wall, double distance, int16_t side, plan* floor,
                       int32_t kind)
{
    mSymbol.setOwner(this);
    attachToPlan(floor);
    setDefaults();
    joinDocumentOf(floor);
    mFlags.set(kPlacedOnWallBit);
    if (kind != skNONE) {
        setKind(kind, false);
    }
    if (floor == nullptr) {
        getMessagingSystem().assertionFailed(kElectricalSource, __LINE__, -1, "pln != NULL");
    }
    if (symbol != nullptr && floor != nullptr) {
        takeSymbolCopy(*symbol);
    }
    mWallSide = side;
    mPosition.x = distance;
    if (wall != nullptr) {
        setContainer(wall, nullptr);
    } else if (floor != nullptr) {
        setContainer(nullptr, floor);
    }
    if (getAttachedWall() == nullptr) {
        reportInternalError(kElectricalSource, __LINE__, 314012340);
    }
    afterPlacement();
}

Electrical::Electrical(const baseSymbol* symbol, const Location2& point, plan* floor, int32_t kind)
{
    mSymbol.setOwner(this);
    attachToPlan(floor);
    setDefaults();
    joinDocumentOf(floor);
    if (kind != skNONE) {
        setKind(kind, false);
    }
    if (symbol != nullptr && floor != nullptr) {
        takeSymbolCopy(*symbol);
    }
    mPosition = point;
    if (floor != nullptr) {
        setContainer(nullptr, floor);
    }
    afterPlacement();
}

void Electrical::joinDocumentOf(const plan* floor)
{
    if (Document* document = floor != nullptr ? floor->getDocument() : nullptr; document != nullptr && !hasManager()) {
        setDocument(*document);
    }
}

void Electrical::takeSymbolCopy(const baseSymbol& symbol)
{
    auto* copy = static_cast<baseSymbol*>(SymbolLink::cloneTarget(symbol));
    copy->setLibraryElement(nullptr);
    mSymbol.setTarget(copy);
}

Electrical::~Electrical()
{
    mSymbol.setTarget(nullptr);
    clearLights();
}

void Electrical::setDefaults()
{
    mLegacyType = kNoLegacyType;
    mKind = skNONE;
    mWallSide = 4;
    mPosition = Location2(0.0, 0.0);
    mLinkValue = 1;
    mAngle = angleCodeToRadians(-2);
    mNumber = -1;
    mHeight = 0;
    mElevation = 0.0;
    mAutoSwitchType = false;
    mLayer = LayerID(kTypeDefaultLayer);
    mScheduleRef = ScheduleRef();
    mLabelOffset = Location2(0.0, 0.0);
    mLinkConverted = true;
    mArcPosition = 0.5f;
    mArcBulge = static_cast<float>(24.0 * gRoundUnitsPerInch);
    mArcShift = 0.0f;
    mChainStart = true;
}

void Electrical::copyFrom(const Electrical& other)
{
    mLegacyType = other.mLegacyType;
    mKind = other.mKind;
    mWallSide = other.mWallSide;
    mPosition = other.mPosition;
    mWall = other.mWall;
    mWallPointer = other.mWallPointer;
    mLinkValue = other.mLinkValue;
    mArcPosition = other.mArcPosition;
    mArcBulge = other.mArcBulge;
    mArcShift = other.mArcShift;
    mLinkConverted = true;
    mAngle = other.mAngle;
    mNumber = -1;
    mSymbol.setTarget(nullptr);
    if (other.mSymbol.getTarget() != nullptr) {
        mSymbol.setTarget(SymbolLink::cloneTarget(*other.mSymbol.getTarget()));
    }
    setLights(other.getLights());
    mHeight = other.mHeight;
    attachToPlan(other.mPlan);
    mAutoSwitchType = other.mAutoSwitchType;
    mLayer = other.mLayer;
    mScheduleRef = other.mScheduleRef;
    mLabelOffset = other.mLabelOffset;
    // The wall keeps the original in its list; a copy that is put on the
    // wall registers itself there (and so is marked as placed on a wall).
}

// --- Stored values -------------------------------------------------------------------

double Electrical::getHeightToCenter() const
{
    return mHeight * gFineIncrement;
}

void Electrical::setHeightToCenter(double height)
{
    mHeight = toInt(gLengthSubdivisions * height);
}

void Electrical::setLinkNext(const Electrical* next)
{
    if (next == nullptr) {
        mLinkNext.clear();
        return;
    }
    if (next->hasManager()) {
        mLinkNext.setDocument(next->getManager());
    }
    mLinkNext.setObject(next);
}

void Electrical::setOptionBit(uint32_t bit, bool on)
{
    for (size_t i = 0; i < 32; ++i) {
        if ((bit >> i) & 1u) {
            mFlags.set(i, on);
        }
    }
}

baseSymbol* Electrical::getSymbol() const
{
    // The link only ever holds the item's own symbol.
    return static_cast<baseSymbol*>(mSymbol.getTarget());
}

void Electrical::setSymbol(baseSymbol* symbol)
{
    mSymbol.setTarget(symbol);
}

std::string Electrical::getTypeName() const
{
    const baseSymbol* symbol = getSymbol();
    return symbol != nullptr ? symbol->getTypeName() : std::string();
}

uint32_t Electrical::getSymbolFlags() const
{
    const baseSymbol* symbol = getSymbol();
    return symbol != nullptr ? symbol->getSymbolFlags() : 0;
}

// --- Stored form ---------------------------------------------------------------------

baseIOStream& Electrical::write(baseIOStream& stream)
{
    lobject::write(stream);
    mListComponent.write(stream);
    writeIdentity(stream);
    writeLabelInfo(stream);
    stream.writeInt16(mWallSide);
    stream.writeDouble(mPosition.x);
    stream.writeDouble(mPosition.y);
    stream.writeInt32(mHeight);
    mWall.writeIdentity(stream);
    stream.writeBool(mChainStart);
    stream.writeBool(mLinkConverted);
    stream.writeDouble(mAngle);
    stream.writeInt32(mNumber);
    const std::vector<plight*> lights = getLights();
    stream.writeInt32(static_cast<int32_t>(lights.size()));
    for (plight* light : lights) {
        light->write(stream);
    }
    baseSymbol* symbol = getSymbol();
    stream.writeBool(symbol != nullptr);
    if (symbol != nullptr) {
        symbol->writeUntagged(stream);
    } else {
        const bool isKind = mLegacyType == kNoLegacyType;
        stream.writeBool(isKind);
        stream.writeInt16(static_cast<int16_t>(isKind ? mKind : mLegacyType));
    }
    stream.writeBool(mAutoSwitchType);
    mLayer.write(stream);
    stream.writeFloat(mArcPosition);
    stream.writeFloat(mArcBulge);
    stream.writeFloat(mArcShift);
    stream.writeInt16(mLinkValue);
    mScheduleRef.write(stream);
    mLabelOffset.write(stream);
    mLinkNext.writeIdentity(stream);
    stream.writeBitSet32(mFlags);
    return stream;
}

baseIOStream& Electrical::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (basePlan* current = stream.getCurrentPlan(); current != nullptr && mPlan == nullptr) {
        mPlan = current;
    }
    // Earlier builds of this program stored these as empty records: such a
    // record keeps the values the object has.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    // Where the item's record ends, when it carries a length: an item that
    // reads past it has taken the next record's bytes for its own.
    const std::optional<uint64_t> recordEnd =
        stream.hasRecordLength() ? std::optional<uint64_t>(stream.quickTell() + stream.bytesLeftInRecord())
                                 : std::nullopt;
    lobject::read(stream);
    if (v >= kVersionElectricalListComponent) {
        mListComponent.read(stream);
    }
    if (v >= kVersionElectricalIdentity) {
        readIdentity(stream);
    } else if (Document* document = stream.getDocument(); document != nullptr) {
        setDocument(*document);
    }
    if (v < kVersionElectricalTypeMoved) {
        mLegacyType = stream.readInt16();
        stream.skip(2);
    }
    if (v >= kVersionElectricalLabelSettings) {
        readLabelInfo(stream);
    }
    mWallSide = stream.readInt16();
    if (v >= kVersionElectricalWide) {
        mPosition.x = stream.readDouble();
        mPosition.y = stream.readDouble();
    } else {
        mPosition.x = stream.readFloat();
        mPosition.y = stream.readFloat();
    }
    if (v >= kVersionElectricalHeightWide) {
        mHeight = stream.readInt32();
    } else {
        const int16_t height = stream.readInt16();
        mHeight = height == kLegacyNoHeight ? kNoHeight : height;
    }
    readWall(stream, v);
    if (v >= kVersionElectricalChainByte) {
        mChainStart = stream.readBool();
    } else {
        if (stream.readInt32() == 0) {
            mLinkNext.clear();
        } else {
            setLinkNext(this);
        }
        mChainStart = !mLinkNext.getTargetID().isNone();
    }
    if (v < kVersionElectricalLightList) {
        stream.skip(1);
    }
    mLinkConverted = stream.readBool();
    mAngle = v >= kVersionElectricalAngleDouble ? stream.readDouble() : angleCodeToRadians(stream.readInt16());
    mNumber = v >= kVersionElectricalWide ? stream.readInt32() : stream.readInt16();
    plight* takenListLight = readLights(stream, v);
    readSymbolOrType(stream, v);
    if (v >= kVersionElectricalAutoSwitch) {
        mAutoSwitchType = stream.readBool();
    }
    if (v >= kVersionElectricalLayer) {
        if (v >= kVersionElectricalWide) {
            mLayer.read(stream);
        } else {
            mLayer = LayerID::convertLegacy(stream.readInt32(), stream);
        }
    }
    if (v >= kVersionElectricalArc) {
        mArcPosition = stream.readFloat();
        mArcBulge = stream.readFloat();
        mArcShift = stream.readFloat();
        mLinkValue = stream.readInt16();
    }
    readSchedule(stream, v);
    if (v >= kVersionElectricalLabelOffset) {
        mLabelOffset.read(stream);
    }
    if (v >= kVersionElectricalWallID) {
        mLinkNext.readIdentity(stream);
    }
    if (v >= kVersionElectricalFlags) {
        mFlags = std::bitset<32>(stream.readUInt32());
    }
    if (recordEnd && stream.quickTell() > *recordEnd) {
        throw baseIOStream::exception(baseIOStream::kBadData, "An electrical item is longer than its record.");
    }
    if (mLegacyType != kNoLegacyType) {
        const bool onWall = getAttachedWall() != nullptr || !mWall.getTargetID().isNone();
        mLegacyType = convertLegacyTypeCode(mLegacyType, onWall);
    }
    takeLegacyTypeSymbol();
    if (v < kVersionLightFixtureValues) {
        takeSymbolLightHeight();
    }
    if (v < kVersionElectricalHeightKept && (getSymbolFlags() & kFloorRelativeWallItem) == 0) {
        mHeight = 0;
    }
    if (v < kVersionElectricalOwnAngle) {
        if (const Wall* wall = getAttachedWall(); wall != nullptr) {
            orientToWall(*wall);
        }
    }
    // Old labels stood where new ones start, later ones were measured from
    // the centre: either is settled once the item knows its wall.
    if (v < kVersionElectricalLabelFromAnchor) {
        mPendingLabelFix = LabelFix::kInitial;
    } else if (v < kVersionElectricalLabelAnchored) {
        mPendingLabelFix = LabelFix::kFromCentre;
    }
    if (getAttachedWall() != nullptr || mWall.getTargetID().isNone()) {
        applyPendingLabelFix();
    }
    // Only an item read whole has taken the list's light: a refused one
    // leaves it waiting for its fixture.
    if (takenListLight != nullptr) {
        takenListLight->setLegacyFixtureLight(0);
    }
    return stream;
}

void Electrical::applyPendingLabelFix()
{
    const LabelFix fix = mPendingLabelFix;
    mPendingLabelFix = LabelFix::kNone;
    if (fix == LabelFix::kInitial) {
        resetLabelOffset();
    } else if (fix == LabelFix::kFromCentre) {
        const PlacementFrame frame = getPlacementFrame();
        mLabelOffset.offsetBy(frame.centre.x - frame.anchor.x, frame.centre.y - frame.anchor.y);
    }
}

namespace {
ElectricalDefaultInfo* electricalDefaultsOf(const basePlan* plan);
} // namespace

void Electrical::takeLegacyTypeSymbol()
{
    auto* floor = dynamic_cast<plan*>(mPlan);
    if (getSymbol() != nullptr || floor == nullptr) {
        return;
    }
    if (mLegacyType == kNoLegacyType) {
        // An item of a kind takes the kind's default item once the defaults
        // hold it; until then it keeps the kind alone, untold.
        const ElectricalDefaultInfo* defaults = electricalDefaultsOf(mPlan);
        if (mKind != skNONE && defaults != nullptr && defaults->getDefaultItem(mKind, false) != nullptr) {
            setKind(mKind, false);
        }
        return;
    }
    // A code the path table does not hold names no library item.
    const std::string path = legacyElectricalPath(mLegacyType);
    if (path.empty()) {
        return;
    }
    const std::shared_ptr<libSymbolElement> element = findLegacyLibraryElement(path, true);
    const baseSymbol* symbol = element != nullptr ? element->getSymbol() : nullptr;
    if (symbol == nullptr) {
        return;
    }
    baseSymbol* copy = symbol->clone(false, floor->getDocument());
    copy->setLibraryElement(nullptr);
    mSymbol.setTarget(copy);
    mLegacyType = kNoLegacyType;
}

void Electrical::readWall(baseIOStream& stream, int32_t v)
{
    if (v >= kVersionElectricalWallID) {
        mWall.readIdentity(stream);
        return;
    }
    const int32_t number = stream.readInt32();
    if (number <= 0) {
        mWall.clear();
        mWallPointer = nullptr;
        return;
    }
    auto* floor = dynamic_cast<plan*>(mPlan);
    VIX_ASSERT(floor != nullptr);
    // A wall number the floor does not hold is damage: the item is refused
    // rather than hung on a wall that is not there.
    Wall* wall = floor != nullptr ? floor->getWalls().getAt(number - 1) : nullptr;
    if (floor != nullptr && wall == nullptr) {
        throw baseIOStream::exception(baseIOStream::kBadData, "An electrical item names a wall the floor does not have.");
    }
    setAttachedWall(wall);
}

plight* Electrical::readLights(baseIOStream& stream, int32_t v)
{
    clearLights();
    if (v < kVersionElectricalLights) {
        // The heights of these files are whole length units; the marker of
        // "no height" is no length and stays as it is.
        mHeight = heightFromWholeUnits(mHeight);
        return nullptr;
    }
    if (v < kVersionElectricalLightList) {
        // These files name a light of the document's light list by its
        // number (from 1; 0 for none); the item keeps its own copy of it.
        const int32_t number = stream.readInt32();
        plight* light = findLegacyListLight(number);
        if (light != nullptr) {
            appendLight(*light);
            getLights().back()->setLegacyFixtureLight(0);
        }
        return light;
    }
    const int32_t count = stream.readInt32();
    stream.checkCount(count, kLeastLightBytes);
    for (int32_t i = 0; i < count; ++i) {
        plight light(0);
        light.read(stream);
        appendLight(light);
    }
    return nullptr;
}

plight* Electrical::findLegacyListLight(int32_t number) const
{
    auto* floor = dynamic_cast<plan*>(mPlan);
    const genPlanInfo* info = floor != nullptr ? floor->getGenInfo() : nullptr;
    if (number < 1 || info == nullptr) {
        return nullptr;
    }
    // A number past the end of the list names no light: the item reads on
    // without one rather than report the list.
    int32_t held = 0;
    for (const genPlanInfo::SharedObject& shared : info->getSharedObjects()) {
        held += dynamic_cast<const plight*>(shared.object) != nullptr ? 1 : 0;
    }
    return number <= held ? getDocumentLight(number - 1, floor) : nullptr;
}

void Electrical::takeSymbolLightHeight()
{
    // Lights of these files kept no place on their fixture: each hangs the
    // symbol's light length from it, measured as the fixture measures the
    // height of its lights (along the wall's face on a wall).
    const baseSymbol* symbol = getSymbol();
    const double height = symbol != nullptr ? symbol->getLightLength() : 0.0;
    const bool onWall = getAttachedWall() != nullptr;
    for (plight* light : getLights()) {
        plight::FixtureSettings settings = light->getFixtureSettings();
        (onWall ? settings.fixtureOffset1 : settings.fixtureOffset2) = height;
        light->setFixtureSettings(settings);
    }
}

void Electrical::readSymbolOrType(baseIOStream& stream, int32_t v)
{
    // The old symbol is let go; it belongs to whoever handed it over.
    mSymbol.releaseTarget();
    if (v < kVersionElectricalSymbol) {
        return;
    }
    if (stream.readBool()) {
        mSymbol.setTarget(baseSymbol::readUntagged(stream));
        return;
    }
    if (v >= kVersionElectricalKindFlag) {
        const bool isKind = stream.readBool();
        const int16_t type = stream.readInt16();
        if (isKind) {
            mKind = type;
            mLegacyType = kNoLegacyType;
        } else {
            mLegacyType = type;
        }
    } else if (v >= kVersionElectricalStoredType) {
        mLegacyType = stream.readInt16();
    }
}

void Electrical::readSchedule(baseIOStream& stream, int32_t v)
{
    if (v >= kVersionElectricalScheduleNamed && v < kVersionElectricalScheduleRef) {
        mScheduleRef.setID(stream.readInt16());
        stream.readString();
    } else if (v >= kVersionElectricalScheduleRef) {
        mScheduleRef.read(stream);
    }
}

int32_t Electrical::heightFromWholeUnits(int32_t height)
{
    if (height == kNoHeight) {
        return height;
    }
    return toInt(static_cast<double>(height) * gLengthSubdivisions);
}

// --- Size --------------------------------------------------------------------------

double Electrical::getSize(int axis) const
{
    const baseSymbol* symbol = getSymbol();
    return symbol != nullptr ? symbol->getDimension(axis) * symbol->getScale(axis) : 6.0 * gRoundUnitsPerInch;
}

void Electrical::setSize(int axis, double size)
{
    baseSymbol* symbol = getSymbol();
    if (size <= 0.0 || symbol == nullptr || symbol->getDimension(axis) <= 0.0) {
        return;
    }
    symbol->setScale(axis, size / symbol->getDimension(axis));
}

void Electrical::resetSize()
{
    if (baseSymbol* symbol = getSymbol()) {
        for (int axis = 0; axis < 3; ++axis) {
            symbol->setScale(axis, 1.0);
        }
    }
}

// --- Kinds and switch types --------------------------------------------------------

namespace {

ElectricalDefaultInfo* electricalDefaultsOf(const basePlan* plan)
{
    Document* document = plan != nullptr ? plan->getDocument() : nullptr;
    genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
    VIX_ASSERT(info != nullptr);
    return info != nullptr ? ElectricalDefaultInfo::of(*info) : nullptr;
}

} // namespace

void Electrical::setKind(int32_t kind, bool)
{
    if (dynamic_cast<plan*>(mPlan) == nullptr) {
        return;
    }
    VIX_ASSERT(kind != skNONE);
    mSymbol.setTarget(nullptr);
    const ElectricalDefaultInfo* defaults = electricalDefaultsOf(mPlan);
    const Electrical* item = defaults != nullptr ? defaults->getDefaultItem(kind, true) : nullptr;
    if (item != nullptr && item->getSymbol() != nullptr) {
        auto* symbol = static_cast<baseSymbol*>(SymbolLink::cloneTarget(*item->getSymbol()));
        symbol->setLibraryElement(nullptr);
        mSymbol.setTarget(symbol);
        mKind = skNONE;
        clearLights();
        if ((symbol->getSymbolFlags() & kFixtureSymbol) != 0) {
            setLights(item->getLights());
        }
    } else {
        mKind = kind;
    }
    if (const baseSymbol* symbol = getSymbol(); symbol != nullptr) {
        // On a wall, over a base cabinet the kind's height counts from the
        // counter as a new item's does.
        mHeight = getAttachedWall() != nullptr ? getDefaultHeightOnWall() : getDefaultHeight(symbol, mPlan);
    }
}

int32_t Electrical::convertLegacyTypeCode(int32_t code, bool onWall)
{
    struct Mapping {
        int32_t from;
        int32_t to;
    };
    static constexpr Mapping kWallCodes[] = {{3, 69}, {21, 45}, {23, 71}, {27, 72},
                                             {28, 73}, {29, 74}, {40, 75}, {50, 70}};
    static constexpr Mapping kGeneralCodes[] = {{1, 10}, {4, 55}, {58, 57}};
    if (onWall) {
        for (const Mapping& mapping : kWallCodes) {
            if (mapping.from == code) {
                return mapping.to;
            }
        }
    }
    for (const Mapping& mapping : kGeneralCodes) {
        if (mapping.from == code) {
            return mapping.to;
        }
    }
    return code;
}

int32_t Electrical::getDefaultHeight(const baseSymbol* symbol, const basePlan* plan, const cabinet* under)
{
    if (symbol == nullptr) {
        return 2 * gUnitsPerFoot;
    }
    const int32_t own = symbol->getElevationSteps();
    const ElectricalDefaultInfo* defaults = plan != nullptr ? electricalDefaultsOf(plan) : nullptr;
    if (defaults == nullptr || !defaults->usesDefaultHeights()) {
        return own;
    }
    const uint32_t flags = symbol->getSymbolFlags();
    if (under != nullptr && (flags & kOverCabinetItems) != 0) {
        return under->getTopHeight() + defaults->getDefaultHeight(2);
    }
    if ((flags & 0x1800020u) != 0) {
        return defaults->getDefaultHeight(1);
    }
    if ((flags & 0x300040u) != 0) {
        return defaults->getDefaultHeight(0);
    }
    return static_cast<int16_t>(own);
}

int32_t Electrical::getDefaultHeightOnWall() const
{
    const Wall* wall = getAttachedWall();
    if (wall == nullptr) {
        return 0;
    }
    const double x = mPosition.x;
    const Vector2 along = wall->getDirection();
    for (const cabinet* cab : wall->getSideCabinets(mWallSide != 0 ? 1 : 0)) {
        // Only base cabinets carry a counter an item stands over; a cabinet
        // drawn by a library symbol counts when that symbol is of the
        // electrical kind.
        if (cab == nullptr || cab->getKind() != cabinet::kBase) {
            continue;
        }
        if (const baseSymbol* linked = cab->getLibrarySymbol();
            linked != nullptr && linked->getSymbolKind() != kCountedCabinetSymbolKind) {
            continue;
        }
        double middle = wall->getDistanceAlong(cab->getPosition());
        double half = 0.0;
        const Vector2 front = cab->getFrontDirection();
        if (std::fabs(along.dx * front.dy - along.dy * front.dx) <= 0.0001) {
            // Turned along the wall: its depth covers the wall from its back.
            half = cab->getDepthLine().getLength() / 2.0;
            middle += along.dx * front.dx + along.dy * front.dy > 0.0 ? half : -half;
        } else {
            half = cab->getWidth() * gFineIncrement / 2.0;
        }
        if (middle - half <= x && x < middle + half) {
            return getDefaultHeight(getSymbol(), mPlan, cab);
        }
    }
    return getDefaultHeight(getSymbol(), mPlan, nullptr);
}

void Electrical::ensureHeight()
{
    if (getAttachedWall() != nullptr && mHeight <= 0) {
        mHeight = getDefaultHeightOnWall();
    }
}

void Electrical::applyBayOffset()
{
    const Wall* wall = getAttachedWall();
    double offset = 0.0;
    if (wall != nullptr && getBayOffset(*wall, mPosition.x, offset)) {
        mPosition.y = mWallSide == 0 ? -offset : offset;
    }
}

int32_t Electrical::update(int32_t flags)
{
    const int32_t result = lobject::update(flags);
    applyBayOffset();
    return result;
}

std::vector<Electrical*> Electrical::collectCircuit(const WiredItems& wiredItems)
{
    // Each walk marks the items it meets with a number of its own, so that a
    // visit is one comparison instead of a set lookup.
    static thread_local uint32_t walks = 0;
    if (++walks == 0) {
        ++walks;
    }
    const uint32_t walk = walks;
    std::vector<Electrical*> circuit;
    std::vector<Electrical*> pending{this};
    std::vector<Electrical*> wired;
    while (!pending.empty()) {
        Electrical* item = pending.back();
        pending.pop_back();
        if (item->mCircuitWalk == walk) {
            continue;
        }
        item->mCircuitWalk = walk;
        circuit.push_back(item);
        wired.clear();
        wiredItems(*item, wired);
        for (Electrical* other : wired) {
            if (other->mCircuitWalk != walk) {
                pending.push_back(other);
            }
        }
    }
    return circuit;
}

void Electrical::updateSwitchTypes(const std::vector<Electrical*>& circuit)
{
    std::vector<Electrical*> switches;
    for (Electrical* item : circuit) {
        if ((item->getSymbolFlags() & kSwitchSymbol) != 0) {
            switches.push_back(item);
        }
    }
    const size_t count = switches.size();
    for (Electrical* item : switches) {
        if (!item->mAutoSwitchType) {
            continue;
        }
        const uint32_t flags = item->getSymbolFlags();
        int32_t kind = skNONE;
        if (count < 2) {
            if ((flags & (kThreeWaySymbol | kFourWaySymbol)) != 0) {
                kind = kSinglePoleKind;
            }
        } else if (count == 2) {
            if ((flags & kThreeWaySymbol) == 0) {
                kind = kThreeWayKind;
            }
        } else if ((flags & kFourWaySymbol) == 0) {
            kind = kFourWayKind;
        }
        if (kind != skNONE) {
            item->setKind(kind, true);
        }
    }
}

std::vector<ElectricalConnection*> Electrical::collectWires() const
{
    std::vector<ElectricalConnection*> wires;
    auto* floor = dynamic_cast<plan*>(mPlan);
    if (floor == nullptr || !hasManager()) {
        return wires;
    }
    auto objects = floor->getPicture().getObjectList().objects();
    while (ElectricalConnection* wire = objects.template nextOf<ElectricalConnection>()) {
        if (wire->getStartItem() == this || wire->getEndItem() == this) {
            wires.push_back(wire);
        }
    }
    return wires;
}

void Electrical::collectWiredItems(std::vector<Electrical*>& items) const
{
    for (const ElectricalConnection* wire : collectWires()) {
        Electrical* other = wire->getStartItem() == this ? wire->getEndItem() : wire->getStartItem();
        if (other != nullptr) {
            items.push_back(other);
        }
    }
}

void Electrical::updateSwitchTypes()
{
    updateSwitchTypes(collectCircuit([](Electrical& item, std::vector<Electrical*>& wired) {
        item.collectWiredItems(wired);
    }));
}

void Electrical::removeWires(bool excludeSelf)
{
    auto* floor = dynamic_cast<plan*>(mPlan);
    if (floor == nullptr || !hasManager()) {
        return;
    }
    const std::vector<Electrical*> circuit = collectCircuit([](Electrical& item, std::vector<Electrical*>& wired) {
        item.collectWiredItems(wired);
    });
    const std::vector<ElectricalConnection*> wires = collectWires();
    SparsePtrArray<lobject*>& objects = floor->getPicture().getObjectList();
    for (ElectricalConnection* wire : wires) {
        wire->setEndAttachment(RelativeReference());
        wire->setStartAttachment(RelativeReference());
        for (int32_t i = 0; i < objects.size(); ++i) {
            if (objects.getAt(i) == wire) {
                floor->getPicture().deleteObjectAt(i);
                break;
            }
        }
    }
    for (Electrical* item : circuit) {
        if (!(excludeSelf && item == this)) {
            item->updateSwitchTypes();
        }
    }
}

void Electrical::deleteFromPlan()
{
    removeWires(false);
    // The list that holds the item (its wall's or its floor's) lets go of it
    // before it is deleted.
    removeFromContainer();
    lobject::deleteFromPlan();
}

// --- Placement -----------------------------------------------------------------------

void Electrical::setAttachedWall(Wall* wall)
{
    mWallPointer = wall;
    if (wall == nullptr) {
        mWall.clear();
        return;
    }
    if (wall->hasManager()) {
        mWall.setDocument(wall->getManager());
        mWall.setObject(wall);
    }
    if (mPendingLabelFix != LabelFix::kNone) {
        applyPendingLabelFix();
    }
}

Location2 Electrical::getLocation() const
{
    const Wall* wall = getAttachedWall();
    if (wall == nullptr) {
        return mPosition;
    }
    Location2 point = wall->getPointAlong(mPosition.x);
    if (mPosition.y != 0.0) {
        const Vector2 normal = mWallSide != 0 ? wall->getRightNormalAt(point) : wall->getLeftNormalAt(point);
        point.offsetBy(normal.dx * mPosition.y, normal.dy * mPosition.y);
    }
    return point;
}

Location2 Electrical::getPosition() const
{
    Location2 location = getLocation();
    if (const Wall* wall = getAttachedWall(); wall != nullptr) {
        const Vector2 facing = getFacing();
        location.offsetBy(facing.dx * wall->getThickness() / 2.0, facing.dy * wall->getThickness() / 2.0);
    }
    return location;
}

Vector2 Electrical::getFacing() const
{
    const Wall* wall = getAttachedWall();
    if (wall == nullptr) {
        return Vector2(std::cos(mAngle), std::sin(mAngle), 1.0);
    }
    const Location2 point = getLocation();
    Vector2 normal = mWallSide != 0 ? wall->getRightNormalAt(point) : wall->getLeftNormalAt(point);
    normal.length = 1.0;
    return normal;
}

void Electrical::orientToWall(const Wall& wall)
{
    const Vector2 normal = mWallSide == 0 ? wall.getLeftNormal() : wall.getRightNormal();
    mAngle = std::atan2(normal.dy, normal.dx);
}

int16_t Electrical::sideOfWall(const Wall& wall, const Location2& point, int16_t defaultSide)
{
    // The centre line lies midway between the main part's two faces.
    const double distance = wall.getSignedDistance(point) - wall.getOffsetForSideCode(0);
    if (distance > kSideTolerance) {
        return 1;
    }
    if (distance < -kSideTolerance) {
        return 0;
    }
    return defaultSide;
}

Wall* findClosestWall(plan& floor, const Location2& point, double maxDistance, int16_t& side, double& distanceAlong)
{
    side = 0;
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        if (wall == nullptr) {
            continue;
        }
        const double along = wall->getDistanceAlong(point);
        if (along < 0.0 || along > wall->getLength()) {
            continue;
        }
        const double across = wall->getSignedDistance(point);
        if (std::fabs(across) > maxDistance) {
            continue;
        }
        distanceAlong = along;
        side = across > 0.0 ? 1 : 0;
        // In the recess a bay or bow window makes, between the wall line and
        // the unit's front, the point is inside the room the unit opens.
        if (double front = 0.0; getBayOffset(*wall, along, front) && across * front > 0.0 &&
                                std::fabs(across) <= std::fabs(front)) {
            side = front > 0.0 ? 0 : 1;
        }
        return wall;
    }
    const WallOpeningAt unit = findWallWithOpeningAt(floor, point, maxDistance);
    if (unit.wall == nullptr) {
        return nullptr;
    }
    distanceAlong = unit.wall->getDistanceAlong(point);
    side = unit.signedDistance > 0.0 ? 1 : 0;
    return unit.wall;
}

void Electrical::setContainer(Wall* wall, basePlan* plan)
{
    if (wall != nullptr) {
        wall->addElectricalObject(this);
        attachToPlan(wall->getBasePlanPtr());
        setAttachedWall(wall);
        return;
    }
    if (plan == nullptr) {
        VIX_ASSERT(wall != nullptr || plan != nullptr);
        reportInternalError(kElectricalSource, __LINE__, 314007766);
        setAttachedWall(nullptr);
        return;
    }
    setAttachedWall(nullptr);
    attachToPlan(plan);
    if (auto* floor = dynamic_cast<::plan*>(plan)) {
        std::vector<Electrical*>& items = floor->getElectricals();
        if (std::find(items.begin(), items.end(), this) == items.end()) {
            items.push_back(this);
        }
    }
}

void Electrical::removeFromContainer()
{
    if (Wall* wall = getAttachedWall(); wall != nullptr) {
        std::vector<lobject*>& mounted = wall->getMountedObjects();
        mounted.erase(std::remove(mounted.begin(), mounted.end(), this), mounted.end());
        return;
    }
    if (auto* floor = dynamic_cast<plan*>(mPlan)) {
        std::vector<Electrical*>& items = floor->getElectricals();
        items.erase(std::remove(items.begin(), items.end(), this), items.end());
    }
}

bool Electrical::reattachAt(basePlan* plan, const Location2& point)
{
    if (getAttachedWall() != nullptr && getLocation().distanceTo(point) <= kSideTolerance) {
        return true;
    }
    auto* floor = dynamic_cast<::plan*>(plan);
    if (floor != nullptr) {
        if (Wall* wall = Wall::findUnderPoint(*floor, point, gPickDistance, 0.0)) {
            const int16_t previous = mWallSide;
            if (wall != getAttachedWall()) {
                removeFromContainer();
                mPosition.x = wall->getDistanceAlong(point);
                setContainer(wall, nullptr);
            } else {
                mPosition.x = wall->getDistanceAlong(point);
            }
            mPosition.y = 0.0;
            mWallSide = sideOfWall(*wall, point, previous);
        }
    }
    move(Location3(0.0, 0.0, 0.0));
    return getAttachedWall() != nullptr;
}

void Electrical::move(const Location3& offset)
{
    Location2 location = getLocation();
    // A wall item's offset from the face it stands on (its wall's, or a bay
    // or bow window's front there), measured towards its side.
    const Vector2 sideNormal = getFacing();
    const double awayBefore =
        getAttachedWall() != nullptr ? mPosition.y - unitOffsetOnSide(*getAttachedWall(), mPosition.x, mWallSide) : 0.0;
    location.offsetBy(offset.x, offset.y);
    const double height = mHeight * gFineIncrement;
    if ((getSymbolFlags() & kHeightsDownward) != 0) {
        mHeight = toInt(gLengthSubdivisions * (height - offset.z));
    } else {
        mHeight = toInt(gLengthSubdivisions * (offset.z + height));
    }
    Wall* wall = getAttachedWall();
    if (wall == nullptr) {
        mPosition = location;
        for (plight* light : getLights()) {
            light->move(offset);
        }
        return;
    }
    // A wall item slides along its wall, or moves onto the wall found at its
    // new place; with no wall there it stays on its own.
    bool changed = false;
    if (auto* floor = dynamic_cast<plan*>(mPlan)) {
        Wall* picked = Wall::findUnderPoint(*floor, location, gPickDistance, 0.0);
        if (picked != nullptr && picked != wall) {
            removeFromContainer();
            setContainer(picked, nullptr);
            orientToWall(*picked);
            wall = picked;
            changed = true;
        }
    }
    mPosition.x = std::clamp(wall->getDistanceAlong(location), 0.0, std::max(0.0, wall->getLength()));
    const double thickness = wall->getThickness();
    if (changed) {
        const double g = wall->getSignedDistance(location);
        mWallSide = g >= 0.0 ? 1 : 0;
        mPosition.y = std::max(0.0, std::fabs(g) - thickness);
    } else {
        // Across its face by the move's part along its side's normal: far
        // enough behind the face it goes round to the other side.
        const double away = awayBefore + offset.x * sideNormal.dx + offset.y * sideNormal.dy;
        if (away >= 0.0) {
            mPosition.y = unitOffsetOnSide(*wall, mPosition.x, mWallSide) + away;
        } else if (-away > thickness / 2.0) {
            mWallSide = mWallSide != 0 ? 0 : 1;
            mPosition.y = unitOffsetOnSide(*wall, mPosition.x, mWallSide) + std::max(0.0, -away - thickness);
        } else {
            mPosition.y = unitOffsetOnSide(*wall, mPosition.x, mWallSide);
        }
    }
    applyBayOffset();
}

void Electrical::transform(const ::transform& matrix)
{
    Location2 location = getLocation();
    location.transformBy(matrix);
    mAngle += matrix.getRotation();
    mPosition = location;
    for (plight* light : getLights()) {
        light->transform(matrix);
    }
}

void Electrical::reflectAcross(const Location2& point, const Vector2& direction)
{
    const Location2 before = getLocation();
    Location2 mirrored = before;
    mirrored.mirrorAcross(pvector(point, Vector2(direction.dx, direction.dy, 1.0)));
    for (plight* light : getLights()) {
        light->reflectAcross(point, direction);
    }
    if (mPlan != nullptr && (isWallMounted() || (getSymbolFlags() & kFloorRelativeWallItem) != 0)) {
        reattachAt(mPlan, mirrored);
    } else if (getAttachedWall() == nullptr) {
        // The lights are mirrored already: only the item itself moves.
        mPosition = mirrored;
    } else {
        move(Location3(mirrored.x - before.x, mirrored.y - before.y, 0.0));
    }
    mArcBulge = -mArcBulge;
    mArcShift = -mArcShift;
}

// --- Lights --------------------------------------------------------------------------

plight* Electrical::getLightAt(int32_t index) const
{
    const std::vector<plight*> lights = getLights();
    const auto sz = static_cast<int32_t>(lights.size());
    VIX_ASSERT(index >= 0 && index < sz);
    return index >= 0 && index < sz ? lights[static_cast<size_t>(index)] : nullptr;
}

void Electrical::addLight(const plight& light)
{
    appendLight(light);
}

// --- Placement frame and new items ---------------------------------------------------

Electrical::PlacementFrame Electrical::getPlacementFrame(int32_t elevationFine) const
{
    PlacementFrame frame;
    const Location2 location = getLocation();
    frame.facing = getFacing();
    frame.facing.length = 1.0;
    frame.across = Vector2(-frame.facing.dy, frame.facing.dx, 1.0);
    frame.centre = location;
    frame.anchor = location;
    // Half the symbol's depth, the distance from its back to its centre: by
    // its plan block placed here, else by its own depth.
    double half = 6.0 * gRoundUnitsPerInch;
    if (const baseSymbol* symbol = getSymbol(); symbol != nullptr) {
        const double depth = symbol->getDimension(1) * symbol->getScale(1);
        if (const double block = placedBlockLength(symbol, location, frame.facing); block > 0.0) {
            half = block / 2.0;
        } else if (depth > 0.0) {
            half = depth / 2.0;
        }
    }
    const Vector2& f = frame.facing;
    if (const Wall* wall = getAttachedWall(); wall != nullptr) {
        double out = wall->getThickness() / 2.0;
        if (elevationFine > 0) {
            const int32_t projection =
                getCabinetProjection(*wall, mWallSide != 0 ? 1 : 0, mPosition.x, elevationFine);
            if (projection > 0) {
                out += projection * gFineIncrement;
            }
        }
        frame.anchor = Location2(location.x + f.dx * out, location.y + f.dy * out);
        frame.centre = Location2(frame.anchor.x + f.dx * half, frame.anchor.y + f.dy * half);
    } else if ((getSymbolFlags() & kFloorRelativeWallItem) == 0) {
        frame.anchor = Location2(location.x - f.dx * half, location.y - f.dy * half);
    }
    return frame;
}

void Electrical::resetLabelOffset()
{
    const PlacementFrame frame = getPlacementFrame();
    const double ahead = 16.0 * gRoundUnitsPerInch;
    mLabelOffset = Location2(frame.facing.dx * ahead, frame.facing.dy * ahead);
}

const pvector& Electrical::getBox() const
{
    const PlacementFrame frame = getPlacementFrame();
    double length = placedBlockLength(getSymbol(), getLocation(), frame.facing);
    if (length <= 0.0) {
        length = 12.0 * gRoundUnitsPerInch;
    }
    mBox = pvector(frame.anchor, Vector2(frame.facing.dx, frame.facing.dy, length));
    return mBox;
}

pvector Electrical::getSymbolBox() const
{
    const PlacementFrame frame = getPlacementFrame();
    double depth = 6.0 * gRoundUnitsPerInch;
    if (const baseSymbol* symbol = getSymbol(); symbol != nullptr) {
        depth = symbol->getDimension(1) * symbol->getScale(1);
    }
    const Vector2& f = frame.facing;
    Location2 start = frame.anchor;
    if (getAttachedWall() == nullptr) {
        start = Location2(frame.centre.x - f.dx * depth / 2.0, frame.centre.y - f.dy * depth / 2.0);
    }
    return pvector(start, Vector2(f.dx, f.dy, depth));
}

void Electrical::moveToPlan(basePlan* destination, basePlan* source)
{
    if (destination == nullptr) {
        return;
    }
    if (mPlan == nullptr && source != nullptr) {
        attachToPlan(source);
    }
    // The anchor: on a wall item its wall's face, where the destination's
    // wall is looked for.
    const Location2 anchor = getBox().getStart();
    const PlacementFrame frame = getPlacementFrame();
    const Wall* wall = getAttachedWall();
    if (wall != nullptr && wall->getBasePlanPtr() != destination) {
        // Off its wall the item keeps its place as a free item.
        removeFromContainer();
        setAttachedWall(nullptr);
        mPosition = frame.centre;
        mAngle = std::atan2(frame.facing.dy, frame.facing.dx);
    } else if (wall == nullptr && mPlan != destination) {
        removeFromContainer();
    }
    attachToPlan(destination);
    if (baseSymbol* symbol = getSymbol(); symbol != nullptr) {
        if (Document* document = destination->getDocument();
            document != nullptr && dynamic_cast<plan*>(destination) != nullptr &&
            (!symbol->hasManager() || &symbol->getManager() != document)) {
            symbol->transferToDocument(*document);
        }
    }
    if (getAttachedWall() != nullptr) {
        return;
    }
    if ((isWallMounted() || (getSymbolFlags() & kFloorRelativeWallItem) != 0) && reattachAt(destination, anchor)) {
        return;
    }
    setContainer(nullptr, destination);
}

void Electrical::afterPlacement()
{
    if (getAttachedWall() != nullptr) {
        applyBayOffset();
        mHeight = getDefaultHeightOnWall();
    } else {
        mHeight = 0;
    }
    resetLabelOffset();
    auto* floor = dynamic_cast<plan*>(mPlan);
    if (floor == nullptr) {
        return;
    }
    // Items without a number take the next after the highest in use.
    std::vector<lobject*> objects;
    floor->gatherMountedObjects(objects, false);
    int32_t highest = 0;
    std::vector<Electrical*> unnumbered;
    for (lobject* object : objects) {
        if (auto* item = dynamic_cast<Electrical*>(object)) {
            if (item->mNumber < 0) {
                unnumbered.push_back(item);
            } else {
                highest = std::max(highest, item->mNumber);
            }
        }
    }
    for (Electrical* item : unnumbered) {
        item->mNumber = ++highest;
    }
}
