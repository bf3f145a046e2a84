// The CAD details of the oldest designs' floors.
#include "document/LegacyCadDetailRecord.h"

#include <memory>
#include <string>

#include "cad/CadRecordFile.h"
#include "cad/cadDetail.h"
#include "dimensions/dimenArc.h"
#include "dimensions/dimenLine.h"
#include "document/FileVersions.h"
#include "document/LegacyCalloutRecords.h"
#include "document/LegacyDefaultsRecords.h"
#include "document/LegacyPlanFile.h"
#include "document/LegacyRoomAndDimensionRecords.h"
#include "document/ValueGuard.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "images/BillBoard.h"
#include "text/TextObjLegacy.h"
#include "text/callout.h"
#include "text/specCallout.h"
#include "text/textObj.h"
#include "wall/Wall.h"

namespace {

// "The CAD detail %1% was stored with another floor and has been moved to
// the first floor."
constexpr int kDetailMovedToFirstFloor = 272032210;

// Whether the floor has the wall at the slot.
bool hasWallAt(plan& floor, int32_t slot)
{
    SparsePtrArray<Wall*>& walls = floor.getWalls();
    return slot >= 0 && slot < walls.size() && walls.getAt(slot) != nullptr;
}

// The drawing of the detail, which the records of its drawing objects
// follow: the older and the newer kind of record.
constexpr int16_t kOldDrawingRecord = 86;
constexpr int16_t kDrawingRecord = 98;

// A callout of the detail from its record, null when damaged (told).
std::unique_ptr<lobject> readDetailCallout(pictIO& file, cadDetail& detail, int16_t type)
{
    std::unique_ptr<lobject> made;
    if (type == kLegacyCalloutRecord) {
        made = std::make_unique<callout>(detail.getDocument(), &detail);
    } else {
        made = std::make_unique<specCallout>(detail.getDocument(), &detail);
    }
    if (!file.readObject(*made)) {
        return nullptr;
    }
    return made;
}

} // namespace

void readLegacyCadDetailRecords(pictIO& file, cadDetail& detail)
{
    // The objects read now are the detail's.
    basePlan* const floor = file.getPlan();
    const int32_t version = file.getVersion();
    file.setPlan(&detail);
    const ValueGuard context([&file, floor, version] {
        file.setPlan(floor);
        file.setVersion(version);
    });
    bool found = false;
    for (int16_t type = nextRecordType(file, &found); found; type = nextRecordType(file, &found)) {
        if (type == kLegacyDimensionRecord) {
            auto line = std::make_unique<dimenLine>(detail.getDocument(), nullptr);
            if (file.readObject(*line) && line->getMarks().size() >= 2) {
                line->attachToPlan(&detail);
                detail.getDimensionList().push_back(line.release());
            }
        } else if (type == textObj::kType || type == kLegacyTextWithArrowRecord) {
            if (lobject* text = createLegacyTextRecord(file, type, detail.getDocument())) {
                detail.addAnnotation(text);
            }
        } else if (type == kLegacyCalloutRecord || type == kLegacyValueCalloutRecord) {
            if (std::unique_ptr<lobject> note = readDetailCallout(file, detail, type)) {
                detail.addAnnotation(note.release());
            }
        } else if (type == dimenArc::kType) {
            auto arc = std::make_unique<dimenArc>();
            if (file.readObject(*arc)) {
                detail.addAnnotation(arc.release());
            }
        } else if (type == BillBoard::kType) {
            // A picture of the detail is not kept.
        } else if (type == kOldDrawingRecord || type == kDrawingRecord) {
            // The drawing reads the records of its objects after it; the
            // first record of another kind it met is the floor's.
            file.pushBackRecord();
            if (readPictureRecordFile(detail.getPicture(), file) &&
                file.getVersion() <= kLastVersionOfCadBlockContentRecords) {
                file.pushBackRecord();
            }
            return;
        } else {
            file.pushBackRecord();
            return;
        }
    }
}

cadDetail* readLegacyCadDetailRecord(pictIO& file, plan& floor)
{
    Document* document = file.getDocument() != nullptr ? file.getDocument() : floor.getDocument();
    auto detail = std::make_unique<cadDetail>(document);
    detail->setOwnerPlan(&floor);
    const bool whole = file.readObject(*detail);
    // Up to 484 the detail's drawing, texts and dimensions follow it; a
    // damaged detail's are still taken, so that they do not end up on the
    // floor.
    if (file.getVersion() <= kLastVersionOfCadBlockContentRecords) {
        readLegacyCadDetailRecords(file, *detail);
    }
    if (!whole) {
        return nullptr;
    }
    // A wall's detail stores the negated number of its wall where other
    // details store their kind; one whose wall did not come is let go.
    const int32_t stored = detail->getLink() != 0 ? detail->getLink() : detail->getKind();
    if (stored < 1 && !hasWallAt(floor, -stored)) {
        return nullptr;
    }
    plan* first = document != nullptr ? document->getFloorPlan(1) : nullptr;
    if (first != nullptr && first != &floor && detail->getKind() == cadDetail::kOrdinaryKind) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kDetailMovedToFirstFloor, nullptr, {},
                                    MessageValues{detail->getTypeName()});
        detail->setSourceFloor(first->getFloorNumber());
        cadDetail* moved = detail.release();
        first->addCadDetail(moved);
        return moved;
    }
    // Two details that claim one number, or a number no list can have, come
    // of damage: the detail takes the first free one, so that none is lost
    // or overwritten.
    SparsePtrArray<cadDetail*>& details = floor.getCadDetails();
    const int32_t slot = detail->getNumber();
    cadDetail* kept = detail.release();
    if (slot >= 0 && slot < SparsePtrArray<cadDetail*>::kMaxSlots && details.getAt(slot) == nullptr) {
        floor.setCadDetailAt(slot, kept);
        kept->setOwnerPlan(&floor);
    } else {
        floor.addCadDetail(kept);
    }
    return kept;
}
