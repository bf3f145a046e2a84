/*
 * Holds a property value of one of several kinds and uses such values to find objects that match a
 * reference object. In a GenProp the kind decides which field counts: a setter writes its field
 * and the kind together, and copying and comparing look at that field alone. GenPropList asks both
 * objects for the value of each checked property, by the entry's position in the list, and puts a
 * matching candidate into the controller's selection. The names must therefore be appended in the
 * order of the property numbers that the objects answer to.
 */
#include "foundation/GenProp.h"

#include <climits>
#include <utility>

#include "shell/TovelView.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "error/MessagingSystem.h"
#include "foundation/StrUtils.h"
#include "model/lobject.h"

namespace {

constexpr const char* kGenPropSource = "GenProp";

// Internal-error traces of values of an unknown kind.
constexpr long long kTraceUnknownKindCompared = 314007946;
constexpr long long kTraceUnknownKindCopied = 314007947;

// Room for the names of one property in the buffer of a list's names.
constexpr int kCharactersPerName = 100;

// Reports a failed condition and then returns, so the callers carry on after it; the debugger is
// entered just when the messaging system answers true.
void checkInGenProp(bool ok, int line, const char* expression)
{
    if (!ok && getMessagingSystem().assertionFailed(kGenPropSource, line, -1, expression)) {
        host::breakIntoDebugger();
    }
}

} // namespace

// Defined here, where lobject is a complete type; the header merely declares it, and deleting
// through an incomplete type would not run its destructor.
void GenProp::ObjectDeleter::operator()(lobject* object) const
{
    delete object;
}

void GenProp::ObjectsDeleter::operator()(SparsePtrArray<lobject*>* objects) const
{
    if (objects != nullptr) {
        objects->deleteAll();
        delete objects;
    }
}

GenProp::GenProp() = default;

// The members start from their defaults, so assign finds no old object or array to delete. Copying
// a value still of kind gpNONE ends in assign's internal error.
GenProp::GenProp(const GenProp& other)
{
    assign(other);
}

GenProp& GenProp::operator=(const GenProp& other)
{
    assign(other);
    return *this;
}

GenProp::~GenProp() = default;

void GenProp::assign(const GenProp& other)
{
    // Without this test a self-assignment would replace the object or array by its own clone, and
    // pointers handed out by getLObject or getObjects would dangle.
    if (&other == this) {
        return;
    }
    // Fields of the former kind are not cleared: a value that held an object and is assigned a
    // long keeps the object, unused, until it is replaced or the value is destroyed.
    mType = other.mType;
    mTag = other.mTag;
    switch (mType) {
    case gpLONG:
        mLong = other.mLong;
        break;
    case gpDOUBLE:
        mDouble = other.mDouble;
        break;
    case gpSTRING:
        mString = other.mString;
        break;
    case gpCOLOR:
        mColor = other.mColor;
        break;
    case gpLONGLOC:
        mLong = other.mLong;
        mLocation = other.mLocation;
        break;
    case gpLOBJECT:
        mLObject.reset(other.mLObject != nullptr ? other.mLObject->clone() : nullptr);
        break;
    case gpPOINTER:
        // The pointer passes through release because the clone's owner has a different deleter
        // type from mObjects.
        mObjects.reset(other.mObjects != nullptr ? other.mObjects->clone().release() : nullptr);
        break;
    default:
        reportInternalError(kGenPropSource, 185, kTraceUnknownKindCopied);
        break;
    }
}

bool GenProp::equals(const GenProp& other) const
{
    if (mType != other.mType || mTag != other.mTag) {
        return false;
    }
    switch (mType) {
    case gpLONG:
        return mLong == other.mLong;
    case gpDOUBLE:
        // Exact comparison without a tolerance: 0.1 + 0.2 does not equal 0.3, and a NaN differs
        // even from itself.
        return mDouble == other.mDouble;
    case gpSTRING:
        return mString == other.mString;
    case gpCOLOR:
        return mColor == other.mColor;
    case gpLONGLOC:
        return mLong == other.mLong && mLocation == other.mLocation;
    case gpLOBJECT:
        // Two missing objects are equal, a missing and a present one are not; past this test both
        // can be dereferenced.
        if (mLObject == nullptr || other.mLObject == nullptr) {
            return mLObject == nullptr && other.mLObject == nullptr;
        }
        return mLObject->isEqualObject(*other.mLObject);
    case gpPOINTER:
        return mObjects == other.mObjects ||
               (mObjects != nullptr && other.mObjects != nullptr && mObjects->isEqual(other.mObjects.get()));
    default:
        reportInternalError(kGenPropSource, 131, kTraceUnknownKindCompared);
        return false;
    }
}

void GenProp::setLong(int32_t value)
{
    mType = gpLONG;
    mLong = value;
}

void GenProp::setDouble(double value)
{
    mType = gpDOUBLE;
    mDouble = value;
}

void GenProp::setString(const std::string& value)
{
    mType = gpSTRING;
    mString = value;
}

void GenProp::setColor(const rgbColor& value)
{
    mType = gpCOLOR;
    mColor = value;
}

void GenProp::setLongLocation(int32_t value, const Location2& location)
{
    mType = gpLONGLOC;
    mLong = value;
    mLocation = location;
}

void GenProp::setLObject(std::unique_ptr<lobject> object)
{
    mType = gpLOBJECT;
    // The kind is gpLOBJECT even when a null object is passed, so getLObject can answer null
    // without a failed check.
    mLObject.reset(object.release());
}

void GenProp::setObjects(std::unique_ptr<SparsePtrArray<lobject*>> objects)
{
    mType = gpPOINTER;
    mObjects.reset(objects.release());
}

int32_t GenProp::getLong() const
{
    // Both kinds keep their number in mLong. After setDouble(2.5) on a new value the check fails
    // and the answer is 0.
    checkInGenProp(mType == gpLONG || mType == gpLONGLOC, __LINE__, "mType == gpLONG || mType == gpLONGLOC");
    return mLong;
}

const rgbColor& GenProp::getColor() const
{
    checkInGenProp(mType == gpCOLOR, __LINE__, "mType == gpCOLOR");
    return mColor;
}

const Location2& GenProp::getLocation() const
{
    checkInGenProp(mType == gpLONGLOC, __LINE__, "mType == gpLONGLOC");
    return mLocation;
}

lobject* GenProp::getLObject() const
{
    checkInGenProp(mType == gpLOBJECT, __LINE__, "mType == gpLOBJECT");
    return mLObject.get();
}

SparsePtrArray<lobject*>* GenProp::getObjects() const
{
    checkInGenProp(mType == gpPOINTER, __LINE__, "mType == gpPOINTER");
    return mObjects.get();
}

// --- GenPropList -----------------------------------------------------------------------------------

GenPropList::GenPropList(edit* controller) : gpEdGen(controller)
{
    checkInGenProp(controller != nullptr, __LINE__, "edGen != NULL");
}

void GenPropList::append(const std::string& name)
{
    mEntries.push_back(Entry{name, false});
}

bool GenPropList::matchAndSelect(const lobject& reference, lobject& candidate)
{
    // The constructor reports a null controller but still builds the list, so it is tested again
    // before use.
    if (gpEdGen == nullptr) {
        checkInGenProp(false, __LINE__, "gpEdGen != NULL");
        return false;
    }
    const TovelView& view = gpEdGen->getView();
    if (view.isLayerLocked(reference.getEffectiveLayerId()) || view.isLayerLocked(candidate.getEffectiveLayerId()) ||
        mEntries.empty()) {
        return false;
    }
    bool anyChecked = false;
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (!mEntries[i].checked) {
            continue;
        }
        anyChecked = true;
        // New values for each property, so no kind or field is carried over from the previous one.
        // If both stay at gpNONE they count as different and the candidate is refused.
        GenProp candidateValue;
        GenProp referenceValue;
        candidate.getGenericPropertyValue(static_cast<int32_t>(i), candidateValue);
        reference.getGenericPropertyValue(static_cast<int32_t>(i), referenceValue);
        if (candidateValue.differs(referenceValue)) {
            return false;
        }
    }
    // With nothing checked the loop finds no difference, and every candidate would otherwise
    // match.
    if (!anyChecked) {
        return false;
    }
    // Reached after all comparisons, so a refused candidate leaves the selection as it was.
    auto entry = std::make_unique<editEntry>(&candidate, *gpEdGen);
    if (&candidate == gpEdGen->getObject()) {
        gpEdGen->insertEntryAtFront(std::move(entry));
    } else {
        gpEdGen->appendEntry(std::move(entry));
    }
    gpEdGen->updateEntryCount();
    return true;
}

GenPropList* buildGenPropList(edit* controller, int32_t stringId, int32_t count, GenPropList* list)
{
    if (list == nullptr) {
        list = new GenPropList(controller);
    }
    // Tested after the list is created, so the caller gets a list even for a bad count.
    if (count < 1) {
        if (getMessagingSystem().assertionFailed(kGenPropSource, 231, -1, "count > 0")) {
            host::breakIntoDebugger();
        }
        return list;
    }
    // The names of one list fit the buffer that one call can fill.
    if (count > INT_MAX / kCharactersPerName) {
        // Keeps the product below from overflowing an int: the limit is 21474836, and 21474836 *
        // 100 = 2147483600 still fits under 2147483647.
        count = INT_MAX / kCharactersPerName;
    }
    const int bufferSize = count * kCharactersPerName;
    std::vector<char> buffer(static_cast<size_t>(bufferSize), '\0');
    std::vector<char*> fields(static_cast<size_t>(count), nullptr);
    int id = stringId;
    int used = 0;
    loadResourceStringFields(id, count, fields.data(), buffer.data(), used, bufferSize, ',', false);
    for (char* field : fields) {
        // The pointers start as null, so the first null marks the end of the names found; the list
        // may gain fewer than count entries.
        if (field == nullptr) {
            break;
        }
        // The entry keeps the name as a string of its own, since the buffer goes when this
        // function returns.
        list->append(field);
    }
    return list;
}
