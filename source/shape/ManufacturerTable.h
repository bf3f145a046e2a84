#pragma once
// The manufacturers the program knows, and the reference to one that
// catalogue objects carry.
#include <cstdint>
#include <map>
#include <string>

class ManufacturerRecord {
public:
    std::string name;
    std::string webAddress;
    std::string phone;
    std::string fax;
    // The name of the logo picture among the program's pictures.
    std::string logoBitmap;
    std::string email;
    // The items of this manufacturer refuse material changes.
    bool materialLock = false;
};

// The process-wide table of manufacturer records by id: the built-in
// manufacturers of the string table (the id of each is the string id its
// record is built from), loaded on first use.
class ManufacturerTable {
public:
    static constexpr int32_t kFirstBuiltInId = 8402;
    static constexpr int32_t kLastBuiltInId = 8467;

    static ManufacturerTable& instance();

    // Loads the built-in records once.
    void load();
    // Builds the record of a string id from its seven comma-separated
    // fields (name, web address, phone, fax, logo, e-mail, lock: "f" for
    // none) and stores it; an entry of fewer fields throws std::out_of_range.
    void loadRecord(int32_t id);

    bool contains(int32_t id) const { return mRecords.count(id) != 0; }
    // The record of the id, or a shared empty record for an id the table lacks.
    const ManufacturerRecord& getRecord(int32_t id) const;
    // Stores a record under its id, replacing an earlier record of that id.
    void setRecord(int32_t id, const ManufacturerRecord& record) { mRecords[id] = record; }
    size_t size() const { return mRecords.size(); }

private:
    ManufacturerTable() = default;

    std::map<int32_t, ManufacturerRecord> mRecords;
    bool mLoaded = false;
};

// Tells the user that a locked manufacturer item's material cannot change.
void showLockedManufacturerMessage();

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
