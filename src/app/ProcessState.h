#pragma once

#include "app/ExtraOptions.h"
#include "app/Options.h"

#include <QString>
#include <QtGlobal>

namespace parlovox::app {

/// The values the whole program shares. One object, owned by the application and passed by
/// reference, so that a test can build a fresh program in one line.
struct ProcessState {
    OptionsRecord Options;
    /// The options of the features beyond the thirteen, of the same account.
    ExtraOptionsRecord Extras;

    /// "Software\Parlovox\" + sign-in name; empty while nobody is signed in.
    QString AccountKey;
    /// The agent data root with a trailing separator; empty when it could not be found.
    QString WindowsDirectory;
    /// Program folder + "/sounds/".
    QString SoundsFolder;
    /// Program folder + "/CharPics" (no trailing separator).
    QString CharPicsFolder;
    /// The once-only start-up steps have run.
    bool StartupDone = false;

    bool ReadingActive = false;
    qint32 ReadingWindowHandle = 0;
    qint16 ReadingWindowTop = 0;
    qint16 ReadingWindowLeft = 0;
};

}  // namespace parlovox::app
