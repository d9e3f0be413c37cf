/*
 * Keeps a fetched note beside the widgets drawn from it: a successful load() replaces m_detail and
 * then rebuilds m_content from it.
 */
#pragma once

#include "features/procurement/grn_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace trovel {

class AppServices;
class LoadView;
class ScreenTitleBar;

// One posted goods-received note: its header facts and the received lines with their values.
class GrnDetailScreen : public QWidget {
    Q_OBJECT
public:
    GrnDetailScreen(AppServices& services, QString grnId, QWidget* parent = nullptr);

    bool isLoading() const;
    const std::optional<GRNDetail>& detail() const { return m_detail; }
    const std::optional<QString>& errorText() const;

    QCoro::Task<> load();

private:
    QWidget* buildContent();

    // Held by reference, so the services must outlive the screen.
    AppServices& m_services;
    QString m_grnId;
    // Empty until the first load succeeds.
    std::optional<GRNDetail> m_detail;

    ScreenTitleBar* m_titleBar;
    QVBoxLayout* m_contentPlace;
    // The page now shown, null before the first success; load() deletes and replaces it.
    QWidget* m_content = nullptr;
    LoadView* m_view;
};

}  // namespace trovel
