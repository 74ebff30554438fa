#include "ui/IT_Danni_Zorvel.h"

#include "content/Album.h"
#include "paint/Bands.h"
#include "paint/ColourSwitches.h"
#include "paint/Contrast.h"
#include "paint/RandomSource.h"
#include "paint/Twips.h"
#include "ui/AlbumPictures.h"
#include "ui/BackgroundSurface.h"
#include "ui/EmojiFace.h"
#include "ui/Geometry.h"
#include "ui/LongLineLayout.h"
#include "ui/MenuFocus.h"
#include "ui/PicturePanel.h"
#include "ui/WaylandSize.h"
#include "ui/WindowIcon.h"
#include "views/Views.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QWindow>

#include <albumformat/AlbumWords.h>
#include <algorithm>
#include <colour/ColourNames.h>
#include <span>

namespace zorvel {

namespace {

const QString kLabelCaptions[] = {
    QStringLiteral("ИТ - зорвел"),
    albumformat::kPhotoCaption.toString(),
    albumformat::kHeroCaption.toString(),
    albumformat::kColourCaption.toString(),
};
// Screen readers get the same information a sighted user reads off the
// window: what each control is, and what it shows right now.
const QString kLabelDescriptions[] = {
    QStringLiteral("Заглавие на албума"),
    QStringLiteral("Надпис над примерната снимка"),
    QStringLiteral("Надпис над любимия герой"),
    QStringLiteral("Мостра на любимия цвят на избрания участник"),
};
const QString kPanelNames[] = {
    QStringLiteral("Примерна снимка"),
    QStringLiteral("Любим герой"),
    QStringLiteral("Архивна снимка"),
};
const QString kMenuCaptions[] = {QStringLiteral("Дневник"), QStringLiteral("Архив")};
const char *const kYearGroups[] = {"godin_a", "godin_b", "godin_c", "godin_d", "godin_e"};

// Captions are plain text. In a menu an ampersand marks an access letter, so
// it is doubled on the way in and undoubled when a caption is read back.
QString menuText(QString caption) {
    return caption.replace(u'&', QStringLiteral("&&"));
}

QString captionOf(QString menuText) {
    return menuText.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

QString groupName(const char *group, qsizetype index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(group)).arg(index);
}

QFont captionFont() {
    QFont font(QString::fromLatin1(geometry::kFontFamily), geometry::kCaptionPointSize);
    // Where no Times New Roman (or a metric twin) is installed, stay serif.
    font.setStyleHint(QFont::Serif);
    // The face's own TrueType hinting snaps stems to whole pixels, which is
    // what makes a 12 pt serif crisp on a 96 dpi screen. The light default
    // hinting leaves them soft and, on first use, costs FreeType an analysis
    // of the whole face before the first glyph is drawn.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// A caption is one line that must fit its label. Times New Roman (or its
// metric twin) always fits; a wider fallback face is narrowed, keeping family
// and size, just enough for the caption to fit.
QFont fittedCaptionFont(QFont font, const QString &caption, int width) {
    const int natural = QFontMetrics(font).horizontalAdvance(caption);
    if (natural <= width)
        return font;
    // Start from the proportional guess; glyph hinting may need a step more.
    int stretch = std::max(int(QFont::UltraCondensed), QFont::Unstretched * width / natural);
    font.setStretch(stretch);
    while (stretch > QFont::UltraCondensed && QFontMetrics(font).horizontalAdvance(caption) > width)
        font.setStretch(--stretch);
    return font;
}

void setBackground(QWidget *widget, const QColor &colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

} // namespace

IT_Danni_Zorvel::IT_Danni_Zorvel(const Album &album, QWidget *parent)
    : QMainWindow(parent)
    , m_album(album)
    , m_random(std::make_unique<BasicRandom>()) {
    setObjectName(QStringLiteral("IT_Danni_Zorvel"));
    setWindowTitle(albumformat::windowTitle(m_album.webAddress));
    setWindowIcon(windowIconInAllSizes());

    createControls();
    createMenus();
    filterFocusBehindOpenMenus();

    // The client area has a fixed size and nothing reacts to resizing,
    // so the window takes exactly what the menu bar and that area need. On
    // Wayland Qt before 6.9 would hold it to that size even where the
    // compositor sets another (maximized), which ends the connection: where
    // the window announces its fixed size itself, it has a minimum size only.
    layout()->setSizeConstraint(announceFixedSizeOnWayland(*this) ? QLayout::SetMinimumSize
                                                                  : QLayout::SetFixedSize);
    m_text1->setFocus();

    // No item has a shortcut or access letter; F10 opens the first menu with
    // its first item highlighted, as desktops usually do, and the arrow keys
    // go on from there.
    auto *openMenus = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(openMenus, &QShortcut::activated, this, [this] {
        menuBar()->setActiveAction(m_spisyk[0]->menuAction());
        m_spisyk[0]->setActiveAction(m_spisyk[0]->actions().value(0));
    });
}

IT_Danni_Zorvel::~IT_Danni_Zorvel() = default;

void IT_Danni_Zorvel::setRandomSource(std::unique_ptr<RandomSource> random) {
    m_random = std::move(random);
}

float IT_Danni_Zorvel::widthTwips() const {
    // The frame as the window system reports it now: the widget's own frame
    // geometry is cached and can lag behind a frame that changed (leaving
    // full screen) until the window moves.
    int frameWidth = frameGeometry().width() - width();
    if (const QWindow *window = windowHandle()) {
        const QMargins margins = window->frameMargins();
        frameWidth = margins.left() + margins.right();
    }
    return float((width() + frameWidth) * kTwipsPerPixel);
}

void IT_Danni_Zorvel::createControls() {
    m_surface = new BackgroundSurface(geometry::kWindowBackColour, this);
    m_surface->setObjectName(QStringLiteral("surface"));
    // The window asks for exactly the client area, but a window manager may
    // still force more on it (full screen): then the surface, with the
    // window's own colour and its bands, fills all of it, and the controls
    // keep their places from its top-left corner.
    m_surface->setMinimumSize(geometry::toPixels(geometry::kClientArea).size());
    m_surface->setAccessibleName(QStringLiteral("Албум"));
    m_surface->setAccessibleDescription(
        QStringLiteral("Фонът на прозореца; при избран участник е оцветен в ивици"));
    setCentralWidget(m_surface);
    connect(m_surface, &BackgroundSurface::firstFrameShown, this,
            [this] { decodeClassmatePictures(m_album); });

    const QFont font = captionFont();
    for (std::size_t i = 0; i < m_label1.size(); ++i) {
        auto *label = new QLabel(kLabelCaptions[i], m_surface);
        label->setObjectName(groupName("Label1", qsizetype(i)));
        label->setGeometry(geometry::toPixels(geometry::kLabel1[i]));
        label->setFont(fittedCaptionFont(font, kLabelCaptions[i], label->width()));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setAutoFillBackground(true);
        setBackground(label, geometry::kLabelBackColour);
        label->setVisible(i == 0);
        label->setAccessibleDescription(kLabelDescriptions[i]);
        m_label1[i] = label;
    }

    for (std::size_t i = 0; i < m_picture2.size(); ++i) {
        auto *panel = new PicturePanel(m_surface);
        panel->setObjectName(groupName("Picture2", qsizetype(i)));
        panel->setGeometry(geometry::toPixels(geometry::kPicture2[i]));
        panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        panel->setAutoFillBackground(true);
        setBackground(panel, geometry::kPanelBackColour);
        panel->setAccessibleName(kPanelNames[i]);
        panel->hide();
        m_picture2[i] = panel;
    }

    colourCaptions();

    m_text1 = new QPlainTextEdit(m_surface);
    m_text1->setObjectName(QStringLiteral("Text1(0)"));
    // A pasted line with no break opportunity must not freeze the window.
    LongLineLayout::install(m_text1);
    m_text1->setGeometry(geometry::toPixels(geometry::kText1));
    m_text1->setFont(font);
    // Emoji are drawn from the colour emoji face; the text box names it once its text has one.
    m_emojiFace = new EmojiFace(m_text1, QString::fromLatin1(geometry::kEmojiFontFamily));
    m_text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_emojiFace->setText(m_album.introduction);
    m_text1->setAccessibleName(QStringLiteral("Текст"));
    m_text1->setAccessibleDescription(QStringLiteral("Въведение: какво представлява зорвелът"));
}

// Captions are drawn in the desktop's button-text colour, unless that colour
// is hard to read on the label (a dark theme's light text on the orange, or
// black on a dark swatch).
void IT_Danni_Zorvel::colourCaptions() {
    const QRgb buttonText = palette().color(QPalette::ButtonText).rgba();
    for (QLabel *label : m_label1) {
        QPalette labelPalette = label->palette();
        const QColor text =
            readableTextColour(buttonText, labelPalette.color(QPalette::Window).rgb());
        if (labelPalette.color(QPalette::WindowText) != text ||
            !labelPalette.isBrushSet(QPalette::Active, QPalette::WindowText)) {
            labelPalette.setColor(QPalette::WindowText, text);
            label->setPalette(labelPalette);
        }
    }
}

void IT_Danni_Zorvel::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    // A theme switched while the program runs changes the palette.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        colourCaptions();
}

void IT_Danni_Zorvel::createMenus() {
    QMenuBar *bar = menuBar();
    bar->setAccessibleName(QStringLiteral("Главно меню"));
    for (std::size_t i = 0; i < m_spisyk.size(); ++i) {
        QMenu *menu = bar->addMenu(kMenuCaptions[i]);
        menu->setObjectName(groupName("Spisyk", qsizetype(i)));
        menu->menuAction()->setObjectName(menu->objectName());
        // A screen reader names an open menu by this; Qt would leave it empty.
        menu->setAccessibleName(kMenuCaptions[i]);
        m_spisyk[i] = menu;
    }

    for (qsizetype k = 0; k < m_album.participants.size(); ++k) {
        QAction *item = m_spisyk[0]->addAction(menuText(m_album.participants.at(k).caption));
        item->setObjectName(groupName("Uchastnik", k));
        connect(item, &QAction::triggered, this, [this, k] { Uchastnik_Click(int(k)); });
    }

    using Handler = void (IT_Danni_Zorvel::*)(int);
    static constexpr Handler kYearHandlers[] = {
        &IT_Danni_Zorvel::godin_a_Click, &IT_Danni_Zorvel::godin_b_Click,
        &IT_Danni_Zorvel::godin_c_Click, &IT_Danni_Zorvel::godin_d_Click,
        &IT_Danni_Zorvel::godin_e_Click,
    };
    for (qsizetype y = 0; y < m_album.years.size() && y < qsizetype(std::size(kYearHandlers));
         ++y) {
        const SchoolYear &year = m_album.years.at(y);
        QMenu *yearMenu = m_spisyk[1]->addMenu(menuText(year.caption));
        yearMenu->setObjectName(groupName("godi", y));
        yearMenu->menuAction()->setObjectName(yearMenu->objectName());
        yearMenu->setAccessibleName(year.caption);
        m_godi.append(yearMenu);
        const Handler handler = kYearHandlers[y];
        for (qsizetype n = 0; n < year.photos.size(); ++n) {
            QAction *item = yearMenu->addAction(menuText(year.photos.at(n).caption));
            item->setObjectName(groupName(kYearGroups[y], n));
            connect(item, &QAction::triggered, this,
                    [this, handler, n] { (this->*handler)(int(n)); });
        }
    }
}

void IT_Danni_Zorvel::showPicture(QLabel *panel, const QString &path) {
    // The panel shows the album's own pixmap (shared, not copied) at its
    // natural size, its top-left corner staying where the layout puts it.
    const QPixmap pixmap = albumPicture(m_album, path);
    panel->setPixmap(pixmap);
    panel->resize(pixmap.deviceIndependentSize().toSize());
}

void IT_Danni_Zorvel::Uchastnik_Click(int Index) {
    if (Index < 0 || Index >= m_album.participants.size())
        return;
    const Participant &participant = m_album.participants.at(Index);

    showView(View::Participant);

    m_emojiFace->setText(participantText(m_album, Index));

    showPicture(m_picture2[0], participant.photo);
    showPicture(m_picture2[1], participant.hero);
    m_list3ListIndex = std::int16_t(Index);
    setBackground(m_label1[3], swatchColour(participant.colour));
    colourCaptions();

    m_picture2[0]->setAccessibleName(kPanelNames[0] + QStringLiteral(": ") + participant.caption);
    m_picture2[1]->setAccessibleName(kPanelNames[1] + QStringLiteral(": ") + participant.caption);
    // What the picture shows, in the album's words; empty where it says nothing.
    m_picture2[0]->setAccessibleDescription(participant.photoDescription);
    m_picture2[1]->setAccessibleDescription(participant.heroDescription);
    const Rgb &colour = participant.colour;
    m_label1[3]->setAccessibleName(
        QStringLiteral("%1: %2 (червено %3, зелено %4, синьо %5)")
            .arg(kLabelCaptions[3], colour::swatchName(colour, participant.colourName))
            .arg(colour.red)
            .arg(colour.green)
            .arg(colour.blue));
    m_text1->setAccessibleDescription(
        QStringLiteral("Въпроси и отговори на участник %1").arg(participant.caption));

    PaintParticipantBackground();
}

void IT_Danni_Zorvel::godin_a_Click(int Index) {
    showArchivePhoto(0, Index);
}
void IT_Danni_Zorvel::godin_b_Click(int Index) {
    showArchivePhoto(1, Index);
}
void IT_Danni_Zorvel::godin_c_Click(int Index) {
    showArchivePhoto(2, Index);
}
void IT_Danni_Zorvel::godin_d_Click(int Index) {
    showArchivePhoto(3, Index);
}
void IT_Danni_Zorvel::godin_e_Click(int Index) {
    showArchivePhoto(4, Index);
}

void IT_Danni_Zorvel::showArchivePhoto(int year, int Index) {
    if (year >= m_godi.size() || Index < 0 || Index >= m_album.years.at(year).photos.size())
        return;

    ResetView();
    const ArchivePhoto &photo = m_album.years.at(year).photos.at(Index);
    // The year is named by its menu item's caption as the menu shows it.
    const QString yearCaption = captionOf(m_godi.at(year)->title());
    showPicture(m_picture2[2], photo.picture);
    m_picture2[2]->setAccessibleName(
        QStringLiteral("%1 %2, %3").arg(kPanelNames[2], photo.caption, yearCaption));
    m_picture2[2]->setAccessibleDescription(photo.description);
    m_text1->setAccessibleDescription(QStringLiteral("Заглавие на архивната снимка"));
    m_emojiFace->setText(archiveTitle(yearCaption));
}

void IT_Danni_Zorvel::showView(View view) {
    const bool participant = view == View::Participant;
    QWidget *const participantControls[] = {m_picture2[0], m_picture2[1], m_label1[1], m_label1[2],
                                            m_label1[3]};
    QWidget *const archiveControls[] = {m_picture2[2]};
    using Controls = std::span<QWidget *const>;
    const Controls shown = participant ? Controls(participantControls) : Controls(archiveControls);
    const Controls hidden = participant ? Controls(archiveControls) : Controls(participantControls);
    // What the new view does not show goes first, so the two never overlap.
    for (QWidget *control : hidden)
        control->setVisible(false);
    for (QWidget *control : shown)
        control->setVisible(true);
}

void IT_Danni_Zorvel::ResetView() {
    showView(View::Archive);
    ClearBackground();
}

void IT_Danni_Zorvel::ClearBackground() {
    clearBands(m_surface->canvas(), widthTwips(), m_surface->backColour().rgb());
    m_surface->update();
}

void IT_Danni_Zorvel::PaintParticipantBackground() {
    const float width = widthTwips();
    const ColourSwitches switches = drawColourSwitches(*m_random);
    const std::int16_t index = m_list3ListIndex;
    const auto style = std::int16_t(index % 2);
    const QRgb favourite =
        index >= 0 ? swatchColour(m_album.participants.at(index).colour).rgb() : 0;
    paintParticipantBands(m_surface->canvas(), width, style, switches, favourite);
    m_surface->update();
}

} // namespace zorvel
