// Runs every scenario script through the scenario runner and checks its trace against the
// scenario's .expect file:
//   {json}        a trace line that must come, after the lines matched before it
//   ! {json}      a trace line that must not come anywhere
//   count N {json}  a trace line that must come exactly N times
//   exit N        the runner's exit status (0 when not given)
//   stderr TEXT   standard error must contain TEXT
//   # ...         a comment
// Lines are compared as JSON objects, so the order of keys in an .expect file does not matter.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct Expectations {
    QList<QJsonObject> InOrder;
    QList<QJsonObject> Absent;
    QList<std::pair<int, QJsonObject>> Counted;
    int Exit = 0;
    QStringList Stderr;
};

std::vector<std::string> Scenarios() {
    std::vector<std::string> names;
    const QDir dir(QStringLiteral(PARLOVOX_SCENARIO_DIR));
    for (const QString& file :
         dir.entryList({QStringLiteral("*.script")}, QDir::Files, QDir::Name)) {
        names.push_back(file.chopped(7).toStdString());
    }
    return names;
}

QJsonObject ParseObject(const QByteArray& text, const QString& where) {
    const QJsonDocument document = QJsonDocument::fromJson(text);
    EXPECT_TRUE(document.isObject())
        << "not a JSON object in " << where.toStdString() << ": " << text.toStdString();
    return document.object();
}

Expectations ReadExpectations(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "missing " << path.toStdString();
    Expectations expect;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith("exit ")) {
            expect.Exit = line.mid(5).toInt();
        } else if (line.startsWith("stderr ")) {
            expect.Stderr << QString::fromUtf8(line.mid(7));
        } else if (line.startsWith("count ")) {
            const QByteArray rest = line.mid(6).trimmed();
            const qsizetype space = rest.indexOf(' ');
            expect.Counted.append(
                {rest.left(space).toInt(), ParseObject(rest.mid(space + 1), path)});
        } else if (line.startsWith('!')) {
            expect.Absent << ParseObject(line.mid(1).trimmed(), path);
        } else {
            expect.InOrder << ParseObject(line, path);
        }
    }
    return expect;
}

class ScenarioTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ScenarioTest, TraceHasTheExpectedLines) {
    const QString base =
        QStringLiteral(PARLOVOX_SCENARIO_DIR "/") + QString::fromStdString(GetParam());
    const Expectations expect = ReadExpectations(base + QStringLiteral(".expect"));

    QProcess runner;
    runner.start(QStringLiteral(PARLOVOX_SIM), {base + QStringLiteral(".script")});
    ASSERT_TRUE(runner.waitForFinished(60000)) << "the runner did not finish";
    const QByteArray out = runner.readAllStandardOutput();
    const QString err = QString::fromUtf8(runner.readAllStandardError());
    ASSERT_EQ(runner.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(runner.exitCode(), expect.Exit) << err.toStdString();
    for (const QString& text : expect.Stderr) {
        EXPECT_TRUE(err.contains(text)) << "standard error lacks: " << text.toStdString() << "\n"
                                        << err.toStdString();
    }

    QList<QJsonObject> trace;
    for (const QByteArray& line : out.split('\n')) {
        if (!line.trimmed().isEmpty()) trace << ParseObject(line, QStringLiteral("the trace"));
    }
    qsizetype at = 0;
    for (const QJsonObject& wanted : expect.InOrder) {
        while (at < trace.size() && trace.at(at) != wanted)
            ++at;
        ASSERT_LT(at, trace.size())
            << "missing, or out of order: "
            << QJsonDocument(wanted).toJson(QJsonDocument::Compact).toStdString()
            << "\nwhole trace:\n"
            << out.toStdString();
        ++at;
    }
    for (const auto& [times, wanted] : expect.Counted) {
        EXPECT_EQ(trace.count(wanted), times)
            << "count of " << QJsonDocument(wanted).toJson(QJsonDocument::Compact).toStdString()
            << "\nwhole trace:\n"
            << out.toStdString();
    }
    for (const QJsonObject& unwanted : expect.Absent) {
        EXPECT_FALSE(trace.contains(unwanted))
            << "unexpected: "
            << QJsonDocument(unwanted).toJson(QJsonDocument::Compact).toStdString()
            << "\nwhole trace:\n"
            << out.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Scenario, ScenarioTest, ::testing::ValuesIn(Scenarios()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace
