#pragma once
// A loaded picture (the backdrop picture a document caches). Only its
// ownership is in place so far.
class imageObj {
public:
    imageObj() = default;
    virtual ~imageObj() = default;
    imageObj(const imageObj&) = delete;
    imageObj& operator=(const imageObj&) = delete;
};
