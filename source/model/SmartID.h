#pragma once
// Persistent references: an object named by its id in its document. A
// reference is a managed object itself (in the document of the object it
// names), so the document finds every reference to translate when it
// renumbers its objects.
#include <cstddef>
#include <memory>
#include <vector>

#include "model/idManager.h"
#include "model/managedDocument.h"
#include "model/managedObject.h"
#include "model/simpleID.h"

class SmartID : public ManagedObject {
public:
    // Unmanaged, naming nothing.
    SmartID() = default;
    explicit SmartID(const ManagedObject* object);
    SmartID(const SmartID& other);
    SmartID& operator=(const SmartID& other);
    ~SmartID() override = default;

    // The reference's own identity, then the target without flag (4 bytes).
    baseIOStream& readIdentity(baseIOStream& stream) override;
    baseIOStream& writeIdentity(baseIOStream& stream) const override;
    // The target translated into the document's current ids; none when the
    // document has no object that came in under the stored id.
    void remapIDs() override;
    bool translatesIDs() const override { return true; }
    // A reference is a member of what refers: never the table's to delete.
    bool isHeldInside() const override { return true; }

    // Names a managed object (joining its document), or nothing.
    void setObject(const ManagedObject* object);
    void setTargetID(simpleID id, managedDocument& document);
    simpleID getTargetID() const { return target; }

    // The named object as a T, empty when it is gone, of another class, or
    // the reference is unmanaged.
    template <class T = ManagedObject>
    std::shared_ptr<T> getObject() const
    {
        if (!hasManager()) {
            return {};
        }
        return getManager().getIDManager().findObject<T>(target);
    }

    void clear();
    // Takes the named object out of its document: it is deleted when nothing
    // else holds it. Names nothing afterwards.
    void releaseTarget();

    bool operator<(const SmartID& other) const { return target < other.target; }

protected:
    // Joins the object's document and names the object; clears for null.
    void refer(const ManagedObject* object);

private:
    simpleID target;
};

// A reference that also keeps the pointer it was made from.
template <class T>
class SmartIDPtr : public SmartID {
public:
    SmartIDPtr() = default;
    explicit SmartIDPtr(T* object) : mObject(object) { refer(object); }
    explicit SmartIDPtr(const SmartID& id) : SmartID(id) {}
    SmartIDPtr(const SmartIDPtr& other) = default;
    SmartIDPtr& operator=(const SmartIDPtr& other)
    {
        SmartID::operator=(other);
        mObject = other.mObject;
        return *this;
    }

    // The pointer the reference was made from (not looked up).
    T* getCachedObject() const { return mObject; }
    // The object through the document's id table.
    std::shared_ptr<T> getObject() const { return SmartID::getObject<T>(); }

private:
    T* mObject = nullptr;
};

// The reference to any managed object that edits report as created or changed.
class ProxySmartID : public SmartIDPtr<ManagedObject> {
public:
    ProxySmartID() = default;
    explicit ProxySmartID(const SmartID& id);
    explicit ProxySmartID(const SmartIDPtr<ManagedObject>& id);
    explicit ProxySmartID(ManagedObject* object);
    ProxySmartID(const ProxySmartID& other) = default;
    ProxySmartID& operator=(const ProxySmartID& other) = default;
    ~ProxySmartID() override;
};

// An ordered list of references.
class SmartIDList {
public:
    using value_type = SmartIDPtr<ManagedObject>;

    class iterator {
    public:
        iterator(const SmartIDList& list, size_t index) : mList(&list), mIndex(index) {}
        const value_type& operator*() const { return (*mList)[mIndex]; }
        const value_type* operator->() const { return &(*mList)[mIndex]; }
        iterator& operator++()
        {
            ++mIndex;
            return *this;
        }
        size_t index() const { return mIndex; }
        bool operator==(const iterator& other) const
        {
            return mList == other.mList && mIndex == other.mIndex;
        }

    private:
        const SmartIDList* mList;
        size_t mIndex;
    };

    size_t size() const { return mItems.size(); }
    bool empty() const { return mItems.empty(); }
    iterator begin() const { return iterator(*this, 0); }
    iterator end() const { return iterator(*this, size()); }
    // Throws std::out_of_range "Reading beyond end of list." past the end.
    const value_type& operator[](size_t index) const;
    value_type& operator[](size_t index);

    void push_back(const value_type& item) { mItems.push_back(item); }
    void clear() { mItems.clear(); }

private:
    std::vector<value_type> mItems;
};
