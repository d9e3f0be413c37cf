#pragma once

#include <QWidget>

#include <cstdint>

class QLabel;
class QToolButton;

namespace trovel {

// The keys of a page stepper's summary and its two buttons.
struct PageStepperKeys {
    QString summary;
    QString previous;
    QString next;
};

// "21-40 of 45" with the previous and next page buttons, for a list read a page at a time.
class PageStepper : public QWidget {
    Q_OBJECT
public:
    PageStepper(PageStepperKeys keys, int pageSize, QWidget* parent = nullptr);
    // Keys keyPrefix followed by "page_summary", "page_prev" and "page_next".
    PageStepper(const QString& keyPrefix, int pageSize, QWidget* parent = nullptr);

    // The summary counts the rows on screen (shownOffset, shownCount); the buttons step from the
    // page last asked for, which may still be on its way.
    void showPage(int askedOffset, int shownOffset, int shownCount, std::int64_t total);

    static QString summaryText(int offset, int count, std::int64_t total);

Q_SIGNALS:
    void pageWanted(int offset);

private:
    int m_pageSize;
    int m_askedOffset = 0;
    QLabel* m_summary;
    QToolButton* m_previous;
    QToolButton* m_next;
};

}  // namespace trovel
