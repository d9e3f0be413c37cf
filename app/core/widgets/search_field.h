#pragma once

#include <QLineEdit>

class QAction;

namespace trovel {

// A search box: a search icon in front, and while it holds text a clear button (key + "_clear")
// that empties it. The clear is an ordinary change of the text, so a debounced search follows.
class SearchField : public QLineEdit {
    Q_OBJECT
public:
    // The clear button's key is clearKey, or key + "_clear" when none is given.
    SearchField(const QString& key, const QString& placeholder, QWidget* parent = nullptr,
                const QString& clearKey = QString());

    QAction* clearAction() const { return m_clear; }

private:
    QAction* m_clear;
};

}  // namespace trovel
