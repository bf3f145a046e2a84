#include "shape/ManufacturerTable.h"

#include <stdexcept>
#include <vector>

#include "foundation/SplitText.h"
#include "shell/StringTable.h"
#include "shell/UserQuestions.h"

namespace {

constexpr int kLockedCaption = 6604;
constexpr int kLockedText = 6605;
constexpr int kLockedNote = 6606;
constexpr size_t kRecordFields = 7;

} // namespace

ManufacturerTable& ManufacturerTable::instance()
{
    static ManufacturerTable table;
    table.load();
    return table;
}

void ManufacturerTable::load()
{
    if (mLoaded) {
        return;
    }
    mRecords.clear();
    // The order the records were first added in; the map orders them by id.
    for (const int32_t id : {8403, 8419, 8402, 8420, 8404, 8411, 8405, 8421, 8406, 8407, 8422, 8408, 8409, 8418, 8410}) {
        loadRecord(id);
    }
    for (int32_t id = 8412; id <= 8417; ++id) {
        loadRecord(id);
    }
    for (int32_t id = 8423; id <= kLastBuiltInId; ++id) {
        loadRecord(id);
    }
    mLoaded = true;
}

void ManufacturerTable::loadRecord(int32_t id)
{
    // The fields of this entry only: a short entry does not borrow the next
    // manufacturer's.
    const std::vector<std::string> fields = splitText(loadResourceString(id), ',');
    if (fields.size() < kRecordFields) {
        throw std::out_of_range("manufacturer record " + std::to_string(id) + " has fewer than seven fields");
    }
    ManufacturerRecord record;
    record.name = fields[0];
    record.webAddress = fields[1];
    record.phone = fields[2];
    record.fax = fields[3];
    record.logoBitmap = fields[4];
    record.email = fields[5];
    record.materialLock = fields[6] != "f";
    mRecords[id] = record;
}

const ManufacturerRecord& ManufacturerTable::getRecord(int32_t id) const
{
    static const ManufacturerRecord empty;
    const auto found = mRecords.find(id);
    return found == mRecords.end() ? empty : found->second;
}

void showLockedManufacturerMessage()
{
    const std::string caption = loadResourceString(kLockedCaption);
    showUserWarning(loadResourceString(kLockedText) + loadResourceString(kLockedNote), caption.c_str());
}
