#pragma once
// The relations between the platforms and the walls of a document, made by
// the platform code. Only its ownership is in place so far.
class PlatformWallIndex {
public:
    PlatformWallIndex() = default;
    virtual ~PlatformWallIndex() = default;
    PlatformWallIndex(const PlatformWallIndex&) = delete;
    PlatformWallIndex& operator=(const PlatformWallIndex&) = delete;
};
