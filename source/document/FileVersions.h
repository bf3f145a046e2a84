#pragma once
// Stream versions at which stored layouts changed. Readers compare the stream's
// version with these; writers always write kVersionNewest.
#include <cstdint>

constexpr int32_t kVersionGeometryUnpadded = 300;      // points and vectors lost the 4 bytes before their first value
constexpr int32_t kVersionTransformUnpadded = 300;     // transforms lost the padding after their matrix; transform3 carries its object part
constexpr int32_t kVersionObjectUnpadded = 300;        // plan objects lost the 4 bytes before their own data
constexpr int32_t kVersionDeviceSizeDoubles = 315;     // view transforms store their device size and rectangle as doubles
constexpr int32_t kVersionRealsAsDoubles = 900;        // arrays of reals (transform3 matrices and scales) are doubles, not floats
constexpr int32_t kVersionVectorUnpadded = 916;        // vectors lost the 2 bytes after their length
constexpr int32_t kVersionActivitySessionsRead = 925;  // activity sessions are stored
constexpr int32_t kVersionPlanInfoSessions = 942;      // plan information carries its session list
constexpr int32_t kVersionTaggedObjectMarker = 943;    // framed tagged objects start with the marker 0xABCD
constexpr int32_t kVersionSessionCountTwice = 958;     // the session count is written twice
constexpr int32_t kVersionLengthWords = 972;           // framed tagged objects on files carry a length word
constexpr int32_t kVersionColorThreeBytes = 1028;      // colours lost the byte after their three channels
constexpr int32_t kVersionSessionActiveFlag = 1050;    // a session stores its active flag
constexpr int32_t kVersionDevTransUnpadded = 1098;     // devTrans lost the 8 bytes after its genTrans part
constexpr int32_t kVersionTransformFlagsMoved = 1262;  // devTrans flags follow the genTrans part; transform3 lost its 2 trailing bytes
constexpr int32_t kVersionLengthFormatNotation = 1450;    // length formats store fixed notation, leading and trailing zeros and the unit switch
constexpr int32_t kVersionLengthFormatGrouping = 1452;    // length formats store digit grouping
constexpr int32_t kVersionLengthFormatGroupSeparator = 1454; // length formats store the group separator
constexpr int32_t kVersionLengthFormatDenominator = 1459; // length formats store fraction reduction and the denominator switch
constexpr int32_t kVersionLengthFormatBestDenominator = 1479; // length formats store the exact-denominator switch
constexpr int32_t kVersionLengthFormatDash = 1535;        // length formats store the dash between feet and inches
constexpr int32_t kVersionNewest = 1537;               // the layout every writer writes
