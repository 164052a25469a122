#pragma once

#include "charserver/charfile/CharacterData.h"

#include <QImage>
#include <QString>

namespace parlovox::charview {

/// Every frame of every animation (or of one animation), row by row under its name with each
/// frame's duration, then the rest pose with each mouth shape; drawn on a light checkerboard
/// so that transparent pixels show.
[[nodiscard]] QImage ContactSheet(const platform::charfile::CharacterData& character,
                                  const QString& onlyAnimation = {});

}  // namespace parlovox::charview
