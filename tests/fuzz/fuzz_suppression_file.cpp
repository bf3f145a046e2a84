// The file of remembered answers ("Dialogs Suppressed.int"): loaded by a
// store, written back and loaded again; what the second load finds must be
// what the first one found.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "error/MessageKind.h"
#include "error/MessageRecord.h"
#include "error/SuppressionStore.h"

namespace {

MessageRecord keyOf(int code)
{
    return MessageRecord("fuzz", 1, kInformation, code, "text", kButtonsOK, "");
}

// Codes the seeds use and a few more; the answers of these are compared.
constexpr int kCodes[] = {272000002, 272000003, 272000004, 272000006, 1, -5, 0};

std::string folderFor(const char* name)
{
    const std::string folder = fuzz::tempPath(name);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string first = folderFor("suppressed-1");
    static const std::string second = folderFor("suppressed-2");
    fuzz::writeFile(first + "/" + kSuppressionFileName, data, size);
    std::filesystem::remove(second + "/" + kSuppressionFileName);

    SuppressionStore loaded(2, first);
    SuppressionStore copy(2, second);
    for (int code : kCodes) {
        const int answer = loaded.lookup(keyOf(code));
        if (answer != 0) {
            copy.remember(keyOf(code), answer);
        }
    }
    if (!copy.save()) {
        std::fprintf(stderr, "the remembered answers could not be written\n");
        std::abort();
    }
    SuppressionStore again(2, second);
    for (int code : kCodes) {
        if (again.lookup(keyOf(code)) != loaded.lookup(keyOf(code))) {
            std::fprintf(stderr, "answer of %d changed on the way through the file\n", code);
            std::abort();
        }
    }
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    const std::string folder = folderFor("seed-store");
    {
        SuppressionStore store(2, folder);
        store.remember(keyOf(272000002), kAnswerOK);
        store.remember(keyOf(272000003), kAnswerNo);
        store.remember(keyOf(272000004), kAnswerYes);
        store.remember(keyOf(272000006), kAnswerIgnore);
        store.remember(keyOf(1), kAnswerRetry);
        store.save();
    }
    const std::string written = fuzz::readFileText(folder + "/" + kSuppressionFileName);
    seeds.add("answers", written);
    seeds.add("half", written.substr(0, written.size() / 2));
}
