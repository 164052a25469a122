// Where the characters of the conversation being read stand around its window.

#include "app/Failure.h"
#include "monitor/MSNControl.h"
#include "platform/PlatformError.h"

#include <cmath>
#include <limits>

namespace parlovox::monitor {

namespace {

/// A value that must fit in 16 bits, as every coordinate here does.
qint32 Fit16(double value) {
    const double rounded = std::nearbyint(value);  // halves to even
    if (rounded < std::numeric_limits<qint16>::min() ||
        rounded > std::numeric_limits<qint16>::max()) {
        throw platform::PlatformError("a coordinate does not fit in 16 bits");
    }
    return qint32(rounded);
}

qint32 Fit16(qint32 value) {
    return Fit16(double(value));
}

}  // namespace

QStringList MSNControl::ReadConversationContacts() const {
    QStringList keys;
    if (!m_deps.State.ReadingActive) return keys;
    const auto window = GetWindowAt(m_deps.State.ReadingWindowHandle);
    if (!window) return keys;
    const auto contacts = window->Contacts();
    for (int i = 0; i < contacts->Count(); ++i)
        keys << contacts->Item(i)->SigninName();
    return keys;
}

std::optional<platform::AgentRequest> MSNControl::PlaceCharacter(
    platform::AgentCharacter& character, std::optional<int> slot) {
    if (!m_deps.State.ReadingActive) return std::nullopt;
    try {
        const auto window = GetWindowAt(m_deps.State.ReadingWindowHandle);
        if (!window) return std::nullopt;
        const double L = Fit16(window->Left());
        const double T = Fit16(window->Top());
        const int n = slot.value_or(m_deps.Characters.Loaded().LoadedCharacters.Count());
        if (L < 0 || T < 0) {
            const double W = Fit16(character.Width());
            return character.MoveTo(Fit16((n + 1) * W), 0);
        }
        if (n < 0 || n > 7) return std::nullopt;
        const double WW = Fit16(window->Width());
        const double WH = Fit16(window->Height());
        const double W = Fit16(character.Width());
        const double H = Fit16(character.Height());
        const double xs[] = {L - W / 2,         (L + WW) - W / 2,         L + WW / 2 - W / 2,
                             L - W / 2 - W / 4, (L + WW) - W / 2 + W / 4, L - W / 2,
                             (L + WW) - W / 2,  L + WW / 2 - W / 2};
        const double top = T - H;
        const double middle = T + WH / 2 - H / 2;
        const double bottom = (T + WH) - H / 2 + H / 4;
        const double ys[] = {top, top, top, middle, middle, bottom, bottom, bottom};
        return character.MoveTo(Fit16(xs[n]), Fit16(ys[n]));
    } catch (const platform::PlatformError&) {
        // The character stays where it is.
        return std::nullopt;
    }
}

void MSNControl::ReArrangeLoadedCharacterPositions() {
    const characters::LoadedCharacterSet& loaded = m_deps.Characters.Loaded();
    int slot = 0;
    for (const QString& key : loaded.LoadedContactKeys.Keys()) {
        const auto character = loaded.CharacterFor(key);
        if (!character) continue;
        PlaceCharacter(*character, slot);
        ++slot;
    }
}

void MSNControl::AddAutoHideBalloonFeatureToAllLoadedChars(bool autoHideBal) {
    const characters::LoadedCharacterSet& loaded = m_deps.Characters.Loaded();
    for (const QString& key : loaded.LoadedContactKeys.Keys()) {
        const auto character = loaded.CharacterFor(key);
        if (!character) continue;
        app::IgnoreFailure([&] {
            character->SetBalloonStyle(characters::CharacterEngine::BalloonStyleFor(
                character->BalloonStyle(), autoHideBal));
        });
    }
}

}  // namespace parlovox::monitor
