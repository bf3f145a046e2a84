#pragma once
// The one place where rich texts are laid out: it loads a text into its
// hidden rich-edit control and answers from it, and draws text boxes onto
// drawing contexts at their place, turned and scaled with the view.
#include <cstdint>
#include <memory>
#include <string>

#include "host/RichEditControl.h"

class RichText;
class TextBox;
class drawingContext;

class RichTextRenderer {
public:
    static RichTextRenderer& instance();

    // The characters of the text, paragraphs ended by "\r" but the last.
    std::string plainText(const RichText& text);
    // The text laid out in inches, wrapped to the width (0 or less: not
    // wrapped); all zeros for an empty text.
    host::RichExtent measure(const RichText& text, double widthInches);
    // The alignment all paragraphs share (0 left, 1 centred, 2 right, 3
    // justified), 0 when they differ.
    int32_t alignmentOf(const RichText& text);
    void setAlignment(RichText& text, int32_t alignment);
    // The text as its one paragraph of plain characters in the font and size
    // of the text's first run (the template's when the text is not RTF).
    // The characters of a text that is not RTF, control characters left out.
    static std::string printableCharacters(const std::string& bytes);
    static RichText withPlainText(const RichText& format, const std::string& plain);

    // Draws the box's text at its text rectangle; nothing on a context
    // without a device, with less than one pixel per inch, or for an empty
    // text. A turn within 0.005 of half a turn is drawn at pi - 0.0016,
    // and a view that mirrors reads the text from the other top corner.
    void draw(drawingContext& context, TextBox& box);
    // The angle the text is drawn at for a reading direction of that angle.
    static double drawingAngle(double angle);

private:
    RichTextRenderer();
    // Loads the text; a text that is not valid RTF is shown as its plain
    // characters.
    void load(const RichText& text);

    std::shared_ptr<host::RichEditControl> mControl;
    std::string mLoaded;
    bool mLoadedSomething = false;
};
