#pragma once
// The number by which a managed object is known inside its document. The value
// is the low 31 bits; bit 31 marks an id handed out since the manager's last
// commit. The id "none" has every bit set and never loses its top bit.
#include <compare>
#include <cstdint>

class simpleID {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr uint32_t kNewFlag = 0x80000000u;

    constexpr simpleID() = default;
    constexpr explicit simpleID(uint32_t raw) : mRaw(raw) {}

    static constexpr simpleID none() { return simpleID(); }

    // The stored bits, flag included.
    constexpr uint32_t raw() const { return mRaw; }
    // The value without the new-id flag; none stays none.
    constexpr uint32_t value() const { return mRaw == kNone ? kNone : (mRaw & ~kNewFlag); }

    constexpr bool isNone() const { return mRaw == kNone; }
    constexpr bool isNew() const { return mRaw != kNone && (mRaw & kNewFlag) != 0; }

    constexpr simpleID withoutFlag() const { return simpleID(value()); }
    constexpr simpleID withFlag() const { return isNone() ? *this : simpleID(mRaw | kNewFlag); }

    constexpr bool equalNoFlags(simpleID other) const { return value() == other.value(); }

    // Ids compare by value without the flag, unsigned, so none sorts last.
    friend constexpr bool operator==(simpleID a, simpleID b) { return a.equalNoFlags(b); }
    friend constexpr std::strong_ordering operator<=>(simpleID a, simpleID b)
    {
        return a.value() <=> b.value();
    }

private:
    uint32_t mRaw = kNone;
};
