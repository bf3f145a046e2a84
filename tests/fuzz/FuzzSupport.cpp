#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

#include "shell/AppPaths.h"
#include "document/Document.h"
#include "common/GroupOwner.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "draw/windContext.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "shell/TovelView.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "model/ObjectFactory.h"
#include "model/lobject.h"

namespace fs = std::filesystem;

namespace {

fs::path gRoot;

void removeRoot()
{
    std::error_code ec;
    fs::remove_all(gRoot, ec);
}

// Private user folders (nothing of the user's own is read or written) and the
// source tree's data folder, as the tests have them.
void setUpProcess()
{
    std::string pattern = (fs::temp_directory_path() / "olvaro-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    gRoot = pattern;
    std::atexit(removeRoot);
    setenv("XDG_DATA_HOME", (gRoot / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (gRoot / "config").c_str(), 1);
    setProgramFolder(OLVARO_SOURCE_DATA_DIR);
}

} // namespace

namespace fuzz {

void SeedWriter::add(const std::string& name, const void* data, size_t size)
{
    std::ofstream out(fs::path(mFolder) / name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "cannot write seed %s\n", name.c_str());
        std::exit(2);
    }
    ++mCount;
}

std::string tempPath(const std::string& name)
{
    return (gRoot / name).string();
}

void writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string readFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> withVersion(int32_t version, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out{static_cast<uint8_t>(version & 0xFF), static_cast<uint8_t>((version >> 8) & 0xFF)};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

int32_t versionOf(const uint8_t* data, size_t size)
{
    if (size < kVersionBytes) {
        return kVersionNewest;
    }
    const int32_t stored = data[0] | (data[1] << 8);
    return std::min(stored, kVersionNewest);
}

std::unique_ptr<lobject> newObjectOfType(int type, Document& document)
{
    try {
        return std::unique_ptr<lobject>(createObject(static_cast<int16_t>(type), &document));
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::vector<uint8_t> readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool readDocumentInput(const uint8_t* data, size_t size, Document& document)
{
    const std::string path = tempPath("input.plan");
    writeFile(path, data, size);
    fileIOStream stream(path, Document::kCurrentFileVersion, baseIOStream::kAccessRead, false);
    bool cancelled = false;
    const bool read = document.readFromStream(stream, cancelled);
    return read && !cancelled;
}

void writeDocumentToMemory(Document& document)
{
    memoryBufferIOStream out(Document::kCurrentFileVersion, baseIOStream::kAccessReadWrite, 0);
    document.writeToStream(out);
}

std::vector<uint8_t> documentFileBytes(Document& document)
{
    const std::string path = tempPath("seed.plan");
    {
        fileIOStream stream(path, Document::kCurrentFileVersion, baseIOStream::kAccessWrite, false);
        if (document.writeToStream(stream) != 0) {
            return {};
        }
        stream.close();
    }
    return readFileBytes(path);
}

struct DrawingScene::Parts {
    Parts(int32_t width, int32_t height)
        : bitmap(std::make_shared<host::Bitmap>(width, height)),
          holder(std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap))),
          context(&view, holder)
    {
        std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), 0x00FFFFFFu);
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        view.setDocument(&document);
        context.setLayerGroup(&layers.mGroup);
        context.setTransform(devTrans());
    }
    testing_support::GroupOwner layers;
    Document document;
    TovelView view;
    std::shared_ptr<host::Bitmap> bitmap;
    host::DCHolderPtr holder;
    windContext context;
};

DrawingScene::DrawingScene(int32_t width, int32_t height) : mParts(std::make_unique<Parts>(width, height)) {}

DrawingScene::~DrawingScene() = default;

Document& DrawingScene::document()
{
    return mParts->document;
}

windContext& DrawingScene::context()
{
    return mParts->context;
}

} // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setUpProcess();
    // Reports are only logged: a message box would wait for nobody. The mode
    // stays pushed for the life of the process.
    static MessageModeGuard logOnly(kModeLogOnly);
    if (const char* folder = std::getenv("OLVARO_FUZZ_WRITE_SEEDS")) {
        fs::create_directories(folder);
        fuzz::SeedWriter seeds(folder);
        fuzzWriteSeeds(seeds);
        std::printf("%d seeds written to %s\n", seeds.count(), folder);
        std::exit(0);
    }
    return 0;
}
