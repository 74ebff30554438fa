// A favourite-colour cell as a form hands it in: any text gives a colour a swatch can show or a
// message, in time that grows with the text (libFuzzer's -timeout catches one that does not).
#include "FavouriteColour.h"
#include "FuzzSupport.h"

#include <albumformat/TextRules.h>

using namespace zorvel;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    fuzz::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = fuzz::fromBytes(data, size);
    const ParsedColour parsed = parseFavouriteColour(text);
    if (parsed.colour.has_value() == !parsed.problem.isEmpty())
        fuzz::broken(QStringLiteral("a colour and a problem, or neither: \"%1\"").arg(text));
    if (parsed.colour && (!parsed.colour->isValid() || parsed.colour->alpha() != 255))
        fuzz::broken(QStringLiteral("\"%1\" gave a colour no swatch shows").arg(text));
    // Blanks around the cell never change what it means.
    const ParsedColour padded = parseFavouriteColour(QStringLiteral(" \t") + text + u' ');
    if (padded.colour != parsed.colour || padded.name != parsed.name)
        fuzz::broken(QStringLiteral("\"%1\" read differently with blanks around it").arg(text));
    // The word kept for the swatch is one the album accepts under it.
    if (!parsed.name.isEmpty() &&
        albumformat::textProblem(parsed.name, albumformat::TextKind::Line).has_value())
        fuzz::broken(QStringLiteral("\"%1\" kept a word the album refuses").arg(text));
    return 0;
}
