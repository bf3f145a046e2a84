#include "model/managedObject.h"

#include <cstdint>
#include <memory>

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "model/idManager.h"
#include "model/managedDocument.h"

namespace {

constexpr const char* kManagedObjectSource = "idManagerDef";

void reportCheckInManagedObject(int line, const char* expression)
{
    getMessagingSystem().assertionFailed(kManagedObjectSource, line, -1, expression);
}

// Owner references with the top bit set are not object addresses.
bool isValidOwnerAddress(const managedDocument* owner)
{
    const auto bits = reinterpret_cast<std::uintptr_t>(owner);
    return (bits >> (sizeof(bits) * 8 - 1)) == 0;
}

} // namespace

managedObject<managedDocument, simpleID>::managedObject(managedDocument* document)
{
    if (document != nullptr) {
        setDocument(*document);
    }
}

managedObject<managedDocument, simpleID>::managedObject(managedDocument& document)
{
    setDocument(document);
}

managedObject<managedDocument, simpleID>::managedObject(const managedObject& other)
{
    if (!other.hasManager()) {
        return;
    }
    idManager& manager = other.moOwner->getIDManager();
    const simpleID sourceID = manager.isRemapping() ? other.moID : manager.reverseTranslateID(other.moID);
    joinWithNewID(*other.moOwner);
    if (manager.isRemapping()) {
        manager.addRemap(sourceID, moID);
    }
}

managedObject<managedDocument, simpleID>&
managedObject<managedDocument, simpleID>::operator=(const managedObject&)
{
    return *this;
}

managedObject<managedDocument, simpleID>::~managedObject()
{
    leaveManager();
}

void managedObject<managedDocument, simpleID>::leaveManager() noexcept
{
    if (moOwner != nullptr && isValidOwnerAddress(moOwner)) {
        idManager& manager = moOwner->getIDManager();
        // An entry the table already let go of (or gave to another object)
        // is not this object's to free.
        if (manager.holdsObject(moID, this)) {
            manager.removeObject(moID);
        }
    }
    moOwner = nullptr;
    moID = simpleID::none();
}

void managedObject<managedDocument, simpleID>::joinWithNewID(managedDocument& document)
{
    idManager& manager = document.getIDManager();
    const simpleID id = manager.newID();
    manager.takeEntry(id, *this);
    moOwner = &document;
    moID = id;
}

baseIOStream& managedObject<managedDocument, simpleID>::readIdentity(baseIOStream& stream)
{
    const simpleID read(stream.readUInt32());
    // An object built for the read has no owner yet, and nearly always
    // keeps the number it was saved with: so that a plan opened and saved
    // again writes the numbers it was read with, it does while nothing else
    // holds that number. Copies and pastes always take new numbers, and so
    // does a number far beyond any table a plan needs. Told without a call
    // beyond the take: this runs for every object read.
    managedDocument* const document = moOwner == nullptr && !read.isNone() ? getManagedDocument(stream) : nullptr;
    if (document != nullptr && document->getIDManager().takeReadEntry(read.withoutFlag(), *this)) {
        moOwner = document;
        moID = read.withoutFlag();
        return stream;
    }
    // Every other case, out of the way of that one.
    const auto readOtherwise = [this, &stream, read, document]() __attribute__((noinline)) {
        if (read.isNone()) {
            releaseIdentity();
            return;
        }
        if (moOwner == nullptr || !hasManager()) {
            if (document != nullptr) {
                setDocument(*document);
            } else {
                releaseIdentity();
            }
        } else if (moOwner == getManagedDocument(stream) && !moID.equalNoFlags(read)) {
            // An object made in the document before its number was read (a
            // floor) moves to the number it was saved with when that is free.
            idManager& manager = moOwner->getIDManager();
            const simpleID id = read.withoutFlag();
            const simpleID current = moID.withoutFlag();
            if (manager.canKeepReadID(id) && manager.holdsObject(current, this)) {
                const idManager::ObjectPointer held = manager.findObject(current, idManager::untranslated);
                manager.freeID(current);
                manager.setObject(id, held);
                moID = id;
            }
        }
        moID = moID.withoutFlag();
        if (!moID.isNone() && !moID.equalNoFlags(read) && hasManager()) {
            moOwner->getIDManager().addRemap(read, moID);
        }
    };
    readOtherwise();
    return stream;
}

baseIOStream& managedObject<managedDocument, simpleID>::writeIdentity(baseIOStream& stream) const
{
    stream.writeUInt32(writtenIdentity());
    return stream;
}

void managedObject<managedDocument, simpleID>::remapIDs() {}

void managedObject<managedDocument, simpleID>::releaseIdentity()
{
    leaveManager();
}

void managedObject<managedDocument, simpleID>::setDocument(managedDocument& document)
{
    if (!hasManager()) {
        joinWithNewID(document);
        return;
    }
    if (moOwner == &document) {
        return;
    }
    idManager& oldManager = moOwner->getIDManager();
    if (!oldManager.holdsObject(moID, this)) {
        // The old table no longer holds this object: join as a newcomer.
        forgetIdentity();
        joinWithNewID(document);
        return;
    }
    idManager::ObjectPointer pointer = oldManager.findObject(moID, idManager::untranslated);
    const simpleID oldID = oldManager.reverseTranslateID(moID);
    oldManager.freeID(moID);
    moOwner = &document;
    idManager& manager = document.getIDManager();
    moID = manager.addObject(pointer);
    if (manager.isRemapping()) {
        manager.addRemap(oldID, moID);
    }
}

managedDocument& managedObject<managedDocument, simpleID>::getManager() const
{
    if (!hasManager()) {
        reportCheckInManagedObject(__LINE__, "moOwner != NULL");
        // Going on would use a null document.
        throw VixException(kManagedObjectSource, __LINE__, kVixNullPointer, "moOwner");
    }
    return *moOwner;
}

bool managedObject<managedDocument, simpleID>::hasManager() const
{
    if (moOwner != nullptr && !isValidOwnerAddress(moOwner)) {
        throw VixException(kManagedObjectSource, __LINE__, kVixInvalidTaggedPointer, "moOwner");
    }
    return moOwner != nullptr;
}

simpleID managedObject<managedDocument, simpleID>::getID() const
{
    if (hasManager() && !moOwner->getIDManager().isRemapping()) {
        return moOwner->getIDManager().reverseTranslateID(moID);
    }
    return moID;
}

void managedObject<managedDocument, simpleID>::setIdentity(simpleID id, managedDocument& owner)
{
    if (!(moOwner == nullptr || &owner == moOwner)) {
        reportCheckInManagedObject(__LINE__, "moOwner == NULL || &owner == moOwner");
    }
    if (moOwner != nullptr && !moID.equalNoFlags(id)) {
        reportCheckInManagedObject(__LINE__, "moID.equalNoFlags(id)");
    }
    moID = id;
    moOwner = &owner;
}
