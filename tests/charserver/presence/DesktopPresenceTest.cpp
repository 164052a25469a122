#include "charserver/audio/Mixer.h"
#include "charserver/audio/RecordingAudioOutput.h"
#include "charserver/balloon/BalloonWindow.h"
#include "charserver/character/AnimationPlayer.h"
#include "charserver/character/ui/CharacterWindow.h"
#include "charserver/charfile/CharFileWriter.h"
#include "charserver/presence/DesktopPresence.h"
#include "charserver/presence/PresenceImpl.h"
#include "charserver/voice/KeepUp.h"
#include "platform/PlatformError.h"
#include "platform/timer/virtual/VirtualClock.h"
#include "support/TempFolder.h"
#include "support/TinyCharacter.h"
#include "support/ToneSpeaker.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace parlovox::platform::desktop {
namespace {

using namespace Qt::StringLiterals;

/// Remembers every notification.
class Events final : public AgentEvents {
public:
    QStringList seen;
    void DblClick(const QString& id, qint16 button, qint16 shift, qint32 x, qint32 y) override {
        seen << u"DblClick %1 %2 %3 %4 %5"_s.arg(id).arg(button).arg(shift).arg(x).arg(y);
    }
    void Command(const QString& name) override { seen << u"Command "_s + name; }
    void IdleStart(const QString& id) override { seen << u"IdleStart "_s + id; }
    void Restart() override { seen << u"Restart"_s; }
    void Shutdown() override { seen << u"Shutdown"_s; }
};

/// The menu's "Say That Again" entry, or nullptr.
QAction* SayAgainEntry(const QMenu& menu) {
    for (QAction* const action : menu.actions()) {
        if (action->text() == u"Say That &Again"_s) return action;
    }
    return nullptr;
}

AgentOperation Op(const char* op, const QString& text = {}, qint32 a = 0, qint32 b = 0,
                  const QString& extra = {}) {
    AgentOperation operation;
    operation.Op = QString::fromLatin1(op);
    operation.Id = u"ann@x"_s;
    operation.Text = text;
    operation.Extra = extra;
    operation.A = a;
    operation.B = b;
    return operation;
}

class DesktopPresenceTest : public ::testing::Test {
protected:
    DesktopPresenceTest() {
        charfile::WriteCharacterFile(test::TinyCharacter(u"Tiny"_s), file);
        presence = std::make_unique<DesktopPresence>(
            PresenceContext{u"ann@x"_s, file, [this] { return &events; },
                            [this] { return spokenAudioOff; }},
            DesktopPresence::Parts{speaker, mixer, clock,
                                   [this](const QString& page) { pages << page; }});
    }
    DesktopPresence::Impl& In() { return presence->Inside(); }
    [[nodiscard]] qint64 NowUs() const { return output.FrameTimeUs(output.HeardFrames()); }
    /// The loudest sample heard from a time on.
    [[nodiscard]] int PeakSince(qint64 us) const {
        int peak = 0;
        for (const qint16 sample : output.HeardBetween(us, NowUs()))
            peak = std::max(peak, std::abs(int(sample)));
        return peak;
    }
    /// Lets time pass: the clock, the sound and the event loop.
    void Pass(int ms) {
        for (int i = 0; i < ms / 10; ++i) {
            clock.Advance(10);
            output.AdvanceUs(10'000);
            QCoreApplication::processEvents();
        }
    }

    test::TempFolder folder;
    QString file = folder.Path(u"tiny.acs"_s);
    test::ToneSpeaker speaker;
    audio::Mixer mixer;
    audio::RecordingAudioOutput output{mixer};
    VirtualClock clock;
    Events events;
    QStringList pages;
    bool spokenAudioOff = false;
    std::unique_ptr<DesktopPresence> presence;
};

TEST_F(DesktopPresenceTest, ShowsMovesAndSpeaksInTurnWithTheBalloonFollowingTheVoice) {
    presence->Request(Op("Balloon.Style", {}, BalloonOn | BalloonAutoHide | BalloonAutoPace));
    presence->Request(Op("MoveTo", {}, 300, 200));
    presence->Request(Op("Show"));
    EXPECT_TRUE(In().Window().isVisible());
    EXPECT_EQ(In().Window().pos(), QPoint(300, 200));

    // The tone speaker takes a millisecond a character: this line lasts 300 ms.
    const QString first =
        QString(u"one two three four five six seven eight nine ten "_s).repeated(6);
    presence->Speak({first, 1033, {}}, false);
    presence->Speak({u"second line"_s, 1033, {}}, false);
    EXPECT_EQ(speaker.Texts(), QStringList{first});
    EXPECT_TRUE(In().Balloon().isVisible());
    Pass(100);
    // Word by word: the words heard so far are shown, not the whole line.
    EXPECT_GT(In().Balloon().Revealed(), 50);
    EXPECT_LT(In().Balloon().Revealed(), 150);
    Pass(300);
    EXPECT_EQ(speaker.Texts().value(1), u"second line"_s) << "the next line after the first";
    Pass(300);
    EXPECT_FALSE(presence->Busy());
    Pass(BalloonWindow::AutoHideDelayMs + 100);
    EXPECT_FALSE(In().Balloon().isVisible()) << "auto-hide after the speech";
}

TEST_F(DesktopPresenceTest, TheBalloonKeepsUpWithTheVoiceWordByWord) {
    presence->Request(Op("Show"));
    // The tone speaker reports each word at its first character, a millisecond a character.
    const QString line = QString(u"a bb ccc dddd eeeee "_s).repeated(12);
    const auto shownAt = [&line](qint64 ms) {  // the end of the last word begun by then
        qsizetype end = 0;
        for (qsizetype i = 0; i < line.size() && i <= ms; ++i)
            if (line[i] != u' ' && (i == 0 || line[i - 1] == u' ')) end = line.indexOf(u' ', i);
        return end;
    };
    presence->Speak({line, 1033, {}}, false);
    for (qint64 heardMs = 0; heardMs < line.size() - 20;) {  // the balloon shows all at the end
        Pass(10);
        heardMs = NowUs() / 1000;
        SCOPED_TRACE(heardMs);
        EXPECT_LE(In().Balloon().Revealed(), shownAt(heardMs)) << "nothing before it is heard";
        EXPECT_GE(In().Balloon().Revealed(), shownAt(heardMs - 30)) << "nor long after";
    }
}

TEST_F(DesktopPresenceTest, AnAnimationGivesWayToTheNextRequestAndStopKeepsTheQueue) {
    presence->Request(Op("Show"));
    EXPECT_THROW(presence->Request(Op("Play", u"NoSuchAnimation"_s)), PlatformError);
    presence->Request(Op("Play", u"wave"_s));
    EXPECT_EQ(In().Player().CurrentAnimationName(), u"Wave"_s);
    presence->Speak({u"after the wave"_s, 1033, {}}, false);
    presence->Request(Op("Stop"));
    Pass(500);
    EXPECT_EQ(speaker.Texts(), QStringList{u"after the wave"_s});
}

TEST_F(DesktopPresenceTest, IdlingRaisesIdleStartOnceTheQueueHasBeenEmptyAWhile) {
    presence->Request(Op("Show"));
    Pass(DesktopPresence::IdleAfterMs - 100);
    EXPECT_TRUE(events.seen.isEmpty());
    Pass(200);
    EXPECT_EQ(events.seen, QStringList{u"IdleStart ann@x"_s});
    EXPECT_TRUE(In().Idling());
    Pass(2 * DesktopPresence::IdleAfterMs);  // deeper into idling, and still one IdleStart
    EXPECT_EQ(events.seen, QStringList{u"IdleStart ann@x"_s});
    presence->Speak({u"awake"_s, 1033, {}}, false);
    // The idle animation is left first (a return animation may play: up to a quarter second).
    Pass(600);
    EXPECT_FALSE(In().Idling());
    EXPECT_EQ(speaker.Texts(), QStringList{u"awake"_s});
}

TEST_F(DesktopPresenceTest, TheMenuListsTheCommandsAndAChoiceIsRaisedAsCommand) {
    presence->Request(Op("Commands.Add", u"Q%ann@x"_s, 1, 0, u"&Quick Message"_s));
    presence->Request(Op("Commands.Add", u"Off"_s, 0, 0, u"<b>Not now</b>"_s));
    const std::unique_ptr<QMenu> menu = In().BuildMenu();
    const QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), u"&Quick Message"_s);
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_EQ(actions[1]->text(), u"<b>Not now</b>"_s);
    EXPECT_FALSE(actions[1]->isEnabled());
    actions[0]->trigger();
    EXPECT_TRUE(events.seen.isEmpty()) << "posted, not delivered inside the call";
    QCoreApplication::processEvents();
    EXPECT_EQ(events.seen, QStringList{u"Command Q%ann@x"_s});
    actions.last()->trigger();
    EXPECT_EQ(pages, QStringList{u"Output"_s});
}

TEST_F(DesktopPresenceTest, TheVoiceMenuOffersTheVoicesWithTheCurrentOneCheckedAndChoosesOne) {
    EXPECT_EQ(In().BuildMenu()->findChildren<QMenu*>().size(), 0) << "no voices, no Voice menu";

    QStringList chosen;
    PresenceContext context{u"bob@x"_s, file, [this] { return &events; }, {}};
    context.Voices = [] {
        return VoiceMenu{{{u"a/one"_s, u"One"_s}, {u"b/two"_s, u"Two"_s}}, u"b/two"_s};
    };
    context.ChooseVoice = [&chosen](const QString& id) { chosen << id; };
    DesktopPresence withVoices(context, {speaker, mixer, clock, {}});
    const std::unique_ptr<QMenu> menu = withVoices.Inside().BuildMenu();
    const QList<QMenu*> submenus = menu->findChildren<QMenu*>();
    ASSERT_EQ(submenus.size(), 1);
    EXPECT_EQ(submenus[0]->title(), u"&Voice"_s);
    const QList<QAction*> voices = submenus[0]->actions();
    ASSERT_EQ(voices.size(), 2);
    EXPECT_EQ(voices[0]->text(), u"One"_s);
    EXPECT_FALSE(voices[0]->isChecked());
    EXPECT_TRUE(voices[1]->isChecked());
    voices[0]->trigger();
    EXPECT_EQ(chosen, QStringList{u"a/one"_s});
}

TEST_F(DesktopPresenceTest, AMoveIsKeptWholeOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size = In().Window().size();
    presence->Request(Op("Show"));
    presence->Request(Op("MoveTo", {}, screen.left() - size.width() / 2, screen.top() - 30));
    Pass(2000);
    EXPECT_EQ(In().Window().pos(), screen.topLeft());
    presence->Request(Op("MoveTo", {}, screen.right(), screen.bottom()));
    Pass(2000);
    EXPECT_EQ(In().Window().geometry().bottomRight(), screen.bottomRight());
}

TEST_F(DesktopPresenceTest, StopTalkingCutsTheLineAndDropsTheSpeechButNotTheMoves) {
    presence->Request(Op("Show"));
    const QString first = QString(u"one two three four five "_s).repeated(20);  // 480 ms
    presence->Speak({first, 1033, {}}, false);
    presence->Request(Op("Play", u"wave"_s));
    presence->Speak({u"dropped"_s, 1033, {}}, false);
    presence->Request(Op("MoveTo", {}, 50, 60));
    presence->Request(Op("Hide"));
    Pass(100);
    ASSERT_TRUE(In().Balloon().isVisible());
    presence->StopTalking();
    EXPECT_EQ(speaker.Cancelled, QList<qint64>{1});
    EXPECT_FALSE(In().Balloon().isVisible());
    const qint64 stopped = NowUs();
    Pass(2000);
    EXPECT_EQ(PeakSince(stopped + 10'000), 0) << "the line was cut off";
    EXPECT_EQ(In().Window().pos(), QPoint(50, 60));
    EXPECT_FALSE(In().Window().isVisible());
    EXPECT_FALSE(presence->Busy());
    presence->Speak({u"after"_s, 1033, {}}, false);
    Pass(100);
    EXPECT_EQ(speaker.Texts(), (QStringList{first, u"after"_s}));
}

TEST_F(DesktopPresenceTest, AFloodLeavesOnlySoManyLinesWaitingWhateverTheSettings) {
    // Keeping up is off: still, the oldest lines of a flood are skipped, in one balloon.
    presence->Request(Op("Show"));
    presence->Speak({u"first"_s, 1033, {}}, false);
    for (int i = 0; i < 1000; ++i)
        presence->Speak({u"flood %1"_s.arg(i), 1033, {}}, false);
    Pass(100);
    EXPECT_TRUE(In().Balloon().Text().startsWith(u"(900 lines skipped) flood 0 / flood 1 /"_s))
        << In().Balloon().Text().toStdString();
    Pass(SkippedShownMs + 100 * 50);
    const QStringList said = speaker.Texts();
    ASSERT_EQ(said.size(), 101);
    EXPECT_EQ(said.at(1), u"flood 900"_s);
    EXPECT_EQ(said.last(), u"flood 999"_s);
}

TEST_F(DesktopPresenceTest, KeepingUpShowsTheOldestLinesInOneBalloonAndCutsALongLine) {
    presence->SetKeepUpMs(1000);
    presence->Request(Op("Show"));
    const QString first = QString(u"word "_s).repeated(160);  // 800 ms, said at once
    const QString second = QString(u"second "_s).repeated(43);
    const QString third = QString(u"third "_s).repeated(50);
    presence->Speak({first, 1033, {}}, false);
    presence->Speak({second, 1033, {}}, false);  // 301 ms: 1.1 s ahead of the next line
    presence->Request(Op("Play", u"wave"_s));
    presence->Speak({third, 1033, {}}, false);        // the second is skipped
    presence->Speak({u"fourth"_s, 1033, {}}, false);  // and the third, in the same balloon
    EXPECT_EQ(speaker.Texts(), QStringList{first});

    Pass(900);
    EXPECT_EQ(In().Balloon().Text(), SkippedLinesText({second, third}));
    EXPECT_TRUE(In().Balloon().Text().startsWith(u"(2 lines skipped) second second"_s));
    Pass(SkippedShownMs - 300);
    EXPECT_EQ(speaker.Texts(), QStringList{first}) << "the skipped lines show a while";
    Pass(400);
    EXPECT_EQ(speaker.Texts(), (QStringList{first, u"fourth"_s}));

    // With nothing queued to skip, a line being said for too long is cut off.
    Pass(100);
    const QString longLine = QString(u"long "_s).repeated(600);  // 3 s
    presence->Speak({longLine, 1033, {}}, false);
    Pass(500);
    presence->Speak({u"fifth"_s, 1033, {}}, false);
    EXPECT_EQ(speaker.Cancelled.size(), 1);
    Pass(300);
    EXPECT_EQ(speaker.Texts(), (QStringList{first, u"fourth"_s, longLine, u"fifth"_s}));
}

TEST_F(DesktopPresenceTest, SayThatAgainSaysTheLastLineAgainAsItWasShownAndSpoken) {
    presence->Request(Op("Commands.Add", u"Q%ann@x"_s, 1, 0, u"&Quick Message"_s));
    presence->Request(Op("Balloon.Style", {}, BalloonOn | BalloonAutoPace));
    presence->Request(Op("Show"));
    {
        const std::unique_ptr<QMenu> menu = In().BuildMenu();
        ASSERT_NE(SayAgainEntry(*menu), nullptr);
        EXPECT_FALSE(SayAgainEntry(*menu)->isEnabled()) << "nothing said yet";
    }
    const QString shown = u"one two three four five six"_s;
    // 90 ms, a millisecond a character.
    const QString spoken =
        u"uno-uno-uno dos-dos-dos-dos tres-tres-tres cuatro-cuatro cinco-cinco seis"_s;
    presence->SpeakShown(shown, {spoken, 1033, {}}, false);
    EXPECT_EQ(In().Balloon().Text(), shown);
    Pass(45);
    // Part of the way through what is said, as much of what is shown, in whole words.
    const qsizetype revealed = In().Balloon().Revealed();
    EXPECT_GT(revealed, 0);
    EXPECT_LT(revealed, shown.size());
    EXPECT_EQ(shown.at(revealed), u' ');
    Pass(100);
    EXPECT_EQ(In().Balloon().Revealed(), shown.size());
    // Shown only, with nothing to say: not a line to say again.
    presence->SpeakShown(u"\U0001F600"_s, {u" "_s, 1033, {}}, true);
    Pass(1100);

    const std::unique_ptr<QMenu> menu = In().BuildMenu();
    ASSERT_TRUE(SayAgainEntry(*menu)->isEnabled());
    SayAgainEntry(*menu)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(events.seen.isEmpty()) << "the agent's own entry raises no command";
    EXPECT_EQ(speaker.Texts(), (QStringList{spoken, spoken}));
    EXPECT_EQ(In().Balloon().Text(), shown);
}

TEST_F(DesktopPresenceTest, SayThatAgainFollowsTheSpokenAudioSettingInForceNow) {
    presence->Request(Op("Balloon.Style", {}, BalloonOn | BalloonAutoPace));
    presence->Request(Op("Show"));
    presence->Speak({u"said aloud"_s, 1033, {}}, false);
    Pass(1500);
    ASSERT_EQ(speaker.Texts(), QStringList{u"said aloud"_s});

    // Spoken audio is switched off: the line is shown again, and not said.
    spokenAudioOff = true;
    SayAgainEntry(*In().BuildMenu())->trigger();
    Pass(100);
    EXPECT_EQ(speaker.Texts(), QStringList{u"said aloud"_s});
    EXPECT_TRUE(In().Balloon().isVisible());
    EXPECT_EQ(In().Balloon().Text(), u"said aloud"_s);
    Pass(5000);
    // And on again: said aloud again.
    spokenAudioOff = false;
    SayAgainEntry(*In().BuildMenu())->trigger();
    Pass(100);
    EXPECT_EQ(speaker.Texts(), (QStringList{u"said aloud"_s, u"said aloud"_s}));
}

TEST_F(DesktopPresenceTest, ADoubleClickIsRaisedWithItsButtonShiftAndPlace) {
    presence->Request(Op("Show"));
    Q_EMIT In().Window().DoubleClicked(Qt::LeftButton, Qt::ShiftModifier | Qt::AltModifier,
                                       QPoint(12, 34));
    QCoreApplication::processEvents();
    EXPECT_EQ(events.seen, QStringList{u"DblClick ann@x 1 5 12 34"_s});
}

TEST_F(DesktopPresenceTest, HideHidesTheCharacterAndItsBalloon) {
    presence->Request(Op("Show"));
    presence->Speak({u"bye"_s, 1033, {}}, false);
    presence->Request(Op("Hide"));
    Pass(200);
    EXPECT_FALSE(In().Window().isVisible());
    EXPECT_FALSE(In().Balloon().isVisible());
}

}  // namespace
}  // namespace parlovox::platform::desktop
