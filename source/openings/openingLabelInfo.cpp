/*
 * Both accessors reach the flag word through owningOpening, which downcasts this record to its
 * enclosing opening.
 */
#include "openings/openingLabelInfo.h"

#include "error/MessagingSystem.h"
#include "openings/opening.h"

const opening* openingLabelInfo::owningOpening() const
{
    // Also null while the opening's base classes are still being constructed or destroyed.
    const opening* thisOpening = dynamic_cast<const opening*>(this);
    if (thisOpening == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "thisOpening != NULL");
    }
    return thisOpening;
}

bool openingLabelInfo::isShown() const
{
    const opening* thisOpening = owningOpening();
    return thisOpening == nullptr || (thisOpening->getStateFlags() & kLabelHiddenBit) == 0;
}

void openingLabelInfo::setShown(bool shown)
{
    const opening* thisOpening = owningOpening();
    if (thisOpening != nullptr) {
        // Casting const away is sound because setShown itself runs on a non-const object.
        const_cast<opening*>(thisOpening)->setStateFlags(kLabelHiddenBit, !shown);
    }
}
