#pragma once

#include "charserver/speech/SpeechTypes.h"

#include <QByteArrayView>

namespace parlovox::speech {

/// The mouth shape for one of the synthesiser's phoneme names: closed for pauses and the lip
/// consonants (p, b, m), narrow for rounded sounds (o, u, w), wide for spread vowels (i, e),
/// wide open for open vowels (a), medium for the rest.
[[nodiscard]] MouthShape MouthFor(QByteArrayView phoneme);

}  // namespace parlovox::speech
