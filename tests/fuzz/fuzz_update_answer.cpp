// The web server's answers to the update check: the page body that may name
// a new program (isUpdateAnswer) and the meta refresh a page may send the
// browser on with (findMetaRefresh).
//
// Input: the page.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/inetutil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fetch keeps at most this much of a page.
    const size_t kept = size < httpProtocol::kMaxPageBytes ? size : httpProtocol::kMaxPageBytes;
    const std::string page(reinterpret_cast<const char*>(data), kept);
    std::string address;
    isUpdateAnswer(page, &address);
    isUpdateAnswer(page, nullptr);
    std::string url;
    if (findMetaRefresh(page, url)) {
        isSafeHyperlinkTarget(url);
    }
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    seeds.add("new-version", std::string("http://www.example.com/download/olvaro-9.7.exe\r\n"));
    seeds.add("no-update", std::string("none\r\n"));
    seeds.add("refresh", std::string("<html><head><meta http-equiv=\"refresh\" content=\"0; url=http://www.example.com/u\">"
                                     "</head><body></body></html>"));
    seeds.add("query", makeUpdateQuery(false) + "\n" + makeUpdateQuery(true));
}
