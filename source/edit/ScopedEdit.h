#pragma once
// Scoped edits: one change, given as an object callback, applied to the
// objects a scope chooses from a picked object: its component, the object
// with its members, everything in its room, on its floor or in the whole
// document. The material painter chooses the scope; the scope decides what
// the callback sees, visits members before their owner and redraws what
// changed.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Document;
class Face;
class lobject;
class plan;

// Answers true when it changed the object.
using ObjectCallback = std::function<bool(lobject&)>;

class ScopedEdit {
public:
    virtual ~ScopedEdit() = default;

    // Runs the callback over the scope's objects.
    virtual void apply(const ObjectCallback& callback) = 0;
    // May take entries out of an object's members before they are visited;
    // keeps them all by default.
    virtual void filterMembers(lobject& object, std::vector<lobject*>& members);

    void setTarget(lobject* object, Face* face)
    {
        mObject = object;
        mFace = face;
    }
    void setRoom(int32_t room) { mRoom = room; }
    void setPlan(plan* floorPlan) { mPlan = floorPlan; }
    void setDocument(Document* document) { mDocument = document; }
    lobject* getObject() const { return mObject; }
    plan* getPlan() const { return mPlan; }
    int32_t getRoom() const { return mRoom; }
    Document* getDocument() const { return mDocument; }

    void run(ObjectCallback callback) { apply(callback); }
    // The object with its members; when something changed, its topmost
    // owner is updated and redrawn in the plan's windows.
    bool applyTo(lobject* object, const ObjectCallback& callback);
    // Members (then sub-objects) first, each recursively, then the object.
    bool applyRecursive(lobject* object, const ObjectCallback& callback);

protected:
    // Redraws the topmost owner of a changed object in the plan's windows.
    void refresh(lobject& changed) const;
    // The face's part index; negative for none.
    int16_t facePart() const;

    lobject* mObject = nullptr;
    Face* mFace = nullptr;
    Document* mDocument = nullptr;
    plan* mPlan = nullptr;
    int32_t mRoom = -1;
};

// The scopes that walk a floor.
class RegionScopedEdit : public ScopedEdit {
public:
    // Thrown when the scope's floor cannot be found.
    struct eCannotDetermineFloor {};

    void apply(const ObjectCallback&) override {}
    // Runs the callback over one floor's objects in the floor walk's order
    // (floor -1: the floor of the scope's plan). Without a floor the user is
    // asked whether to change the picked object alone.
    void walkFloor(const ObjectCallback& callback, int32_t floor);

protected:
    // applyTo of this scope, bound to the callback.
    ObjectCallback bound(const ObjectCallback& callback);
};

// The picked component only, without recursion.
class LayerScopedEdit : public RegionScopedEdit {
public:
    void apply(const ObjectCallback& callback) override;
};

// The picked object and its members.
class ObjectScopedEdit : public RegionScopedEdit {
public:
    void apply(const ObjectCallback& callback) override;
};

// The objects of the picked object's floor in its room.
class RoomScopedEdit : public RegionScopedEdit {
public:
    void apply(const ObjectCallback& callback) override;
    // Members in another room are left out; a moulding listed among the
    // parent's sub-objects counts with the parent's room.
    void filterMembers(lobject& object, std::vector<lobject*>& members) override;
};

// Every object of the picked object's floor.
class FloorScopedEdit : public RegionScopedEdit {
public:
    void apply(const ObjectCallback& callback) override;
};

// Every object of every floor.
class PlanScopedEdit : public RegionScopedEdit {
public:
    void apply(const ObjectCallback& callback) override;
};

// The room scope's guard: the inner callback sees only objects of the room.
struct EditIfSameRoom {
    int32_t mRoom = -1;
    plan* mPlan = nullptr;
    const ObjectCallback* mInner = nullptr;
    bool operator()(lobject& object) const;
};

// The scope of the current scope command (a component scope when the table
// has none for it).
ScopedEdit& getCurrentScopedEdit();
// The current scope with its target cleared, walking the document.
ScopedEdit& resetCurrentScopedEdit(Document* document);
