// Generic property values, their comparison and copies, property lists named
// by the string table, and selecting the objects whose checked properties
// equal a reference object's.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/GroupOwner.h"
#include "shell/TovelView.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "error/MessagingSystem.h"
#include "foundation/GenProp.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "model/lobject.h"

namespace {

// Code that internalErrors filters on; the trace number inside the message text then tells one
// reporting place from another.
constexpr int kGenPropInternalErrorMessage = 272000001;
constexpr int kNoPropertyComparison = 272002212;

// Objects alive, to see what values own and delete.
int gLiveObjects = 0;

// A plan object with one number, compared by it; counts its copies.
class NumberObject : public lobject {
public:
    // Both constructors add one and the destructor takes one away, so gLiveObjects returns to its
    // earlier value only when everything made since has been deleted.
    explicit NumberObject(int number) : mNumber(number) { ++gLiveObjects; }
    // Written out because an implicit copy constructor would not count the new object, while the
    // destructor would still subtract it and drive the balance below its start.
    NumberObject(const NumberObject& other) : lobject(other), mNumber(other.mNumber) { ++gLiveObjects; }
    ~NumberObject() override { --gLiveObjects; }

    // Goes through the counting copy constructor, so a duplicate made by a value shows up in
    // gLiveObjects.
    lobject* clone() const override { return new NumberObject(*this); }
    bool isEqualObject(const lobject& other) const override
    {
        // The pointer form of the cast yields null for another class, which makes the objects
        // unequal instead of throwing std::bad_cast.
        const auto* number = dynamic_cast<const NumberObject*>(&other);
        return number != nullptr && number->mNumber == mNumber;
    }
    int number() const { return mNumber; }

private:
    int mNumber;
};

// A plan object whose properties are a list of values, on a layer of its own.
class PropertyObject : public lobject {
public:
    PropertyObject(std::vector<GenProp> values, LayerID layer) : mValues(std::move(values)), mLayer(layer) {}

    void getGenericPropertyValue(int32_t index, GenProp& value) const override
    {
        // at() throws std::out_of_range for an index past the list; a negative index becomes a
        // huge size_t and throws as well. The caller's value is filled through assign, so mValues
        // stays as it was.
        value.assign(mValues.at(static_cast<size_t>(index)));
    }
    void getLayerId(LayerID& id) const override { id = mLayer; }
    void setLayerId(LayerID id) override { mLayer = id; }

private:
    std::vector<GenProp> mValues;
    LayerID mLayer;
};

// A value made by its setters.
GenProp made(const std::function<void(GenProp&)>& set)
{
    GenProp value;
    set(value);
    return value;
}

// The default tag 0 is also the tag of a new value, so longValue(5) carries the tag of an untagged
// value, while longValue(5, 1) and longValue(5, 2) differ by tag alone.
GenProp longValue(int32_t n, int32_t tag = 0)
{
    return made([&](GenProp& v) {
        v.setLong(n);
        v.setTag(tag);
    });
}

GenProp doubleValue(double d)
{
    return made([&](GenProp& v) { v.setDouble(d); });
}

GenProp stringValue(const std::string& s)
{
    return made([&](GenProp& v) { v.setString(s); });
}

GenProp colorValue(rgbColor c)
{
    return made([&](GenProp& v) { v.setColor(c); });
}

GenProp longLocationValue(int32_t n, Location2 p)
{
    return made([&](GenProp& v) { v.setLongLocation(n, p); });
}

// A gpLOBJECT value; a negative number stands for no object.
GenProp objectValue(int number)
{
    GenProp value;
    // Only negative numbers give null; 0 makes a real object. The value takes the kind gpLOBJECT
    // even when it holds none, which is why two such values can compare equal without a report.
    value.setLObject(number < 0 ? nullptr : std::make_unique<NumberObject>(number));
    return value;
}

// A gpPOINTER value with the given slots (0 an empty slot); no list at all
// for null.
GenProp arrayValue(const std::vector<int>* slots)
{
    GenProp value;
    // A null pointer and a pointer to an empty vector are different inputs: the first stores no
    // array, the second an array without slots, and Equality expects those two to be unequal.
    if (slots == nullptr) {
        value.setObjects(nullptr);
        return value;
    }
    auto objects = std::make_unique<SparsePtrArray<lobject*>>();
    // The position in the vector is the slot index and zeros are skipped. For {7, 0, 8} only slots
    // 0 and 2 are set, so the array has size 3, holds null at 1 and adds two live objects, not
    // three.
    for (size_t i = 0; i < slots->size(); ++i) {
        if ((*slots)[i] != 0) {
            objects->setAt(static_cast<int32_t>(i), new NumberObject((*slots)[i]));
        }
    }
    // Ownership of the array passes to the value here, and with it the objects created above; the
    // live count in CopiesDuplicateWhatTheyHold depends on the value deleting them.
    value.setObjects(std::move(objects));
    return value;
}

int internalErrors(const testing_support::ReportWatch& watch, long long trace)
{
    int n = 0;
    for (const MessageRecord& record : watch.added()) {
        // The condition adds 1 or 0. Both the code and the trace number must match, since several
        // internal errors share the code; the number is found as a substring of the text.
        n += record.code == kGenPropInternalErrorMessage && record.text.find(std::to_string(trace)) != std::string::npos;
    }
    return n;
}

// An owner of layer sets for the viewed document, so that a test can lock a
// layer.
using LayerHolder = testing_support::GroupOwner;

// MatchFixture locks this layer in its constructor and leaves kOpenLayer as it is, so the two
// stand for the refused and the accepted case in the selection tests.
constexpr int32_t kLockedLayer = -5;
constexpr int32_t kOpenLayer = -23;

} // namespace

TEST(GenProp, NewValuesAreEmpty)
{
    GenProp value;
    EXPECT_EQ(value.getType(), gpNONE);
    EXPECT_EQ(value.getTag(), 0);
    EXPECT_EQ(value.getDouble(), 0.0);
    EXPECT_EQ(value.getString(), "");
    // The reads below ask for kinds that an empty value does not have. Such a read is a failed
    // check that still answers the default field, so the watch is set up before them.
    testing_support::ReportWatch watch;
    EXPECT_EQ(value.getLong(), 0);
    EXPECT_EQ(value.getColor(), rgbColor());
    EXPECT_EQ(value.getLocation(), Location2(0.0, 0.0));
    EXPECT_EQ(value.getLObject(), nullptr);
    EXPECT_EQ(value.getObjects(), nullptr);
}

TEST(GenProp, TwoNewValuesAreUnequalAndReported)
{
    testing_support::ReportWatch watch(true);
    GenProp a;
    GenProp b;
    EXPECT_FALSE(a.equals(b));
    // A value without a kind is unequal even to itself, so equals is not reflexive for gpNONE.
    EXPECT_FALSE(a.equals(a));
    EXPECT_TRUE(a.differs(b));
    // One report for each of the three comparisons above: equals with another value, equals with
    // itself, and differs.
    EXPECT_EQ(internalErrors(watch, 314007946), 3);
    // Stops the test here if nothing was recorded, because front() on an empty list is undefined.
    ASSERT_FALSE(watch.added().empty());
    EXPECT_EQ(watch.added().front().file, "GenProp");
    EXPECT_EQ(watch.added().front().line, 131);
}

TEST(GenProp, WrongKindAccessIsAFailedCheckAndAnswersTheField)
{
    struct Case {
        const char* name;
        GenProp value;
        // Reads the value through one getter and tells whether the answer was the expected one:
        // the stored field for a matching kind, the default for another kind.
        std::function<bool(const GenProp&)> readsField;
        const char* expression;  // null: no report
    };
    const std::vector<int> slots = {4};
    const Case cases[] = {
        {"long of a long", longValue(9), [](const GenProp& v) { return v.getLong() == 9; }, nullptr},
        {"long of a long with location", longLocationValue(8, {1, 2}),
         [](const GenProp& v) { return v.getLong() == 8; }, nullptr},
        {"long of a double", doubleValue(2.5), [](const GenProp& v) { return v.getLong() == 0; },
         "mType == gpLONG || mType == gpLONGLOC"},
        {"colour of a colour", colorValue({1, 2, 3}),
         [](const GenProp& v) { return v.getColor() == rgbColor(1, 2, 3); }, nullptr},
        {"colour of a long", longValue(1), [](const GenProp& v) { return v.getColor() == rgbColor(); },
         "mType == gpCOLOR"},
        {"location of a long with location", longLocationValue(8, {1, 2}),
         [](const GenProp& v) { return v.getLocation() == Location2(1, 2); }, nullptr},
        {"location of a long", longValue(3), [](const GenProp& v) { return v.getLocation() == Location2(); },
         "mType == gpLONGLOC"},
        {"object of an object", objectValue(5),
         [](const GenProp& v) { return dynamic_cast<NumberObject&>(*v.getLObject()).number() == 5; }, nullptr},
        {"object of a string", stringValue("x"), [](const GenProp& v) { return v.getLObject() == nullptr; },
         "mType == gpLOBJECT"},
        {"array of an array", arrayValue(&slots), [](const GenProp& v) { return v.getObjects()->size() == 1; },
         nullptr},
        {"array of an object", objectValue(5), [](const GenProp& v) { return v.getObjects() == nullptr; },
         "mType == gpPOINTER"},
    };
    for (const Case& c : cases) {
        // A new watch for each case, made before the read, so that the counts below belong to this
        // case alone.
        testing_support::ReportWatch watch;
        // Checked for wrong kinds too: a failed check does not abort the read. The long of a
        // double 2.5, for example, is 0 and not a truncated 2.
        EXPECT_TRUE(c.readsField(c.value)) << c.name;
        if (c.expression == nullptr) {
            EXPECT_TRUE(watch.added().empty()) << c.name;
        } else {
            // Exactly one report, and the next check ties it to the expression of the getter that
            // was called.
            ASSERT_EQ(watch.added().size(), 1u) << c.name;
            EXPECT_EQ(watch.count(c.expression), 1) << c.name << ": " << watch.added().front().text;
            EXPECT_EQ(watch.added().front().file, "GenProp") << c.name;
        }
    }
}

TEST(GenProp, Equality)
{
    // arrayValue creates new objects on every call, so equal arrays share no pointers; a match can
    // only come from comparing the objects slot by slot with isEqualObject.
    const std::vector<int> twoA = {1, 2};
    const std::vector<int> twoB = {1, 2};
    const std::vector<int> otherObject = {1, 3};
    const std::vector<int> gap = {1, 0};
    const std::vector<int> longer = {1, 2, 5};
    // Gives an array without slots. It equals another such array but not a missing one.
    const std::vector<int> empty;
    struct Case {
        const char* name;
        GenProp a;
        GenProp b;
        bool equal;
    };
    // Kind, tag and field all count: a long 5 and a long 5 with a location differ by kind. Doubles
    // are compared without tolerance: 0.1 + 0.2 is stored as 0.30000000000000004, which is not
    // 0.3.
    const Case cases[] = {
        {"same long", longValue(5), longValue(5), true},
        {"other long", longValue(5), longValue(6), false},
        {"other tag", longValue(5, 1), longValue(5, 2), false},
        {"same tag", longValue(5, 7), longValue(5, 7), true},
        {"long and long with location", longValue(5), longLocationValue(5, {}), false},
        {"same double", doubleValue(0.3), doubleValue(0.3), true},
        {"doubles compare exactly", doubleValue(0.1 + 0.2), doubleValue(0.3), false},
        {"same string", stringValue("Base"), stringValue("Base"), true},
        {"string case", stringValue("Base"), stringValue("base"), false},
        {"same colour", colorValue({10, 20, 30}), colorValue({10, 20, 30}), true},
        {"other colour", colorValue({10, 20, 30}), colorValue({10, 20, 31}), false},
        {"same long and location", longLocationValue(2, {1.5, -2}), longLocationValue(2, {1.5, -2}), true},
        {"other location", longLocationValue(2, {1.5, -2}), longLocationValue(2, {1.5, 2}), false},
        {"other long, same location", longLocationValue(2, {1, 1}), longLocationValue(3, {1, 1}), false},
        {"no objects", objectValue(-1), objectValue(-1), true},
        {"no object and an object", objectValue(-1), objectValue(4), false},
        {"an object and no object", objectValue(4), objectValue(-1), false},
        {"equal objects", objectValue(4), objectValue(4), true},
        {"other objects", objectValue(4), objectValue(5), false},
        {"no arrays", arrayValue(nullptr), arrayValue(nullptr), true},
        {"no array and an array", arrayValue(nullptr), arrayValue(&empty), false},
        {"equal arrays", arrayValue(&twoA), arrayValue(&twoB), true},
        {"empty arrays", arrayValue(&empty), arrayValue(&empty), true},
        {"other object in a slot", arrayValue(&twoA), arrayValue(&otherObject), false},
        {"an empty slot", arrayValue(&twoA), arrayValue(&gap), false},
        {"more slots", arrayValue(&twoA), arrayValue(&longer), false},
    };
    // Created after the table, so it covers the comparisons only.
    testing_support::ReportWatch watch(true);
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.equals(c.b), c.equal) << c.name;
        // Asking both ways round catches a comparison that looks at only one side, such as one
        // that tests only its own object for null.
        EXPECT_EQ(c.b.equals(c.a), c.equal) << c.name;
        EXPECT_EQ(c.a.differs(c.b), !c.equal) << c.name;
    }
    // Unequal kinds, missing objects and missing arrays are ordinary answers; only values without
    // a kind are reported by the comparison itself.
    EXPECT_TRUE(watch.added().empty());
}

TEST(GenProp, ObjectsThatCannotBeComparedAreUnequal)
{
    // The plain object answers the comparison with a message.
    testing_support::ReportWatch watch;
    GenProp a;
    // A bare lobject does not override isEqualObject as NumberObject does, so the base class
    // answers and the value passes that answer on as unequal.
    a.setLObject(std::make_unique<lobject>());
    GenProp b;
    b.setLObject(std::make_unique<lobject>());
    EXPECT_FALSE(a.equals(b));
    ASSERT_EQ(watch.added().size(), 1u);
    EXPECT_EQ(watch.added().front().code, kNoPropertyComparison);
}

TEST(GenProp, CopiesDuplicateWhatTheyHold)
{
    const std::vector<int> slots = {7, 0, 8};
    // Baseline for the counts below, so that the test does not depend on objects left alive
    // elsewhere.
    const int liveBefore = gLiveObjects;
    {
        GenProp source = objectValue(3);
        source.setTag(11);
        GenProp copy;
        copy.assign(source);
        EXPECT_EQ(copy.getType(), gpLOBJECT);
        EXPECT_EQ(copy.getTag(), 11);
        ASSERT_NE(copy.getLObject(), nullptr);
        // A different address together with equals returning true shows a duplicate, not a shared
        // pointer that both values would delete.
        EXPECT_NE(copy.getLObject(), source.getLObject());
        EXPECT_TRUE(copy.equals(source));
        // One object in source and one in its copy.
        EXPECT_EQ(gLiveObjects, liveBefore + 2);

        GenProp arrays = arrayValue(&slots);
        GenProp arrayCopy(arrays);
        ASSERT_NE(arrayCopy.getObjects(), nullptr);
        EXPECT_NE(arrayCopy.getObjects(), arrays.getObjects());
        EXPECT_EQ(arrayCopy.getObjects()->size(), 3);
        EXPECT_EQ(arrayCopy.getObjects()->getAt(1), nullptr);
        EXPECT_NE(arrayCopy.getObjects()->getAt(2), arrays.getObjects()->getAt(2));
        EXPECT_TRUE(arrayCopy.equals(arrays));
        // The two arrays add two objects each, since the empty slot holds none: 2 + 2 + 2 = 6.
        EXPECT_EQ(gLiveObjects, liveBefore + 6);

        // Replacing a held object or array deletes it.
        copy.setLObject(std::make_unique<NumberObject>(9));
        // The new object 9 adds one and the replaced copy of object 3 is deleted, so the total
        // stays at 6.
        EXPECT_EQ(gLiveObjects, liveBefore + 6);
        arrayCopy.assign(arrays);
        // Assigning over a filled array deletes its two old objects and clones two new ones, so a
        // leak would show as 8.
        EXPECT_EQ(gLiveObjects, liveBefore + 6);
        arrayCopy.setObjects(nullptr);
        // Dropping the array takes its two objects with it, 6 - 2 = 4.
        EXPECT_EQ(gLiveObjects, liveBefore + 4);

        // Copying onto itself changes nothing.
        GenProp& same = source;
        // An assign that deleted the held object before cloning it would read freed memory here;
        // the number 3 and the unchanged count show that the object survived.
        source.assign(same);
        EXPECT_EQ(dynamic_cast<NumberObject&>(*source.getLObject()).number(), 3);
        EXPECT_EQ(gLiveObjects, liveBefore + 4);

        // A copy of the other kinds takes the kind, tag and field.
        GenProp plain;
        plain = longLocationValue(4, {2, 3});
        EXPECT_TRUE(plain.equals(longLocationValue(4, {2, 3})));
        // The same target changes from long with location to string, so assignment must replace
        // the kind as well as the field.
        plain = stringValue("Soffit");
        EXPECT_EQ(plain.getType(), gpSTRING);
        EXPECT_EQ(plain.getString(), "Soffit");
    }
    // Values delete what they hold.
    EXPECT_EQ(gLiveObjects, liveBefore);
}

TEST(GenProp, CopyingAValueWithoutKindIsReported)
{
    testing_support::ReportWatch watch(true);
    GenProp target = longValue(5, 3);
    // The target starts with a long 5 and tag 3 and loses both: the missing kind and the tag 0 are
    // copied over, and the attempt is reported once.
    target.assign(GenProp());
    EXPECT_EQ(target.getType(), gpNONE);
    EXPECT_EQ(target.getTag(), 0);
    EXPECT_EQ(internalErrors(watch, 314007947), 1);
}

TEST(GenPropList, NamesComeFromTheStringTable)
{
    // Declared before the controller that is built on it, so it is destroyed after it.
    TovelView view;
    edit controller(view);
    struct Case {
        int32_t id;
        // Number of names wanted, not of table entries. Entries are split at the comma and the
        // space after it stays in the name; when one entry runs out, the next id continues, so
        // 3200 with 4 also takes both names of 3201.
        int32_t count;
        std::vector<std::string> names;
    };
    // Entries 3200 and 3201 hold "Dimensions, Manual" and "Dimensions, Automatic".
    const Case cases[] = {
        {3200, 1, {"Dimensions"}},
        {3200, 2, {"Dimensions", " Manual"}},
        {3200, 4, {"Dimensions", " Manual", "Dimensions", " Automatic"}},
        {3201, 2, {"Dimensions", " Automatic"}},
    };
    for (const Case& c : cases) {
        // Without a list to fill, the function creates one and the caller has to delete it, hence
        // the unique_ptr.
        std::unique_ptr<GenPropList> list(buildGenPropList(&controller, c.id, c.count, nullptr));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getEdit(), &controller);
        ASSERT_EQ(list->size(), c.names.size()) << c.id << " " << c.count;
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(list->getEntry(i).name, c.names[i]) << c.id << " " << c.count << " " << i;
            EXPECT_FALSE(list->getEntry(i).checked);
        }
    }

    // A given list is appended to.
    GenPropList list(&controller);
    list.append("Width");
    // Here the returned pointer is the stack list passed in, so it must not be put in a
    // unique_ptr.
    EXPECT_EQ(buildGenPropList(&controller, 3201, 2, &list), &list);
    // "Width" plus the two names of entry 3201; the names added start at index 1.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.getEntry(0).name, "Width");
    EXPECT_EQ(list.getEntry(2).name, " Automatic");
}

TEST(GenPropList, RequiredArgumentsAreChecked)
{
    TovelView view;
    edit controller(view);
    // Zero and negative counts fail the same check, yet the caller still gets a list, an empty
    // one, and not null.
    for (int32_t count : {0, -3}) {
        testing_support::ReportWatch watch;
        std::unique_ptr<GenPropList> list(buildGenPropList(&controller, 3200, count, nullptr));
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->empty());
        ASSERT_EQ(watch.added().size(), 1u);
        EXPECT_EQ(watch.count("count > 0"), 1);
        EXPECT_EQ(watch.added().front().line, 231);
    }

    testing_support::ReportWatch watch;
    // A missing controller is reported at construction, but the list still accepts names and check
    // marks; it is matchAndSelect that refuses later.
    GenPropList orphan(nullptr);
    EXPECT_EQ(watch.count("edGen != NULL"), 1);
    orphan.append("Width");
    orphan.setChecked(0, true);
    PropertyObject a({longValue(1)}, kOpenLayer);
    PropertyObject b({longValue(1)}, kOpenLayer);
    // The checked property is equal and both objects are on the same layer, so the refusal comes
    // from the missing controller, as the report in the next check confirms.
    EXPECT_FALSE(orphan.matchAndSelect(a, b));
    EXPECT_EQ(watch.count("gpEdGen != NULL"), 1);
}

namespace {

// A view whose document's layer -5 is locked, an edit controller on it and a
// list of three properties.
class MatchFixture : public testing::Test {
protected:
    MatchFixture() : controller(view), list(&controller)
    {
        document.setPlanHolder(&holder);
        view.setDocument(&document);
        // The layer set belongs to the holder, and the document reaches it through the plan holder
        // set above, so the lock applies to objects matched through this view.
        holder.getLayerSet()->getLayer(kLockedLayer)->setLocked(true);
        // The order must agree with values(): entry i of the list is compared through property
        // index i, so 0 is the type, 1 the width and 2 the style.
        for (const char* name : {"Type", "Width", "Style"}) {
            list.append(name);
        }
    }

    static std::vector<GenProp> values(int32_t type, double width, const std::string& style)
    {
        return {longValue(type), doubleValue(width), stringValue(style)};
    }

    // Reads the fixture's own controller, so it does not see selections made through a controller
    // local to a test.
    std::vector<lobject*> selected() const
    {
        std::vector<lobject*> objects;
        for (const auto& entry : controller.getEntries()) {
            objects.push_back(entry->getEEObj());
        }
        return objects;
    }

    // Members are destroyed in reverse order, so the list and controller go first, then the view,
    // the document and last the holder that the document points to.
    LayerHolder holder;
    Document document;
    TovelView view;
    edit controller;
    GenPropList list;
};

} // namespace

TEST_F(MatchFixture, CheckedPropertiesDecide)
{
    struct Case {
        const char* name;
        std::vector<bool> checked;
        std::vector<GenProp> candidate;
        int32_t candidateLayer;
        int32_t referenceLayer;
        bool selected;
    };
    // The reference is of type 1, width 24 and style "Base" throughout. Unchecked differences are
    // ignored: with only the style checked, type 2 and width 30 still match. With nothing checked
    // even identical objects are refused, and a locked layer on either side is enough to refuse.
    const Case cases[] = {
        {"all equal", {true, true, true}, values(1, 24, "Base"), kOpenLayer, kOpenLayer, true},
        {"a checked property differs", {true, true, false}, values(1, 30, "Base"), kOpenLayer, kOpenLayer, false},
        {"an unchecked property differs", {true, false, true}, values(1, 30, "Base"), kOpenLayer, kOpenLayer, true},
        {"only the last is checked", {false, false, true}, values(2, 30, "Base"), kOpenLayer, kOpenLayer, true},
        {"nothing checked", {false, false, false}, values(1, 24, "Base"), kOpenLayer, kOpenLayer, false},
        {"candidate on a locked layer", {true, true, true}, values(1, 24, "Base"), kLockedLayer, kOpenLayer, false},
        {"reference on a locked layer", {true, true, true}, values(1, 24, "Base"), kOpenLayer, kLockedLayer, false},
    };
    for (const Case& c : cases) {
        // A controller of its own for each case keeps an earlier selection from adding to the
        // entry counts.
        edit caseController(view);
        GenPropList caseList(&caseController);
        for (size_t i = 0; i < c.checked.size(); ++i) {
            caseList.append(list.getEntry(i).name);
            caseList.setChecked(i, c.checked[i]);
        }
        PropertyObject reference(values(1, 24, "Base"), c.referenceLayer);
        PropertyObject candidate(c.candidate, c.candidateLayer);
        EXPECT_EQ(caseList.matchAndSelect(reference, candidate), c.selected) << c.name;
        // The return value and the selection must agree: a refused candidate leaves no entry
        // behind.
        EXPECT_EQ(caseController.getEntryCount(), c.selected ? 1 : 0) << c.name;
        ASSERT_EQ(caseController.getEntries().size(), c.selected ? 1u : 0u) << c.name;
        if (c.selected) {
            EXPECT_EQ(caseController.getEntries().front()->getEEObj(), &candidate) << c.name;
        }
    }
}

TEST_F(MatchFixture, AnEmptyListSelectsNothing)
{
    GenPropList empty(&controller);
    PropertyObject a(values(1, 24, "Base"), kOpenLayer);
    PropertyObject b(values(1, 24, "Base"), kOpenLayer);
    // The objects are identical, so the refusal comes from the list: without a checked property
    // there is no match.
    EXPECT_FALSE(empty.matchAndSelect(a, b));
    EXPECT_TRUE(controller.getEntries().empty());
}

TEST_F(MatchFixture, ObjectsMatchingAReferenceAreSelectedInOrder)
{
    // The edited object comes first in the selection, the others in the order
    // they matched.
    list.setChecked(0, true);
    list.setChecked(2, true);
    PropertyObject reference(values(1, 24, "Base"), kOpenLayer);
    PropertyObject wider(values(1, 36, "Base"), kOpenLayer);
    PropertyObject otherType(values(2, 24, "Base"), kOpenLayer);
    PropertyObject otherStyle(values(1, 24, "Wall"), kOpenLayer);
    PropertyObject locked(values(1, 24, "Base"), kLockedLayer);
    // Its layer differs from the reference's and it is still expected to match: layers are not
    // compared, only their lock matters.
    PropertyObject same(values(1, 24, "Base"), -19);
    // Makes the reference the edited object before any matching, which puts it ahead of the
    // candidates in the selection.
    controller.setObject(&reference);

    int32_t count = 0;
    // wider, reference and same match, which gives 3. otherType fails on 2 against 1, otherStyle
    // on "Wall" against "Base", and locked on its layer.
    for (lobject* candidate : std::vector<lobject*>{&wider, &otherType, &reference, &otherStyle, &locked, &same}) {
        count += list.matchAndSelect(reference, *candidate) ? 1 : 0;
    }
    EXPECT_EQ(count, 3);
    // The reference matched itself and counts as a match, but it was already the edited object and
    // appears once, not twice.
    EXPECT_EQ(controller.getEntryCount(), 3);
    const std::vector<lobject*> expected = {&reference, &wider, &same};
    EXPECT_EQ(selected(), expected);
}
