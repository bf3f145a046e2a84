/*
 * Ties an object to the schedule that listed it by identity and not by pointer, and looks the
 * identity up through the document's ID manager at each request. When it is empty or no longer
 * found, the default schedule at the given index stands in. Only the number goes through the
 * stream.
 */
#include "text/ScheduleRef.h"

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "text/objectLabel.h"
#include "text/schedule.h"

void ScheduleRef::setSchedule(const schedule* table)
{
    mSchedule = table != nullptr && table->hasManager() ? table->getID() : simpleID::none();
}

void ScheduleRef::read(baseIOStream& stream)
{
    mNumber = stream.readInt32();
    // The string has to be consumed although it is dropped, or the next read would start inside
    // it.
    if (stream.getVersion() <= kVersionScheduleRefNamed) {
        (void)stream.readString();
    }
    mHasNumber = mNumber != -1;
}

void ScheduleRef::write(baseIOStream& stream) const
{
    stream.writeInt32(mNumber);
}

std::shared_ptr<schedule> ScheduleRef::findSchedule(Document* document, int defaultIndex) const
{
    if (document == nullptr) {
        return {};
    }
    if (!mSchedule.isNone()) {
        if (std::shared_ptr<schedule> found = document->getIDManager().findObject<schedule>(mSchedule)) {
            return found;
        }
    }
    genPlanInfo* info = document->getGenInfo();
    if (info == nullptr) {
        return {};
    }
    schedule* fallback = info->getDefaultSchedule(defaultIndex);
    if (fallback == nullptr || !fallback->hasManager()) {
        return {};
    }
    // The lookup by identity turns the raw pointer into a shared one for the caller.
    return document->getIDManager().findObject<schedule>(fallback->getID());
}

const objectLabel& ScheduleRef::getObjectLabel(Document* document, int defaultIndex) const
{
    static const objectLabel plain;
    if (const std::shared_ptr<schedule> found = findSchedule(document, defaultIndex)) {
        // The schedule outlives the call: its plan or the document's
        // defaults own it.
        return found->getLabelSettings();
    }
    return plain;
}
