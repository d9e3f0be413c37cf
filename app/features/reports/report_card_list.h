#pragma once

#include "features/reports/report_look.h"

#include <QAbstractListModel>
#include <QColor>
#include <QListView>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <optional>
#include <vector>

namespace trovel {

// One card of a report list, painted by ReportCardDelegate: an avatar (an icon or a letter,
// on a gradient or plain), a title, small chips or a subtitle, and on the right a figure with an
// optional badge under it. A border colour marks a card that needs attention.
struct ReportCard {
    QString key;  // the card's stable key
    QString avatarIcon;  // a Material icon name; empty for a letter
    QString avatarLetter;
    std::optional<AvatarGradient> avatarGradient;  // none: the icon in teal on a pale ground
    QString title;
    QStringList chips;
    QString subtitle;
    QString figure;
    QColor figureColor;
    QString badge;  // amber; empty for none
    std::optional<QColor> border;
};

// Report cards as model rows: Qt::UserRole holds the card's key, Qt::AccessibleTextRole every
// text it paints.
class ReportCardModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int keyRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    void setCards(std::vector<ReportCard> cards);
    const std::vector<ReportCard>& cards() const { return m_cards; }
    // The row of the card with this key, or -1.
    int rowOf(const QString& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<ReportCard> m_cards;
};

class ReportCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int cardHeight = 84;

    explicit ReportCardDelegate(const ReportCardModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ReportCardModel& m_model;
};

// A list view of report cards with its model and delegate; rows of one height, so a long
// report lays out at once.
QListView* makeReportCardList(ReportCardModel* model, QWidget* parent);

}  // namespace trovel
