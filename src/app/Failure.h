#pragma once

#include "platform/PlatformError.h"

#include <utility>

namespace parlovox::app {

/// Runs one step of a procedure whose steps each ignore their own failure.
/// Returns whether the step completed.
template <typename Step>
bool IgnoreFailure(Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const platform::PlatformError&) {
        return false;
    }
}

}  // namespace parlovox::app
