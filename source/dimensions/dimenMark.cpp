// The marks of dimension lines: copying, their stored form in every layout,
// the object they name, and the old record arrays of marks.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "dimensions/dimenLine.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "electrical/Electrical.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "host/DebugOutput.h"
#include "openings/opening.h"
#include "wall/Wall.h"

namespace {

// "Part of the file could not be read correctly. The data that could be
// read has been kept; please check the plan."
constexpr int kDamagedMarkData = 272030113;

// The step old files stored mark offsets in: a thirty-second of an inch, or
// half a millimetre.
double legacyOffsetStep()
{
    return gUseMetric != 0 ? 0.05 : 0.03125;
}

} // namespace

// Three inches in the program's units, taken from gRoundUnitsPerInch at the moment the mark is
// built. Marks from files without extension fields keep these values.
MarkExtension::MarkExtension()
    : gap(3.0 * gRoundUnitsPerInch), overshoot(3.0 * gRoundUnitsPerInch), length(3.0 * gRoundUnitsPerInch)
{
}

dimenMark::dimenMark(const dimenMark& other)
{
    *this = other;
}

dimenMark& dimenMark::operator=(const dimenMark& other)
{
    if (this == &other) {
        return *this;
    }
    object = other.object;
    kind = other.kind;
    mPosition = other.mPosition;
    mLegacyOffset = 0.0;
    mDistance = other.mDistance;
    point = other.point;
    vertex = other.vertex;
    mLegacySubIndex = other.mLegacySubIndex;
    mLegacyOwnerKind = other.mLegacyOwnerKind;
    mLegacyRecord = other.mLegacyRecord;
    part = other.part;
    flag1 = other.flag1;
    flag2 = other.flag2;
    relative = other.relative;
    mScratchFlag = other.mScratchFlag;
    mPointIndex = other.mPointIndex;
    mPointId = other.mPointId;
    mMarkedObject = other.mMarkedObject;
    mExtension = other.mExtension;
    mTextOffset = other.mTextOffset;
    return *this;
}

// --- Stored form -------------------------------------------------------------------------

void dimenMark::write(baseIOStream& stream)
{
    // The direct pointer wins over the stored reference. writeIdentity saves mMarkedObject, so a
    // changed object must be carried over first or the file would name the former one. With a null
    // pointer the reference goes out as it stands.
    if (object != nullptr) {
        setAttachedObject(object);
    }
    stream.writeDouble(mPosition);
    stream.writeDouble(mDistance);
    stream.writeInt32(kind);
    stream.writeInt32(mPointIndex);
    stream.writeUInt8(static_cast<uint8_t>((flag1 != 0 ? 1 : 0) | (flag2 != 0 ? 2 : 0)));
    stream.writeInt32(mLegacySubIndex);
    mMarkedObject.writeIdentity(stream);
    mTextOffset.write(stream);
    stream.writeDouble(mExtension.gap);
    stream.writeDouble(mExtension.overshoot);
    stream.writeUInt8(mExtension.useDefaults);
    stream.writeDouble(mExtension.length);
    stream.writeUInt8(mExtension.extendToObject);
    stream.writeUInt8(mExtension.isReference);
    stream.writeInt32(mPointId);
}

void dimenMark::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    mPosition = v >= kVersionMarkWideFields ? stream.readDouble() : double(stream.readFloat());
    int16_t oldOffset = 0;
    // The old whole-number offset is folded into the position: 8 steps of 0.03125 add 0.25. The
    // amount is also kept in mLegacyOffset, which reattachLegacyMark subtracts.
    if (v < kVersionMarkOffsetDouble) {
        oldOffset = stream.readInt16();
        mLegacyOffset = oldOffset * legacyOffsetStep();
        mPosition += mLegacyOffset;
    } else if (v < kVersionMarkOffsetGone) {
        mPosition += stream.readDouble();
    }
    mDistance = v >= kVersionMarkDistanceDouble ? stream.readDouble() : double(stream.readInt16());
    const int32_t pointKind = v >= kVersionMarkWideFields ? stream.readInt32() : int32_t(stream.readUInt8());
    kind = static_cast<int16_t>(pointKind);
    if (v >= kVersionMarkIndexWide) {
        setPointIndex(stream.readInt32());
        const uint8_t flags = stream.readUInt8();
        flag1 = (flags & 1) != 0 ? 1 : 0;
        flag2 = (flags & 2) != 0 ? 1 : 0;
    } else {
        const uint8_t index = stream.readUInt8();
        // This layout has no flag byte, so 254 and 255 stand for flag2 and flag1 with point 0, and
        // real point indexes end at 253.
        if (index == 254) {
            flag2 = 1;
            mPointIndex = 0;
        } else if (index == 255) {
            flag1 = 1;
            mPointIndex = 0;
        } else {
            mPointIndex = index;
        }
    }
    if (v >= kVersionMarkSmartReference) {
        mLegacySubIndex = stream.readInt32();
        mMarkedObject.readIdentity(stream);
    } else if (v >= kVersionMarkDistanceSingle) {
        mLegacyOwnerKind = stream.readInt32();
        mLegacyRecord = stream.readInt32();
        mLegacySubIndex = stream.readInt32();
    } else {
        // One code for the owner's kind and record, counted from 1 (taken
        // wide: a damaged code of the lowest value has no code before it).
        const int64_t n = int64_t(stream.readInt32()) - 1;
        // A stored code of 234568 becomes 234567 here: the ten-thousands digit 3 is the owner's
        // kind, and the record is 4567 plus 2 times 10000, or 24567.
        mLegacyOwnerKind = int32_t((n % 100000) / 10000);
        mLegacyRecord = int32_t((n % 10000) + (n / 100000) * 10000);
        mLegacySubIndex = oldOffset;
    }
    if (v >= kVersionMarkTextOffsetVector) {
        mTextOffset.read(stream);
    } else {
        const bool wide = v >= kVersionMarkWideFields;
        const double x = wide ? stream.readInt16() : stream.readInt8();
        const double y = wide ? stream.readInt16() : stream.readInt8();
        mTextOffset = Vector2(x, y);
    }
    // Fields the file lacks keep the values the mark was built with, so read expects a freshly
    // made mark.
    if (v >= kVersionMarkExtension) {
        mExtension.gap = stream.readDouble();
        mExtension.overshoot = stream.readDouble();
        mExtension.useDefaults = stream.readUInt8();
    }
    if (v >= kVersionMarkExtensionLength) {
        mExtension.length = stream.readDouble();
        mExtension.extendToObject = stream.readUInt8();
        mExtension.isReference = stream.readUInt8();
    }
    if (v >= kVersionMarkPointId) {
        mPointId = stream.readInt32();
    }
}

// --- The marked object -----------------------------------------------------------------------

lobject* dimenMark::getAttachedObject() const
{
    // The shared hold ends on return, so the caller gets a borrowed pointer that does not keep the
    // object alive. Null comes back when the reference finds nothing or the object is no lobject.
    const std::shared_ptr<ManagedObject> found = mMarkedObject.getObject();
    return dynamic_cast<lobject*>(found.get());
}

void dimenMark::setAttachedObject(lobject* target)
{
    // Casting a null pointer gives null, so a null target clears the reference, as does an object
    // that is not a ManagedObject.
    const auto* managed = dynamic_cast<const ManagedObject*>(target);
    if (managed != nullptr) {
        mMarkedObject.setObject(managed);
    } else {
        mMarkedObject.clear();
    }
}

bool dimenMark::sameAs(const dimenMark& other) const
{
    // Position and distance are left out: two marks on the same point of the same object match
    // wherever they stand on their lines.
    if (kind != other.kind || mPointIndex != other.mPointIndex || flag1 != other.flag1 || flag2 != other.flag2 ||
        mLegacySubIndex != other.mLegacySubIndex || mPointId != other.mPointId) {
        return false;
    }
    // The direct pointer may not be resolved yet, hence the fallback on the reference. Two marks
    // that both find nothing count as having the same object.
    const lobject* mine = object != nullptr ? object : getAttachedObject();
    const lobject* theirs = other.object != nullptr ? other.object : other.getAttachedObject();
    return mine == theirs;
}

bool dimenMark::isCentreMark() const
{
    if (kind == 400 || kind == 401) {
        return true;
    }
    // For openings only point kind 1 is the centre, while an Electrical object counts at any kind.
    // The test uses the direct pointer and not the reference, so marks just read need
    // resolveMarkedObjects first.
    if (dynamic_cast<const opening*>(object) != nullptr) {
        return kind == 1;
    }
    return dynamic_cast<const Electrical*>(object) != nullptr;
}

bool dimenMarkLess(const dimenMark& a, const dimenMark& b)
{
    // The comparison is strict, as standard sorting requires: two marks at one position must not
    // each come before the other.
    return a.mPosition < b.mPosition;
}

std::vector<dimenMark> readLegacyMarkArray(baseIOStream& stream, int32_t count)
{
    // The stored count is read even when the caller gives one, since it takes four bytes before
    // the marks in both layouts. A caller's count of zero or more wins; a negative one means the
    // stored count.
    int32_t stored = 0;
    if (stream.getVersion() >= kVersionObjectUnpadded) {
        stored = stream.readInt32();
    } else {
        stored = stream.readInt16();
        stream.skip(2);
    }
    const int32_t numItems = count >= 0 ? count : stored;
    std::vector<dimenMark> marks;
    if (numItems <= 0) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "numItems > 0");
        return marks;
    }
    // A mark takes at least 16 bytes in the oldest layout.
    try {
        stream.checkCount(numItems, 16);
    } catch (const baseIOStream::exception&) {
        // A count too large for the stream yields no marks at all, before any memory is reserved
        // for them.
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kDamagedMarkData);
        return marks;
    }
    marks.reserve(static_cast<size_t>(numItems));
    for (int32_t i = 0; i < numItems; ++i) {
        dimenMark mark;
        try {
            mark.read(stream);
        } catch (const baseIOStream::exception& error) {
            // Cancelling has to reach the caller; other read errors are reported and end the loop.
            // The mark being read is dropped and those before it are kept, because the start of
            // the next one is no longer known.
            if (error.getCode() == baseIOStream::kCancelled) {
                throw;
            }
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kDamagedMarkData);
            break;
        }
        marks.push_back(std::move(mark));
    }
    return marks;
}

// --- How old files name the marked object --------------------------------------------------

namespace {

// Internal errors: an object class old files had no mark reference for, and
// a mark whose object has gone.
constexpr long long kNoLegacyMarkRef = 314010020;
constexpr long long kUnhookedMark = 314010022;
// Object types of CAD lines and arcs, which may be edges of a polyline.
constexpr int16_t kCadLineType = 31;
constexpr int16_t kCadArcType = 40;

} // namespace

// Returns the old code for the object's class: 0 for a wall, 1 for an opening, 2 for a cabinet, 5
// for a line outside a polyline, and -1 after reporting an internal error. For openings and
// polyline edges it also sets the mark's sub-index.
int32_t getLegacyMarkRef(const lobject& object, dimenMark& mark)
{
    if (dynamic_cast<const Wall*>(&object) != nullptr) {
        return 0;
    }
    if (const auto* placed = dynamic_cast<const opening*>(&object)) {
        if (const Wall* host = placed->getWall()) {
            // The sub-index is the opening's place in its wall's list, which reattachLegacyMark
            // uses to pick an opening from a wall. If the opening is not in the list, the
            // sub-index is left alone.
            const std::vector<lobject*>& openings = host->getOpeningList();
            for (size_t i = 0; i < openings.size(); ++i) {
                if (openings[i] == &object) {
                    mark.mLegacySubIndex = static_cast<int32_t>(i);
                    break;
                }
            }
        }
        return 1;
    }
    if (dynamic_cast<const cabinet*>(&object) != nullptr) {
        return 2;
    }
    if (const auto* edge = dynamic_cast<const Line*>(&object)) {
        polyLine* owner = edge->getOwnerPolyLine();
        if (owner == nullptr) {
            return 5;
        }
        // The owner answers first and the edge number is written after, so it replaces any
        // sub-index the owner's call set.
        const int32_t kind = getLegacyMarkRef(*owner, mark);
        for (int32_t i = 0; i < owner->numEdges(); ++i) {
            if (&owner->getLine(i) == edge) {
                mark.mLegacySubIndex = i;
                break;
            }
        }
        return kind;
    }
    reportInternalError(__FILE_NAME__, __LINE__, kNoLegacyMarkRef);
    return -1;
}

void reattachLegacyMark(lobject& object, dimenMark& mark, int32_t version)
{
    auto* host = dynamic_cast<Wall*>(&object);
    if (host == nullptr || mark.mLegacyOwnerKind != 1 || mark.mLegacySubIndex < 0) {
        return;
    }
    const std::vector<lobject*>& openings = host->getOpeningList();
    const size_t n = static_cast<size_t>(mark.mLegacySubIndex);
    // An index past the end gives null, and the mark then loses its object: on a wall with two
    // openings, sub-index 1 takes the second and sub-index 2 detaches the mark.
    lobject* target = n < openings.size() ? openings[n] : nullptr;
    // The oldest layout used one number as both offset and opening index, so the offset is taken
    // out of the position here. Zeroing it keeps a second call from subtracting again.
    if (version < kVersionMarkDistanceSingle) {
        mark.mPosition -= mark.mLegacyOffset;
        mark.mLegacyOffset = 0.0;
    }
    mark.object = target;
    mark.setAttachedObject(target);
}

lobject* dimenMark::getMeasuredObject() const
{
    lobject* marked = object != nullptr ? object : getAttachedObject();
    // A mark on a polyline's edge counts as measuring the whole polyline, which is how
    // reattachDimensionMarks finds such marks when the polyline is replaced.
    if (marked != nullptr && (marked->which() == kCadLineType || marked->which() == kCadArcType)) {
        if (auto* edge = dynamic_cast<Line*>(marked)) {
            if (polyLine* owner = edge->getOwnerPolyLine()) {
                return owner;
            }
        }
    }
    return marked;
}

void dimenMark::updateLegacyReference()
{
    // Both start at -1 so that a search that finds nothing leaves no stale index behind.
    mLegacyOwnerKind = -1;
    mLegacySubIndex = -1;
    lobject* marked = object != nullptr ? object : getAttachedObject();
    if (marked != nullptr) {
        mLegacyOwnerKind = getLegacyMarkRef(*marked, *this);
        return;
    }
    host::outputDebugString("Unhooked dimension mark\n");
    const simpleID id = mMarkedObject.getTargetID();
    const long long shown = id.raw() == simpleID::kNone ? -1 : static_cast<long long>(id.value());
    host::outputDebugString("Marked ID: " + std::to_string(shown) + "\n");
    reportInternalError(__FILE_NAME__, __LINE__, kUnhookedMark);
}

void dimenMark::reattach(lobject* replacement)
{
    // Has to run while object still points at the old object, since the sub-index is worked out
    // from it. With no replacement, this refresh is all that happens.
    updateLegacyReference();
    if (replacement == nullptr) {
        return;
    }
    object = replacement;
    setAttachedObject(replacement);
    // When the replacement is a wall and the mark named an opening, this exchanges the wall for
    // its opening at the same index. Passing kVersionNewest leaves the position alone.
    reattachLegacyMark(*replacement, *this, kVersionNewest);
}

void reattachDimensionMarks(basePlan& plan, const lobject& replaced, lobject* replacement)
{
    for (lobject* entry : plan.getDimensionList()) {
        auto* line = dynamic_cast<dimenLine*>(entry);
        if (line == nullptr) {
            continue;
        }
        for (dimenMark& mark : line->getMarks()) {
            if (mark.getMeasuredObject() == &replaced) {
                mark.reattach(replacement);
            }
        }
    }
}
