#include "charserver/speech/Mouth.h"

namespace parlovox::speech {

MouthShape MouthFor(QByteArrayView phoneme) {
    if (phoneme.isEmpty()) return MouthShape::Closed;
    // The first letter names the sound; what follows marks length, stress or a glide.
    switch (phoneme.front()) {
        case '_':
        case 'p':
        case 'b':
        case 'm':
            return MouthShape::Closed;
        case 'o':
        case 'O':
        case 'u':
        case 'U':
        case 'w':
        case '0':
        case 'y':
        case 'Y':
            return MouthShape::Narrow;
        case 'i':
        case 'I':
        case 'e':
        case 'E':
        case 'j':
            return MouthShape::Wide1;
        case 'a':
        case 'A':
        case '&':
        case 'V':
            return MouthShape::Wide4;
        default:
            return MouthShape::Wide2;
    }
}

}  // namespace parlovox::speech
