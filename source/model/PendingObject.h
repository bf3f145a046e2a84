#pragma once
// The shared part of plan object classes whose own data this program cannot
// read yet: the class exists under its name, with its base, its constructor
// and its type numbers, so that the object factory can build it and tagged
// streams stay readable, and it grows in place once its subsystem is built.
//
// Such a class must never misread a stream:
//  - reading a record that carries a length (file streams of version 972 and
//    later) with data in it (written by a program that knows the class) tells
//    the user once per class and stream that objects of this kind are left
//    out, and throws PendingRecordSkipped; the tagged reader then steps to the
//    end of the record, and the object after it reads correctly;
//  - a record without data (written by this program) reads nothing;
//  - on streams without lengths (undo snapshots, older versions) there is no
//    way to step over unknown data, and the class reads nothing: those streams
//    are only read back by the program that wrote them, which wrote nothing.
// Such a class writes nothing of its own.
#include <cstdint>

#include "model/TypedObject.h"

class baseIOStream;

namespace pending {

// Tells the user once per class and stream that data of the class was left
// out.
void noteLeftOut(baseIOStream& stream, const char* className, int16_t type);
// The read of a class that cannot read its data yet (see above).
void readRecord(baseIOStream& stream, const char* className, int16_t type);

} // namespace pending

// Derived: the class itself; Name: its name; Which and RecordType: its kind
// and the number it is written with; Base: its base class.
template <class Derived, typed::ClassName Name, int16_t Which, int16_t RecordType = Which, class Base = lobject>
class PendingObject : public TypedObject<Derived, Name, Which, RecordType, Base> {
    using Typed = TypedObject<Derived, Name, Which, RecordType, Base>;

public:
    using Typed::Typed;

    baseIOStream& read(baseIOStream& stream) override
    {
        pending::readRecord(stream, Typed::kClassName, RecordType);
        return stream;
    }
    baseIOStream& write(baseIOStream& stream) override { return stream; }
};
