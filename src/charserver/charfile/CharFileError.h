#pragma once

#include <stdexcept>
#include <string>

namespace parlovox::platform::charfile {

/// A character file that cannot be read: not a character file, an unsupported variant, or
/// damaged. The message says which, in plain words.
class CharFileError : public std::runtime_error {
public:
    explicit CharFileError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace parlovox::platform::charfile
