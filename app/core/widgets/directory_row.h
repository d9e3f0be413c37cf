#pragma once

#include <QString>

#include <optional>

class QHBoxLayout;
class QLabel;
class QLinearGradient;
class QWidget;

namespace trovel {

class CardFrame;

// The pieces every directory row (a customer's, a supplier's) is made of, so the rows line up.

// A rounded square of size on gradient with text centred on it, for a row's initials.
CardFrame* gradientAvatar(const QLinearGradient& gradient, int size, QLabel* text, QWidget* parent);

// A row's code as a small label on a grey rounded ground.
QLabel* greyCodeChip(const QString& code, const QString& key, QWidget* row);

// The line under a row's name: the code chip, then the phone icon and number when there is a
// phone. The number is keyed phoneKey, the icon phoneIconKey when one is given.
QHBoxLayout* codeAndPhoneLine(QWidget* code, const std::optional<QString>& phone, const QString& phoneKey,
                              QWidget* row, const QString& phoneIconKey = QString());

// Lays row out: the avatar, the name over the details line, the badge when there is one, and a
// chevron at the end.
void layOutDirectoryRow(QWidget* row, QWidget* avatar, QWidget* name, QHBoxLayout* details,
                        QWidget* badge = nullptr);

}  // namespace trovel
