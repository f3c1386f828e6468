#pragma once

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace Resgen {

// One font face read by FreeType from its file (never looked up by name), usable
// both for glyph bitmaps and, through Cairo, for text drawn as vector outlines.
// Hinting and antialiasing are fixed, so the pixels do not depend on any setting
// of the machine.
class Typeface {
public:
    // Throws std::runtime_error when the file cannot be read as a font.
    explicit Typeface(const std::string& path);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    // The face's size belongs to Cairo once Select ran: glyph bitmaps use a
    // Typeface of their own.
    FT_Face Face() const { return face_; }
    // Makes this face the current font of a Cairo context at a size in pixels.
    void Select(cairo_t* cr, double pixels) const;

private:
    FT_Face face_ = nullptr;
    cairo_font_face_t* cairoFace_ = nullptr;
};

// The faces the pictures use, from the DejaVu folder the build names.
struct Typefaces {
    Typefaces();
    Typeface sans;
    Typeface bold;
};

} // namespace Resgen
