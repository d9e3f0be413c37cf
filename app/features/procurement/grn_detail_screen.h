#pragma once

#include "core/ui/latest_load.h"
#include "features/procurement/grn_records.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QStackedWidget;

namespace trovel {

class AppServices;
class ErrorBox;
class ScreenTitleBar;

// One posted goods-received note: its header facts and the received lines with their values.
class GrnDetailScreen : public QWidget {
    Q_OBJECT
public:
    GrnDetailScreen(AppServices& services, QString grnId, QWidget* parent = nullptr);

    bool isLoading() const { return m_load.isLoading(); }
    const std::optional<GRNDetail>& detail() const { return m_detail; }
    const std::optional<QString>& errorText() const { return m_load.errorText(); }

    QCoro::Task<> load();

private:
    void showLoad();
    QWidget* buildContent();

    AppServices& m_services;
    QString m_grnId;
    std::optional<GRNDetail> m_detail;
    LatestLoad m_load{this, [this] { showLoad(); }};

    ScreenTitleBar* m_titleBar;
    QStackedWidget* m_pages;
    ErrorBox* m_error;
    QWidget* m_content;
};

}  // namespace trovel
