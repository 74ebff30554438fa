#pragma once

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace zorvel {

// Encodes pictures and saves them below one root folder, creating folders as
// needed. Failures are collected rather than thrown so one run reports all.
class PictureWriter {
public:
    static constexpr int kJpegQuality = 85;

    explicit PictureWriter(const QString &rootPath);

    // Baseline JFIF with three 8-bit components, whatever the source format.
    bool writeJpeg(const QString &relativePath, const QImage &image);
    bool writePng(const QString &relativePath, const QImage &image);
    // One ICO holding every image given; 256 px entries are stored as PNG,
    // smaller ones as classic 32-bit bitmaps.
    bool writeIco(const QString &relativePath, const QList<QImage> &images);

    const QStringList &writtenFiles() const { return m_written; }
    const QStringList &errors() const { return m_errors; }

private:
    QByteArray encode(const QImage &image, const char *format, int quality = -1);
    QByteArray icoEntryBitmap(const QImage &image, QByteArray &directoryEntry);
    bool save(const QString &relativePath, const QByteArray &bytes);
    bool fail(const QString &message);

    QDir m_root;
    QStringList m_written;
    QStringList m_errors;
};

} // namespace zorvel
