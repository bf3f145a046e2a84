#pragma once
// What every OpenGL step of the renderer shares: the floating-point guard
// around driver calls, the scope that makes a window's context current and
// checks the error flag at its end, the renderer's vertex record, three face
// tests and the two render preference records.
#include <cstdint>
#include <functional>
#include <vector>

class Face;
class BillBoard;

// Masks every floating-point exception for the time a driver runs, and puts
// the mask bits back as they were; precision and rounding stay untouched.
class FloatExceptionGuard {
public:
    FloatExceptionGuard();
    // Clears the pending flags and restores the exception-mask bits.
    void restore() const;
    int32_t savedMask() const { return mSaved; }

private:
    int32_t mSaved = 0;
};

// One operation with a window's context current. Made current through the
// function given (false: the operation goes on, its calls go nowhere, and the
// failure is a failed check); at its end the first pending OpenGL error is
// reported once, the context let go and the floating-point mask restored.
// Scopes are not nested on one thread.
//
// A window that is not on the screen (a tab behind another, a frame not yet
// shown) has no surface to make current: given the test of that, such a
// scope is simply not current, nothing is reported, and the window's work
// waits for the paint that comes when it shows.
class ScopedGLContext {
public:
    explicit ScopedGLContext(const std::function<bool()>& makeCurrent);
    ScopedGLContext(const std::function<bool()>& makeCurrent, const std::function<bool()>& shown);
    ~ScopedGLContext();
    ScopedGLContext(const ScopedGLContext&) = delete;
    ScopedGLContext& operator=(const ScopedGLContext&) = delete;
    bool isCurrent() const { return mCurrent; }
    // Not current because the window was not on the screen.
    bool isWaitingForShow() const { return mWaiting; }

private:
    FloatExceptionGuard mGuard;
    bool mCurrent = false;
    bool mWaiting = false;
};

// One vertex as the renderer sends it: position in OpenGL axes, texture
// coordinates and normal each with a presence byte.
struct RenderVertex {
    float position[3] = {0.0f, 0.0f, 0.0f};
    uint8_t hasTexCoords = 0;
    uint8_t hasNormal = 0;
    float uv[2] = {0.0f, 0.0f};
    float normal[3] = {0.0f, 0.0f, 0.0f};

    RenderVertex() = default;
    // The midpoint of the two (see setMidpoint).
    RenderVertex(const RenderVertex& a, const RenderVertex& b);

    void clear();
    void setPosition(float x, float y, float z);
    void setTexCoords(float u, float v);
    void setNormal(float x, float y, float z);
    // The (u, v) pair; a failed check when the vertex has none.
    const float* texCoords() const;
    // Position halfway; texture coordinates and normal averaged when the
    // first has them (the second's presence bytes are not consulted).
    void setMidpoint(const RenderVertex& a, const RenderVertex& b);
    // The distance of the two positions in single precision.
    static float distance(const RenderVertex& a, const RenderVertex& b);
};

// A face drawn from both sides.
bool isTwoSidedFace(const Face& face);
// A glass face; anyGlass also takes glass kinds whose glass byte is clear.
bool isGlassFace(const Face& face, bool anyGlass);
// The billboard whose face this is, or null.
BillBoard* faceBillBoard(const Face& face);

// The value of the "Render Preview" and "Render Final" preference records,
// read and written byte by byte.
struct RenderPreferenceRecord {
    static constexpr size_t kSize = 22;

    bool textures = true;
    bool triangles = true;
    bool transparency = true;
    bool shadows = false;
    bool softShadows = false;
    bool images = true;
    float maxTriangleSize = 60.0f;
    bool smoothFaces = true;
    bool displayLists = true;
    bool textureBackdrop = false;
    int32_t passes = 0;
    bool multisample = false;
    bool anisotropic = true;

    // The preview defaults, or the final ones when final is set.
    explicit RenderPreferenceRecord(bool final = false);
    // The record of the bytes; the defaults of its kind when they are not
    // exactly one record long.
    static RenderPreferenceRecord fromBytes(const std::vector<uint8_t>& bytes, bool final);
    std::vector<uint8_t> toBytes() const;

    // 0 without textures, 2 with transparency, else 1.
    int qualityLevel() const;
    void setQualityLevel(int level);
};
