// Which pictures album_pdf embeds as their own JPEG data: a colour profile inside the JPEG is one
// that PDF readers ignore, so such a picture is converted; the words "ICC_PROFILE" anywhere else
// in the file are no profile.

#include "PrintPictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTest>

#include <pictures/Pictures.h>

using namespace zorvel;

namespace {

constexpr qsizetype kSoiSize = 2;
constexpr qsizetype kJfifEnd = kSoiSize + 18; // Qt writes a JFIF segment of 18 bytes first
const QSizeF kBox(300, 300);                  // points: room for the picture at its own pixels

QByteArray drawnJpeg() {
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return bytes;
}

// The JPEG with one more segment after its JFIF header.
QByteArray withSegment(int marker, const QByteArray &payload) {
    const qsizetype length = payload.size() + 2;
    return drawnJpeg().insert(kJfifEnd, QByteArray(1, char(0xFF)) + char(marker) +
                                            char(length >> 8) + char(length & 0xFF) + payload);
}

} // namespace

class TestPrintPictures : public QObject {
    Q_OBJECT

private slots:
    void passesThroughUnlessItHasAProfile_data();
    void passesThroughUnlessItHasAProfile();
};

void TestPrintPictures::passesThroughUnlessItHasAProfile_data() {
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<bool>("passedThrough");
    const QByteArray icc("ICC_PROFILE\0\1\1", 14);
    QTest::newRow("a plain JPEG") << drawnJpeg() << true;
    QTest::newRow("the words in a comment") << withSegment(0xFE, icc + "not a profile") << true;
    QTest::newRow("an ICC profile segment") << withSegment(0xE2, icc + "profile data") << false;
}

void TestPrintPictures::passesThroughUnlessItHasAProfile() {
    QFETCH(QByteArray, jpeg);
    QFETCH(bool, passedThrough);
    QCOMPARE(jpeg.mid(kSoiSize, 4), QByteArray("\xFF\xE0\0\x10", 4));
    const pictures::Picture picture = pictures::decodePicture(jpeg);
    QVERIFY2(picture.ok(), qPrintable(picture.problem));
    const pdf::PrintPicture print = pdf::printPicture(picture, kBox);
    QVERIFY2(print.ok(), qPrintable(print.problem));
    QCOMPARE(print.passedThrough, passedThrough);
    // Whatever is embedded carries no comment.
    QVERIFY(!print.jpeg.contains("not a profile"));
}

QTEST_GUILESS_MAIN(TestPrintPictures)
#include "tst_print_pictures.moc"
