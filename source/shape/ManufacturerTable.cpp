#include "shape/ManufacturerTable.h"

ManufacturerTable& ManufacturerTable::instance()
{
    static ManufacturerTable table;
    return table;
}

const ManufacturerRecord& ManufacturerTable::getRecord(int32_t id) const
{
    static const ManufacturerRecord empty;
    const auto found = mRecords.find(id);
    return found == mRecords.end() ? empty : found->second;
}
