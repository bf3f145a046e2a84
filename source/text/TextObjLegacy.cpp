// Texts of old record files: the records that made texts, and the record of
// tab stops that followed a text in the files of some versions.
#include "text/TextObjLegacy.h"

#include <memory>

#include "document/FileVersions.h"
#include "document/LegacyPlanFile.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "error/MessagingSystem.h"
#include "text/textObj.h"

tabStopReadHelper::tabStopReadHelper(textObj& text) : mText(text) {}

baseIOStream& tabStopReadHelper::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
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


bool isReadableLegacyTextRecord(int32_t version, int16_t type)
{
    if (type == kLegacyTextWithArrowRecord) {
        return version >= kVersionTextArrowGone;
    }
    return type == textObj::kType && (version < kVersionTextArrowRecord || version >= kVersionTextArrowGone);
}

lobject* createLegacyTextRecord(pictIO& file, int16_t type, Document* document)
{
    if (!isReadableLegacyTextRecord(file.getVersion(), type)) {
        return nullptr;
    }
    auto text = std::make_unique<textObj>(document);
    if (type == kLegacyTextWithArrowRecord) {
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
        const int16_t next = nextRecordType(file);
        if (next == kTabStopRecord) {
            tabStopReadHelper stops(*text);
            file.readObject(stops);
        } else if (next != 0) {
            file.pushBackRecord();
        }
    }
    if ((text->getTextFlags() & textObj::kLegacyFit) != 0 && v < kVersionLegacyTextFitted) {
        text->fitLegacyBox(v);
    }
    return text.release();
}
