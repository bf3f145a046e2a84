// The message catalogue ("ERROR.INT"): parsed, then every entry looked up and
// filled with values as a report fills it.
#include <cstdint>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "error/MessageCatalog.h"
#include "error/MessagingSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    MessageCatalog catalogue;
    catalogue.parse(in);
    const MessageValues values{MessageValue(7LL), MessageValue(2.5), MessageValue(std::string("name"))};
    // The codes of the entries read: the catalogue answers them by number, so
    // the numbers that appear in the text are tried.
    std::istringstream scan(std::string(reinterpret_cast<const char*>(data), size));
    std::string word;
    int looked = 0;
    while (scan >> word && looked < 256) {
        char* end = nullptr;
        const long code = std::strtol(word.c_str(), &end, 10);
        if (end != word.c_str() && code > INT_MIN && code < INT_MAX && catalogue.contains(int(code))) {
            formatMessageText(catalogue.text(int(code)), values);
            ++looked;
        }
    }
    // The whole input as one message text too.
    formatMessageText(std::string(reinterpret_cast<const char*>(data), size), values);
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    const std::string shipped = fuzz::readFileText(std::string(OLVARO_SOURCE_DATA_DIR) + "/ERROR.INT");
    seeds.add("ERROR.INT", shipped);
    seeds.add("head", shipped.substr(0, shipped.find('\n', 400) + 1));
}
