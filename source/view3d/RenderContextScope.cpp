#include "view3d/RenderContextScope.h"

#include <cfenv>
#include <cmath>
#include <cstring>

#include <GL/gl.h>
#include <GL/glu.h>

#include "error/MessagingSystem.h"
#include "host/DebugOutput.h"
#include "host/GlxLayer.h"
#include "images/BillBoard.h"
#include "view3d/Face.h"
#include "view3d/FaceObject.h"

namespace {

constexpr long long kTraceScopeGLError = 314007871;

void scopeCheckFailed(int line, const char* expression)
{
    if (getMessagingSystem().assertionFailed("OglUtil", line, -1, expression)) {
        host::breakIntoDebugger();
    }
}

} // namespace

// --- Floating-point guard ------------------------------------------------------------------

FloatExceptionGuard::FloatExceptionGuard()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    mSaved = fegetexcept();
    fedisableexcept(FE_ALL_EXCEPT);
}

void FloatExceptionGuard::restore() const
{
    std::feclearexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_ALL_EXCEPT & ~mSaved);
    if (mSaved != 0) {
        feenableexcept(mSaved);
    }
}

// --- Current-context scope ---------------------------------------------------------------------

ScopedGLContext::ScopedGLContext(const std::function<bool()>& makeCurrent) : ScopedGLContext(makeCurrent, {}) {}

ScopedGLContext::ScopedGLContext(const std::function<bool()>& makeCurrent, const std::function<bool()>& shown)
{
    try {
        if (shown && !shown()) {
            mWaiting = true;
            return;
        }
        mCurrent = makeCurrent && makeCurrent();
        if (!mCurrent) {
            scopeCheckFailed(185, "result");
        }
        // An error left by earlier work is not this operation's.
        if (mCurrent) {
            glGetError();
        }
    } catch (...) {
        mGuard.restore();
        throw;
    }
}

ScopedGLContext::~ScopedGLContext()
{
    if (mCurrent) {
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            reportInternalError("OglUtil", 203, kTraceScopeGLError);
            const auto* text = reinterpret_cast<const char*>(gluErrorString(error));
            host::outputDebugString("OpenGL error: ");
            host::outputDebugString(text != nullptr ? text : "");
            host::outputDebugString("\n");
        }
        host::releaseCurrentGLContext();
    }
    mGuard.restore();
}

// --- Vertex record -------------------------------------------------------------------------------

RenderVertex::RenderVertex(const RenderVertex& a, const RenderVertex& b)
{
    setMidpoint(a, b);
}

void RenderVertex::clear()
{
    *this = RenderVertex();
}

void RenderVertex::setPosition(float x, float y, float z)
{
    position[0] = x;
    position[1] = y;
    position[2] = z;
}

void RenderVertex::setTexCoords(float u, float v)
{
    uv[0] = u;
    uv[1] = v;
    hasTexCoords = 1;
}

void RenderVertex::setNormal(float x, float y, float z)
{
    normal[0] = x;
    normal[1] = y;
    normal[2] = z;
    hasNormal = 1;
}

const float* RenderVertex::texCoords() const
{
    if (hasTexCoords == 0) {
        scopeCheckFailed(290, "has_text");
    }
    return uv;
}

void RenderVertex::setMidpoint(const RenderVertex& a, const RenderVertex& b)
{
    for (int i = 0; i < 3; ++i) {
        position[i] = (a.position[i] + b.position[i]) / 2.0f;
    }
    hasTexCoords = a.hasTexCoords;
    if (hasTexCoords != 0) {
        uv[0] = (a.uv[0] + b.uv[0]) / 2.0f;
        uv[1] = (a.uv[1] + b.uv[1]) / 2.0f;
    }
    hasNormal = a.hasNormal;
    if (hasNormal != 0) {
        for (int i = 0; i < 3; ++i) {
            normal[i] = (a.normal[i] + b.normal[i]) / 2.0f;
        }
    }
}

float RenderVertex::distance(const RenderVertex& a, const RenderVertex& b)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = a.position[i] - b.position[i];
        const float square = d * d;
        sum += square;
    }
    return std::sqrt(sum);
}

// --- Face tests ----------------------------------------------------------------------------------

bool isTwoSidedFace(const Face& face)
{
    return face.hasFlag(13) || face.hasFlag(16);
}

bool isGlassFace(const Face& face, bool anyGlass)
{
    const int kind = face.mKind;
    return (anyGlass || face.hasFlag(16)) && (kind == 83 || kind == 110 || kind == 111) && !face.hasFlag(4) &&
           !face.hasFlag(21) && (anyGlass || !face.hasFlag(5));
}

BillBoard* faceBillBoard(const Face& face)
{
    FaceObject* owner = face.getOwner();
    if (owner == nullptr) {
        return nullptr;
    }
    return dynamic_cast<BillBoard*>(owner->getObject());
}

// --- Render preference records -------------------------------------------------------------

namespace {

void putFloatAt(std::vector<uint8_t>& bytes, size_t at, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
}

uint32_t wordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        word |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    }
    return word;
}

} // namespace

RenderPreferenceRecord::RenderPreferenceRecord(bool final)
{
    if (final) {
        maxTriangleSize = 24.0f;
        passes = 8;
    }
}

RenderPreferenceRecord RenderPreferenceRecord::fromBytes(const std::vector<uint8_t>& bytes, bool final)
{
    RenderPreferenceRecord record(final);
    if (bytes.size() != kSize) {
        return record;
    }
    record.textures = bytes[0] != 0;
    record.triangles = bytes[1] != 0;
    record.transparency = bytes[2] != 0;
    record.shadows = bytes[3] != 0;
    record.softShadows = bytes[4] != 0;
    record.images = bytes[5] != 0;
    const uint32_t bits = wordAt(bytes, 8);
    std::memcpy(&record.maxTriangleSize, &bits, sizeof bits);
    record.smoothFaces = bytes[12] != 0;
    record.displayLists = bytes[13] != 0;
    record.textureBackdrop = bytes[14] != 0;
    record.passes = static_cast<int32_t>(wordAt(bytes, 16));
    record.multisample = bytes[20] != 0;
    record.anisotropic = bytes[21] != 0;
    return record;
}

std::vector<uint8_t> RenderPreferenceRecord::toBytes() const
{
    std::vector<uint8_t> bytes(kSize, 0);
    bytes[0] = textures ? 1 : 0;
    bytes[1] = triangles ? 1 : 0;
    bytes[2] = transparency ? 1 : 0;
    bytes[3] = shadows ? 1 : 0;
    bytes[4] = softShadows ? 1 : 0;
    bytes[5] = images ? 1 : 0;
    putFloatAt(bytes, 8, maxTriangleSize);
    bytes[12] = smoothFaces ? 1 : 0;
    bytes[13] = displayLists ? 1 : 0;
    bytes[14] = textureBackdrop ? 1 : 0;
    const auto word = static_cast<uint32_t>(passes);
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<uint8_t>(word >> (8 * i));
    }
    bytes[20] = multisample ? 1 : 0;
    bytes[21] = anisotropic ? 1 : 0;
    return bytes;
}

int RenderPreferenceRecord::qualityLevel() const
{
    if (!textures) {
        return 0;
    }
    return transparency ? 2 : 1;
}

void RenderPreferenceRecord::setQualityLevel(int level)
{
    textures = level != 0;
    triangles = level != 0;
    const bool best = level == 2;
    transparency = best;
    smoothFaces = best;
    displayLists = best;
    textureBackdrop = best;
    maxTriangleSize = best ? 60.0f : 90.0f;
}
