#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QPushButton;

namespace trovel {

// One choice of a chip row: the id it stands for and the name it shows.
struct ChipChoice {
    QString id;
    QString name;
};

// A wrapping row of selectable chips, one per choice in the given order, each keyed keyPrefix +
// its id. The selection keeps the order in which the chips were chosen: choosing B then A gives
// B, A, and a chip chosen again goes to the end.
//
// A row that follows taps selects and deselects its chips itself. One that does not only reports
// a tap (tapped) and keeps showing the selection it was given, for a screen that applies the
// change first and shows the chip's new state afterwards.
class RoleChipRow : public QWidget {
    Q_OBJECT
public:
    enum class Taps { select, report };

    RoleChipRow(QString keyPrefix, Taps taps, QWidget* parent = nullptr);

    // Replaces the chips; selected ids that are no choice are dropped.
    void setChoices(std::vector<ChipChoice> choices);
    void setSelected(const QStringList& ids);
    const QStringList& selected() const { return m_selected; }
    QPushButton* chip(const QString& id) const;

Q_SIGNALS:
    // A chip was tapped: select tells whether it asks to be selected or deselected.
    void tapped(const QString& id, bool select);

private:
    void onTap(const QString& id);
    void showSelection();

    QString m_keyPrefix;
    Taps m_taps;
    std::vector<ChipChoice> m_choices;
    std::vector<QPushButton*> m_chips;
    QStringList m_selected;
};

}  // namespace trovel
