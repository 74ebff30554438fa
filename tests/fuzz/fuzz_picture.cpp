// A picture file as the tools read it, whatever its format. Any bytes end in a picture or a
// message, never a crash or a blow-up: the structure check comes before any decoder, and
// libFuzzer's -rss_limit_mb holds the whole run to what the largest accepted picture needs.
#include "FuzzSupport.h"

#include <pictures/PictureStructure.h>
#include <pictures/Pictures.h>

using namespace zorvel;

namespace {
constexpr qint64 kMaxPreparedPixels = 4'000'000;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    fuzz::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const pictures::Picture picture = pictures::decodePicture(bytes);
    // What the build carries of a JPEG: the same picture without its metadata segments.
    const QByteArray stripped = pictures::stripMetadataSegments(bytes);
    if (!stripped.isEmpty() && stripped.size() > bytes.size())
        fuzz::broken(QStringLiteral("leaving out metadata made the JPEG larger"));
    if (!pictures::plausibleStructure(bytes) && picture.ok())
        fuzz::broken(QStringLiteral("a picture whose parts overrun the file was accepted"));
    if (!picture.ok()) {
        if (!picture.image.isNull())
            fuzz::broken(
                QStringLiteral("a refused picture kept its image: %1").arg(picture.problem));
        return 0;
    }
    const QSize stored = picture.image.size();
    const qint64 pixels = qint64(stored.width()) * stored.height();
    if (picture.image.isNull() || pixels > pictures::kMaxPixels)
        fuzz::broken(
            QStringLiteral("accepted a %1×%2 picture").arg(stored.width()).arg(stored.height()));
    // What the build carries for it: a baseline JPEG of the hero panel's size or less. Scaling
    // a picture of tens of megapixels down takes seconds under the sanitizers, which would
    // pass for a hang; what is scaled does not depend on the size.
    if (pixels > kMaxPreparedPixels)
        return 0;
    const QByteArray prepared =
        pictures::prepared(picture, pictures::Role::Hero, pictures::kPanelBackground);
    const pictures::Picture carried = pictures::decodePicture(prepared);
    if (!carried.ok() || !pictures::conforms(carried, pictures::Role::Hero))
        fuzz::broken(QStringLiteral("the prepared hero does not conform: %1").arg(carried.problem));
    return 0;
}
