#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;

namespace trovel {

class FlowLayout;

// Keys and texts of one entry list of the product form.
struct EntryListLook {
    QString heading;
    QString placeholder;
    QString inputKey;
    QString addKey;
    QString chipPrefix;  // a chip's key is the prefix and its position from 0
    QString chipIcon;    // a Material icon name, or empty for none
};

// A list of short texts edited in place: a field with an add button (or Enter) appends its
// trimmed text unless it is empty or already listed, and each chip's cross removes that entry.
class EntryListEditor : public QWidget {
    Q_OBJECT
public:
    EntryListEditor(EntryListLook look, QStringList entries, QWidget* parent = nullptr);

    const QStringList& entries() const { return m_entries; }

private:
    void add();
    void removeAt(int position);
    void rebuildChips();

    EntryListLook m_look;
    QStringList m_entries;
    QLineEdit* m_input;
    QWidget* m_chips;
    FlowLayout* m_flow;
};

}  // namespace trovel
