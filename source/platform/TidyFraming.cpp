// Tidying the automatic floor and ceiling framing of a plan after the
// joists, rims and beams are laid.
#include <vector>

#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/frameBox.h"

// Deletes floor and ceiling members shorter than 0.9 in, then hands the remaining floor rims and
// joists to joinCollinearMembers. Deck planks and beams are left alone.
void plan::tidyAutoFraming()
{
    using Kind = frameBox::Kind;
    const double shortest = 0.9 * gRoundUnitsPerInch;
    frameBoxList rims;
    frameBoxList joists;
    picture& objects = getPicture();
    SparsePtrArray<lobject*>& list = objects.getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        auto* member = dynamic_cast<frameBox*>(list.getAt(i));
        if (member == nullptr || member->isDeckPlank() || member->isBeam()) {
            continue;
        }
        const bool floor = member->getKind(Kind::isFloor);
        if (!floor && !member->getKind(Kind::isCeiling)) {
            continue;
        }
        if (member->getLength() < shortest) {
            // Short members go before the lists are filled, so neither list holds a pointer to a
            // deleted one.
            objects.deleteObjectAt(i);
            continue;
        }
        // Ceiling members get only the length check.
        if (!floor) {
            continue;
        }
        if (member->getKind(Kind::isRimJoist)) {
            rims.push_back(member);
        } else if (!member->getKind(Kind::isSillPlate)) {
            // Floor members that are neither rims nor sill plates count as joists.
            joists.push_back(member);
        }
    }
    joinCollinearMembers(rims, joists);
}
