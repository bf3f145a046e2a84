#pragma once
// A dynamic cast that remembers the classes it failed for. Whether an object
// converts to another class depends on the object's class alone, and a cast
// that fails walks the whole tree of that class's bases each time: a cast
// asked again and again of objects of a few classes (every object updated,
// every object of a picture sorted) answers a known failure at once.
#include <array>
#include <cstddef>
#include <typeinfo>

template <class To, class From>
To* castUnlessKnownToFail(From* object)
{
    if (object == nullptr) {
        return nullptr;
    }
    // The last classes the cast failed for, in each thread. Equal type
    // records are one class; a class seen under another record is only cast
    // again.
    thread_local std::array<const std::type_info*, 4> failed{};
    thread_local size_t next = 0;
    const std::type_info* type = &typeid(*object);
    for (const std::type_info* known : failed) {
        if (known == type) {
            return nullptr;
        }
    }
    To* result = dynamic_cast<To*>(object);
    if (result == nullptr) {
        failed[next] = type;
        next = (next + 1) % failed.size();
    }
    return result;
}
