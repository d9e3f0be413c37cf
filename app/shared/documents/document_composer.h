#pragma once

#include "shared/locations/location_info.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace trovel {

class BusyButton;
class FailureBox;
class LoadView;
class TappableCard;

// The texts, icons and keys one stock document gives the composer.
struct DocumentComposerLook {
    QString keyPrefix;  // "<prefix>_location_dropdown", "_add_line_button", "_line_card_<i>",
                        // "_line_delete_<i>", "_post_button", "_manage_locations_button",
                        // "_no_locations_prompt", "_add_location_button"
    QString partyKey;
    QString partyIcon;  // a Material icon name
    QString partyEmptyTitle;
    QString partyEmptySubtitle;
    QString linesHeading;  // followed by " (<count>)"
    QString emptyLinesIcon;  // none when empty
    QString postLabel;
    // Shown in place of the drop-down while there are no locations; none keeps the empty drop-down.
    QString noLocationsPrompt;
};

// One line as its card shows it.
struct ComposedLine {
    QString title;
    QString subtitle;

    bool operator==(const ComposedLine&) const = default;
};

// The shared body of a stock document screen: the screen's header, the error box, the party tile,
// a card with the receiving location and the screen's optional text fields, the lines with their
// count, add and delete, and the post button. It shows what the screen holds and reports what the person does; the screen keeps the
// document. While a post runs the document's controls are frozen, so nothing changes under it.
class DocumentComposer : public QWidget {
    Q_OBJECT
public:
    DocumentComposer(const DocumentComposerLook& look, QWidget* header, QWidget* parent = nullptr);

    // An optional text field in the location card.
    QLineEdit* addTextField(const QString& label, const QString& key, const QString& icon);
    // The icon button beside the drop-down and "Add one" under the prompt, for those who may
    // manage locations.
    void offerLocationManagement();

    void setError(const std::optional<QString>& text);
    // None shows the tile's empty texts.
    void setParty(const std::optional<ComposedLine>& party);
    // The load of the locations, in the location card: a spinner in place of the drop-down until a
    // list is read; its failure, with Retry when a retry may help, in place of the drop-down and of
    // the no-locations prompt; the prompt only for an answered empty list. The screen loads through
    // it and fills it with showLocations as each list is applied.
    LoadView& locationsView() const { return *m_locationsView; }
    void showLocations(const std::vector<LocationInfo>& locations, const std::optional<QString>& selected);
    // Lines shown again unchanged keep their cards. After a change the focus that stood on a
    // line, or on the line last pressed, goes to the same place in the new cards, or to the
    // neighbour when that line went.
    void setLines(const std::vector<ComposedLine>& lines);
    // busy shows the post running and freezes the party, the location, the texts and the lines.
    void setPostState(bool allowed, bool busy);

Q_SIGNALS:
    void partyTapped();
    void locationChosen(const QString& id);
    void manageLocationsClicked();
    void addLineClicked();
    void lineTapped(int index);
    void lineDeleted(int index);
    void postClicked();

private:
    QString key(const char* suffix) const { return m_look.keyPrefix + QLatin1String(suffix); }
    // Where the focus stood among the line cards, or the line last pressed while the focus is
    // elsewhere: the index and whether it was the delete button.
    std::optional<std::pair<int, bool>> lineFocus() const;
    void focusLine(std::pair<int, bool> place);

    DocumentComposerLook m_look;
    bool m_managesLocations = false;
    bool m_frozen = false;
    std::optional<std::vector<ComposedLine>> m_shownLines;
    std::vector<QWidget*> m_lineCards;
    std::optional<std::pair<int, bool>> m_pressedLine;
    std::vector<QWidget*> m_documentControls;  // what a running post freezes

    FailureBox* m_errorBox;
    TappableCard* m_partyTile;
    QLabel* m_partyTitle;
    QLabel* m_partySubtitle;
    QWidget* m_locationRow;
    QComboBox* m_locations;
    QToolButton* m_manageButton;
    QWidget* m_noLocations;
    QWidget* m_addLocationButton;
    LoadView* m_locationsView;
    QWidget* m_addLine;
    QVBoxLayout* m_cardColumn;
    QLabel* m_linesHeading;
    QWidget* m_noLines;
    QVBoxLayout* m_lineColumn;
    BusyButton* m_postButton;
};

// The posted dialog of a stock document: a check icon on a pale green tile, the title, the
// message ("<keyPrefix>_message") and "OK" ("<keyPrefix>_ok_button"); ends once it has closed,
// by "OK" or otherwise.
QCoro::Task<> showDocumentPosted(QWidget* parent, QString keyPrefix, QString title, QString message);

}  // namespace trovel
