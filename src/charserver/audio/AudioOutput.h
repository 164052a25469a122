#pragma once

#include "charserver/audio/PcmFormat.h"

#include <QString>

namespace parlovox::audio {

/// Where the mix is heard. An output pulls mixed frames from its mixer at its own pace, on its
/// own thread (which is the thread the mixer's end notifications come on), and reports to the
/// mixer how much of what it pulled it still holds, so that the stream clocks follow what is
/// heard. An output's mixer must outlive it.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    /// The format it plays: the mixer's output format.
    [[nodiscard]] virtual PcmFormat Format() const = 0;
    /// Frames pulled from the mixer that have not been heard yet.
    [[nodiscard]] virtual qint64 BufferedFrames() const = 0;
    /// Whether it still pulls the mixer. An output that has stopped says so here and does not
    /// start again; the streams' clocks then stand still.
    [[nodiscard]] virtual bool Running() const = 0;
    /// A short plain-text description of where the sound goes, for messages and settings.
    [[nodiscard]] virtual QString Description() const = 0;
};

}  // namespace parlovox::audio
