// The edge record of a roof plane: its copies and its stored form.
#include "roof/roofEd.h"

#include <algorithm>
#include <cmath>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "model/TaggedObjectStream.h"
#include "roof/Roof.h"
#include "roof/curveRoofEdge.h"

namespace {

constexpr const char* kRoofEdSource = "roofPlane2";
// A record destroyed while an edge still holds it.
constexpr long long kRoofEdDestroyedWhileOwned = 314008112;
// Before the flags were bytes, the bits of the flag word that give flags 0
// to 10 in turn.
constexpr int kRoofEdOldFlagBits[] = {0, 1, 2, 3, 5, 8, 9, 10, 12, 14, 15};
// Flags stored as bytes before the two gutter flags.
constexpr size_t kRoofEdFirstFlags = 11;
// The offset of old files is stored in 1/256 of a unit.
constexpr double kRoofEdOffsetSteps = 256.0;
// Old end values beyond this call for the rooms and fascia to be rebuilt.
constexpr double kRoofEdLargeEndValue = 100.0;
// A stored line reference takes at least this many bytes.
constexpr size_t kRoofEdLeastReferenceBytes = 4;

} // namespace

roofEd::roofEd(const roofEd& other) : utility(other)
{
    copyStoredFields(other);
    mScratch = nullptr;
    for (size_t i = 0; i < kCurvedSlots; ++i) {
        if (other.mCurvedEdges[i]) {
            setCurvedEdge(i, std::make_shared<curveRoofEdge>(*other.mCurvedEdges[i]));
        }
    }
}

roofEd& roofEd::operator=(const roofEd& other)
{
    if (this == &other) {
        return *this;
    }
    utility::operator=(other);
    copyStoredFields(other);
    mScratch = other.mScratch;
    for (size_t i = 0; i < kCurvedSlots; ++i) {
        clearCurvedEdge(i);
    }
    return *this;
}

roofEd::~roofEd()
{
    if (getOwnerObject() != nullptr) {
        reportInternalError(kRoofEdSource, __LINE__, kRoofEdDestroyedWhileOwned);
    }
    for (size_t i = 0; i < kCurvedSlots; ++i) {
        clearCurvedEdge(i);
    }
}

void roofEd::copyStoredFields(const roofEd& other)
{
    mJoinedPlane = other.mJoinedPlane;
    mFlags = other.mFlags;
    mLowerOffset = other.mLowerOffset;
    mStartCut = other.mStartCut;
    mEndCut = other.mEndCut;
    mAlongLines = other.mAlongLines;
    mEndLinks = other.mEndLinks;
    mPoint = other.mPoint;
}

void roofEd::copyFrom(const utility& record)
{
    if (const auto* other = dynamic_cast<const roofEd*>(&record)) {
        CADObject* owner = getOwnerObject();
        *this = *other;
        setOwnerObject(owner);
    }
}

void roofEd::releaseIdentity()
{
    for (SmartIDPtr<ManagedObject>& line : mAlongLines) {
        line.releaseIdentity();
    }
    for (EndLink& link : mEndLinks) {
        link.line.releaseIdentity();
    }
    for (const std::shared_ptr<curveRoofEdge>& curve : mCurvedEdges) {
        if (curve) {
            curve->releaseIdentity();
        }
    }
}

void roofEd::setDocument(managedDocument& document)
{
    // A reference that names nothing stays out of the document, as it is
    // when it is made: it is written as none, and a plan read and saved
    // again writes it so.
    const auto join = [&document](SmartIDPtr<ManagedObject>& line) {
        if (line.hasManager() || !line.getTargetID().isNone()) {
            line.setDocument(document);
        }
    };
    for (SmartIDPtr<ManagedObject>& line : mAlongLines) {
        join(line);
    }
    for (EndLink& link : mEndLinks) {
        join(link.line);
    }
    for (const std::shared_ptr<curveRoofEdge>& curve : mCurvedEdges) {
        if (curve) {
            curve->setDocument(document);
        }
    }
}

void roofEd::setCurvedEdge(size_t slot, std::shared_ptr<curveRoofEdge> curve)
{
    if (slot >= kCurvedSlots) {
        return;
    }
    clearCurvedEdge(slot);
    if (curve) {
        curve->setEdgeRecord(this);
    }
    mCurvedEdges[slot] = std::move(curve);
}

void roofEd::clearCurvedEdge(size_t slot)
{
    if (slot < kCurvedSlots && mCurvedEdges[slot]) {
        if (mCurvedEdges[slot]->getEdgeRecord() == this) {
            mCurvedEdges[slot]->setEdgeRecord(nullptr);
        }
        mCurvedEdges[slot].reset();
    }
}

void roofEd::setEndLink(int end, Line* edge, int32_t count)
{
    EndLink& link = mEndLinks[end == 0 ? 0 : 1];
    link.edge = edge;
    link.count = count;
    link.line = SmartIDPtr<ManagedObject>(dynamic_cast<ManagedObject*>(edge));
}

baseIOStream& roofEd::write(baseIOStream& stream)
{
    utility::write(stream);
    stream.writeInt32(mJoinedPlane);
    for (uint8_t flag : mFlags) {
        stream.writeUInt8(flag);
    }
    stream.writeDouble(mLowerOffset);
    stream.writeDouble(mStartCut);
    stream.writeDouble(mEndCut);
    stream.writeInt32(int32_t(mAlongLines.size()));
    for (const SmartIDPtr<ManagedObject>& line : mAlongLines) {
        line.writeIdentity(stream);
    }
    stream.writeDouble(mPoint.x);
    stream.writeDouble(mPoint.y);
    stream.writeDouble(mPoint.z);
    for (const EndLink& link : mEndLinks) {
        link.line.writeIdentity(stream);
    }
    for (const std::shared_ptr<curveRoofEdge>& curve : mCurvedEdges) {
        stream.writeUInt8(curve ? 1 : 0);
        if (curve) {
            curve->writeObject(stream);
        }
    }
    mScratch = nullptr;
    return stream;
}

baseIOStream& roofEd::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // Records written before the record had a stored form are empty: the
    // edge keeps a new record.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    utility::read(stream);
    mJoinedPlane = stream.readInt32();
    mScratch = nullptr;
    mFlags.fill(0);
    if (v >= kVersionRoofPlaneEdgeFlagBytes) {
        for (size_t i = 0; i < kRoofEdFirstFlags; ++i) {
            mFlags[i] = stream.readUInt8();
        }
    } else {
        const uint16_t word = stream.readUInt16();
        for (size_t i = 0; i < kRoofEdFirstFlags; ++i) {
            mFlags[i] = uint8_t((word >> kRoofEdOldFlagBits[i]) & 1);
        }
    }
    if (v >= kVersionRoofPlaneEdgeGutterFlags) {
        mFlags[kWallSplit] = stream.readUInt8();
        mFlags[kNoEdgeFace] = stream.readUInt8();
    }
    mLowerOffset = v >= kVersionRoofPlaneEdgeOffset ? stream.readDouble() : stream.readInt16() / kRoofEdOffsetSteps;
    mStartCut = stream.readDouble();
    mEndCut = stream.readDouble();
    Document* document = stream.getDocument();
    if (v < kVersionRoofPlaneEdgeEndCheck && mFlags[kFree] != 0 && document != nullptr) {
        const auto large = [](double value) { return value != kNoCut && std::fabs(value) > kRoofEdLargeEndValue; };
        if (large(mStartCut) || large(mEndCut)) {
            document->invalidateRooms();
            document->invalidateFascia();
        }
    }
    mAlongLines.clear();
    if (v >= kVersionRoofPlaneEdgeAlongLines) {
        const int32_t count = stream.readInt32();
        if (count < 0) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A roof edge record stores a negative line count.");
        }
        stream.checkCount(count, kRoofEdLeastReferenceBytes);
        mAlongLines.resize(size_t(count));
        for (SmartIDPtr<ManagedObject>& line : mAlongLines) {
            line.readIdentity(stream);
        }
        mPoint.x = stream.readDouble();
        mPoint.y = stream.readDouble();
        mPoint.z = stream.readDouble();
    } else if (document != nullptr) {
        document->invalidateFascia();
    }
    if (v >= kVersionRoofPlaneEdgeEndLines) {
        for (EndLink& link : mEndLinks) {
            link.edge = nullptr;
            link.count = 0;
            link.line.readIdentity(stream);
        }
    } else if (document != nullptr) {
        document->invalidateFascia();
    }
    if (v >= kVersionRoofPlaneCurves) {
        for (size_t i = v >= kVersionRoofPlaneFourParts ? 0 : 1; i < kCurvedSlots; ++i) {
            if (stream.readUInt8() != 0) {
                curveRoofEdge* curve = readTypedObject<curveRoofEdge>(stream);
                setCurvedEdge(i, std::shared_ptr<curveRoofEdge>(curve));
            } else {
                clearCurvedEdge(i);
            }
        }
    }
    if (v >= kVersionRoofPlaneExtraPlane && v < kVersionRoofsCurrent && stream.readUInt8() != 0) {
        if (lobject* dropped = readObject(stream); !isNullObject(dropped)) {
            delete dropped;
        }
    }
    return stream;
}

// --- Lines along the edge and edge lines -------------------------------------------------

namespace {

// The object a reference stands for: through the document's ids when it
// resolves there, else the pointer it was made from.
const ManagedObject* roe_resolved(const SmartIDPtr<ManagedObject>& reference)
{
    if (const std::shared_ptr<ManagedObject> object = reference.getObject()) {
        return object.get();
    }
    return reference.getCachedObject();
}

} // namespace

void roofEd::addAlongLines(const std::vector<SmartIDPtr<ManagedObject>>& lines)
{
    for (const SmartIDPtr<ManagedObject>& line : lines) {
        const ManagedObject* object = roe_resolved(line);
        const bool held = std::any_of(mAlongLines.begin(), mAlongLines.end(), [object](const auto& known) {
            return roe_resolved(known) == object;
        });
        if (!held) {
            mAlongLines.push_back(line);
        }
    }
}

void roofEd::removeAlongLine(const Line& line)
{
    const ManagedObject* object = &line;
    std::erase_if(mAlongLines, [object](const auto& known) { return roe_resolved(known) == object; });
}

Line* roofEd::makeEdgeLine(const pvector& segment)
{
    auto* line = new Line(segment);
    line->setUtility(new roofEd);
    return line;
}

Line* roofEd::appendEdgeLine(polyLine& outline, const Location2& start, const Vector2& direction, double length)
{
    Line* line = makeEdgeLine(pvector(start, Vector2(direction.dx, direction.dy, length)));
    if (outline.appendEdge(line) < 0) {
        delete line;
        return nullptr;
    }
    return line;
}

void roofEd::attachMissingRecords(Roof& plane)
{
    for (int32_t e = 0; e < plane.numEdges(); ++e) {
        if (!plane.isEdgeSlotEmpty(e) && plane.getLine(e).getUtility() == nullptr) {
            plane.getLine(e).setUtility(new roofEd);
        }
    }
}
