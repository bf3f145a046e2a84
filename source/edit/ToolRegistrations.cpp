// The start-up registrations of the placing, view and one-shot tools whose
// behaviours are made by the behaviour factory: command, behaviour code,
// creation cursor. The line and rectangle tools register beside their
// behaviours.
#include <array>

#include "edit/ToolRegistration.h"
#include "shell/CommandIds.h"

namespace {

// The behaviour code shared by the entries of the first table. A code in these tables must not be
// 0, because lookupBehaviorCode answers 0 for an unregistered command and newEditForMode then
// makes no edit.
constexpr int32_t kClickCreate = 112;
// Kept apart from the code above so that the two groups of commands look up different behaviours.
constexpr int32_t kClickCreateNoFeedback = 113;
// The same value that lookupCreationCursor falls back to, so for that lookup an entry with it acts
// like a command without a cursor. The registry still holds it as a real entry:
// getCommandRegistration reports 42 for the cursor, not an absent one.
constexpr int32_t kCross = kCrossHairCursor;

// The table works through its constructors: each element registers itself while the program's
// static objects are initialised, and the array is not read afterwards in this file. The first
// element makes lookupBehaviorCode(877) answer 112 and lookupCreationCursor(877) answer 31.
// Elements register in list order and the tables from top to bottom, so a command entered twice
// keeps its last entry; against a table in another source file the order is not fixed. The file
// exports no symbol, so a link from a static library has to be told to keep it.
const std::array kClickPlacement{
    ToolRegistration{877, kClickCreate, 31},   ToolRegistration{458, kClickCreate, 18},
    ToolRegistration{878, kClickCreate, 32},   ToolRegistration{552, kClickCreate, 29},
    ToolRegistration{879, kClickCreate, 33},   ToolRegistration{20129, kClickCreate, 62},
    ToolRegistration{526, kClickCreate, kCross}, ToolRegistration{335, kClickCreate, kCross},
    ToolRegistration{20051, kClickCreate, kCross}, ToolRegistration{336, kClickCreate, kCross},
    ToolRegistration{337, kClickCreate, kCross}, ToolRegistration{338, kClickCreate, kCross},
    ToolRegistration{339, kClickCreate, kCross}, ToolRegistration{525, kClickCreate, kCross},
    ToolRegistration{340, kClickCreate, kCross}, ToolRegistration{341, kClickCreate, kCross},
    ToolRegistration{522, kClickCreate, kCross}, ToolRegistration{355, kClickCreate, kCross},
    ToolRegistration{457, kClickCreate, 45},   ToolRegistration{476, kClickCreate, 45},
    ToolRegistration{462, kClickCreate, 50},   ToolRegistration{463, kClickCreate, 51},
    ToolRegistration{464, kClickCreate, 52},   ToolRegistration{465, kClickCreate, 53},
    ToolRegistration{470, kClickCreate, 22},   ToolRegistration{23481, kClickCreate, 24},
    ToolRegistration{466, kClickCreate, 24},   ToolRegistration{467, kClickCreate, 61},
    ToolRegistration{356, kClickCreate, kCross}, ToolRegistration{357, kClickCreate, kCross},
    ToolRegistration{837, kClickCreate, kCross},
    ToolRegistration{kCommandBaseCabinet, kClickCreate, kCross},
    ToolRegistration{kCommandWallCabinet, kClickCreate, kCross},
    ToolRegistration{kCommandFullHeightCabinet, kClickCreate, kCross},
};

// Entries differ from those above in the behaviour code, not in how they register: 597 gets code
// 113 with cursor 34, and 342 gets code 113 with the cross-hair, 42. Moving a command between the
// two tables therefore changes its behaviour and leaves its cursor alone, provided the constant is
// changed with it.
const std::array kClickPlacementWithoutPreview{
    ToolRegistration{597, kClickCreateNoFeedback, 34},     ToolRegistration{455, kClickCreateNoFeedback, 17},
    ToolRegistration{342, kClickCreateNoFeedback, kCross}, ToolRegistration{343, kClickCreateNoFeedback, kCross},
    ToolRegistration{344, kClickCreateNoFeedback, kCross}, ToolRegistration{20222, kClickCreateNoFeedback, kCross},
    ToolRegistration{544, kClickCreateNoFeedback, 48},     ToolRegistration{545, kClickCreateNoFeedback, 49},
    ToolRegistration{503, kClickCreateNoFeedback, 47},     ToolRegistration{299, kClickCreateNoFeedback, kCross},
};

// Creation and view tools with behaviours of their own.
const std::array kCreationAndViewTools{
    ToolRegistration{834, 93, kCross},  ToolRegistration{20220, 95, 23}, ToolRegistration{107, 95, 23},
    ToolRegistration{563, 107, 23},     ToolRegistration{401, 109, 13},  ToolRegistration{646, 110, kCross},
    ToolRegistration{225, 105, 14},     ToolRegistration{431, 106, 14},  ToolRegistration{20037, 115, 39},
    ToolRegistration{874, 78, 30},      ToolRegistration{20196, 69, 20}, ToolRegistration{20043, 72, 65},
    ToolRegistration{23456, 73, 65},    ToolRegistration{20237, 114, kCross},
    // The material painter and the eyedropper of 3D views.
    ToolRegistration{23478, 88, kCross}, ToolRegistration{20041, 214, kCross},
};

// One-shot commands: they act when chosen.
const std::array kOneShotCommands{
    ToolRegistration{20011, 253, kCross}, ToolRegistration{20050, 227, kCross},
    ToolRegistration{20216, 228, kCross}, ToolRegistration{20077, 229, kCross},
    ToolRegistration{498, 252, kCross},   ToolRegistration{23454, 213, kCross},
    ToolRegistration{321, 215, kCross},   ToolRegistration{23441, 216, kCross},
    ToolRegistration{23442, 217, kCross}, ToolRegistration{23443, 218, kCross},
    ToolRegistration{23444, 219, kCross}, ToolRegistration{23479, 220, kCross},
    ToolRegistration{831, 204, kCross},   ToolRegistration{830, 205, kCross},
    ToolRegistration{833, 206, kCross},   ToolRegistration{23464, 207, kCross},
    ToolRegistration{511, kCommandEditDefaults, kCross},   ToolRegistration{513, kCommandEditDefaults, kCross},
    ToolRegistration{446, kCommandEditDefaults, kCross},   ToolRegistration{579, kCommandEditDefaults, kCross},
    ToolRegistration{512, kCommandEditDefaults, kCross},   ToolRegistration{515, kCommandEditDefaults, kCross},
    ToolRegistration{585, kCommandEditDefaults, kCross},   ToolRegistration{838, kCommandEditDefaults, kCross},
    ToolRegistration{20238, kCommandEditDefaults, kCross}, ToolRegistration{20153, kCommandEditDefaults, kCross},
    ToolRegistration{20085, kCommandEditDefaults, kCross}, ToolRegistration{426, kCommandEditDefaults, kCross},
    ToolRegistration{20021, kCommandEditDefaults, kCross},
};

} // namespace
