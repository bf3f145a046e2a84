#pragma once
// The identity of an object inside its document: an id in the document's id
// table, so that references to the object can be kept as numbers and survive
// saving, undo snapshots, copying and pasting.
//
// A managed object is "managed" exactly when it has an owner; the owner's id
// table then holds a shared pointer to it at its id. The table owns the
// object only as long as the object has not given its entry up itself: an
// object that is deleted by its holder, or that releases its identity, is
// never deleted by the table afterwards, whoever still holds a pointer.
#include "model/simpleID.h"

class baseIOStream;
class idManager;
class managedDocument;

template <class DocumentType, class IdType>
class managedObject;

template <>
class managedObject<managedDocument, simpleID> {
public:
    // Unmanaged.
    managedObject() = default;
    // Unmanaged for a null document, else joins it.
    explicit managedObject(managedDocument* document);
    explicit managedObject(managedDocument& document);
    // A copy joins the source's document under an id of its own; while that
    // document records a copy or paste, the pair (source id, copy id) is kept.
    managedObject(const managedObject& other);
    // Assignment copies data of derived classes only: each object keeps its
    // own identity.
    managedObject& operator=(const managedObject& other);
    virtual ~managedObject();

    // The 4-byte id. Reading -1 leaves the object unmanaged; an unmanaged
    // object joins the stream's document, and the id read is recorded for
    // translation when it differs from the id the object has now.
    virtual baseIOStream& readIdentity(baseIOStream& stream);
    virtual baseIOStream& writeIdentity(baseIOStream& stream) const;
    // The four bytes writeIdentity writes, for writers that store them with
    // fields of their own in one run.
    uint32_t writtenIdentity() const { return moID.value(); }
    // Translates the ids the object stores after its document renumbered.
    virtual void remapIDs();
    // Whether remapIDs does anything: every class that overrides remapIDs
    // answers true. An object read under the number it was saved with that
    // answers false is passed over when its document translates the ids of
    // all its objects after a read, which spares a visit to every line of a
    // large plan.
    virtual bool translatesIDs() const { return false; }
    // Whether the object lives inside another (a reference held by value in
    // its holder): the table then never deletes it, even when it holds the
    // only pointer, since that memory is not the table's to free.
    virtual bool isHeldInside() const { return false; }
    virtual void releaseIdentity();
    // Joins a document: with a new id when unmanaged, moving its entry over
    // when it belongs to another document.
    virtual void setDocument(managedDocument& document);

    // The owning document; a failed check when unmanaged.
    managedDocument& getManager() const;
    // Throws VixException 272000005 when the owner is not a valid address.
    bool hasManager() const;
    // The id as seen from outside: while a document is read, the id the object
    // had in the file.
    simpleID getID() const;
    void setIdentity(simpleID id, managedDocument& owner);

private:
    friend class idManager;

    // Gives up the table entry when the table still holds this object.
    void leaveManager() noexcept;
    void joinWithNewID(managedDocument& document);
    // Called by the manager when it lets go of an object that others keep.
    void forgetIdentity() noexcept
    {
        moID = simpleID::none();
        moOwner = nullptr;
    }

    simpleID moID;
    managedDocument* moOwner = nullptr;
};

using ManagedObject = managedObject<managedDocument, simpleID>;

// The deleter of the id table's shared pointers. It deletes the object when
// the last pointer goes, unless the object gave its entry up itself (it was
// destroyed or released its identity), which the manager tells it with
// release(). An exception thrown while deleting is dropped.
template <class Object>
class managedObjectDeleter {
public:
    explicit managedObjectDeleter(bool owns = true) : mOwns(owns) {}

    void operator()(Object* object) const noexcept
    {
        if (!mOwns) {
            return;
        }
        try {
            delete object;
        } catch (...) {
        }
    }

    bool owns() const { return mOwns; }
    void adopt() { mOwns = true; }
    void release() { mOwns = false; }

private:
    bool mOwns;
};
