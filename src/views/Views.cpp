#include "views/Views.h"

#include "content/Album.h"

namespace zorvel {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kParticipantHeading = QStringLiteral("Отговори на избрания с номер ");
const QString kQuestionPrefix = QStringLiteral("Въпрос: ");
const QString kArchivePrefix = QStringLiteral("Архивни снимки за ");

} // namespace

QString participantText(const Album &album, int index) {
    const auto &participant = album.participants.at(index);
    const auto questionCount = album.questions.size();

    QString text;
    text.reserve(64 * (questionCount + 1));
    text += kParticipantHeading + QString::number(index + 1) + kLineBreak;
    for (qsizetype i = 0; i < questionCount; ++i) {
        text += kQuestionPrefix + album.questions.at(i) + kLineBreak;
        text += participant.answers.value(i) + kLineBreak;
        text += kLineBreak;
    }
    return text;
}

QString archiveTitle(const QString &yearCaption) {
    return kArchivePrefix + yearCaption;
}

} // namespace zorvel
