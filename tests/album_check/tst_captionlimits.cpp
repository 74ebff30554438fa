// The caption limits the album checker enforces, measured: menus built as the window builds
// them, in the application's menu font, with captions at the limit in its widest letter, must
// fit a 1024 x 768 screen.

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QTest>

#include <albumformat/Format.h>

namespace {

constexpr int kScreenWidth = 1024;

QChar widestLetter() {
    const QFontMetrics metrics(QApplication::font());
    QChar widest;
    for (const QChar c : QStringLiteral("ЖШЩЮМФЫДWMQ@%&"))
        if (widest.isNull() || metrics.horizontalAdvance(c) > metrics.horizontalAdvance(widest))
            widest = c;
    return widest;
}

} // namespace

class TestCaptionLimits : public QObject {
    Q_OBJECT

private slots:
    void classmateMenuFits();
    void archiveMenusFitSideBySide();
};

void TestCaptionLimits::classmateMenuFits() {
    QMenu classmates;
    classmates.addAction(QString(zorvel::albumformat::kMaxCaptionCharacters, widestLetter()));
    QVERIFY2(classmates.sizeHint().width() <= kScreenWidth,
             qPrintable(QString::number(classmates.sizeHint().width())));
}

void TestCaptionLimits::archiveMenusFitSideBySide() {
    QMenu archive;
    QMenu *year =
        archive.addMenu(QString(zorvel::albumformat::kMaxArchiveCaptionCharacters, widestLetter()));
    year->addAction(QString(zorvel::albumformat::kMaxArchiveCaptionCharacters, widestLetter()));
    const int width = archive.sizeHint().width() + year->sizeHint().width();
    QVERIFY2(width <= kScreenWidth, qPrintable(QString::number(width)));
}

QTEST_MAIN(TestCaptionLimits)
#include "tst_captionlimits.moc"
