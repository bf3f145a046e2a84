// A library item turned into a moulding for trim.
#include "shape/MoldingFromLibrary.h"

#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"

std::unique_ptr<moldingObject> moldingFromLibraryElement(const lobject* object)
{
    if (const auto* molding = dynamic_cast<const moldingObject*>(object)) {
        return std::unique_ptr<moldingObject>(static_cast<moldingObject*>(molding->clone()));
    }
    if (const auto* profile = dynamic_cast<const MoldingProfile*>(object)) {
        return std::make_unique<moldingObject>(profile->clone());
    }
    return nullptr;
}
