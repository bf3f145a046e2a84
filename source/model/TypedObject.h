#pragma once
// The shared part of plan object classes that need nothing of their own for
// their kind: the class name, both visitor accepts that go on to the base,
// the kind number and the number the object is written with. The class
// itself reads and writes its data.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "model/lobject.h"

namespace typed {

// A class name as a template argument.
template <size_t N>
struct ClassName {
    constexpr ClassName(const char (&text)[N]) { std::copy_n(text, N, value); }
    char value[N];
};

} // namespace typed

// Derived: the class itself; Name: its name; Which and RecordType: its kind
// and the number it is written with; Base: its base class.
template <class Derived, typed::ClassName Name, int16_t Which, int16_t RecordType = Which, class Base = lobject>
class TypedObject : public Base {
public:
    using Base::Base;

    static constexpr const char* kClassName = Name.value;

    bool accept(BaseVisitor& visitor) const override
    {
        return visiting::acceptAs<Derived, Base>(static_cast<const Derived&>(*this), visitor);
    }
    bool accept(BaseVisitor& visitor) override
    {
        return visiting::acceptAs<Derived, Base>(static_cast<Derived&>(*this), visitor);
    }

    int16_t which() const override { return Which; }
    int16_t getRecordType() const override { return RecordType; }
};
