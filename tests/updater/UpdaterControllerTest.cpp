#include "QtPrinting.h"
#include "support/EventWaiter.h"
#include "support/FakeSite.h"
#include "updater/UpdaterController.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace parlovox::updater {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const QString DownloadPage = u"http://127.0.0.1/parlovox/download/"_s;
const QString ByHand;

/// Records what the controller asks of its window, one line each, in order.
class RecordingView final : public UpdaterView {
public:
    QStringList log;
    bool ended = false;
    bool shown = false;
    /// Called after every line.
    std::function<void()> changed;
    /// Called while a message box is open, as a nested event loop would.
    std::function<void()> duringMsgBox;

    void SetCaption(Control control, const QString& caption) override {
        Add(Name(control) + u" caption: "_s + caption);
    }
    void SetVisible(Control control, bool visible) override {
        Add(Name(control) + (visible ? u" shown"_s : u" hidden"_s));
    }
    void ShowWindow() override {
        shown = true;
        Add(u"MainFrm shown"_s);
    }
    void MsgBox(const QString& title, const QString& text, MsgIcon icon) override {
        Add((icon == MsgIcon::Critical ? u"error box ["_s : u"information box ["_s) + title +
            u"] "_s + text);
        if (duringMsgBox) duringMsgBox();
    }
    void Open(const QUrl& address) override { Add(u"open "_s + address.toString()); }
    void EndProgram() override {
        ended = true;
        Add(u"end"_s);
    }

private:
    static QString Name(Control control) {
        return control == Control::VerLbl ? u"VerLbl"_s : u"DnldButt"_s;
    }
    void Add(const QString& line) {
        log << line;
        if (changed) changed();
    }
};

using test::FakeSite;

class UpdaterTest : public ::testing::Test {
protected:
    RecordingView view;
    FakeSite site{[this] { Poke(); }};
    std::unique_ptr<UpdaterController> controller;
    /// How many arrivals the controller has examined.
    int arrivals = 0;

    UpdaterTest() {
        view.changed = [this] { Poke(); };
    }

    void Start(const QString& commandLine, std::chrono::milliseconds answerWait = 1h) {
        controller = std::make_unique<UpdaterController>(
            view, UpdaterSetup{commandLine, {u"127.0.0.1"_s, site.Port()}, u"2.1.0"_s, answerWait});
        // Connected after the controller's own handler, so it counts arrivals already read.
        QObject::connect(controller->findChild<QTcpSocket*>(u"UpSock"_s), &QTcpSocket::readyRead,
                         [this] {
                             ++arrivals;
                             Poke();
                         });
        controller->Load();
    }

    bool RunUntil(std::function<bool()> done) { return m_waiter.RunUntil(std::move(done)); }

    void Answer(const QList<QByteArray>& pieces) {
        test::AnswerInPieces(site, m_waiter, arrivals, pieces);
    }

    bool Settled() const { return view.ended || view.shown; }

private:
    void Poke() { m_waiter.Poke(); }

    test::EventWaiter m_waiter;
};

const QByteArray Ok = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n";
const QString UpToDate = u"information box [Up to Date!] Your version is up to date!"_s;
const QString NoVersion =
    u"error box [Parlovox Updater] Error Checking for updates!\r\nThe update server's answer "
    u"held no version number."_s;
const QStringList OffersDownload220 = {u"DnldButt caption: &Download v2.2.0"_s, u"DnldButt shown"_s,
                                       u"MainFrm shown"_s};
const QStringList Tells220 = {u"VerLbl caption: Version 2.2.0 is available"_s, u"VerLbl shown"_s,
                              u"MainFrm shown"_s};

struct Exchange {
    const char* name;
    QString commandLine;
    /// The answer, each piece an arrival of its own.
    QList<QByteArray> answer;
    /// Whether the site closes the connection after answering.
    bool siteCloses;
    QStringList expected;
};

void PrintTo(const Exchange& exchange, std::ostream* out) {
    *out << exchange.name;
}

const Exchange Exchanges[] = {
    {"EqualByHand", ByHand, {Ok + "2.1.0%"}, false, {UpToDate, u"end"_s}},
    {"EqualByParlovox", DownloadPage, {Ok + "2.1.0%"}, false, {u"end"_s}},
    {"NewerByParlovox", DownloadPage, {Ok + "2.2.0%"}, false, OffersDownload220},
    {"NewerByHand", ByHand, {Ok + "2.2.0%"}, false, Tells220},
    {"OlderByParlovox",
     DownloadPage,
     {Ok + "2.0.9%"},
     false,
     {u"DnldButt caption: &Download v2.0.9"_s, u"DnldButt shown"_s, u"MainFrm shown"_s}},
    {"OlderByHand",
     ByHand,
     {Ok + "2.0.9%"},
     false,
     {u"VerLbl caption: Version 2.0.9 is available"_s, u"VerLbl shown"_s, u"MainFrm shown"_s}},
    {"VersionWithTheCloseByParlovox", DownloadPage, {Ok + "2.2.0%"}, true, OffersDownload220},
    {"HeaderSplitAcrossArrivals",
     DownloadPage,
     {"HTTP/1.0 200 OK\r\n", "Content-Type: text/html\r\n\r\n2.2.0%"},
     false,
     OffersDownload220},
    {"HeaderEndedInAnEarlierArrival", DownloadPage, {Ok, "2.2.0%"}, false, OffersDownload220},
    {"HeaderEndCutBetweenArrivals",
     DownloadPage,
     {"HTTP/1.0 200 OK\r\n\r", "\n2.2.0%"},
     false,
     OffersDownload220},
    {"VersionCutInTwo", DownloadPage, {Ok + "2.2", ".0%"}, false, OffersDownload220},
    {"VersionCutInTwoByHand", ByHand, {Ok + "2.", "1.0%"}, false, {UpToDate, u"end"_s}},
    {"SeparatorCutInTheVersionsArrival",
     DownloadPage,
     {"HTTP/1.0 200 OK\r\n\r", "\n2.", "2.0%"},
     false,
     OffersDownload220},
    // The body is the version: arrivals add up until the text received ends in "%".
    {"ArrivalsAddUpUntilTheTextEndsInPercent",
     DownloadPage,
     {Ok + "9.9.9", "2.2.0%"},
     false,
     {u"DnldButt caption: &Download v9.9.92.2.0"_s, u"DnldButt shown"_s, u"MainFrm shown"_s}},
    // A body longer than any version is no version page, even when it ends in "%".
    {"OverlongBodyByHand",
     ByHand,
     {Ok + QByteArray(5000, '9') + "%"},
     false,
     {NoVersion, u"end"_s}},
    {"OverlongBodyByParlovox", DownloadPage, {Ok + QByteArray(5000, '9') + "%"}, false, {u"end"_s}},
    {"ServerTextMakesNoMnemonic",
     DownloadPage,
     {Ok + "2&2<b>%"},
     false,
     {u"DnldButt caption: &Download v2&&2<b>"_s, u"DnldButt shown"_s, u"MainFrm shown"_s}},
    {"ErrorPageByHand",
     ByHand,
     {"HTTP/1.0 404 Not Found\r\n\r\n<html>gone</html>"},
     true,
     {NoVersion, u"end"_s}},
    {"ErrorPageByParlovox",
     DownloadPage,
     {"HTTP/1.0 404 Not Found\r\n\r\n<html>gone</html>"},
     true,
     {u"end"_s}},
    {"PercentWithoutAHeaderByHand", ByHand, {"2.2.0%"}, true, {NoVersion, u"end"_s}},
    {"VersionFollowedByALineEndByHand", ByHand, {Ok + "2.2.0%\r\n"}, true, {NoVersion, u"end"_s}},
};

class ExchangeTest : public UpdaterTest, public ::testing::WithParamInterface<Exchange> {};

TEST_P(ExchangeTest, EndsOrOffersAsTheAnswerSays) {
    const Exchange& exchange = GetParam();
    Start(exchange.commandLine);
    Answer(exchange.answer);
    if (exchange.siteCloses) site.Close();
    ASSERT_TRUE(RunUntil([this] { return Settled(); })) << view.log.join(u" | "_s).toStdString();
    EXPECT_EQ(view.log, exchange.expected);
    // Whatever the outcome, the connection is let go of at once.
    EXPECT_TRUE(RunUntil([this] { return site.peerClosed; }));
}

INSTANTIATE_TEST_SUITE_P(Updater, ExchangeTest, ::testing::ValuesIn(Exchanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdaterTest, EveryCutOfTheAnswerGivesTheSameOffer) {
    const QByteArray answer = Ok + "2.2.0%";
    for (qsizetype cut = 1; cut < answer.size(); ++cut) {
        SCOPED_TRACE(cut);
        view.log.clear();
        view.shown = false;
        site.request.clear();
        site.peerClosed = false;
        Start(DownloadPage);
        Answer({answer.first(cut), answer.sliced(cut)});
        ASSERT_TRUE(RunUntil([this] { return Settled(); }));
        EXPECT_EQ(view.log, OffersDownload220);
        ASSERT_TRUE(RunUntil([this] { return site.peerClosed; }));
    }
}

TEST_F(UpdaterTest, SendsExactlyTheRequestBytes) {
    Start(DownloadPage);
    Answer({Ok + "2.1.0%"});
    ASSERT_TRUE(RunUntil([this] { return site.peerClosed; }));
    EXPECT_EQ(site.request,
              QByteArray("GET /parlovox/updatez.html HTTP/1.0\r\nAccept: */*\r\nAccept: "
                         "text/html\r\n\r\n"));
}

TEST_F(UpdaterTest, OfferStaysUntilClose) {
    Start(DownloadPage);
    Answer({Ok + "2.2.0%"});
    ASSERT_TRUE(RunUntil([this] { return view.shown; }));
    ASSERT_TRUE(RunUntil([this] { return site.peerClosed; }));

    controller->AnswerWaitOver();  // the wait must have stopped with the offer
    EXPECT_EQ(view.log, OffersDownload220);

    controller->DnldButtClick();
    EXPECT_EQ(view.log.last(), u"open "_s + DownloadPage);
    EXPECT_FALSE(view.ended);

    controller->CloseButtClick();
    EXPECT_EQ(view.log.last(), u"end"_s);
}

TEST_F(UpdaterTest, NoServerByHandShowsTheSocketError) {
    site.StopListening();
    Start(ByHand);
    ASSERT_TRUE(RunUntil([this] { return view.ended; }));
    EXPECT_EQ(view.log, (QStringList{u"error box [Parlovox Updater] Error Checking for updates!\r\n"
                                     u"Connection refused"_s,
                                     u"end"_s}));
}

TEST_F(UpdaterTest, NoServerByParlovoxEndsSilently) {
    site.StopListening();
    Start(DownloadPage);
    ASSERT_TRUE(RunUntil([this] { return view.ended; }));
    EXPECT_EQ(view.log, QStringList{u"end"_s});
}

TEST_F(UpdaterTest, EventsWhileTheErrorBoxIsOpenChangeNothing) {
    site.StopListening();
    view.duringMsgBox = [this] {
        controller->AnswerWaitOver();
        controller->CloseButtClick();
    };
    Start(ByHand);
    ASSERT_TRUE(RunUntil([this] { return view.ended; }));
    ASSERT_EQ(view.log.size(), 2) << view.log.join(u" | "_s).toStdString();
    EXPECT_EQ(view.log.last(), u"end"_s);
}

TEST_F(UpdaterTest, SiteThatNeverAnswersEndsAfterTheWait) {
    const struct {
        QString commandLine;
        QStringList expected;
    } cases[] = {
        {ByHand,
         {u"error box [Parlovox Updater] Error Checking for updates!\r\nThe update server did "
          u"not answer in time."_s,
          u"end"_s}},
        {DownloadPage, {u"end"_s}},
    };
    for (const auto& c : cases) {
        view.log.clear();
        view.ended = false;
        site.peerClosed = false;
        Start(c.commandLine);
        ASSERT_TRUE(RunUntil([this] { return site.RequestComplete(); }));
        site.request.clear();
        controller->AnswerWaitOver();
        EXPECT_EQ(view.log, c.expected);
        EXPECT_TRUE(RunUntil([this] { return site.peerClosed; })) << "the connection stays open";
    }
}

TEST_F(UpdaterTest, TheWaitTimerEndsTheProgramOnItsOwn) {
    Start(ByHand, 0ms);
    ASSERT_TRUE(RunUntil([this] { return view.ended; }));
    EXPECT_EQ(view.log.size(), 2);
    EXPECT_TRUE(view.log.first().endsWith(u"did not answer in time."_s))
        << view.log.first().toStdString();
}

TEST(DownloadAddress, OpensOnlyWebAddresses) {
    const struct {
        const char* commandLine;
        bool opened;
    } cases[] = {
        {"http://www.parlovox.com/parlovox/download/", true},
        {"https://127.0.0.1:8080/parlovox/download/", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"ftp://www.parlovox.com/", false},
        {"http://", false},
        {"--help", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DownloadAddress(QString::fromLatin1(c.commandLine)).isValid(), c.opened)
            << c.commandLine;
    }
}

}  // namespace
}  // namespace parlovox::updater
