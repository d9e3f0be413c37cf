#pragma once

#include "core/widgets/box_decoration.h"

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace trovel {

// A register's banner: its icon, title and line, and a pill at the end that counts what is listed.
struct CountedBannerLook {
    QString key;       // the banner's object name
    QString countKey;  // the pill's
    QString icon;      // a Material icon name
    QString title;
    QString line;
    BoxDecoration box;
    QColor ink;        // icon and texts
};

// count is set to the pill; its text is the screen's to set.
QWidget* countedBanner(const CountedBannerLook& look, QLabel*& count, QWidget* parent);

// Shows text in the pill, its accessible name too.
void showCount(QLabel* count, const QString& text);

}  // namespace trovel
