#pragma once
// A count that grows whenever an object of a floor changes, in place, which
// wall it is attached to (a corner board's two walls, the wall slot a stair
// section's end is fitted to). A floor's kept table of such attachments
// (wall/FloorAttachments.h) is made again when the count moved since it was
// made; objects that come and go are seen through the floor's lists.
#include <cstdint>

namespace wall_attachment_links {

// The GUI thread's only, as the floors themselves.
inline uint64_t gLinkChanges = 0;

inline void noteLinkChanged()
{
    ++gLinkChanges;
}

inline uint64_t linkChangeCount()
{
    return gLinkChanges;
}

} // namespace wall_attachment_links
