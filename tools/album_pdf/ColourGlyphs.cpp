#include "ColourGlyphs.h"

#include "PrintPictures.h"

#include <QImage>

#include <algorithm>
#include <cairo-ft.h>
#include <cmath>
#include <ft2build.h>
#include <hb-ot.h>
#include <pango/pangocairo.h>
#include FT_FREETYPE_H

namespace zorvel::pdf {

namespace {

constexpr char32_t kBlankCharacter = U' ';
constexpr double kPixelsPerPoint = kPrintDpi / kPointsPerInch;

// The face the invisible text is set in, and what keeps it alive: cairo may hold the face in its
// caches after the book is done, so the face frees these itself when cairo lets it go.
struct BlankFont {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_blob_t *file = nullptr;
};

void releaseBlankFont(void *data) {
    auto *blank = static_cast<BlankFont *>(data);
    if (blank->face)
        FT_Done_Face(blank->face);
    if (blank->library)
        FT_Done_FreeType(blank->library);
    hb_blob_destroy(blank->file);
    delete blank;
}

const cairo_user_data_key_t kBlankFontKey{};

// The size the font is printed at, in points. Not the size Pango describes it by: a font of
// bitmaps alone is loaded at its bitmaps' size and scaled by its font matrix.
double sizeInPoints(PangoFont *font) {
    cairo_scaled_font_t *scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    if (!scaled)
        return 0;
    cairo_matrix_t matrix;
    cairo_scaled_font_get_font_matrix(scaled, &matrix);
    return matrix.yy;
}

cairo_surface_t *surfaceFrom(const QImage &image) {
    // QImage's premultiplied ARGB32 is cairo's ARGB32, word for word.
    cairo_surface_t *surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height());
    cairo_surface_flush(surface);
    unsigned char *bits = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto rowBytes = size_t(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(image.constScanLine(y), rowBytes, bits + qsizetype(y) * stride);
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace

ColourGlyphs::ColourGlyphs(PangoContext *context, const char *family) {
    PangoFontDescription *description = pango_font_description_new();
    pango_font_description_set_family(description, family);
    pango_font_description_set_absolute_size(description, PANGO_SCALE);
    PangoFont *font = pango_context_load_font(context, description);
    pango_font_description_free(description);
    if (!font)
        return;
    // A face of its own, made from the same file, and not the one Pango draws with: cairo keeps
    // one text mapping per glyph of a face, and the blank glyph must never stand for a space.
    hb_face_t *face = hb_font_get_face(pango_font_get_hb_font(font));
    auto *blank = new BlankFont;
    blank->file = hb_face_reference_blob(face);
    unsigned int length = 0;
    const char *data = hb_blob_get_data(blank->file, &length);
    if (length > 0 && FT_Init_FreeType(&blank->library) == 0 &&
        FT_New_Memory_Face(blank->library, reinterpret_cast<const FT_Byte *>(data), FT_Long(length),
                           FT_Long(hb_face_get_index(face)), &blank->face) == 0) {
        m_blankGlyph = FT_Get_Char_Index(blank->face, kBlankCharacter);
        if (m_blankGlyph != 0 && blank->face->units_per_EM > 0 &&
            FT_Load_Glyph(blank->face, FT_UInt(m_blankGlyph), FT_LOAD_NO_SCALE) == 0)
            m_blankAdvance = double(blank->face->glyph->advance.x) / blank->face->units_per_EM;
    }
    g_object_unref(font);
    if (m_blankAdvance <= 0) {
        releaseBlankFont(blank);
        return;
    }
    m_blankFace = cairo_ft_font_face_create_for_ft_face(blank->face, FT_LOAD_NO_HINTING);
    if (cairo_font_face_set_user_data(m_blankFace, &kBlankFontKey, blank, releaseBlankFont) !=
        CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(m_blankFace);
        m_blankFace = nullptr;
        releaseBlankFont(blank);
    }
}

ColourGlyphs::~ColourGlyphs() {
    for (const ColourGlyph &glyph : std::as_const(m_glyphs))
        if (glyph.image)
            cairo_surface_destroy(glyph.image);
    if (m_blankFace)
        cairo_font_face_destroy(m_blankFace);
}

bool ColourGlyphs::isColourFont(PangoFont *font) {
    if (!font)
        return false;
    hb_font_t *hbFont = pango_font_get_hb_font(font);
    // Bitmap colour glyphs (CBDT, sbix), as Noto Color Emoji has them.
    return hbFont && hb_ot_color_has_png(hb_font_get_face(hbFont));
}

const ColourGlyph &ColourGlyphs::glyph(PangoFont *font, PangoGlyph glyph) {
    hb_face_t *face = hb_font_get_face(pango_font_get_hb_font(font));
    const double size = sizeInPoints(font);
    const QByteArray key = QByteArray::number(quintptr(face)) + '/' + QByteArray::number(glyph) +
                           '/' + QByteArray::number(size);
    const auto found = m_glyphs.constFind(key);
    if (found != m_glyphs.cend())
        return *found;

    ColourGlyph made;
    made.key = key;
    // In font units, with the strike chosen for print resolution.
    hb_font_t *print = hb_font_create(face);
    const auto pixelsPerEm = unsigned(std::ceil(size * kPixelsPerPoint));
    hb_font_set_ppem(print, pixelsPerEm, pixelsPerEm);
    hb_glyph_extents_t extents{};
    const unsigned int unitsPerEm = hb_face_get_upem(face);
    if (hb_font_get_glyph_extents(print, glyph, &extents) && extents.width > 0 &&
        extents.height < 0 && unitsPerEm > 0) {
        const double scale = size / unitsPerEm;
        const QRectF ink(extents.x_bearing * scale, -extents.y_bearing * scale,
                         extents.width * scale, -extents.height * scale);
        const QSize pixels(std::max(1, int(std::lround(ink.width() * kPixelsPerPoint))),
                           std::max(1, int(std::lround(ink.height() * kPixelsPerPoint))));
        // Printed at exactly kPrintDpi: the box moves by a fraction of a pixel about its centre.
        QRectF box(QPointF(), QSizeF(pixels) / kPixelsPerPoint);
        box.moveCenter(ink.center());

        hb_blob_t *png = hb_ot_color_glyph_reference_png(print, glyph);
        unsigned int length = 0;
        const char *data = hb_blob_get_data(png, &length);
        QImage picture = QImage::fromData(
            QByteArrayView(reinterpret_cast<const uchar *>(data), qsizetype(length)), "PNG");
        hb_blob_destroy(png);
        if (!picture.isNull()) {
            picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                          .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            made.image = surfaceFrom(picture);
            made.box = box;
        }
    }
    hb_font_destroy(print);
    return *m_glyphs.insert(key, made);
}

void ColourGlyphs::showInvisibleText(cairo_t *cr, PangoFont *font, QByteArrayView utf8, double x,
                                     double baseline, double width) const {
    const double size = sizeInPoints(font);
    if (!m_blankFace || utf8.isEmpty() || width <= 0 || size <= 0)
        return;
    cairo_save(cr);
    cairo_set_font_face(cr, m_blankFace);
    // Stretched to the picture's width, so the text spans exactly the picture of it.
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, width / m_blankAdvance, 0, 0, size, 0, 0);
    cairo_set_font_matrix(cr, &matrix);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    const cairo_glyph_t blank{m_blankGlyph, x, baseline};
    const cairo_text_cluster_t cluster{int(utf8.size()), 1};
    cairo_show_text_glyphs(cr, utf8.data(), int(utf8.size()), &blank, 1, &cluster, 1,
                           cairo_text_cluster_flags_t(0));
    cairo_restore(cr);
}

} // namespace zorvel::pdf
