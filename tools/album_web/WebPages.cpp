#include "WebPages.h"

#include <QRegularExpression>

#include <albumformat/AlbumWords.h>
#include <albumformat/Format.h>

namespace zorvel::web {

using albumformat::Album;

namespace {

// The pages' own words. The album is Bulgarian whatever the teacher's locale, so these are too.
const QString kSkipLink = QStringLiteral("Към съдържанието");
const QString kClassmatesHeading = QStringLiteral("Съученици");
const QString kArchiveHeading = QStringLiteral("Архив");
const QString kAnswersHeading = QStringLiteral("Въпроси и отговори");
const QString kBackToClass = QStringLiteral("Към класа");
const QString kPrevious = QStringLiteral("Предишен: ");
const QString kNext = QStringLiteral("Следващ: ");
const QString kPreviousYear = QStringLiteral("Предишна: ");
const QString kNextYear = QStringLiteral("Следваща: ");
const QString kClassmateNavigation = QStringLiteral("Съседни съученици");
const QString kYearNavigation = QStringLiteral("Съседни години");
const QString kOnePhoto = QStringLiteral("1 снимка");
const QString kPhotos = QStringLiteral("%1 снимки");
const QString kPhotoOf = QStringLiteral("Снимка");
const QString kPrivateNote =
    QStringLiteral("Албумът е само за класа: не го публикувайте на открита страница.");

// How many pictures of a page are loaded at once; the rest wait until they are scrolled near.
constexpr qsizetype kEagerCards = 4;
constexpr qsizetype kEagerArchivePhotos = 1;
// The page's side padding, which a picture as wide as the screen leaves free (2 x 1rem).
constexpr int kPagePaddingPx = 32;

// What a screen reader says for a picture: the album's description, or else what and whose.
QString alternateText(const QString &description, const QString &what, const QString &whose) {
    return description.isEmpty() ? QStringLiteral("%1: %2").arg(what, whose) : description;
}

// A page being written. Every album text goes through text() or attribute(), never raw().
class Page {
public:
    Page(const QString &title, const QString &bodyClass) {
        raw(QStringLiteral("<!DOCTYPE html>\n<html lang=\"bg\">\n<head>\n"
                           "<meta charset=\"utf-8\">\n"
                           "<meta name=\"viewport\" content=\"width=device-width, "
                           "initial-scale=1\">\n"
                           // Children's names and photos: no search engine may list them,
                           // and no page they link to learns where the reader came from.
                           "<meta name=\"robots\" content=\"noindex, nofollow\">\n"
                           "<meta name=\"referrer\" content=\"no-referrer\">\n"
                           // Nothing but this folder's own files is ever loaded, whatever a
                           // text in the album holds.
                           "<meta http-equiv=\"Content-Security-Policy\" "
                           "content=\"default-src 'none'; img-src 'self'; style-src 'self'; "
                           "base-uri 'none'; form-action 'none'\">\n"
                           "<meta name=\"color-scheme\" content=\"light dark\">\n"
                           "<title>"));
        raw(escaped(title));
        raw(QStringLiteral("</title>\n<link rel=\"icon\" href=\"%1\">\n"
                           "<link rel=\"stylesheet\" href=\"%2\">\n</head>\n")
                .arg(QLatin1StringView(kIconName), QLatin1StringView(kStyleSheetName)));
        raw(QStringLiteral("<body class=\"%1\">\n<a class=\"skip\" href=\"#main\">")
                .arg(bodyClass));
        text(kSkipLink);
        raw(QStringLiteral("</a>\n"));
    }

    Page &raw(const QString &html) {
        m_html += html;
        return *this;
    }
    // Text in an element's content. A name written "Име,Презиме,Фамилия" has nowhere a line may
    // break, and a narrow screen would break it inside a word: after each comma it may.
    Page &text(const QString &text) {
        QString html = escaped(text);
        static const QRegularExpression commaBeforeWord(QStringLiteral(",(?=[^\\s,])"));
        html.replace(commaBeforeWord, QStringLiteral(",<wbr>"));
        m_html += html;
        return *this;
    }
    // <tag class="...">text</tag>
    Page &element(const QString &tag, const QString &text, const QString &cssClass = {}) {
        raw(u'<' + tag);
        if (!cssClass.isEmpty())
            raw(QStringLiteral(" class=\"%1\"").arg(cssClass));
        raw(QStringLiteral(">")).text(text).raw(QStringLiteral("</") + tag + QStringLiteral(">\n"));
        return *this;
    }
    Page &link(const QString &href, const QString &text, const QString &rel = {}) {
        raw(QStringLiteral("<a href=\"%1\"").arg(escaped(href)));
        if (!rel.isEmpty())
            raw(QStringLiteral(" rel=\"%1\"").arg(rel));
        return raw(QStringLiteral(">")).text(text).raw(QStringLiteral("</a>"));
    }

    // An img element: the files as a srcset with their widths, sizes saying how wide it is
    // shown, width and height so the page keeps its place before the picture arrives.
    Page &picture(const ShownPicture &picture, const QString &alt, bool lazy,
                  const QString &sizes) {
        if (picture.files.isEmpty())
            return *this;
        const QSize shown = picture.shown();
        raw(QStringLiteral("<img src=\"%1\"").arg(escaped(picture.files.first().first)));
        if (picture.files.size() > 1) {
            QStringList candidates;
            for (const auto &[path, pixels] : picture.files)
                candidates << QStringLiteral("%1 %2w").arg(escaped(path)).arg(pixels.width());
            raw(QStringLiteral(" srcset=\"%1\" sizes=\"%2\"")
                    .arg(candidates.join(QStringLiteral(", ")), sizes));
        }
        raw(QStringLiteral(" width=\"%1\" height=\"%2\" alt=\"%3")
                .arg(shown.width())
                .arg(shown.height())
                .arg(escaped(alt)));
        raw(lazy ? QStringLiteral("\" loading=\"lazy\" decoding=\"async\">")
                 : QStringLiteral("\" decoding=\"async\">"));
        return *this;
    }

    QByteArray finish(const Album &album) {
        raw(QStringLiteral("</main>\n<footer class=\"foot\">\n<p>"));
        text(album.webAddress);
        raw(QStringLiteral("</p>\n<p>"));
        text(kPrivateNote);
        raw(QStringLiteral("</p>\n</footer>\n</body>\n</html>\n"));
        return m_html.toUtf8();
    }

private:
    QString m_html;
};

// The line at the top of every page but the class page, leading back to it.
void masthead(Page &page) {
    page.raw(QStringLiteral("<header class=\"masthead\">\n<p class=\"site\">"))
        .link(QStringLiteral("index.html"), albumformat::kAlbumTitle.toString())
        .raw(QStringLiteral("</p>\n</header>\n<main id=\"main\">\n"));
}

// Shown as the album holds it: line breaks kept (the style sheet keeps them), nothing added.
Page &writtenText(Page &page, const QString &tag, const QString &text, const QString &cssClass) {
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return page.element(tag, normalised, cssClass);
}

QString photoCount(qsizetype count) {
    return count == 1 ? kOnePhoto : kPhotos.arg(count);
}

// The previous page, the class page, the next page (none before the first, none after the last).
void neighbours(Page &page, const QString &label, const QString &previousText,
                const QString &previousHref, const QString &nextText, const QString &nextHref) {
    page.raw(
        QStringLiteral("<nav class=\"neighbours\" aria-label=\"%1\">\n<ul>\n").arg(escaped(label)));
    if (!previousHref.isEmpty())
        page.raw(QStringLiteral("<li class=\"previous\">"))
            .link(previousHref, previousText, QStringLiteral("prev"))
            .raw(QStringLiteral("</li>\n"));
    page.raw(QStringLiteral("<li class=\"up\">"))
        .link(QStringLiteral("index.html"), kBackToClass)
        .raw(QStringLiteral("</li>\n"));
    if (!nextHref.isEmpty())
        page.raw(QStringLiteral("<li class=\"next\">"))
            .link(nextHref, nextText, QStringLiteral("next"))
            .raw(QStringLiteral("</li>\n"));
    page.raw(QStringLiteral("</ul>\n</nav>\n"));
}

} // namespace

QString classmatePageName(qsizetype index) {
    return QStringLiteral("classmate-%1.html").arg(albumformat::classmateNumber(index + 1));
}

QString yearPageName(qsizetype index) {
    return QStringLiteral("year-%1.html").arg(index + 1);
}

QString escaped(const QString &text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        case u'"':
            out += QStringLiteral("&quot;");
            break;
        case u'\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray indexPage(const Album &album, const SitePictures &pictures) {
    const QString title = albumformat::windowTitle(album.webAddress);
    Page page(title, QStringLiteral("class-page"));
    page.raw(QStringLiteral("<header class=\"masthead\">\n"))
        .element(QStringLiteral("h1"), albumformat::kAlbumTitle.toString())
        .element(QStringLiteral("p"), album.webAddress, QStringLiteral("address"))
        .raw(QStringLiteral("</header>\n<main id=\"main\">\n<div class=\"introduction\">\n"));
    for (const QString &line : album.introduction.split(QStringLiteral("\r\n"))) {
        if (!line.trimmed().isEmpty())
            writtenText(page, QStringLiteral("p"), line, {});
    }
    page.raw(QStringLiteral("</div>\n<section aria-labelledby=\"classmates\">\n"
                            "<h2 id=\"classmates\">"))
        .text(kClassmatesHeading)
        .raw(QStringLiteral("</h2>\n<ul class=\"cards\">\n"));
    for (qsizetype k = 0; k < album.participants.size(); ++k) {
        const albumformat::Participant &classmate = album.participants.at(k);
        page.raw(QStringLiteral("<li><a href=\"%1\">").arg(classmatePageName(k)));
        // The name beside it says whose photo it is; a description says more, when there is one.
        page.picture(pictures.classmates.value(k).card, classmate.photoDescription,
                     k >= kEagerCards, QStringLiteral("160px"));
        page.raw(QStringLiteral("<span class=\"name\">"))
            .text(classmate.caption)
            .raw(QStringLiteral("</span></a></li>\n"));
    }
    page.raw(QStringLiteral("</ul>\n</section>\n<section aria-labelledby=\"archive\">\n"
                            "<h2 id=\"archive\">"))
        .text(kArchiveHeading)
        .raw(QStringLiteral("</h2>\n<ul class=\"years\">\n"));
    for (qsizetype y = 0; y < album.years.size(); ++y) {
        const albumformat::SchoolYear &year = album.years.at(y);
        page.raw(QStringLiteral("<li>"))
            .link(yearPageName(y), year.caption)
            .raw(QStringLiteral(" <span class=\"count\">"))
            .text(photoCount(year.photos.size()))
            .raw(QStringLiteral("</span></li>\n"));
    }
    page.raw(QStringLiteral("</ul>\n</section>\n"));
    return page.finish(album);
}

QByteArray classmatePage(const Album &album, qsizetype index, const SitePictures &pictures,
                         const QString &colourName) {
    const albumformat::Participant &classmate = album.participants.at(index);
    const ClassmatePictures shown = pictures.classmates.value(index);
    const qsizetype count = album.participants.size();
    // Bands run across the window for a classmate at an even place in the menu, down it for
    // one at an odd place: the page's ramp runs the same way.
    const QString ramp =
        index % 2 == 0 ? QStringLiteral("ramp-across") : QStringLiteral("ramp-down");
    Page page(
        classmate.caption + QStringLiteral(" – ") + albumformat::kAlbumTitle.toString(),
        QStringLiteral("classmate-page %1 %2")
            .arg(ramp, QStringLiteral("classmate-") + albumformat::classmateNumber(index + 1)));
    masthead(page);
    page.element(QStringLiteral("h1"), classmate.caption);
    page.raw(QStringLiteral("<div class=\"portraits\">\n<figure>"));
    page.picture(shown.photo,
                 alternateText(classmate.photoDescription, albumformat::kPhotoCaption.toString(),
                               classmate.caption),
                 false, QStringLiteral("(max-width: 352px) calc(100vw - 2rem), 320px"));
    page.raw(QStringLiteral("<figcaption>"))
        .text(albumformat::kPhotoCaption.toString())
        .raw(QStringLiteral("</figcaption></figure>\n<figure>"));
    page.picture(shown.hero,
                 alternateText(classmate.heroDescription, albumformat::kHeroCaption.toString(),
                               classmate.caption),
                 false, QStringLiteral("(max-width: 352px) calc(100vw - 2rem), 320px"));
    page.raw(QStringLiteral("<figcaption>"))
        .text(albumformat::kHeroCaption.toString())
        .raw(QStringLiteral("</figcaption></figure>\n</div>\n"));

    const albumformat::Rgb &colour = classmate.colour;
    page.raw(QStringLiteral("<section class=\"colour\" aria-labelledby=\"colour\">\n"
                            "<h2 id=\"colour\">"))
        .text(albumformat::kColourCaption.toString())
        .raw(QStringLiteral("</h2>\n<p><span class=\"swatch\"></span> "))
        .text(colourName)
        .raw(QStringLiteral(" <span class=\"components\">(%1, %2, %3)</span></p>\n</section>\n")
                 .arg(colour.red)
                 .arg(colour.green)
                 .arg(colour.blue));

    page.raw(QStringLiteral("<section class=\"answers\" aria-labelledby=\"answers\">\n"
                            "<h2 id=\"answers\">"))
        .text(kAnswersHeading)
        .raw(QStringLiteral("</h2>\n<dl>\n"));
    for (qsizetype q = 0; q < album.questions.size(); ++q) {
        page.raw(QStringLiteral("<div class=\"answer\">\n"));
        writtenText(page, QStringLiteral("dt"), album.questions.at(q), {});
        writtenText(page, QStringLiteral("dd"), classmate.answers.value(q), {});
        page.raw(QStringLiteral("</div>\n"));
    }
    page.raw(QStringLiteral("</dl>\n</section>\n"));

    const bool first = index == 0;
    const bool last = index + 1 == count;
    neighbours(page, kClassmateNavigation,
               first ? QString() : kPrevious + album.participants.at(index - 1).caption,
               first ? QString() : classmatePageName(index - 1),
               last ? QString() : kNext + album.participants.at(index + 1).caption,
               last ? QString() : classmatePageName(index + 1));
    return page.finish(album);
}

QByteArray yearPage(const Album &album, qsizetype index, const SitePictures &pictures) {
    const albumformat::SchoolYear &year = album.years.at(index);
    const QList<ShownPicture> shown = pictures.years.value(index);
    Page page(year.caption + QStringLiteral(" – ") + albumformat::kAlbumTitle.toString(),
              QStringLiteral("year-page"));
    masthead(page);
    page.element(QStringLiteral("h1"), year.caption);
    for (qsizetype n = 0; n < year.photos.size(); ++n) {
        const albumformat::ArchivePhoto &photo = year.photos.at(n);
        const ShownPicture picture = shown.value(n);
        page.raw(QStringLiteral("<figure class=\"archive-photo\">\n"));
        const int width = picture.shown().width();
        page.picture(picture, alternateText(photo.description, kPhotoOf, photo.caption),
                     n >= kEagerArchivePhotos,
                     QStringLiteral("(max-width: %1px) calc(100vw - 2rem), %2px")
                         .arg(width + kPagePaddingPx)
                         .arg(width));
        page.raw(QStringLiteral("\n<figcaption>\n"));
        page.element(QStringLiteral("p"), photo.caption, QStringLiteral("caption"));
        if (!photo.description.isEmpty())
            writtenText(page, QStringLiteral("p"), photo.description,
                        QStringLiteral("description"));
        page.raw(QStringLiteral("</figcaption>\n</figure>\n"));
    }
    const bool first = index == 0;
    const bool last = index + 1 == album.years.size();
    neighbours(page, kYearNavigation,
               first ? QString() : kPreviousYear + album.years.at(index - 1).caption,
               first ? QString() : yearPageName(index - 1),
               last ? QString() : kNextYear + album.years.at(index + 1).caption,
               last ? QString() : yearPageName(index + 1));
    return page.finish(album);
}

} // namespace zorvel::web
