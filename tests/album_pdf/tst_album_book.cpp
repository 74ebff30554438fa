// The book writer on albums made in memory, where no check stands in front of it: a paragraph of
// any length is printed whole, wrapped, or the book is refused; never printed cut.

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <AlbumBook.h>
#include <pictures/AlbumSource.h>

using zorvel::albumformat::ArchivePhoto;
using zorvel::albumformat::Participant;
using zorvel::albumformat::SchoolYear;

namespace {

constexpr auto kPicture = "picture.png";

QString numberedWords(int count) {
    QStringList words;
    for (int w = 0; w < count; ++w)
        words << QStringLiteral("дума%1").arg(w);
    return words.join(u' ');
}

} // namespace

class TestAlbumBook : public QObject {
    Q_OBJECT

private slots:
    void longParagraphPrintedWholeOrRefused_data();
    void longParagraphPrintedWholeOrRefused();
};

void TestAlbumBook::longParagraphPrintedWholeOrRefused_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("problem");
    QTest::newRow("ten thousand characters without a break: wrapped")
        << QString(10'000, QChar(u'Ж')) << QString();
    // Pango leaves a paragraph this long on one line, running off the paper.
    QTest::newRow("forty thousand words, more than Pango wraps: refused")
        << numberedWords(40'000)
        << QStringLiteral("a text is too long to print: “дума0 дума1 дума2 дума3 дума4 дума5 "
                          "дума…” (388889 characters)");
}

void TestAlbumBook::longParagraphPrintedWholeOrRefused() {
    QFETCH(QString, answer);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage picture(40, 50, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QVERIFY(picture.save(dir.filePath(QLatin1StringView(kPicture))));

    zorvel::pictures::AlbumSource source;
    source.folder = dir.path();
    source.album.webAddress = QStringLiteral("www.example.org");
    source.album.introduction = QStringLiteral("Увод.\r\n");
    source.album.questions = {QStringLiteral("Любим предмет?")};
    Participant classmate;
    classmate.caption = QStringLiteral("Анна");
    classmate.answers = {answer};
    classmate.photo = classmate.hero = QLatin1StringView(kPicture);
    source.album.participants = {classmate};
    source.album.years = {SchoolYear{
        QStringLiteral("1. година"),
        {ArchivePhoto{QStringLiteral("Снимка"), QLatin1StringView(kPicture), QString()}}}};

    const zorvel::pdf::BookResult book = zorvel::pdf::writeAlbumBook(source, {});
    QCOMPARE(book.problem, problem);
    QCOMPARE(book.pdf.isEmpty(), !problem.isEmpty());
}

QTEST_GUILESS_MAIN(TestAlbumBook)
#include "tst_album_book.moc"
