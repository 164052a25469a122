#pragma once

#include "charserver/speech/SpeechTypes.h"

#include <QByteArrayView>

namespace parlovox::speech {

/// The mouth shape for one of espeak-ng's phoneme names: closed for pauses and the lip
/// consonants (p, b, m), narrow for rounded sounds (o, u, w), Wide1 for spread vowels (i, e),
/// Wide4 for open vowels (a), Wide2 for the rest.
[[nodiscard]] MouthShape MouthFor(QByteArrayView phoneme);

}  // namespace parlovox::speech
