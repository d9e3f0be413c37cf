#pragma once

#include <QColor>

namespace trovel::AppColors {

// The light theme's colour roles.
inline const QColor primary = QColor::fromRgba(0xFF0D9488);  // teal
inline const QColor onPrimary = QColor::fromRgba(0xFFFFFFFF);
inline const QColor primaryContainer = QColor::fromRgba(0xFFCCFBF1);
inline const QColor onPrimaryContainer = QColor::fromRgba(0xFF0F766E);
inline const QColor secondary = QColor::fromRgba(0xFF4F46E5);  // indigo
inline const QColor onSecondary = QColor::fromRgba(0xFFFFFFFF);
inline const QColor secondaryContainer = QColor::fromRgba(0xFFEEF2FF);
inline const QColor onSecondaryContainer = QColor::fromRgba(0xFF3730A3);
inline const QColor surface = QColor::fromRgba(0xFFFFFFFF);
inline const QColor mainText = QColor::fromRgba(0xFF0F172A);  // on surface
inline const QColor error = QColor::fromRgba(0xFFE11D48);  // rose
inline const QColor onError = QColor::fromRgba(0xFFFFFFFF);
inline const QColor errorContainer = QColor::fromRgba(0xFFFFE4E6);
inline const QColor onErrorContainer = QColor::fromRgba(0xFF9F1239);
inline const QColor background = QColor::fromRgba(0xFFF8FAFC);  // screens and canvas
inline const QColor border = QColor::fromRgba(0xFFE2E8F0);  // dividers and borders
inline const QColor secondaryText = QColor::fromRgba(0xFF64748B);

// Colours with a fixed meaning in the screens.
inline const QColor success = QColor::fromRgba(0xFF059669);
inline const QColor successLight = QColor::fromRgba(0xFFD1FAE5);
inline const QColor pending = QColor::fromRgba(0xFFD97706);  // amber, also warnings
inline const QColor pendingLight = QColor::fromRgba(0xFFFEF3C7);
inline const QColor gradientBlue = QColor::fromRgba(0xFF2563EB);  // the far end of avatar and badge gradients
inline const QColor pendingText = QColor::fromRgba(0xFF92400E);
inline const QColor successText = QColor::fromRgba(0xFF065F46);  // on successLight
inline const QColor chipGrey = QColor::fromRgba(0xFFF1F5F9);     // the ground of neutral chips
inline const QColor errorLight = errorContainer;

// Message bars: the bars of the process-wide hooks, and the default of all others (the
// inverse surface of the theme, with its light teal for actions).
inline const QColor globalError = QColor::fromRgba(0xFFD32F2F);
inline const QColor pushError = QColor::fromRgba(0xFFEF6C00);
inline const QColor messageBar = QColor::fromRgba(0xFF2B3231);
inline const QColor messageBarAction = QColor::fromRgba(0xFF84D6CB);

}  // namespace trovel::AppColors
