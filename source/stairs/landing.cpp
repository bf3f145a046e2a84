#include "stairs/landing.h"

#include <algorithm>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/FileVersions.h"
#include "document/StepTrace.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/BoundingBox.h"
#include "stairs/landEdge.h"
#include "stairs/stairRunIterator.h"
#include "stairs/stairSection.h"

namespace {

constexpr const char* kLandingSource = "landing";
// An edge names an index that holds no stair path.
constexpr long long kEdgeNamesNoPath = 314006126;
// A stale edge link to a section was found while linking.
constexpr long long kStaleEdgeLink = 314007392;

lobject* objectAt(const picture* owner, int32_t index)
{
    if (owner == nullptr || index < 0 || index >= owner->getObjectList().size()) {
        return nullptr;
    }
    return owner->getObjectList().getAt(index);
}

} // namespace

// --- Junctions --------------------------------------------------------------------------

intersection::intersection()
{
    setFlag5(true);
    setDefaultBits(uint8_t(kElevationDefault | kThicknessDefault));
}

intersection::intersection(const intersection& other, bool withHoles, bool withEdges)
    : polyLineS2(other, withHoles, withEdges), mListComponent(other.mListComponent)
{
}

intersection::~intersection() = default;

baseIOStream& intersection::read(baseIOStream& stream)
{
    polyLineS2::read(stream);
    if (stream.getVersion() >= kVersionJunctionListComponent) {
        mListComponent.read(stream);
    }
    return stream;
}

baseIOStream& intersection::write(baseIOStream& stream)
{
    polyLineS2::write(stream);
    mListComponent.write(stream);
    return stream;
}

void intersection::addToBounds(TovelView* view, BoundingBox& box) const
{
    polyLineS2::addToBounds(view, box);
    box.minZ = 0.0;
    box.maxZ = 0.0;
}

void intersection::ownerChanged()
{
    polyLineS2::ownerChanged();
    picture* owner = getPicture();
    for (int32_t i = 0; i < numEdges(); ++i) {
        const landEdge* record = getEdgeRecord(i);
        if (record == nullptr || (record->sectionEnd != 0 && record->sectionEnd != 1)) {
            continue;
        }
        if (auto* section = dynamic_cast<path*>(objectAt(owner, record->sectionIndex))) {
            section->setJunctionIndex(record->sectionEnd, getPictureIndex());
        }
    }
}

int32_t intersection::update(int32_t flags)
{
    polyLineS2::update(flags);
    picture* owner = getPicture();
    if (owner == nullptr) {
        return 0;
    }
    // The sections linked here; as many as the floor holds.
    std::vector<stairSection*> linked;
    const int32_t self = getPictureIndex();
    auto objects = owner->getObjectList().objects();
    while (lobject* object = objects.next()) {
        auto* section = dynamic_cast<stairSection*>(object);
        if (section == nullptr) {
            continue;
        }
        int end = -1;
        const int32_t edge = section->findJunctionEdge(*this, end, false);
        if (edge < 0) {
            for (int k = 0; k < 2; ++k) {
                if (section->getJunctionIndex(k) != self) {
                    continue;
                }
                const int32_t named = findEdgeLinkedTo(section->getPictureIndex());
                if (named < 0) {
                    section->setJunctionIndex(k, -1);
                } else {
                    unlinkEdge(named);
                }
            }
            continue;
        }
        linked.push_back(section);
        section->connectEnd(end, this, edge);
    }
    // Each linked section's staircase updates (the stair model's own step,
    // which reports that it ran); a junction whose height follows the stair
    // updates through its first section only.
    for (size_t i = 0; i < linked.size(); ++i) {
        if (i > 0 && (getDefaultBits() & kElevationDefault) != 0) {
            break;
        }
        noteStep("stairSection::updateStaircase");
    }
    // A landing in its plan notes the walls along its edges.
    if (auto* platform = dynamic_cast<landing*>(this)) {
        platform->findEdgeWalls();
    }
    return 0;
}

landEdge* intersection::getEdgeRecord(int32_t edgeIndex) const
{
    if (edgeIndex < 0 || edgeIndex >= numEdges() || isEdgeSlotEmpty(edgeIndex)) {
        return nullptr;
    }
    const Line& edge = getLine(edgeIndex);
    return edge.getUtilityType() == utility::kLandingEdge ? static_cast<landEdge*>(edge.getUtility()) : nullptr;
}

int32_t intersection::linkEdge(path* section, int16_t end, int32_t edgeIndex)
{
    if (edgeIndex < 0 || edgeIndex >= numEdges() || isEdgeSlotEmpty(edgeIndex)) {
        return 0;
    }
    VIX_ASSERT(section != NULL);
    if (section == nullptr) {
        return 0;
    }
    section->setJunctionIndex(end, getPictureIndex());
    landEdge* record = getEdgeRecord(edgeIndex);
    VIX_ASSERT(record != NULL);
    if (record == nullptr) {
        return 0;
    }
    record->sectionIndex = section->getPictureIndex();
    record->sectionEnd = end;
    record->wallIndex = -1;
    return 1;
}

bool intersection::unlinkEdge(int32_t edgeIndex)
{
    picture* owner = getPicture();
    if (owner == nullptr) {
        return false;
    }
    if (edgeIndex < 0) {
        bool any = false;
        for (int32_t i = 0; i < numEdges(); ++i) {
            any = unlinkEdge(i) || any;
        }
        return any;
    }
    if (edgeIndex >= numEdges() || isEdgeSlotEmpty(edgeIndex)) {
        return false;
    }
    landEdge* record = getEdgeRecord(edgeIndex);
    VIX_ASSERT(record != NULL);
    if (record == nullptr || record->sectionIndex < 0) {
        return false;
    }
    const int32_t index = record->sectionIndex;
    const int16_t end = record->sectionEnd;
    record->sectionIndex = -1;
    auto* section = dynamic_cast<path*>(objectAt(owner, index));
    if (section == nullptr) {
        if (index < owner->getObjectList().size()) {
            reportInternalError(kLandingSource, __LINE__, kEdgeNamesNoPath);
        }
        return false;
    }
    if (end != 0 && end != 1) {
        return true;
    }
    // Linked at that end to another junction that still names it: that link
    // stays.
    const int32_t named = section->getJunctionIndex(end);
    if (named != getPictureIndex()) {
        if (auto* other = dynamic_cast<intersection*>(objectAt(owner, named));
            other != nullptr && other->findEdgeLinkedTo(index) >= 0) {
            return true;
        }
    }
    section->setJunctionIndex(end, -1);
    if (auto* flight = dynamic_cast<stairSection*>(section)) {
        renumberRunFromZero(flight);
    }
    return true;
}

int32_t intersection::findEdgeLinkedTo(int32_t sectionIndex) const
{
    for (int32_t i = 0; i < numEdges(); ++i) {
        const landEdge* record = getEdgeRecord(i);
        if (record != nullptr && record->sectionIndex == sectionIndex) {
            return i;
        }
    }
    return -1;
}

void intersection::resetEdgeRecord(Line& edge)
{
    if (edge.getUtilityType() != utility::kLandingEdge) {
        delete edge.setUtility(new landEdge());
    }
}

void intersection::setOutlineFromSegments(const pvector* segments, int32_t count)
{
    setFromSegments(segments, count);
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (!isEdgeSlotEmpty(i)) {
            delete getLine(i).setUtility(new landEdge());
        }
    }
}

// --- Landings ---------------------------------------------------------------------------

landing::landing(const landing& other, bool withHoles, bool withEdges)
    : intersection(other, withHoles, withEdges), mRailingByte(other.mRailingByte),
      mTopElevation(other.mTopElevation), mBottomElevation(other.mBottomElevation), mOrder(other.mOrder),
      mLastOrder(other.mLastOrder)
{
}

landing::~landing()
{
    unlinkEdge(-1);
}

baseIOStream& landing::read(baseIOStream& stream)
{
    intersection::read(stream);
    const int32_t v = stream.getVersion();
    mRailingByte = stream.readUInt8();
    if (v < kVersionLandingUnpadded) {
        stream.skip(16);
    }
    if (v < kVersionJunctionListComponent) {
        stream.skip(4);
    }
    const bool wide = v >= kVersionStairWideElevations;
    mTopElevation = wide ? stream.readInt32() : int32_t(stream.readInt16());
    mBottomElevation = wide ? stream.readInt32() : int32_t(stream.readInt16());
    mOrder = stream.readInt16();
    mLastOrder = stream.readInt16();
    if (v < kVersionLandingDefaultBitsStored) {
        setDefaultBits(uint8_t(getDefaultBits() | kElevationDefault | kThicknessDefault));
    }
    if (v < kVersionLandingMaterialKept) {
        setMaterialNumber(kDefaultMaterial);
    }
    return stream;
}

baseIOStream& landing::write(baseIOStream& stream)
{
    intersection::write(stream);
    stream.writeUInt8(mRailingByte);
    stream.writeInt32(mTopElevation);
    stream.writeInt32(mBottomElevation);
    stream.writeInt16(mOrder);
    stream.writeInt16(mLastOrder);
    return stream;
}

int32_t landing::linkEdge(path* section, int16_t end, int32_t edgeIndex)
{
    if (edgeIndex < 0 || edgeIndex >= numEdges() || isEdgeSlotEmpty(edgeIndex)) {
        return 0;
    }
    auto* sec = dynamic_cast<stairSection*>(section);
    VIX_ASSERT(sec != NULL);
    if (sec == nullptr) {
        return 0;
    }
    const int32_t sectionIndex = sec->getPictureIndex();
    for (int32_t i = 0; i < numEdges(); ++i) {
        landEdge* record = getEdgeRecord(i);
        if (record != nullptr && record->sectionIndex == sectionIndex &&
            sec->getJunctionIndex(record->sectionEnd) != getPictureIndex()) {
            reportInternalError(kLandingSource, __LINE__, kStaleEdgeLink);
            record->sectionIndex = -1;
        }
    }
    const int32_t s = sec->fields().sorder;
    const int32_t l = mOrder;
    const int32_t ls = sec->fields().lastOrder;
    const int32_t lL = mLastOrder;
    if (end == 1) {
        const int32_t b = l - s - 1;
        if (b > 1) {
            const int32_t last = std::max(lL, ls + b);
            shiftRunOrder(sec, b, last);
            shiftRunOrder(this, 0, last);
        } else {
            const int32_t last = std::max(ls, lL - b);
            shiftRunOrder(sec, 0, last);
            shiftRunOrder(this, -b, last);
        }
    } else {
        const int32_t d = s - l - 1;
        if (d > 1) {
            const int32_t last = std::max(ls, lL + d);
            shiftRunOrder(sec, 0, last);
            shiftRunOrder(this, d, last);
        } else {
            const int32_t last = std::max(lL, ls - d);
            shiftRunOrder(sec, -d, last);
            shiftRunOrder(this, 0, last);
        }
    }
    return intersection::linkEdge(section, end, edgeIndex);
}

void landing::addToBounds(TovelView* view, BoundingBox& box) const
{
    polyLineS2::addToBounds(view, box);
    box.minZ = mBottomElevation * gFineIncrement;
    box.maxZ = (mTopElevation + 36.0 * gStepsPerInch) * gFineIncrement;
}

bool landing::unlinkEdge(int32_t edgeIndex)
{
    const bool undone = intersection::unlinkEdge(edgeIndex);
    if (undone) {
        renumberRunFromZero(this);
    }
    return undone;
}

path* landing::findSectionWithEnd(int16_t end, int32_t preferredEdge) const
{
    const picture* owner = getPicture();
    if (const landEdge* preferred = getEdgeRecord(preferredEdge);
        preferred != nullptr && preferred->sectionIndex >= 0 && preferred->sectionEnd == end) {
        if (auto* section = dynamic_cast<path*>(objectAt(owner, preferred->sectionIndex))) {
            return section;
        }
    }
    for (int32_t i = 0; i < numEdges(); ++i) {
        const landEdge* record = getEdgeRecord(i);
        if (record != nullptr && record->sectionIndex >= 0 && record->sectionEnd == end) {
            if (auto* section = dynamic_cast<path*>(objectAt(owner, record->sectionIndex))) {
                return section;
            }
        }
    }
    return nullptr;
}

stairSection* landing::getNextSection() const
{
    return dynamic_cast<stairSection*>(findSectionWithEnd(0, getExitEdgeIndex()));
}

void landing::copyEdgeLinks(const landing& other)
{
    for (int32_t i = 0; i < std::min(numEdges(), other.numEdges()); ++i) {
        landEdge* mine = getEdgeRecord(i);
        const landEdge* theirs = other.getEdgeRecord(i);
        if (mine != nullptr && theirs != nullptr) {
            mine->wallIndex = theirs->wallIndex;
            mine->sectionIndex = theirs->sectionIndex;
            mine->sectionEnd = theirs->sectionEnd;
            mine->linkTag = theirs->linkTag;
        }
    }
}

void landing::clearEdgeLinks()
{
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (landEdge* record = getEdgeRecord(i)) {
            record->clearLink();
        }
    }
}
