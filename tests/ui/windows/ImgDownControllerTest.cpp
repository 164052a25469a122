#include "support/EventWaiter.h"
#include "support/FakeSite.h"
#include "ui/windows/ImgDownController.h"

#include "platform/shell/recording/RecordingShell.h"
#include "platform/timer/virtual/VirtualClock.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace parlovox::ui {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Readable text for failure messages: CR and LF spelled out.
std::string Shown(const QByteArray& bytes) {
    QByteArray shown = bytes;
    return shown.replace("\r", "\\r").replace("\n", "\\n").toStdString();
}
std::string Shown(const QString& text) {
    return Shown(text.toUtf8());
}

const QString Support = u"help@example.com"_s;
const QString DirectoryBox =
    u"Char Image Directory Not found! | Your character image directory can not be found!\r\n"
    u"Please reinstall Parlovox to correct this error"_s;
const QString UnknownBox =
    u"Unknown Download Error! | An unknown error has occured while downloading the character "
    u"image!"_s;

QString DownloadErrorBox(const QString& description) {
    return u"Error Downloading Image! | Error downloading character image from server!\r\n"_s +
           description;
}
const QString TimeOutBox = DownloadErrorBox(u"The server did not answer in time."_s);
const QString CutShortBox =
    DownloadErrorBox(u"The connection closed before the whole image arrived."_s);

QString NotFoundBox(const QString& name) {
    return u"Image not found! | No image for "_s + name +
           u" was found for download!\r\nPlease send an email to help@example.com and ask for an "
           u"image of this character to be added."_s;
}

QByteArray Request(const QByteArray& path) {
    return "GET /parlovox/download/charimgs/" + path +
           ".gif HTTP/1.0\r\nAccept: */*\r\nAccept: image/gif\r\n\r\n";
}

/// A picture body: the byte values 0 to 255 over and over.
QByteArray Body(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 256);
    return bytes;
}

QByteArray Ok200(int contentLength) {
    return "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nContent-Length: " +
           QByteArray::number(contentLength) + "\r\n\r\n";
}

using test::FakeSite;

/// The window as the controller sees it: the label text and every progress drawing.
class RecordingView final : public ImgDownView {
public:
    QString message;
    std::vector<double> percentages;
    /// The steps of the moving bar.
    std::vector<int> steps;
    /// Of both kinds of drawing.
    QStringList statuses;
    std::function<void()> changed;

    void SetMessage(const QString& text) override { message = text; }
    void DrawProgress(double percent, const QString& status) override {
        percentages.push_back(percent);
        statuses << status;
        if (changed) changed();
    }
    void DrawActivity(int step, const QString& status) override {
        steps.push_back(step);
        statuses << status;
        if (changed) changed();
    }
};

class ImgDownTest : public ::testing::Test {
protected:
    test::TempFolder temp;
    const QString charPics = temp.Path(u"CharPics"_s);
    RecordingView view;
    platform::RecordingShell shell;
    platform::VirtualClock clock;
    FakeSite site{[this] { Poke(); }};
    std::unique_ptr<ImgDownController> controller;
    int closes = 0;
    /// How many arrivals the controller has read.
    int arrivals = 0;

    ImgDownTest() {
        EXPECT_TRUE(QDir().mkpath(charPics));
        view.changed = [this] { Poke(); };
        shell.OnMessageBox = [this](const platform::RecordingShell::MessageBox&) { Poke(); };
    }

    /// A controller for a download, not started yet.
    void Load(const QString& name, const QString& folder) {
        const auto close = [this] {
            ++closes;
            Poke();
        };
        controller = std::make_unique<ImgDownController>(ImgDownController::Dependencies{
            {u"127.0.0.1"_s, site.Port()}, folder, name, Support, shell, clock, view, close});
        // Connected after the controller's own handler, so it counts arrivals already read.
        QObject::connect(Socket(), &QTcpSocket::readyRead, [this] {
            ++arrivals;
            Poke();
        });
    }
    void Start(const QString& name) { Start(name, charPics); }
    void Start(const QString& name, const QString& folder) {
        Load(name, folder);
        controller->Start();
    }

    QTcpSocket* Socket() const { return controller->findChild<QTcpSocket*>(u"socket"_s); }

    bool RunUntil(std::function<bool()> done) { return m_waiter.RunUntil(std::move(done)); }

    void Answer(const QList<QByteArray>& pieces) {
        test::AnswerInPieces(site, m_waiter, arrivals, pieces);
    }

    /// Answers, closes the connection and waits for the window to be closed; then lets the
    /// socket's remaining end signals through, which must change nothing.
    void AnswerAndClose(const QList<QByteArray>& pieces) {
        Answer(pieces);
        site.Close();
        ASSERT_TRUE(RunUntil([this] { return closes > 0; }));
        ASSERT_TRUE(RunUntil([this] { return site.peerClosed; }));
    }

    QStringList Boxes() const {
        QStringList boxes;
        for (const auto& box : shell.MessageBoxes) {
            EXPECT_EQ(box.Icon, platform::MsgIcon::Critical);
            EXPECT_EQ(box.Buttons, platform::MsgButtons::Ok);
            boxes << box.Title + u" | "_s + box.Text;
        }
        return boxes;
    }
    std::vector<std::string> ShownBoxes() const {
        std::vector<std::string> shown;
        for (const QString& box : Boxes())
            shown.push_back(Shown(box));
        return shown;
    }

    QString Picture(const QString& name) const { return charPics + u"/"_s + name + u".gif"_s; }
    static std::optional<QByteArray> Contents(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return file.readAll();
    }
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QStringList Listing(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    void Poke() { m_waiter.Poke(); }

    test::EventWaiter m_waiter;
};

struct Exchange {
    const char* name;
    /// The response, each piece an arrival of its own; the site then closes.
    QList<QByteArray> response;
    std::vector<double> percentages;
    /// What CharPics/Rufo.gif holds afterwards; nothing: it does not exist.
    std::optional<QByteArray> saved;
    QStringList boxes;
};

void PrintTo(const Exchange& exchange, std::ostream* out) {
    *out << exchange.name;
}

const QByteArray Picture2000 = Body(2000);

const Exchange Exchanges[] = {
    {"Status200InPiecesWithTheSeparatorCutAfterItsThirdByte",
     {Ok200(2000).chopped(1), "\n" + Picture2000.left(40), Picture2000.mid(40, 60),
      Picture2000.mid(100, 400), Picture2000.mid(500, 500), Picture2000.mid(1000, 500),
      Picture2000.mid(1500, 480), Picture2000.mid(1980)},
     {5, 25, 50, 75, 99, 100},
     Picture2000,
     {}},
    {"SeparatorCutInTheMiddle",
     {Ok200(2000).chopped(2), "\r\n" + Picture2000.left(1000), Picture2000.mid(1000)},
     {100},
     Picture2000,
     {}},
    {"SeparatorCutAfterItsFirstByte",
     {Ok200(2000).chopped(3), "\n\r\n", Picture2000.left(1000), Picture2000.mid(1000)},
     {50, 100},
     Picture2000,
     {}},
    {"HeaderInManySmallPieces",
     {"HTTP/1.1 2", "00 OK\r", "\nContent-Len", "gth: 4\r\n", "\r", "\n", "GI", "F8"},
     {50, 100},
     "GIF8",
     {}},
    {"PercentagesRoundHalvesToEven",
     {Ok200(8), "a", "b", "c", "d", "e", "f", "g", "h"},
     {12, 25, 38, 50, 62, 75, 88, 100},
     "abcdefgh",
     {}},
    {"HeaderNamesAndStatusInAnyCase",
     {"http/1.0 200 ok\r\ncontent-LENGTH:   4\r\n\r\n", "ab", "cd"},
     {50, 100},
     "abcd",
     {}},
    // Without a length there is no percentage to show: the moving bar shows instead.
    {"WithoutContentLengthNoPercentage",
     {"HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n", "abc", "defg"},
     {},
     "abcdefg",
     {}},
    {"UnreadableContentLengthNoPercentage",
     {"HTTP/1.0 200 OK\r\nContent-Length: many\r\n\r\n", "abc", "defg"},
     {},
     "abcdefg",
     {}},
    // A body longer than its Content-Length is saved whole, and the strip stops at 100%.
    {"BodyLongerThanItsContentLength",
     {Ok200(4), "ab", "cdef", "gh"},
     {50, 100, 100},
     "abcdefgh",
     {}},
    {"ClosedBeforeTheWholeBody",
     {Ok200(2000), Picture2000.left(1000), Picture2000.mid(1000, 999)},
     {50, 100},
     std::nullopt,
     {CutShortBox}},
    {"ClosedAfterTheHeader", {Ok200(2000)}, {}, std::nullopt, {CutShortBox}},
    {"ContentLengthZeroShowsNoPercentage",
     {"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", "xy"},
     {},
     "xy",
     {}},
    {"EmptyBody", {"HTTP/1.0 200 OK\r\nServer: x\r\n\r\n"}, {}, "", {}},
    {"BodyWithItsOwnBlankLines",
     {"HTTP/1.0 200 OK\r\nContent-Length: 11\r\n\r\n", "\r\n\r\nGIF\r\n\r\n"},
     {100},
     "\r\n\r\nGIF\r\n\r\n",
     {}},
    {"NotFound",
     {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\n", "not here!"},
     {},
     std::nullopt,
     {NotFoundBox(u"Rufo"_s)}},
    {"StatusLineAloneLacksTheLineEndTheCheckNeeds",
     {"HTTP/1.1 200 OK\r\n\r\n", "GIF89a"},
     {},
     std::nullopt,
     {NotFoundBox(u"Rufo"_s)}},
    {"ClosedAtOnce", {}, {}, std::nullopt, {UnknownBox}},
    {"HeaderNeverEnds",
     {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n", "GIF"},
     {},
     std::nullopt,
     {UnknownBox}},
};

class ExchangeTest : public ImgDownTest, public ::testing::WithParamInterface<Exchange> {};

TEST_P(ExchangeTest, SavesTheBodyOrReportsWhyNot) {
    const Exchange& exchange = GetParam();
    Start(u"Rufo"_s);
    AnswerAndClose(exchange.response);

    EXPECT_EQ(view.percentages, exchange.percentages);
    for (const QString& status : view.statuses) {
        EXPECT_EQ(status, u"Downloading..."_s);
    }
    const std::optional<QByteArray> saved = Contents(Picture(u"Rufo"_s));
    EXPECT_EQ(saved.has_value(), exchange.saved.has_value());
    if (saved && exchange.saved) {
        EXPECT_EQ(Shown(*saved), Shown(*exchange.saved));
    }
    EXPECT_EQ(Boxes(), exchange.boxes) << Shown(Boxes().join(u" || "_s));
    EXPECT_EQ(closes, 1);
}

INSTANTIATE_TEST_SUITE_P(ImgDown, ExchangeTest, ::testing::ValuesIn(Exchanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImgDownTest, ShowsTheNameAndAsksInLowerCaseWithTheNamePercentEncoded) {
    const struct {
        QString name;
        QByteArray path;
    } cases[] = {
        {u"Rufo"_s, "rufo"},
        {u"Ann Lee"_s, "ann%20lee"},
        {u"Zoë"_s, "zo%C3%AB"},
        {u"a?b#c%&+"_s, "a%3Fb%23c%25%26%2B"},
        // A name cannot end the request line, add a header or start a second request.
        {u"Bad\r\nHost: evil\r\n\r\nGET x"_s, "bad%0D%0Ahost%3A%20evil%0D%0A%0D%0Aget%20x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.name));
        site.request.clear();
        site.peerClosed = false;
        closes = 0;
        Start(c.name);
        EXPECT_EQ(view.message, u"Please wait while Parlovox downloads an image for "_s + c.name);
        AnswerAndClose({"HTTP/1.0 200 OK\r\nServer: x\r\n\r\n", "GIF"});
        EXPECT_EQ(Shown(site.request), Shown(Request(c.path)));
        // Saved under the name as shown, capitals included.
        EXPECT_EQ(Contents(Picture(c.name)), QByteArray("GIF"));
        EXPECT_THAT(ShownBoxes(), IsEmpty());
    }
    EXPECT_FALSE(QFile::exists(Picture(u"rufo"_s)));
}

TEST_F(ImgDownTest, AnOlderLongerPictureIsReplacedWhole) {
    Write(Picture(u"Rufo"_s), QByteArray(5000, 'x'));
    Start(u"Rufo"_s);
    AnswerAndClose({Ok200(2000), Picture2000});
    EXPECT_EQ(Contents(Picture(u"Rufo"_s)), Picture2000);
}

TEST_F(ImgDownTest, RefusesNamesThatWouldLeaveThePictureFolder) {
    const QString outside = temp.Path(u"x.gif"_s);
    Write(outside, "outside");
    Write(Picture(u"x"_s), "inside");
    const QStringList before = Listing(charPics);
    const QString names[] = {u"../x"_s,
                             u"a/b"_s,
                             u"a\\b"_s,
                             u".."_s,
                             u""_s,
                             u"..x"_s,
                             u"/etc/x"_s,
                             u"x\0y"_s,
                             u"."_s + QChar(u'\0'),
                             u"CharPics/../../x"_s};
    for (const QString& name : names) {
        SCOPED_TRACE(Shown(name));
        shell.MessageBoxes.clear();
        closes = 0;
        Start(name);
        // Nothing is sent and the window closes at once.
        EXPECT_EQ(Socket()->state(), QAbstractSocket::UnconnectedState);
        EXPECT_EQ(Boxes(), QStringList{NotFoundBox(name)}) << Shown(Boxes().join(u" || "_s));
        EXPECT_EQ(closes, 1);

        // Cancelling such a download, started or not, removes nothing either.
        controller->CancelDoldButt_Click();
        Load(name, charPics);
        controller->CancelDoldButt_Click();
        EXPECT_EQ(closes, 2);
    }
    EXPECT_EQ(site.connections, 0);
    EXPECT_EQ(Contents(outside), QByteArray("outside"));
    EXPECT_EQ(Contents(Picture(u"x"_s)), QByteArray("inside"));
    EXPECT_EQ(Listing(charPics), before);
    EXPECT_EQ(Listing(temp.Path()), (QStringList{u"CharPics"_s, u"x.gif"_s}));
}

TEST_F(ImgDownTest, RefusedConnectionShowsTheSocketErrorAndRemovesThePicture) {
    Write(Picture(u"Rufo"_s), "old");
    site.StopListening();
    Start(u"Rufo"_s);
    ASSERT_TRUE(RunUntil([this] { return closes > 0; }));
    EXPECT_THAT(ShownBoxes(),
                ElementsAre(Shown(u"Error Downloading Image! | Error downloading character image "
                                  u"from server!\r\nConnection refused"_s)));
    EXPECT_FALSE(QFile::exists(Picture(u"Rufo"_s)));
    EXPECT_EQ(closes, 1);
}

TEST_F(ImgDownTest, CancelDuringTheBodyRemovesThePictureAndIgnoresTheRest) {
    Write(Picture(u"Rufo"_s), "old");
    Start(u"Rufo"_s);
    Answer({Ok200(2000), Picture2000.left(500)});
    ASSERT_TRUE(RunUntil([this] { return !view.percentages.empty(); }));

    controller->CancelDoldButt_Click();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(QFile::exists(Picture(u"Rufo"_s)));
    ASSERT_TRUE(RunUntil([this] { return site.peerClosed; }));

    // The rest of the response, had it still come, and a second click change nothing.
    controller->CancelDoldButt_Click();
    EXPECT_EQ(closes, 1);
    EXPECT_THAT(ShownBoxes(), IsEmpty());
    EXPECT_THAT(view.percentages, ElementsAre(25));
    EXPECT_FALSE(QFile::exists(Picture(u"Rufo"_s)));
}

TEST_F(ImgDownTest, MissingPictureFolderIsReportedAfterTheDownloadAndNothingIsWritten) {
    const QString missing = temp.Path(u"Gone"_s);
    Start(u"Rufo"_s, missing);
    AnswerAndClose({Ok200(4), "GIF8"});
    EXPECT_EQ(Boxes(), QStringList{DirectoryBox});
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Listing(temp.Path()), QStringList{u"CharPics"_s});

    // No folder setting at all is a missing folder too, never the working folder.
    shell.MessageBoxes.clear();
    site.request.clear();
    site.peerClosed = false;
    closes = 0;
    Start(u"Rufo"_s, QString());
    AnswerAndClose({Ok200(4), "GIF8"});
    EXPECT_EQ(Boxes(), QStringList{DirectoryBox});
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(u"Rufo.gif"_s)));
}

TEST_F(ImgDownTest, AFailedWriteIsReportedAndThePartialPictureRemoved) {
    // A folder where the picture belongs cannot be opened as a file.
    ASSERT_TRUE(QDir().mkpath(Picture(u"Rufo"_s)));
    Start(u"Rufo"_s);
    AnswerAndClose({Ok200(4), "GIF8"});
    ASSERT_EQ(shell.MessageBoxes.size(), 1);
    const auto& box = shell.MessageBoxes.first();
    EXPECT_TRUE(box.Title.startsWith(u"Error #"_s)) << Shown(box.Title);
    EXPECT_NE(box.Title, u"Error #0"_s);
    EXPECT_TRUE(
        box.Text.startsWith(u"An Error has occured while getting/saving character image!\r\n"_s))
        << Shown(box.Text);
    EXPECT_FALSE(box.Text.endsWith(u"\r\n"_s)) << "the error's description is missing";
    EXPECT_EQ(closes, 1);
}

TEST_F(ImgDownTest, AnOversizedResponseEndsAsAFailedDownload) {
    Write(Picture(u"Rufo"_s), "old");
    Start(u"Rufo"_s);
    Answer({Ok200(MaxResponseBytes), QByteArray(MaxResponseBytes, 'x')});
    ASSERT_TRUE(RunUntil([this] { return closes > 0; }));
    ASSERT_EQ(shell.MessageBoxes.size(), 1);
    EXPECT_EQ(shell.MessageBoxes.first().Title, u"Error Downloading Image!"_s);
    EXPECT_FALSE(QFile::exists(Picture(u"Rufo"_s)));
    EXPECT_TRUE(RunUntil([this] { return site.peerClosed; })) << "the connection stays open";
}

TEST_F(ImgDownTest, WithoutALengthABlockMovesOnTheClockUntilTheEnd) {
    Start(u"Merlin"_s);
    Answer({"HTTP/1.0 200 OK\r\nContent-Type: image/gif\r\n\r\n", "GIF8"});
    ASSERT_TRUE(RunUntil([this] { return arrivals >= 2; }));
    EXPECT_THAT(view.steps, IsEmpty());

    // It moves while nothing arrives too: the time limit, not the bar, tells a stalled server.
    clock.Advance(ActivityStepMs * 3);
    EXPECT_THAT(view.steps, ElementsAre(1, 2, 3));
    EXPECT_EQ(view.statuses, QStringList(3, u"Downloading..."_s));
    EXPECT_THAT(view.percentages, IsEmpty());

    site.Close();
    ASSERT_TRUE(RunUntil([this] { return closes > 0; }));
    clock.Advance(ActivityStepMs * 10);
    EXPECT_EQ(view.steps.size(), 3U) << "the bar goes on moving after the end";
    EXPECT_EQ(Contents(Picture(u"Merlin"_s)), QByteArray("GIF8"));
}

TEST_F(ImgDownTest, TheBarMovesOnlyOnceTheHeaderSaysThereIsNoLength) {
    const struct {
        const char* name;
        QList<QByteArray> response;
    } cases[] = {
        {"HeaderNotYetComplete", {"HTTP/1.0 200 OK\r\n"}},
        {"WithALength", {Ok200(8), "GIF8"}},
        {"NotFound", {"HTTP/1.0 404 Not Found\r\n\r\n", "gone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site.request.clear();
        arrivals = 0;
        Start(u"Merlin"_s);
        Answer(c.response);
        ASSERT_TRUE(RunUntil([&] { return arrivals >= c.response.size(); }));
        clock.Advance(ActivityStepMs * 4);
        EXPECT_THAT(view.steps, IsEmpty());
        controller.reset();
    }
}

// The server has 30 s for each sign of life: from the start, and again after each arrival.
TEST_F(ImgDownTest, ThirtySecondsWithoutAnArrivalEndTheDownload) {
    struct Step {
        QByteArray send;  // nothing: the server stays silent
        qint64 advanceMs;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        /// After which step the download has ended for lack of an answer; -1: it never does,
        /// and the server then closes.
        int endsAfter;
    } cases[] = {
        {"SilentServer", {{"", AnswerWaitMs - 1}, {"", 1}}, 1},
        {"SilentAfterTheHeader", {{Ok200(2000), AnswerWaitMs - 1}, {"", 1}}, 1},
        {"SilentInTheBody",
         {{Ok200(2000), 20'000}, {Picture2000.left(100), 29'000}, {"", 1'000}},
         2},
        {"WholeBodyButNeverCloses", {{Ok200(4) + "GIF8", AnswerWaitMs}}, 0},
        {"SilentAfterA404", {{"HTTP/1.0 404 Not Found\r\n\r\ngone", AnswerWaitMs}}, 0},
        {"SlowButSteady",
         {{"", 29'000}, {Ok200(4), 29'000}, {"G", 29'000}, {"IF", 29'000}, {"8", 29'000}},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(Picture(u"Merlin"_s), "old");
        shell.MessageBoxes.clear();
        site.request.clear();
        site.peerClosed = false;
        closes = 0;
        arrivals = 0;
        Start(u"Merlin"_s);
        ASSERT_TRUE(RunUntil([this] { return site.RequestComplete(); }));
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            if (!step.send.isEmpty()) {
                const int before = arrivals;
                site.Send(step.send);
                ASSERT_TRUE(RunUntil([&] { return arrivals > before; }));
            }
            clock.Advance(step.advanceMs);
            ASSERT_EQ(closes, static_cast<int>(i) >= c.endsAfter && c.endsAfter >= 0 ? 1 : 0)
                << "after step " << i;
        }
        if (c.endsAfter >= 0) {
            EXPECT_EQ(Boxes(), QStringList{TimeOutBox}) << Shown(Boxes().join(u" || "_s));
            EXPECT_FALSE(QFile::exists(Picture(u"Merlin"_s)));
            EXPECT_TRUE(RunUntil([this] { return site.peerClosed; })) << "the connection stays";
        } else {
            site.Close();
            ASSERT_TRUE(RunUntil([this] { return closes > 0; }));
            EXPECT_THAT(ShownBoxes(), IsEmpty());
            EXPECT_EQ(Contents(Picture(u"Merlin"_s)), QByteArray("GIF8"));
        }
        // Whatever the end, the wait is over with it.
        clock.Advance(AnswerWaitMs * 2);
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(shell.MessageBoxes.size(), c.endsAfter >= 0 ? 1 : 0);
        controller.reset();
    }
}

TEST_F(ImgDownTest, EventsWhileAMessageIsOpenChangeNothing) {
    Write(Picture(u"Rufo"_s), "old");
    // As a real message box would, the box lets the cancel button and socket events through.
    shell.OnMessageBox = [this](const platform::RecordingShell::MessageBox&) {
        controller->CancelDoldButt_Click();
        QCoreApplication::processEvents();
    };
    Start(u"Rufo"_s);
    AnswerAndClose({"HTTP/1.1 404 Not Found\r\n\r\n", "gone"});
    EXPECT_EQ(shell.MessageBoxes.size(), 1);
    EXPECT_EQ(closes, 1);
    // The missing picture is no reason to remove the one there is.
    EXPECT_EQ(Contents(Picture(u"Rufo"_s)), QByteArray("old"));
}

TEST_F(ImgDownTest, UnloadingDropsTheDownloadSilently) {
    Write(Picture(u"Rufo"_s), "old");
    Start(u"Rufo"_s);
    Answer({Ok200(2000), Picture2000.left(500)});
    ASSERT_TRUE(RunUntil([this] { return !view.percentages.empty(); }));
    controller.reset();
    ASSERT_TRUE(RunUntil([this] { return site.peerClosed; }));
    EXPECT_THAT(ShownBoxes(), IsEmpty());
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(Contents(Picture(u"Rufo"_s)), QByteArray("old"));
}

TEST(ImgDownProgressStrip, TheBlockSweepsToAndFroWithinTheStrip) {
    const struct {
        int step;
        int width;
        BarSpan block;
    } cases[] = {
        {0, 279, {0, 55}},
        {1, 279, {5, 55}},
        {44, 279, {220, 55}},
        {45, 279, {223, 55}},  // 225 lies past the end: on the way back
        {89, 279, {3, 55}},
        {90, 279, {2, 55}},
        {1'000'000'000, 279, ActivityBlock(1'000'000'000 % (2 * 224), 279)},
        {7, 4, {1, 1}},
        {7, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        const BarSpan block = ActivityBlock(c.step, c.width);
        EXPECT_EQ(block, c.block) << c.step << " on " << c.width << ": " << block.Left << "+"
                                  << block.Width;
    }
    for (int step = 0; step < 1000; ++step) {
        const BarSpan block = ActivityBlock(step, 279);
        EXPECT_GE(block.Left, 0) << step;
        EXPECT_LE(block.Left + block.Width, 279) << step;
    }
}

TEST(ImgDownProgressStrip, LineAndBar) {
    const struct {
        double percent;
        QString line;
        int bar;
    } cases[] = {
        {0, u"% Downloading..."_s, 0},
        {7, u"7% Downloading..."_s, 20},
        {50, u"50% Downloading..."_s, 140},
        {100, u"100% Downloading..."_s, 279},
        {12300, u"12300% Downloading..."_s, 279},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressLine(c.percent, u"Downloading..."_s), c.line) << c.percent;
        EXPECT_EQ(ProgressBarWidth(c.percent, 279), c.bar) << c.percent;
    }
}

}  // namespace
}  // namespace parlovox::ui
