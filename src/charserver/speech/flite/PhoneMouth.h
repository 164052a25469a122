#pragma once

#include "charserver/speech/SpeechTypes.h"

#include <QByteArrayView>

namespace parlovox::speech {

/// The mouth shape for one of Flite's US English phones (its names, "aa" to "zh", "pau" for a
/// pause). The lips close for p, b and m and pauses, spread for "ee" sounds (iy, ih, ey, y),
/// show the teeth for most consonants, open half for eh and ae and wide for the open vowels
/// (aa, ah, ay, aw), relax for the central vowels, r and the lip-teeth sounds (ax, er, f, v),
/// and round for o, u and w. An unknown phone gives the teeth shape, the most common one.
[[nodiscard]] MouthShape MouthForPhone(QByteArrayView phone);

}  // namespace parlovox::speech
