/*
 * Wraps a fresh null object as the edit copy, never the material.
 */
#include "edit/ManagedMatDesc.h"

#include "edit/EditObjectCopy.h"
#include "model/TaggedObjectStream.h"

EditObjectCopy ManagedMatDesc::makeEditCopy() const
{
    return EditObjectCopy(std::make_shared<nullObject>());
}
