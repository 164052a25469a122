// The signed-in session: caption, sign-in, sign-out, shutdown.

#include "app/Failure.h"
#include "app/TextHelpers.h"
#include "characters/Emoticons.h"
#include "monitor/MSNControl.h"
#include "platform/PlatformError.h"

#include <limits>

namespace parlovox::monitor {

using app::IgnoreFailure;

QString StatusSuffix(qint32 status) {
    switch (status) {
        case platform::StatusOffline:
            return QStringLiteral(" - Offline");
        case platform::StatusOnline:
            return QStringLiteral(" - Online");
        case platform::StatusInvisible:
            return QStringLiteral(" - Invisible");
        case platform::StatusBusy:
            return QStringLiteral(" - Busy");
        case platform::StatusBeRightBack:
            return QStringLiteral(" - Be right back");
        case platform::StatusAway:
            return QStringLiteral(" - Away");
        case platform::StatusOnThePhone:
            return QStringLiteral(" -  On the Phone");
        case platform::StatusOutToLunch:
            return QStringLiteral(" - Out to Lunch");
        default:
            return {};
    }
}

MSNControl::MSNControl(Dependencies dependencies)
    : m_deps(std::move(dependencies)),
      m_readMoniter(m_deps.Clock.CreateTimer(QStringLiteral("ReadMoniter"), 10,
                                             [this] { ReadMoniter_Timer(); })) {
    if (m_deps.MSNAPI != nullptr) m_deps.MSNAPI->SetEventSink(this);
    m_deps.Characters.SetPlacer(this);
}

MSNControl::~MSNControl() {
    if (m_deps.MSNAPI != nullptr) m_deps.MSNAPI->SetEventSink(nullptr);
    m_deps.Characters.SetPlacer(nullptr);
}

platform::Messenger& MSNControl::Api() const {
    if (m_deps.MSNAPI == nullptr) throw platform::PlatformError("no messenger client");
    return *m_deps.MSNAPI;
}

qint16 MSNControl::UnreadMailCount() const {
    constexpr qint16 kUnknown = -111;
    try {
        const qint32 count = Api().UnreadEmailCount(0);
        if (count < std::numeric_limits<qint16>::min() ||
            count > std::numeric_limits<qint16>::max()) {
            return kUnknown;
        }
        return qint16(count);
    } catch (const platform::PlatformError&) {
        return kUnknown;
    }
}

void MSNControl::MSNAPI_OnMyStatusChange(qint32, qint32 mMyStatus) {
    try {
        const QString base =
            app::TrimSpaces(characters::ReplaceEmoticons(Api().MyFriendlyName(), false));
        QString caption = base + StatusSuffix(mMyStatus);
        const qint16 unread = UnreadMailCount();
        if (unread >= 0)
            caption += QStringLiteral(" (") + QString::number(unread) + QStringLiteral(" Unread)");
        m_deps.MainFrm.SetMainFrameCaption(caption);
    } catch (const platform::PlatformError&) {
        // The client refused: the sign-in is taken as lost.
        MSNAPI_OnSignout();
    }
}

void MSNControl::MSNAPI_OnMyFriendlyNameChange(qint32, const QString&) {
    qint32 status = 0;
    try {
        status = Api().MyStatus();
    } catch (const platform::PlatformError&) {
        MSNAPI_OnSignout();
        return;
    }
    MSNAPI_OnMyStatusChange(0, status);
}

void MSNControl::MSNAPI_OnUnreadEmailChange() {
    const qint16 unread = UnreadMailCount();
    QString caption;
    IgnoreFailure([&] { caption = app::StripParentheses(m_deps.MainFrm.MainFrameCaption()); });
    if (unread >= 0)
        caption += QStringLiteral(" (") + QString::number(unread) + QStringLiteral(" Unread)");
    IgnoreFailure([&] { m_deps.MainFrm.SetMainFrameCaption(caption); });
}

void MSNControl::MSNAPI_OnSignin(qint32 hr) {
    IgnoreFailure([&] { m_deps.MainFrm.ShowSignOut(hr < 0); });
    IgnoreFailure([&] { RemoveMoniteredWindowContacts(); });
    app::ProcessState& state = m_deps.State;
    state.ReadingActive = false;
    state.ReadingWindowHandle = 0;
    IgnoreFailure([&] { m_deps.MainFrm.SetWindowResizeTimer(false); });
    state.ReadingWindowTop = 0;
    state.ReadingWindowLeft = 0;
    m_deps.RunStartupSequence();
}

void MSNControl::MSNAPI_OnSignout() {
    static const char* const kForms[] = {"MatchupFrm", "LangFRM",    "AboutFRM",    "MinimizeFrm",
                                         "TipFrm",     "TipEmotFrm", "QuickMsgFRM", "ImgDownFrm"};
    for (const char* form : kForms) {
        const QString name = QString::fromLatin1(form);
        IgnoreFailure([&] {
            if (m_deps.MainFrm.IsFormLoaded(name)) m_deps.MainFrm.UnloadForm(name);
        });
    }
    IgnoreFailure([&] { m_deps.MainFrm.ShowSignOut(true); });
}

void MSNControl::MSNAPI_OnAppShutdown() {
    IgnoreFailure([&] { m_deps.MainFrm.DeleteSystemTrayIcon(); });
    m_deps.Shell.EndProgram();
}

}  // namespace parlovox::monitor
