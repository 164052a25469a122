// From bob's send to the first sound the user hears: the whole program reading a conversation of
// the GTK Pidgin on a trial desktop (X server, window manager, PulseAudio null sink recorded),
// with bob in finch on an XMPP server on loopback. Bob sends a line, waits until it has been
// said, and sends the next; each time the bench notes when bob's call went out, when Pidgin
// announced the line on its bus, and when the recording first holds sound. Prints the median,
// best and worst against the goals. Options: --rounds=N (20).

#include "support/ChatDesktop.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using parlovox::test::PidginReading;
using parlovox::test::WaitUntil;

constexpr double kMedianGoalMs = 60;
constexpr double kWorstGoalMs = 120;

/// Notes when Pidgin announces a line written in a conversation.
class WrittenLines final : public QObject {
    Q_OBJECT
public:
    std::optional<double> LastAtMs;
    std::function<double()> Now;

public Q_SLOTS:
    void Wrote(const QDBusMessage&) { LastAtMs = Now(); }
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Report(const char* what, const std::vector<double>& values) {
    std::printf("%-40s median %6.1f ms   best %6.1f ms   worst %6.1f ms\n", what, Median(values),
                *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    int rounds = 20;
    for (const QString& argument : QCoreApplication::arguments())
        if (argument.startsWith(u"--rounds="_s)) rounds = std::max(1, argument.mid(9).toInt());
    if (const QString missing = PidginReading::MissingProgram(); !missing.isEmpty()) {
        std::printf("skipped: needs %s (scripts/setup.sh installs it)\n", qPrintable(missing));
        return 0;
    }

    const QTemporaryDir folder;
    PidginReading trial(folder.path());
    for (const QString& failed :
         {trial.StartChat(), trial.OpenConversation(u"hello alice"_s, 150, 330),
          trial.StartParlovox(QStringLiteral(PARLOVOX_PROGRAM)), trial.StartReading()}) {
        if (!failed.isEmpty()) {
            std::printf("failed: %s\n", qPrintable(failed));
            return 1;
        }
    }
    auto& desktop = trial.Desktop();
    if (!desktop.StartRecording()) {
        std::printf("failed: no recording\n");
        return 1;
    }
    WrittenLines written;
    written.Now = [&desktop] { return desktop.NowMsExact(); };
    QDBusConnection(trial.Alice())
        .connect(u"im.pidgin.purple.PurpleService"_s, u"/im/pidgin/purple/PurpleObject"_s,
                 u"im.pidgin.purple.PurpleInterface"_s, u"WroteImMsg"_s, &written,
                 SLOT(Wrote(QDBusMessage)));

    std::vector<double> heard;
    std::vector<double> client;
    std::vector<double> parlovox;
    for (int round = 0; round < rounds; ++round) {
        // Each line starts in silence, as a line that comes after a pause does.
        if (!WaitUntil([&] { return desktop.SilentFor(500); }, 20000)) {
            std::printf("failed: the characters never fell silent\n");
            return 1;
        }
        written.LastAtMs.reset();
        const double sent = desktop.NowMsExact();
        trial.BobSays(u"Okay, round %1 of the quick brown fox."_s.arg(round + 1));
        std::optional<double> onset;
        if (!WaitUntil([&] { return (onset = desktop.FirstSoundAfter(sent)).has_value(); },
                       10000)) {
            std::printf("failed: round %d was never heard\n", round + 1);
            return 1;
        }
        heard.push_back(*onset - sent);
        if (written.LastAtMs) {
            client.push_back(*written.LastAtMs - sent);
            parlovox.push_back(*onset - *written.LastAtMs);
        }
        std::printf("round %2d: heard after %6.1f ms\n", round + 1, heard.back());
    }
    std::printf("\n");
    if (!client.empty()) {
        Report("bob's send to Pidgin's WroteImMsg", client);
        Report("WroteImMsg to the first sound", parlovox);
    }
    Report("bob's send to the first sound", heard);
    const double median = Median(heard);
    const double worst = *std::max_element(heard.begin(), heard.end());
    std::printf("goal: median under %.0f ms (%s), worst of %d under %.0f ms (%s)\n", kMedianGoalMs,
                median < kMedianGoalMs ? "met" : "missed", rounds, kWorstGoalMs,
                worst < kWorstGoalMs ? "met" : "missed");
    return 0;
}

#include "PidginLatencyBench.moc"
