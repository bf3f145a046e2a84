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
constexpr int32_t kVersion3DDoubles = 1414;            // 3D vectors and the points of 3D segments are doubles, not floats
constexpr int32_t kVersionLengthFormatNotation = 1450;    // length formats store fixed notation, leading and trailing zeros and the unit switch
constexpr int32_t kVersionLengthFormatGrouping = 1452;    // length formats store digit grouping
constexpr int32_t kVersionLengthFormatGroupSeparator = 1454; // length formats store the group separator
constexpr int32_t kVersionLengthFormatDenominator = 1459; // length formats store fraction reduction and the denominator switch
constexpr int32_t kVersionLengthFormatBestDenominator = 1479; // length formats store the exact-denominator switch
constexpr int32_t kVersionLengthFormatDash = 1535;        // length formats store the dash between feet and inches
constexpr int32_t kVersionLayerMapB = 153;             // plans renumbered their layers a second time (legacyLayerMapB)
constexpr int32_t kVersionLayer14Kept = 173;           // old layer tables keep layer 14's own display and lock
constexpr int32_t kVersionLayerMapC = 187;             // plans renumbered their layers a third time (legacyLayerMapC)
constexpr int32_t kVersionLayerNumbersCurrent = 215;   // plans store today's layer numbers, and old layer tables keep layer 4's display
constexpr int32_t kVersionLayerSpecUnpadded = 300;     // layer specs lost the 4 bytes before their colour
constexpr int32_t kVersionLegacyLayerStrings = 300;    // layer records store names as counted strings and the old layer table a 4-byte count
constexpr int32_t kVersionLayerNamesStored = 306;      // layer specs and sets store their names as counted strings
constexpr int32_t kVersionLayerColorStored = 332;      // layer specs store their colour instead of a palette index
constexpr int32_t kVersionLayerGroupsInPlan = 485;     // layer groups are stored in the plan instead of records 77, 231 and 232
constexpr int32_t kVersionLayerIdTwoBytes = 900;       // layer ids in objects, layer weights and layer styles take 2 bytes
constexpr int32_t kVersionLegacyLayerCountsWide = 961; // layer sets store their two layer counts in 4 bytes
constexpr int32_t kVersionLayerIdFourBytes = 965;      // layer ids in objects take 4 bytes
constexpr int32_t kVersionLayerIdNoDefault255 = 967;   // layer id 255 no longer stands for the type's default layer
constexpr int32_t kVersionLayerCountStored = 969;      // layer sets store how many drawing layers they hold
constexpr int32_t kVersionLayerSpecCompact = 970;      // layer specs lost the 3 bytes after their first flag byte
constexpr int32_t kVersionLayerSpecList = 971;         // layer sets store a counted list of layer ids and specs
constexpr int32_t kVersionLayerNamesAsGiven = 975;     // layer names are stored as given, older ones are cleaned when read
constexpr int32_t kVersionLayerFlagsB = 978;           // layer specs store a second flag byte (3D display and materials)
constexpr int32_t kVersionLayerWeightStyleExact = 1031; // layer weight 0 and style 255 are stored as meant
constexpr int32_t kVersionLayerNoReferenceMark = 1248; // layer specs no longer store the reference-display mark
constexpr int32_t kVersionLayerFlagsBMaterials = 1272; // the second flag byte of layer specs holds only the materials mark
constexpr int32_t kVersionNewest = 1537;               // the layout every writer writes
