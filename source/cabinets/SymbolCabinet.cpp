// Symbol cabinets: their stored form, the body symbol that follows every
// resize, and the 3D build of the body and the front openings.
#include "cabinets/SymbolCabinet.h"

#include <algorithm>
#include <cmath>

#include "cabinets/CounterTop.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/basePlan.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Angles.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "foundation/transform.h"
#include "foundation/transform3.h"
#include "model/TaggedObjectStream.h"
#include "symbols/OwnedSymbol.h"
#include "symbols/SymbolFaceSettings.h"
#include "symbols/baseSymbol.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

// The face kind of a symbol cabinet's body.
constexpr int32_t kSymbolCabinetBodyKind = 31;
// The side code of the front.
constexpr int32_t kSymbolCabinetFront = 3;
constexpr int16_t kSymbolCabinetAppliance = 15;
// An opening record: two points of three doubles, a double and a 16-bit kind.
constexpr uint64_t kSymbolCabinetOpeningBytes = 7 * 8 + 2;
constexpr double kSymbolCabinetPi = 3.141592653589793;

// The empty symbol the stream writes for a cabinet without a body; never
// owned by a cabinet.
baseSymbol& sharedEmptyBodySymbol()
{
    static auto* symbol = new baseSymbol(nullptr);
    return *symbol;
}

bool isOpeningLeafKind(int16_t kind)
{
    // Door kinds 8 to 11 and 16 to 18, drawer kinds 5 and 6.
    return kind == 5 || kind == 6 || (kind >= 8 && kind <= 11) || (kind >= 16 && kind <= 18);
}

// Below this an edge and a side line run the same way, and an edge's start
// lies on the side's line.
constexpr double kSymbolCabinetSameDirection = 0.0001;
constexpr double kSymbolCabinetOnSideLine = 0.001;
constexpr double kSymbolCabinetMinOffset = 0.001;

// A closed polygon of the outline's edges, at the cabinet's top elevation
// and as thick as the box, as every outline of a cabinet is.
std::unique_ptr<CounterTop> symbolCabinetPolygonOf(const polyLine& outline, double elevation, double thickness)
{
    auto polygon = std::make_unique<CounterTop>();
    polygon->copyEdgesFrom(outline);
    polygon->setClosed(true);
    polygon->setElevation(elevation);
    polygon->setThickness(thickness);
    return polygon;
}

// Puts the outline's place back when the stream write is over, thrown or not.
class SymbolCabinetHeldOutline {
public:
    explicit SymbolCabinetHeldOutline(cabinet& owner) : mOwner(owner), mHeld(owner.takeOutline()) {}
    SymbolCabinetHeldOutline(const SymbolCabinetHeldOutline&) = delete;
    SymbolCabinetHeldOutline& operator=(const SymbolCabinetHeldOutline&) = delete;
    ~SymbolCabinetHeldOutline() { mOwner.setOutline(std::move(mHeld)); }

private:
    cabinet& mOwner;
    std::unique_ptr<lobject> mHeld;
};

void readOpeningPoint(baseIOStream& stream, Location3& point)
{
    point.x = stream.readDouble();
    point.y = stream.readDouble();
    point.z = stream.readDouble();
}

void writeOpeningPoint(baseIOStream& stream, const Location3& point)
{
    stream.writeDouble(point.x);
    stream.writeDouble(point.y);
    stream.writeDouble(point.z);
}

} // namespace

SymbolCabinet::SymbolCabinet()
{
    mBody.setOwner(this);
}

SymbolCabinet::SymbolCabinet(const SymbolCabinet& other) : cabinet(other), mOpenings(other.mOpenings)
{
    mBody.setOwner(this);
    if (other.mToeKickOutline != nullptr) {
        mToeKickOutline = std::make_unique<polyLineS2>(*other.mToeKickOutline);
    }
    // The cabinet's copy builds its box outline afresh; an outline of its
    // own comes along.
    if (other.hasCustomOutline()) {
        setCustomOutline(std::unique_ptr<polyLine>(static_cast<polyLine*>(other.getOutline()->clone())));
    }
    if (const baseSymbol* body = other.getBodySymbol()) {
        setBodySymbol(static_cast<baseSymbol*>(body->clone()));
    }
}

SymbolCabinet::~SymbolCabinet()
{
    setBodySymbol(nullptr);
}

// --- Stored form ------------------------------------------------------------------------------

baseIOStream& SymbolCabinet::write(baseIOStream& stream)
{
    if (hasCustomOutline()) {
        cabinet::write(stream);
    } else {
        // A box outline built for the plan is not stored: read back it
        // would count as an outline of its own and stop following resizes.
        const SymbolCabinetHeldOutline held(*this);
        cabinet::write(stream);
    }
    writeSymbolPart(stream);
    return stream;
}

baseIOStream& SymbolCabinet::read(baseIOStream& stream)
{
    mOutlineIsCustom = false;
    cabinet::read(stream);
    // An outline stored with the cabinet is one it was given; a stale mark
    // stored with it must not throw it away.
    mOutlineIsCustom = dynamic_cast<const polyLine*>(cabinet::getOutline()) != nullptr;
    if (mOutlineIsCustom) {
        setCabinetFlags(getCabinetFlags() & ~kOutlineStale);
    }
    readSymbolPart(stream);
    return stream;
}

void SymbolCabinet::writeSymbolPart(baseIOStream& stream)
{
    baseSymbol* body = getBodySymbol();
    (body != nullptr ? *body : sharedEmptyBodySymbol()).writeObject(stream);
    stream.writeInt32(static_cast<int32_t>(mOpenings.size()));
    for (const Opening& opening : mOpenings) {
        writeOpeningPoint(stream, opening.offset);
        writeOpeningPoint(stream, opening.start);
        stream.writeDouble(opening.height);
        stream.writeInt16(opening.kind);
    }
    stream.writeUInt8(mToeKickOutline != nullptr ? 1 : 0);
    if (mToeKickOutline != nullptr) {
        mToeKickOutline->write(stream);
    }
}

void SymbolCabinet::readSymbolPart(baseIOStream& stream)
{
    // Another class where the body is expected is reported; the cabinet
    // stays without a body and the file reads on.
    setBodySymbol(readTypedObject<baseSymbol>(stream));
    const int32_t v = stream.getVersion();
    if (v >= kVersionSymbolCabinetOpenings) {
        const int32_t count = stream.readInt32();
        if (count < 0 || uint64_t(count) * kSymbolCabinetOpeningBytes > stream.remaining()) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A symbol cabinet's opening count is damaged.");
        }
        std::vector<Opening> openings(static_cast<size_t>(count));
        for (Opening& opening : openings) {
            readOpeningPoint(stream, opening.offset);
            readOpeningPoint(stream, opening.start);
            opening.height = stream.readDouble();
            opening.kind = stream.readInt16();
        }
        mOpenings = std::move(openings);
    }
    if (v >= kVersionSymbolCabinetToeKick) {
        std::unique_ptr<polyLineS2> outline;
        if (stream.readUInt8() != 0) {
            outline = std::make_unique<polyLineS2>();
            outline->read(stream);
        }
        mToeKickOutline = std::move(outline);
    }
}

// --- The body symbol ----------------------------------------------------------------------------

baseSymbol* SymbolCabinet::getBodySymbol() const
{
    return static_cast<baseSymbol*>(mBody.getTarget());
}

void SymbolCabinet::setBodySymbol(baseSymbol* symbol)
{
    if (symbol == getBodySymbol()) {
        return;
    }
    // Cabinets made through the cabinet's own constructors link here first.
    delete replaceOwnedSymbol(mBody, symbol, this);
}

const baseSymbol& SymbolCabinet::querySymbol() const
{
    const baseSymbol* body = getBodySymbol();
    return body != nullptr ? *body : sharedEmptyBodySymbol();
}

// --- Outlines ---------------------------------------------------------------------------------

bool SymbolCabinet::hasCustomOutline() const
{
    return mOutlineIsCustom && dynamic_cast<const polyLine*>(cabinet::getOutline()) != nullptr;
}

void SymbolCabinet::setCustomOutline(std::unique_ptr<polyLine> outline)
{
    // Marked for a rebuild while the old one goes, so that nothing takes the
    // outline being deleted for the cabinet's.
    setCabinetFlags(getCabinetFlags() | kOutlineStale);
    setOutline(nullptr);
    mOutlineIsCustom = outline != nullptr;
    setOutline(std::unique_ptr<lobject>(outline.release()));
    setCabinetFlags(getCabinetFlags() & ~kOutlineStale);
    if (!mOutlineIsCustom) {
        cabinet::invalidateOutline();
    }
}

void SymbolCabinet::invalidateOutline()
{
    if (!hasCustomOutline()) {
        cabinet::invalidateOutline();
    }
}

void SymbolCabinet::move(const Location3& offset)
{
    cabinet::move(offset);
    if (hasCustomOutline()) {
        const_cast<lobject*>(cabinet::getOutline())->move(offset);
    }
}

std::unique_ptr<CounterTop> SymbolCabinet::getPlacedToeKickOutline() const
{
    if (mToeKickOutline == nullptr) {
        return nullptr;
    }
    // The symbol's front faces -y: turned so that it faces the cabinet's
    // front, then moved to the middle of the back.
    const pvector& line = getDepthLine();
    const Vector2 d = line.getDirection(STARTV);
    const double turn = std::atan2(d.dy, d.dx) - 270.0 * kSymbolCabinetPi / 180.0;
    ::transform placement;
    placement.applyOperation(::transform::kRotate, std::cos(turn), std::sin(turn));
    placement.applyOperation(::transform::kTranslate, line.getStart().x, line.getStart().y);
    std::unique_ptr<CounterTop> placed =
        symbolCabinetPolygonOf(*mToeKickOutline, getFloorElevation() + getTopHeight() * gFineIncrement,
                               (getTopHeight() - getBottomHeight()) * gFineIncrement);
    placed->transform(placement);
    return placed;
}

void SymbolCabinet::tagOutlineEdges(polyLine& outline, int32_t kind) const
{
    const std::vector<Line*> edges = outline.getEdges();
    for (int16_t side = 0; side < 4; ++side) {
        const pvector segment = getSide(side);
        if (segment.getLength() <= 0.0) {
            continue;
        }
        const Vector2 along = segment.getDirection(STARTV);
        const Location2& origin = segment.getStart();
        for (Line* edge : edges) {
            const Location2& start = edge->getStart();
            const Location2 end = edge->getEndPoint(ENDV);
            const double length = std::hypot(end.x - start.x, end.y - start.y);
            if (edge->isArc() || length <= 0.0) {
                continue;
            }
            const double dx = (end.x - start.x) / length;
            const double dy = (end.y - start.y) / length;
            const double off = std::fabs((start.x - origin.x) * along.dy - (start.y - origin.y) * along.dx);
            if (std::fabs(dx - along.dx) >= kSymbolCabinetSameDirection ||
                std::fabs(dy - along.dy) >= kSymbolCabinetSameDirection || off >= kSymbolCabinetOnSideLine) {
                continue;
            }
            setEdgeTag(*edge, side);
            setHiddenEdge(*edge, !isSideExposed(side, kind));
            if (dynamic_cast<const Wall*>(getNearWall(side)) != nullptr) {
                edge->setTag(edge->getTag() | kEdgeAgainstWall);
            }
            break;
        }
    }
}

std::unique_ptr<CounterTop> SymbolCabinet::getOutline(int32_t kind, int32_t& frontStart, int32_t& frontCount,
                                                      std::vector<std::unique_ptr<CounterTop>>* pieces) const
{
    frontStart = 0;
    frontCount = 0;
    std::unique_ptr<CounterTop> result;
    if (kind == kSurfaceToeKick && mToeKickOutline != nullptr) {
        result = getPlacedToeKickOutline();
    } else if (!hasCustomOutline()) {
        return cabinet::getOutline(kind, frontStart, frontCount, pieces);
    } else {
        const auto& custom = *static_cast<const polyLine*>(cabinet::getOutline());
        result = symbolCabinetPolygonOf(custom, getFloorElevation() + getTopHeight() * gFineIncrement,
                                        (getTopHeight() - getBottomHeight()) * gFineIncrement);
        tagOutlineEdges(*result, kind);
        const double overhang = getCountertopOverhang(true) * gFineIncrement;
        if (kind == kSurfaceCountertop && std::fabs(overhang) > kSymbolCabinetMinOffset) {
            result->offsetOutline(overhang);
        }
    }
    if (pieces != nullptr) {
        // The outline is its one piece.
        pieces->clear();
        pieces->push_back(std::make_unique<CounterTop>(*result));
    }
    return result;
}

// --- Sizes ------------------------------------------------------------------------------------------

void SymbolCabinet::resizeWidth(int32_t width)
{
    if (!canResize()) {
        return;
    }
    setWidth(width);
    if (baseSymbol* body = getBodySymbol(); body != nullptr && body->getDimension(0) != 0.0) {
        body->setScale(0, width * gFineIncrement / body->getDimension(0));
    }
    invalidateOutline();
}

void SymbolCabinet::resizeDepth(double depth)
{
    if (!canResize()) {
        return;
    }
    setRawDepth(depth);
    if (baseSymbol* body = getBodySymbol(); body != nullptr && body->getDimension(1) != 0.0) {
        body->setScale(1, depth / body->getDimension(1));
    }
    invalidateOutline();
}

void SymbolCabinet::setTopAndBottom(int32_t top, int32_t bottom)
{
    setTopHeight(top);
    setBottomHeight(bottom);
    if (baseSymbol* body = getBodySymbol(); body != nullptr && body->getDimension(2) != 0.0) {
        body->setScale(2, (top - bottom) * gFineIncrement / body->getDimension(2));
    }
}

double SymbolCabinet::getReportedTop() const
{
    return (getTopHeight() + getCountertopThickness(true)) * gFineIncrement;
}

// --- Bounds ----------------------------------------------------------------------------------------------

pvector SymbolCabinet::getSymbolBox() const
{
    // The body stands with its origin at the middle of the back, its front
    // along the reference line.
    return getDepthLine();
}

void SymbolCabinet::addToBounds(TovelView* view, BoundingBox& box) const
{
    const baseSymbol* body = getBodySymbol();
    if (body == nullptr) {
        // Without a body there is only the cabinet's box to show.
        cabinet::addToBounds(view, box);
        return;
    }
    BoundingBox own(box.kind);
    body->addToBounds(view, own);
    constexpr int32_t kPlanOnlyBounds = 1;
    if (box.kind != kPlanOnlyBounds && own.maxZ > -DBL_MAX) {
        // The countertop and the backsplash stand on the body.
        own.maxZ += (getCountertopThickness(true) + std::max<int32_t>(0, getBacksplashHeight(true))) * gFineIncrement;
    }
    box.extendBox(own);
}

// --- Symbols and members ----------------------------------------------------------------------------

int32_t SymbolCabinet::numSymbols() const
{
    return cabinet::numSymbols() + 1;
}

baseSymbol* SymbolCabinet::getSymbol(int32_t index) const
{
    const int32_t own = cabinet::numSymbols();
    if (index >= 0 && index < own) {
        return cabinet::getSymbol(index);
    }
    return index == own ? getBodySymbol() : nullptr;
}

void SymbolCabinet::collectMembers(std::vector<lobject*>& members)
{
    if (baseSymbol* body = getBodySymbol()) {
        members.push_back(body);
    }
    cabinet::collectMembers(members);
}

void SymbolCabinet::collectHeldSymbols(std::vector<baseSymbol*>& symbols) const
{
    cabinet::collectHeldSymbols(symbols);
    if (baseSymbol* body = getBodySymbol();
        body != nullptr && std::find(symbols.begin(), symbols.end(), body) == symbols.end()) {
        symbols.push_back(body);
    }
}

bool SymbolCabinet::isSameAs(const lobject* other) const
{
    const auto* cabinetOther = dynamic_cast<const SymbolCabinet*>(other);
    if (cabinetOther == nullptr || !querySymbol().isSameAs(&cabinetOther->querySymbol())) {
        return false;
    }
    return cabinet::isSameAs(other);
}

// --- 3D --------------------------------------------------------------------------------------------------

void SymbolCabinet::build3DFaces(plan3D& model)
{
    // The faces stand on the floor as it is now: a later floor change tells
    // them out of date.
    setAppliedFloorElevation(getFloorElevation());
    placeBodySymbol(model);
    buildOpenings(model);
    buildCountertop(model);
    buildBacksplash(model);
    placeFixtureSymbol(model);
    buildMoldings(model);
}

void SymbolCabinet::placeBodySymbol(plan3D& model)
{
    baseSymbol* body = getBodySymbol();
    if (body == nullptr) {
        return;
    }
    const pvector& line = getDepthLine();
    const transform3 placement = symbolPlacement(line.getStart(), line.getDirection(STARTV));
    SymbolFaceSettings settings;
    settings.words = {body->getSubtype(), -1, 0, 0, 0, 0, 0, 0};
    const double z = getFloorElevation() + getBottomHeight() * gFineIncrement;
    body->buildMeshFaces(&model, getSequenceNumber(), kSymbolCabinetBodyKind, placement, z,
                         (body->getSymbolFlags() & baseSymbol::kMirrored) != 0, &settings, body->getMesh(true), false,
                         true, nullptr);
}

int32_t SymbolCabinet::buildOpenings(plan3D& model)
{
    const pvector& line = getDepthLine();
    const Vector2 d = line.getDirection(STARTV);
    const double turn = std::atan2(d.dy, d.dx) - 270.0 * kSymbolCabinetPi / 180.0;
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    const Location2& origin = line.getStart();
    const double sideOverlap = getSidewaysOverlay(kSymbolCabinetFront) * gFineIncrement;
    const double endOverlap = getVerticalOverlay(kSymbolCabinetFront) * gFineIncrement;
    const double base = getFloorElevation() + getBottomHeight() * gFineIncrement;
    int32_t built = 0;
    for (const Opening& opening : mOpenings) {
        const double ox = opening.offset.x * c - opening.offset.y * s;
        const double oy = opening.offset.x * s + opening.offset.y * c;
        const double length = std::hypot(ox, oy);
        const Vector2 along = length > 0.0 ? Vector2(ox / length, oy / length, 1.0) : Vector2(0.0, 1.0, 1.0);
        const Location2 start(origin.x + opening.start.x * c - opening.start.y * s,
                              origin.y + opening.start.x * s + opening.start.y * c);
        // The leaf runs past the opening by the front's overlaps.
        const Location2 from(start.x - along.dx * sideOverlap, start.y - along.dy * sideOverlap);
        const pvector layout(from, Vector2(along.dx, along.dy, length + 2.0 * sideOverlap));
        double lower = base + opening.start.z;
        double upper = lower + opening.height;
        lower -= endOverlap;
        upper += endOverlap;
        if (isOpeningLeafKind(opening.kind)) {
            built += buildFront(model, layout, upper, lower, getLeafHingeSide(opening.kind, false), kSymbolCabinetFront,
                                opening.kind);
        } else if (opening.kind == kSymbolCabinetAppliance) {
            if (baseSymbol* symbol = getItemStyleAndSymbol(opening.kind).second) {
                placeSymbol3D(model, *symbol, lower);
            }
        }
    }
    return built;
}
