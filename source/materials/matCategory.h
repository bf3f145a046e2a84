#pragma once
// Categories of surface materials: a plan's defaults keep a list of them, and
// each material stores the slot of its category (-1 for none).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "model/lobject.h"

class basePlan;
class pictIO;

class matCategory : public lobject {
public:
    static constexpr int16_t kType = 58;

    matCategory() = default;
    explicit matCategory(std::nullptr_t) {}
    explicit matCategory(const char* name);

    bool accept(BaseVisitor& visitor) const override;
    bool accept(BaseVisitor& visitor) override;

    // With a name: a uint16 length and the characters with a zero byte;
    // without one an int16 0.
    baseIOStream& write(baseIOStream& stream) override;
    // Streams before version 300 hold only a flag; the name then follows in
    // a record of its own (see hasPendingName).
    baseIOStream& read(baseIOStream& stream) override;
    lobject* clone() const override { return new matCategory(*this); }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }

    bool hasName() const { return mName.has_value(); }
    // Empty without a name.
    const std::string& getName() const;
    void setName(std::optional<std::string> name) { mName = std::move(name); }
    // An old stream announced a name that follows in the record file.
    bool hasPendingName() const { return mPendingName; }

    // Reads one category record of an old record file (with the name record
    // that follows in files before version 300) into the plan's category
    // list; null when nothing was added (a damaged record is told by the
    // record reader and adds nothing).
    static matCategory* readRecord(pictIO& file, basePlan* plan);

private:
    std::optional<std::string> mName;
    bool mPendingName = false;
};
