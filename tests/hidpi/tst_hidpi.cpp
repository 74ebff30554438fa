// The window on a screen with a device pixel ratio above 1 (registered to run
// at QT_SCALE_FACTOR 1.5 and 2): everything is drawn at the physical
// resolution, the background is the ratio-1 picture scaled up without
// smoothing, so no band grows a seam, and the pictures are scaled up whole.

#include "AlbumWindow.h"
#include "ImageDifference.h"
#include "ScriptedRandom.h"
#include "content/Album.h"
#include "paint/Bands.h"
#include "paint/RandomSource.h"
#include "ui/AlbumPictures.h"
#include "ui/BackgroundSurface.h"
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
using zorvel::testing::archiveItem;
using zorvel::testing::imageDifference;
using zorvel::testing::participantItem;
using zorvel::testing::ScriptedRandom;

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

constexpr float kOn = zorvel::testing::kSwitchOn;
constexpr float kOff = zorvel::testing::kSwitchOff;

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
    return step.participant >= 0 ? participantItem(step.participant)
                                 : archiveItem(step.year, step.photo);
}

// Participants and photos of the album being built, chosen by what the test
// needs of them: an even index draws vertical bands, an odd one horizontal.
int participantCount() {
    return int(Album::builtIn().participants.size());
}
int evenParticipant() {
    return participantCount() > 2 ? 2 : 0;
}
int oddParticipant() {
    return participantCount() > 3 ? 3 : 1;
}
int lastOddParticipant() {
    return (participantCount() - 2) | 1;
}
int middleYear() {
    return int(std::min<qsizetype>(2, Album::builtIn().years.size() - 1));
}

int logicalOf(int physical, qreal ratio) {
    return int(std::floor(physical / ratio));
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

    std::unique_ptr<IT_Danni_Zorvel> m_window;
    qreal m_ratio = 1.0;
};

void TestHiDpi::initTestCase() {
    if (participantCount() < 2)
        QSKIP("the album has one participant: there are no horizontal bands to check");
    QApplication::setCursorFlashTime(0); // no blinking caret in pixel checks
    QVERIFY(QDir().mkpath(QStringLiteral(ZORVEL_GRAB_DIR)));
}

void TestHiDpi::init() {
    m_window = zorvel::testing::shownWindow();
    QVERIFY(m_window);
    m_ratio = m_window->devicePixelRatioF();
    // Make sure the registered scale factor really took effect.
    bool scaled = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&scaled);
    QCOMPARE(m_ratio, scaled ? factor : 1.0);
}

void TestHiDpi::cleanup() {
    m_window.reset();
}

void TestHiDpi::apply(const Step &step) {
    QVERIFY2(zorvel::testing::choose(*m_window, actionName(step)), qPrintable(actionName(step)));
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
        << std::vector{participant(evenParticipant())} << std::vector{kOn, kOff, kOn} << "vertical";
    QTest::newRow("horizontal ramp") << std::vector{participant(lastOddParticipant())}
                                     << std::vector{kOff, kOn, kOn} << "horizontal";
    QTest::newRow("horizontal over vertical")
        << std::vector{participant(evenParticipant()), participant(oddParticipant())}
        << std::vector{kOn, kOn, kOff} << "horizontal-over-vertical";
    QTest::newRow("archive photo clears a ramp")
        << std::vector{participant(oddParticipant()), archive(middleYear(), 0)}
        << std::vector{kOn, kOn, kOn} << "archive";
}

void TestHiDpi::backgroundScalesWithoutSeams() {
    QFETCH(std::vector<Step>, steps);
    QFETCH(std::vector<float>, switches);
    QFETCH(QString, file);

    m_window->setRandomSource(
        std::make_unique<ScriptedRandom>(QList<float>(switches.begin(), switches.end())));
    // The same steps at ratio 1 make the logical picture every physical
    // pixel must show.
    QImage logical(kClientSize, QImage::Format_RGB32);
    logical.fill(kBackColour);
    ScriptedRandom referenceRandom(QList<float>(switches.begin(), switches.end()));
    for (const Step &step : steps) {
        apply(step);
        if (step.participant >= 0) {
            const QRgb favourite =
                zorvel::swatchColour(Album::builtIn().participants.at(step.participant).colour)
                    .rgb();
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
    QTest::newRow("a participant's photo") << participant(evenParticipant()) << "Picture2(0)";
    QTest::newRow("the last participant's hero")
        << participant(participantCount() - 1) << "Picture2(1)";
    QTest::newRow("an archive photo") << archive(middleYear(), 0) << "Picture2(2)";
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
        shown, picture.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation),
        kPictureTolerance);
    const QString smooth = imageDifference(
        shown, picture.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
        kPictureTolerance);
    QVERIFY2(nearest.isEmpty() || smooth.isEmpty(),
             qPrintable(QStringLiteral("nearest-neighbour: %1; smooth: %2").arg(nearest, smooth)));
}

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
