#pragma once
// The stream error of a record that was stepped over because its class cannot
// read it yet (see PendingObject.h). The tagged reader moves to the end of the
// record without reporting a length mismatch; other catchers see a bad-data
// error.
#include "document/baseIOStream.h"

class PendingRecordSkipped : public baseIOStream::exception {
public:
    explicit PendingRecordSkipped(const char* className);
};
