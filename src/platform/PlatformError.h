#pragma once

#include <stdexcept>
#include <string>

namespace parlovox::platform {

/// The one exception type every adapter throws when a platform call fails
/// (a client that is not there, a character that cannot load, a refused call).
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace parlovox::platform
