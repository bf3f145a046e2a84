/*
 * Collects the material rows of plan objects and, for objects with a component, keeps them in a
 * private list. refreshComponent joins the two: it resets the private counts, has
 * addMaterialListItems count again with the data file open, and hands the component back for its
 * rows to be read, merged or shared out. Objects without a component count straight into the list
 * they are given. Text queries are answered from a cached primary row; because fetching the
 * private list marks that row stale, the valid flag must be set after the last fetch.
 */
#include "materials/materialListAPI.h"

#include <algorithm>
#include <climits>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/materialFixRecord.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/FailedCastMemo.h"
#include "materials/ComponentShare.h"
#include "materials/MatMgr.h"
#include "materials/matAnnotation.h"
#include "materials/matIO.h"
#include "materials/matList.h"
#include "materials/matRecord.h"

namespace {

constexpr const char* kMaterialListAPISourceFile = "materialListAPI";

} // namespace

bool materialListAPI::includeInMaterialsList(const basePlan*) const
{
    return true;
}

std::string materialListAPI::getMaterialListValue(int32_t kind) const
{
    // The cached primary row is a cache: refreshing it does not change the
    // object.
    return const_cast<materialListAPI*>(this)->primaryRowText(kind);
}

bool materialListAPI::findMaterialListRecord(const std::string&, matRecord&) const
{
    return false;
}

materialListComponentObj* materialListAPI::heldListComponent()
{
    // Asked of every object updated and listed, most of whose classes keep
    // no rows: a known failure is answered at once.
    return castUnlessKnownToFail<materialListComponentObj>(this);
}

materialListComponentObj* materialListAPI::component()
{
    return heldListComponent();
}

// With a component, each call recounts the private list and does not use the cached row.
bool materialListAPI::getPrimaryRow(matRecord& row)
{
    const int32_t category = getMaterialCategory();
    if (category < 1) {
        return false;
    }
    if (component() != nullptr) {
        materialListComponentObj* refreshed = refreshComponent();
        return refreshed != nullptr && refreshed->getPrivateList()->findCategoryRow(row, category);
    }
    // Without a component the rows go into a temporary list, of which only the row found is kept.
    // This path does not open the data file itself.
    matList list;
    addMaterialListItems(list);
    return list.findCategoryRow(row, category);
}

int32_t materialListAPI::fillPrimaryRow(matRecord&, int32_t& category)
{
    category = 0;
    return 0;
}

void materialListAPI::fillRowTexts(matRecord&, bool) {}

void materialListAPI::addManualRowsTo(matList& list, double multiplier)
{
    if (component() == nullptr) {
        return;
    }
    materialListComponentObj* refreshed = refreshComponent();
    if (refreshed == nullptr) {
        return;
    }
    std::vector<matRecord> manual;
    refreshed->getPrivateList()->collectManualRows(manual);
    for (const matRecord& row : manual) {
        int32_t ioCount = 0;
        // The cast cuts towards zero: 3 pieces at a multiplier of 1.5 give 4, and 1 piece at 0.5
        // gives 0.
        list.addRecord(row, row.getCategory(), ioCount, static_cast<int32_t>(multiplier * row.getCount()), false, true,
                       false);
    }
}

void materialListAPI::addMaterialListItems(matList&) {}

int32_t materialListAPI::getMaterialCategory() const
{
    // 0 is below the limit of 1 that getPrimaryRow and refreshPrimaryRow test, so a class that
    // does not override this has no primary row.
    return 0;
}

void materialListAPI::distributeList(const matList& list)
{
    if (component() == nullptr) {
        getMessagingSystem().assertionFailed(kMaterialListAPISourceFile, 133, -1, "isMaterialObj()");
        return;
    }
    materialListComponentObj* refreshed = refreshComponent();
    if (refreshed == nullptr) {
        return;
    }
    // The copy must come after the refresh, which would reset its counts, and before the loop, in
    // which the children subtract their rows from it.
    refreshed->getPrivateList()->copyRowsFrom(list);
    std::vector<lobject*> children;
    getMaterialChildren(children);
    for (lobject* child : children) {
        if (child == nullptr) {
            getMessagingSystem().assertionFailed(kMaterialListAPISourceFile, 143, -1, "sym != NULL");
            continue;
        }
        child->takeShareOfList(list, this);
    }
}

void materialListAPI::takeShareOfList(const matList& list, materialListAPI* owner)
{
    // Uses component() and not refreshComponent(): a recount here would wipe out the list that
    // distributeList has just copied into the owner.
    materialListComponentObj* ownerRows = owner != nullptr ? owner->component() : nullptr;
    if (ownerRows == nullptr) {
        getMessagingSystem().assertionFailed(kMaterialListAPISourceFile, __LINE__, -1, "owner->isMaterialObj()");
    }
    materialListComponentObj* own = component();
    if (own == nullptr) {
        return;
    }
    // Without owner rows the share is 0; the child still takes over the texts, and
    // takeComponentShare returns before subtracting.
    const int64_t share = ownerRows != nullptr ? owner->countOfChild(dynamic_cast<const lobject*>(this)) : 0;
    takeComponentShare(*own, list, ownerRows, share);
}

void takeComponentShare(materialListComponentObj& own, const matList& list, materialListComponentObj* ownerRows,
                        int64_t share)
{
    matList* mine = own.getPrivateList();
    // Done before the subtraction, so the rows taken from the owner already carry the texts of the
    // list.
    mine->updateFrom(list, false);
    if (ownerRows == nullptr || share <= 0) {
        return;
    }
    matList* target = ownerRows->getPrivateList();
    for (int32_t category = 0; category < kMatCategoryCount; ++category) {
        for (const matRecord& row : mine->rows(category)) {
            // Free slots (negative counts) and empty rows hold nothing to
            // take away.
            if (row.getCount() <= 0) {
                continue;
            }
            // A share of 2 and a count of 5 add -10 to the owner's row. The product is formed in
            // 64 bits and then limited: 3 times 1000000000 becomes -2147483647 instead of wrapping
            // around to a positive number.
            const int64_t amount = std::clamp<int64_t>(-share * row.getCount(), INT32_MIN + 1, INT32_MAX);
            int32_t ioCount = 0;
            target->addRecord(row, category, ioCount, static_cast<int32_t>(amount), false, false, false);
        }
    }
}

void materialListAPI::collectManualRowsOf(const std::string& subCategory, std::vector<matRecord>& rows)
{
    // Cleared before the early returns, so a caller never sees rows left from an earlier call.
    rows.clear();
    if (component() == nullptr) {
        return;
    }
    materialListComponentObj* refreshed = refreshComponent();
    if (refreshed == nullptr) {
        return;
    }
    refreshed->getPrivateList()->forEachRow(
        [&](const matRecord& row) {
            if (row.isManual() && matTextEqual(row.getSubCategory(), subCategory)) {
                rows.push_back(row);
            }
        },
        -1);
}

materialListComponentObj* materialListAPI::refreshComponent()
{
    materialListComponentObj* own = component();
    if (own == nullptr || MatMgr::openDataFile() == nullptr) {
        // The test above stops at a missing component without asking for the file, so a component
        // here means that the open failed; only then is the close called.
        if (own != nullptr) {
            MatMgr::closeDataFile();
        }
        getMessagingSystem().assertionFailed(kMaterialListAPISourceFile, 183, -1, "false");
        return nullptr;
    }
    matList* list = own->getPrivateList();
    // Without the reset, every refresh would count on top of the previous one. The manual rows are
    // looked up after this step by addManualRowsTo and collectManualRowsOf.
    list->resetCounts(false);
    addMaterialListItems(*list);
    // Closed only after the counting, which reads its size formats from the file and keeps them
    // while it is open.
    MatMgr::closeDataFile();
    return own;
}

void materialListAPI::getMaterialChildren(std::vector<lobject*>& children)
{
    children.clear();
}

int32_t materialListAPI::countOfChild(const lobject*) const
{
    // With this default, takeShareOfList subtracts a child's rows from the owner once.
    return 1;
}

bool materialListAPI::isIncluded(const matList& list) const
{
    return includeInMaterialsList(list.getCollectedPlan());
}

double materialListAPI::materialWidth() const
{
    return 0.0;
}

double materialListAPI::materialHeight() const
{
    return 0.0;
}

double materialListAPI::materialDepth() const
{
    return 0.0;
}

void materialListAPI::addMaterials(matList& list)
{
    if (!isIncluded(list)) {
        return;
    }
    // Objects that hold their component as a part count straight into the
    // list: their private list knows neither the area nor the plan the list
    // gathers, so a wall's stretch inside the area or a filler the list
    // counts once would be counted whole or twice there.
    if (castUnlessKnownToFail<materialListComponentObj>(this) != nullptr) {
        materialListComponentObj* refreshed = refreshComponent();
        if (refreshed != nullptr) {
            list.addList(*refreshed->getPrivateList(), false, !list.getMergeDetails(), false);
        }
        // Also reached when the refresh failed: such an object then adds nothing and does not fall
        // through to direct counting.
        return;
    }
    addMaterialListItems(list);
}

void materialListAPI::refreshPrimaryRow()
{
    materialListComponentObj* own = component();
    if (own == nullptr || own->isCacheValid()) {
        return;
    }
    materialListComponentObj* refreshed = refreshComponent();
    const int32_t category = getMaterialCategory();
    matRecord row;
    if (refreshed != nullptr && category > 0 && refreshed->getPrivateList()->findCategoryRow(row, category)) {
        own->setCachedPrimaryRow(row);
        // Set last, because getPrivateList in the condition above clears the flag. When no row is
        // found the flag stays false, and the next query recounts.
        own->setCacheValid(true);
    }
}

std::string materialListAPI::primaryRowText(int32_t column)
{
    materialListComponentObj* own = component();
    if (own == nullptr) {
        return {};
    }
    refreshPrimaryRow();
    return own->isCacheValid() ? own->getCachedPrimaryRow().columnText(column) : std::string();
}

// --- materialListComponentObj -----------------------------------------------------

materialListComponentObj::materialListComponentObj()
    : mExtraRows(std::make_unique<matExtra>()), mCachedPrimaryRow(std::make_unique<matRecord>())
{
}

// The cached row is copied but the valid flag is not, so the copy makes its primary row anew at
// the first query.
materialListComponentObj::materialListComponentObj(const materialListComponentObj& other)
    : mExtraRows(std::make_unique<matExtra>(*other.mExtraRows)),
      mCachedPrimaryRow(std::make_unique<matRecord>(*other.mCachedPrimaryRow)),
      mComponentRows(other.mComponentRows)
{
    adoptSubRows();
}

materialListComponentObj& materialListComponentObj::operator=(const materialListComponentObj& other)
{
    if (this != &other) {
        *mExtraRows = *other.mExtraRows;
        *mCachedPrimaryRow = *other.mCachedPrimaryRow;
        mComponentRows = other.mComponentRows;
        adoptSubRows();
    }
    return *this;
}

// Defined here because the header only declares matExtra and matRecord, and unique_ptr needs the
// complete types to delete them.
materialListComponentObj::~materialListComponentObj() = default;

void materialListComponentObj::adoptSubRows()
{
    mCacheValid = false;
    if (matList* list = mExtraRows->getList()) {
        // Copied or newly read rows must name this component as the owner of their sub-rows, not
        // the one they came from.
        list->forEachRow([this](matRecord& row) { row.setOwnerOfSubRows(this); }, -1);
    }
}

matList* materialListComponentObj::getPrivateList()
{
    mCacheValid = false;
    return mExtraRows->getList();
}

void materialListComponentObj::setExtraRows(matExtra& other)
{
    *mExtraRows = other;
    // Moved, not copied, which is why the parameter is not const: the other object can no longer
    // be asked for its annotations.
    mExtraRows->getAnnotations() = std::move(other.getAnnotations());
    mCacheValid = false;
}

void materialListComponentObj::queueAnnotationRows(plan* floorPlan, lobject* object)
{
    if (floorPlan == nullptr) {
        return;
    }
    // The fix is given a plain pointer to the extra rows, so this component must live until the
    // plan has worked it off. Assignment keeps that pointer good, as it writes into the existing
    // matExtra.
    floorPlan->addPendingMaterialFix(materialFixRecord{mExtraRows.get(), object});
    mCacheValid = false;
}

void materialListComponentObj::setCachedPrimaryRow(const matRecord& row)
{
    *mCachedPrimaryRow = row;
}

void materialListComponentObj::write(baseIOStream& stream) const
{
    mExtraRows->write(stream);
    // The number of rows precedes them, and read expects the same order: extra rows, count, rows.
    stream.writeInt32(static_cast<int32_t>(mComponentRows.size()));
    for (const matRecord& row : mComponentRows) {
        row.write(stream);
    }
}

void materialListComponentObj::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // Each part has its own version limit; a part that the stream is too old to hold keeps its
    // present content.
    if (v >= kVersionMatComponentExtra) {
        mExtraRows->read(stream);
    }
    if (v >= kVersionMatComponentRows) {
        mComponentRows.clear();
        const int32_t count = stream.readInt32();
        // The count comes from the stream, so it is checked against the smallest stored row size
        // before the vector is sized by it.
        stream.checkCount(count, matRecord::kMinStoredBytes);
        mComponentRows.resize(static_cast<size_t>(count));
        for (matRecord& row : mComponentRows) {
            row.read(stream);
        }
    }
    adoptSubRows();
}

int16_t defaultMaterialNumber(int32_t kind)
{
    switch (kind) {
    case 0:
    case 16:
    case 18:
    case 22:
        return -12;
    case 1:
    case 17:
        return -16;
    case 2:
        return -27;
    case 3:
        return -4;
    case 4:
    case 7:
        return -5;
    case 11:
        return -3;
    case 13:
    case 21:
        return -26;
    case 14:
        return -6;
    default:
        // Reached by kinds without a case, such as 5 or 12, and by negative ones; no listed kind
        // returns -10.
        return -10;
    }
}
