#pragma once
// What the cross-section of a molding is, whichever form it takes (a drawn
// profile or a library symbol): its size, its name and the manufacturer it
// comes from. Molding profiles and molding symbols carry this part beside
// their plan-object base.
#include <cstdint>
#include <optional>
#include <string>

#include "shape/ManufacturerTable.h"

class baseIOStream;
class baseSymbol;

class MoldingGeometry {
public:
    MoldingGeometry() = default;
    MoldingGeometry(const MoldingGeometry&) = default;
    MoldingGeometry& operator=(const MoldingGeometry&) = default;
    virtual ~MoldingGeometry() = default;

    // The horizontal and vertical size of the cross-section.
    virtual double getWidth() const = 0;
    virtual double getHeight() const = 0;
    // The name shown in lists (empty by default).
    virtual std::string getName() const { return mName; }
    virtual void setName(const std::string& name) { mName = name; }
    // The library symbol swept as the molding; null for a profile.
    virtual baseSymbol* getMoldingSymbol() const { return nullptr; }

    // The manufacturer reference; null for none.
    const ManufacturerRef* getGeometryManufacturer() const { return mManufacturer ? &*mManufacturer : nullptr; }
    // -1 removes the reference.
    void setGeometryManufacturer(int32_t manufacturerId);

protected:
    // The name (an int32 length, the characters and a NUL), then a presence
    // byte and the manufacturer id.
    void readGeometryPart(baseIOStream& stream);
    void writeGeometryPart(baseIOStream& stream) const;

private:
    std::string mName;
    std::optional<ManufacturerRef> mManufacturer;
};

// Whether the record about to be read is one that earlier builds of this
// program wrote without data: an empty record in a file, or nothing at all
// after the tag of a library element's stored object.
bool isEmptyMoldingRecord(const baseIOStream& stream);
