#pragma once
// Schedules: tables listing plan objects, one row per object, one column per
// code.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "model/PendingObject.h"
#include "text/objectLabel.h"
#include "text/textObj.h"

class schedule : public PendingObject<schedule, "schedule", 110, 110, textObj> {
public:
    // Codes above this name custom columns.
    static constexpr int32_t kLastBuiltInColumnCode = 99;

    schedule(Document* document, std::nullptr_t) : PendingObject(document) {}

    // The code of each column, in column order.
    int32_t numColumns() const { return static_cast<int32_t>(mColumnCodes.size()); }
    // -1 for a column the schedule does not have.
    int32_t getColumnCode(int32_t column) const;
    void setColumnCodes(std::vector<int32_t> codes) { mColumnCodes = std::move(codes); }
    // The name of a custom column code; empty when it has none.
    std::string getCustomColumnName(int32_t code) const;
    void setCustomColumnName(int32_t code, const std::string& name) { mCustomNames[code] = name; }
    // The kind of objects the schedule lists, and its column switches.
    int32_t getScheduleKind() const { return mScheduleKind; }
    void setScheduleKind(int32_t kind) { mScheduleKind = kind; }
    uint32_t getColumnFlags() const { return mColumnFlags; }
    void setColumnFlags(uint32_t flags) { mColumnFlags = flags; }
    // The object labels the schedule lists, in the order added.
    const std::vector<objectLabel>& getLabels() const { return mLabels; }
    void addLabel(const objectLabel& label) { mLabels.push_back(label); }
    // Set when an object it lists changed since it last refreshed.
    bool isOutOfDate() const { return mOutOfDate; }
    void setOutOfDate(bool outOfDate) { mOutOfDate = outOfDate; }

private:
    std::vector<int32_t> mColumnCodes;
    std::map<int32_t, std::string> mCustomNames;
    int32_t mScheduleKind = 0;
    uint32_t mColumnFlags = 0;
    std::vector<objectLabel> mLabels;
    bool mOutOfDate = false;
};
