#pragma once

#include <QWidget>

class QVBoxLayout;

namespace trovel {

// Stands in for a screen whose own work is still to come: its title and a line saying so.
class InterimScreen : public QWidget {
    Q_OBJECT
public:
    explicit InterimScreen(const QString& title, QWidget* parent = nullptr);

protected:
    // Where a stand-in adds the few controls its callers already rely on.
    QVBoxLayout* body() const { return m_body; }

private:
    QVBoxLayout* m_body;
};

}  // namespace trovel
