#include "shape/MoldingSymbol.h"

#include <memory>

#include "document/baseIOStream.h"
#include "model/TaggedObjectStream.h"
#include "symbols/baseSymbol.h"

MoldingSymbol::MoldingSymbol(const MoldingSymbol& other)
    : TypedObject(other), MoldingGeometry(other),
      mSymbol(other.mSymbol != nullptr ? dynamic_cast<baseSymbol*>(other.mSymbol->clone()) : nullptr)
{
}

MoldingSymbol::~MoldingSymbol() { delete mSymbol; }

double MoldingSymbol::getWidth() const { return mSymbol != nullptr ? mSymbol->getDimension(0) : 1.0; }

double MoldingSymbol::getHeight() const { return mSymbol != nullptr ? mSymbol->getDimension(2) : 1.0; }

std::string MoldingSymbol::getProfileName() const { return mSymbol != nullptr ? mSymbol->getSymbolName() : std::string(); }

baseIOStream& MoldingSymbol::read(baseIOStream& stream)
{
    // Earlier builds of this program wrote no data for molding symbols.
    if (isEmptyMoldingRecord(stream)) {
        return stream;
    }
    std::unique_ptr<baseSymbol> symbol;
    if (stream.readBool()) {
        symbol.reset(readTypedObject<baseSymbol>(stream));
    }
    delete mSymbol;
    mSymbol = symbol.release();
    return stream;
}

baseIOStream& MoldingSymbol::write(baseIOStream& stream)
{
    stream.writeBool(mSymbol != nullptr);
    if (mSymbol != nullptr) {
        mSymbol->writeObject(stream);
    }
    return stream;
}
