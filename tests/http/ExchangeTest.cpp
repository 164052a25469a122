#include "http/Exchange.h"
#include "support/EventWaiter.h"
#include "support/FakeSite.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace parlovox::http {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const QByteArray Request = "GET /x HTTP/1.0\r\n\r\n";
const QByteArray Answer = "HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\nhello, world";

std::string Shown(const QByteArray& bytes) {
    QByteArray shown = bytes;
    return shown.replace("\r", "\\r").replace("\n", "\\n").toStdString();
}

/// The exchange's wait as a test drives it: it records what the exchange asks and runs out when
/// the test says so.
struct FakeWait {
    int restarts = 0;
    bool running = false;
    std::function<void()> runOut;

    [[nodiscard]] AnswerWaitFactory Factory() {
        return [this](std::function<void()> callback) -> std::unique_ptr<AnswerWait> {
            runOut = std::move(callback);
            return std::make_unique<Wait>(*this);
        };
    }

private:
    class Wait final : public AnswerWait {
    public:
        explicit Wait(FakeWait& state) : m_state(state) {}
        void Restart() override {
            ++m_state.restarts;
            m_state.running = true;
        }
        void Stop() override { m_state.running = false; }

    private:
        FakeWait& m_state;
    };
};

class ExchangeTest : public ::testing::Test {
protected:
    test::EventWaiter waiter;
    test::FakeSite site{[this] { waiter.Poke(); }};
    FakeWait wait;
    std::unique_ptr<Exchange> exchange;
    /// Everything the exchange reported as arrived, and how many arrivals that took.
    QByteArray received;
    int arrivals = 0;
    /// The exchange's other reports, in order.
    QStringList reports;

    void Make(Exchange::WaitFor waitFor, qint64 maxArrival = 64 * 1024,
              AnswerWaitFactory makeWait = {}) {
        exchange = std::make_unique<Exchange>(Exchange::Setup{
            {u"127.0.0.1"_s, site.Port()},
            Request,
            u"socket"_s,
            maxArrival,
            waitFor,
            makeWait ? std::move(makeWait) : wait.Factory(),
        });
        QObject::connect(exchange.get(), &Exchange::Arrived, [this](const QByteArray& bytes) {
            EXPECT_FALSE(bytes.isEmpty());
            received += bytes;
            ++arrivals;
            waiter.Poke();
        });
        QObject::connect(exchange.get(), &Exchange::Closed, [this] { Report(u"closed"_s); });
        QObject::connect(exchange.get(), &Exchange::Failed, [this](const QString& description) {
            Report(u"failed: "_s + description);
        });
        QObject::connect(exchange.get(), &Exchange::TimedOut, [this] { Report(u"timed out"_s); });
        // Some waits look at the socket itself.
        QObject::connect(Socket(), &QTcpSocket::stateChanged, [this] { waiter.Poke(); });
        QObject::connect(Socket(), &QTcpSocket::readyRead, [this] { waiter.Poke(); });
    }
    void Start(Exchange::WaitFor waitFor = Exchange::WaitFor::EachArrival) {
        Make(waitFor);
        exchange->Start();
    }
    /// A new exchange for the next row of a table: what the site and the test saw is forgotten.
    void StartAgain(Exchange::WaitFor waitFor = Exchange::WaitFor::EachArrival) {
        site.request.clear();
        site.peerClosed = false;
        received.clear();
        reports.clear();
        Start(waitFor);
    }

    QTcpSocket* Socket() const { return exchange->findChild<QTcpSocket*>(u"socket"_s); }
    bool RunUntil(std::function<bool()> done) { return waiter.RunUntil(std::move(done)); }
    bool RequestArrived() {
        return RunUntil([this] { return site.RequestComplete(); });
    }
    void Send(const QByteArray& bytes) {
        const int before = arrivals;
        site.Send(bytes);
        ASSERT_TRUE(RunUntil([&] { return arrivals > before; }));
    }

private:
    void Report(const QString& report) {
        reports << report;
        waiter.Poke();
    }
};

TEST(GetRequest, IsTheRequestLineAndTwoAcceptLines) {
    EXPECT_EQ(
        Shown(GetRequest("/parlovox/updatez.html", "text/html")),
        Shown("GET /parlovox/updatez.html HTTP/1.0\r\nAccept: */*\r\nAccept: text/html\r\n\r\n"));
}

// However the answer comes, all at once, in pieces or together with the close, the exchange
// sends the request once connected, reports every byte in order, and then the close.
TEST_F(ExchangeTest, SendsTheRequestAndReportsTheWholeAnswerThenTheClose) {
    const struct {
        const char* name;
        QList<QByteArray> pieces;
        /// The site closes at once after sending, without waiting for the client to read.
        bool closesWithTheLast;
    } cases[] = {
        {"AllAtOnce", {Answer}, false},
        {"InPieces", {Answer.first(5), Answer.sliced(5, 30), Answer.sliced(35)}, false},
        {"WithTheClose", {Answer}, true},
        {"PiecesAndTheLastWithTheClose", {Answer.first(20), Answer.sliced(20)}, true},
        {"NothingBeforeTheClose", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        EXPECT_EQ(Socket()->proxy().type(), QNetworkProxy::NoProxy);
        ASSERT_TRUE(RequestArrived());
        EXPECT_EQ(Shown(site.request), Shown(Request));
        for (qsizetype i = 0; i < c.pieces.size(); ++i) {
            if (c.closesWithTheLast && i == c.pieces.size() - 1) {
                site.Send(c.pieces[i]);
            } else {
                Send(c.pieces[i]);
            }
        }
        site.Close();
        ASSERT_TRUE(RunUntil([this] { return !reports.isEmpty(); }));
        EXPECT_EQ(Shown(received), Shown(c.pieces.isEmpty() ? QByteArray() : Answer));
        EXPECT_EQ(reports, QStringList{u"closed"_s});
        EXPECT_FALSE(exchange->Running());
        EXPECT_FALSE(wait.running);
    }
}

// The socket does not signal new bytes while its owner still handles the last ones (a message
// box may be open meanwhile); bytes it holds when the close comes are the last arrival.
TEST_F(ExchangeTest, BytesUnreadWhenTheCloseComesAreTheLastArrival) {
    Start();
    ASSERT_TRUE(RequestArrived());
    bool nested = false;
    QObject::connect(exchange.get(), &Exchange::Arrived, [this, &nested] {
        if (nested) return;
        nested = true;
        site.Send(Answer.sliced(10));
        site.Close();
        QEventLoop loop;
        QObject::connect(exchange.get(), &Exchange::Closed, &loop, &QEventLoop::quit);
        QTimer::singleShot(10s, &loop, &QEventLoop::quit);
        loop.exec();
    });
    site.Send(Answer.first(10));
    ASSERT_TRUE(RunUntil([this] { return !reports.isEmpty(); }));
    EXPECT_EQ(Shown(received), Shown(Answer));
    EXPECT_EQ(reports, QStringList{u"closed"_s});
}

TEST_F(ExchangeTest, ARefusedConnectionIsAFailureWithTheSocketsReason) {
    site.StopListening();
    Start();
    ASSERT_TRUE(RunUntil([this] { return !reports.isEmpty(); }));
    EXPECT_EQ(reports, QStringList{u"failed: Connection refused"_s});
    EXPECT_TRUE(received.isEmpty());
    EXPECT_FALSE(wait.running);
}

TEST_F(ExchangeTest, OnlyEachArrivalWaitCountsTheWaitAfresh) {
    const struct {
        Exchange::WaitFor waitFor;
        int restarts;
    } cases[] = {
        {Exchange::WaitFor::EachArrival, 3},
        {Exchange::WaitFor::WholeAnswer, 1},
    };
    for (const auto& c : cases) {
        wait = FakeWait{};
        StartAgain(c.waitFor);
        EXPECT_EQ(wait.restarts, 1);
        EXPECT_TRUE(wait.running);
        ASSERT_TRUE(RequestArrived());
        Send(Answer.first(10));
        Send(Answer.sliced(10));
        EXPECT_EQ(wait.restarts, c.restarts);
        EXPECT_TRUE(wait.running);
        exchange.reset();
    }
}

// Once the wait has run out, the rest of the answer and the close change nothing; the
// connection stays until the owner lets go of it.
TEST_F(ExchangeTest, AWaitThatRunsOutIsTheLastReport) {
    const struct {
        const char* name;
        QByteArray before;
    } cases[] = {
        {"BeforeTheAnswer", ""},
        {"InTheAnswer", Answer.first(10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartAgain();
        ASSERT_TRUE(RequestArrived());
        if (!c.before.isEmpty()) Send(c.before);
        wait.runOut();
        EXPECT_EQ(reports, QStringList{u"timed out"_s});
        EXPECT_FALSE(wait.running);
        EXPECT_FALSE(exchange->Running());

        site.Send(Answer.sliced(c.before.size()));
        site.Close();
        ASSERT_TRUE(
            RunUntil([this] { return Socket()->state() == QAbstractSocket::UnconnectedState; }));
        wait.runOut();
        EXPECT_EQ(Shown(received), Shown(c.before));
        EXPECT_EQ(reports, QStringList{u"timed out"_s});
    }
}

TEST_F(ExchangeTest, StopEndsTheReportsAndAbortDropsTheConnection) {
    Start();
    ASSERT_TRUE(RequestArrived());
    Send(Answer.first(10));
    exchange->Stop();
    EXPECT_FALSE(wait.running);
    site.Send(Answer.sliced(10));
    ASSERT_TRUE(RunUntil([this] { return Socket()->bytesAvailable() > 0; }));
    EXPECT_EQ(Socket()->state(), QAbstractSocket::ConnectedState);
    EXPECT_FALSE(site.peerClosed);

    exchange->Abort();
    ASSERT_TRUE(RunUntil([this] { return site.peerClosed; }));
    EXPECT_EQ(Shown(received), Shown(Answer.first(10)));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ExchangeTest, StoppedBeforeTheConnectionStandsItSendsNothing) {
    Start();
    exchange->Stop();
    ASSERT_TRUE(RunUntil([this] {
        return site.connections == 1 && Socket()->state() == QAbstractSocket::ConnectedState;
    }));
    exchange->Abort();
    ASSERT_TRUE(RunUntil([this] { return site.peerClosed; }));
    EXPECT_TRUE(site.request.isEmpty()) << Shown(site.request);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ExchangeTest, DestroyedItDropsTheConnectionSilently) {
    Start();
    ASSERT_TRUE(RequestArrived());
    Send(Answer.first(10));
    exchange.reset();
    ASSERT_TRUE(RunUntil([this] { return site.peerClosed; }));
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(ExchangeTest, NoArrivalHoldsMoreThanTheLimit) {
    QByteArray big(50'000, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i % 251);
    qsizetype largest = 0;
    Make(Exchange::WaitFor::EachArrival, 4096);
    QObject::connect(exchange.get(), &Exchange::Arrived, [&largest](const QByteArray& bytes) {
        largest = std::max(largest, bytes.size());
    });
    exchange->Start();
    ASSERT_TRUE(RequestArrived());
    site.Send(big);
    site.Close();
    ASSERT_TRUE(RunUntil([this] { return !reports.isEmpty(); }));
    EXPECT_EQ(reports, QStringList{u"closed"_s});
    EXPECT_TRUE(received == big) << received.size() << " bytes of " << big.size();
    EXPECT_LE(largest, 4096);
    EXPECT_GT(arrivals, 1);
}

// The wait on a QTimer runs out on its own: a site that never answers ends the exchange.
TEST_F(ExchangeTest, TheTimerWaitRunsOutOnItsOwn) {
    Make(Exchange::WaitFor::WholeAnswer, 4096, TimerWait(0ms));
    exchange->Start();
    ASSERT_TRUE(RunUntil([this] { return !reports.isEmpty(); }));
    EXPECT_EQ(reports, QStringList{u"timed out"_s});
    EXPECT_FALSE(exchange->Running());
}

}  // namespace
}  // namespace parlovox::http
