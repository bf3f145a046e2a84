#pragma once
// The material table of a document's plan defaults: the position of an entry
// is its material number. An empty entry or one holding a vacant material is
// free; entries below kFirstReusable are never given to new materials.
#include <cstdint>
#include <memory>
#include <vector>

class baseIOStream;
class matDesc;

class materialTable {
public:
    static constexpr int16_t kNone = static_cast<int16_t>(0x8000);
    static constexpr int32_t kFirstReusable = 43;

    // The number of the first entry that is neither free nor different from
    // the material; kNone without one.
    int16_t find(const matDesc& material) const;
    // The entry of a number; empty for numbers with bit 15 set and beyond
    // the table.
    std::shared_ptr<matDesc> get(int16_t number) const;
    matDesc* getPtr(int16_t number) const { return get(number).get(); }
    // The number of the entry holding this very material (not vacant); kNone
    // without one.
    int16_t indexOf(const std::shared_ptr<matDesc>& material) const;
    // Places the material (refused when null): with reuse in the first free
    // entry from kFirstReusable on, else (or without a free one) at the end.
    // The material's number becomes its position. A table that reached the
    // largest 16-bit number refuses further materials.
    bool add(std::shared_ptr<matDesc> material, bool reuse);
    // Replaces the entry of a number of 0 or more, growing the table; the
    // material's own number stays as it is.
    void set(int16_t number, std::shared_ptr<matDesc> material);
    // Takes copies of the other's materials: the two share none.
    void assign(const materialTable& other);

    int32_t size() const { return static_cast<int32_t>(mEntries.size()); }
    void clear() { mEntries.clear(); }

    // An int32 count, then per entry a presence byte and the material as a
    // tagged object.
    void write(baseIOStream& stream) const;
    // A damaged count is refused before anything is allocated; an entry that
    // is not a material stays empty.
    void read(baseIOStream& stream);

private:
    static bool isFree(const matDesc* material);

    std::vector<std::shared_ptr<matDesc>> mEntries;
};
