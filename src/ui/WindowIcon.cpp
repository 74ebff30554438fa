#include "ui/WindowIcon.h"

#include <QDirIterator>
#include <QIconEngine>
#include <QPainter>

namespace zorvel {

namespace {

constexpr auto kIconFolder = ":/icons";

// Stands for the icon Qt makes from the files (QIcon::addFile, one file after the other) and
// makes it on first use. Every question about sizes or pictures is answered by that icon, so
// what the desktop gets is exactly what it would have got from it; only the decoding waits.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(QStringList files)
        : m_files(std::move(files)) {}

    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("zorvel.deferred"); }
    // Qt's own engine is null when it holds no picture; these files are compiled in.
    bool isNull() override { return m_files.isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // At a pixel ratio of 1, QIcon hands the request to its engine unchanged.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }
    // Qt's engine gives a size the pixmap for it has.
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    // QIcon::paint() reaches an engine with a rectangle already fitted to actualSize(), which
    // the icon's own paint() leaves as it is.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    const QIcon &icon() {
        if (!m_loaded) {
            for (const QString &file : std::as_const(m_files))
                m_icon.addFile(file);
            m_loaded = true;
        }
        return m_icon;
    }

    QStringList m_files;
    QIcon m_icon;
    bool m_loaded = false;
};

} // namespace

QIcon windowIconInAllSizes() {
    QStringList files;
    // The suffix is compared here rather than given as a name filter: a filter is a wildcard
    // pattern, which Qt compiles as a regular expression, and that would be the only one the
    // start-up compiles (loading and running PCRE2 for it before the first frame).
    QDirIterator it(QString::fromLatin1(kIconFolder), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
            files.append(file);
    }
    if (files.isEmpty())
        return {};
    return QIcon(new DeferredIconEngine(std::move(files)));
}

} // namespace zorvel
