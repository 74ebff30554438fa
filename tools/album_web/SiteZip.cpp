#include "SiteZip.h"

#include "WebSite.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <memory>
#include <zip.h>

namespace zorvel::web {

namespace {

// Marks a zip album_web made, so a later run replaces it and never a zip of someone else's.
constexpr QByteArrayView kComment("Web album made by album_web");
constexpr int kDosEpochYear = 1980;
constexpr int kDosLastYear = kDosEpochYear + 127;
constexpr zip_uint32_t kFileMode = 0100644; // a regular file, read-write for its owner

struct ZipCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct SourceFree {
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};

// A zip's date and time, in the fields MS-DOS had (two-second steps, years 1980 to 2107), taken
// from UTC so that where the zip is made changes nothing.
std::pair<zip_uint16_t, zip_uint16_t> dosDateTime(const QDateTime &when) {
    const QDateTime utc = (when.isValid() ? when : QDateTime::currentDateTimeUtc()).toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    const int year = std::clamp(date.year(), kDosEpochYear, kDosLastYear);
    const auto dosDate =
        zip_uint16_t(((year - kDosEpochYear) << 9) | (date.month() << 5) | date.day());
    const auto dosTime =
        zip_uint16_t((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2));
    return {dosTime, dosDate};
}

bool compressedAlready(const QString &path) {
    return path.endsWith(u".jpg") || path.endsWith(u".png");
}

QString zipError(zip_t *archive) {
    return QString::fromLocal8Bit(zip_strerror(archive));
}

} // namespace

Zipped zipSite(const Site &site, const QString &folder, const QDateTime &time) {
    Zipped zipped;
    const auto failed = [&zipped](const QString &why) {
        zipped.bytes.clear();
        zipped.problem =
            QCoreApplication::translate("AlbumWeb", "the zip could not be made: %1").arg(why);
        return zipped;
    };
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> buffer(
        zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        return failed(QString::fromLocal8Bit(zip_error_strerror(&error)));
    // The archive frees its source when it closes; the buffer is kept to read the zip from.
    zip_source_keep(buffer.get());
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!archive)
        return failed(QString::fromLocal8Bit(zip_error_strerror(&error)));

    const auto [dosTime, dosDate] = dosDateTime(time);
    for (const SiteFile &file : site.files) {
        // The archive reads the bytes when it closes; site outlives it.
        zip_source_t *data = zip_source_buffer(archive.get(), file.bytes.constData(),
                                               zip_uint64_t(file.bytes.size()), 0);
        const QByteArray name = (folder + u'/' + file.path).toUtf8();
        const zip_int64_t index =
            data ? zip_file_add(archive.get(), name.constData(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (data)
                zip_source_free(data);
            return failed(zipError(archive.get()));
        }
        const auto entry = zip_uint64_t(index);
        const bool stored = compressedAlready(file.path);
        if (zip_set_file_compression(archive.get(), entry, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                     stored ? 0 : 9) < 0 ||
            zip_file_set_dostime(archive.get(), entry, dosTime, dosDate, 0) < 0 ||
            zip_file_set_external_attributes(archive.get(), entry, 0, ZIP_OPSYS_UNIX,
                                             kFileMode << 16) < 0)
            return failed(zipError(archive.get()));
    }
    if (zip_set_archive_comment(archive.get(), kComment.data(), zip_uint16_t(kComment.size())) < 0)
        return failed(zipError(archive.get()));
    if (zip_close(archive.get()) < 0)
        return failed(zipError(archive.get()));
    archive.release();

    zip_stat_t stat;
    if (zip_source_stat(buffer.get(), &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        zip_source_open(buffer.get()) < 0)
        return failed(QString::fromLocal8Bit(zip_error_strerror(zip_source_error(buffer.get()))));
    zipped.bytes.resize(qsizetype(stat.size));
    const zip_int64_t read =
        zip_source_read(buffer.get(), zipped.bytes.data(), zip_uint64_t(zipped.bytes.size()));
    zip_source_close(buffer.get());
    if (read != zip_int64_t(stat.size))
        return failed(QString::fromLocal8Bit(zip_error_strerror(zip_source_error(buffer.get()))));
    return zipped;
}

bool isSiteZip(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(name.constData(), ZIP_RDONLY, &error));
    if (!archive)
        return false;
    int length = 0;
    const char *comment = zip_get_archive_comment(archive.get(), &length, ZIP_FL_ENC_RAW);
    return comment && QByteArrayView(comment, length) == kComment;
}

} // namespace zorvel::web
