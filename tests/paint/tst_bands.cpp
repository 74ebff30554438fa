#include "ImageDifference.h"
#include "paint/Bands.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <optional>
#include <vector>

using namespace zorvel;

namespace {

// The window's client area in logical pixels.
constexpr QSize kSurfaceSize(543, 441);
constexpr QRgb kBack = 0xFF'C0'C0'C0;

// A surface whose every pixel differs from its neighbours, so that pixels the
// painters must leave alone, or copy from the wrong place, stand out.
QImage patternedSurface(qreal dpr) {
    QImage image(kSurfaceSize * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x + y) % 256));
    return image;
}

// The painting done the slow, literal way: every line rasterised on its own
// onto the logical pixel grid, then scaled up to the surface's ratio.
class ReferencePainter {
public:
    explicit ReferencePainter(const QImage &surface)
        : m_surface(surface)
        , m_dpr(surface.devicePixelRatio())
        , m_width(logicalOf(surface.width() - 1) + 1)
        , m_height(logicalOf(surface.height() - 1) + 1)
        , m_pixels(std::size_t(m_width * m_height)) {}

    // Only for the axis-parallel lines the band painters use: then the box
    // between the end points is the line itself.
    void line(float x0, float y0, float x1, float y1, QRgb colour) {
        const int left = twipsToPixel(std::min(x0, x1));
        const int right = twipsToPixel(std::max(x0, x1));
        const int top = twipsToPixel(std::min(y0, y1));
        const int bottom = twipsToPixel(std::max(y0, y1));
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (x >= 0 && x < m_width && y >= 0 && y < m_height)
                    m_pixels[std::size_t(y * m_width + x)] = colour;
    }

    void bands(float widthTwips, int style, ColourSwitches switches, QRgb favourite) {
        const float s = widthTwips / 256.0f;
        const float length = widthTwips;
        for (int b = 0; b < 256; ++b) {
            QRgb colour = qRgb(b * switches.red, b * switches.green, b * switches.blue);
            if (style == 2 || style == 3)
                colour = qRgb((qRed(favourite) + b) % 256, (qGreen(favourite) + b) % 256,
                              (qBlue(favourite) + b) % 256);
            const float bound = s - 1.0f;
            for (int j = 0; j <= bound; ++j) {
                const float p = s * b + j;
                if (style == 0 || style == 2)
                    line(p, 0, p, length, colour);
                else if (style == 1 || style == 3)
                    line(0, p, length, p, colour);
            }
        }
    }

    void clear(float widthTwips, QRgb back) {
        const float s = widthTwips / 256.0f;
        const float length = widthTwips;
        for (int b = 0; b < 256; ++b) {
            const float bound = s - 1.0f;
            for (int j = 0; j <= bound; ++j) {
                const float p = s * b + j;
                line(p, 0, p, length, back);
            }
        }
    }

    QImage result() const {
        QImage image = m_surface;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const auto &pixel = m_pixels[std::size_t(logicalOf(y) * m_width + logicalOf(x))];
                if (pixel)
                    image.setPixel(x, y, *pixel);
            }
        }
        return image;
    }

private:
    static int twipsToPixel(float twips) { return int(std::floor(double(twips) / 15.0)); }
    int logicalOf(int physical) const { return int(std::floor(physical / m_dpr)); }

    QImage m_surface;
    qreal m_dpr;
    int m_width;
    int m_height;
    std::vector<std::optional<QRgb>> m_pixels;
};

// Empty when the painter left the surface as the reference did: same format,
// same ratio, same pixels.
QString firstDifference(const QImage &actual, const QImage &expected) {
    if (actual.format() != expected.format())
        return QStringLiteral("format changed");
    if (actual.devicePixelRatio() != expected.devicePixelRatio())
        return QStringLiteral("device pixel ratio changed");
    return zorvel::testing::imageDifference(actual, expected);
}

const ColourSwitches kAllOn{1, 1, 1};
const QRgb kFavourite = qRgb(200, 100, 30);

} // namespace

class TestBands : public QObject {
    Q_OBJECT

private slots:
    void matchesLineByLine_data();
    void matchesLineByLine();
    void clearMatchesLineByLine_data();
    void clearMatchesLineByLine();
    void knownPixels_data();
    void knownPixels();
    void otherFormats_data();
    void otherFormats();
};

void TestBands::matchesLineByLine_data() {
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("style");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<bool>("draws");

    struct Width {
        float twips;
        const char *name;
    };
    // 8145 is the client area, 8235 the window with its frame; 8192 and 8191
    // sit on either side of 32 lines a band; 4096 ends its last line exactly
    // on a new column; 3000 covers only part of the surface; 20000 runs past
    // it; 256 is one line a band and below that nothing is drawn.
    const Width widths[] = {{8235, "window 8235"}, {8192, "8192"}, {8191, "8191"},
                            {8145, "client 8145"}, {4096, "4096"}, {3000, "partial 3000"},
                            {20000, "wide 20000"}, {256, "256"},   {255, "narrow 255"},
                            {100, "narrow 100"}};
    const struct {
        int style;
        const char *name;
    } styles[] = {{0, "vertical ramp"},
                  {1, "horizontal ramp"},
                  {2, "vertical favourite"},
                  {3, "horizontal favourite"},
                  {-1, "unknown style"}};
    for (const qreal dpr : {1.0, 1.5, 2.0}) {
        for (const auto &width : widths) {
            for (const auto &style : styles) {
                const bool draws = width.twips >= 256 && style.style >= 0;
                QTest::addRow("%s, %s, dpr %g", style.name, width.name, dpr)
                    << width.twips << style.style << dpr << draws;
            }
        }
    }
}

void TestBands::matchesLineByLine() {
    QFETCH(float, width);
    QFETCH(int, style);
    QFETCH(qreal, dpr);
    QFETCH(bool, draws);

    // Only red and blue: a channel left at zero must stay there.
    const ColourSwitches switches{1, 0, 1};
    QImage surface = patternedSurface(dpr);
    ReferencePainter reference(surface);
    reference.bands(width, style, switches, kFavourite);
    const QImage expected = reference.result();
    QCOMPARE(expected != surface, draws);

    paintParticipantBands(surface, width, std::int16_t(style), switches, kFavourite);
    const QString difference = firstDifference(surface, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestBands::clearMatchesLineByLine_data() {
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("previousStyle");
    QTest::addColumn<qreal>("dpr");

    // previousStyle -1: clearing the patterned surface; otherwise clearing
    // over a full ramp drawn just before, as the window does.
    for (const qreal dpr : {1.0, 1.5, 2.0}) {
        for (const float width : {8235.0f, 8192.0f, 8191.0f, 8145.0f, 4096.0f, 3000.0f, 20000.0f,
                                  256.0f, 255.0f, 100.0f}) {
            QTest::addRow("pattern, width %g, dpr %g", width, dpr) << width << -1 << dpr;
            QTest::addRow("after vertical ramp, width %g, dpr %g", width, dpr) << width << 0 << dpr;
            QTest::addRow("after horizontal ramp, width %g, dpr %g", width, dpr)
                << width << 1 << dpr;
        }
    }
}

void TestBands::clearMatchesLineByLine() {
    QFETCH(float, width);
    QFETCH(int, previousStyle);
    QFETCH(qreal, dpr);

    QImage surface = patternedSurface(dpr);
    if (previousStyle >= 0)
        paintParticipantBands(surface, 8235.0f, std::int16_t(previousStyle), kAllOn, kFavourite);
    ReferencePainter reference(surface);
    reference.clear(width, kBack);
    const QImage expected = reference.result();
    QCOMPARE(expected != surface, width >= 256);

    clearBands(surface, width, kBack);
    const QString difference = firstDifference(surface, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestBands::knownPixels_data() {
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("style");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QPoint>("physical");
    // Empty when the pixel must keep its patterned value.
    QTest::addColumn<std::optional<QRgb>>("expected");

    // Worked out by hand. At 8192 twips band b covers twips 32b..32b+31; a
    // pixel shows the last band reaching any of its 15 twips.
    QTest::newRow("first column, band 0 is black")
        << 8192.0f << 0 << 1.0 << QPoint(0, 0) << std::optional(qRgb(0, 0, 0));
    QTest::newRow("twips 30-44 end in band 1")
        << 8192.0f << 0 << 1.0 << QPoint(2, 440) << std::optional(qRgb(1, 1, 1));
    QTest::newRow("twips 1500-1514 end in band 47")
        << 8192.0f << 0 << 1.0 << QPoint(100, 7) << std::optional(qRgb(47, 47, 47));
    QTest::newRow("last column is band 254")
        << 8192.0f << 0 << 1.0 << QPoint(542, 200) << std::optional(qRgb(254, 254, 254));
    QTest::newRow("horizontal, last row is band 206")
        << 8192.0f << 1 << 1.0 << QPoint(542, 440) << std::optional(qRgb(206, 206, 206));
    QTest::newRow("favourite plus 1")
        << 8192.0f << 2 << 1.0 << QPoint(2, 0) << std::optional(qRgb(201, 101, 31));
    QTest::newRow("favourite plus 206 wraps red and green")
        << 8192.0f << 3 << 1.0 << QPoint(0, 440) << std::optional(qRgb(150, 50, 236));
    QTest::newRow("dpr 2, physical (5, 881) is logical (2, 440)")
        << 8192.0f << 0 << 2.0 << QPoint(5, 881) << std::optional(qRgb(1, 1, 1));
    QTest::newRow("dpr 1.5, physical 2 is logical 1")
        << 8192.0f << 0 << 1.5 << QPoint(2, 0) << std::optional(qRgb(0, 0, 0));
    QTest::newRow("dpr 1.5, physical 3 is logical 2")
        << 8192.0f << 0 << 1.5 << QPoint(3, 0) << std::optional(qRgb(1, 1, 1));
    // At 4096 twips, 16 lines a band: band 255 runs from 4080 to 4095, and
    // only its very last line reaches column 273; lines end at row 273.
    QTest::newRow("4096: last line alone reaches column 273")
        << 4096.0f << 0 << 1.0 << QPoint(273, 273) << std::optional(qRgb(255, 255, 255));
    QTest::newRow("4096: nothing right of column 273")
        << 4096.0f << 0 << 1.0 << QPoint(274, 0) << std::optional<QRgb>();
    QTest::newRow("4096: nothing below row 273")
        << 4096.0f << 0 << 1.0 << QPoint(273, 274) << std::optional<QRgb>();
    QTest::newRow("4096 horizontal: row 273, column 273")
        << 4096.0f << 1 << 1.0 << QPoint(273, 273) << std::optional(qRgb(255, 255, 255));
    QTest::newRow("4096 horizontal: nothing right of column 273")
        << 4096.0f << 1 << 1.0 << QPoint(274, 273) << std::optional<QRgb>();
    QTest::newRow("255 twips: no lines at all")
        << 255.0f << 0 << 1.0 << QPoint(0, 0) << std::optional<QRgb>();
}

void TestBands::knownPixels() {
    QFETCH(float, width);
    QFETCH(int, style);
    QFETCH(qreal, dpr);
    QFETCH(QPoint, physical);
    QFETCH(std::optional<QRgb>, expected);

    QImage surface = patternedSurface(dpr);
    const QRgb before = surface.pixel(physical);
    paintParticipantBands(surface, width, std::int16_t(style), kAllOn, kFavourite);
    QCOMPARE(surface.pixel(physical), expected.value_or(before));
}

void TestBands::otherFormats_data() {
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<int>("style");

    QTest::newRow("RGB888, vertical") << QImage::Format_RGB888 << 0;
    QTest::newRow("RGB888, horizontal") << QImage::Format_RGB888 << 1;
    QTest::newRow("ARGB32 premultiplied, vertical") << QImage::Format_ARGB32_Premultiplied << 0;
    QTest::newRow("ARGB32 premultiplied, horizontal") << QImage::Format_ARGB32_Premultiplied << 1;
}

void TestBands::otherFormats() {
    QFETCH(QImage::Format, format);
    QFETCH(int, style);

    // Opaque colours survive these formats exactly, so the result must be the
    // RGB32 one, in the surface's own format.
    QImage expected = patternedSurface(1.0);
    paintParticipantBands(expected, 3000.0f, std::int16_t(style), kAllOn, kFavourite);
    clearBands(expected, 1000.0f, kBack);

    QImage surface = patternedSurface(1.0).convertToFormat(format);
    paintParticipantBands(surface, 3000.0f, std::int16_t(style), kAllOn, kFavourite);
    clearBands(surface, 1000.0f, kBack);
    QCOMPARE(surface.format(), format);
    const QString difference =
        firstDifference(surface.convertToFormat(QImage::Format_RGB32), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_GUILESS_MAIN(TestBands)
#include "tst_bands.moc"
