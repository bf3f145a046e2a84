#pragma once
// Texts of old record files (see TextObjLegacy.cpp).
#include <cstdint>

#include "model/lobject.h"

class Document;
class pictIO;
class textObj;

// The record type of a text followed by an old leader record.
constexpr int16_t kLegacyTextWithArrowRecord = 26;
// The record type of the tab stops of the text before it.
constexpr int16_t kTabStopRecord = 240;

// Reads the int16 stops of a tab stop record (the record's size over two)
// into the text it is bound to, after the stops it has. It is never written.
class tabStopReadHelper : public lobject {
public:
    explicit tabStopReadHelper(textObj& text);
    int16_t which() const override { return kTabStopRecord; }
    int16_t getRecordType() const override { return kTabStopRecord; }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    textObj& mText;
};

// Whether this program reads a text record of the type (25, or 26 for a
// text followed by an old leader record); every version is read.
bool isReadableLegacyTextRecord(int32_t version, int16_t type);
// The text of a text record of an old record file (types 25 and 26), its
// tab stop record read where one follows; null for other types and for a
// damaged record (the record reader reports it).
lobject* createLegacyTextRecord(pictIO& file, int16_t type, Document* document);
