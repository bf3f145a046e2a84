// Texts of old record files: the records that made texts, and the record of
// tab stops that followed a text in the files of some versions.
#include "text/TextObjLegacy.h"

#include <memory>

#include "document/FileVersions.h"
#include "document/LegacyPlanFile.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "error/MessagingSystem.h"
#include "text/arrowObj.h"
#include "text/textObj.h"

// Only a reference is kept, so the text must outlive the helper.
tabStopReadHelper::tabStopReadHelper(textObj& text) : mText(text) {}

// Each stop is set at the index one past the last, so the record adds to the stops already there
// and the caller clears them first. With 7 bytes remaining it reads 3 stops and leaves the odd
// byte unread.
baseIOStream& tabStopReadHelper::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    // Only these versions keep the stops in a record of their own; from the upper bound on,
    // textObj::read takes a counted list out of the text record itself.
    if (v < kVersionTextStopRecords || v >= kVersionTextStopsCounted) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                             "s.getVersion() >= 204 && s.getVersion() < 300");
    }
    const uint64_t count = stream.remaining() / 2;
    for (uint64_t i = 0; i < count; ++i) {
        mText.setTabStop(mText.getTabStopCount(), stream.readInt16());
    }
    return stream;
}

baseIOStream& tabStopReadHelper::write(baseIOStream& stream)
{
    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "false");
    return stream;
}


bool isReadableLegacyTextRecord(int32_t, int16_t type)
{
    return type == kLegacyTextWithArrowRecord || type == textObj::kType;
}

// Projects the leader's nearest point (knee, or tip if straight) onto the baseline and picks one
// of four anchors. With a width of 4, a point 3 along goes to the far end, and one 1 along goes to
// the top or bottom.
Location2 textObj::getArrowAnchor(int arrow, const arrowObj& record) const
{
    const Location2& point = record.isStraight(arrow) ? record.tipAt(arrow) : record.kneeAt(arrow);
    const Location2 centre = getPosition();
    const Vector2 b = baseline();
    const double along = (point.x - centre.x) * b.dx + (point.y - centre.y) * b.dy;
    const double half = getWidth() / 2.0;
    if (along < -half) {
        return Location2(centre.x - b.dx * half, centre.y - b.dy * half);
    }
    if (along > half) {
        return Location2(centre.x + b.dx * half, centre.y + b.dy * half);
    }
    // How far the point lies from the middle down the text.
    const double down = (centre.y - point.y) * b.dx - (centre.x - point.x) * b.dy;
    const Location2 top = getAxis().getStart();
    if (down < getLength() / 2.0) {
        return top;
    }
    const Vector2 d = getAxisDirection(STARTV);
    return Location2(top.x + d.dx * getLength(), top.y + d.dy * getLength());
}

lobject* createLegacyTextRecord(pictIO& file, int16_t type, Document* document)
{
    if (!isReadableLegacyTextRecord(file.getVersion(), type)) {
        return nullptr;
    }
    auto text = std::make_unique<textObj>(document);
    if (type == kLegacyTextWithArrowRecord) {
        // Set before the read, because textObj::read uses this flag to decide whether leader data
        // follows.
        text->setTextFlags(textObj::kLegacyArrow);
    }
    if (!file.readObject(*text)) {
        return nullptr;
    }
    const int32_t v = file.getVersion();
    if (v >= kVersionTextStopRecords && v < kVersionTextStopsCounted) {
        // The stops come in a record of their own after the text; any other
        // record is left for the next reader.
        text->clearTabStops();
        // A type of 0 means there is no record to push back.
        const int16_t next = nextRecordType(file);
        if (next == kTabStopRecord) {
            tabStopReadHelper stops(*text);
            file.readObject(stops);
        } else if (next != 0) {
            file.pushBackRecord();
        }
    }
    // The box is fitted last, once the words and the stops are in place.
    if ((text->getTextFlags() & textObj::kLegacyFit) != 0 && v < kVersionLegacyTextFitted) {
        text->fitLegacyBox(v);
    }
    // The caller takes ownership; the early returns above free the text.
    return text.release();
}
