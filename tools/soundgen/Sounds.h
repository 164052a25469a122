// The default sound scheme: each sound's name and the recipe that makes it.
#pragma once

#include "Synth.h"

#include <span>
#include <string_view>

namespace parlovox::soundgen {

struct Recipe {
    std::string_view name;  ///< the file's name without ".wav"
    Signal (*make)();
};

/// All sounds of the default scheme.
std::span<const Recipe> DefaultScheme();

}  // namespace parlovox::soundgen
