// The callouts of the oldest designs' floors.
#include "document/LegacyCalloutRecords.h"

#include <memory>

#include "cad/picture.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "text/callout.h"
#include "text/specCallout.h"

// Picks the class to build from the record type, reads it and adds it to the floor's picture. A
// type other than 27 or 67 gives null before anything is read, and a failed read frees the callout
// before the floor holds it.
calloutBase* readLegacyCalloutRecord(pictIO& file, plan& floor, int16_t type)
{
    std::unique_ptr<calloutBase> made;
    if (type == kLegacyCalloutRecord) {
        made = std::make_unique<callout>(floor.getDocument(), &floor);
    } else if (type == kLegacyValueCalloutRecord) {
        made = std::make_unique<specCallout>(floor.getDocument(), &floor);
    } else {
        return nullptr;
    }
    if (!file.readObject(*made)) {
        return nullptr;
    }
    calloutBase* kept = made.release();
    floor.getPicture().addObject(kept);
    return kept;
}
