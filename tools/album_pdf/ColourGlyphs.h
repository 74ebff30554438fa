#pragma once

// Emoji at print quality. cairo 1.16 draws a colour font's glyph as a small image at the PDF's
// 72 ppi and leaves no text behind it, so on paper an emoji is a blurred blot and a search or
// a screen reader never finds it. Here each glyph of a colour font is taken from the font's
// own bitmap (the emoji as the window shows it: skin tones, flags and joined sequences are one
// glyph, as HarfBuzz shaped them), made ready at kPrintDpi for the size it is printed at, and
// the characters it stands for are laid invisibly under it: a blank glyph of a font of its own,
// carrying the cluster's text, which every PDF reader extracts in place.

#include <QByteArray>
#include <QHash>
#include <QRectF>

#include <cairo.h>
#include <pango/pango.h>

namespace zorvel::pdf {

struct ColourGlyph {
    cairo_surface_t *image = nullptr; // owned by ColourGlyphs; null when there is nothing to draw
    QByteArray key;                   // the same for the same glyph at the same size
    QRectF box;                       // where it is printed, in points from the pen on the baseline
};

class ColourGlyphs {
public:
    // The invisible text is set in a face of the font that context gives family.
    ColourGlyphs(PangoContext *context, const char *family);
    ~ColourGlyphs();
    ColourGlyphs(const ColourGlyphs &) = delete;
    ColourGlyphs &operator=(const ColourGlyphs &) = delete;

    // A font whose glyphs are pictures (emoji), which cairo would print at 72 ppi.
    static bool isColourFont(PangoFont *font);

    // The glyph of font ready for print, made once per size.
    const ColourGlyph &glyph(PangoFont *font, PangoGlyph glyph);

    // Lays utf8, drawn in font, invisibly over width points from the pen at (x, baseline), so
    // it reads back where the picture of it is printed.
    void showInvisibleText(cairo_t *cr, PangoFont *font, QByteArrayView utf8, double x,
                           double baseline, double width) const;

private:
    QHash<QByteArray, ColourGlyph> m_glyphs;
    cairo_font_face_t *m_blankFace = nullptr;
    unsigned long m_blankGlyph = 0;
    double m_blankAdvance = 0; // per point of size
};

} // namespace zorvel::pdf
