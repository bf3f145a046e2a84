#pragma once
// A link to another object that belongs to this object alone: a copy of the
// holder starts without it, and an assignment keeps the holder's own.
template <class T>
struct UncopiedPointer {
    T* pointer = nullptr;
    UncopiedPointer() = default;
    UncopiedPointer(const UncopiedPointer&) {}
    UncopiedPointer& operator=(const UncopiedPointer&) { return *this; }
};
