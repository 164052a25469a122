#include "sim/Script.h"

#include "app/Folders.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>
#include <functional>

namespace parlovox::sim {
namespace {

using Check = std::function<bool(const QJsonValue&)>;
using Fields = QHash<QString, Check>;

bool IsInt(const QJsonValue& v) {
    return v.isDouble() && v.toDouble() == double(v.toInteger()) && v.toDouble() >= -2147483648.0 &&
           v.toDouble() <= 2147483647.0;
}
bool IsIntOrNull(const QJsonValue& v) {
    return v.isNull() || IsInt(v);
}
bool IsBool(const QJsonValue& v) {
    return v.isBool();
}
bool IsString(const QJsonValue& v) {
    return v.isString();
}
/// A name the runner turns into a file or folder of its temporary program folder: it must stay
/// inside that folder.
bool IsFileName(const QJsonValue& v) {
    return v.isString() && app::IsPlainFileName(v.toString());
}

Check ArrayOf(Check item) {
    return [item](const QJsonValue& v) {
        if (!v.isArray()) return false;
        for (const QJsonValue& element : v.toArray()) {
            if (!item(element)) return false;
        }
        return true;
    };
}

/// An object with only these fields, each passing its check; required ones must be there.
Check ObjectOf(Fields fields, QStringList required = {}) {
    return [fields, required](const QJsonValue& v) {
        if (!v.isObject()) return false;
        const QJsonObject object = v.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            const auto check = fields.constFind(it.key());
            if (check == fields.cend() || !(*check)(it.value())) return false;
        }
        for (const QString& name : required) {
            if (!object.contains(name)) return false;
        }
        return true;
    };
}

/// {"key": {"name": "text"}}
bool IsNestedStrings(const QJsonValue& v) {
    if (!v.isObject()) return false;
    const QJsonObject outer = v.toObject();
    for (auto it = outer.begin(); it != outer.end(); ++it) {
        if (!it.value().isObject()) return false;
        const QJsonObject inner = it.value().toObject();
        for (auto jt = inner.begin(); jt != inner.end(); ++jt) {
            if (!jt.value().isString()) return false;
        }
    }
    return true;
}

bool IsAnswerWord(const QJsonValue& v) {
    const QString a = v.toString();
    return v.isString() &&
           (a == QLatin1String("yes") || a == QLatin1String("no") || a == QLatin1String("ok"));
}

/// "yes", "no", "ok", or {"answer": one of them, "during": [script lines]}; the lines inside
/// are checked with the line they stand in (CheckDuringLines).
bool IsAnswer(const QJsonValue& v) {
    if (!v.isObject()) return IsAnswerWord(v);
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() != QLatin1String("answer") && it.key() != QLatin1String("during"))
            return false;
    }
    if (!IsAnswerWord(o.value(QStringLiteral("answer")))) return false;
    const QJsonValue during = o.value(QStringLiteral("during"));
    if (during.isUndefined()) return true;
    if (!during.isArray()) return false;
    const QJsonArray lines = during.toArray();
    return std::all_of(lines.begin(), lines.end(),
                       [](const QJsonValueConstRef line) { return line.isObject(); });
}

const Check kContact =
    ObjectOf({{QStringLiteral("signin"), IsString}, {QStringLiteral("friendly"), IsString}},
             {QStringLiteral("signin")});

struct LineSpec {
    Fields Allowed;
    QStringList Required;
};

QHash<QString, LineSpec> Specs() {
    const Fields geometry{{QStringLiteral("left"), IsInt},
                          {QStringLiteral("top"), IsInt},
                          {QStringLiteral("width"), IsInt},
                          {QStringLiteral("height"), IsInt}};
    const auto with = [](Fields base, const Fields& more) {
        for (auto it = more.begin(); it != more.end(); ++it)
            base.insert(it.key(), it.value());
        return base;
    };
    const Check messenger = ObjectOf({{QStringLiteral("installed"), IsBool},
                                      {QStringLiteral("status"), IsInt},
                                      {QStringLiteral("signin"), IsString},
                                      {QStringLiteral("friendly"), IsString},
                                      {QStringLiteral("unread"), IsIntOrNull},
                                      {QStringLiteral("contacts"), ArrayOf(kContact)}});
    const Check agent =
        ObjectOf({{QStringLiteral("installed"), IsBool},
                  {QStringLiteral("audio"), IsBool},
                  {QStringLiteral("audioFails"), IsBool},
                  {QStringLiteral("languages"), ArrayOf(IsInt)},
                  {QStringLiteral("chars"), ArrayOf(ObjectOf({{QStringLiteral("file"), IsFileName},
                                                              {QStringLiteral("name"), IsString}},
                                                             {QStringLiteral("file")}))},
                  {QStringLiteral("width"), IsInt},
                  {QStringLiteral("height"), IsInt}});
    const Check drop =
        ObjectOf({{QStringLiteral("contact"), IsString}, {QStringLiteral("to"), IsString}},
                 {QStringLiteral("contact"), QStringLiteral("to")});
    const Check chooseLanguage = [](const QJsonValue& v) {
        return IsInt(v) || (v.isString() && v.toString() == QLatin1String("close"));
    };
    const Check agentEvent = [](const QJsonValue& v) {
        static const QStringList events{QStringLiteral("Command"), QStringLiteral("DblClick"),
                                        QStringLiteral("IdleStart"), QStringLiteral("Restart"),
                                        QStringLiteral("Shutdown")};
        return v.isString() && events.contains(v.toString());
    };
    const Check checkValue = [](const QJsonValue& v) {
        return IsInt(v) && v.toInteger() >= 0 && v.toInteger() <= 2;
    };
    const Check nonNegative = [](const QJsonValue& v) { return IsInt(v) && v.toInteger() >= 0; };

    return {
        {QStringLiteral("setup"),
         {{{QStringLiteral("commandLine"), IsString},
           {QStringLiteral("anotherCopy"), IsBool},
           {QStringLiteral("messenger"), messenger},
           {QStringLiteral("agent"), agent},
           {QStringLiteral("soundSchemes"), ArrayOf(IsFileName)},
           {QStringLiteral("charPics"), ArrayOf(IsFileName)},
           {QStringLiteral("charFolder"), IsBool},
           {QStringLiteral("store"), IsNestedStrings},
           {QStringLiteral("answers"), ArrayOf(IsAnswer)},
           {QStringLiteral("matchups"), IsNestedStrings}},
          {}}},
        {QStringLiteral("signin"),
         {{{QStringLiteral("hr"), IsInt},
           {QStringLiteral("status"), IsInt},
           {QStringLiteral("signin"), IsString},
           {QStringLiteral("friendly"), IsString},
           {QStringLiteral("unread"), IsIntOrNull}},
          {}}},
        {QStringLiteral("signout"), {{}, {}}},
        {QStringLiteral("status"),
         {{{QStringLiteral("status"), IsInt}}, {QStringLiteral("status")}}},
        {QStringLiteral("friendly"),
         {{{QStringLiteral("friendly"), IsString}}, {QStringLiteral("friendly")}}},
        {QStringLiteral("unread"),
         {{{QStringLiteral("count"), IsIntOrNull}}, {QStringLiteral("count")}}},
        {QStringLiteral("shutdown"), {{}, {}}},
        {QStringLiteral("typing"),
         {{{QStringLiteral("signin"), IsString}, {QStringLiteral("typing"), IsBool}},
          {QStringLiteral("signin")}}},
        {QStringLiteral("open"),
         {with(geometry, {{QStringLiteral("hwnd"), IsInt},
                          {QStringLiteral("contacts"), ArrayOf(kContact)},
                          {QStringLiteral("history"), IsString},
                          {QStringLiteral("children"), ArrayOf(IsString)}}),
          {QStringLiteral("hwnd")}}},
        {QStringLiteral("close"), {{{QStringLiteral("hwnd"), IsInt}}, {QStringLiteral("hwnd")}}},
        {QStringLiteral("focus"), {{{QStringLiteral("hwnd"), IsInt}}, {QStringLiteral("hwnd")}}},
        {QStringLiteral("join"),
         {{{QStringLiteral("hwnd"), IsInt}, {QStringLiteral("contact"), kContact}},
          {QStringLiteral("hwnd"), QStringLiteral("contact")}}},
        {QStringLiteral("leave"),
         {{{QStringLiteral("hwnd"), IsInt}, {QStringLiteral("signin"), IsString}},
          {QStringLiteral("hwnd"), QStringLiteral("signin")}}},
        {QStringLiteral("history"),
         {{{QStringLiteral("hwnd"), IsInt},
           {QStringLiteral("append"), IsString},
           {QStringLiteral("set"), IsString}},
          {QStringLiteral("hwnd")}}},
        {QStringLiteral("move"),
         {with(geometry, {{QStringLiteral("hwnd"), IsInt}}), {QStringLiteral("hwnd")}}},
        {QStringLiteral("wait"), {{{QStringLiteral("ms"), nonNegative}}, {QStringLiteral("ms")}}},
        {QStringLiteral("select"), {{{QStringLiteral("key"), IsString}}, {QStringLiteral("key")}}},
        {QStringLiteral("click"),
         {{{QStringLiteral("control"), IsString}}, {QStringLiteral("control")}}},
        {QStringLiteral("check"),
         {{{QStringLiteral("control"), IsString}, {QStringLiteral("value"), checkValue}},
          {QStringLiteral("control"), QStringLiteral("value")}}},
        {QStringLiteral("text"),
         {{{QStringLiteral("control"), IsString}, {QStringLiteral("value"), IsString}},
          {QStringLiteral("control"), QStringLiteral("value")}}},
        {QStringLiteral("scheme"),
         {{{QStringLiteral("value"), IsString}}, {QStringLiteral("value")}}},
        {QStringLiteral("answers"),
         {{{QStringLiteral("with"), ArrayOf(IsAnswer)}}, {QStringLiteral("with")}}},
        {QStringLiteral("language"),
         {{{QStringLiteral("choose"), chooseLanguage}}, {QStringLiteral("choose")}}},
        {QStringLiteral("matchup"),
         {{{QStringLiteral("drops"), ArrayOf(drop)}}, {QStringLiteral("drops")}}},
        {QStringLiteral("quickmsg"),
         {{{QStringLiteral("text"), IsString}}, {QStringLiteral("text")}}},
        {QStringLiteral("agent"),
         {{{QStringLiteral("event"), agentEvent},
           {QStringLiteral("name"), IsString},
           {QStringLiteral("id"), IsString}},
          {QStringLiteral("event")}}},
    };
}

void CheckLine(const ScriptLine& line, const QHash<QString, LineSpec>& specs);

/// The lines that run while a message box is open: any line but setup, checked like the others
/// and reported with the number of the line that holds them.
void CheckDuringLines(const ScriptLine& line, const QHash<QString, LineSpec>& specs) {
    const QJsonValue answers = line.Do() == QLatin1String("setup")
                                   ? line.Object.value(QStringLiteral("answers"))
                                   : line.Object.value(QStringLiteral("with"));
    for (const QJsonValue& answer : answers.toArray()) {
        for (const QJsonValue& inner :
             answer.toObject().value(QStringLiteral("during")).toArray()) {
            const ScriptLine during{line.Number, inner.toObject()};
            CheckLine(during, specs);
            if (during.Do() == QLatin1String("setup")) {
                throw ScriptError(line.Number,
                                  QStringLiteral("setup cannot run while a message box is open"));
            }
        }
    }
}

void CheckLine(const ScriptLine& line, const QHash<QString, LineSpec>& specs) {
    const QJsonValue doValue = line.Object.value(QStringLiteral("do"));
    if (!doValue.isString()) throw ScriptError(line.Number, QStringLiteral("no \"do\" field"));
    const auto spec = specs.constFind(doValue.toString());
    if (spec == specs.cend()) {
        throw ScriptError(line.Number, QStringLiteral("unknown \"do\": ") + doValue.toString());
    }
    for (auto it = line.Object.begin(); it != line.Object.end(); ++it) {
        if (it.key() == QLatin1String("do")) continue;
        const auto check = spec->Allowed.constFind(it.key());
        if (check == spec->Allowed.cend()) {
            throw ScriptError(line.Number, QStringLiteral("unknown field \"%1\"").arg(it.key()));
        }
        if (!(*check)(it.value())) {
            throw ScriptError(line.Number,
                              QStringLiteral("field \"%1\" has a wrong value").arg(it.key()));
        }
    }
    for (const QString& name : spec->Required) {
        if (!line.Object.contains(name)) {
            throw ScriptError(line.Number, QStringLiteral("missing field \"%1\"").arg(name));
        }
    }
    if (line.Do() == QLatin1String("history") && line.Object.contains(QStringLiteral("append")) ==
                                                     line.Object.contains(QStringLiteral("set"))) {
        throw ScriptError(line.Number,
                          QStringLiteral("history takes exactly one of \"append\" and \"set\""));
    }
    if (line.Do() == QLatin1String("answers") || line.Do() == QLatin1String("setup"))
        CheckDuringLines(line, specs);
    if (line.Do() == QLatin1String("agent")) {
        const QString event = line.Object.value(QStringLiteral("event")).toString();
        const bool needsName = event == QLatin1String("Command");
        const bool needsId =
            event == QLatin1String("DblClick") || event == QLatin1String("IdleStart");
        if (needsName != line.Object.contains(QStringLiteral("name")) ||
            needsId != line.Object.contains(QStringLiteral("id"))) {
            throw ScriptError(line.Number, QStringLiteral("the fields do not fit the agent event"));
        }
    }
}

}  // namespace

QList<ScriptLine> ParseScript(const QByteArray& text) {
    static const QHash<QString, LineSpec> specs = Specs();
    QList<ScriptLine> lines;
    const QList<QByteArray> raw = text.split('\n');
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QByteArray trimmed = raw.at(i).trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;
        const int number = int(i + 1);
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(trimmed, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            throw ScriptError(number, QStringLiteral("not a JSON object"));
        }
        ScriptLine line{number, document.object()};
        CheckLine(line, specs);
        if (line.Do() == QLatin1String("setup") && !lines.isEmpty()) {
            throw ScriptError(number, QStringLiteral("setup must be the first line"));
        }
        lines.append(line);
    }
    return lines;
}

}  // namespace parlovox::sim
