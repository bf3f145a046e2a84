#pragma once
// The outline display option of the objects that show a picture inside a
// frame (images, metafile boxes): whether the frame is drawn. The line style
// page offers it only when every object it edits has it; an object kind
// whose option depends on its contents (a symbol showing an image) answers
// isImage by its own rule.
class OutlineInterface {
public:
    virtual ~OutlineInterface() = default;

    // Whether the outline option applies to the object.
    virtual bool isImage() const = 0;
    virtual bool showsOutline() const = 0;
    virtual void setShowsOutline(bool on) = 0;
};
