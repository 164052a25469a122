#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <stdexcept>

namespace parlovox::sim {

/// A script that cannot be run: what is wrong and on which line.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const QString& what)
        : std::runtime_error(QStringLiteral("line %1: %2").arg(line).arg(what).toStdString()) {}
};

struct ScriptLine {
    int Number = 0;  ///< 1-based line number in the script file
    QJsonObject Object;
    [[nodiscard]] QString Do() const { return Object.value(QStringLiteral("do")).toString(); }
};

/// Reads a whole script: one JSON object per line, blank lines and "#" lines skipped. Every
/// line is checked before anything runs: a known "do", only its own fields, each of the right
/// type, and setup only as the first line. Throws ScriptError.
[[nodiscard]] QList<ScriptLine> ParseScript(const QByteArray& text);

}  // namespace parlovox::sim
