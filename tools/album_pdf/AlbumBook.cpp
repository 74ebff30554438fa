#include "AlbumBook.h"

#include "Accessibility.h"
#include "ColourGlyphs.h"
#include "PrintPictures.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>

#include <albumformat/AlbumWords.h>
#include <algorithm>
#include <cairo-pdf.h>
#include <cairo.h>
#include <colour/ColourNames.h>
#include <colour/WindowColours.h>
#include <memory>
#include <optional>
#include <pango/pangocairo.h>
#include <pictures/AlbumSource.h>
#include <pictures/Pictures.h>

namespace zorvel::pdf {

namespace {

using albumformat::ArchivePhoto;
using albumformat::Participant;
using albumformat::SchoolYear;

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double mm(double millimetres) {
    return millimetres * kPointsPerMm;
}

constexpr QSizeF kA4(mm(210), mm(297));
constexpr QSizeF kLetter(8.5 * 72, 11 * 72);

// Home printers cannot print the outer 5 mm or so, and a copy shop binds on the left: every
// mark stays at least 15 mm inside the paper, the page number included.
constexpr double kSideMargin = mm(20);
constexpr double kTopMargin = mm(20);
constexpr double kBottomMargin = mm(25);
constexpr double kFooterBaselineFromBottom = mm(17);

// Liberation Serif has the metrics of the Times New Roman the window uses; Pango falls back to
// other installed fonts (an emoji font among them) for what it lacks.
constexpr auto kFontFamily = "Liberation Serif";
constexpr double kBodySize = 11;
constexpr double kSmallSize = 10;
constexpr double kCaptionSize = 13;
constexpr double kSectionSize = 15;
constexpr double kHeadingSize = 22;
constexpr double kTitleSize = 30;
constexpr double kWebAddressSize = 14;

constexpr double kParagraphGap = mm(2.5);
constexpr double kAnswerGap = mm(2.2);
constexpr double kQuestionGap = mm(0.6);
constexpr double kHeadingGap = mm(3);
constexpr double kBandHeight = mm(4);
constexpr double kBandGap = mm(4);
constexpr double kPictureBoxHeight = mm(62);
constexpr double kColourColumnWidth = mm(38);
constexpr double kColumnGap = mm(6);
constexpr double kLabelGap = mm(1.5);
constexpr double kRowGap = mm(5);
constexpr QSizeF kSwatchSize(mm(34), mm(16));
constexpr double kTitleTop = mm(45);
constexpr double kContentsNumberWidth = mm(15);
constexpr double kContentsIndent = mm(6);
constexpr double kMinArchivePictureHeight = mm(60);

constexpr double kMaxComponent = 255.0;
constexpr double kTextGrey = 0.35;
constexpr double kSwatchBorderGrey = 0.4;
constexpr double kSwatchBorderWidth = 0.75;

const QString kTitleText = albumformat::kAlbumTitle.toString();
const QString kContentsHeading = QStringLiteral("Съдържание");
const QString kClassmatesHeading = QStringLiteral("Съученици");
const QString kArchiveHeading = QStringLiteral("Архив");
const QString kPhotoLabel = albumformat::kPhotoCaption.toString();
const QString kHeroLabel = albumformat::kHeroCaption.toString();
const QString kColourLabel = albumformat::kColourCaption.toString();
// After the running head of a page that goes on with the section of the page before.
const QString kContinued = QStringLiteral("%1 (продължение)");

constexpr auto kCreator = "album_pdf";
const QString kLanguage = QStringLiteral("bg");

QString classmateDest(qsizetype k) {
    return QStringLiteral("classmate-%1").arg(k + 1);
}

QString yearDest(qsizetype y) {
    return QStringLiteral("year-%1").arg(y + 1);
}

// cairo's tag attributes quote strings in single quotes, with \ escaping ' and \.
QByteArray quotedAttribute(const QString &text) {
    QByteArray quoted = text.toUtf8();
    quoted.replace('\\', "\\\\");
    quoted.replace('\'', "\\'");
    return '\'' + quoted + '\'';
}

// What a screen reader says for a picture: the album's description, or else what and whose.
QString alternateText(const QString &description, const QString &what, const QString &whose) {
    return description.isEmpty() ? QStringLiteral("%1: %2").arg(what, whose) : description;
}

QString linkTarget(const QString &webAddress) {
    if (webAddress.contains(QStringLiteral("://")))
        return webAddress;
    return QStringLiteral("https://") + webAddress;
}

struct PangoLayoutDeleter {
    void operator()(PangoLayout *layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, PangoLayoutDeleter>;

// One laid-out line of a paragraph, in points from the paragraph's top.
struct LineBox {
    PangoLayoutLine *line;
    double x;
    double top;
    double bottom;
    double baseline;
};

QList<LineBox> lineBoxes(PangoLayout *layout) {
    QList<LineBox> boxes;
    PangoLayoutIter *iter = pango_layout_get_iter(layout);
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        boxes.append({pango_layout_iter_get_line_readonly(iter), pango_units_to_double(logical.x),
                      pango_units_to_double(logical.y),
                      pango_units_to_double(logical.y + logical.height),
                      pango_units_to_double(pango_layout_iter_get_baseline(iter))});
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    return boxes;
}

struct TextStyle {
    double size = kBodySize;
    bool bold = false;
    bool italic = false;
    PangoAlignment alignment = PANGO_ALIGN_LEFT;
};

constexpr TextStyle kBody{};
constexpr TextStyle kQuestion{kBodySize, true};
constexpr TextStyle kHeading{kHeadingSize, true};
constexpr TextStyle kSection{kSectionSize, true};
constexpr TextStyle kTitle{kTitleSize, true, false, PANGO_ALIGN_CENTER};
constexpr TextStyle kWebAddress{kWebAddressSize, false, false, PANGO_ALIGN_CENTER};
constexpr TextStyle kColumnLabel{kBodySize, true, false, PANGO_ALIGN_CENTER};
constexpr TextStyle kColourName{kBodySize, false, false, PANGO_ALIGN_CENTER};
constexpr TextStyle kFooter{kSmallSize, false, false, PANGO_ALIGN_CENTER};
constexpr TextStyle kContentsNumber{kBodySize, false, false, PANGO_ALIGN_RIGHT};
constexpr TextStyle kPhotoCaption{kCaptionSize, true, false, PANGO_ALIGN_CENTER};
constexpr TextStyle kPhotoDescription{kBodySize, false, true, PANGO_ALIGN_CENTER};
constexpr TextStyle kRunningHead{kSmallSize, false, true, PANGO_ALIGN_RIGHT};

// A picture made ready for print once, and placed wherever the album shows it.
struct PlacedPicture {
    PrintPicture print;
    QByteArray uniqueId; // lets cairo write a picture used twice at the same size only once
};

// Lays the book out and, on the second pass, draws it. Both passes run the same code, so the
// page numbers the first pass finds are the pages the second draws on.
class Book {
public:
    Book(const albumformat::Album &album, QSizeF paper, PangoContext *pango,
         const QHash<QString, PlacedPicture> &pictures)
        : m_album(album)
        , m_paper(paper)
        , m_pango(pango)
        , m_pictures(pictures)
        , m_colourGlyphs(pango, kFontFamily) {}

    // First pass: nothing drawn, only where everything falls.
    void measure() {
        m_surface = nullptr;
        m_cr = nullptr;
        compose();
        m_destPages = m_foundPages;
    }

    // Second pass: onto the PDF surface.
    void draw(cairo_surface_t *surface) {
        m_surface = surface;
        m_cr = cairo_create(surface);
        compose();
        cairo_destroy(m_cr);
        m_cr = nullptr;
    }

    int pages() const { return m_page; }
    // Why the book cannot be printed whole; empty when it can.
    const QString &problem() const { return m_problem; }
    int outlineEntries() const { return m_outlineEntries; }
    bool samePagesBothPasses() const { return m_foundPages == m_destPages; }

private:
    bool drawing() const { return m_cr != nullptr; }
    double contentWidth() const { return m_paper.width() - 2 * kSideMargin; }
    // The photo and hero columns of a classmate's page; the colour takes what is left between.
    double pictureColumnWidth() const {
        return (contentWidth() - kColourColumnWidth - 2 * kColumnGap) / 2;
    }
    double contentBottom() const { return m_paper.height() - kBottomMargin; }
    bool atTop() const { return m_y <= kTopMargin; }

    void compose() {
        m_page = 1;
        m_y = kTopMargin;
        m_foundPages.clear();
        m_outlineEntries = 0;
        m_alternates.clear();
        // One element holds the whole structure, as readers of tagged PDFs expect.
        if (drawing())
            cairo_tag_begin(m_cr, "Document", "");
        titlePage();
        newPage();
        contents();
        for (qsizetype k = 0; k < m_album.participants.size(); ++k) {
            newPage();
            classmate(k);
        }
        for (qsizetype y = 0; y < m_album.years.size(); ++y)
            year(y);
        if (drawing())
            cairo_tag_end(m_cr, "Document");
        finishPage();
    }

    // --- pages -------------------------------------------------------------------------

    void finishPage() {
        if (m_page > 1)
            footer();
        if (drawing())
            cairo_show_page(m_cr);
    }

    void newPage() {
        finishPage();
        ++m_page;
        m_y = kTopMargin;
        m_runningHead.clear();
        m_pageImages.clear();
    }

    // Continues the flow on a fresh page, with the running head the section left.
    void continueOnNewPage() {
        const QString head = m_runningHead;
        newPage();
        m_runningHead = head;
        if (!head.isEmpty())
            runningHead();
    }

    void footer() {
        LayoutPtr layout = makeLayout(QString::number(m_page), kFooter, contentWidth());
        const QList<LineBox> lines = lineBoxes(layout.get());
        if (!drawing())
            return;
        cairo_set_source_rgb(m_cr, kTextGrey, kTextGrey, kTextGrey);
        showLine(lines.first().line, kSideMargin + lines.first().x,
                 m_paper.height() - kFooterBaselineFromBottom);
        cairo_set_source_rgb(m_cr, 0, 0, 0);
    }

    void runningHead() {
        LayoutPtr layout = makeLayout(kContinued.arg(m_runningHead), kRunningHead, contentWidth());
        flow(layout.get(), "P", kSideMargin, kHeadingGap);
    }

    // --- text --------------------------------------------------------------------------

    LayoutPtr makeLayout(const QString &text, const TextStyle &style, double width) const {
        LayoutPtr layout(pango_layout_new(m_pango));
        PangoFontDescription *font = pango_font_description_new();
        pango_font_description_set_family(font, kFontFamily);
        pango_font_description_set_absolute_size(font, style.size * PANGO_SCALE);
        pango_font_description_set_weight(font,
                                          style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(font,
                                         style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(layout.get(), font);
        pango_font_description_free(font);
        pango_layout_set_width(layout.get(), pango_units_from_double(width));
        // Words longer than the line are broken rather than run off the paper, and no hyphen
        // is added, so the text reads back exactly as the album has it.
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout.get(), style.alignment);
        PangoAttrList *attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
        pango_layout_set_attributes(layout.get(), attributes);
        pango_attr_list_unref(attributes);
        const QByteArray utf8 = text.toUtf8();
        pango_layout_set_text(layout.get(), utf8.constData(), int(utf8.size()));
        return layout;
    }

    static double layoutHeight(PangoLayout *layout) {
        const QList<LineBox> lines = lineBoxes(layout);
        return lines.last().bottom - lines.first().top;
    }

    void drawLines(const QList<LineBox> &lines, qsizetype from, qsizetype to, double x, double top,
                   const char *tag) {
        if (!drawing())
            return;
        if (tag)
            cairo_tag_begin(m_cr, tag, "");
        const double offset = lines.at(from).top;
        for (qsizetype i = from; i < to; ++i)
            showLine(lines.at(i).line, x + lines.at(i).x, top + lines.at(i).baseline - offset);
        if (tag)
            cairo_tag_end(m_cr, tag);
    }

    static bool hasColourGlyphs(PangoLayoutLine *line) {
        for (GSList *run = line->runs; run; run = run->next)
            if (ColourGlyphs::isColourFont(
                    static_cast<PangoGlyphItem *>(run->data)->item->analysis.font))
                return true;
        return false;
    }

    // One line with its left end at x on baseline. Pango draws it, except the runs of a colour
    // font (emoji), which are drawn here at print resolution with their text under them.
    void showLine(PangoLayoutLine *line, double x, double baseline) {
        if (!hasColourGlyphs(line)) {
            cairo_move_to(m_cr, x, baseline);
            pango_cairo_show_layout_line(m_cr, line);
            return;
        }
        const char *text = pango_layout_get_text(line->layout);
        double pen = x;
        for (GSList *run = line->runs; run; run = run->next) {
            auto *glyphs = static_cast<PangoGlyphItem *>(run->data);
            if (ColourGlyphs::isColourFont(glyphs->item->analysis.font)) {
                showColourRun(text, glyphs, pen, baseline);
            } else {
                cairo_move_to(m_cr, pen, baseline);
                pango_cairo_show_glyph_item(m_cr, text, glyphs);
            }
            pen += pango_units_to_double(pango_glyph_string_get_width(glyphs->glyphs));
        }
    }

    // Each cluster of a colour font's run (one emoji, however many characters make it): its
    // characters laid invisibly over its width, then the picture of each of its glyphs.
    void showColourRun(const char *text, PangoGlyphItem *run, double pen, double baseline) {
        PangoFont *font = run->item->analysis.font;
        const PangoGlyphString *glyphs = run->glyphs;
        QList<double> left;
        double at = pen;
        for (int g = 0; g < glyphs->num_glyphs; ++g) {
            left << at;
            at += pango_units_to_double(glyphs->glyphs[g].geometry.width);
        }
        left << at;
        const bool rightToLeft = run->item->analysis.level % 2 != 0;
        PangoGlyphItemIter cluster;
        for (gboolean more = pango_glyph_item_iter_init_start(&cluster, run, text); more;
             more = pango_glyph_item_iter_next_cluster(&cluster)) {
            const int first = rightToLeft ? cluster.end_glyph + 1 : cluster.start_glyph;
            const int last = rightToLeft ? cluster.start_glyph + 1 : cluster.end_glyph;
            m_colourGlyphs.showInvisibleText(
                m_cr, font,
                QByteArrayView(text + cluster.start_index, cluster.end_index - cluster.start_index),
                left.at(first), baseline, left.at(last) - left.at(first));
            for (int g = first; g < last; ++g) {
                const PangoGlyphInfo &info = glyphs->glyphs[g];
                if (info.glyph == PANGO_GLYPH_EMPTY || (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG))
                    continue;
                const ColourGlyph &picture = m_colourGlyphs.glyph(font, info.glyph);
                if (!picture.image)
                    continue;
                const QPointF origin(left.at(g) + pango_units_to_double(info.geometry.x_offset),
                                     baseline + pango_units_to_double(info.geometry.y_offset));
                paintImage(picture.image, picture.key, picture.box.translated(origin));
            }
        }
    }

    // Places a paragraph at the cursor, going on to the next page between lines when it does
    // not fit; never cuts a line. keepWithNext is the height that must still fit below the
    // paragraph's last line (the opening of an answer under its question). A heading goes
    // whole onto the page that holds what follows it, unless it is longer than a page.
    void flow(PangoLayout *layout, const char *tag, double x, double spaceAfter,
              double keepWithNext = 0) {
        const QList<LineBox> lines = lineBoxes(layout);
        checkWrapped(layout, lines);
        const bool heading = tag && tag[0] == 'H';
        qsizetype from = 0;
        while (from < lines.size()) {
            const double offset = lines.at(from).top;
            qsizetype to = from;
            while (to < lines.size() && m_y + lines.at(to).bottom - offset <= contentBottom())
                ++to;
            const bool whole = from == 0 && to == lines.size();
            const bool keptApart =
                whole && m_y + lines.last().bottom - offset + keepWithNext > contentBottom();
            // A paragraph's first line alone at the foot of a page reads as a mistake.
            const bool orphan = from == 0 && to == 1 && lines.size() > 1;
            const bool headingSplit = heading && from == 0 && to < lines.size();
            if (!atTop() && (to == from || keptApart || orphan || headingSplit)) {
                continueOnNewPage();
                continue;
            }
            to = std::max(to, from + 1); // a line taller than a whole page still goes somewhere
            drawLines(lines, from, to, x, m_y, tag);
            m_y += lines.at(to - 1).bottom - offset;
            from = to;
            if (from < lines.size())
                continueOnNewPage();
        }
        m_y += spaceAfter;
    }

    void flowText(const QString &text, const TextStyle &style, const char *tag, double spaceAfter,
                  double keepWithNext = 0) {
        LayoutPtr layout = makeLayout(text, style, contentWidth());
        flow(layout.get(), tag, kSideMargin, spaceAfter, keepWithNext);
    }

    double firstLineHeight(const QString &text, const TextStyle &style) const {
        LayoutPtr layout = makeLayout(text, style, contentWidth());
        const QList<LineBox> lines = lineBoxes(layout.get());
        return lines.first().bottom - lines.first().top;
    }

    // The height a paragraph needs to begin on a page: its first line, or its first two when it
    // has more, since flow() never leaves a first line alone at a page's foot.
    double openingHeight(const QString &text, const TextStyle &style) const {
        LayoutPtr layout = makeLayout(text, style, contentWidth());
        const QList<LineBox> lines = lineBoxes(layout.get());
        return lines.at(std::min<qsizetype>(1, lines.size() - 1)).bottom - lines.first().top;
    }

    // Pango leaves a paragraph unbroken when its length overflows its units (some hundred
    // thousand characters), and then reports the line's width as 0: one line running off the
    // paper. Its glyphs are added up here instead, and such a book is refused, not printed cut.
    void checkWrapped(PangoLayout *layout, const QList<LineBox> &lines) {
        constexpr double kTolerance = 0.5;
        const double width = pango_units_to_double(pango_layout_get_width(layout));
        if (!m_problem.isEmpty() || width <= 0)
            return;
        for (const LineBox &line : lines) {
            double advance = 0;
            for (GSList *run = line.line->runs; run; run = run->next) {
                const PangoGlyphString *glyphs = static_cast<PangoGlyphItem *>(run->data)->glyphs;
                for (int g = 0; g < glyphs->num_glyphs; ++g)
                    advance += pango_units_to_double(glyphs->glyphs[g].geometry.width);
            }
            if (advance > width + kTolerance) {
                constexpr qsizetype kQuoted = 40;
                const QString paragraph = QString::fromUtf8(pango_layout_get_text(layout));
                m_problem = QCoreApplication::translate(
                                "AlbumPdf", "a text is too long to print: “%1…” (%2 characters)")
                                .arg(paragraph.left(kQuoted).simplified())
                                .arg(paragraph.toUcs4().size());
                return;
            }
        }
    }

    // A destination for links and outline entries at the cursor.
    void destination(const QString &name) {
        m_foundPages.insert(name, m_page);
        if (!drawing())
            return;
        const QByteArray attributes = "name=" + quotedAttribute(name) + " x=0 y=" +
                                      QByteArray::number(std::max(0.0, m_y - kHeadingGap));
        cairo_tag_begin(m_cr, CAIRO_TAG_DEST, attributes.constData());
        cairo_tag_end(m_cr, CAIRO_TAG_DEST);
    }

    int outline(int parent, const QString &title, const QString &dest, bool open = false) {
        ++m_outlineEntries;
        if (!drawing())
            return 0;
        const QByteArray link = "dest=" + quotedAttribute(dest);
        return cairo_pdf_surface_add_outline(
            m_surface, parent, title.toUtf8().constData(), link.constData(),
            open ? cairo_pdf_outline_flags_t(CAIRO_PDF_OUTLINE_FLAG_OPEN)
                 : cairo_pdf_outline_flags_t(0));
    }

    // A strip that fades from the colour to white across the text column: the band ramp of the
    // window, made gentle enough for paper.
    void band(colour::Rgb rgb) {
        if (drawing()) {
            cairo_pattern_t *ramp =
                cairo_pattern_create_linear(kSideMargin, 0, kSideMargin + contentWidth(), 0);
            cairo_pattern_add_color_stop_rgb(ramp, 0, rgb.red / kMaxComponent,
                                             rgb.green / kMaxComponent, rgb.blue / kMaxComponent);
            cairo_pattern_add_color_stop_rgb(ramp, 1, 1, 1, 1);
            cairo_rectangle(m_cr, kSideMargin, m_y, contentWidth(), kBandHeight);
            cairo_set_source(m_cr, ramp);
            cairo_fill(m_cr);
            cairo_pattern_destroy(ramp);
            cairo_set_source_rgb(m_cr, 0, 0, 0);
        }
        m_y += kBandHeight + kBandGap;
    }

    // --- pictures ----------------------------------------------------------------------

    const PlacedPicture &pictureAt(const QString &path, QSizeF box) const {
        static const PlacedPicture none;
        const auto found = m_pictures.constFind(pictureKey(path, box));
        return found == m_pictures.cend() ? none : *found;
    }

    // Draws the picture fitted into box, centred across it and from its top; returns its size.
    QSizeF drawPicture(const QString &path, QRectF box, const QString &alternate) {
        const PlacedPicture &placed = pictureAt(path, box.size());
        const QSizeF printed = fittedSize(placed.print.upright, box.size());
        if (!drawing() || printed.isEmpty())
            return printed;
        cairo_surface_t *image = pictureSurface(placed);
        cairo_tag_begin(m_cr, "Figure", "");
        // Only a JPEG carries the id that makes cairo write it once for every place it is shown.
        paintImage(
            image, placed.print.image.isNull() ? placed.uniqueId : QByteArray(),
            QRectF(QPointF(box.x() + (box.width() - printed.width()) / 2, box.y()), printed));
        cairo_tag_end(m_cr, "Figure");
        cairo_surface_destroy(image);
        m_alternates << alternate;
        return printed;
    }

    // Draws image stretched over box. cairo 1.16 names an image in the page's resources once
    // for every time it is drawn, always by the same name: an image drawn twice on a page gave
    // a dictionary with a duplicated key, which readers warn about. A second drawing of an
    // image (the same key: an emoji used again, a picture shown twice) goes inside a group of
    // its own, which holds its own resources; the image itself is still written once.
    void paintImage(cairo_surface_t *image, const QByteArray &key, QRectF box) {
        const double width = cairo_image_surface_get_width(image);
        const double height = cairo_image_surface_get_height(image);
        const bool again = !key.isEmpty() && m_pageImages.contains(key);
        if (!key.isEmpty())
            m_pageImages.insert(key);
        cairo_save(m_cr);
        cairo_translate(m_cr, box.x(), box.y());
        cairo_scale(m_cr, box.width() / width, box.height() / height);
        if (again)
            cairo_push_group(m_cr);
        cairo_set_source_surface(m_cr, image, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
        cairo_rectangle(m_cr, 0, 0, width, height);
        cairo_fill(m_cr);
        if (again) {
            cairo_pop_group_to_source(m_cr);
            cairo_paint(m_cr);
        }
        cairo_restore(m_cr);
    }

    static cairo_surface_t *pictureSurface(const PlacedPicture &placed) {
        const PrintPicture &print = placed.print;
        if (!print.image.isNull()) {
            const QImage &image = print.image;
            return cairo_image_surface_create_for_data(
                const_cast<uchar *>(image.constBits()),
                image.hasAlphaChannel() ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, image.width(),
                image.height(), int(image.bytesPerLine()));
        }
        // cairo writes the JPEG as it is and never looks at these pixels, which are never
        // touched and so cost no memory.
        cairo_surface_t *surface = cairo_image_surface_create(
            CAIRO_FORMAT_RGB24, print.pixels.width(), print.pixels.height());
        auto *jpeg = new QByteArray(print.jpeg);
        cairo_surface_set_mime_data(
            surface, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const uchar *>(jpeg->constData()),
            jpeg->size(), [](void *data) { delete static_cast<QByteArray *>(data); }, jpeg);
        auto *id = new QByteArray(placed.uniqueId);
        cairo_surface_set_mime_data(
            surface, CAIRO_MIME_TYPE_UNIQUE_ID, reinterpret_cast<const uchar *>(id->constData()),
            id->size(), [](void *data) { delete static_cast<QByteArray *>(data); }, id);
        return surface;
    }

    // --- sections ----------------------------------------------------------------------

    void titlePage() {
        m_y = kTitleTop;
        band(colour::kWindowBackground);
        flowText(kTitleText, kTitle, "H1", kHeadingGap);
        LayoutPtr address = makeLayout(m_album.webAddress, kWebAddress, contentWidth());
        if (drawing()) {
            const QByteArray uri = "uri=" + quotedAttribute(linkTarget(m_album.webAddress));
            cairo_tag_begin(m_cr, CAIRO_TAG_LINK, uri.constData());
        }
        flow(address.get(), "P", kSideMargin, 0);
        if (drawing())
            cairo_tag_end(m_cr, CAIRO_TAG_LINK);
        m_y += kBandGap;
        band(colour::kLabelBackground);
        // The introduction keeps its lines: each is a paragraph of its own.
        const QStringList lines = m_album.introduction.split(QStringLiteral("\r\n"));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i == lines.size() - 1 && lines.at(i).isEmpty())
                break; // the text ends with a line break
            flowText(lines.at(i), kBody, "P", kParagraphGap);
        }
    }

    void contentsEntry(const QString &text, const QString &dest) {
        const double width = contentWidth() - kContentsIndent - kContentsNumberWidth;
        LayoutPtr name = makeLayout(text, kBody, width);
        const double height = layoutHeight(name.get());
        if (m_y + height > contentBottom() && !atTop())
            continueOnNewPage();
        const int page = m_destPages.value(dest, 0);
        LayoutPtr number = makeLayout(QString::number(page), kContentsNumber, kContentsNumberWidth);
        if (drawing()) {
            cairo_tag_begin(m_cr, "TOCI", "");
            const QByteArray link = "dest=" + quotedAttribute(dest);
            cairo_tag_begin(m_cr, CAIRO_TAG_LINK, link.constData());
            const QList<LineBox> nameLines = lineBoxes(name.get());
            drawLines(nameLines, 0, nameLines.size(), kSideMargin + kContentsIndent, m_y, nullptr);
            const QList<LineBox> numberLines = lineBoxes(number.get());
            // The number stands level with the entry's last line.
            drawLines(numberLines, 0, 1, kSideMargin + contentWidth() - kContentsNumberWidth,
                      m_y + nameLines.last().top - nameLines.first().top, nullptr);
            cairo_tag_end(m_cr, CAIRO_TAG_LINK);
            cairo_tag_end(m_cr, "TOCI");
        }
        m_y += height + kQuestionGap;
    }

    void contents() {
        m_runningHead = kContentsHeading;
        flowText(kContentsHeading, kHeading, "H1", kHeadingGap);
        if (drawing())
            cairo_tag_begin(m_cr, "TOC", "");
        flowText(kClassmatesHeading, kSection, "H2", kQuestionGap, mm(8));
        for (qsizetype k = 0; k < m_album.participants.size(); ++k)
            contentsEntry(m_album.participants.at(k).caption, classmateDest(k));
        m_y += kHeadingGap;
        flowText(kArchiveHeading, kSection, "H2", kQuestionGap, mm(8));
        for (qsizetype y = 0; y < m_album.years.size(); ++y)
            contentsEntry(m_album.years.at(y).caption, yearDest(y));
        if (drawing())
            cairo_tag_end(m_cr, "TOC");
    }

    void classmate(qsizetype k) {
        const Participant &p = m_album.participants.at(k);
        destination(classmateDest(k));
        if (k == 0)
            m_classmatesOutline =
                outline(CAIRO_PDF_OUTLINE_ROOT, kClassmatesHeading, classmateDest(0), true);
        outline(m_classmatesOutline, p.caption, classmateDest(k));
        m_runningHead = p.caption;
        flowText(p.caption, kHeading, "H1", kHeadingGap);
        band(p.colour);

        // Photo, colour and hero side by side under their labels, as the window has them.
        const double labelHeight = firstLineHeight(kPhotoLabel, kColumnLabel);
        if (m_y + labelHeight + kLabelGap + kPictureBoxHeight > contentBottom())
            continueOnNewPage();
        const double top = m_y;
        const double pictureTop = top + labelHeight + kLabelGap;
        const double middle = contentWidth() - 2 * (pictureColumnWidth() + kColumnGap);
        const double columns[] = {kSideMargin, kSideMargin + pictureColumnWidth() + kColumnGap,
                                  kSideMargin + contentWidth() - pictureColumnWidth()};
        const double widths[] = {pictureColumnWidth(), middle, pictureColumnWidth()};
        const QString labels[] = {kPhotoLabel, kColourLabel, kHeroLabel};
        for (int column = 0; column < 3; ++column) {
            LayoutPtr label = makeLayout(labels[column], kColumnLabel, widths[column]);
            m_y = top;
            flow(label.get(), "P", columns[column], 0);
        }
        const QRectF box(0, pictureTop, pictureColumnWidth(), kPictureBoxHeight);
        const QSizeF photo = drawPicture(p.photo, box.translated(columns[0], 0),
                                         alternateText(p.photoDescription, kPhotoLabel, p.caption));
        const QSizeF hero = drawPicture(p.hero, box.translated(columns[2], 0),
                                        alternateText(p.heroDescription, kHeroLabel, p.caption));

        // The swatch, with the colour's name under it: the word the class wrote for it, or the
        // nearest common Bulgarian name.
        const QRectF swatch(columns[1] + (middle - kSwatchSize.width()) / 2, pictureTop,
                            kSwatchSize.width(), kSwatchSize.height());
        if (drawing()) {
            cairo_rectangle(m_cr, swatch.x(), swatch.y(), swatch.width(), swatch.height());
            cairo_set_source_rgb(m_cr, p.colour.red / kMaxComponent, p.colour.green / kMaxComponent,
                                 p.colour.blue / kMaxComponent);
            cairo_fill_preserve(m_cr);
            cairo_set_source_rgb(m_cr, kSwatchBorderGrey, kSwatchBorderGrey, kSwatchBorderGrey);
            cairo_set_line_width(m_cr, kSwatchBorderWidth);
            cairo_stroke(m_cr);
            cairo_set_source_rgb(m_cr, 0, 0, 0);
        }
        LayoutPtr name =
            makeLayout(colour::swatchName(p.colour, p.colourName), kColourName, middle);
        m_y = swatch.bottom() + kLabelGap;
        flow(name.get(), "P", columns[1], 0);
        m_y = std::max({pictureTop + std::max(photo.height(), hero.height()), m_y}) + kRowGap;

        // Every question with the classmate's answer under it; an answer keeps its lines.
        for (qsizetype i = 0; i < m_album.questions.size(); ++i) {
            const QString answer = p.answers.value(i);
            flowText(m_album.questions.at(i), kQuestion, "H3", kQuestionGap,
                     openingHeight(answer, kBody));
            flowText(answer, kBody, "P", kAnswerGap);
        }
    }

    void year(qsizetype y) {
        const SchoolYear &schoolYear = m_album.years.at(y);
        for (qsizetype n = 0; n < schoolYear.photos.size(); ++n) {
            const ArchivePhoto &photo = schoolYear.photos.at(n);
            newPage();
            if (n == 0) {
                destination(yearDest(y));
                if (y == 0)
                    m_archiveOutline =
                        outline(CAIRO_PDF_OUTLINE_ROOT, kArchiveHeading, yearDest(0), true);
                outline(m_archiveOutline, schoolYear.caption, yearDest(y));
            }
            m_runningHead = schoolYear.caption;
            flowText(schoolYear.caption, kHeading, n == 0 ? "H1" : "P", kHeadingGap);
            band(colour::kWindowBackground);

            // As large as the page allows once the caption and description have their room.
            LayoutPtr caption = makeLayout(photo.caption, kPhotoCaption, contentWidth());
            LayoutPtr description =
                photo.description.isEmpty()
                    ? nullptr
                    : makeLayout(photo.description, kPhotoDescription, contentWidth());
            const QSizeF box = archiveBox(schoolYear, photo);
            const QSizeF shown =
                drawPicture(photo.picture, QRectF(QPointF(kSideMargin, m_y), box),
                            alternateText(photo.description, photo.caption, schoolYear.caption));
            m_y += shown.height() + kHeadingGap;
            flow(caption.get(), "Caption", kSideMargin, kParagraphGap);
            if (description)
                flow(description.get(), "P", kSideMargin, 0);
        }
    }

public:
    // The boxes pictures are fitted into, per path, so they can be prepared before layout.
    QSizeF classmateBox() const { return QSizeF(pictureColumnWidth(), kPictureBoxHeight); }
    QSizeF archiveBox(const SchoolYear &year, const ArchivePhoto &photo) const {
        // The room on a fresh page below the heading and band, above caption and description.
        LayoutPtr heading = makeLayout(year.caption, kHeading, contentWidth());
        LayoutPtr caption = makeLayout(photo.caption, kPhotoCaption, contentWidth());
        double below = kHeadingGap + layoutHeight(caption.get());
        if (!photo.description.isEmpty()) {
            LayoutPtr description =
                makeLayout(photo.description, kPhotoDescription, contentWidth());
            below += kParagraphGap + layoutHeight(description.get());
        }
        const double top =
            kTopMargin + layoutHeight(heading.get()) + kHeadingGap + kBandHeight + kBandGap;
        return QSizeF(contentWidth(),
                      std::max(kMinArchivePictureHeight, contentBottom() - top - below));
    }
    const QStringList &alternates() const { return m_alternates; }

private:
    const albumformat::Album &m_album;
    QSizeF m_paper;
    PangoContext *m_pango;
    const QHash<QString, PlacedPicture> &m_pictures;

    cairo_surface_t *m_surface = nullptr;
    cairo_t *m_cr = nullptr;
    int m_page = 1;
    double m_y = kTopMargin;
    QString m_problem;
    QString m_runningHead;
    QHash<QString, int> m_foundPages;
    QHash<QString, int> m_destPages;
    int m_outlineEntries = 0;
    int m_classmatesOutline = CAIRO_PDF_OUTLINE_ROOT;
    int m_archiveOutline = CAIRO_PDF_OUTLINE_ROOT;
    QStringList m_alternates;
    ColourGlyphs m_colourGlyphs;
    QSet<QByteArray> m_pageImages; // the images drawn on the page so far, by their key
};

cairo_status_t appendToBuffer(void *closure, const unsigned char *data, unsigned int length) {
    static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Pango set up to lay out in points for print, in Bulgarian.
class PangoSetup {
public:
    PangoSetup()
        : m_fontMap(pango_cairo_font_map_new())
        , m_context(pango_font_map_create_context(m_fontMap)) {
        pango_context_set_language(m_context,
                                   pango_language_from_string(kLanguage.toLatin1().constData()));
        // Points in, points out: the PDF's own unit.
        pango_cairo_context_set_resolution(m_context, kPointsPerInch);
        cairo_font_options_t *options = cairo_font_options_create();
        // Outlines, not pixels: no hinting, so a line breaks the same wherever the PDF is made.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(m_context, options);
        cairo_font_options_destroy(options);
    }
    ~PangoSetup() {
        g_object_unref(m_context);
        g_object_unref(m_fontMap);
    }
    PangoSetup(const PangoSetup &) = delete;
    PangoSetup &operator=(const PangoSetup &) = delete;

    PangoContext *context() const { return m_context; }

private:
    PangoFontMap *m_fontMap;
    PangoContext *m_context;
};

QSizeF paperSize(Paper paper) {
    return paper == Paper::Letter ? kLetter : kA4;
}

} // namespace

QHash<QString, QList<QSizeF>> pictureBoxes(const albumformat::Album &album, Paper paper) {
    PangoSetup pango;
    const QHash<QString, PlacedPicture> none;
    const Book book(album, paperSize(paper), pango.context(), none);
    QHash<QString, QList<QSizeF>> boxes;
    const auto need = [&boxes](const QString &path, QSizeF box) {
        if (!boxes[path].contains(box))
            boxes[path] << box;
    };
    for (const Participant &p : album.participants) {
        need(p.photo, book.classmateBox());
        need(p.hero, book.classmateBox());
    }
    for (const SchoolYear &year : album.years)
        for (const ArchivePhoto &photo : year.photos)
            need(photo.picture, book.archiveBox(year, photo));
    return boxes;
}

BookResult writeAlbumBook(const AlbumSource &source, const BookOptions &options,
                          PrintPictures ready) {
    BookResult result;
    const QSizeF paper = paperSize(options.paper);
    PangoSetup pango;

    // Every picture in every box it is printed in; what the check did not hand over ready is
    // read here, in album order, so every run does the same work the same way.
    QHash<QString, PlacedPicture> pictures;
    const QHash<QString, QList<QSizeF>> boxes = pictureBoxes(source.album, options.paper);
    QStringList order;
    for (const Participant &p : source.album.participants)
        order << p.photo << p.hero;
    for (const SchoolYear &year : source.album.years)
        for (const ArchivePhoto &photo : year.photos)
            order << photo.picture;
    order.removeDuplicates();
    for (const QString &path : std::as_const(order)) {
        std::optional<pictures::Picture> decoded;
        for (const QSizeF box : boxes.value(path)) {
            const QString key = pictureKey(path, box);
            PlacedPicture placed;
            if (ready.contains(key)) {
                placed.print = ready.take(key);
            } else {
                if (!decoded)
                    decoded = pictures::readPicture(source.picturePath(path));
                placed.print = printPicture(*decoded, box);
            }
            if (!placed.print.ok() && result.problem.isEmpty())
                result.problem = QStringLiteral("%1: %2").arg(path, placed.print.problem);
            // The file's own JPEG is the same in every box, so it is written only once.
            placed.uniqueId = placed.print.passedThrough ? path.toUtf8() : key.toUtf8();
            pictures.insert(key, placed);
        }
    }
    Book book(source.album, paper, pango.context(), pictures);

    if (result.problem.isEmpty())
        book.measure();
    if (result.problem.isEmpty() && !book.problem().isEmpty())
        result.problem = book.problem();
    if (result.problem.isEmpty()) {
        QByteArray pdf;
        cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(
            appendToBuffer, &pdf, paper.width(), paper.height());
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                       kTitleText.toUtf8().constData());
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, kCreator);
        if (options.created.isValid()) {
            const QByteArray date = options.created.toUTC().toString(Qt::ISODate).toUtf8();
            cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE,
                                           date.constData());
            cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_MOD_DATE, date.constData());
        }
        book.draw(surface);
        cairo_surface_finish(surface);
        const cairo_status_t status = cairo_surface_status(surface);
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS)
            result.problem =
                QCoreApplication::translate("AlbumPdf", "the PDF could not be made: %1")
                    .arg(QString::fromUtf8(cairo_status_to_string(status)));
        else if (!book.samePagesBothPasses())
            result.problem = QCoreApplication::translate(
                "AlbumPdf", "the pages came out differently on the second pass");
        else {
            Finished finished = addAccessibility(pdf, kLanguage, book.alternates());
            result.pdf = finished.pdf;
            result.problem = finished.problem;
        }
        result.pages = book.pages();
        result.outlineEntries = book.outlineEntries();
    }

    return result;
}

} // namespace zorvel::pdf
