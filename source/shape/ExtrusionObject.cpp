/*
 * Keeps an object's moldings in an owned sparse array, forwards events to them and turns them into
 * materials-list rows. Empty slots are normal, so loops either run an iterator until it yields
 * null or test each slot. The bounds are a cache: calls that change the array or hand it out clear
 * boundsCurrent, and updateMoldingBounds must run before the bound getters are read. When the
 * array is replaced, the new one is completed first and only then are the old moldings deleted, so
 * a failure leaves the object as it was.
 */
#include "shape/ExtrusionObject.h"

#include <cfloat>
#include <string>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/ValueGuard.h"
#include "document/baseIOStream.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "materials/MatMgr.h"
#include "materials/matIO.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "model/managedObject.h"
#include "openings/MoldingArrayReader.h"
#include "shape/ManufacturerTable.h"
#include "shape/MoldingProfile.h"
#include "shape/MoldingSymbol.h"
#include "shape/moldingObject.h"
#include "symbols/baseSymbol.h"

namespace {

// The identity holder behind a molding's symbol; null for none.
ManagedObject* moldingSymbolIdentity(const moldingObject& molding)
{
    const auto* source = dynamic_cast<const MoldingSymbol*>(molding.getProfileSource());
    if (source == nullptr || source->getSymbol() == nullptr) {
        return nullptr;
    }
    // A cross-cast from the symbol to its identity base. It gives null for a symbol that has no
    // such base, and callers then skip the molding.
    return dynamic_cast<ManagedObject*>(static_cast<lobject*>(source->getSymbol()));
}

// The name of a molding's profile source; empty for none.
std::string profileSourceName(const lobject* source)
{
    // dynamic_cast accepts a null source and yields null, so a molding without a source falls
    // through to the empty name.
    if (const auto* profile = dynamic_cast<const MoldingProfile*>(source)) {
        return profile->getProfileName();
    }
    if (const auto* symbol = dynamic_cast<const MoldingSymbol*>(source)) {
        return symbol->getProfileName();
    }
    return {};
}

} // namespace

ExtrusionObject::ExtrusionObject() : moldings(std::make_unique<SparsePtrArray<moldingObject*>>()) {}

// Both objects later delete their moldings, so the clone must hold moldings of its own.
// boundsCurrent is not copied and starts false, so the copied bounds are recomputed at the next
// updateMoldingBounds.
ExtrusionObject::ExtrusionObject(const ExtrusionObject& other)
    : moldings(other.moldings->clone()), innerProjection(other.innerProjection),
      outerProjection(other.outerProjection), moldingTop(other.moldingTop), moldingBottom(other.moldingBottom)
{
}

// Self-assignment ends in setMoldings, which returns early for its own array. The bounds are not
// copied, only marked stale.
ExtrusionObject& ExtrusionObject::operator=(const ExtrusionObject& other)
{
    setMoldings(*other.moldings);
    return *this;
}

ExtrusionObject::~ExtrusionObject() { deleteMoldings(); }

void ExtrusionObject::deleteMoldings()
{
    if (moldings) {
        moldings->deleteAll();
    }
}

void ExtrusionObject::releaseMoldingIdentities()
{
    SparsePtrArray<moldingObject*>::iterator it(*moldings);
    while (moldingObject* molding = it.next()) {
        if (ManagedObject* identity = moldingSymbolIdentity(*molding)) {
            identity->releaseIdentity();
        }
    }
}

void ExtrusionObject::setMoldingDocument(Document& document)
{
    SparsePtrArray<moldingObject*>::iterator it(*moldings);
    while (moldingObject* molding = it.next()) {
        if (ManagedObject* identity = moldingSymbolIdentity(*molding)) {
            identity->setDocument(document);
        }
    }
}

void ExtrusionObject::readMoldingList(baseIOStream& stream)
{
    if (stream.getVersion() < kVersionExtrusionMoldings) {
        return;
    }
    // Read into an array of its own: a damaged one never costs the moldings
    // the object holds.
    auto fresh = std::make_unique<SparsePtrArray<moldingObject*>>();
    try {
        readMoldingArray(stream, *fresh);
    } catch (...) {
        // The moldings read before the failure belong to nobody else, so they are deleted before
        // the error goes on to the caller.
        fresh->deleteAll();
        throw;
    }
    deleteMoldings();
    moldings = std::move(fresh);
    boundsCurrent = false;
}

void ExtrusionObject::writeMoldingList(baseIOStream& stream) { moldings->write(stream); }

SparsePtrArray<moldingObject*>& ExtrusionObject::getMoldings()
{
    // The flag is cleared when the array is handed out, not when it is changed. A caller that
    // keeps the reference past an updateMoldingBounds must call this again before further changes.
    boundsCurrent = false;
    return *moldings;
}

void ExtrusionObject::setMoldings(const SparsePtrArray<moldingObject*>& given)
{
    if (&given == moldings.get()) {
        return;
    }
    // Cloning comes before deletion, so if it throws, the current moldings are still in place.
    std::unique_ptr<SparsePtrArray<moldingObject*>> copy = given.clone();
    deleteMoldings();
    moldings = std::move(copy);
    boundsCurrent = false;
}

bool ExtrusionObject::takeMoldingAt(int32_t index, std::vector<lobject*>& list)
{
    boundsCurrent = false;
    moldingObject* molding = moldings->getAt(index);
    if (molding == nullptr) {
        return false;
    }
    // The slot keeps its pointer, so the molding stays owned here and the list only refers to it.
    list.push_back(molding);
    return true;
}

// Counts filled slots, not the array's size. With slots 0 and 2 filled the result is 2, yet the
// second molding is at index 2, so the count is no limit for a loop over getMoldingAt.
int32_t ExtrusionObject::countMoldings() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < moldings->size(); ++i) {
        count += moldings->getAt(i) != nullptr ? 1 : 0;
    }
    return count;
}

moldingObject* ExtrusionObject::getMoldingAt(int32_t index) const { return moldings->getAt(index); }

void ExtrusionObject::updateMoldingBounds()
{
    if (boundsCurrent) {
        return;
    }
    innerProjection = 0.0;
    outerProjection = 0.0;
    moldingTop = -DBL_MAX;
    moldingBottom = DBL_MAX;
    SparsePtrArray<moldingObject*>::iterator it(*moldings);
    while (const moldingObject* molding = it.next()) {
        // A nonzero side flag feeds the inner projection, zero the outer one. Both start at 0, so
        // a negative projection never shows.
        double& projection = molding->getSideFlag() != 0 ? innerProjection : outerProjection;
        projection = std::max(projection, molding->getProjection());
        // With reference 1 the elevation is the molding's bottom, otherwise its top. Elevation 10
        // and height 4 give 10 to 14 in the first case and 6 to 10 in the second.
        const double top = molding->getElevationReference() == 1 ? molding->getElevation() + molding->getHeight()
                                                                  : molding->getElevation();
        moldingTop = std::max(moldingTop, top);
        moldingBottom = std::min(moldingBottom, top - molding->getHeight());
    }
    // Only without moldings do the starting extremes remain crossed like this; both bounds then
    // become 0.
    if (moldingBottom > moldingTop) {
        moldingTop = 0.0;
        moldingBottom = 0.0;
    }
    boundsCurrent = true;
}

// The object takes ownership and deletes the molding later. Null is ignored.
void ExtrusionObject::addMolding(moldingObject* molding)
{
    if (molding == nullptr) {
        return;
    }
    moldings->setAt(moldings->getFirstFree(), molding);
    boundsCurrent = false;
}

void ExtrusionObject::toggleMoldingSides()
{
    SparsePtrArray<moldingObject*>::iterator it(*moldings);
    while (moldingObject* molding = it.next()) {
        molding->setSideFlag(molding->getSideFlag() != 0 ? 0 : 1);
    }
    // Inner and outer projections trade places with the sides, so the cached ones no longer hold.
    boundsCurrent = false;
}

void ExtrusionObject::initMoldingsForPlan(basePlan* target, basePlan* source)
{
    SparsePtrArray<moldingObject*>::iterator it(*moldings);
    while (moldingObject* molding = it.next()) {
        molding->initForPlan(target, source);
    }
}

int16_t ExtrusionObject::moldingRowSize(double height)
{
    int16_t size = toShort(height * double(gLengthSubdivisions));
    if (gUseMetric == 0) {
        // Integer division rounds up from 7/16 of an inch: 54 gives 63 / 16 = 3, while 55 gives 64
        // / 16 = 4. A height of 84 gives 5 and is then shown as 6.
        size = static_cast<int16_t>((size + 9) / 16);
        if (size == 5) {
            size = 6;
        }
    }
    return size;
}

int32_t ExtrusionObject::setMaterialRowKind(matRecord& row, const moldingObject& molding)
{
    // Index 0 gives 110 and index 3 gives 140.
    const int32_t kind = molding.getIndex() == -1 ? 100 : 10 * (molding.getIndex() + 11);
    row.setItemNumber(kind);
    matIO* reader = MatMgr::openDataFile();
    const ValueGuard release([] { MatMgr::closeDataFile(); });
    if (reader != nullptr) {
        row.setDescription(reader->getItemValue(categoryCode(kMoldingCategory), kind));
    }
    return kMoldingCategory;
}

void ExtrusionObject::addMaterialListItems(matList& list)
{
    SparsePtrArray<moldingObject*>::iterator it(*moldings);
    while (const moldingObject* molding = it.next()) {
        matRecord row;
        row.setUnitType(static_cast<int8_t>(kMoldingRowType));
        const int16_t size = moldingRowSize(molding->getHeight());
        const int32_t category = setMaterialRowKind(row, *molding);
        const std::string name = profileSourceName(molding->getProfileSource());
        if (!name.empty()) {
            // Must follow setMaterialRowKind, which sets the description that the name is appended
            // to.
            row.setDescription(row.getDescription() + ": " + name);
        }
        // The size pattern is the item's next value; only its one integer
        // conversion is applied, any other pattern shows as it stands.
        std::string pattern;
        {
            matIO* reader = MatMgr::openDataFile();
            const ValueGuard release([] { MatMgr::closeDataFile(); });
            if (reader != nullptr) {
                // The returned value is dropped on purpose: the call places the reader on the
                // item, so that the call without arguments gives the value after it.
                reader->getItemValue(categoryCode(category), row.getItemNumber());
                pattern = reader->getItemValue();
            }
        }
        row.setSizeText(formatChecked(pattern, {static_cast<long long>(size)}));
        row.setManufacturer(molding->getManufacturerRefOrDefault().getRecord().name);
        // Each row carries the full run length, whatever the molding's own size.
        const int32_t quantity = toInt(getMoldingRunLength());
        int32_t ioCount = 0;
        list.addRecord(row, category, ioCount, quantity, false, false, false);
    }
}
