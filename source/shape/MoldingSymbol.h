#pragma once
// Molding symbols: a library symbol swept along an object as its molding.
#include <string>

#include "model/TypedObject.h"
#include "shape/MoldingGeometry.h"

class baseSymbol;

class MoldingSymbol : public TypedObject<MoldingSymbol, "MoldingSymbol", 126>, public MoldingGeometry {
public:
    MoldingSymbol() = default;
    // Copies the symbol (its own clone).
    MoldingSymbol(const MoldingSymbol& other);
    MoldingSymbol& operator=(const MoldingSymbol&) = delete;
    ~MoldingSymbol() override;
    lobject* clone() const override { return new MoldingSymbol(*this); }

    // --- The symbol behind the molding ----------------------------------------------
    // Owned; null for none. A symbol replaced here is let go, not deleted.
    baseSymbol* getSymbol() const { return mSymbol; }
    void setSymbol(baseSymbol* symbol) { mSymbol = symbol; }
    baseSymbol* getMoldingSymbol() const override { return mSymbol; }
    // The symbol's width and height (dimensions 0 and 2); 1 without a symbol.
    double getWidth() const override;
    double getHeight() const override;
    // The symbol's name; empty without a symbol. Not stored with the
    // cross-section.
    std::string getProfileName() const;
    std::string getName() const override { return getProfileName(); }

    const ManufacturerRef* getManufacturerRef() const override { return getGeometryManufacturer(); }
    void setManufacturerRef(int32_t manufacturerId) override { setGeometryManufacturer(manufacturerId); }

    // A presence byte, then the symbol as a tagged object.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    baseSymbol* mSymbol = nullptr;
};
