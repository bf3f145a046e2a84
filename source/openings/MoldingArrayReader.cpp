/*
 * Loads a molding list from either stored layout, chosen by the stream's version.
 */
#include "openings/MoldingArrayReader.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "shape/moldingObject.h"

void readMoldingArray(baseIOStream& stream, SparsePtrArray<moldingObject*>& array)
{
    if (stream.getVersion() >= kVersionMoldingSparseArray) {
        array.read(stream);
        return;
    }
    const int32_t count = sparse_io::readSlotCount(stream, SparsePtrArray<moldingObject*>::kMaxSlots);
    for (int32_t i = 0; i < count; ++i) {
        lobject* object = sparse_io::readSlotObject(stream);
        if (object == nullptr) {
            continue;
        }
        auto* molding = dynamic_cast<moldingObject*>(object);
        if (molding == nullptr) {
            sparse_io::rejectSlotObject(object);
            continue;
        }
        // Empty and rejected entries leave no gap, because each molding goes to the current end:
        // molding, null, molding fill slots 0 and 1.
        array.setAt(array.size(), molding);
    }
}
