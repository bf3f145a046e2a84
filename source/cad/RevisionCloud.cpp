#include "cad/RevisionCloud.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "cad/CadIntersection.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "edit/edit.h"
#include "model/FindInfo.h"
#include "shell/TovelView.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"

namespace {

// The file holds damaged or unexpected data.
constexpr int kCloudArcModeWrong = 272011607;

void failedCheckInRevisionCloud(int line, const char* expression)
{
    getMessagingSystem().assertionFailed("source/revisioncloud", line, -1, expression);
}

} // namespace

RevisionCloud::RevisionCloud() : mArcLength(5.0 * gStepsPerInch), mOutline(std::make_unique<polyLine>(*this, false)) {}

RevisionCloud::RevisionCloud(const RevisionCloud& other)
    : polyLine(other), mArcMode(other.mArcMode), mNumArcs(other.mNumArcs), mArcLength(other.mArcLength),
      mLengthSpread(other.mLengthSpread), mMinBulge(other.mMinBulge), mMaxBulge(other.mMaxBulge),
      mReversed(other.mReversed), mSeed(other.mSeed == 1 ? 0 : other.mSeed), mOutline(std::make_unique<polyLine>(*this, false)),
      mEditing(other.mEditing), mHitOutline(other.mHitOutline)
{
}

RevisionCloud::~RevisionCloud() = default;

std::unique_ptr<RevisionCloud> RevisionCloud::makeDefaultRevisionCloud(LayerID layer)
{
    auto cloud = std::make_unique<RevisionCloud>();
    // The layer first: the edges take the polyline's.
    cloud->setLayerId(layer);
    const Location2 corners[] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    for (int i = 0; i < 4; ++i) {
        cloud->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % 4])));
    }
    cloud->setClosed(true);
    cloud->recalculate();
    cloud->mSeed = 1;
    // Laid out as a read cloud is, so that it is stored alike before and
    // after a file round trip.
    cloud->rebuild();
    return cloud;
}

baseIOStream& RevisionCloud::read(baseIOStream& stream)
{
    // Earlier builds wrote clouds as records without data: the cloud keeps
    // its defaults.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    polyLine::read(stream);
    const int16_t mode = stream.readInt16();
    if (mode < kAutomaticCount || mode > kFixedCount) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kCloudArcModeWrong, nullptr,
                                    "A revision cloud of this file has an arc mode this program does not know.");
        throw baseIOStream::exception(baseIOStream::kBadData, "A revision cloud's arc mode is unknown.");
    }
    mArcMode = ArcMode(mode);
    mNumArcs = stream.readUInt32();
    mArcLength = stream.readDouble();
    mLengthSpread = stream.readDouble();
    mMinBulge = stream.readDouble();
    mMaxBulge = stream.readDouble();
    mReversed = stream.readUInt8();
    mSeed = stream.readUInt32();
    return stream;
}

baseIOStream& RevisionCloud::write(baseIOStream& stream)
{
    polyLine::write(stream);
    stream.writeInt16(int16_t(mArcMode));
    stream.writeUInt32(mNumArcs);
    stream.writeDouble(mArcLength);
    stream.writeDouble(mLengthSpread);
    stream.writeDouble(mMinBulge);
    stream.writeDouble(mMaxBulge);
    stream.writeUInt8(mReversed);
    stream.writeUInt32(mSeed);
    return stream;
}

void RevisionCloud::afterRead(baseIOStream& stream)
{
    polyLine::afterRead(stream);
    rebuild();
}

void RevisionCloud::update()
{
    polyLine::update();
    rebuild();
}

int32_t RevisionCloud::update(int32_t flags)
{
    const int32_t result = polyLine::update(flags);
    rebuild();
    return result;
}

bool RevisionCloud::reverseDirection()
{
    mReversed = mReversed != 0 ? 0 : 1;
    rebuild();
    return true;
}

void RevisionCloud::onMovedIntoBlock()
{
    mArcMode = kFixedCount;
    rebuild();
}

double RevisionCloud::nextUniform()
{
    // The engine's 32 bits as a fraction: the same numbers on every
    // platform, which the standard library's distributions do not promise.
    return double(mRandom()) / 4294967296.0;
}

void RevisionCloud::seedRandom()
{
    if (mSeed == 0) {
        const Line* first = getFirstLine();
        const Location2 start = first != nullptr ? first->getStart() : getPosition();
        // Taken modulo 2^32: a point far off (or of a damaged file) still
        // gives a seed, and never one outside the engine's range.
        const double mixed = std::fabs(31.0 * start.y + 451.0 * start.x);
        mSeed = (std::isfinite(mixed) ? uint32_t(std::fmod(mixed, 4294967296.0)) : 0u) + 2u;
    }
    mRandom.seed(mSeed);
}

namespace {

// A count of arcs asked for, held to the range a cloud lays: a count that
// is not a number (an outline beyond measure) takes the least.
uint32_t heldArcCount(double count)
{
    if (!(count >= double(RevisionCloud::kMinArcs))) {
        return RevisionCloud::kMinArcs;
    }
    return count > double(RevisionCloud::kMaxArcs) ? RevisionCloud::kMaxArcs : uint32_t(count);
}

} // namespace

void RevisionCloud::computeArcCount(double perimeter)
{
    if (!std::isfinite(perimeter)) {
        // An outline beyond measure lays no arcs (see rebuild).
        mNumArcs = kMinArcs;
        mArcLength = 0.0;
        return;
    }
    if (mArcMode == kFixedCount && mNumArcs > 2) {
        // A count beyond what a cloud lays (a damaged file's) is held there.
        mNumArcs = std::min(kMaxArcs, mNumArcs);
        mArcLength = perimeter / mNumArcs;
        return;
    }
    if (mArcMode == kFixedLength) {
        const double count = mArcLength > 0.0 ? std::floor(perimeter / mArcLength + 0.5) : double(kMinArcs);
        mNumArcs = heldArcCount(count);
    } else {
        const basePlan* sheet = getPicture() != nullptr ? getPicture()->getOwner() : nullptr;
        const Document* document = sheet != nullptr ? sheet->getDocument() : nullptr;
        const double k = document != nullptr && document->isLayout() ? 120.0 : 15.0;
        const double count = std::round(std::sqrt(perimeter) * k / gStepsPerInch + 3.0);
        mNumArcs = heldArcCount(count);
        mArcLength = mNumArcs > 0 ? perimeter / mNumArcs : 0.0;
    }
    mNumArcs = std::max(kMinArcs, std::min(kMaxArcs, mNumArcs));
    if (!(mNumArcs >= kMinArcs)) {
        failedCheckInRevisionCloud(__LINE__, "mNumArcs >= kMinArcs");
    }
}

void RevisionCloud::rebuild()
{
    if (isClosed()) {
        fixOrientation();
    }
    // A plain polyline of the cloud's attributes, without edges.
    mOutline = std::make_unique<polyLine>(*this, false);
    seedRandom();
    const double perimeter = getPerimeter();
    computeArcCount(perimeter);
    if (!(perimeter > 0.0) || !std::isfinite(perimeter) || mNumArcs < kMinArcs) {
        return;
    }
    std::vector<double> lengths(mNumArcs);
    std::vector<double> bulges(mNumArcs);
    double sum = 0.0;
    for (uint32_t i = 0; i < mNumArcs; ++i) {
        const double u = nextUniform();
        lengths[i] = std::pow(4.0, (2.0 * u - 1.0) * mLengthSpread) * mArcLength;
        sum += lengths[i];
        const double v = nextUniform();
        bulges[i] = mMinBulge + std::fabs(2.0 * v - 1.0) * (mMaxBulge - mMinBulge);
    }
    const double scale = sum > 0.0 ? perimeter / sum : 0.0;
    const Line* first = getFirstLine();
    Location2 a = first != nullptr ? first->getStart() : getPosition();
    double s = 0.0;
    for (uint32_t i = 0; i < mNumArcs; ++i) {
        s += lengths[i] * scale;
        Location2 b;
        Line* edge = nullptr;
        // The last arc closes on the first point exactly.
        if (i + 1 == mNumArcs) {
            b = first != nullptr ? first->getStart() : a;
        } else {
            pointAtDistance(b, s, edge);
        }
        const double c = std::hypot(b.x - a.x, b.y - a.y);
        double dx = 0.0;
        double dy = 1.0;
        if (c > 0.0) {
            dx = (b.x - a.x) / c;
            dy = (b.y - a.y) / c;
        }
        // The chord's right, or its left for a reversed cloud.
        double nx = dy;
        double ny = -dx;
        if (mReversed != 0) {
            nx = -nx;
            ny = -ny;
        }
        const double offset = c * (1.0 / (4.0 * bulges[i] + 0.001) - bulges[i]);
        const Location2 centre((a.x + b.x) / 2.0 + nx * offset, (a.y + b.y) / 2.0 + ny * offset);
        auto* arc = new cirArc();
        arc->setFromChord(pvector(a, b), centre, int16_t(mReversed));
        mOutline->appendEdge(arc);
        a = b;
    }
    mOutline->setClosed(true);
    mOutline->recalculate();
    mOutline->setFlags(uint8_t(mOutline->getFlags() | kFlagA5));
    // The base's area stays known, as it is after a read, so that a cloud
    // is stored alike before and after a file round trip.
    getSignedArea();
}

void RevisionCloud::drawObject(drawingContext& context)
{
    if (mOutline->numEdges() < 3) {
        rebuild();
    }
    mOutline->drawObject(context);
}

void RevisionCloud::addToBounds(TovelView* view, BoundingBox& box) const
{
    mOutline->addToBounds(view, box);
}

void RevisionCloud::drawSelected(drawingContext& context, edit& controller)
{
    rebuild();
    polyLine::drawSelected(context, controller);
}

// --- Finding and snapping ------------------------------------------------------------------

void RevisionCloud::findHit(FindInfo& info, FindInfoResult& result)
{
    const bool throughOutline = mEditing == 0 && mOutline->numEdges() >= int32_t(kMinArcs) && info.mMode != 1 &&
                                info.mMode != 3 && info.mMode != 4;
    mHitOutline = throughOutline ? 1 : 0;
    if (!throughOutline) {
        polyLine::findHit(info, result);
        return;
    }
    FindInfoResult outlineHit(mOutline.get());
    mOutline->findHit(info, outlineHit);
    result.mDistance = outlineHit.mDistance;
    result.mPart = outlineHit.mPart;
    result.mSubObject = nullptr;
    if (outlineHit.mSubObject == nullptr) {
        return;
    }
    // The arcs are derived: the edge an edit selects is the base outline's
    // nearest to the point, wherever it lies.
    FindInfo anywhere(info);
    anywhere.mTolerance = DBL_MAX;
    anywhere.mBoundsPreTest = false;
    anywhere.mBestDistance = DBL_MAX;
    FindInfoResult baseHit(this);
    polyLine::findHit(anywhere, baseHit);
    result.mSubObject = baseHit.mSubObject;
}

namespace {

// Whether a curve of the arcs runs through the rectangle: an end inside it,
// or a side of it crossing the curve.
bool arcsMeetBox(const polyLine& arcs, const BoundingBox& box)
{
    const Location2 corners[4] = {{box.minX, box.minY}, {box.maxX, box.minY}, {box.maxX, box.maxY}, {box.minX, box.maxY}};
    // The crossings are those of the sides' lines and the arcs' circles:
    // only one on the side and on the arc counts.
    constexpr double kOnSide = 1e-9;
    const auto within = [&box](const Location2& p) {
        return p.x >= box.minX - kOnSide && p.x <= box.maxX + kOnSide && p.y >= box.minY - kOnSide &&
               p.y <= box.maxY + kOnSide;
    };
    for (const Line* edge : arcs.getEdges()) {
        if (within(edge->getEndPoint(STARTV)) || within(edge->getEndPoint(ENDV))) {
            return true;
        }
        const auto* arc = dynamic_cast<const cirArc*>(edge);
        for (int i = 0; i < 4; ++i) {
            const Line side(pvector(corners[i], corners[(i + 1) % 4]));
            Location2 crossings[2];
            const int16_t count = cadObjectIntersection(side, *edge, crossings, 2);
            for (int16_t k = 0; k < count && k < 2; ++k) {
                if (within(crossings[k]) && (arc == nullptr || arc->contains(crossings[k]))) {
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace

bool RevisionCloud::hitTest(TovelView& view, const BoundingBox& pickBox, int16_t kind)
{
    // Enclosure and position picks go by the bounds, which are the arcs'.
    if (kind == 1 || kind == 2) {
        return polyLine::hitTest(view, pickBox, kind);
    }
    if (mHitOutline != 0 && arcsMeetBox(*mOutline, pickBox)) {
        return true;
    }
    return polyLine::hitTest(view, pickBox, kind);
}

bool RevisionCloud::getSnapGeometry(int32_t kind, const Location2& point, double tolerance,
                                    SnapExtensionList& extensions, Location2& result) const
{
    if (mHitOutline != 0 && mOutline->numEdges() > 0 &&
        mOutline->getSnapGeometry(kind, point, tolerance, extensions, result)) {
        return true;
    }
    return polyLine::getSnapGeometry(kind, point, tolerance, extensions, result);
}
