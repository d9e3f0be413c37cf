#pragma once

#include "core/json/json.h"
#include "features/contra/contra_line_draft.h"
#include "shared/customers/customer_summary.h"
#include "shared/documents/stock_document.h"
#include "shared/locations/location_info.h"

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

using ContraDocument = StockDocument<CustomerSummary, ContraLineDraft>;

// "Contra / Buy-Back": goods a credit customer brings back, taken into one location, their value
// credited to the customer's account. After a post the screen is cleared for the next contra
// and keeps its location. A contra whose post did not go through is kept for the account with its
// key: a reopened screen is refilled with it, and a change to it gives it a new key.
class ContraScreen : public QWidget {
    Q_OBJECT
public:
    explicit ContraScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoading() const;
    // This screen's post, or the kept contra's post from a screen since closed.
    bool isPosting() const;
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
    ContraPost composedPost() const;
    ContraDocument document() const;
    PendingWrite<ContraDocument> pendingPost() const;
    void refill(const ContraDocument& kept);
    // The person changed the contra: one kept is kept as it now stands.
    void contraChanged();
    void pendingChanged();
    void clearForNextContra();
    void showState();

    AppServices& m_services;
    std::optional<CustomerSummary> m_customer;
    std::vector<LocationInfo> m_locations;
    std::optional<QString> m_selectedLocation;
    std::vector<ContraLineDraft> m_lines;
    bool m_posting = false;
    bool m_awaitingKept = false;  // opened while the kept contra's post was on its way
    std::optional<QString> m_error;

    DocumentComposer* m_composer;
    QLineEdit* m_reference;
};

}  // namespace trovel
