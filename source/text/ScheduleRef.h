#pragma once
// What a listed object keeps of the schedule that lists it: its number in
// that schedule, stored with the object so that numbers stay stable from
// one rebuild to the next, and, at run time only, which schedule listed it
// last. Until a schedule has listed the object, its label settings come
// from the document's default schedule of its kind.
#include <cstdint>
#include <memory>

#include "model/simpleID.h"

class Document;
class baseIOStream;
class objectLabel;
class schedule;

class ScheduleRef {
public:
    ScheduleRef() = default;

    // The 0-based number (tables show it plus one); -1 for none.
    int32_t getID() const { return mNumber; }
    void setID(int32_t number)
    {
        mNumber = number;
        mHasNumber = number != -1;
    }
    bool hasNumber() const { return mHasNumber; }
    // Set while the holder's label must be worked out again; the holder's
    // update clears it.
    bool isChanged() const { return mChanged; }
    void setChanged(bool changed) { mChanged = changed; }
    // The schedule that listed the object last (none: no schedule).
    void setSchedule(const schedule* table);
    simpleID getScheduleIdentity() const { return mSchedule; }

    // The number as int32; streams of version 604 and older follow it with
    // a string, which is read and dropped. The schedule stays as it was.
    void read(baseIOStream& stream);
    // The number as four bytes, at the holder's place in its own layout.
    void write(baseIOStream& stream) const;

    // The schedule that listed the object, else the document's default
    // schedule at the default-object index; none without a document.
    std::shared_ptr<schedule> findSchedule(Document* document, int defaultIndex) const;
    // The label settings of that schedule; a shared plain label when there
    // is none.
    const objectLabel& getObjectLabel(Document* document, int defaultIndex) const;

private:
    int32_t mNumber = -1;
    simpleID mSchedule;
    bool mHasNumber = false;
    bool mChanged = false;
};
