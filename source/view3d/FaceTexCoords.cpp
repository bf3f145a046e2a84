// Texture and pattern coordinates of faces: the record, planar mappings
// turned by the material's texture rotation, scaling and normalising.
#include "view3d/FaceTexCoords.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "draw/SurfPatUtil.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/pvector3.h"
#include "materials/matDesc.h"
#include "view3d/Face.h"

namespace {

constexpr double kTexCoordPi = 3.141592653589793;
// A coordinate range no larger than this is not stretched.
constexpr double kTexCoordSmallestRange = 0x1p-52;

bool validPairIndex(const std::vector<TexCoordPair>& pairs, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < pairs.size();
}

TexCoordPair pairTowards(const TexCoordPair& from, const TexCoordPair& to, double distance)
{
    const double du = to.first - from.first;
    const double dv = to.second - from.second;
    const double length = std::sqrt(du * du + dv * dv);
    // Written as a negation so that a length that is not a number also returns the starting pair.
    // The distance is not clamped: from (0, 0) towards (3, 4), 2.5 gives (1.5, 2) and 10 gives (6,
    // 8), beyond the target.
    if (!(length > 0.0)) {
        return from;
    }
    return {from.first + du / length * distance, from.second + dv / length * distance};
}

Location3 texCoordUnitOf(const Vector3& v)
{
    return Location3(v.dx, v.dy, v.dz).normalized();
}

// The direction turned about the unit axis by the angle (right-handed).
Location3 texCoordTurnedAbout(const Location3& direction, const Location3& axis, double radians)
{
    // Rodrigues' formula, which needs the axis to be of unit length. Turning (1, 0, 0) about (0,
    // 0, 1) by 90 degrees gives (0, 1, 0); the part of the direction along the axis stays as it
    // was.
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const Location3 across = axis.cross(direction);
    const double along = axis.dot(direction) * (1.0 - c);
    return {direction.x * c + across.x * s + axis.x * along, direction.y * c + across.y * s + axis.y * along,
            direction.z * c + across.z * s + axis.z * along};
}

} // namespace

FaceTexCoords::FaceTexCoords(int32_t vertexCount) : count(vertexCount)
{
    if (vertexCount > 0) {
        patternCoords.assign(static_cast<size_t>(vertexCount), {0.0, 0.0});
        coords.assign(static_cast<size_t>(vertexCount), {0.0, 0.0});
    }
}

void FaceTexCoords::getScaledCoords(int32_t index, double textureWidth, double textureHeight, double& u,
                                    double& v) const
{
    if (!validPairIndex(coords, index)) {
        u = 0.0;
        v = 0.0;
        return;
    }
    // A mapping 2 wide on a texture 0.5 wide gives a factor of 4, so a stored u of 0.25 comes out
    // as 1.
    const double su = width > 0.0 && textureWidth > 0.0 ? width / textureWidth : 1.0;
    const double sv = height > 0.0 && textureHeight > 0.0 ? height / textureHeight : 1.0;
    u = su * coords[static_cast<size_t>(index)].first;
    v = sv * coords[static_cast<size_t>(index)].second;
}

int32_t FaceTexCoords::copyCoordsFrom(const std::vector<double>& values)
{
    if (values.empty()) {
        return 0;
    }
    // The array is not enlarged, and an odd number of values leaves the second half of the last
    // pair reached unchanged: five values fill pairs 0 and 1 and the first half of pair 2.
    const size_t n = std::min(values.size(), coords.size() * 2);
    for (size_t i = 0; i < n; ++i) {
        TexCoordPair& pair = coords[i / 2];
        (i % 2 == 0 ? pair.first : pair.second) = values[i];
    }
    return static_cast<int32_t>(n);
}

void FaceTexCoords::appendZeroPairs(int32_t pairs, std::vector<double>& values)
{
    // Three pairs append six zeros. The guard also keeps a negative count from turning into a huge
    // size in the cast.
    if (pairs > 0) {
        values.insert(values.end(), static_cast<size_t>(pairs) * 2, 0.0);
    }
}

void FaceTexCoords::insertVertexCoords(int32_t previous, int32_t next, double distance)
{
    // Everything is checked before anything changes, so both arrays and count grow together or not
    // at all.
    if (coords.empty() || patternCoords.empty() || !validPairIndex(coords, previous) ||
        !validPairIndex(coords, next) || !validPairIndex(patternCoords, previous) ||
        !validPairIndex(patternCoords, next)) {
        return;
    }
    for (std::vector<TexCoordPair>* pairs : {&coords, &patternCoords}) {
        const TexCoordPair added =
            pairTowards((*pairs)[static_cast<size_t>(previous)], (*pairs)[static_cast<size_t>(next)], distance);
        // The new pair is a value computed beforehand, so it survives the reallocation an insert
        // may cause. On the closing edge, where previous is the last vertex, it goes to the end of
        // the array.
        pairs->insert(pairs->begin() + previous + 1, added);
    }
    ++count;
}

// --- The face's record ---------------------------------------------------------------

FaceTexCoords& Face::ensureTexCoords()
{
    // A new record is sized for the present vertex count, but an existing one is returned as it
    // is, even if its arrays have another length. That is why the setters compare sizes
    // afterwards.
    if (!mTexCoords) {
        mTexCoords.emplace(getVertexCount());
    }
    return *mTexCoords;
}

void Face::dropTexCoords()
{
    mTexCoords.reset();
    setFlag(kTextureValid, 0);
}

// An empty list is ignored silently and one of the wrong length is reported as a warning; in both
// cases the face keeps its earlier record and flags.
void Face::setTexCoords(const std::vector<TexCoordPair>& pairs, double width, double height)
{
    if (pairs.empty()) {
        return;
    }
    if (pairs.size() != static_cast<size_t>(getVertexCount())) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kTexCoordsMismatchMessage);
        return;
    }
    FaceTexCoords& record = ensureTexCoords();
    record.coords = pairs;
    record.count = getVertexCount();
    // Both arrays must match count. A pattern array of the right length is kept, any other is
    // replaced by zero pairs.
    if (record.patternCoords.size() != pairs.size()) {
        record.patternCoords.assign(pairs.size(), {0.0, 0.0});
    }
    setFlag(kTextureValid, 1);
    setFlag(kTextureSet, 1);
    record.width = width;
    record.height = height;
}

void Face::setPatternCoords(const std::vector<TexCoordPair>& pairs)
{
    if (pairs.empty()) {
        return;
    }
    if (pairs.size() != static_cast<size_t>(getVertexCount())) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kPatternCoordsMismatchMessage);
        return;
    }
    FaceTexCoords& record = ensureTexCoords();
    record.patternCoords = pairs;
    record.count = getVertexCount();
    if (record.coords.size() != pairs.size()) {
        record.coords.assign(pairs.size(), {0.0, 0.0});
    }
    // The pattern projection starts from the record's current values.
    int16_t uAxis = static_cast<int16_t>(record.patternAxisU);
    // chooseFaceAxes works on signed 16-bit variables while the record holds unsigned ones, so the
    // values pass through locals and are written back after the call.
    int16_t vAxis = static_cast<int16_t>(record.patternAxisV);
    int16_t mode = static_cast<int16_t>(record.patternMode);
    chooseFaceAxes(*this, uAxis, vAxis, record.patternTransform, mode);
    record.patternAxisU = static_cast<uint16_t>(uAxis);
    record.patternAxisV = static_cast<uint16_t>(vAxis);
    record.patternMode = static_cast<uint16_t>(mode);
    // The flag is raised for a back-facing face but not lowered for others, so an earlier setting
    // persists.
    if (mBackFacing) {
        setFlag(kPatternProjected, 1);
    }
    setFlag(kTextureValid, 1);
    setFlag(kPatternSet, 1);
}

double Face::materialTextureAngle(const genPlanInfo* settings) const
{
    const matDesc* material = getMaterial(settings);
    // Without a material the angle is zero, which callers treat as no rotation.
    if (material == nullptr) {
        return 0.0;
    }
    return material->getTextureRotation() * kTexCoordPi / 180.0;
}

void Face::setTexCoordsRotated(const std::vector<TexCoordPair>& pairs, const genPlanInfo* settings, double width,
                               double height)
{
    // The pattern receives the pairs unturned; the material's rotation affects the texture
    // coordinates alone.
    setPatternCoords(pairs);
    const double angle = materialTextureAngle(settings);
    if (angle == 0.0) {
        setTexCoords(pairs, width, height);
        return;
    }
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    std::vector<TexCoordPair> turned;
    turned.reserve(pairs.size());
    for (const TexCoordPair& p : pairs) {
        // Turns the pair about the coordinate origin, so at 90 degrees (1, 0) becomes (0, 1).
        turned.emplace_back(p.first * c - p.second * s, p.second * c + p.first * s);
    }
    setTexCoords(turned, width, height);
}

// The frame's direction becomes v, and its cross product with the face normal becomes u, so the
// two must not be parallel. With normal (0, 0, 1) and direction (0, 1, 0), a vertex at offset (2,
// 3, 0) from the frame's start gives (2, 3). Pairs are appended, so output should arrive empty.
void Face::planarCoords(const pvector3& frame, std::vector<TexCoordPair>& output) const
{
    const Location3 along = texCoordUnitOf(frame.getVector());
    const Location3 normal = texCoordUnitOf(mNormal);
    const Location3 across = along.cross(normal).normalized();
    const Location3& origin = frame.getStart();
    for (const Location3& p : mVertices) {
        const Location3 offset = p.difference(origin);
        output.emplace_back(offset.dot(across), offset.dot(along));
    }
}

// Here the frame is turned about the face normal before the mapping, rather than the finished
// pairs as in setTexCoordsRotated.
void Face::mapPlanar(const pvector3& frame, uint8_t mappingKind, const genPlanInfo* settings)
{
    const Location3 direction =
        texCoordTurnedAbout(texCoordUnitOf(frame.getVector()), texCoordUnitOf(mNormal), materialTextureAngle(settings));
    std::vector<TexCoordPair> pairs;
    planarCoords(pvector3(frame.getStart(), Vector3::fromLocation3(direction)), pairs);
    // A size of 1 by 1 keeps the pairs in model units, and getScaledCoords then divides by the
    // texture's size: 3 on a texture 2 wide gives 1.5.
    setTexCoords(pairs, 1.0, 1.0);
    // A face without vertices yields no pairs, and setTexCoords then creates no record to mark.
    if (mTexCoords) {
        mTexCoords->mappingKind = mappingKind;
    }
}

void Face::mapPlanarPattern(const pvector3& frame)
{
    std::vector<TexCoordPair> pairs;
    planarCoords(frame, pairs);
    setPatternCoords(pairs);
}

// The pattern follows the frame as given, the texture the frame turned by the material. The second
// call finds pattern pairs of matching length and so leaves them alone.
void Face::mapPlanarBoth(const pvector3& frame, const genPlanInfo* settings)
{
    mapPlanarPattern(frame);
    mapPlanar(frame, 1, settings);
}

void Face::normalizeTexCoords(bool inU, bool inV)
{
    if (!mTexCoords || mTexCoords->coords.empty()) {
        return;
    }
    std::vector<TexCoordPair>& pairs = mTexCoords->coords;
    // The limits start reversed so that the first pair replaces them. They have to be complete
    // before any pair is rewritten, hence two passes.
    double lowU = std::numeric_limits<double>::max();
    double highU = std::numeric_limits<double>::lowest();
    double lowV = lowU;
    double highV = highU;
    for (const TexCoordPair& p : pairs) {
        lowU = std::min(lowU, p.first);
        highU = std::max(highU, p.first);
        lowV = std::min(lowV, p.second);
        highV = std::max(highV, p.second);
    }
    // Each direction is judged separately, and one with almost no range keeps its values, not even
    // shifted to zero, which avoids dividing by nearly nothing.
    const bool stretchU = inU && std::fabs(highU - lowU) > kTexCoordSmallestRange;
    const bool stretchV = inV && std::fabs(highV - lowV) > kTexCoordSmallestRange;
    for (TexCoordPair& p : pairs) {
        if (stretchU) {
            // Values of 2, 4 and 6 become 0, 0.5 and 1. The record's width and height stay as they
            // were.
            p.first = (p.first - lowU) / (highU - lowU);
        }
        if (stretchV) {
            p.second = (p.second - lowV) / (highV - lowV);
        }
    }
}
