#pragma once
// The marker base of plan objects that library attributes can be attached to.

namespace Attrib {

class AtrInterface {
};

} // namespace Attrib
