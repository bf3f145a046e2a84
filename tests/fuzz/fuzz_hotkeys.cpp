// The hot-key file "UserHotkeys.xml" (readUserHotkeys, validated against the
// program's own schema) and the keystroke texts of its commands
// (parseKeystroke), as loading the hot keys reads them.
//
// Input: the file.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/UserHotkeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::tempPath("UserHotkeys.xml");
    fuzz::writeFile(path, data, size);
    std::vector<UserHotkeyCommand> commands;
    try {
        commands = readUserHotkeys(path);
    } catch (const std::exception&) {
        return 0;
    }
    for (const UserHotkeyCommand& command : commands) {
        try {
            parseKeystroke(command.keyCodes);
        } catch (const std::exception&) {
        }
    }
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    seeds.add("UserHotkeys.xml", fuzz::readFileBytes(std::string(OLVARO_SOURCE_DATA_DIR) + "/Hotkeys/UserHotkeys.xml"));
}
