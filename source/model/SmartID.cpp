/*
 * Implements references that name an object by its id within a document. A reference is managed
 * only while it belongs to a document, and the target id has meaning only there, so the two are
 * set and cleared together. After a read the target is still the stored number until remapIDs()
 * translates it.
 */
#include "model/SmartID.h"

#include <stdexcept>

#include "document/baseIOStream.h"

// ---- SmartID

SmartID::SmartID(const ManagedObject* object)
{
    setObject(object);
}

SmartID::SmartID(const SmartID& other) : ManagedObject(other), target(other.target) {}

SmartID& SmartID::operator=(const SmartID& other)
{
    if (this == &other) {
        return *this;
    }
    // An id means nothing without its document, so an unmanaged source clears this reference.
    if (other.hasManager()) {
        setDocument(other.getManager());
        target = other.target;
    } else {
        releaseIdentity();
        target = simpleID::none();
    }
    return *this;
}

baseIOStream& SmartID::readIdentity(baseIOStream& stream)
{
    ManagedObject::readIdentity(stream);
    target = simpleID(stream.readUInt32());
    return stream;
}

baseIOStream& SmartID::writeIdentity(baseIOStream& stream) const
{
    ManagedObject::writeIdentity(stream);
    stream.writeUInt32(target.value());
    return stream;
}

void SmartID::remapIDs()
{
    if (hasManager()) {
        target = getManager().getIDManager().translateReference(target);
    } else {
        target = simpleID::none();
    }
}

void SmartID::setObject(const ManagedObject* object)
{
    if (object != nullptr && object->hasManager()) {
        setDocument(object->getManager());
        target = object->getID();
    } else {
        releaseIdentity();
        target = simpleID::none();
    }
}

// Takes the id as given; unlike setObject(), it looks at no object.
void SmartID::setTargetID(simpleID id, managedDocument& document)
{
    target = id;
    setDocument(document);
}

void SmartID::clear()
{
    releaseIdentity();
    target = simpleID::none();
}

// Unlike clear(), this does not call releaseIdentity() on the reference itself.
void SmartID::releaseTarget()
{
    if (hasManager() && !target.isNone()) {
        getManager().getIDManager().freeTranslatedID(target);
    }
    target = simpleID::none();
}

// An object without a document ends up in setObject()'s clearing branch, so the id is none
// although SmartIDPtr still caches the pointer.
void SmartID::refer(const ManagedObject* object)
{
    if (object == nullptr) {
        clear();
        return;
    }
    if (object->hasManager()) {
        setDocument(object->getManager());
    }
    setObject(object);
}

// ---- ProxySmartID

ProxySmartID::ProxySmartID(const SmartID& id) : SmartIDPtr<ManagedObject>(id) {}

ProxySmartID::ProxySmartID(const SmartIDPtr<ManagedObject>& id) : SmartIDPtr<ManagedObject>(id) {}

ProxySmartID::ProxySmartID(ManagedObject* object) : SmartIDPtr<ManagedObject>(object) {}

ProxySmartID::~ProxySmartID() = default;

// ---- SmartIDList

const SmartIDList::value_type& SmartIDList::operator[](size_t index) const
{
    if (index >= mItems.size()) {
        throw std::out_of_range("Reading beyond end of list.");
    }
    return mItems[index];
}

// Goes through the const version so that both share one range check; casting const away is valid
// because this list is not const.
SmartIDList::value_type& SmartIDList::operator[](size_t index)
{
    return const_cast<value_type&>(static_cast<const SmartIDList&>(*this)[index]);
}
