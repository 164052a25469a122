#include "http/ResponseReader.h"

#include <QList>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace parlovox::http {

void PrintTo(ResponseReader::Outcome outcome, std::ostream* out) {
    *out << (outcome == ResponseReader::Outcome::Taken ? "Taken" : "TooLong");
}

namespace {

using Outcome = ResponseReader::Outcome;
using Limits = ResponseReader::Limits;

constexpr Limits KeepAll{.KeepHead = true, .MaxKept = 1 << 20};
constexpr Limits BodyOnly{.KeepHead = false, .MaxKept = 1 << 20};

/// Readable text for failure messages: CR and LF spelled out.
std::string Shown(QByteArrayView bytes) {
    QByteArray shown = bytes.toByteArray();
    return shown.replace("\r", "\\r").replace("\n", "\\n").toStdString();
}

std::string Shown(const QList<QByteArray>& pieces) {
    std::string shown;
    for (const QByteArray& piece : pieces)
        shown += '[' + Shown(piece) + ']';
    return shown;
}

/// A reader with a complete head (for the head's status and fields).
ResponseReader WithHead(const QByteArray& head) {
    ResponseReader reader(KeepAll);
    EXPECT_EQ(reader.Take(head + "\r\n\r\n"), Outcome::Taken);
    EXPECT_TRUE(reader.HeadComplete());
    return reader;
}

// However the network cuts the response, in two pieces or three, the head ends with the piece
// that brings the last byte of the first CR LF CR LF, and head and body are the whole
// response's. The body holds blank lines of its own, which must not end the head again.
TEST(ResponseReader, AnyCutGivesTheWholeResponsesHeadAndBody) {
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Length: 11";
    const QByteArray body = "\r\n\r\nGIF\r\n\r\n";
    const QByteArray response = head + "\r\n\r\n" + body;
    const qsizetype headEnds = head.size() + 4;
    for (const Limits limits : {KeepAll, BodyOnly}) {
        for (qsizetype first = 1; first < response.size(); ++first) {
            for (qsizetype second = first; second < response.size(); ++second) {
                // second == first: two pieces; otherwise three.
                QList<QByteArray> pieces{response.first(first)};
                if (second > first) pieces << response.sliced(first, second - first);
                pieces << response.sliced(second);
                SCOPED_TRACE(Shown(pieces) + (limits.KeepHead ? " head kept" : " body only"));

                ResponseReader reader(limits);
                qsizetype received = 0;
                for (const QByteArray& piece : pieces) {
                    ASSERT_EQ(reader.Take(piece), Outcome::Taken);
                    received += piece.size();
                    ASSERT_EQ(reader.HeadComplete(), received >= headEnds);
                }
                EXPECT_EQ(Shown(reader.Head()), limits.KeepHead ? Shown(head) : "");
                EXPECT_EQ(Shown(reader.Body()), Shown(body));
            }
        }
    }
}

TEST(ResponseReader, SplitsHeadAndBodyAtTheFirstBlankLineOnly) {
    const struct {
        const char* name;
        QList<QByteArray> pieces;
        bool headComplete;
        QByteArray head;
        QByteArray body;
    } cases[] = {
        {"HeadNeverEnds", {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n", "GIF"}, false, "", ""},
        {"BareLineFeedsEndNoHead", {"HTTP/1.0 200 OK\n\nGIF"}, false, "", ""},
        {"AllAtOnce",
         {"HTTP/1.0 200 OK\r\nA: b\r\n\r\nGIF"},
         true,
         "HTTP/1.0 200 OK\r\nA: b",
         "GIF"},
        {"EmptyHead", {"\r\n\r\nGIF"}, true, "", "GIF"},
        {"EmptyBody", {"HTTP/1.0 200 OK\r\n\r\n"}, true, "HTTP/1.0 200 OK", ""},
        {"EmptyArrivalsChangeNothing",
         {"", "HTTP/1.0 200 OK\r\n", "", "\r\n", "", "GI", "", "F"},
         true,
         "HTTP/1.0 200 OK",
         "GIF"},
        {"OneByteAtATime",
         {"H", "\r", "\n", "\r", "\n", "x", "\r", "\n", "\r", "\n"},
         true,
         "H",
         "x\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResponseReader reader(KeepAll);
        for (const QByteArray& piece : c.pieces)
            EXPECT_EQ(reader.Take(piece), Outcome::Taken);
        EXPECT_EQ(reader.HeadComplete(), c.headComplete);
        EXPECT_EQ(Shown(reader.Head()), Shown(c.head));
        EXPECT_EQ(Shown(reader.Body()), Shown(c.body));
    }
}

// The limit counts what is kept: head and body, or the body alone when the head is only read
// past. The arrival that would pass it is not taken, and nothing is taken after it.
TEST(ResponseReader, NothingIsTakenPastTheLimit) {
    const QByteArray head = "HTTP/1.0 200 OK\r\n\r\n";  // 19 bytes
    const QByteArray longHead = "HTTP/1.0 200 OK\r\nX-Pad: " + QByteArray(100, 'h') + "\r\n\r\n";
    const struct {
        const char* name;
        Limits limits;
        QList<QByteArray> pieces;
        QList<Outcome> outcomes;
        QByteArray body;
    } cases[] = {
        {"WholeResponseAtTheLimit",
         {.KeepHead = true, .MaxKept = 24},
         {head, "abcde"},
         {Outcome::Taken, Outcome::Taken},
         "abcde"},
        {"WholeResponsePastTheLimit",
         {.KeepHead = true, .MaxKept = 24},
         {head, "abcd", "ef", "g"},
         {Outcome::Taken, Outcome::Taken, Outcome::TooLong, Outcome::TooLong},
         "abcd"},
        {"HeadAlonePastTheLimit",
         {.KeepHead = true, .MaxKept = 24},
         {longHead},
         {Outcome::TooLong},
         ""},
        {"UnkeptHeadDoesNotCount",
         {.KeepHead = false, .MaxKept = 5},
         {longHead + "abcde"},
         {Outcome::Taken},
         "abcde"},
        {"BodyPastTheLimitInTheHeadsArrival",
         {.KeepHead = false, .MaxKept = 5},
         {longHead + "abcdef", "g"},
         {Outcome::TooLong, Outcome::TooLong},
         ""},
        {"BodyPastTheLimitLater",
         {.KeepHead = false, .MaxKept = 5},
         {longHead.chopped(1), "\nabc", "de", "f"},
         {Outcome::Taken, Outcome::Taken, Outcome::Taken, Outcome::TooLong},
         "abcde"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResponseReader reader(c.limits);
        QList<Outcome> outcomes;
        for (const QByteArray& piece : c.pieces)
            outcomes << reader.Take(piece);
        EXPECT_EQ(outcomes, c.outcomes);
        EXPECT_EQ(reader.TooLong(), c.outcomes.last() == Outcome::TooLong);
        EXPECT_EQ(Shown(reader.Body()), Shown(c.body));
    }
}

TEST(ResponseReader, ClearStartsAFreshResponse) {
    ResponseReader reader({.KeepHead = true, .MaxKept = 24});
    ASSERT_EQ(reader.Take("HTTP/1.0 200 OK\r\n\r\nabcdefghij"), Outcome::TooLong);
    reader.Clear();
    EXPECT_FALSE(reader.TooLong());
    EXPECT_FALSE(reader.HeadComplete());
    EXPECT_EQ(reader.Take("HTTP/1.0 404 No\r\n"), Outcome::Taken);
    EXPECT_EQ(reader.Take("\r\nab"), Outcome::Taken);
    EXPECT_EQ(Shown(reader.Head()), "HTTP/1.0 404 No");
    EXPECT_EQ(Shown(reader.Body()), "ab");
}

// The status counts as 200 OK when a line of the head but its last ends with "200 OK".
TEST(ResponseReader, StatusOkNeedsTheStatusFollowedByALineEnd) {
    const struct {
        const char* head;
        bool ok;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nServer: x", true},
        {"http/1.0 200 ok\r\nserver: x", true},
        {"HTTP/1.0 200 OK\r\nContent-Length: 4", true},
        // The status line alone lacks the line end that the check needs.
        {"HTTP/1.1 200 OK", false},
        {"HTTP/1.1 404 Not Found\r\nServer: x", false},
        {"HTTP/1.1 200 OKAY\r\nServer: x", false},
        {"HTTP/1.1 200 OK \r\nServer: x", false},
        {"HTTP/1.1 200\r\nServer: x", false},
        {"HTTP/1.1 500 Error\r\nX-Was: 200 OK\r\nServer: x", true},
        {"garbage\r\nServer: x", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithHead(c.head).StatusOk(), c.ok) << Shown(QByteArrayView(c.head));
    }
    // A head that is only read past says nothing.
    ResponseReader unkept(BodyOnly);
    ASSERT_EQ(unkept.Take("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nGIF8"), Outcome::Taken);
    EXPECT_FALSE(unkept.StatusOk());
    EXPECT_EQ(unkept.ContentLength(), std::nullopt);
}

TEST(ResponseReader, ContentLengthIsTheNumberItsValueStartsWith) {
    const struct {
        const char* head;
        std::optional<double> length;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 2000", 2000},
        {"HTTP/1.1 200 OK\r\ncontent-LENGTH:   4\r\nServer: x", 4},
        {"HTTP/1.1 200 OK\r\nContent-Length:\t7", 7},
        {"HTTP/1.1 200 OK\r\nContent-Length:12", 12},
        {"HTTP/1.1 200 OK\r\nContent-Length: 4.5", 4.5},
        {"HTTP/1.1 200 OK\r\nContent-Length: 12abc", 12},
        {"HTTP/1.1 200 OK\r\nContent-Length: many", 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: -3", 0},
        {"HTTP/1.1 200 OK\r\nContent-Length:\r\nServer: 99", 0},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 9", 3},
        {"HTTP/1.1 200 OK\r\nServer: x", std::nullopt},
        {"HTTP/1.1 200 OK\r\nX-Content-Length: 5", std::nullopt},
        {"HTTP/1.1 200 OK\r\nContent-Length : 5", std::nullopt},
        // The status line is no field.
        {"Content-Length: 5", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithHead(c.head).ContentLength(), c.length) << Shown(QByteArrayView(c.head));
    }
}

TEST(ResponseReader, BodyShortOnlyAgainstALengthAboveZero) {
    const struct {
        const char* field;
        QByteArray body;
        bool bodyShort;
    } cases[] = {
        {"Content-Length: 4", "abc", true},
        {"Content-Length: 4", "abcd", false},
        {"Content-Length: 4", "abcde", false},
        {"Content-Length: 4.5", "abcd", true},
        {"Content-Length: 0", "", false},
        {"Content-Length: many", "", false},
        {"Server: x", "", false},
    };
    for (const auto& c : cases) {
        ResponseReader reader = WithHead(QByteArray("HTTP/1.0 200 OK\r\n") + c.field);
        ASSERT_EQ(reader.Take(c.body), Outcome::Taken);
        EXPECT_EQ(reader.BodyShort(), c.bodyShort) << c.field << " with " << Shown(c.body);
    }
}

}  // namespace
}  // namespace parlovox::http
