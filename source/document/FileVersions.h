#pragma once
// Stream versions at which stored layouts changed. Readers compare the stream's
// version with these; writers always write kVersionNewest.
#include <cstdint>

constexpr int32_t kVersionGeometryUnpadded = 300;      // points and vectors lost the 4 bytes before their first value
constexpr int32_t kVersionVectorUnpadded = 916;        // vectors lost the 2 bytes after their length
constexpr int32_t kVersionActivitySessionsRead = 925;  // activity sessions are stored
constexpr int32_t kVersionPlanInfoSessions = 942;      // plan information carries its session list
constexpr int32_t kVersionSessionCountTwice = 958;     // the session count is written twice
constexpr int32_t kVersionColorThreeBytes = 1028;      // colours lost the byte after their three channels
constexpr int32_t kVersionSessionActiveFlag = 1050;    // a session stores its active flag
constexpr int32_t kVersionNewest = 1537;               // the layout every writer writes
