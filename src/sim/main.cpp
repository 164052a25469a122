// parlovox-sim: runs Parlovox headless on a script and prints what it does, one JSON object
// per line. Exit status 0 when the script ran (or the program ended), 2 for a bad script.

#include "sim/ScenarioRunner.h"
#include "sim/Script.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: parlovox-sim SCRIPT   (SCRIPT may be - for standard input)\n", stderr);
        return 2;
    }
    QFile file;
    const bool opened = arguments.at(1) == QLatin1String("-")
                            ? file.open(stdin, QIODevice::ReadOnly)
                            : (file.setFileName(arguments.at(1)), file.open(QIODevice::ReadOnly));
    if (!opened) {
        std::fprintf(stderr, "parlovox-sim: cannot read %s\n", qUtf8Printable(arguments.at(1)));
        return 2;
    }
    QList<parlovox::sim::ScriptLine> lines;
    try {
        lines = parlovox::sim::ParseScript(file.readAll());
    } catch (const parlovox::sim::ScriptError& error) {
        std::fprintf(stderr, "parlovox-sim: %s\n", error.what());
        return 2;
    }
    parlovox::sim::TraceSink sink(stdout);
    parlovox::sim::ScenarioRunner runner(sink);
    runner.Run(lines);
    return 0;
}
