// Checks one screenshot of the album window, or one text copied from its text
// box, against what the album data says the window shows. The end-to-end run
// (run.sh) drives the real program and calls this after every step; the
// expectations come from album.json and the window's fixed layout, never from
// the program's own code.
//
//   check_shot shot <png> --album <json> --origin X,Y [--heading-ref <png>]
//              [--client WxH] [--outer-width W]
//              start | participant <k> [--first-ramp] | archive <year> <photo>
//   check_shot text <file> --album <json>
//              start | participant <k> | archive <year> <photo>
//   check_shot counts --album <json>
//              prints "<participants> <years> <photos of year 1> <of year 2>..."
//   check_shot locate <png> --desktop RRGGBB
//              finds the window where no window system tells where it is (a
//              Wayland compositor places it itself): prints "X Y W H L T R B",
//              the client area (the extent of the window's own colour; the
//              window must show no bands) and the frame around the window's
//              content (menu bar included in T), measured out to the desktop
//              colour
//
// Indices are zero-based. Prints one PASS or FAIL line per check; the exit
// status is 1 when any check failed and 2 on a usage or data error.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRect>

#include <albumformat/AlbumJson.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace zorvel::e2e {

namespace {

// The client area as designed; a window manager may make it larger (full
// screen), and the controls keep their places from its top-left corner.
constexpr QSize kDesignedClientSize(543, 441);
constexpr QRect kHeading(200, 0, 137, 25);
constexpr QRect kPhotoCaption(8, 8, 161, 25);
constexpr QRect kHeroCaption(360, 8, 161, 25);
constexpr QRect kSwatch(200, 40, 137, 25);
constexpr QPoint kPhotoPanel(8, 40);
constexpr QPoint kHeroPanel(360, 40);
constexpr QPoint kArchivePanel(24, 48);
constexpr QRect kTextBox(8, 264, 529, 169);
constexpr QRgb kBackColour = 0xFF8080FF;  // RGB(128, 128, 255)
constexpr QRgb kLabelColour = 0xFFFFC080; // RGB(255, 192, 128)

constexpr int kBandCount = 256;
constexpr int kTopBand = kBandCount - 1;

// What this screenshot's window measures: its client area, and its outer
// width W (frame included) in pixels, which sets the band pitch.
QSize g_clientSize = kDesignedClientSize;
int g_outerWidth = kDesignedClientSize.width();

// Band b's lines start at W * b / 256 (in pixels) and reach to the next
// band's start, where the higher band wins; so pixel i along either axis
// shows the last band starting at or before it: the largest b with
// W * b / 256 < i + 1. Past W no line reaches.
int bandAt(int i) {
    return std::min(kTopBand, int(std::ceil(double(kBandCount) * (i + 1) / g_outerWidth)) - 1);
}

// A caption label is mostly its own colour with glyphs in its text colour on
// it: a glyph pixel is nearer the text colour than the label's own.
constexpr double kMinLabelColourShare = 0.6;
constexpr double kMinGlyphShare = 0.01;
// The text colour a desktop without a theme gives a caption (Qt's own palette:
// black), kept wherever it contrasts at least 4.5:1 with the label (WCAG 2,
// ordinary text); elsewhere black or white, whichever contrasts more.
constexpr QRgb kThemeText = 0xFF000000;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr double kMinTextContrast = 4.5;
// Just inside a control's edge nearly every pixel must differ from the
// background there (a picture may touch the background colour somewhere).
constexpr double kMinInsideDifferentShare = 0.9;

enum class Status { Pass, Fail };

int g_failures = 0;

void report(Status status, const QString &check, const QString &detail) {
    const bool pass = status == Status::Pass;
    if (!pass)
        ++g_failures;
    std::printf("%s %s: %s\n", pass ? "PASS" : "FAIL", qPrintable(check), qPrintable(detail));
}

void check(bool ok, const QString &name, const QString &passDetail, const QString &failDetail) {
    report(ok ? Status::Pass : Status::Fail, name, ok ? passDetail : failDetail);
}

[[noreturn]] void die(const QString &message) {
    std::fprintf(stderr, "check_shot: %s\n", qPrintable(message));
    std::exit(2);
}

QString rgbText(QRgb c) {
    return QStringLiteral("RGB(%1,%2,%3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

QString rectText(const QRect &r) {
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRgb opaque(QRgb c) {
    return c | 0xFF000000;
}

// WCAG 2's relative luminance of an sRGB colour, and the contrast of two.
double relativeLuminance(QRgb c) {
    const auto linear = [](int channel) {
        const double v = channel / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb captionText(QRgb label) {
    if (contrast(kThemeText, label) >= kMinTextContrast)
        return kThemeText;
    return contrast(kWhite, label) > contrast(kBlack, label) ? kWhite : kBlack;
}

QString colourName(QRgb c) {
    return c == kBlack   ? QStringLiteral("black")
           : c == kWhite ? QStringLiteral("white")
                         : rgbText(c);
}

int distanceSquared(QRgb a, QRgb b) {
    const int r = qRed(a) - qRed(b);
    const int g = qGreen(a) - qGreen(b);
    const int bl = qBlue(a) - qBlue(b);
    return r * r + g * g + bl * bl;
}

// The parts of album.json the window shows.
struct Participant {
    QRgb colour = 0;
    QString photo;
    QString hero;
};

struct AlbumData {
    QString introduction; // every line ended by CR LF, as the album format holds it
    QStringList questions;
    std::vector<Participant> participants;
    std::vector<QStringList> answers;
    QStringList yearCaptions;
    std::vector<QStringList> yearPhotos;
    QDir base;
};

// Read through the album format library, as the build reads it; the build has
// already checked the album, so reading needs no checks of its own.
AlbumData loadAlbum(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        die(QStringLiteral("cannot read %1").arg(path));
    zorvel::albumformat::Album read;
    QString error;
    if (!zorvel::albumformat::parseAlbum(file.readAll(), &read, &error))
        die(QStringLiteral("%1: %2").arg(path, error));

    AlbumData album;
    album.base = QFileInfo(path).absoluteDir();
    album.introduction = read.introduction;
    album.questions = read.questions;
    for (const zorvel::albumformat::Participant &p : read.participants) {
        album.participants.push_back(
            {qRgb(p.colour.red, p.colour.green, p.colour.blue), p.photo, p.hero});
        album.answers.push_back(p.answers);
    }
    for (const zorvel::albumformat::SchoolYear &year : read.years) {
        album.yearCaptions << year.caption;
        QStringList photos;
        for (const zorvel::albumformat::ArchivePhoto &photo : year.photos)
            photos << photo.picture;
        album.yearPhotos.push_back(photos);
    }
    return album;
}

QImage loadPicture(const AlbumData &album, const QString &relative) {
    const QString path = album.base.filePath(relative);
    QImage image(path);
    if (image.isNull())
        die(QStringLiteral("cannot decode %1").arg(path));
    return image.convertToFormat(QImage::Format_RGB32);
}

// What the window should show, in client coordinates.
enum class Background { Plain, VerticalRamp, HorizontalRamp };

struct Control {
    QString name;
    QRect rect;
    enum class Kind { Caption, Picture, TextBox } kind = Kind::Caption;
    QRgb colour = kLabelColour; // captions
    QImage picture;             // pictures
};

struct Expectation {
    QString state;
    std::vector<Control> visible;
    Background background = Background::Plain;
    bool firstRamp = false;
};

Control caption(const QString &name, QRect rect, QRgb colour = kLabelColour) {
    return {name, rect, Control::Kind::Caption, colour, {}};
}

Control picture(const QString &name, QPoint topLeft, const QImage &image) {
    return {name, QRect(topLeft, image.size()), Control::Kind::Picture, 0, image};
}

Control textBox() {
    return {QStringLiteral("text box"), kTextBox, Control::Kind::TextBox, 0, {}};
}

// The background as far as the screenshot shows it: the colour every
// background pixel of a column (vertical ramp) or row (horizontal ramp) has,
// or the back colour everywhere.
class BackgroundModel {
public:
    BackgroundModel(Background kind, std::vector<QRgb> lines)
        : m_kind(kind)
        , m_lines(std::move(lines)) {}

    QRgb at(QPoint p) const {
        switch (m_kind) {
        case Background::VerticalRamp:
            return m_lines.at(std::size_t(p.x()));
        case Background::HorizontalRamp:
            return m_lines.at(std::size_t(p.y()));
        case Background::Plain:
            break;
        }
        return kBackColour;
    }

private:
    Background m_kind;
    std::vector<QRgb> m_lines;
};

class ShotChecker {
public:
    ShotChecker(const QImage &client, Expectation expectation)
        : m_client(client)
        , m_expect(std::move(expectation))
        , m_background(g_clientSize.width() * g_clientSize.height(), 1) {
        for (const Control &control : m_expect.visible)
            for (int y = control.rect.top(); y <= control.rect.bottom(); ++y)
                for (int x = control.rect.left(); x <= control.rect.right(); ++x)
                    if (m_client.rect().contains(x, y))
                        m_background[std::size_t(y * g_clientSize.width() + x)] = 0;
    }

    void run(const std::optional<QImage> &headingReference) {
        const BackgroundModel model = checkBackground();
        for (const Control &control : m_expect.visible) {
            checkContent(control);
            checkEdges(control, model);
        }
        if (headingReference)
            checkHeadingUnchanged(*headingReference);
    }

private:
    QString name(const QString &check) const {
        return m_expect.state + QLatin1String(", ") + check;
    }

    bool isBackground(int x, int y) const {
        return m_background[std::size_t(y * g_clientSize.width() + x)] != 0;
    }

    QRgb pixel(int x, int y) const { return opaque(m_client.pixel(x, y)); }

    BackgroundModel checkBackground() {
        if (m_expect.background == Background::Plain) {
            checkPlain();
            return {Background::Plain, {}};
        }
        const bool vertical = m_expect.background == Background::VerticalRamp;
        std::vector<QRgb> lines = uniformLines(vertical);
        checkRamp(lines, vertical);
        return {m_expect.background, std::move(lines)};
    }

    void checkPlain() {
        int wrong = 0;
        QString first;
        for (int y = 0; y < g_clientSize.height(); ++y) {
            for (int x = 0; x < g_clientSize.width(); ++x) {
                if (!isBackground(x, y) || pixel(x, y) == kBackColour)
                    continue;
                if (wrong++ == 0)
                    first = QStringLiteral("(%1,%2) is %3").arg(x).arg(y).arg(rgbText(pixel(x, y)));
            }
        }
        check(wrong == 0, name(QStringLiteral("plain background")),
              QStringLiteral("every pixel outside the visible controls is %1")
                  .arg(rgbText(kBackColour)),
              QStringLiteral("%1 pixels outside the visible controls are not %2, first %3")
                  .arg(wrong)
                  .arg(rgbText(kBackColour), first));
    }

    // Along the bands' own direction the background must not change; returns
    // each column's (row's) colour, taken from its first background pixel.
    std::vector<QRgb> uniformLines(bool vertical) {
        const int lineCount = vertical ? g_clientSize.width() : g_clientSize.height();
        if (lineCount > g_outerWidth)
            die(QStringLiteral("the client area reaches past W = %1 px, where no band is drawn")
                    .arg(g_outerWidth));
        const int lineLength = vertical ? g_clientSize.height() : g_clientSize.width();
        std::vector<QRgb> lines(std::size_t(lineCount), 0);
        QString first;
        int seams = 0;
        for (int i = 0; i < lineCount; ++i) {
            std::optional<QRgb> colour;
            for (int j = 0; j < lineLength; ++j) {
                const int x = vertical ? i : j;
                const int y = vertical ? j : i;
                if (!isBackground(x, y))
                    continue;
                if (!colour) {
                    colour = pixel(x, y);
                } else if (pixel(x, y) != *colour && seams++ == 0) {
                    first = QStringLiteral("(%1,%2) is %3 but the %4 starts with %5")
                                .arg(x)
                                .arg(y)
                                .arg(rgbText(pixel(x, y)),
                                     vertical ? QStringLiteral("column") : QStringLiteral("row"),
                                     rgbText(*colour));
                }
            }
            if (!colour)
                die(QStringLiteral("no background pixel in line %1").arg(i));
            lines[std::size_t(i)] = *colour;
        }
        const QString what = vertical ? QStringLiteral("every column constant along y")
                                      : QStringLiteral("every row constant along x");
        check(seams == 0, name(QStringLiteral("ramp orientation")), what,
              QStringLiteral("%1 pixels break it, first %2").arg(seams).arg(first));
        return lines;
    }

    void checkRamp(const std::vector<QRgb> &lines, bool vertical) {
        const QString axis = vertical ? QStringLiteral("x") : QStringLiteral("y");
        using Channel = int (*)(QRgb);
        const std::array<Channel, 3> channels{qRed, qGreen, qBlue};
        const char *const channelNames[] = {"red", "green", "blue"};
        std::array<bool, 3> on{};
        QStringList problems;

        for (std::size_t c = 0; c < channels.size(); ++c) {
            bool allZero = true;
            for (QRgb colour : lines)
                allZero = allZero && channels[c](colour) == 0;
            on[c] = !allZero;
            if (allZero)
                continue;
            // A switched-on channel climbs from band 0, one band at a time.
            if (channels[c](lines.front()) != 0)
                problems << QStringLiteral("%1 starts at %2, not 0")
                                .arg(QLatin1String(channelNames[c]))
                                .arg(channels[c](lines.front()));
            for (std::size_t i = 1; i < lines.size(); ++i) {
                const int step = channels[c](lines[i]) - channels[c](lines[i - 1]);
                if (step != 0 && step != 1) {
                    problems << QStringLiteral("%1 goes %2 -> %3 at %4=%5")
                                    .arg(QLatin1String(channelNames[c]))
                                    .arg(channels[c](lines[i - 1]))
                                    .arg(channels[c](lines[i]))
                                    .arg(axis)
                                    .arg(i);
                    break;
                }
            }
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const int expected = bandAt(int(i));
                if (channels[c](lines[i]) != expected) {
                    problems << QStringLiteral("%1 is %2 at %3=%4, band %5 for W = %6 px")
                                    .arg(QLatin1String(channelNames[c]))
                                    .arg(channels[c](lines[i]))
                                    .arg(axis)
                                    .arg(i)
                                    .arg(expected)
                                    .arg(g_outerWidth);
                    break;
                }
            }
        }
        // Every switched-on channel carries the band number itself.
        for (std::size_t i = 0; i < lines.size() && problems.isEmpty(); ++i) {
            std::optional<int> level;
            for (std::size_t c = 0; c < channels.size(); ++c) {
                if (!on[c])
                    continue;
                if (level && *level != channels[c](lines[i]))
                    problems << QStringLiteral("switched-on channels differ at %1=%2: %3")
                                    .arg(axis)
                                    .arg(i)
                                    .arg(rgbText(lines[i]));
                level = channels[c](lines[i]);
            }
        }
        if (!on[0] && !on[1] && !on[2])
            problems << QStringLiteral("every channel is off (an all-black ramp)");

        QStringList onNames;
        for (std::size_t c = 0; c < channels.size(); ++c)
            if (on[c])
                onNames << QLatin1String(channelNames[c]);
        check(problems.isEmpty(), name(QStringLiteral("ramp structure")),
              QStringLiteral("%1 rising along %2 from 0 to %3 with the pitch of W = %4 px, "
                             "other channels 0")
                  .arg(onNames.join(QLatin1Char('+')), axis)
                  .arg(std::max({qRed(lines.back()), qGreen(lines.back()), qBlue(lines.back())}))
                  .arg(g_outerWidth),
              problems.join(QStringLiteral("; ")));

        if (m_expect.firstRamp) {
            const bool yellow = on[0] && on[1] && !on[2];
            check(yellow, name(QStringLiteral("first ramp colour")),
                  QStringLiteral("yellow (red = green rising, blue 0)"),
                  QStringLiteral("channels on: %1, expected red+green")
                      .arg(onNames.join(QLatin1Char('+'))));
        }
    }

    void checkContent(const Control &control) {
        const QRect rect = control.rect;
        if (!m_client.rect().contains(rect))
            die(QStringLiteral("%1 %2 lies outside the client area")
                    .arg(control.name, rectText(rect)));
        if (control.kind == Control::Kind::Caption) {
            const QRgb text = captionText(control.colour);
            int own = 0;
            int glyphs = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    const QRgb c = pixel(x, y);
                    own += c == control.colour;
                    glyphs += distanceSquared(c, text) < distanceSquared(c, control.colour);
                }
            }
            const double area = double(rect.width() * rect.height());
            const bool corners = pixel(rect.left(), rect.top()) == control.colour &&
                                 pixel(rect.right(), rect.top()) == control.colour &&
                                 pixel(rect.left(), rect.bottom()) == control.colour &&
                                 pixel(rect.right(), rect.bottom()) == control.colour;
            const bool ok =
                corners && own >= kMinLabelColourShare * area && glyphs >= kMinGlyphShare * area;
            check(ok, name(control.name),
                  QStringLiteral("%1 at %2, %3% of it, with %4 text")
                      .arg(rgbText(control.colour), rectText(rect))
                      .arg(int(100 * own / area))
                      .arg(colourName(text)),
                  QStringLiteral("at %1 expected %2 with %3 text: corners %4, %5% in colour, "
                                 "%6 pixels of %3 text")
                      .arg(rectText(rect), rgbText(control.colour), colourName(text),
                           corners ? QStringLiteral("right") : QStringLiteral("wrong"))
                      .arg(int(100 * own / area))
                      .arg(glyphs));
        } else if (control.kind == Control::Kind::Picture) {
            int wrong = 0;
            QString first;
            for (int y = 0; y < rect.height(); ++y) {
                for (int x = 0; x < rect.width(); ++x) {
                    const QRgb shown = pixel(rect.x() + x, rect.y() + y);
                    const QRgb wanted = opaque(control.picture.pixel(x, y));
                    if (shown != wanted && wrong++ == 0)
                        first = QStringLiteral("picture (%1,%2) shows %3, not %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(rgbText(shown), rgbText(wanted));
                }
            }
            check(wrong == 0, name(control.name),
                  QStringLiteral("the picture pixel for pixel at %1").arg(rectText(rect)),
                  QStringLiteral("%1 pixels differ at %2, first %3")
                      .arg(wrong)
                      .arg(rectText(rect), first));
        }
    }

    // Just outside a visible control is background, just inside is not.
    void checkEdges(const Control &control, const BackgroundModel &model) {
        const QRect r = control.rect;
        struct Side {
            const char *name;
            QPoint from;
            QPoint step;
            QPoint outward;
            int length;
        };
        const Side sides[] = {
            {"left", r.topLeft(), {0, 1}, {-1, 0}, r.height()},
            {"right", r.topRight(), {0, 1}, {1, 0}, r.height()},
            {"top", r.topLeft(), {1, 0}, {0, -1}, r.width()},
            {"bottom", r.bottomLeft(), {1, 0}, {0, 1}, r.width()},
        };
        QStringList problems;
        int checkedSides = 0;
        for (const Side &side : sides) {
            if (!m_client.rect().contains(side.from + side.outward))
                continue; // that edge touches the client area's border
            ++checkedSides;
            int outsideWrong = 0;
            int insideSame = 0;
            for (int i = 0; i < side.length; ++i) {
                const QPoint inside = side.from + side.step * i;
                const QPoint outside = inside + side.outward;
                outsideWrong += pixel(outside.x(), outside.y()) != model.at(outside);
                insideSame += pixel(inside.x(), inside.y()) == model.at(inside);
            }
            if (outsideWrong > 0)
                problems << QStringLiteral("%1 pixels just outside the %2 edge are not background")
                                .arg(outsideWrong)
                                .arg(QLatin1String(side.name));
            if (side.length - insideSame < kMinInsideDifferentShare * side.length)
                problems << QStringLiteral("%1 of %2 pixels just inside the %3 edge look like "
                                           "the background")
                                .arg(insideSame)
                                .arg(side.length)
                                .arg(QLatin1String(side.name));
        }
        check(problems.isEmpty(), name(control.name + QLatin1String(" edges")),
              QStringLiteral("%1 sides of %2 stand out from the background")
                  .arg(checkedSides)
                  .arg(rectText(r)),
              problems.join(QStringLiteral("; ")));
    }

    void checkHeadingUnchanged(const QImage &reference) {
        const bool same = m_client.copy(kHeading) == reference.copy(kHeading);
        check(same, name(QStringLiteral("heading unchanged")),
              QStringLiteral("same pixels as in the first screenshot"),
              QStringLiteral("the heading's pixels differ from the first screenshot"));
    }

    QImage m_client;
    Expectation m_expect;
    std::vector<char> m_background; // 1 where no visible control covers the pixel
};

int indexArgument(const QStringList &args, qsizetype at, qsizetype count, const char *what) {
    bool ok = false;
    const int value = args.value(at).toInt(&ok);
    if (!ok || value < 0 || value >= count)
        die(QStringLiteral("%1 must be 0..%2").arg(QLatin1String(what)).arg(count - 1));
    return value;
}

// How the report names a state, e.g. "participant 3" for index 2.
QString stateName(const AlbumData &album, const QStringList &args) {
    const QString state = args.value(0);
    if (state == QLatin1String("start"))
        return state;
    if (state == QLatin1String("participant"))
        return QStringLiteral("participant %1")
            .arg(indexArgument(args, 1, qsizetype(album.participants.size()), "participant") + 1);
    if (state == QLatin1String("archive")) {
        const int year = indexArgument(args, 1, album.yearCaptions.size(), "year");
        const int n = indexArgument(args, 2, album.yearPhotos[std::size_t(year)].size(), "photo");
        return QStringLiteral("archive year %1 photo %2").arg(year + 1).arg(n + 1);
    }
    die(QStringLiteral("unknown state '%1'").arg(state));
}

Expectation expectationFor(const AlbumData &album, const QStringList &args, bool firstRamp) {
    Expectation e;
    e.state = stateName(album, args);
    const QString state = args.value(0);
    const Control heading = caption(QStringLiteral("heading"), kHeading);
    if (state == QLatin1String("start")) {
        e.visible = {heading, textBox()};
    } else if (state == QLatin1String("participant")) {
        const int k = indexArgument(args, 1, qsizetype(album.participants.size()), "participant");
        const Participant &p = album.participants[std::size_t(k)];
        e.visible = {
            heading,
            caption(QStringLiteral("photo caption"), kPhotoCaption),
            caption(QStringLiteral("hero caption"), kHeroCaption),
            caption(QStringLiteral("colour swatch"), kSwatch, p.colour),
            picture(QStringLiteral("photo panel"), kPhotoPanel, loadPicture(album, p.photo)),
            picture(QStringLiteral("hero panel"), kHeroPanel, loadPicture(album, p.hero)),
            textBox()};
        e.background = k % 2 == 0 ? Background::VerticalRamp : Background::HorizontalRamp;
        e.firstRamp = firstRamp;
    } else if (state == QLatin1String("archive")) {
        const int year = indexArgument(args, 1, album.yearCaptions.size(), "year");
        const QStringList &photos = album.yearPhotos[std::size_t(year)];
        const int n = indexArgument(args, 2, photos.size(), "photo");
        e.visible = {heading,
                     picture(QStringLiteral("archive panel"), kArchivePanel,
                             loadPicture(album, photos.at(n))),
                     textBox()};
    }
    return e;
}

// A copy from the text box gives every line break as LF, whichever of CR LF,
// LF or CR the album wrote inside an answer or an introduction line.
QString asCopied(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

// What Ctrl+A, Ctrl+C copies from the text box: its lines joined by "\n".
QString expectedText(const AlbumData &album, const QStringList &args) {
    const QString state = args.value(0);
    const QChar br(u'\n');
    if (state == QLatin1String("start"))
        return asCopied(album.introduction);
    if (state == QLatin1String("participant")) {
        const int k = indexArgument(args, 1, qsizetype(album.participants.size()), "participant");
        QString text = QStringLiteral("Отговори на избрания с номер %1").arg(k + 1) + br;
        for (qsizetype i = 0; i < album.questions.size(); ++i)
            text += QStringLiteral("Въпрос: ") + album.questions.at(i) + br +
                    album.answers[std::size_t(k)].value(i) + br + br;
        return asCopied(text);
    }
    if (state == QLatin1String("archive")) {
        const int year = indexArgument(args, 1, album.yearCaptions.size(), "year");
        return QStringLiteral("Архивни снимки за ") + album.yearCaptions.at(year);
    }
    die(QStringLiteral("unknown state '%1'").arg(state));
}

void checkText(const QString &path, const QString &expected, const QString &state) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        die(QStringLiteral("cannot read %1").arg(path));
    const QString copied = QString::fromUtf8(file.readAll());
    const QString check = state + QLatin1String(", text box");
    if (copied == expected) {
        report(Status::Pass, check,
               QStringLiteral("as expected, %1 characters in %2 line(s)")
                   .arg(copied.size())
                   .arg(copied.count(u'\n') + 1));
        return;
    }
    const QStringList got = copied.split(u'\n');
    const QStringList want = expected.split(u'\n');
    qsizetype line = 0;
    while (line < got.size() && line < want.size() && got.at(line) == want.at(line))
        ++line;
    report(Status::Fail, check,
           QStringLiteral("line %1 is \"%2\", expected \"%3\" (%4 vs %5 characters)")
               .arg(line + 1)
               .arg(got.value(line, QStringLiteral("<none>")),
                    want.value(line, QStringLiteral("<none>")))
               .arg(copied.size())
               .arg(expected.size()));
}

QPoint parsePoint(const QString &text) {
    const QStringList parts = text.split(u',');
    bool okX = false;
    bool okY = false;
    const QPoint point(parts.value(0).toInt(&okX), parts.value(1).toInt(&okY));
    if (parts.size() != 2 || !okX || !okY)
        die(QStringLiteral("--origin wants X,Y, got '%1'").arg(text));
    return point;
}

QImage clientOf(const QString &path, QPoint origin) {
    const QImage shot(path);
    if (shot.isNull())
        die(QStringLiteral("cannot read %1").arg(path));
    const QRect client(origin, g_clientSize);
    if (!shot.rect().contains(client))
        die(QStringLiteral("%1: client area %2 is not inside the %3x%4 screenshot")
                .arg(path, rectText(client))
                .arg(shot.width())
                .arg(shot.height()));
    return shot.copy(client).convertToFormat(QImage::Format_RGB32);
}

// The client area is where the window's own colour is: in a view without bands
// it shows along the area's left, right and bottom edges and along its top
// beside the heading. From there, across the menu bar and the window's frame,
// out to the desktop's colour, the frame's sides are measured in the middle
// of each edge.
int locate(const QString &path, QRgb desktop) {
    const QImage shot = QImage(path).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull())
        die(QStringLiteral("cannot read %1").arg(path));
    QRect client;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (opaque(shot.pixel(x, y)) == kBackColour)
                client |= QRect(x, y, 1, 1);
    if (client.width() < kDesignedClientSize.width() ||
        client.height() < kDesignedClientSize.height()) {
        std::printf("FAIL locate: the window's colour %s covers %s, less than the %dx%d client "
                    "area\n",
                    qPrintable(rgbText(kBackColour)), qPrintable(rectText(client)),
                    kDesignedClientSize.width(), kDesignedClientSize.height());
        return 1;
    }
    const auto frameSide = [&](QPoint from, QPoint step) {
        int width = 0;
        for (QPoint p = from; shot.rect().contains(p) && opaque(shot.pixel(p)) != desktop;
             p += step)
            ++width;
        return width;
    };
    const QPoint middle = client.center();
    const int left = frameSide({client.left() - 1, middle.y()}, {-1, 0});
    const int top = frameSide({middle.x(), client.top() - 1}, {0, -1});
    const int right = frameSide({client.right() + 1, middle.y()}, {1, 0});
    const int bottom = frameSide({middle.x(), client.bottom() + 1}, {0, 1});
    std::printf("%d %d %d %d %d %d %d %d\n", client.x(), client.y(), client.width(),
                client.height(), left, top, right, bottom);
    return 0;
}

} // namespace

int run(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("shot or text"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("screenshot or text"));
    parser.addPositionalArgument(QStringLiteral("state"),
                                 QStringLiteral("start | participant K | archive Y N"));
    const QCommandLineOption albumOption(QStringLiteral("album"), QStringLiteral("album.json"),
                                         QStringLiteral("path"));
    const QCommandLineOption originOption(
        QStringLiteral("origin"), QStringLiteral("client area's top-left in the screenshot"),
        QStringLiteral("X,Y"));
    const QCommandLineOption headingOption(QStringLiteral("heading-ref"),
                                           QStringLiteral("screenshot with the original heading"),
                                           QStringLiteral("png"));
    const QCommandLineOption firstRampOption(QStringLiteral("first-ramp"),
                                             QStringLiteral("the run's first ramp"));
    const QCommandLineOption clientOption(QStringLiteral("client"),
                                          QStringLiteral("client area's size (default 543x441)"),
                                          QStringLiteral("WxH"));
    const QCommandLineOption outerWidthOption(
        QStringLiteral("outer-width"),
        QStringLiteral("the window's width with its frame (default: the client width)"),
        QStringLiteral("pixels"));
    const QCommandLineOption desktopOption(QStringLiteral("desktop"),
                                           QStringLiteral("the desktop's colour around the window"),
                                           QStringLiteral("RRGGBB"));
    parser.addOptions({albumOption, originOption, headingOption, firstRampOption, clientOption,
                       outerWidthOption, desktopOption});
    parser.process(arguments);

    const QStringList positional = parser.positionalArguments();
    const QString mode = positional.value(0);
    if (mode == QLatin1String("locate")) {
        bool ok = false;
        const QRgb desktop = parser.value(desktopOption).toUInt(&ok, 16);
        if (positional.size() != 2 || !ok)
            die(QStringLiteral("usage: check_shot locate PNG --desktop RRGGBB"));
        return locate(positional.at(1), opaque(desktop));
    }
    const bool counts = mode == QLatin1String("counts");
    if ((!counts && positional.size() < 3) || !parser.isSet(albumOption))
        die(QStringLiteral("usage: check_shot shot|text FILE --album JSON [--origin X,Y] "
                           "STATE...\n       check_shot counts --album JSON"));
    const AlbumData album = loadAlbum(parser.value(albumOption));
    if (counts) {
        // What the run needs to pick its steps, read from the album the build
        // carries at the moment the run starts, so it can never be stale.
        std::printf("%lld %lld", static_cast<long long>(album.participants.size()),
                    static_cast<long long>(album.yearCaptions.size()));
        for (const QStringList &photos : album.yearPhotos)
            std::printf(" %lld", static_cast<long long>(photos.size()));
        std::printf("\n");
        return 0;
    }
    const QStringList stateArgs = positional.mid(2);

    if (mode == QLatin1String("text")) {
        checkText(positional.at(1), expectedText(album, stateArgs), stateName(album, stateArgs));
    } else if (mode == QLatin1String("shot")) {
        if (!parser.isSet(originOption))
            die(QStringLiteral("shot needs --origin"));
        const QPoint origin = parsePoint(parser.value(originOption));
        if (parser.isSet(clientOption)) {
            const QPoint size = parsePoint(parser.value(clientOption).replace(u'x', u','));
            g_clientSize = QSize(size.x(), size.y());
            if (g_clientSize.width() < kDesignedClientSize.width() ||
                g_clientSize.height() < kDesignedClientSize.height())
                die(QStringLiteral("--client smaller than the designed client area"));
        }
        g_outerWidth = g_clientSize.width();
        if (parser.isSet(outerWidthOption)) {
            bool ok = false;
            g_outerWidth = parser.value(outerWidthOption).toInt(&ok);
            if (!ok || g_outerWidth < g_clientSize.width())
                die(QStringLiteral("--outer-width must be at least the client width"));
        }
        std::optional<QImage> heading;
        if (parser.isSet(headingOption))
            heading = clientOf(parser.value(headingOption), origin);
        ShotChecker checker(clientOf(positional.at(1), origin),
                            expectationFor(album, stateArgs, parser.isSet(firstRampOption)));
        checker.run(heading);
    } else {
        die(QStringLiteral("unknown mode '%1'").arg(mode));
    }
    return g_failures == 0 ? 0 : 1;
}

} // namespace zorvel::e2e

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    return zorvel::e2e::run(QCoreApplication::arguments());
}
