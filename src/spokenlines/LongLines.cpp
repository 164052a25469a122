#include "spokenlines/LongLines.h"

namespace parlovox::spokenlines {

QString ShortenLine(const QString& text, qsizetype limit) {
    qsizetype size = text.size();
    while (size > 0 && text.at(size - 1).isSpace())
        --size;
    if (size <= limit) return text;

    // text[limit] exists: a space there means the first limit characters are whole words.
    qsizetype cut = limit;
    while (cut > 0 && !text.at(cut).isSpace())
        --cut;
    while (cut > 0 && text.at(cut - 1).isSpace())
        --cut;
    if (cut == 0) {
        cut = limit;
        if (cut > 0 && text.at(cut - 1).isHighSurrogate()) --cut;
    }
    return text.left(cut) + QStringLiteral(" and so on");
}

}  // namespace parlovox::spokenlines
