#pragma once
// The part of every object that can be the prototype of a distribution (the
// object a path or a region repeats): the link to the owner that distributes
// it, null while the object is no prototype.
//
// A copy keeps the link: copies made to draw or measure the places stay tied
// to their distribution, and a copy that leaves it (break-up) clears it.
class DistributedObjectOwner;
class lobject;

class DistributedObjectChild {
public:
    DistributedObjectChild() = default;
    DistributedObjectChild(const DistributedObjectChild&) = default;
    DistributedObjectChild& operator=(const DistributedObjectChild&) = default;
    virtual ~DistributedObjectChild() { mDistributedOwner = nullptr; }

    // The plan object this part belongs to.
    virtual lobject* getObject() = 0;

    DistributedObjectOwner* getDistributedObjectOwner() const { return mDistributedOwner; }
    void setDistributedObjectOwner(DistributedObjectOwner* owner) { mDistributedOwner = owner; }

private:
    DistributedObjectOwner* mDistributedOwner = nullptr;
};
