#include "bench/ReadingProgram.h"
#include "platform/agent/recording/RecordingAgent.h"

#include <QFile>

#include <gtest/gtest.h>

namespace parlovox::extraoptions {
namespace {

using namespace Qt::StringLiterals;

/// Which reading extras a row turns on.
struct On {
    bool Links = false;
    bool Emoji = false;
    bool Shorten = false;
};

/// The whole program reading Ann's lines on the recording agent.
class ReadingExtras : public ::testing::Test {
protected:
    ReadingExtras()
        : program(0, [this](const QString& folder) {
              platform::RecordingAgent::Setup setup;
              setup.CharacterFolder = folder;
              setup.Files = {{u"alpha.acs"_s, u"alpha"_s}, {u"beta.acs"_s, u"beta"_s}};
              for (const auto& file : setup.Files) {
                  QFile made(folder + u'/' + file.File);
                  EXPECT_TRUE(made.open(QIODevice::WriteOnly));
              }
              auto made = std::make_unique<platform::RecordingAgent>(setup);
              agent = made.get();
              return made;
          }) {}

    /// What Ann's character is asked to do for one line of hers: "Speak <spoken>" (then
    /// " | <shown>" when the balloon shows other text), "Play <animation>", "Sound <name>",
    /// "Hide". The poses around them (rest, listening) and stops are left out.
    QStringList Read(const QString& line, On on) {
        app::ExtraOptionsRecord& extras = program.Program().State().Extras;
        extras.SetOn("ReadLinksAsDomain", on.Links);
        extras.SetOn("ActEmoji", on.Emoji);
        extras.SetOn("ShortenLongLines", on.Shorten);
        agent->Operations.clear();
        program.Append(u"\r\nAnn says:\r\n"_s + line);
        for (int tick = 0; tick < 4; ++tick)
            program.Tick();
        QStringList done;
        for (const platform::AgentOperation& op : agent->Operations) {
            if (op.Id != u"ann@x"_s) continue;
            if (op.Op == u"Speak"_s && !op.Extra.isEmpty()) {
                done << u"Sound "_s + op.Extra.section(u'/', -1).section(u'.', 0, 0);
            } else if (op.Op == u"Speak"_s) {
                done << u"Speak "_s + op.Text + (op.Shown ? u" | "_s + *op.Shown : QString());
            } else if (op.Op == u"Play"_s && op.Text != u"restpose"_s &&
                       op.Text != u"StartListening"_s) {
                done << u"Play "_s + op.Text;
            } else if (op.Op == u"Hide"_s) {
                done << op.Op;
            }
        }
        // A character sent away comes back for the next row.
        program.Program().Characters().PerformCharacterAction(
            characters::CharacterAction::Make(u"ann@x"_s, characters::ActionWord::Show));
        return done;
    }

    platform::RecordingAgent* agent = nullptr;
    bench::ReadingProgram program;
};

TEST_F(ReadingExtras, EachOptionChangesOnlyWhatItSaysAndOffIsTheReaderAsBefore) {
    const QString longLine = u"word "_s.repeated(60).trimmed();  // 299 characters
    const QString longSpoken = characters::ProperCase(longLine);
    struct Row {
        QString Line;
        On Options;
        QStringList Expected;
    };
    const Row rows[] = {
        // Web addresses: the ignored characters and proper case as ever when off; said as
        // "link to" the host when on, shown as typed, and no abbreviation inside them counts.
        {u"see http://www.Example.com/x ok"_s, {}, {u"Speak See Http:www.example.comx Ok"_s}},
        {u"see http://www.Example.com/x ok"_s,
         {.Links = true},
         {u"Speak See link to example.com Ok | See http://www.Example.com/x Ok"_s}},
        {u"look http://example.com/brb"_s,
         {},
         {u"Speak Look Http:example.combe Right Back"_s, u"Hide"_s}},
        {u"look http://example.com/brb"_s,
         {.Links = true},
         {u"Speak Look link to example.com | Look http://example.com/brb"_s}},
        // Emoji: spoken as they come when off; acted like their emoticon, or left out of the
        // speech and kept in the balloon, when on.
        {u"good 👍 nice 🦄 one"_s, {}, {u"Speak Good 👍 Nice 🦄 One"_s}},
        {u"good 👍 nice 🦄 one"_s,
         {.Emoji = true},
         {u"Speak Good "_s, u"Play congratulate"_s, u"Speak  Nice  One |  Nice 🦄 One"_s}},
        {u"😂"_s, {.Emoji = true}, {u"Sound laugh"_s}},
        // Long lines: whole when off; cut with "and so on" when on, shown whole.
        {longLine, {}, {u"Speak "_s + longSpoken}},
        {longLine,
         {.Shorten = true},
         {u"Speak "_s + longSpoken.left(199) + u" and so on | "_s + longSpoken}},
        // Every option on, nothing for them to do: the line as before.
        {u"hi :) brb"_s,
         {true, true, true},
         {u"Speak Hi "_s, u"Play pleased"_s, u"Speak  Be Right Back"_s, u"Hide"_s}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Line.left(40).toStdString());
        EXPECT_EQ(Read(row.Line, row.Options).join(u'\n').toStdString(),
                  row.Expected.join(u'\n').toStdString());
    }
}

}  // namespace
}  // namespace parlovox::extraoptions
