#pragma once

#include "platform/agent/common/StateAgent.h"

namespace parlovox::platform {

/// The agent of a program that has no desktop to show characters on: every character file
/// that can be read loads with the name and size stored in it, keeps its state as the contract
/// says, and shows, speaks and plays nothing. Nothing is recorded.
class NullAgent : public StateAgent {
public:
    NullAgent() : StateAgent(Config{}) {}

protected:
    explicit NullAgent(Config config) : StateAgent(std::move(config)) {}

    [[nodiscard]] QString NameOfFile(const QString& filePath) const override;
    [[nodiscard]] FileCharacter CharacterOfFile(const QString& filePath) const override;
};

}  // namespace parlovox::platform
