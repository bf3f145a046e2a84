#pragma once
// The link that ties an object to the object that owns it (a cabinet's parts,
// the members of an architectural block).

class lobject;

class ArchitecturalBlockComponent {
public:
    ArchitecturalBlockComponent() = default;
    virtual ~ArchitecturalBlockComponent() = default;

    // The owning object, null when the link holds none.
    lobject* getOwner() const { return mOwner; }
    void setOwner(lobject* owner) { mOwner = owner; }

private:
    lobject* mOwner = nullptr;
};
