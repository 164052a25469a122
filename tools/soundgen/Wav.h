// Writes a sound as a 16-bit PCM mono WAV file.
#pragma once

#include "Synth.h"

#include <filesystem>

namespace parlovox::soundgen {

/// Returns false when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const Signal& signal);

}  // namespace parlovox::soundgen
