// The materials of a cabinet's slots, how unset slots take the default
// cabinet's and the plan's materials, and the quantities its countertop
// adds to the materials list.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "materials/matDesc.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "model/lobject.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

// The plan's default material kind of each slot.
constexpr std::array<int, cabinet::cabNumberOfMaterials> kSlotDefaultKinds{9, 10, 11, 10, 9, 22, 6};
// Shelves and partitions take this kind whichever slot is asked for; a soffit takes it for slot 3.
constexpr int kShelfDefaultKind = 10;
constexpr int kSoffitStileDefaultKind = 33;
// Used by applyMoldingMaterial when neither the cabinet nor the default cabinet sets slot 3. It is
// negative, so the clearing of undefined numbers leaves it alone.
constexpr int16_t kMoldingFallback = -10;
// The material count of a plan without a material table.
constexpr int32_t kMaterialCountWithoutTable = 65;

} // namespace

// A single-material kind shows one part to callers that loop over the parts, although
// mMaterialNumbers still has cabNumberOfMaterials entries. Code that must reach the real slots,
// such as recordMaterials and clearUndefinedMaterials, therefore goes over the array and not over
// this count.
int32_t cabinet::numMaterialParts() const { return isSingleMaterial() ? 1 : cabNumberOfMaterials; }

namespace {

// The names of the material parts.
constexpr int kGroundCoverPartName = 2608;
constexpr int kPartitionPartName = 2609;
constexpr int kCabinetPartNames = 2610;
constexpr int kSoffitPartName = 2611;
constexpr int kShelfPartName = 2612;
constexpr int kDrawersPartName = 2641;
constexpr int kDoorsPartName = 2646;
constexpr int kPanelsPartName = 2649;
// The part of the doors, drawers and panels, and the glass part.
constexpr size_t kFrontPartsName = 2;
// Both positions count from the first name a cabinet adds, not from the start of the caller's
// list.
constexpr size_t kGlassPartName = 5;

} // namespace

// Appends to a list that may already hold other objects' names, so positions are taken relative to
// the size on entry. A part that does not apply is blanked and not removed, which keeps the names
// after it at their own part index.
void cabinet::addMaterialListItems(std::vector<std::string>& items) const
{
    const size_t first = items.size();
    switch (mKind) {
    case kSoffit:
        // The blank entry takes index 0, so the soffit's name lands at index 1, the slot
        // collectMaterialIds reads for it.
        items.emplace_back();
        items.push_back(loadResourceString(hasOption(kStileOrGroundCover) ? kGroundCoverPartName : kSoffitPartName));
        return;
    case kShelf:
        items.push_back(loadResourceString(kShelfPartName));
        break;
    case kPartition:
        items.push_back(loadResourceString(kPartitionPartName));
        break;
    default: {
        const std::vector<std::string> names = loadCommaFields(kCabinetPartNames, cabNumberOfMaterials);
        items.insert(items.end(), names.begin(), names.end());
        break;
    }
    }
    // Indexes 2 and 5 are written below, so at least six names must have been added. Shelves and
    // partitions, with one name, leave here.
    if (items.size() - first <= 5) {
        return;
    }
    // The library symbols bring their own materials for what they stand for.
    std::string front;
    const std::pair<const baseSymbol*, int> parts[] = {
        {getDoorSymbol(), kDoorsPartName}, {getDrawerSymbol(), kDrawersPartName}, {getEndPanelSymbol(), kPanelsPartName}};
    // A name joins the shared front entry only while its symbol is missing. With a door symbol
    // alone set, the entry reads as the drawers' and panels' names with a slash between; with all
    // three symbols set it ends up blank.
    for (const auto& [symbol, name] : parts) {
        if (symbol == nullptr) {
            front += (front.empty() ? "" : "/") + loadResourceString(name);
        }
    }
    items[first + kFrontPartsName] = front;
    if (!hasOption(kGlassDoors)) {
        items[first + kGlassPartName].clear();
    }
}

int32_t cabinet::numMaterialChildren() const { return numSymbols() + getMemberCount(); }

// Adds resolved numbers, so an unset slot counts as the material it inherits. A slot that resolves
// to nothing still adds kDefaultMaterial to the set, and callers have to expect that value.
void cabinet::collectMaterialIds(std::set<int16_t>& ids) const
{
    std::vector<int32_t> parts;
    // The kinds with few materials read fixed slots: 1 for a shelf or partition, 1 and 3 for a
    // soffit.
    if (mKind == kShelf || mKind == kPartition) {
        parts = {1};
    } else if (mKind == kSoffit) {
        parts = {1, 3};
    } else {
        for (int32_t part = 0; part < cabNumberOfMaterials; ++part) {
            parts.push_back(part);
        }
    }
    for (const int32_t part : parts) {
        ids.insert(getMaterialNumber(part, true));
    }
}

// With resolve set, an unset slot goes on to getDefaultMaterialNumber. An index outside the
// cabinet's own slots comes back as the one-argument form gives it, resolved or not.
int16_t cabinet::getMaterialNumber(int32_t index, bool resolve) const
{
    const int16_t own = getMaterialNumber(index);
    if (own != kDefaultMaterial || !resolve || index < 0 || index >= cabNumberOfMaterials) {
        return own;
    }
    return getDefaultMaterialNumber(index);
}

// Finds the plan to resolve in and leaves the choice to getDefaultMaterialNumberIn. With neither
// an own plan nor a front view plan it reports an assertion and returns kDefaultMaterial, so the
// result can still be unset.
int16_t cabinet::getDefaultMaterialNumber(int32_t index) const
{
    // A cabinet in no plan (a preview's, one being made) resolves in the
    // plan of the front view.
    const basePlan* floor = mPlan;
    if (floor == nullptr) {
        const TovelView* front = getFrontView();
        floor = front != nullptr ? front->getBasePlanPtr() : nullptr;
    }
    if (floor == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "planPtr != NULL");
        return kDefaultMaterial;
    }
    return getDefaultMaterialNumberIn(*floor, index);
}

// Gives the answer of getMaterialNumber with resolve set, but against the plan passed in and not
// mPlan. Use it when the cabinet is to be judged by a plan it does not belong to.
int16_t cabinet::getMaterialNumberIn(const basePlan& floor, int32_t index) const
{
    const int16_t own = getMaterialNumber(index);
    if (own != kDefaultMaterial || index < 0 || index >= cabNumberOfMaterials) {
        return own;
    }
    return getDefaultMaterialNumberIn(floor, index);
}

// Tries the default cabinet's slot first and the plan's default kind second. The default cabinet
// is asked through the one-argument getMaterialNumber, which does not resolve, so the lookup
// cannot start over from that cabinet. Without plan information the slot stays unset.
int16_t cabinet::getDefaultMaterialNumberIn(const basePlan& floor, int32_t index) const
{
    const genPlanInfo* info = floor.getGenInfo();
    if (info == nullptr) {
        return kDefaultMaterial;
    }
    const cabinet* defaults = getDefaultCabinetIn(&floor);
    auto defaultsSlot = [&]() -> int16_t {
        return defaults != nullptr ? defaults->getMaterialNumber(index) : kDefaultMaterial;
    };
    if (mKind == kShelf || mKind == kPartition) {
        const int16_t inherited = defaultsSlot();
        return inherited != kDefaultMaterial ? inherited : info->getDefaultMaterialNumber(kShelfDefaultKind);
    }
    // A soffit has plan defaults for slots 1 and 3; its other slots stay unset unless the default
    // cabinet sets them.
    if (mKind == kSoffit) {
        if (const int16_t inherited = defaultsSlot(); inherited != kDefaultMaterial) {
            return inherited;
        }
        if (index == 1) {
            return info->getDefaultMaterialNumber(hasOption(kStileOrGroundCover) ? kSoffitStileDefaultKind : 0);
        }
        return index == 3 ? info->getDefaultMaterialNumber(kShelfDefaultKind) : kDefaultMaterial;
    }
    // Indexes past the cabinet's slots belong to the fixture symbol and count from its part 0:
    // with seven cabinet slots, index 7 is the fixture's part 0 and index 8 its part 1.
    if (index >= cabNumberOfMaterials) {
        const baseSymbol* fixture = getFixtureSymbol();
        return fixture != nullptr ? fixture->getDefaultMaterialNumber(index - cabNumberOfMaterials) : kDefaultMaterial;
    }
    if (index < 0) {
        return kDefaultMaterial;
    }
    if (const int16_t inherited = defaultsSlot(); inherited != kDefaultMaterial) {
        return inherited;
    }
    // The index is within 0 to 6 here, as the checks above turn away the rest. Slot 5, for
    // example, asks the plan for kind 22.
    return info->getDefaultMaterialNumber(kSlotDefaultKinds[size_t(index)]);
}

namespace {

// Every material number of the object that its plan's table does not hold
// becomes unset.
void clearUndefinedMaterialsOf(lobject& object, int32_t count)
{
    for (int32_t part = 0; part < object.numMaterialParts(); ++part) {
        const int16_t number = object.getMaterialNumber(part);
        // Valid numbers run from 0 to count - 1: with a count of 65, number 64 stays and 65 is
        // unset. Negative numbers are below the count and stay, which keeps the door placeholders
        // -11 and -22 for applyDoorMaterials.
        if (number != cabinet::kDefaultMaterial && number >= count) {
            object.setMaterialNumber(part, cabinet::kDefaultMaterial);
        }
    }
}

// Material numbers a library door symbol carries in place of the cabinet's
// door and glass materials.
constexpr int16_t kDoorMaterialPlaceholder = -11;
constexpr int16_t kGlassMaterialPlaceholder = -22;
constexpr int kDoorMaterialSlot = 2;
constexpr int kGlassMaterialSlot = 5;

} // namespace

// A negative count stands for a plan without a table and becomes 65. The cabinet's slots are
// cleared in the array itself, because a loop over numMaterialParts would stop after one slot for
// a single-material kind.
void cabinet::clearUndefinedMaterials(int32_t materialCount)
{
    const int32_t count = materialCount >= 0 ? materialCount : kMaterialCountWithoutTable;
    auto clear = [count](int16_t& number) {
        if (number != kDefaultMaterial && number >= count) {
            number = kDefaultMaterial;
        }
    };
    for (int16_t& number : mMaterialNumbers) {
        clear(number);
    }
    if (int16_t* extra = getExtraMaterialSlot()) {
        clear(*extra);
    }
    for (int side = 0; side < ALLSIDES; ++side) {
        if (cabFaceSpec* face = getCabFace(side)) {
            // The face gets the count already worked out, so its own fallback for a negative count
            // matters only to direct callers.
            face->clearUndefinedMaterials(count);
        }
    }
    for (int32_t slot = 0; slot < kSymbolSlotCount; ++slot) {
        if (baseSymbol* symbol = getSymbol(slot)) {
            clearUndefinedMaterialsOf(*symbol, count);
        }
    }
}

void cabFaceSpec::clearUndefinedMaterials(int32_t materialCount)
{
    const int32_t count = materialCount >= 0 ? materialCount : kMaterialCountWithoutTable;
    for (int32_t i = 0; i < numSections(); ++i) {
        if (baseSymbol* symbol = getSectionSymbol(i)) {
            clearUndefinedMaterialsOf(*symbol, count);
        }
    }
}

// --- Material names across documents --------------------------------------------------------

void cabFaceSpec::recordSectionMaterials(const genPlanInfo* info)
{
    // The info may be null: recordMaterials passes it on as it is when the cabinet has no plan,
    // and the symbol has to cope with that.
    for (int32_t i = 0; i < numSections(); ++i) {
        if (baseSymbol* symbol = getSectionSymbol(i)) {
            symbol->recordMaterials(info);
        }
    }
}

void cabFaceSpec::resolveSectionMaterials(genPlanInfo& info)
{
    for (int32_t i = 0; i < numSections(); ++i) {
        if (baseSymbol* symbol = getSectionSymbol(i)) {
            symbol->registerMaterials(info);
        }
    }
}

void cabFaceSpec::dropSectionMaterials()
{
    for (int32_t i = 0; i < numSections(); ++i) {
        if (baseSymbol* symbol = getSectionSymbol(i)) {
            symbol->dropRecordedMaterials();
        }
    }
}

namespace {

// The material part of every member object of the cabinet that has one.
template <typename Each>
void forEachMemberMaterialPart(SparsePtrArray<lobject*>* members, Each each)
{
    if (members == nullptr) {
        return;
    }
    // The array is sparse, so a slot may hold null; members without a material part are passed
    // over as well.
    for (lobject* member : members->getSlots()) {
        if (MaterialObject* own = member != nullptr ? member->getMaterialObject() : nullptr) {
            each(*own);
        }
    }
}

// Every face of the cabinet, then the symbol of every one of its ten slots
// that holds one.
template <typename FaceStep, typename SymbolStep>
void forEachFaceAndSlotSymbol(const cabinet& box, FaceStep onFace, SymbolStep onSymbol)
{
    for (int side = 0; side < cabinet::ALLSIDES; ++side) {
        if (cabFaceSpec* face = box.getCabFace(side)) {
            onFace(*face);
        }
    }
    for (int32_t slot = 0; slot < cabinet::kSymbolSlotCount; ++slot) {
        if (baseSymbol* symbol = box.getSymbol(slot)) {
            onSymbol(*symbol);
        }
    }
}

} // namespace

// Keeps descriptions of the materials in use so that the numbers can be found again in another
// plan's table: propagateAttribute reads them back and dropRecordedMaterials discards them. Faces
// and symbols are recorded even without plan information, members and own slots only with it.
void cabinet::recordMaterials(const genPlanInfo* info)
{
    // The symbols' numbers refer to the cabinet's table as much as its own
    // do; only a cabinet without a plan leaves them to find their own.
    if (info == nullptr) {
        info = mPlan != nullptr ? mPlan->getGenInfo() : nullptr;
    }
    forEachFaceAndSlotSymbol(
        *this, [info](cabFaceSpec& face) { face.recordSectionMaterials(info); }, [info](baseSymbol& symbol) { symbol.recordMaterials(info); });
    if (info == nullptr) {
        return;
    }
    forEachMemberMaterialPart(mSubObjects.get(), [info](MaterialObject& own) { own.recordMaterials(info); });
    // The slots themselves, not what getMaterialNumber makes of them for
    // single-material kinds: each description goes back to its own slot.
    for (int32_t slot = 0; slot < cabNumberOfMaterials; ++slot) {
        // The slot index is stored with the description and comes back from getNumber in
        // propagateAttribute, where it says which slot the new number goes into.
        captureMaterial(*info, slot, mMaterialNumbers[size_t(slot)]);
    }
}

void cabinet::dropRecordedMaterials()
{
    MaterialObject::dropRecordedMaterials();
    forEachFaceAndSlotSymbol(
        *this, [](cabFaceSpec& face) { face.dropSectionMaterials(); }, [](baseSymbol& symbol) { symbol.dropRecordedMaterials(); });
    forEachMemberMaterialPart(mSubObjects.get(), [](MaterialObject& own) { own.dropRecordedMaterials(); });
}

// Turns recorded descriptions into numbers of the given plan's table. A description recorded for
// slot 3 that the table holds as, or adds as, number 12 puts 12 into slot 3. When the table gives
// a negative number the slot keeps its old value.
void cabinet::propagateAttribute(genPlanInfo& info)
{
    for (int32_t i = 0; i < getMaterialListSize(); ++i) {
        const matDesc* recorded = getPartMaterial(i);
        const int16_t slot = recorded->getNumber();
        // The recorded number is used as an array index below, so values outside the slots are
        // skipped.
        if (slot < 0 || slot >= cabNumberOfMaterials) {
            continue;
        }
        if (const int16_t number = info.findOrAddMaterial(*recorded); number >= 0) {
            mMaterialNumbers[size_t(slot)] = number;
        }
    }
    clearMaterials();
    forEachFaceAndSlotSymbol(
        *this, [&info](cabFaceSpec& face) { face.resolveSectionMaterials(info); }, [&info](baseSymbol& symbol) { symbol.registerMaterials(info); });
    forEachMemberMaterialPart(mSubObjects.get(), [&info](MaterialObject& own) { own.registerMaterials(info); });
}

void cabinet::detachFromDocument()
{
    // Must come first: with a null argument recordMaterials finds the table through mPlan, which
    // joinPlan(nullptr) clears further down. Run later, it would leave the cabinet's slots and
    // members unrecorded.
    recordMaterials(nullptr);
    if (mSubObjects != nullptr) {
        for (lobject* member : mSubObjects->getSlots()) {
            if (member != nullptr) {
                member->releaseFromDocument();
            }
        }
    }
    // It leaves the plan's cabinet list before it forgets the plan, so that
    // the list never keeps a cabinet that no longer knows it.
    detach();
    joinPlan(nullptr);
    if (hasManager()) {
        releaseIdentity();
    }
    // A second pass over the members, made after the cabinet has left the plan. It touches only
    // those that are managed objects and still have a manager.
    if (mSubObjects != nullptr) {
        for (lobject* member : mSubObjects->getSlots()) {
            if (auto* managed = dynamic_cast<ManagedObject*>(member); managed != nullptr && managed->hasManager()) {
                managed->releaseIdentity();
            }
        }
    }
}

// Null documents throw, and a move within one document does nothing.
void cabinet::transferSymbols(Document* from, Document* to)
{
    if (from == nullptr) {
        VIX_THROW(kVixNullPointer, "oldPlan");
    }
    if (to == nullptr) {
        VIX_THROW(kVixNullPointer, "newPlan");
    }
    if (from == to) {
        return;
    }
    // All symbols are gathered before the first one moves, so a symbol held by several sections or
    // slots is transferred once.
    std::vector<baseSymbol*> symbols;
    collectHeldSymbols(symbols);
    for (baseSymbol* symbol : symbols) {
        symbol->transferToDocument(*to);
    }
}

// Lists section symbols first and slot symbols after them, in the order met. Duplicates are told
// by pointer: two equal but separate symbols both stay in the list.
void cabinet::collectHeldSymbols(std::vector<baseSymbol*>& symbols) const
{
    const auto add = [&symbols](baseSymbol* symbol) {
        if (symbol != nullptr && std::find(symbols.begin(), symbols.end(), symbol) == symbols.end()) {
            symbols.push_back(symbol);
        }
    };
    forEachFaceAndSlotSymbol(
        *this,
        [&add](cabFaceSpec& face) {
            for (int32_t i = 0; i < face.numSections(); ++i) {
                add(face.getSectionSymbol(i));
            }
        },
        [&add](baseSymbol& symbol) { add(&symbol); });
}

// Moves the held symbols and leaves the cabinet's plan as it is. A plan without a document is
// skipped quietly here, where transferSymbols would throw. Two plans of one document pass this
// check, but transferSymbols then returns without doing anything.
void cabinet::transferToPlan(basePlan& from, basePlan& to)
{
    Document* source = from.getDocument();
    Document* target = to.getDocument();
    if (&from != &to && source != nullptr && target != nullptr) {
        transferSymbols(source, target);
    }
}

void cabinet::applyDoorMaterials()
{
    if (getDoorSymbol() == nullptr) {
        return;
    }
    const int16_t glass = getMaterialNumber(kGlassMaterialSlot, true);
    // With glass doors the panel takes the glass material too, so both placeholders end up with
    // the same number.
    const int16_t panel = hasOption(kGlassDoors) ? glass : getMaterialNumber(kDoorMaterialSlot, true);
    replaceDoorMaterialPlaceholders(panel, glass);
}

// Does the same against a plan passed in, for a cabinet whose own plan is not the one to resolve
// in.
void cabinet::applyDoorMaterials(const basePlan& floor)
{
    if (getDoorSymbol() == nullptr) {
        return;
    }
    const int16_t glass = getMaterialNumberIn(floor, kGlassMaterialSlot);
    const int16_t panel = hasOption(kGlassDoors) ? glass : getMaterialNumberIn(floor, kDoorMaterialSlot);
    replaceDoorMaterialPlaceholders(panel, glass);
}

// Expects a door symbol; both callers check for one first. Replacement overwrites the placeholder,
// so a later call finds nothing to replace in those parts and the door does not follow a later
// change of the cabinet's materials.
void cabinet::replaceDoorMaterialPlaceholders(int16_t panel, int16_t glass)
{
    baseSymbol* door = getDoorSymbol();
    for (int32_t part = 0; part < door->numMaterialParts(); ++part) {
        const int16_t number = door->getMaterialNumber(part);
        if (number == kDoorMaterialPlaceholder) {
            door->setMaterialNumber(part, panel);
        } else if (number == kGlassMaterialPlaceholder) {
            door->setMaterialNumber(part, glass);
        }
    }
}

// Gives part 0 of every member the number of slot 3. An unset slot takes the default cabinet's raw
// slot and then kMoldingFallback; the plan's default kinds are not asked, unlike in
// getDefaultMaterialNumberIn.
void cabinet::applyMoldingMaterial()
{
    if (mSubObjects == nullptr) {
        return;
    }
    int16_t number = mMaterialNumbers[3];
    if (number == kDefaultMaterial) {
        if (mPlan == nullptr || mPlan->getPlanPtr() == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getBasePlanPtrAs<plan>() != NULL");
        }
        const cabinet* defaults = getDefaultCabinet();
        number = defaults != nullptr && defaults->mMaterialNumbers[3] != kDefaultMaterial ? defaults->mMaterialNumbers[3]
                                                                                          : kMoldingFallback;
    }
    for (lobject* member : mSubObjects->getSlots()) {
        if (member != nullptr) {
            member->setMaterialNumber(0, number);
        }
    }
}

// Starts from the top's area and then adds the length of each side to the edge, the backsplash or
// neither. A side with nothing against it counts as edge, one against a wall as backsplash, and
// one against another object adds no length.
cabinet::CountertopQuantities cabinet::getCountertopQuantities() const
{
    CountertopQuantities q;
    const double w = mWidth * gFineIncrement;
    const double d = getRoundedDepth();
    const double o = getCountertopOverhang(true) * gFineIncrement;
    const double c = mCornerSize;
    auto againstWall = [this](int side) { return dynamic_cast<const Wall*>(mAgainstObject[size_t(side)]) != nullptr; };
    auto free = [this](int side) { return mAgainstObject[size_t(side)] == nullptr; };
    q.area = (d + o) * w;
    // The length of an end, used for sides 0 and 1 below; corner cabinets replace it.
    double s = d + o;
    if (isCorner()) {
        // The sides of the piece a corner top leaves out at its inner corner. For w = d = 36, c =
        // 24 and o = 1 both are 11. An L-shaped top has 1296 - 121 = 1175 of area and 22 of edge;
        // a diagonal one has 1296 - 60.5 = 1235.5 and about 15.6. The lower bound of 0 keeps a
        // large overhang from turning the cut into added area.
        const double a = std::max(0.0, w - c - o);
        const double b = std::max(0.0, d - c - o);
        if (hasOption(kDiagonalCornerFace)) {
            q.area = w * d - a * b / 2.0;
            q.edge = std::sqrt(a * a + b * b);
        } else {
            q.area = w * d - a * b;
            q.edge = a + b;
        }
        s = std::min(d, o + c);
    }
    // Side 3 of a corner cabinet is as long as its corner size; the inner edge was counted above.
    const double front = isCorner() ? c : w;
    if (againstWall(3)) {
        q.backsplash += front;
    } else if (free(3)) {
        q.edge += front;
    }
    if (againstWall(2)) {
        q.backsplash += w;
    } else if (free(2)) {
        q.edge += w;
    }
    const bool sideSplash = hasOption(kBacksplashAtSides) || isCorner();
    for (int side = 0; side < SIDES; ++side) {
        if (side == 1 && isCorner()) {
            s = c;
        }
        // An end joined around a corner adds half a square of the depth. The joined cabinet has
        // the matching link and adds its own half: at a depth of 24, two halves of 288 make the
        // full 576 of the corner. This case comes first, so such an end counts neither as free
        // edge nor as side splash.
        if (mSideNeighbour[size_t(side)] != nullptr) {
            q.area += d * d / 2.0;
            if (againstWall(2)) {
                q.backsplash += d;
            }
        } else if (free(side)) {
            q.edge += s;
        } else if (againstWall(side) && sideSplash) {
            q.backsplash += side == 0 ? d : s;
        }
    }
    return q;
}
