#pragma once

#include "core/json/json.h"
#include "features/procurement/grn_line_draft.h"
#include "shared/documents/stock_document.h"
#include "shared/locations/location_info.h"
#include "shared/suppliers/supplier_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;

namespace trovel {

class AppServices;
class DocumentComposer;
template <class Draft>
class PendingWrite;
struct GRNPost;

using GrnDocument = StockDocument<SupplierSummary, GRNLineDraft>;

// "Receive Stock (GRN)": one goods-received note composed on the screen (supplier, receiving
// location, document and vehicle numbers, lines) and posted in one request. A note the server
// finds over its tare threshold is posted again with a reason once the person gives one. After
// a post the screen is cleared for the next note and keeps its location. A note whose post did
// not go through is kept for the account with its key: a reopened screen is refilled with it,
// and a change to it gives it a new key.
class GrnScreen : public QWidget {
    Q_OBJECT
public:
    explicit GrnScreen(AppServices& services, QWidget* parent = nullptr);

    bool isLoadingLocations() const;
    // This screen's post, or the kept note's post from a screen since closed.
    bool isPosting() const;
    const std::optional<QString>& errorText() const { return m_error; }
    const std::optional<QString>& selectedLocation() const { return m_selectedLocation; }
    const std::vector<GRNLineDraft>& lines() const { return m_lines; }
    bool canPost() const;

    QCoro::Task<> loadLocations();
    QCoro::Task<> manageLocations();
    QCoro::Task<> pickSupplier();
    QCoro::Task<> addLine();
    QCoro::Task<> editLine(int index);
    QCoro::Task<> post() { return submitPost(false, std::nullopt); }
    QCoro::Task<> submitPost(bool overrideTare, std::optional<QString> overrideReason);

private:
    // The note as the screen holds it, without any override.
    GRNPost composedPost() const;
    GrnDocument document() const;
    // The note's pending post, and the override's beside it: each keeps its own repeat key.
    PendingWrite<GrnDocument> pendingPost(bool overrideTare) const;
    void refill(const GrnDocument& kept);
    // The person changed the note: one kept is kept as it now stands.
    void noteChanged();
    void pendingChanged();
    void clearForNextNote();
    void showState();

    AppServices& m_services;
    std::optional<SupplierSummary> m_supplier;
    std::vector<LocationInfo> m_locations;
    std::optional<QString> m_selectedLocation;
    std::vector<GRNLineDraft> m_lines;
    bool m_posting = false;
    bool m_awaitingKept = false;  // opened while the kept note's post was on its way
    std::optional<QString> m_error;

    DocumentComposer* m_composer;
    QLabel* m_lineCount;
    QLineEdit* m_documentNo;
    QLineEdit* m_vehicleNo;
};

}  // namespace trovel
