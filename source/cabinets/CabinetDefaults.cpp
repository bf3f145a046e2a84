// The sizing defaults a cabinet takes from its plan, and its member objects.
#include "cabinets/CabinetMembers.h"
#include "cabinets/cabinet.h"
#include "cabinets/defCabData.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/legacy_objList.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "shape/moldingObject.h"

namespace {

// The default object that holds the plan's cabinet defaults record.
constexpr int kCabinetDataDefaultKind = 25;

} // namespace

defCabData* genPlanInfo::getDefaultCabinetData()
{
    lobject* object = getDefault(kCabinetDataDefaultKind);
    auto* data = dynamic_cast<defCabData*>(object);
    if (data == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "tobj");
    }
    return data;
}

defCabData* cabinet::getDefaultCabinetData() const
{
    if (mPlan == nullptr) {
        return nullptr;
    }
    genPlanInfo* info = mPlan->getGenInfo();
    return info != nullptr ? info->getDefaultCabinetData() : nullptr;
}

bool cabinet::snapsWidth() const
{
    if (which() != kType || mKind > kWall || hasOption(kFiller)) {
        return false;
    }
    const defCabData* data = getDefaultCabinetData();
    return data != nullptr && data->snapsWidths() && data->getWidthIncrement() > 0;
}

double cabinet::getWidthIncrement() const
{
    const defCabData* data = getDefaultCabinetData();
    return data != nullptr ? data->getWidthIncrement() * gFineIncrement : 0.0;
}

double cabinet::getSizeIncrement() const
{
    const defCabData* data = getDefaultCabinetData();
    return data != nullptr ? data->getSizeIncrement() * gFineIncrement : gFineIncrement;
}

int32_t cabinet::getMemberCount() const
{
    return mSubObjects != nullptr ? mSubObjects->countObjects() : 0;
}

void readLegacyMemberList(baseIOStream& stream, SparsePtrArray<lobject*>& members)
{
    // The list reads its moldings in slot order; one that fails leaves no
    // molding of the list behind and passes the error on, so the cabinet is
    // refused whole rather than kept with part of its moldings.
    legacy_objList<moldingObject> list;
    list.read(stream);
    takeLegacyMoldings(list, members);
}

void takeLegacyMoldings(legacy_objList<moldingObject>& list, SparsePtrArray<lobject*>& members)
{
    for (int32_t slot = 0; slot < list.getFilledSlotRange(); ++slot) {
        if (moldingObject* molding = list.takeAt(slot)) {
            members.setAt(slot, molding);
        }
    }
}
