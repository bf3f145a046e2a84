#pragma once
// An object's part in the materials list: every plan object can add its rows
// to a list, and objects whose rows are worth keeping between builds hold a
// materialListComponentObj with their private list.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class basePlan;
class baseIOStream;
class lobject;
class matExtra;
class matList;
class matRecord;
class materialListComponentObj;
class plan;

class materialListAPI {
public:
    virtual ~materialListAPI() = default;

    // Whether the object's items go into the materials list of a plan; with no
    // plan given, the object's own plan.
    virtual bool includeInMaterialsList(const basePlan* plan) const;
    // The object's value of a materials-list kind (5 description, 16, 17 and
    // 18 the values schedules show); by default the column of the same number
    // of the object's cached primary row, empty when there is none.
    virtual std::string getMaterialListValue(int32_t kind) const;
    // The record the object gives for a custom column name; false when none.
    virtual bool findMaterialListRecord(const std::string& name, matRecord& record) const;

    // Copies the object's primary row of its own category into the row; false
    // when there is none.
    virtual bool getPrimaryRow(matRecord& row);
    // Fills data file entry, size and texts of the object's own row and gives
    // its category; a negative result means no row.
    virtual int32_t fillPrimaryRow(matRecord& row, int32_t& category);
    // Completes the texts of a row made by fillPrimaryRow.
    virtual void fillRowTexts(matRecord& row, bool flag);
    // Adds the manual rows of the object's component, multiplier times.
    virtual void addManualRowsTo(matList& list, double multiplier);
    // The object's own counting code: adds its rows to the list.
    virtual void addMaterialListItems(matList& list);
    // Category 0-31 of the object's primary row; below 1 means none.
    virtual int32_t getMaterialCategory() const;
    // Makes the component's private list a copy of the list and hands each
    // child its share.
    virtual void distributeList(const matList& list);
    // The manual rows of the component whose sub-category equals the text.
    virtual void collectManualRowsOf(const std::string& subCategory, std::vector<matRecord>& rows);
    // Recounts and returns the object's component; null without one or while
    // the materials data file cannot be opened.
    virtual materialListComponentObj* refreshComponent();
    // The child objects that count their own rows.
    virtual void getMaterialChildren(std::vector<lobject*>& children);
    // How many of a child the object holds.
    virtual int32_t countOfChild(const lobject* child) const;
    // Whether the object takes part in the list: the layer rule of
    // includeInMaterialsList for the plan the list is collected for.
    virtual bool isIncluded(const matList& list) const;
    // The object's dimensions used in size texts.
    virtual double materialWidth() const;
    virtual double materialHeight() const;
    virtual double materialDepth() const;
    // The component that keeps the object's rows between builds: the object
    // itself when it is one, else the one it holds (holders answer theirs);
    // null for objects that keep none.
    virtual materialListComponentObj* heldListComponent();

    // What the list builder calls for every object.
    void addMaterials(matList& list);
    // The cached primary row, made again when stale.
    void refreshPrimaryRow();
    // A column of the cached primary row; "" without a component or a row.
    std::string primaryRowText(int32_t column);
    // A child's part of a list handed down by its owner: the child's private
    // rows take over the texts of their equal rows in the list, and the
    // owner's private list loses the child's rows, countOfChild times.
    void takeShareOfList(const matList& list, materialListAPI* owner);

protected:
    // The object's component, null for objects that keep no rows.
    materialListComponentObj* component();
};

// Objects that keep the rows they gave the materials list: a private list of
// computed and hand-made rows, a cached copy of the primary row and a vector
// of rows stored with the object.
class materialListComponentObj {
public:
    materialListComponentObj();
    materialListComponentObj(const materialListComponentObj& other);
    materialListComponentObj& operator=(const materialListComponentObj& other);
    virtual ~materialListComponentObj();

    virtual void read(baseIOStream& stream);
    virtual void write(baseIOStream& stream) const;

    // The private list; every fetch makes the cached primary row stale.
    matList* getPrivateList();
    matExtra& getExtraRows() { return *mExtraRows; }
    const matExtra& getExtraRows() const { return *mExtraRows; }
    // Replaces the extra rows by a copy of the other's rows and takes over its
    // annotations (after reading old files).
    void setExtraRows(matExtra& other);
    // Leaves the legacy annotations of the extra rows to the plan being read,
    // which turns them into the object's row texts once it is read; nothing
    // without a plan.
    void queueAnnotationRows(plan* floorPlan, lobject* object);

    const matRecord& getCachedPrimaryRow() const { return *mCachedPrimaryRow; }
    void setCachedPrimaryRow(const matRecord& row);
    bool isCacheValid() const { return mCacheValid; }
    void setCacheValid(bool valid) { mCacheValid = valid; }
    // The stale-row flag as the object's update clears it.
    bool hasCachedRows() const { return mCacheValid; }
    void setCachedRows(bool cached) { mCacheValid = cached; }

    std::vector<matRecord>& getComponentRows() { return mComponentRows; }
    const std::vector<matRecord>& getComponentRows() const { return mComponentRows; }

private:
    void adoptSubRows();

    std::unique_ptr<matExtra> mExtraRows;
    std::unique_ptr<matRecord> mCachedPrimaryRow;
    bool mCacheValid = false;
    std::vector<matRecord> mComponentRows;
};

// The material number that stands for the default material of a symbol part
// of a kind (molding profiles pass kind 11).
int16_t defaultMaterialNumber(int32_t kind);
