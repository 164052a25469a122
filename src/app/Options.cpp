#include "app/Options.h"

#include "app/RegFunctions.h"

#include <cmath>
#include <optional>

namespace parlovox::app {

double LeadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto at = [&](qsizetype k) { return k < n ? text.at(k).unicode() : char16_t(0); };
    const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    while (at(i) == u' ' || at(i) == u'\t' || at(i) == u'\r' || at(i) == u'\n')
        ++i;

    QString number;
    if (at(i) == u'+' || at(i) == u'-') number += QChar(at(i++));
    const qsizetype mantissaStart = number.size();
    while (isDigit(at(i)))
        number += QChar(at(i++));
    if (at(i) == u'.') {
        number += QChar(at(i++));
        while (isDigit(at(i)))
            number += QChar(at(i++));
    }
    const QString mantissa = number.mid(mantissaStart);
    if (mantissa.isEmpty() || mantissa == QStringLiteral(".")) return 0.0;
    if (at(i) == u'e' || at(i) == u'E') {
        QString exponent = QStringLiteral("e");
        qsizetype k = i + 1;
        if (at(k) == u'+' || at(k) == u'-') exponent += QChar(at(k++));
        if (isDigit(at(k))) {
            while (isDigit(at(k)))
                exponent += QChar(at(k++));
            number += exponent;
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // An overflow gives an infinity, which is out of every range, as it should be.
    return ok || std::isinf(value) ? value : 0.0;
}

std::optional<qint16> FlagFromText(const QString& text) {
    const double rounded = std::nearbyint(LeadingNumber(text));  // halves to even
    if (rounded == 0.0 || rounded == 1.0 || rounded == 2.0) return qint16(rounded);
    return std::nullopt;
}

namespace {

QString Text(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

OptionsRecord::OptionsRecord() {
    for (const OptionSpec& spec : OptionTable) {
        if (const auto* flag = std::get_if<qint16 OptionsRecord::*>(&spec.Field)) {
            this->*(*flag) = DefaultFlag(spec);
        } else {
            this->*std::get<QString OptionsRecord::*>(spec.Field) = Text(spec.DefaultText);
        }
    }
}

const OptionSpec* OptionNamed(std::string_view name) {
    for (const OptionSpec& spec : OptionTable) {
        if (spec.Name == name) return &spec;
    }
    return nullptr;
}

const OptionSpec* OptionOfCheckBox(QStringView control) {
    for (const OptionSpec& spec : OptionTable) {
        if (!spec.CheckBox.empty() &&
            control == QLatin1StringView(spec.CheckBox.data(), qsizetype(spec.CheckBox.size())))
            return &spec;
    }
    return nullptr;
}

qint16 DefaultFlag(const OptionSpec& spec) {
    return Text(spec.DefaultText).toShort();
}

void SetOption(RegFunctions& reg, const QString& accountKey, OptionsRecord& options,
               const OptionSpec& spec, const QString& text) {
    reg.SaveString(accountKey, Text(spec.Name), text);
    options.*std::get<QString OptionsRecord::*>(spec.Field) = text;
}

void SetOption(RegFunctions& reg, const QString& accountKey, OptionsRecord& options,
               const OptionSpec& spec, qint16 value, const QString& storedText) {
    reg.SaveString(accountKey, Text(spec.Name), storedText);
    options.*std::get<qint16 OptionsRecord::*>(spec.Field) = value;
}

QString CheckBoxText(const OptionSpec& spec, int value) {
    if (spec.StoresCheckValue) return QString::number(value);
    return value == 1 ? QStringLiteral("1") : QStringLiteral("0");
}

void LoadOptions(RegFunctions& reg, const QString& accountKey, OptionsRecord& options) {
    for (const OptionSpec& spec : OptionTable) {
        const QString name = Text(spec.Name);
        const QString fallback = Text(spec.DefaultText);
        const QString stored = reg.GetText(accountKey, name);

        bool useDefault = stored.isEmpty();
        if (const auto* flag = std::get_if<qint16 OptionsRecord::*>(&spec.Field)) {
            const std::optional<qint16> value = useDefault ? std::nullopt : FlagFromText(stored);
            useDefault = !value.has_value();
            options.*(*flag) = value.value_or(qint16(fallback.toShort()));
        } else {
            options.*std::get<QString OptionsRecord::*>(spec.Field) =
                useDefault ? fallback : stored;
        }
        if (useDefault) reg.SaveString(accountKey, name, fallback);
    }
}

}  // namespace parlovox::app
