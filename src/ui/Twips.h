#pragma once

#include <QScreen>
#include <QWidget>

namespace parlovox::ui {

/// Pixels for a length in twips (1440 to the inch) on the widget's screen: 15 twips to a
/// pixel at 96 dots per inch, more pixels on denser screens.
inline int Twips(const QWidget* widget, int twips) {
    const QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
    const double dpi = screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
    return qRound(twips * dpi / 1440.0);
}

}  // namespace parlovox::ui
