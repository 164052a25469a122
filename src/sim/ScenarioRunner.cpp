#include "sim/ScenarioRunner.h"

#include "app/Folders.h"
#include "app/FormHandOffs.h"
#include "app/LanguageTable.h"
#include "app/ProgramSettings.h"
#include "characters/MatchupStore.h"
#include "platform/PlatformError.h"
#include "ui/controls/CoolListModel.h"
#include "ui/windows/LangFRMController.h"
#include "ui/windows/MatchupFrmController.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcessEnvironment>

namespace parlovox::sim {
namespace {

using platform::MsgAnswer;

int AnswerWord(const QJsonValue& v) {
    const QString a = v.toString();
    if (a == QLatin1String("yes")) return platform::MsgYes;
    if (a == QLatin1String("no")) return platform::MsgNo;
    return platform::MsgOk;
}

QString AnswerText(int answer) {
    if (answer == platform::MsgYes) return QStringLiteral("yes");
    if (answer == platform::MsgNo) return QStringLiteral("no");
    return QStringLiteral("ok");
}

platform::SimContactInfo ContactOf(const QJsonValue& v) {
    const QJsonObject o = v.toObject();
    return {o.value(QStringLiteral("signin")).toString(),
            o.value(QStringLiteral("friendly")).toString()};
}

QList<platform::SimContactInfo> ContactsOf(const QJsonValue& v) {
    QList<platform::SimContactInfo> contacts;
    for (const QJsonValue& c : v.toArray())
        contacts.append(ContactOf(c));
    return contacts;
}

std::optional<qint32> IntField(const QJsonObject& o, const char* name) {
    const QJsonValue v = o.value(QLatin1String(name));
    if (v.isUndefined()) return std::nullopt;
    return qint32(v.toInteger());
}

void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(content);
}

}  // namespace

ScenarioRunner::ScenarioRunner(TraceSink& sink) : m_sink(sink), m_view(sink), m_forms(sink) {
    m_programFolder = m_temp.filePath(QStringLiteral("program"));
    m_agentRoot = m_temp.filePath(QStringLiteral("agent"));
    m_shell.OnMessageBox = [this](const platform::RecordingShell::MessageBox& box) {
        m_sink.Write(
            TraceLine("msgbox")
                .Add("title", box.Title)
                .Add("text", box.Text)
                .Add("icon", box.Icon == platform::MsgIcon::Critical ? "error" : "info")
                .Add("buttons", box.Buttons == platform::MsgButtons::YesNo ? "yesno" : "ok")
                .Add("answer", AnswerText(box.Answer)));
    };
    m_shell.OnLaunch = [this](const platform::RecordingShell::Launch& launch) {
        const bool start = launch.What == platform::RecordingShell::Launch::Kind::Start;
        m_sink.Write(TraceLine("shell")
                         .Add("op", start ? "start" : "open")
                         .Add("target", launch.Target)
                         .Add("params", launch.Params));
    };
    m_clock.OnSwitch = [this](const QString& name, bool on) {
        m_sink.Write(TraceLine("enabled").Add("control", name).Add("value", on));
    };
    m_messenger.OnChildAction = [this](const platform::SimMessenger::ChildAction& action) {
        const bool setText = action.What == platform::SimMessenger::ChildAction::Kind::SetText;
        TraceLine line("child");
        line.Add("op", setText ? "settext" : "press")
            .Add("hwnd", action.Hwnd)
            .Add("index", action.Index);
        line.Add("class", action.ClassName);
        if (setText) line.Add("text", action.Text);
        m_sink.Write(line);
    };
    m_forms.Behave = [this](const QString& name, const std::any& handOff) {
        BehaveInWindow(name, handOff);
    };
    m_forms.Opened = [this](const QString& name) {
        if (name != QLatin1String("QuickMsgFRM")) return;
        ui::Program& program = *m_program;
        m_quickMsg = std::make_unique<ui::QuickMsgController>(
            ui::QuickMsgController::Dependencies{
                program.State(), m_shell, program.Adapters().SupportEmail,
                [&program](qint32 hwnd) { return program.Monitor().GetWindowAt(hwnd); },
                [this] { m_forms.UnloadForm(QStringLiteral("QuickMsgFRM")); }},
            m_quickMsgView);
        m_quickMsg->Form_Load();
    };
}

ScenarioRunner::~ScenarioRunner() = default;

QString ScenarioRunner::RelativeTo(const QString& folder, const QString& path) const {
    if (path.isEmpty()) return {};
    return QDir(folder).relativeFilePath(path);
}

void ScenarioRunner::TraceAgent(const platform::AgentOperation& op) {
    TraceLine line("agent");
    line.Add("op", op.Op);
    // The operations on the agent as a whole name no character.
    const bool whole = op.Op == QLatin1String("PropertySheet") ||
                       op.Op == QLatin1String("StopTalking") || op.Op == QLatin1String("Muted") ||
                       op.Op == QLatin1String("KeepUp");
    if (!whole) line.Add("id", op.Id);
    if (op.Op == QLatin1String("Load")) {
        line.Add("file", RelativeTo(m_agentRoot + QStringLiteral("/msagent/chars"), op.Text));
    } else if (op.Op == QLatin1String("Commands.Add")) {
        line.Add("name", op.Text).Add("caption", op.Extra).Add("enabled", op.A != 0);
    } else if (op.Op == QLatin1String("LanguageID") || op.Op == QLatin1String("Balloon.Style")) {
        line.Add("value", op.A);
    } else if (op.Op == QLatin1String("MoveTo")) {
        line.Add("x", op.A).Add("y", op.B);
    } else if (op.Op == QLatin1String("Play")) {
        line.Add("anim", op.Text);
    } else if (op.Op == QLatin1String("Speak")) {
        line.Add("text", op.Text).Add("sound", RelativeTo(m_programFolder, op.Extra));
        if (op.Shown) line.Add("shown", *op.Shown);
    } else if (op.Op == QLatin1String("PropertySheet")) {
        line.Add("page", op.Text);
    } else if (op.Op == QLatin1String("Muted")) {
        line.Add("value", op.A != 0);
    } else if (op.Op == QLatin1String("KeepUp")) {
        line.Add("value", op.A);
    }
    m_sink.Write(line);
}

void ScenarioRunner::Setup(const QJsonObject& setup) {
    // The program folder: sound schemes and character pictures.
    const QJsonValue schemes = setup.value(QStringLiteral("soundSchemes"));
    m_schemes.clear();
    for (const QJsonValue& s :
         schemes.isUndefined() ? QJsonArray{QStringLiteral("default")} : schemes.toArray()) {
        m_schemes << s.toString();
        QDir().mkpath(m_programFolder + QStringLiteral("/sounds/") + s.toString());
    }
    QDir().mkpath(m_programFolder + QStringLiteral("/CharPics"));
    for (const QJsonValue& pic : setup.value(QStringLiteral("charPics")).toArray()) {
        WriteFile(m_programFolder + QStringLiteral("/CharPics/") + pic.toString() +
                      QStringLiteral(".gif"),
                  "GIF89a");
    }

    // The agent data root and its character files.
    const QJsonObject agent = setup.value(QStringLiteral("agent")).toObject();
    platform::RecordingAgent::Setup agentSetup;
    agentSetup.Installed = agent.value(QStringLiteral("installed")).toBool(true);
    agentSetup.Audio = agent.value(QStringLiteral("audio")).toBool(true);
    agentSetup.AudioFails = agent.value(QStringLiteral("audioFails")).toBool(false);
    if (agent.contains(QStringLiteral("languages"))) {
        agentSetup.Languages.clear();
        for (const QJsonValue& id : agent.value(QStringLiteral("languages")).toArray()) {
            agentSetup.Languages << qint16(id.toInteger());
        }
    }
    agentSetup.Width = qint32(agent.value(QStringLiteral("width")).toInteger(100));
    agentSetup.Height = qint32(agent.value(QStringLiteral("height")).toInteger(120));
    agentSetup.CharacterFolder = m_agentRoot + QStringLiteral("/msagent/chars");
    const bool charFolder = setup.value(QStringLiteral("charFolder")).toBool(true);
    QDir().mkpath(m_agentRoot);
    if (charFolder) QDir().mkpath(agentSetup.CharacterFolder);
    for (const QJsonValue& c : agent.value(QStringLiteral("chars")).toArray()) {
        const QString file = c.toObject().value(QStringLiteral("file")).toString();
        QString name = c.toObject().value(QStringLiteral("name")).toString();
        if (!c.toObject().contains(QStringLiteral("name"))) {
            name = file.endsWith(QLatin1String(".acs"), Qt::CaseInsensitive)
                       ? file.left(file.size() - 4)
                       : file;
        }
        agentSetup.Files.append({file, name});
        if (charFolder)
            WriteFile(agentSetup.CharacterFolder + QLatin1Char('/') + file, name.toUtf8());
    }
    m_agent = std::make_unique<platform::RecordingAgent>(agentSetup);
    m_agent->OnOperation = [this](const platform::AgentOperation& op) { TraceAgent(op); };

    // The messenger client.
    const QJsonObject messenger = setup.value(QStringLiteral("messenger")).toObject();
    m_messenger.Installed = messenger.value(QStringLiteral("installed")).toBool(true);
    m_messenger.Status = qint32(messenger.value(QStringLiteral("status")).toInteger(1));
    m_messenger.SigninName = messenger.value(QStringLiteral("signin")).toString();
    m_messenger.FriendlyName = messenger.value(QStringLiteral("friendly")).toString();
    const QJsonValue unread = messenger.value(QStringLiteral("unread"));
    m_messenger.Unread =
        unread.isNull() ? std::nullopt : std::optional<qint32>(qint32(unread.toInteger(0)));
    m_messenger.Contacts = ContactsOf(messenger.value(QStringLiteral("contacts")));

    // The settings store, with what it held before the start.
    m_store = std::make_unique<platform::sqlite::SqliteStore>(
        m_temp.filePath(QStringLiteral("store/settings.db")));
    const QJsonObject stored = setup.value(QStringLiteral("store")).toObject();
    for (auto key = stored.begin(); key != stored.end(); ++key) {
        const QJsonObject values = key.value().toObject();
        for (auto v = values.begin(); v != values.end(); ++v)
            m_store->Write(key.key(), v.key(), v.value().toString());
    }
    const QJsonObject matchups = setup.value(QStringLiteral("matchups")).toObject();
    for (auto account = matchups.begin(); account != matchups.end(); ++account) {
        const QString path =
            QStringLiteral("Software\\Parlovox\\") + account.key() + QStringLiteral("\\Matchup");
        const QJsonObject pairs = account.value().toObject();
        for (auto pair = pairs.begin(); pair != pairs.end(); ++pair) {
            m_store->Write(path, characters::EncodeContactKey(pair.key()), pair.value().toString());
        }
    }
    m_tracingStore = std::make_unique<TracingStore>(*m_store, m_sink);

    QueueAnswers(setup.value(QStringLiteral("answers")).toArray(), 0);
    m_lock = std::make_unique<FlagLock>(setup.value(QStringLiteral("anotherCopy")).toBool(false));

    const app::ProgramSettings settings =
        app::ProgramSettings::Load(m_programFolder, QProcessEnvironment::systemEnvironment());
    m_program = std::make_unique<ui::Program>(ui::ProgramAdapters{
        *m_tracingStore,
        m_messenger,
        *m_agent,
        m_shell,
        m_clock,
        *m_lock,
        m_view,
        m_forms,
        {m_programFolder, setup.value(QStringLiteral("commandLine")).toString(), m_agentRoot},
        settings.Site,
        settings.SupportEmail,
        [this](const QString& soundsFolder) {
            // The folders as the script lists them, where they exist.
            QStringList present;
            for (const QString& scheme : m_schemes) {
                if (QFileInfo(soundsFolder + scheme).isDir() && !present.contains(scheme))
                    present << scheme;
            }
            return present;
        }});
}

void ScenarioRunner::Run(const QList<ScriptLine>& lines) {
    qsizetype next = 0;
    QJsonObject setup;
    if (!lines.isEmpty() && lines.first().Do() == QLatin1String("setup")) {
        setup = lines.first().Object;
        next = 1;
    }
    try {
        Setup(setup);
        m_program->Start();
        for (; next < lines.size(); ++next)
            Perform(lines.at(next));
    } catch (const platform::ProgramEnded&) {
        m_sink.Write(TraceLine("end"));
    }
}

void ScenarioRunner::Perform(const ScriptLine& line) {
    const QJsonObject& o = line.Object;
    const QString what = line.Do();
    const auto str = [&o](const char* name) { return o.value(QLatin1String(name)).toString(); };
    const qint32 hwnd = qint32(o.value(QStringLiteral("hwnd")).toInteger());
    platform::SimMessenger& m = m_messenger;
    try {
        if (what == QLatin1String("signin")) {
            if (const auto status = IntField(o, "status")) m.Status = *status;
            if (o.contains(QStringLiteral("signin"))) m.SigninName = str("signin");
            if (o.contains(QStringLiteral("friendly"))) m.FriendlyName = str("friendly");
            if (o.contains(QStringLiteral("unread"))) {
                m.Unread = o.value(QStringLiteral("unread")).isNull() ? std::nullopt
                                                                      : IntField(o, "unread");
            }
            m.RaiseSignin(IntField(o, "hr").value_or(0));
        } else if (what == QLatin1String("signout")) {
            m.RaiseSignout();
        } else if (what == QLatin1String("status")) {
            m.RaiseStatus(*IntField(o, "status"));
        } else if (what == QLatin1String("friendly")) {
            const QString previous = m.FriendlyName;
            m.FriendlyName = str("friendly");
            m.RaiseFriendlyNameChange(previous);
        } else if (what == QLatin1String("unread")) {
            m.Unread =
                o.value(QStringLiteral("count")).isNull() ? std::nullopt : IntField(o, "count");
            m.RaiseUnreadChange();
        } else if (what == QLatin1String("shutdown")) {
            m.RaiseShutdown();
        } else if (what == QLatin1String("typing")) {
            m.RaiseTyping(str("signin"), o.value(QStringLiteral("typing")).toBool(true));
        } else if (what == QLatin1String("open")) {
            QList<platform::ChildControl> children = platform::SimMessenger::DefaultChildren();
            if (o.contains(QStringLiteral("children"))) {
                children.clear();
                for (const QJsonValue& c : o.value(QStringLiteral("children")).toArray()) {
                    const QString spec = c.toString();
                    const qsizetype colon = spec.indexOf(QLatin1Char(':'));
                    children.append(
                        colon < 0 ? platform::ChildControl{spec, {}}
                                  : platform::ChildControl{spec.left(colon), spec.mid(colon + 1)});
                }
            }
            const platform::SimMessenger::Geometry geometry{
                IntField(o, "left").value_or(200), IntField(o, "top").value_or(300),
                IntField(o, "width").value_or(400), IntField(o, "height").value_or(300)};
            m.OpenWindow(hwnd, ContactsOf(o.value(QStringLiteral("contacts"))), str("history"),
                         geometry, children);
        } else if (what == QLatin1String("close")) {
            m.CloseWindow(hwnd);
        } else if (what == QLatin1String("focus")) {
            m.ActivateWindow(hwnd);
        } else if (what == QLatin1String("join")) {
            m.AddWindowContact(hwnd, ContactOf(o.value(QStringLiteral("contact"))));
        } else if (what == QLatin1String("leave")) {
            m.RemoveWindowContact(hwnd, str("signin"));
        } else if (what == QLatin1String("history")) {
            if (o.contains(QStringLiteral("append"))) {
                m.AppendHistory(hwnd, str("append"));
            } else {
                m.SetHistory(hwnd, str("set"));
            }
        } else if (what == QLatin1String("move")) {
            m.MoveWindow(hwnd, IntField(o, "left"), IntField(o, "top"), IntField(o, "width"),
                         IntField(o, "height"));
        } else if (what == QLatin1String("wait")) {
            m_clock.Advance(o.value(QStringLiteral("ms")).toInteger());
        } else if (what == QLatin1String("select")) {
            controls::CoolListModel& list = m_program->MainFrm().ConversationsList();
            if (list.EnabledIt()) {
                const qint32 position = list.PositionOfKey(str("key"));
                if (position > 0) list.SetSelected(qint16(position));
            }
        } else if (what == QLatin1String("click")) {
            Click(str("control"));
        } else if (what == QLatin1String("check")) {
            m_program->MainFrm().SetCheck(str("control"),
                                          int(o.value(QStringLiteral("value")).toInteger()));
        } else if (what == QLatin1String("text")) {
            if (str("control") == QLatin1String("IgnoreCharTxt"))
                m_program->MainFrm().IgnoreCharTxt_Change(str("value"));
        } else if (what == QLatin1String("scheme")) {
            const qsizetype index = m_program->MainFrm().SoundSchemes().indexOf(str("value"));
            if (index >= 0) m_program->MainFrm().SoundSchemeList_Click(int(index));
        } else if (what == QLatin1String("answers")) {
            QueueAnswers(o.value(QStringLiteral("with")).toArray(), line.Number);
        } else if (what == QLatin1String("language")) {
            m_languageChoices.push_back(o.value(QStringLiteral("choose")));
        } else if (what == QLatin1String("matchup")) {
            m_matchupDrops.push_back(o.value(QStringLiteral("drops")).toArray());
        } else if (what == QLatin1String("quickmsg")) {
            if (m_quickMsg && m_forms.IsFormLoaded(QStringLiteral("QuickMsgFRM")) &&
                !m_quickMsg->Closed()) {
                m_quickMsg->QuicTextBox_Change(str("text"));
                m_quickMsg->SendButt_Click();
            }
        } else if (what == QLatin1String("agent")) {
            RaiseAgentEvent(o);
        }
    } catch (const platform::PlatformError&) {
        // A script line about something the client no longer has (a closed window) does nothing.
    }
}

void ScenarioRunner::QueueAnswers(const QJsonArray& answers, int lineNumber) {
    for (const QJsonValue& a : answers) {
        if (!a.isObject()) {
            m_shell.QueueAnswer({AnswerWord(a), {}});
            continue;
        }
        const QJsonObject o = a.toObject();
        const QJsonArray during = o.value(QStringLiteral("during")).toArray();
        m_shell.QueueAnswer(
            {AnswerWord(o.value(QStringLiteral("answer"))), [this, during, lineNumber] {
                 for (const QJsonValue& inner : during)
                     Perform(ScriptLine{lineNumber, inner.toObject()});
             }});
    }
}

void ScenarioRunner::Click(const QString& control) {
    ui::MainFrmController& f = m_program->MainFrm();
    if (control == QLatin1String("StartConvButt")) {
        if (f.StartConvButtEnabled()) f.StartConvButt_Click();
    } else if (control == QLatin1String("SignInButt")) {
        f.SignInButt_Click();
    } else if (control == QLatin1String("HelpButt")) {
        f.HelpButt_Click();
    } else if (control == QLatin1String("ReadOptnsButt")) {
        f.ReadOptnsButt_Click();
    } else if (control == QLatin1String("CharMatchupButt")) {
        f.CharMatchupButt_Click();
    } else if (control == QLatin1String("ParlovoxMenuExit")) {
        f.ParlovoxMenuExit_Click();
    } else if (control == QLatin1String("ParlovoxMenuMinimize")) {
        f.ParlovoxMenuMinimize_Click();
    } else if (control == QLatin1String("ParlovoxMenuGetMoreChars")) {
        f.ParlovoxMenuGetMoreChars_Click();
    } else if (control == QLatin1String("ParlovoxMenuGetMoreLangVoice")) {
        f.ParlovoxMenuGetMoreLangVoice_Click();
    } else if (control == QLatin1String("HelpMenuAbout")) {
        f.HelpMenuAbout_Click();
    } else if (control == QLatin1String("HelpMenuTips")) {
        f.HelpMenuTips_Click();
    } else if (control == QLatin1String("HelpMenuHelp")) {
        f.HelpMenuHelp_Click();
    } else if (control == QLatin1String("HelpMenuTellAFriend")) {
        f.HelpMenuTellAFriend_Click();
    } else if (control == QLatin1String("SystemMenuRestoreWindow")) {
        f.SystemMenuRestoreWindow_Click();
    } else if (control == QLatin1String("SystemMenuStopReadingConver")) {
        if (f.Enabled(control)) f.SystemMenuStopReadingConver_Click();
    } else if (control == QLatin1String("SystemMenuExitParlovox")) {
        f.SystemMenuExitParlovox_Click();
    } else if (control == QLatin1String("SystemMenuStopTalking")) {
        f.SystemMenuStopTalking_Click();
    } else if (control == QLatin1String("ParlovoxMenuMoreOptions")) {
        f.ParlovoxMenuMoreOptions_Click();
    } else if (control == QLatin1String("SystemMenuMoreOptions")) {
        f.SystemMenuMoreOptions_Click();
    } else if (control == QLatin1String("SystemTrayPic")) {
        f.SystemTrayPic_MouseMessage(515);
    } else if (control == QLatin1String("MainFrm")) {
        f.Form_QueryUnload();
    }
}

void ScenarioRunner::RaiseAgentEvent(const QJsonObject& o) {
    platform::AgentEvents* sink = m_agent->EventSink();
    if (sink == nullptr) return;
    const QString event = o.value(QStringLiteral("event")).toString();
    const QString id = o.value(QStringLiteral("id")).toString();
    if (event == QLatin1String("Command")) {
        sink->Command(o.value(QStringLiteral("name")).toString());
    } else if (event == QLatin1String("DblClick")) {
        sink->DblClick(id, 1, 0, 0, 0);
    } else if (event == QLatin1String("IdleStart")) {
        sink->IdleStart(id);
    } else if (event == QLatin1String("Restart")) {
        sink->Restart();
    } else if (event == QLatin1String("Shutdown")) {
        sink->Shutdown();
    }
}

void ScenarioRunner::BehaveInWindow(const QString& name, const std::any& handOff) {
    ui::Program& program = *m_program;
    if (name == QLatin1String("LangFRM")) {
        app::LanguageChoice* const language = app::HandOffAs<app::LanguageChoice>(handOff);
        if (language == nullptr) return;  // the window is made only for a character's language
        ui::LangFRMController window({*language, m_shell, program.Adapters().Site,
                                      [this, name] { m_forms.UnloadForm(name); }});
        window.Form_Load();
        const QJsonValue choice = m_languageChoices.empty() ? QJsonValue(QStringLiteral("close"))
                                                            : m_languageChoices.front();
        if (!m_languageChoices.empty()) m_languageChoices.pop_front();
        if (!choice.isDouble()) {
            window.CloseButt_Click();
            return;
        }
        // Only a language of the list can be selected; otherwise the selection stays.
        const QString key = QLatin1Char('%') + QString::number(choice.toInteger());
        if (window.LanguageList().KeyExists(key)) window.LanguageList().SelectKey(key, true);
        window.ChangeButt_Click();
    } else if (name == QLatin1String("MatchupFrm")) {
        ui::MatchupFrmController window(
            {program.Matchups(), program.State().CharPicsFolder, m_forms, m_clock, m_shell,
             program.Adapters().Site, [this] { return m_messenger.MyContacts(); },
             [&program] { return app::ListCharacterFiles(program.Characters().CharacterFolder()); },
             app::FileExists, [this, name] { m_forms.UnloadForm(name); }});
        window.Form_Load();
        const QJsonArray drops = m_matchupDrops.empty() ? QJsonArray() : m_matchupDrops.front();
        if (!m_matchupDrops.empty()) m_matchupDrops.pop_front();
        for (const QJsonValue& drop : drops) {
            const QString contact = drop.toObject().value(QStringLiteral("contact")).toString();
            const QString to = drop.toObject().value(QStringLiteral("to")).toString();
            // A contact can only be dragged from where the window shows it.
            if (!window.ContactList().KeyExists(contact) && !program.Matchups().HasMatchup(contact))
                continue;
            if (to == QLatin1String("list")) {
                window.ContactList_Drop(contact);
            } else if (window.MatchUpList().KeyInList(to)) {
                window.MatchUpList().DropOnPanel(window.MatchUpList().GetPositionFromKey(to),
                                                 contact);
            }
        }
        window.DoneButt_Click();
    }
}

}  // namespace parlovox::sim
