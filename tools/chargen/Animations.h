#pragma once

#include "Pose.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace parlovox::chargen {

struct FrameSpec {
    Pose Look;
    int Duration = 10;    ///< hundredths of a second
    bool Mouths = false;  ///< carries an overlay for every mouth shape
    int ExitFrame = -2;
    std::vector<std::pair<int, int>> Branches;  ///< target frame, percent
};

struct AnimationSpec {
    QString Name;
    std::vector<FrameSpec> Frames;
    int Transition = 2;  ///< 0 return animation, 1 exit branches, 2 none
    QString Return;
};

struct StateSpec {
    QString Name;
    QStringList Animations;
};

/// The animations every character has, as poses; each design draws them its own way.
std::vector<AnimationSpec> StandardAnimations();
std::vector<StateSpec> StandardStates();

}  // namespace parlovox::chargen
