#include "tools/resgen/Resgen_Typeface.h"

#include <cairo-ft.h>

#include <stdexcept>

#ifndef RESGEN_FONT_DIR
#define RESGEN_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace Resgen {
namespace {

// Cairo may hold a face in its caches after the last Typeface let it go, so the
// library lives as long as the process and each face is freed by Cairo itself.
FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            throw std::runtime_error("cannot start FreeType");
        }
        return made;
    }();
    return library;
}

void DoneFace(void* face)
{
    FT_Done_Face(static_cast<FT_Face>(face));
}

const cairo_user_data_key_t kFaceOwner{};

} // namespace

Typeface::Typeface(const std::string& path)
{
    if (FT_New_Face(Library(), path.c_str(), 0, &face_) != 0) {
        throw std::runtime_error("cannot read the font " + path);
    }
    cairoFace_ = cairo_ft_font_face_create_for_ft_face(face_, FT_LOAD_NO_HINTING);
    cairo_font_face_set_user_data(cairoFace_, &kFaceOwner, face_, DoneFace);
}

Typeface::~Typeface()
{
    cairo_font_face_destroy(cairoFace_);
}

void Typeface::Select(cairo_t* cr, double pixels) const
{
    cairo_set_font_face(cr, cairoFace_);
    cairo_set_font_size(cr, pixels);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

Typefaces::Typefaces()
    : sans(RESGEN_FONT_DIR "/DejaVuSans.ttf"), bold(RESGEN_FONT_DIR "/DejaVuSans-Bold.ttf")
{
}

} // namespace Resgen
