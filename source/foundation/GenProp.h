#pragma once
// Generic properties: numbered, named properties of plan objects as typed
// values, so that tools can compare objects without knowing their classes.
// An object class names its properties in the string table and answers each
// one's value (lobject::getGenericPropertyValue); the edit tools select every
// object whose checked properties equal those of a reference object.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/SparsePtrArray.h"
#include "foundation/Location2.h"
#include "foundation/rgbColor.h"

class edit;
class lobject;

// The kinds of a value.
enum GenPropType : int32_t {
    gpNONE = 0,
    gpLONG = 1,
    gpDOUBLE = 2,
    gpSTRING = 3,
    gpCOLOR = 4,
    gpLONGLOC = 5,  // a long together with a plan location
    gpLOBJECT = 6,  // an owned plan object
    gpPOINTER = 7,  // an owned sparse array of plan objects
};

class GenProp {
public:
    // Kind gpNONE, zero numbers, an empty string, the default colour, a zero
    // location, no object and no array, tag 0.
    GenProp();
    GenProp(const GenProp& other);
    GenProp& operator=(const GenProp& other);
    ~GenProp();

    // Copies kind, tag and the field of the other's kind: objects and arrays
    // are duplicated. An unknown kind is an internal error.
    void assign(const GenProp& other);
    // Same kind and tag, and equal fields of that kind. Values without a kind
    // (and unknown kinds) are an internal error and never equal.
    bool equals(const GenProp& other) const;
    bool differs(const GenProp& other) const { return !equals(other); }

    int32_t getType() const { return mType; }
    int32_t getTag() const { return mTag; }
    void setTag(int32_t tag) { mTag = tag; }

    // Setting a field makes its kind the value's kind.
    void setLong(int32_t value);
    void setDouble(double value);
    void setString(const std::string& value);
    void setColor(const rgbColor& value);
    void setLongLocation(int32_t value, const Location2& location);
    // Takes the object; the one held before is deleted.
    void setLObject(std::unique_ptr<lobject> object);
    // Takes the array; the one held before is emptied and deleted with its
    // objects.
    void setObjects(std::unique_ptr<SparsePtrArray<lobject*>> objects);

    // The fields. A wrong kind is a failed check; the field is answered as
    // it is.
    int32_t getLong() const;  // gpLONG and gpLONGLOC
    double getDouble() const { return mDouble; }
    const std::string& getString() const { return mString; }
    const rgbColor& getColor() const;
    const Location2& getLocation() const;
    lobject* getLObject() const;
    SparsePtrArray<lobject*>* getObjects() const;

private:
    struct ObjectsDeleter {
        void operator()(SparsePtrArray<lobject*>* objects) const;
    };
    struct ObjectDeleter {
        void operator()(lobject* object) const;
    };

    int32_t mType = gpNONE;
    int32_t mLong = 0;
    double mDouble = 0.0;
    std::string mString;
    rgbColor mColor;
    Location2 mLocation;
    std::unique_ptr<lobject, ObjectDeleter> mLObject;
    std::unique_ptr<SparsePtrArray<lobject*>, ObjectsDeleter> mObjects;
    int32_t mTag = 0;
};

// The named properties of an object class, each with the flag that a tool
// sets to have it compared, and the edit controller that selects the objects
// found to match.
class GenPropList {
public:
    struct Entry {
        std::string name;
        bool checked = false;
    };

    // The controller is required (a failed check when null).
    explicit GenPropList(edit* controller);

    size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    const Entry& getEntry(size_t index) const { return mEntries.at(index); }
    void setChecked(size_t index, bool checked) { mEntries.at(index).checked = checked; }
    // Appends an unchecked entry.
    void append(const std::string& name);

    edit* getEdit() const { return gpEdGen; }

    // False when either object's layer is locked in the controller's view,
    // when the list is empty, when no entry is checked, or when a checked
    // property of the candidate differs from the reference's. Otherwise the
    // candidate joins the controller's selection (first when it is the
    // controller's edited object, else last) and the answer is true.
    bool matchAndSelect(const lobject& reference, lobject& candidate);

private:
    std::vector<Entry> mEntries;
    edit* gpEdGen;
};

// Appends count unchecked entries, named in order by the string-table entry
// stringId split at "," (continuing with the following entries), to list, or
// to a new list for the controller when list is null (the caller owns it).
// Answers the list. A count below 1 is a failed check and appends nothing.
GenPropList* buildGenPropList(edit* controller, int32_t stringId, int32_t count, GenPropList* list);
