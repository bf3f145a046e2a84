// The sizing defaults a cabinet takes from its plan, and its member objects.
#include <algorithm>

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
    legacy_objList<moldingObject> list;
    if (!stream.hasRecordLength()) {
        // Look at the head first: nothing is read into moldings that would
        // step over nothing.
        const uint64_t start = stream.tell();
        legacy_objList<moldingObject> head;
        lobject& part = head;
        part.lobject::read(stream);
        const legacy_list::Head marks = legacy_list::readHead(stream);
        if (std::find(marks.used.begin(), marks.used.end(), true) != marks.used.end() &&
            legacy_list::bodiesFollow(stream)) {
            throw baseIOStream::exception(baseIOStream::kBadData,
                                          "The moldings of a cabinet of this file version cannot be read yet.");
        }
        stream.seek(start);
    }
    list.read(stream);
    for (int32_t slot = 0; slot < list.getFilledSlotRange(); ++slot) {
        if (moldingObject* molding = list.takeAt(slot)) {
            members.setAt(slot, molding);
        }
    }
}
