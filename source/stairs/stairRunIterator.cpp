/*
 * Walks a staircase depth first on an explicit stack of parallel arrays, where junction indexes on
 * sections and edge records on landings lead from one member to the next. Starting puts one member
 * on the stack; each call of next then resumes the top entry at its progress counter, and a push
 * or pop moves the work to a neighbour or back. The walk clears links it finds dead, so it can
 * write to the members it visits. The functions that read or change order numbers over a whole
 * staircase run on this walk in the all-landings mode.
 */
#include "stairs/stairRunIterator.h"

#include <algorithm>
#include <atomic>

#include "cad/picture.h"
#include "error/MessagingSystem.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"

namespace {

constexpr const char* kRunSource = "stairRunIterator";
constexpr long long kRunTooDeep = 314006123;
constexpr long long kLandingDoesNotNameSection = 314006124;
constexpr long long kLandingEdgeMissing = 314006125;
constexpr int kNotAStairMember = 272004994;
constexpr int16_t kSectionKind = stairSection::kWhich;
constexpr int16_t kLandingKind = landing::kWhich;
// The warning about a member of another kind is given this many times in a
// run of the program.
std::atomic<int> gForeignMemberWarnings{0};
constexpr int kForeignMemberWarningsShown = 3;

lobject* memberAt(const picture* owner, int32_t index)
{
    // Links are kept as picture indexes and may have gone stale, so an index outside the object
    // list gives null. The callers' casts then fail and the link is dropped.
    if (owner == nullptr || index < 0 || index >= owner->getObjectList().size()) {
        return nullptr;
    }
    return owner->getObjectList().getAt(index);
}

} // namespace

void stairRunIterator::start(polyLineS* startObject, int16_t mode)
{
    // Depth -1 is the ended state: after a null start, next returns null at once.
    mDepth = -1;
    mMode = mode;
    const polyLineS* startsec = startObject;
    VIX_ASSERT(startsec != NULL);
    if (startObject == nullptr) {
        return;
    }
    auto* stair = dynamic_cast<stairSection*>(startObject);
    auto* land = dynamic_cast<landing*>(startObject);
    VIX_ASSERT(stair != NULL || land != NULL);
    mDepth = 0;
    mStack[0] = startObject;
    // Progress -2 means not yet returned. The first step raises it to -1, which next answers with
    // the member itself, and later steps count ends or edges from 0.
    mProgress[0] = -2;
    mKinds[0] = startObject->which();
    mEnteredBy[0] = -1;
}

void stairRunIterator::push(polyLineS* object, int16_t kind, int32_t enteredBy)
{
    ++mDepth;
    mStack[size_t(mDepth)] = object;
    mKinds[size_t(mDepth)] = kind;
    mProgress[size_t(mDepth)] = -2;
    mEnteredBy[size_t(mDepth)] = enteredBy;
}

polyLineS* stairRunIterator::next()
{
    while (mDepth >= 0) {
        const auto top = size_t(mDepth);
        // The last slot, index 23, is given up before its member is returned or expanded, so push
        // stays inside the arrays. No list of visited members is kept, so this limit is also what
        // ends a walk round a closed ring.
        if (mDepth >= kMaxDepth - 1) {
            reportInternalError(kRunSource, __LINE__, kRunTooDeep);
            --mDepth;
            continue;
        }
        if (++mProgress[top] == -1) {
            return mStack[top];
        }
        // The link a member was entered by is passed over, or the walk would turn straight back. A
        // section entered by end 0 goes on to end 1; one entered by end 1 tries end 0, then steps
        // to 2 and is popped.
        if (mProgress[top] == mEnteredBy[top]) {
            ++mProgress[top];
        }
        const int32_t p = mProgress[top];
        if (mKinds[top] == kSectionKind) {
            auto* section = static_cast<stairSection*>(mStack[top]);
            if ((mMode & kForward) != 0 && p == 0) {
                continue;
            }
            if ((mMode & kBackward) != 0 && p == 1) {
                mProgress[top] = 2;
                --mDepth;
                continue;
            }
            if (p >= 2) {
                --mDepth;
                continue;
            }
            const int32_t index = section->getJunctionIndex(p);
            if (index == -1) {
                continue;
            }
            lobject* object = memberAt(section->getPicture(), index);
            if (auto* platform = dynamic_cast<landing*>(object)) {
                if (platform->isConnecting() || (mMode & (kAllLandings | kEnterLandings)) != 0) {
                    // The landing must know which of its edges names this section, so that the
                    // edge is skipped later. With -1 no edge is skipped.
                    int32_t entered = platform->findEdgeLinkedTo(section->getPictureIndex());
                    if (entered < 0) {
                        reportInternalError(kRunSource, __LINE__, kLandingDoesNotNameSection);
                        entered = -1;
                    }
                    push(platform, kLandingKind, entered);
                }
                continue;
            }
            // A stale link is dropped.
            section->setJunctionIndex(p, -1);
            continue;
        }
        if (mKinds[top] == kLandingKind) {
            auto* platform = static_cast<landing*>(mStack[top]);
            if (p >= platform->numEdges()) {
                --mDepth;
                continue;
            }
            if (platform->isEdgeSlotEmpty(p)) {
                reportInternalError(kRunSource, __LINE__, kLandingEdgeMissing);
                continue;
            }
            // Only a landing entered through its connecting flag or in mode 4
            // is left into its sections.
            if (!platform->isConnecting() && (mMode & kAllLandings) == 0) {
                // The edges of such a landing are counted through without being followed: with
                // four edges, 0 to 3 pass here and 4 pops it.
                continue;
            }
            landEdge* record = platform->getEdgeRecord(p);
            if (record == nullptr || record->sectionIndex < 0) {
                continue;
            }
            // A forward walk enters a section by its end 0, so a section that touches this edge
            // with end 1 is passed over; a backward walk does the reverse.
            if (((mMode & kForward) != 0 && record->sectionEnd == 1) ||
                ((mMode & kBackward) != 0 && record->sectionEnd == 0)) {
                continue;
            }
            lobject* object = memberAt(platform->getPicture(), record->sectionIndex);
            if (auto* section = dynamic_cast<stairSection*>(object); section != nullptr) {
                push(section, kSectionKind, record->sectionEnd);
            } else {
                record->sectionIndex = -1;
            }
            continue;
        }
        // The counter gives its value before the addition, so 0, 1 and 2 are reported and later
        // ones stay silent. By now the member has already been returned once.
        if (gForeignMemberWarnings.fetch_add(1) < kForeignMemberWarningsShown) {
            getMessagingSystem().report(kRunSource, __LINE__, kWarning, kNotAStairMember);
        }
        --mDepth;
    }
    return nullptr;
}

void stairRunIterator::markLandingExits()
{
    // Meant for use between calls of next, as a finished walk has no path left. Landings below the
    // top hold the edge being followed; a landing just returned still has progress -1 and gets
    // that.
    for (int i = 0; i <= mDepth && i < kMaxDepth; ++i) {
        if (mKinds[size_t(i)] == kLandingKind) {
            static_cast<landing*>(mStack[size_t(i)])->setExitEdgeIndex(mProgress[size_t(i)]);
        }
    }
}

// --- Order numbers ----------------------------------------------------------------------

int16_t runOrderOf(const lobject* member)
{
    if (const auto* section = dynamic_cast<const stairSection*>(member)) {
        return section->fields().sorder;
    }
    if (const auto* platform = dynamic_cast<const landing*>(member)) {
        return platform->getOrder();
    }
    return 0;
}

int16_t runLastOrderOf(const lobject* member)
{
    if (const auto* section = dynamic_cast<const stairSection*>(member)) {
        return section->fields().lastOrder;
    }
    if (const auto* platform = dynamic_cast<const landing*>(member)) {
        return platform->getLastOrder();
    }
    return 0;
}

void getRunOrderRange(polyLineS* member, int16_t& first, int16_t& last)
{
    first = 0;
    last = 0;
    bool any = false;
    stairRunIterator walk(member, stairRunIterator::kAllLandings);
    while (polyLineS* object = walk.next()) {
        const int16_t order = runOrderOf(object);
        // The first member seeds both bounds. Starting from 0 instead would turn orders 3 to 5
        // into a range of 0 to 5.
        first = any ? std::min(first, order) : order;
        last = any ? std::max(last, order) : order;
        any = true;
    }
}

polyLineS* findStaircaseStart(polyLineS* member)
{
    if (member == nullptr) {
        return nullptr;
    }
    polyLineS* lowest = nullptr;
    stairRunIterator walk(member, stairRunIterator::kAllLandings);
    while (polyLineS* object = walk.next()) {
        if (lowest == nullptr || runOrderOf(object) < runOrderOf(lowest)) {
            lowest = object;
        }
    }
    return lowest;
}

void shiftRunOrder(polyLineS* member, int32_t delta, int32_t last)
{
    stairRunIterator walk(member, stairRunIterator::kAllLandings);
    while (polyLineS* object = walk.next()) {
        if (auto* section = dynamic_cast<stairSection*>(object)) {
            // The walk does not look at order numbers, so they can be changed while it runs. Each
            // visit adds delta, and the sum is narrowed to 16 bits.
            section->fields().sorder = int16_t(section->fields().sorder + delta);
            section->fields().lastOrder = int16_t(last);
        } else if (auto* platform = dynamic_cast<landing*>(object)) {
            platform->setOrder(int16_t(platform->getOrder() + delta));
            platform->setLastOrder(int16_t(last));
        }
    }
}

void renumberRunFromZero(polyLineS* member)
{
    int16_t first = 0;
    int16_t last = 0;
    // The range is taken before anything is shifted. With orders 3 to 7 the shift is -3 and the
    // last number 4, so a member numbered 5 becomes 2.
    getRunOrderRange(member, first, last);
    shiftRunOrder(member, -first, last - first);
}
