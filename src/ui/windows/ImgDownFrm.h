#pragma once

#include "app/ProgramSettings.h"
#include "platform/shell/Shell.h"
#include "platform/timer/Clock.h"
#include "ui/windows/ImgDownController.h"

#include <QDialog>
#include <QImage>

class QLabel;

namespace parlovox::ui {

/// The character picture download window: a small frameless dialog with a message, a
/// progress strip and a cancel button. It only draws; the download is its controller's.
///
/// The form host builds the window for the character that the picture list hands it, with the
/// list as its owner, and runs it modally (exec()); the download starts when the window is
/// first shown and the window closes itself when the download has ended. Esc works like the
/// cancel button. Destroying the window, Unload(), or reject() on the hidden window drop the
/// download silently, as signing out does.
class ImgDownFrm final : public QDialog, private ImgDownView {
    Q_OBJECT

public:
    struct Setup {
        /// The product web site.
        app::SiteAddress Site;
        QString SupportEmail;
        platform::Shell& Shell;
        /// Drives the wait for the server and the moving bar.
        platform::Clock& Clock;
        QString CharPicsFolder;
        /// The character whose picture is fetched, as its panel shows the name.
        QString DownloadCharacterName;
    };

    explicit ImgDownFrm(Setup setup, QWidget* owner = nullptr);

    /// Closes the window without the cancel button's handling: no message, no file removed.
    void Unload();
    /// Esc and a close request work like the cancel button while the window is shown; a
    /// hidden window (the form host hides it before unloading it) is unloaded instead.
    void reject() override;

    // ImgDownView, public so that the strip can be drawn on its own.
    void SetMessage(const QString& text) override;
    void DrawProgress(double percent, const QString& status) override;
    void DrawActivity(int step, const QString& status) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Closes the window on the next pass of the event loop, never from inside a socket event.
    void CloseLater();
    /// Redraws the strip: the line of text centred, and the bar over it in the pen colour,
    /// inverting what it covers.
    void DrawStrip(const QString& line, const QRect& bar);

    QLabel* m_msgLbl;  // the controls are children of the window
    QLabel* m_progress;
    /// The strip's picture, kept between draws.
    QImage m_progressImage;
    ImgDownController m_controller;
    bool m_started = false;
    bool m_closing = false;
};

}  // namespace parlovox::ui
