// What the views write into the text box, as pure functions of an album.

#include "content/Album.h"
#include "views/Views.h"

#include <QTest>

using zorvel::Album;

namespace {

// A small album made here, so the texts are known exactly.
Album albumWith(const QStringList &questions, const QList<QStringList> &answers) {
    Album album;
    album.questions = questions;
    for (const QStringList &given : answers) {
        zorvel::Participant person;
        person.caption = QStringLiteral("Участник");
        person.answers = given;
        album.participants.append(person);
    }
    return album;
}

} // namespace

class TestViews : public QObject {
    Q_OBJECT

private slots:
    void participantText_data();
    void participantText();
    void archiveTitle_data();
    void archiveTitle();
};

void TestViews::participantText_data() {
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QList<QStringList>>("answers");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");

    const QString heading = QStringLiteral("Отговори на избрания с номер ");
    QTest::newRow("one question, the heading numbers from 1")
        << QStringList{QStringLiteral("Име?")} << QList<QStringList>{{QStringLiteral("Ана")}} << 0
        << heading + QStringLiteral("1\r\nВъпрос: Име?\r\nАна\r\n\r\n");
    QTest::newRow("second participant, two questions")
        << QStringList{QStringLiteral("А?"), QStringLiteral("Б?")}
        << QList<QStringList>{{QStringLiteral("1"), QStringLiteral("2")},
                              {QStringLiteral("3"), QStringLiteral("4")}}
        << 1 << heading + QStringLiteral("2\r\nВъпрос: А?\r\n3\r\n\r\nВъпрос: Б?\r\n4\r\n\r\n");
    QTest::newRow("an answer missing reads as an empty line")
        << QStringList{QStringLiteral("А?"), QStringLiteral("Б?")}
        << QList<QStringList>{{QStringLiteral("1")}} << 0
        << heading + QStringLiteral("1\r\nВъпрос: А?\r\n1\r\n\r\nВъпрос: Б?\r\n\r\n\r\n");
    QTest::newRow("no questions: the heading alone")
        << QStringList{} << QList<QStringList>{QStringList()} << 0
        << heading + QStringLiteral("1\r\n");
    QTest::newRow("text kept as written, line breaks and all")
        << QStringList{QStringLiteral(" & <b>?")}
        << QList<QStringList>{{QStringLiteral("ред\nнов ред")}} << 0
        << heading + QStringLiteral("1\r\nВъпрос:  & <b>?\r\nред\nнов ред\r\n\r\n");
}

void TestViews::participantText() {
    QFETCH(QStringList, questions);
    QFETCH(QList<QStringList>, answers);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(zorvel::participantText(albumWith(questions, answers), index), expected);
}

void TestViews::archiveTitle_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a year caption")
        << QStringLiteral("1. година 20??") << QStringLiteral("Архивни снимки за 1. година 20??");
    QTest::newRow("an empty caption") << QString() << QStringLiteral("Архивни снимки за ");
}

void TestViews::archiveTitle() {
    QFETCH(QString, year);
    QFETCH(QString, expected);
    QCOMPARE(zorvel::archiveTitle(year), expected);
}

QTEST_GUILESS_MAIN(TestViews)
#include "tst_views.moc"
