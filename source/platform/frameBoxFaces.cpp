// The faces of a framing member in a 3D view: its top outline swept down by
// the depth at each end, as one prism, or as flanges and a web for I-shaped
// members.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <Standard_Failure.hxx>
#include <TopoDS_Shape.hxx>

#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "error/MessagingSystem.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "model/Object3DBounds.h"
#include "platform/FrameProfile.h"
#include "platform/frameBox.h"
#include "shape/ShapeFaces.h"
#include "view3d/Face.h"
#include "view3d/FaceBuilders.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"
#include "shape/OrientedBox3.h"

namespace {

// The member types with a flanged section.
constexpr int16_t kIJoistType = 1;
constexpr int16_t kSteelIType = 5;
// Steel members (I, box and concrete) are not outlined by the edge pass.
constexpr int16_t kFirstSteelType = 5;
constexpr int16_t kLastSteelType = 7;
// Face categories of framing members.
constexpr int32_t kWallFramingFaces = 98;
constexpr int32_t kTrussFaces = 112;
constexpr int32_t kDeckFramingFaces = 109;
constexpr int32_t kFloorFramingFaces = 95;
constexpr int32_t kCeilingFramingFaces = 96;
constexpr int32_t kRoofFramingFaces = 97;
constexpr int32_t kOtherFramingFaces = 94;
// The faces of cross bridging.
constexpr int32_t kBridgingFaces = 93;
// 7.5 degrees.
constexpr double kDefaultMeshAngle = 0.1308996938995747;
// The members built from their steel section's solid.
constexpr int16_t kCChannelMember = 8;
constexpr int16_t kUChannelMember = 9;
// How closely the faces of a channel's solid follow it (its faces are all
// planar, so this only bounds the kernel's work).
constexpr double kChannelPrecisionInches = 0.01;
// Members narrower than single-precision epsilon (2^-23) have no solid.
constexpr double kNarrowestProfileSolid = 1.0 / 8388608.0;

} // namespace

int32_t frameBox::getFaceCategory() const
{
    using enum Kind;
    if (getKind(isWallFraming)) {
        return kWallFramingFaces;
    }
    if (getKind(isTruss)) {
        return kTrussFaces;
    }
    if (getKind(isFloor)) {
        return getKind(isDeck) ? kDeckFramingFaces : kFloorFramingFaces;
    }
    if (getKind(isCeiling)) {
        return kCeilingFramingFaces;
    }
    return getKind(isRafter) ? kRoofFramingFaces : kOtherFramingFaces;
}

Wall* frameBox::getOwnerWall() const
{
    const picture* owner = getPicture();
    const auto* detail = owner != nullptr ? dynamic_cast<const cadDetail*>(owner->getOwner()) : nullptr;
    if (detail == nullptr || detail->getLink() >= 0 || detail->getDocument() == nullptr) {
        return nullptr;
    }
    const simpleID id(static_cast<uint32_t>(-static_cast<int64_t>(detail->getLink())));
    Wall* wall = detail->getDocument()->getIDManager().findObject<Wall>(id, idManager::untranslated).get();
    return wall != nullptr && detail->isLinkedTo(*wall) ? wall : nullptr;
}

double frameBox::getMeshAngle() const
{
    if (const Wall* wall = getOwnerWall(); wall != nullptr && wall->isCurved()) {
        return wall->getArcStep();
    }
    return kDefaultMeshAngle;
}

int frameBox::getTopOutline(std::array<Location3, kMaxTopOutline>& points) const
{
    std::vector<Location2> corners;
    getOutline(corners);
    if (corners.size() > kMaxTopOutline) {
        // The outline of a member has at most six corners; the first six
        // are kept.
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "num <= 6");
        corners.resize(kMaxTopOutline);
    }
    const double length = mAxis.getLength();
    const double rise = getEndHeight(1) - getEndHeight(0);
    const Location2 start = mAxis.getStart();
    const Vector2 d = mAxis.getDirection(STARTV);
    for (size_t i = 0; i < corners.size(); ++i) {
        const double along = (corners[i].x - start.x) * d.dx + (corners[i].y - start.y) * d.dy;
        const double height = length > 0.0 ? getEndHeight(0) + along * rise / length : getEndHeight(0);
        points[i] = Location3(corners[i], height);
    }
    return static_cast<int>(corners.size());
}

Location3 frameBox::getEndDepthVector(int16_t end) const
{
    (void)end;
    // A plumb cut: straight down, through the depth measured square to the
    // member's slope.
    const double length = mAxis.getLength();
    const double g = length > 0.0 ? (getEndHeight(1) - getEndHeight(0)) / length : 0.0;
    return Location3(0.0, 0.0, -mDepth * std::sqrt(1.0 + g * g));
}

void frameBox::update()
{
    BoxInterface::update();
    mCachedSolid.reset();
}

int32_t frameBox::update(int32_t flags)
{
    const int32_t result = BoxInterface::update(flags);
    mCachedSolid.reset();
    return result;
}

void frameBox::build3DFaces(plan3D& model)
{
    buildFaces(model);
}

void frameBlocking::build3DFaces(plan3D& model)
{
    const bool bridging = getKind(Kind::crossBridging);
    for (const std::unique_ptr<frameBox>& block : makeBlocks(true)) {
        if (bridging) {
            block->buildCrossBridging(model, *this);
        } else {
            block->buildFaces(model, this);
        }
    }
}

void frameBox::get3DBoundsIn(TovelView& view, Object3DBounds& result, bool withCentre) const
{
    if (getKind(Kind::isWallFraming)) {
        lobject::get3DBoundsIn(view, result, withCentre);
        return;
    }
    OrientedBox3 frame;
    getAxes(frame);
    const Location3& origin = frame.origin;
    const Location3& x = frame.x;
    const Location3& y = frame.y;
    const Location3& z = frame.z;
    if (withCentre) {
        result.centre = origin + (x + y + z).scaled(0.5);
    }
    for (const double u : {0.0, 1.0}) {
        for (const double v : {0.0, 1.0}) {
            for (const double w : {0.0, 1.0}) {
                result.points.push_back(origin + x.scaled(u) + y.scaled(v) + z.scaled(w));
            }
        }
    }
}

int32_t frameBox::buildCrossBridging(plan3D& model, frameBox& owner) const
{
    const Location2 p0 = mAxis.getStart();
    const Location2 p1 = mAxis.getEndPoint(ENDV);
    const Vector2& d = mAxis.getVector();
    const double w = getWidth();
    const Location2 r(d.dy * w, -d.dx * w);
    const double h0 = mEndHeight[0];
    const double h1 = mEndHeight[1];
    const Location3 left[4] = {Location3(p0.x - r.x, p0.y - r.y, h0), Location3(p0, h0), Location3(p1, h1 - mDepth),
                               Location3(p1.x - r.x, p1.y - r.y, h1 - mDepth)};
    const Location3 right[4] = {Location3(p0.x + r.x, p0.y + r.y, h0 - mDepth), Location3(p0, h0 - mDepth),
                                Location3(p1, h1), Location3(p1.x + r.x, p1.y + r.y, h1)};
    const auto number = static_cast<int32_t>(owner.getID().value());
    int32_t built = 0;
    for (const Location3* strip : {left, right}) {
        if (model.addPolygonFace(strip, nullptr, 4, false, number, kBridgingFaces, 0, &owner, true) != nullptr) {
            ++built;
        }
    }
    return built;
}

bool frameBox::isSteelMember() const
{
    return mMemberType >= kFirstSteelType && mMemberType <= kLastSteelType;
}

int32_t frameBox::buildFaces(plan3D& model, frameBox* faceOwner)
{
    const size_t first = model.getFaces().size();
    const int32_t built = buildMemberFaces(model, faceOwner);
    if (built > 0 && !isSteelMember()) {
        markOutlineEdges(model, first);
    }
    return built;
}

int32_t frameBox::buildMemberFaces(plan3D& model, frameBox* faceOwner)
{
    using enum Kind;
    // The members of a wall's framing follow the wall's faces; those of a
    // CAD plan are drawings only.
    if (getKind(isWallFraming)) {
        return buildWallMemberFaces(model, faceOwner);
    }
    if (getKind(isTruss)) {
        return 0;
    }
    if (const picture* owner = getPicture(); owner != nullptr && dynamic_cast<cadPlan*>(owner->getOwner()) != nullptr) {
        return 0;
    }
    if (mAxis.getLength() < 0.1 * gRoundUnitsPerInch || mDepth <= 0.0) {
        return 0;
    }
    std::array<Location3, kMaxTopOutline> top{};
    const int count = getTopOutline(top);
    if (count < 3) {
        return 0;
    }
    const Location3 startDepth = getEndDepthVector(0);
    const Location3 endDepth = getEndDepthVector(1);
    const Vector3 along(Location3(mAxis.getStart(), getEndHeight(0)), Location3(mAxis.getEndPoint(ENDV), getEndHeight(1)));
    const int32_t category = getFaceCategory();
    frameBox* owner = faceOwner != nullptr ? faceOwner : this;
    const int32_t number = static_cast<int32_t>(owner->getID().value());
    // A prism from the outline's points moved down by the share [from, to]
    // of each end's depth vector.
    auto prism = [&](const std::array<Location3, kMaxTopOutline>& outline, int n, double from, double to) {
        std::array<Location3, kMaxTopOutline> upper{};
        for (int i = 0; i < n; ++i) {
            const double x = (outline[size_t(i)].x - top[0].x) * along.dx + (outline[size_t(i)].y - top[0].y) * along.dy;
            const Location3& depth = x < (along.dx * along.dx + along.dy * along.dy) / 2.0 ? startDepth : endDepth;
            upper[size_t(i)] = outline[size_t(i)] + depth.scaled(from);
        }
        return buildPrismFaces(model, upper.data(), n, along, startDepth.scaled(to - from), endDepth.scaled(to - from),
                               number, category, nullptr, owner, 0, false);
    };
    if (mMemberType == kCChannelMember || mMemberType == kUChannelMember) {
        return buildProfileFaces(model, *owner, nullptr);
    }
    const bool flanged = mMemberType == kIJoistType || mMemberType == kSteelIType;
    if (!flanged) {
        return prism(top, count, 0.0, 1.0);
    }
    // Flanges at the top and bottom and a thin web between them.
    const double flange = (mMemberType == kIJoistType ? 1.5 : 0.25) * gRoundUnitsPerInch;
    const double web = (mMemberType == kIJoistType ? 0.375 : 0.25) * gRoundUnitsPerInch;
    if (getKind(isPost)) {
        // A post stands on its plan rectangle, which is the I-section
        // itself: a flange at each end of the box line at the full width
        // and the web between them, each swept down as a plain member.
        const double length = mAxis.getLength();
        const Location2 start = mAxis.getStart();
        const Vector2 d = mAxis.getDirection(STARTV);
        auto heightAt = [&](double along) {
            return getEndHeight(0) + along * (getEndHeight(1) - getEndHeight(0)) / length;
        };
        int32_t built = 0;
        const std::array<std::array<double, 3>, 3> pieces{{{0.0, flange, getWidth()},
                                                           {flange, length - flange, web},
                                                           {length - flange, length, getWidth()}}};
        for (const auto& [from, to, width] : pieces) {
            const double a = std::clamp(from, 0.0, length);
            const double b = std::clamp(to, 0.0, length);
            if (b - a <= 0.0) {
                continue;
            }
            frameBox piece(*this);
            piece.setKind(isPost, false);
            piece.setMemberType(kLumber);
            piece.setAxis(pvector(Location2(start.x + d.dx * a, start.y + d.dy * a),
                                  Location2(start.x + d.dx * b, start.y + d.dy * b)));
            piece.setWidth(width);
            piece.setEndHeights(heightAt(a), heightAt(b));
            built += piece.buildMemberFaces(model, owner);
        }
        return built;
    }
    const double share = std::min(flange / mDepth, 0.5);
    int32_t built = prism(top, count, 0.0, share);
    // The web's outline is the member's at the web's width.
    const double width = getWidth();
    setWidth(web);
    std::array<Location3, kMaxTopOutline> webTop{};
    const int webCount = getTopOutline(webTop);
    setWidth(width);
    if (webCount >= 3) {
        built += prism(webTop, webCount, share, 1.0 - share);
    }
    built += prism(top, count, 1.0 - share, 1.0);
    return built;
}

int32_t frameBox::buildProfileFaces(plan3D& model, frameBox& owner, WallFaceLines* faces)
{
    if (!(getWidth() >= kNarrowestProfileSolid)) {
        return 0;
    }
    // The member's own section, its solid kept for later builds. A solid the
    // kernel refuses leaves the member without one (and without faces)
    // rather than failing the whole view.
    if (mCachedSolid == nullptr) {
        try {
            TopoDS_Shape solid = faces != nullptr ? buildWallProfileSolid(*faces) : FrameProfile::buildSolid(*this);
            if (!solid.IsNull()) {
                mCachedSolid = std::make_shared<const TopoDS_Shape>(std::move(solid));
            }
        } catch (const Standard_Failure&) {
            mCachedSolid.reset();
        }
    }
    if (mCachedSolid == nullptr) {
        return 0;
    }
    return meshSolid(model, owner);
}

int32_t frameBox::meshSolid(plan3D& model, frameBox& owner)
{
    std::vector<std::unique_ptr<Face>> made;
    try {
        made = extractShapeFaces(*mCachedSolid, 1.0, 0, kChannelPrecisionInches * gRoundUnitsPerInch);
    } catch (const Standard_Failure&) {
        mCachedSolid.reset();
        return 0;
    }
    const auto number = static_cast<int32_t>(owner.getID().value());
    const int32_t category = getFaceCategory();
    int32_t built = 0;
    for (std::unique_ptr<Face>& face : made) {
        Face& filed = *face;
        model.appendFace(std::move(face));
        model.registerFace(filed, number, category, 0, &owner, false);
        ++built;
    }
    return built;
}
