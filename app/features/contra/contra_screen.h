#pragma once

#include "core/json/json.h"
#include "features/contra/contra_line_draft.h"
#include "features/customers/customer_summary.h"
#include "features/pos/location_info.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLineEdit;

namespace trovel {

class AppServices;
class DocumentComposer;
template <class Draft>
class PendingWrite;
struct ContraPost;

// "Contra / Buy-Back": goods a credit customer brings back, taken into one location, their value
// credited to the customer's account. After a post the screen is cleared for the next contra
// and keeps its location.
class ContraScreen : public QWidget {
    Q_OBJECT
public:
    explicit ContraScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isPosting() const { return m_posting; }
    const std::optional<QString>& errorText() const { return m_error; }
    const std::optional<QString>& selectedLocation() const { return m_selectedLocation; }
    const std::vector<ContraLineDraft>& lines() const { return m_lines; }
    bool canPost() const;

    QCoro::Task<> pickCustomer();
    QCoro::Task<> addLine();
    QCoro::Task<> editLine(int index);
    QCoro::Task<> post();

private:
    QCoro::Task<> loadLocations();
    ContraPost document() const;
    PendingWrite<Json> pendingPost() const;
    void clearForNextContra();
    void showState();

    AppServices& m_services;
    std::optional<CustomerSummary> m_customer;
    std::vector<LocationInfo> m_locations;
    std::optional<QString> m_selectedLocation;
    std::vector<ContraLineDraft> m_lines;
    bool m_loading = true;
    bool m_posting = false;
    std::optional<QString> m_error;

    DocumentComposer* m_composer;
    QLineEdit* m_reference;
};

}  // namespace trovel
