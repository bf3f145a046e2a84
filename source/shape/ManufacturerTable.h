#pragma once
// The manufacturers the program knows, and the reference to one that
// catalogue objects carry.
#include <cstdint>
#include <map>
#include <string>

class ManufacturerRecord {
public:
    std::string name;
    // The items of this manufacturer refuse material changes.
    bool materialLock = false;
};

// The process-wide table of manufacturer records by id.
class ManufacturerTable {
public:
    static ManufacturerTable& instance();

    bool contains(int32_t id) const { return mRecords.count(id) != 0; }
    // The record of the id, or a shared empty record for an id the table lacks.
    const ManufacturerRecord& getRecord(int32_t id) const;
    // Stores a record under its id, replacing an earlier record of that id.
    void setRecord(int32_t id, const ManufacturerRecord& record) { mRecords[id] = record; }

private:
    ManufacturerTable() = default;

    std::map<int32_t, ManufacturerRecord> mRecords;
};

// What an object holds: the id of its manufacturer, -1 for none.
class ManufacturerRef {
public:
    static constexpr int32_t kNone = -1;

    ManufacturerRef() = default;
    explicit ManufacturerRef(int32_t id) : mId(id) {}

    int32_t getId() const { return mId; }
    bool operator==(const ManufacturerRef& other) const { return mId == other.mId; }

    const ManufacturerRecord& getRecord() const { return ManufacturerTable::instance().getRecord(mId); }
    // False for none, else the record's material lock.
    bool isLocked() const { return mId != kNone && getRecord().materialLock; }

private:
    int32_t mId = kNone;
};
