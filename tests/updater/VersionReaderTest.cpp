#include "QtPrinting.h"
#include "updater/VersionReader.h"

#include <QList>

#include <gtest/gtest.h>

#include <optional>

namespace parlovox::updater {
namespace {}  // namespace

void PrintTo(VersionReader::Outcome outcome, std::ostream* out) {
    constexpr const char* Names[] = {"Waiting", "Found", "TooLong"};
    *out << Names[static_cast<int>(outcome)];
}

namespace {

using Outcome = VersionReader::Outcome;

const QByteArray Ok = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n";

/// What the reader makes of an answer that arrives in these pieces: the outcome after each.
struct Reading {
    QList<Outcome> outcomes;
    QByteArray version;
};

Reading Read(const QList<QByteArray>& pieces) {
    VersionReader reader;
    Reading reading;
    for (const QByteArray& piece : pieces) {
        reading.outcomes << reader.Examine(piece);
    }
    if (!reading.outcomes.isEmpty() && reading.outcomes.last() == Outcome::Found) {
        reading.version = reader.Version();
    }
    return reading;
}

std::string Shown(const QList<QByteArray>& pieces) {
    std::string shown;
    for (const QByteArray& piece : pieces) {
        shown += ::testing::PrintToString(piece) + " ";
    }
    return shown;
}

// However the network cuts the answer, the version is the one the whole answer gives, and it
// is found exactly when the last byte arrives.
TEST(VersionReader, AnyCutOfTheAnswerGivesTheWholeAnswersVersion) {
    const QByteArray answer = Ok + "2.2.0%";
    ASSERT_EQ(Read({answer}).version, "2.2.0");
    for (qsizetype first = 1; first < answer.size(); ++first) {
        for (qsizetype second = first; second < answer.size(); ++second) {
            // second == first: two pieces; otherwise three.
            QList<QByteArray> pieces{answer.first(first)};
            if (second > first) pieces << answer.sliced(first, second - first);
            pieces << answer.sliced(second);
            const Reading reading = Read(pieces);
            QList<Outcome> expected(pieces.size() - 1, Outcome::Waiting);
            expected << Outcome::Found;
            EXPECT_EQ(reading.outcomes, expected) << Shown(pieces);
            EXPECT_EQ(reading.version, "2.2.0") << Shown(pieces);
        }
    }
}

TEST(VersionReader, TakesTheVersionWhenTheTextSoFarEndsInPercent) {
    const QByteArray longHeader = "HTTP/1.0 200 OK\r\nX-Pad: " + QByteArray(6000, 'h') + "\r\n\r\n";
    const struct {
        const char* name;
        QList<QByteArray> pieces;
        QList<Outcome> outcomes;
        QByteArray version;
    } cases[] = {
        {"BodyCutInTheVersion", {Ok + "2.2", ".0%"}, {Outcome::Waiting, Outcome::Found}, "2.2.0"},
        {"BodyAfterAHeaderOnItsOwn", {Ok, "2.2.0%"}, {Outcome::Waiting, Outcome::Found}, "2.2.0"},
        // The text received so far ended in "%": what follows is never looked at.
        {"MoreAfterThePercent", {Ok + "2.1.0%", "9.9%"}, {Outcome::Found, Outcome::Found}, "2.1.0"},
        // An arrival that does not end in "%" leaves the text so far without a version; the
        // later one that does ends the whole body, which is the version.
        {"PercentInsideTheBody",
         {Ok + "2.2.0%\r\n", "x%"},
         {Outcome::Waiting, Outcome::Found},
         "2.2.0%\r\nx"},
        {"BodiesAddUp", {Ok + "9.9.9", "2.2.0%"}, {Outcome::Waiting, Outcome::Found}, "9.9.92.2.0"},
        {"PercentBeforeAnyHeaderEnd", {"2.2.0%"}, {Outcome::Waiting}, ""},
        {"PercentInTheHeader",
         {"HTTP/1.0 200 OK\r\nX: 5%", "\r\n\r\n2.2.0%"},
         {Outcome::Waiting, Outcome::Found},
         "2.2.0"},
        {"EmptyVersion", {Ok + "%"}, {Outcome::Found}, ""},
        {"EmptyArrivals",
         {"", Ok, "", "2.2.0%"},
         {Outcome::Waiting, Outcome::Waiting, Outcome::Waiting, Outcome::Found},
         "2.2.0"},
        // Only the body counts against the limit; the header is not kept.
        {"LongHeader", {longHeader + "2.2.0%"}, {Outcome::Found}, "2.2.0"},
        {"BodyAtTheLimit",
         {Ok + QByteArray(VersionReader::MaxBody - 1, '7') + "%"},
         {Outcome::Found},
         QByteArray(VersionReader::MaxBody - 1, '7')},
        {"BodyPastTheLimit",
         {Ok + QByteArray(VersionReader::MaxBody - 1, '7'), "8%", "%"},
         {Outcome::Waiting, Outcome::TooLong, Outcome::TooLong},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Reading reading = Read(c.pieces);
        EXPECT_EQ(reading.outcomes, c.outcomes);
        EXPECT_EQ(reading.version, c.version);
    }
}

}  // namespace
}  // namespace parlovox::updater
