#include "dimensions/AutoExteriorDimensionsBehavior.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <unordered_map>

#include "dimensions/DimensionDefaults.h"
#include "dimensions/ExteriorDimensions.h"
#include "dimensions/dimenLine.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/ToolRegistration.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "foundation/Angles.h"
#include "foundation/Units.h"
#include "rooms/room.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"

namespace {

const std::array kAutoExteriorRegistration{
    ToolRegistration{AutoExteriorDimensionsBehavior::kCommandId, AutoExteriorDimensionsBehavior::kBehaviorId,
                     kCrossHairCursor},
};

constexpr int16_t kAutoDimensionPlanView = 1;
constexpr int32_t kAutoDimensionLayer = -2;
constexpr double kMergeParallelTolerance = 0.0001;
// While the run lasts the snapping angles include the 7.5-degree ones.
constexpr int16_t kRunAngleCodes = 26;

// Restores the active angle count however the run ends.
class AngleCodesScope {
public:
    AngleCodesScope() : mSaved(gActiveAngleCodes)
    {
        if (gActiveAngleCodes < kRunAngleCodes) {
            gActiveAngleCodes = kRunAngleCodes;
        }
    }
    ~AngleCodesScope() { gActiveAngleCodes = mSaved; }
    AngleCodesScope(const AngleCodesScope&) = delete;
    AngleCodesScope& operator=(const AngleCodesScope&) = delete;

private:
    int16_t mSaved;
};

bool marksEqual(const dimenLine& a, const dimenLine& b)
{
    const auto& x = a.getMarks();
    const auto& y = b.getMarks();
    if (x.size() != y.size()) {
        return false;
    }
    for (size_t i = 0; i < x.size(); ++i) {
        if (!x[i].sameAs(y[i])) {
            return false;
        }
    }
    return true;
}

bool hasNoExtension(const dimenMark& mark)
{
    return mark.mDistance == 0.0;
}

// Takes the line out of its plan and into the removed list.
void removeLine(dimenLine* line, std::vector<std::unique_ptr<dimenLine>>& removed)
{
    if (basePlan* owner = line->getBasePlanPtr()) {
        std::erase(owner->getDimensionList(), line);
    }
    removed.emplace_back(line);
}

} // namespace

AutoExteriorDimensionsBehavior::AutoExteriorDimensionsBehavior(edit& owner)
    : EditCommandBehavior(owner, kCommandId)
{
}

bool AutoExteriorDimensionsBehavior::mouseUp(std::vector<lobject*>&, lobject*, lobject*)
{
    TovelView& view = getEdit().getView();
    if (view.getViewType() != kAutoDimensionPlanView) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kNeedsPlanViewWarning, nullptr, {});
        return false;
    }
    if (!view.ensureLayerUsable(kAutoDimensionLayer)) {
        return false;
    }
    if (!dimensionFloor()) {
        return false;
    }
    if (basePlan* owner = getEdit().getBasePlanPtr()) {
        for (lobject* line : std::vector<lobject*>(owner->getDimensionList())) {
            owner->invalidateObject(line, -1, true);
        }
    }
    return true;
}

namespace {

// One step of the merge: the candidate folded into the line when parallel,
// nearer than the line's number height and not meeting it head to tail, or
// dropped when it repeats the line mark for mark. Answers whether the line
// itself changed.
bool mergePair(dimenLine& line, size_t other, std::vector<dimenLine*>& lines,
               std::vector<std::unique_ptr<dimenLine>>& removed)
{
    dimenLine* candidate = lines[other];
    if (candidate == nullptr || candidate->getMarks().empty() || line.getMarks().empty()) {
        return false;
    }
    const bool parallel = candidate->isParallelTo(line.getDirection(), kMergeParallelTolerance);
    const bool near =
        parallel && line.getTextHeight() > std::fabs(line.pointSide(candidate->getBaseSegment().getStart()));
    const bool headToTail = (hasNoExtension(line.getMarks().front()) && hasNoExtension(candidate->getMarks().back())) ||
                            (hasNoExtension(line.getMarks().back()) && hasNoExtension(candidate->getMarks().front()));
    if (near && !headToTail) {
        for (const dimenMark& mark : candidate->getMarks()) {
            line.getMarks().push_back(mark);
        }
        removeLine(candidate, removed);
        lines[other] = nullptr;
        line.normalizeMarks();
        return true;
    }
    if (parallel && marksEqual(line, *candidate)) {
        removeLine(candidate, removed);
        lines[other] = nullptr;
    }
    return false;
}

// Directions are kept in bins this wide (radians, over half a turn), wider
// than the parallel tolerance, so that a parallel line lies in the line's
// own bin or a neighbouring one; narrow, so that offsets measured across a
// bin's direction stay close to those across a line's own.
constexpr double kMergeBinWidth = 0.00015;
constexpr double kHalfTurn = 3.14159265358979323846;

// The lines of one merge by bin of direction and, within a bin, by offset
// across the bin's direction; and by their marks.
class MergeIndex {
public:
    explicit MergeIndex(const std::vector<dimenLine*>& lines) : mLines(lines), mPlaces(lines.size())
    {
        mBins = static_cast<int64_t>(std::ceil(kHalfTurn / kMergeBinWidth));
        // How far a line's offset across its bin's direction may differ from
        // the distance across its own or a parallel line's: the angle between
        // them (at most two bins and the tolerance) times the extent of all
        // the lines.
        double extent = 0.0;
        for (const dimenLine* line : lines) {
            if (line != nullptr) {
                for (const Location2& p : {line->getBaseSegment().getStart(), line->getEndPoint()}) {
                    extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
                }
            }
        }
        mSlack = (2.0 * kMergeBinWidth + kMergeParallelTolerance) * (2.0 * extent + 1.0) + 1.0;
        for (size_t i = 0; i < lines.size(); ++i) {
            add(i);
        }
    }

    void add(size_t i)
    {
        const dimenLine* line = mLines[i];
        if (line == nullptr) {
            return;
        }
        Place& place = mPlaces[i];
        place.bin = binOf(*line);
        place.across = acrossIn(place.bin, line->getBaseSegment().getStart());
        place.marks = marksKey(*line);
        mByBin[place.bin].emplace(place.across, i);
        mByMarks[place.marks].push_back(i);
        place.indexed = true;
    }

    void remove(size_t i)
    {
        Place& place = mPlaces[i];
        if (!place.indexed) {
            return;
        }
        auto& bin = mByBin[place.bin];
        for (auto [at, end] = bin.equal_range(place.across); at != end; ++at) {
            if (at->second == i) {
                bin.erase(at);
                break;
            }
        }
        std::erase(mByMarks[place.marks], i);
        place.indexed = false;
    }

    // The entries that could be parallel to the line and nearer than the
    // reach, or repeat its marks, from index `from` on, in order.
    std::vector<size_t> candidates(const dimenLine& line, size_t self, size_t from, double reach) const
    {
        std::vector<size_t> found;
        const int64_t bin = binOf(line);
        for (const int64_t near : {bin - 1, bin, bin + 1}) {
            const int64_t wrapped = (near % mBins + mBins) % mBins;
            const auto entries = mByBin.find(wrapped);
            if (entries == mByBin.end()) {
                continue;
            }
            // The line's offset in the bin's own frame (across the wrap too,
            // where the bin runs the other way), so it compares with theirs.
            const double across = acrossIn(wrapped, line.getBaseSegment().getStart());
            const double low = across - reach - mSlack;
            const double high = across + reach + mSlack;
            for (auto at = entries->second.lower_bound(low); at != entries->second.end() && at->first <= high; ++at) {
                found.push_back(at->second);
            }
        }
        const auto same = mByMarks.find(marksKey(line));
        if (same != mByMarks.end()) {
            found.insert(found.end(), same->second.begin(), same->second.end());
        }
        std::erase_if(found, [&](size_t i) { return i == self || i < from; });
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

private:
    struct Place {
        int64_t bin = 0;
        double across = 0.0;
        uint64_t marks = 0;
        bool indexed = false;
    };

    int64_t binOf(const dimenLine& line) const
    {
        const Vector2 d = line.getDirection();
        double angle = std::atan2(d.dy, d.dx);
        if (angle < 0.0) {
            angle += kHalfTurn;
        }
        return std::min(static_cast<int64_t>(angle / kMergeBinWidth), mBins - 1);
    }
    double acrossIn(int64_t bin, const Location2& p) const
    {
        const double angle = (static_cast<double>(bin) + 0.5) * kMergeBinWidth;
        return std::cos(angle) * p.y - std::sin(angle) * p.x;
    }
    // The marks as the repeat test compares them, folded into one number.
    static uint64_t marksKey(const dimenLine& line)
    {
        uint64_t key = line.getMarks().size();
        const auto fold = [&key](uint64_t value) { key = (key ^ value) * 0x100000001b3ull; };
        for (const dimenMark& mark : line.getMarks()) {
            const lobject* object = mark.object != nullptr ? mark.object : mark.getAttachedObject();
            fold(reinterpret_cast<uintptr_t>(object));
            fold(static_cast<uint64_t>(static_cast<uint16_t>(mark.kind)));
            fold(static_cast<uint64_t>(static_cast<uint32_t>(mark.mPointIndex)));
            fold(static_cast<uint64_t>(static_cast<uint16_t>(mark.flag1)));
            fold(static_cast<uint64_t>(static_cast<uint16_t>(mark.flag2)));
            fold(static_cast<uint64_t>(static_cast<uint32_t>(mark.mLegacySubIndex)));
            fold(static_cast<uint64_t>(static_cast<uint32_t>(mark.mPointId)));
        }
        return key;
    }

    const std::vector<dimenLine*>& mLines;
    std::vector<Place> mPlaces;
    std::map<int64_t, std::multimap<double, size_t>> mByBin;
    std::unordered_map<uint64_t, std::vector<size_t>> mByMarks;
    int64_t mBins = 1;
    double mSlack = 0.0;
};

} // namespace

void AutoExteriorDimensionsBehavior::mergeWith(size_t entry, std::vector<dimenLine*>& lines,
                                               std::vector<std::unique_ptr<dimenLine>>& removed)
{
    dimenLine* line = lines[entry];
    if (line == nullptr) {
        return;
    }
    for (size_t other = 0; other < lines.size(); ++other) {
        if (other != entry) {
            mergePair(*line, other, lines, removed);
        }
    }
}

void AutoExteriorDimensionsBehavior::mergeAll(std::vector<dimenLine*>& lines,
                                              std::vector<std::unique_ptr<dimenLine>>& removed)
{
    MergeIndex index(lines);
    for (size_t entry = 0; entry < lines.size(); ++entry) {
        dimenLine* line = lines[entry];
        if (line == nullptr) {
            continue;
        }
        // The others in order, as mergeWith meets them; once the line has
        // taken another's marks it stands elsewhere, and the rest are looked
        // up again.
        size_t from = 0;
        bool again = true;
        while (again) {
            again = false;
            for (const size_t other : index.candidates(*line, entry, from, line->getTextHeight())) {
                from = other + 1;
                if (lines[other] == nullptr) {
                    continue;
                }
                const bool changed = mergePair(*line, other, lines, removed);
                if (lines[other] == nullptr) {
                    index.remove(other);
                }
                if (changed) {
                    index.remove(entry);
                    index.add(entry);
                    again = true;
                    break;
                }
            }
        }
    }
}

bool AutoExteriorDimensionsBehavior::dimensionFloor()
{
    auto* floor = dynamic_cast<plan*>(getEdit().getBasePlanPtr());
    if (floor == nullptr) {
        return false;
    }
    TovelView& view = getEdit().getView();
    // The automatic lines of the last run go; those drawn or edited by hand
    // stay.
    const auto automatic = [](const lobject* object) {
        const auto* line = dynamic_cast<const dimenLine*>(object);
        return line != nullptr && line->getDimensionKind() == dimenLine::kDimenUnset;
    };
    std::vector<lobject*>& listed = floor->getDimensionList();
    std::vector<lobject*> previous;
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(previous), automatic);
    for (lobject* line : previous) {
        floor->invalidateObject(line, -1, true);
        getEdit().removeTempDimension(static_cast<dimenLine*>(line));
    }
    // Out of the list in one pass, however many there are.
    std::erase_if(listed, automatic);
    for (lobject* line : previous) {
        delete line;
    }
    floor->rebuildRooms(1, kVersionNewest);
    const AngleCodesScope angles;

    const double areaScale = gStepsPerInch == 16 ? 144.0 : 10000.0;
    const genPlanInfo* info = view.getGenInfo();
    const double minimumArea = (info != nullptr ? info->getAutoDimensionRoomArea() : 10) * areaScale;
    std::vector<dimenLine*> lines;
    std::set<const room*> done;
    bool result = false;
    const SparsePtrArray<room*>& rooms = floor->getRooms();
    for (int32_t i = 0; i < rooms.size(); ++i) {
        room* outline = rooms.getAt(i);
        if (outline == nullptr || !(outline->getSignedArea() < -minimumArea) || outline->getWallSides().empty() ||
            done.count(outline) != 0) {
            continue;
        }
        done.insert(outline);
        result = ExteriorDimensions::dimensionExteriorOutline(*outline, view, lines) || result;
    }

    std::vector<std::unique_ptr<dimenLine>> removed;
    mergeAll(lines, removed);
    // Marks on walls that are not located, or whose layer the view hides,
    // go; a line left with one mark or none with them.
    for (dimenLine*& line : lines) {
        if (line == nullptr) {
            continue;
        }
        std::erase_if(line->getMarks(), [&view](const dimenMark& mark) {
            const auto* wall = dynamic_cast<const Wall*>(mark.object);
            return wall != nullptr && (wall->isNoLocate() || !view.isLayerDisplayed(wall->getEffectiveLayerId()));
        });
        if (line->getMarks().size() < 2) {
            removeLine(line, removed);
            line = nullptr;
        }
    }
    DimensionDefaults defaults;
    floor->getDimensionDefaults(defaults);
    for (dimenLine*& line : lines) {
        if (line == nullptr) {
            continue;
        }
        if (defaults.mFirstMarkIsReference != 0) {
            line->chooseReferenceMark();
        }
        line->normalizeMarks();
        if (line->getMarks().size() < 2) {
            removeLine(line, removed);
            line = nullptr;
        }
    }
    return result;
}
