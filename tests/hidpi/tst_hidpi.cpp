// The window on a screen with a device pixel ratio above 1 (registered to run
// at QT_SCALE_FACTOR 1.5 and 2): everything is drawn at the physical
// resolution, the background is the ratio-1 picture scaled up without
// smoothing, so no band grows a seam, and the pictures are scaled up whole.

#include "content/Album.h"
#include "ui/BackgroundSurface.h"
#include "paint/Bands.h"
#include "paint/RandomSource.h"
#include "ui/IT_Danni_Zorvel.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using namespace zorvel;

namespace {

constexpr QSize kClientSize(543, 441);
constexpr QRgb kBackColour = 0xFF8080FF;
constexpr QRgb kLabelColour = 0xFFFFC080;
// Controls are left out of background comparisons with this margin, in
// logical pixels, because at a fractional ratio their edges fall mid-pixel.
constexpr int kControlMargin = 1;
// Colour conversions on the way to the screen may round a level or two.
constexpr int kPictureTolerance = 2;
constexpr int kGlyphMaxLevel = 100;
constexpr double kMinGlyphShare = 0.01;
constexpr double kMinLabelColourShare = 0.5;

// Feeds the band painter switch values the test picks: 0.01 switches a
// channel on (1 after scaling by 100 is odd), 0.02 off.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<float> values)
        : m_values(std::move(values)) {}
    float next() override { return m_values.at(m_next++ % m_values.size()); }

private:
    std::vector<float> m_values;
    std::size_t m_next = 0;
};

constexpr float kOn = 0.01f;
constexpr float kOff = 0.02f;

// One step of a scenario: a participant (>= 0) or an archive photo.
struct Step {
    int participant = -1;
    int year = -1;
    int photo = -1;
};

Step participant(int k) {
    return {k, -1, -1};
}
Step archive(int year, int photo) {
    return {-1, year, photo};
}

QString actionName(const Step &step) {
    if (step.participant >= 0)
        return QStringLiteral("Uchastnik(%1)").arg(step.participant);
    const char *const groups[] = {"godin_a", "godin_b", "godin_c", "godin_d", "godin_e"};
    return QStringLiteral("%1(%2)").arg(QLatin1String(groups[step.year])).arg(step.photo);
}

int logicalOf(int physical, qreal ratio) {
    return int(std::floor(physical / ratio));
}

bool near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// First pixel where a physical picture stops being the logical one scaled up
// nearest-neighbour, among pixels whose logical position `skip` allows.
template<typename Skip>
QString scaledDifference(const QImage &physical, const QImage &logical, qreal ratio, Skip skip) {
    for (int y = 0; y < physical.height(); ++y) {
        const int ly = logicalOf(y, ratio);
        for (int x = 0; x < physical.width(); ++x) {
            const int lx = logicalOf(x, ratio);
            if (skip(lx, ly))
                continue;
            const QRgb shown = physical.pixel(x, y) | 0xFF000000;
            const QRgb wanted = logical.pixel(lx, ly) | 0xFF000000;
            if (shown != wanted)
                return QStringLiteral("physical (%1,%2) = logical (%3,%4) shows %5, expected %6")
                    .arg(x)
                    .arg(y)
                    .arg(lx)
                    .arg(ly)
                    .arg(shown, 8, 16)
                    .arg(wanted, 8, 16);
        }
    }
    return {};
}

// First pixel where two pictures of the same size differ by more than
// kPictureTolerance in a channel.
QString imageDifference(const QImage &shown, const QImage &expected) {
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (!near(shown.pixel(x, y), expected.pixel(x, y), kPictureTolerance))
                return QStringLiteral("(%1,%2) shows %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(shown.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
    return {};
}

} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowGrabsAtPhysicalSize();
    void backgroundScalesWithoutSeams_data();
    void backgroundScalesWithoutSeams();
    void headingIsDrawn();
    void picturesScaleWhole_data();
    void picturesScaleWhole();

private:
    void apply(const Step &step);
    void saveGrab(const QString &tag);

    IT_Danni_Zorvel *m_window = nullptr;
    qreal m_ratio = 1.0;
};

void TestHiDpi::initTestCase() {
    QApplication::setCursorFlashTime(0); // no blinking caret in pixel checks
    QVERIFY(QDir().mkpath(QStringLiteral(ZORVEL_GRAB_DIR)));
}

void TestHiDpi::init() {
    m_window = new IT_Danni_Zorvel(Album::builtIn());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_ratio = m_window->devicePixelRatioF();
    // Make sure the registered scale factor really took effect.
    bool scaled = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&scaled);
    QCOMPARE(m_ratio, scaled ? factor : 1.0);
}

void TestHiDpi::cleanup() {
    delete m_window;
    m_window = nullptr;
}

void TestHiDpi::apply(const Step &step) {
    auto *action = m_window->findChild<QAction *>(actionName(step));
    QVERIFY2(action, qPrintable(actionName(step)));
    action->trigger();
}

void TestHiDpi::saveGrab(const QString &tag) {
    const QString path =
        QStringLiteral("%1/%2-x%3.png").arg(QStringLiteral(ZORVEL_GRAB_DIR), tag).arg(m_ratio);
    QVERIFY2(m_window->grab().save(path), qPrintable(path));
}

void TestHiDpi::windowGrabsAtPhysicalSize() {
    const QPixmap grab = m_window->grab();
    QCOMPARE(grab.devicePixelRatio(), m_ratio);
    QCOMPARE(grab.size(), m_window->size() * m_ratio);
    QCOMPARE(m_window->centralWidget()->size(), kClientSize);
    QCOMPARE(m_window->centralWidget()->grab().size(), kClientSize * m_ratio);
}

void TestHiDpi::backgroundScalesWithoutSeams_data() {
    QTest::addColumn<std::vector<Step>>("steps");
    QTest::addColumn<std::vector<float>>("switches");
    QTest::addColumn<QString>("file");

    QTest::newRow("vertical ramp")
        << std::vector{participant(2)} << std::vector{kOn, kOff, kOn} << "vertical";
    QTest::newRow("horizontal ramp")
        << std::vector{participant(25)} << std::vector{kOff, kOn, kOn} << "horizontal";
    QTest::newRow("horizontal over vertical")
        << std::vector{participant(2), participant(3)} << std::vector{kOn, kOn, kOff}
        << "horizontal-over-vertical";
    QTest::newRow("archive photo clears a ramp")
        << std::vector{participant(3), archive(2, 0)} << std::vector{kOn, kOn, kOn} << "archive";
}

void TestHiDpi::backgroundScalesWithoutSeams() {
    QFETCH(std::vector<Step>, steps);
    QFETCH(std::vector<float>, switches);
    QFETCH(QString, file);

    m_window->setRandomSource(std::make_unique<ScriptedRandom>(switches));
    // The same steps at ratio 1 make the logical picture every physical
    // pixel must show.
    QImage logical(kClientSize, QImage::Format_RGB32);
    logical.fill(kBackColour);
    ScriptedRandom referenceRandom(switches);
    for (const Step &step : steps) {
        apply(step);
        if (step.participant >= 0) {
            const QRgb favourite = Album::builtIn().participants.at(step.participant).colour.rgb();
            paintParticipantBands(logical, m_window->widthTwips(),
                                  std::int16_t(step.participant % 2),
                                  drawColourSwitches(referenceRandom), favourite);
        } else {
            clearBands(logical, m_window->widthTwips(), kBackColour);
        }
    }

    auto *surface = m_window->findChild<BackgroundSurface *>(QStringLiteral("surface"));
    QVERIFY(surface);
    const QImage canvas = surface->canvas();
    QCOMPARE(canvas.devicePixelRatio(), m_ratio);
    QCOMPARE(canvas.size(), kClientSize * m_ratio);
    const QString canvasDifference =
        scaledDifference(canvas, logical, m_ratio, [](int, int) { return false; });
    QVERIFY2(canvasDifference.isEmpty(), qPrintable(QLatin1String("canvas: ") + canvasDifference));

    // What the window shows, away from the controls drawn over the surface.
    std::vector<QRect> controls;
    for (auto *child : surface->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            controls.push_back(child->geometry().adjusted(-kControlMargin, -kControlMargin,
                                                          kControlMargin, kControlMargin));
    const auto underControl = [&controls](int x, int y) {
        for (const QRect &r : controls)
            if (r.contains(x, y))
                return true;
        return false;
    };
    const QImage shown = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), kClientSize * m_ratio);
    const QString shownDifference = scaledDifference(shown, logical, m_ratio, underControl);
    QVERIFY2(shownDifference.isEmpty(), qPrintable(QLatin1String("window: ") + shownDifference));

    // No seams: along a band's direction each physical line is one colour.
    const bool horizontal = steps.back().participant % 2 == 1;
    const int lines = horizontal ? shown.height() : shown.width();
    const int length = horizontal ? shown.width() : shown.height();
    for (int i = 0; i < lines; ++i) {
        std::optional<QRgb> colour;
        for (int j = 0; j < length; ++j) {
            const int x = horizontal ? j : i;
            const int y = horizontal ? i : j;
            if (underControl(logicalOf(x, m_ratio), logicalOf(y, m_ratio)))
                continue;
            if (!colour)
                colour = shown.pixel(x, y);
            else if (shown.pixel(x, y) != *colour)
                QFAIL(qPrintable(QStringLiteral("seam at physical (%1,%2)").arg(x).arg(y)));
        }
    }
    saveGrab(file);
}

void TestHiDpi::headingIsDrawn() {
    auto *heading = m_window->findChild<QLabel *>(QStringLiteral("Label1(0)"));
    QVERIFY(heading);
    const QImage image = heading->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), heading->size() * m_ratio);
    int glyphs = 0;
    int own = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            glyphs += qGray(image.pixel(x, y)) < kGlyphMaxLevel;
            own += (image.pixel(x, y) | 0xFF000000) == kLabelColour;
        }
    }
    const double area = double(image.width() * image.height());
    QVERIFY2(glyphs >= kMinGlyphShare * area, qPrintable(QString::number(glyphs)));
    QVERIFY2(own >= kMinLabelColourShare * area, qPrintable(QString::number(own)));
}

void TestHiDpi::picturesScaleWhole_data() {
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("panel");
    QTest::newRow("photo of participant 3") << participant(2) << "Picture2(0)";
    QTest::newRow("hero of participant 26") << participant(25) << "Picture2(1)";
    QTest::newRow("archive photo C 01") << archive(2, 0) << "Picture2(2)";
}

void TestHiDpi::picturesScaleWhole() {
    QFETCH(Step, step);
    QFETCH(QString, panel);
    apply(step);
    auto *label = m_window->findChild<QLabel *>(panel);
    QVERIFY(label);
    const QImage picture = label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!picture.isNull());
    QCOMPARE(label->size(), picture.size());

    // Cut the panel out of the client area's grab, so its place counts too.
    // Its layout position lands on whole physical pixels at both ratios.
    const QImage client =
        m_window->centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect physical(label->pos() * m_ratio, picture.size() * m_ratio);
    const QImage shown = client.copy(physical);
    // Scaled once from the picture, nearest-neighbour or smoothly (QLabel
    // does the latter for a ratio above 1); anything blurrier, shifted or
    // cut off differs from both.
    const QString nearest = imageDifference(
        shown, picture.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    const QString smooth = imageDifference(
        shown, picture.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QVERIFY2(nearest.isEmpty() || smooth.isEmpty(),
             qPrintable(QStringLiteral("nearest-neighbour: %1; smooth: %2").arg(nearest, smooth)));
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
