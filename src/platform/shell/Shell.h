#pragma once

#include <QString>

#include <exception>

namespace parlovox::platform {

enum class MsgIcon { Information, Critical };
enum class MsgButtons { Ok, YesNo };

/// Answers of a message box, with the program's own numbers for them.
enum MsgAnswer : int { MsgOk = 1, MsgYes = 6, MsgNo = 7 };

/// Thrown by a non-interactive shell's EndProgram so that tests and the scenario runner
/// see the program end. It deliberately derives from nothing that the core catches.
struct ProgramEnded {};

/// What the program asks of the desktop: modal message boxes, opening pages and mail links,
/// starting programs, and ending the process.
class Shell {
public:
    virtual ~Shell() = default;

    /// Shows a modal message box and returns the answer (MsgAnswer).
    virtual int MsgBox(const QString& title, const QString& text, MsgIcon icon,
                       MsgButtons buttons) = 0;
    /// Opens a web page or mail link in the user's programs. Throws PlatformError on failure.
    virtual void Open(const QString& address) = 0;
    /// Starts a program (detached) with one parameter text in a working folder.
    /// Throws PlatformError on failure.
    virtual void Start(const QString& program, const QString& params,
                       const QString& workingFolder) = 0;
    /// Ends the program at once; nothing after it runs.
    [[noreturn]] void EndProgram() {
        DoEndProgram();
        std::terminate();  // an adapter whose end returned: nothing may run after it
    }

protected:
    /// Ends the process, or throws ProgramEnded; must not return.
    virtual void DoEndProgram() = 0;
};

}  // namespace parlovox::platform
