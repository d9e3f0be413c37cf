/*
 * Builds the shared body of a stock document screen and keeps its cards, focus and frozen state in
 * step with what the screen passes in. The constructor lays out the parts, wires presses to
 * signals and ends with no party and no lines. The screen hears the signals, changes its document
 * and hands the result back through the setters. setLines rebuilds the cards, with lineFocus
 * before and focusLine after, so the keyboard focus keeps its place. m_pressedLine carries the
 * last line press to the next rebuild, and m_frozen carries a running post to cards built
 * meanwhile.
 */
#include "shared/documents/document_composer.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/ui/app_dialog.h"
#include "core/ui/dialogs.h"
#include "core/ui/load_view.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/button_text.h"
#include "core/widgets/card_frame.h"
#include "core/widgets/centred_scroll_page.h"
#include "core/widgets/drop_down.h"
#include "core/widgets/failure_box.h"
#include "core/widgets/icon_font.h"
#include "core/widgets/icon_label.h"
#include "core/widgets/labelled_field.h"
#include "core/widgets/styled_label.h"
#include "core/widgets/tappable_card.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trovel {

namespace {

QLabel* composerIconTile(const QString& icon, const QColor& color, const QColor& ground, QWidget* parent)
{
    auto* tile = iconLabel(icon, color, 22, parent);
    tile->setFixedSize(42, 42);
    tile->setAlignment(Qt::AlignCenter);
    // QColor::name() gives "#rrggbb" without alpha, so a translucent ground would come out opaque.
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(ground.name()));
    return tile;
}

QToolButton* composerIconButton(const QString& icon, const QColor& color, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(IconFont::icon(icon, color, 22));
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setToolTip(tip);
    // The button has no text, so the tip also serves as the name a screen reader speaks.
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

DocumentComposer::DocumentComposer(const DocumentComposerLook& look, QWidget* header, QWidget* parent)
    : QWidget(parent), m_look(look)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // From here the content widget owns the header; the caller must not delete it.
    header->setParent(content);
    column->addWidget(header);

    m_errorBox = new FailureBox(key("_error_box"), FailureBox::Retry::none,
                                inlineFailureLook(), content);
    m_errorBox->hide();
    column->addWidget(m_errorBox);

    // The party tile.
    m_partyTile = new TappableCard(content);
    m_partyTile->setObjectName(look.partyKey);
    m_partyTitle = styledLabel(QString(), 15, QFont::Bold, AppColors::mainText, m_partyTile);
    m_partyTitle->setObjectName(look.partyKey + QStringLiteral("_title"));
    m_partySubtitle = styledLabel(QString(), 13, QFont::Normal, AppColors::secondaryText, m_partyTile);
    m_partySubtitle->setObjectName(look.partyKey + QStringLiteral("_subtitle"));
    auto* partyTexts = new QVBoxLayout;
    partyTexts->setSpacing(2);
    partyTexts->addWidget(m_partyTitle);
    partyTexts->addWidget(m_partySubtitle);
    auto* partyRow = new QHBoxLayout(m_partyTile);
    partyRow->setContentsMargins(16, 12, 16, 12);
    partyRow->setSpacing(14);
    partyRow->addWidget(composerIconTile(look.partyIcon, AppColors::primary, AppColors::primaryContainer, m_partyTile));
    partyRow->addLayout(partyTexts, 1);
    partyRow->addWidget(iconLabel(QStringLiteral("chevron_right"), AppColors::secondaryText, 22, m_partyTile));
    column->addWidget(m_partyTile);

    // The location and the optional fields.
    auto* card = new CardFrame(content);
    m_cardColumn = new QVBoxLayout(card);
    m_cardColumn->setContentsMargins(18, 16, 18, 18);
    m_cardColumn->setSpacing(12);
    m_locationRow = new QWidget;
    auto* locationColumn = new QVBoxLayout(m_locationRow);
    locationColumn->setContentsMargins(0, 0, 0, 0);
    locationColumn->setSpacing(6);
    auto* locationCaption = new QLabel(QStringLiteral("Receiving warehouse / location"), m_locationRow);
    AppTheme::setKind(locationCaption, Kind::fieldLabel);
    m_locations = new DropDown(m_locationRow);
    m_locations->setObjectName(key("_location_dropdown"));
    m_locations->setAccessibleName(QStringLiteral("Receiving warehouse / location"));
    locationCaption->setBuddy(m_locations);
    m_manageButton = composerIconButton(QStringLiteral("settings"), AppColors::primary,
                                        QStringLiteral("Manage locations"), m_locationRow);
    m_manageButton->setObjectName(key("_manage_locations_button"));
    // Stays hidden until offerLocationManagement is called, like the "Add one" button below.
    m_manageButton->hide();
    auto* pickRow = new QHBoxLayout;
    pickRow->setSpacing(8);
    pickRow->addWidget(m_locations, 1);
    pickRow->addWidget(m_manageButton);
    locationColumn->addWidget(locationCaption);
    locationColumn->addLayout(pickRow);

    // Made even when the look has no prompt, because the "Add one" button inside it is used by
    // offerLocationManagement and the connections below in either case.
    m_noLocations = new QWidget;
    m_noLocations->hide();
    auto* promptRow = new QHBoxLayout(m_noLocations);
    promptRow->setContentsMargins(0, 0, 0, 0);
    auto* prompt = styledLabel(look.noLocationsPrompt, 14, QFont::Normal, AppColors::secondaryText, m_noLocations);
    prompt->setObjectName(key("_no_locations_prompt"));
    auto* addLocation = new QPushButton(QStringLiteral("Add one"), m_noLocations);
    addLocation->setObjectName(key("_add_location_button"));
    AppTheme::setKind(addLocation, Kind::text);
    addLocation->hide();
    m_addLocationButton = addLocation;
    promptRow->addWidget(prompt, 1);
    promptRow->addWidget(addLocation);
    LoadViewParts locationParts;
    locationParts.failureKey = key("_locations_error");
    locationParts.content = m_locationRow;
    // Without a prompt, an empty list keeps its empty drop-down.
    locationParts.empty = look.noLocationsPrompt.isEmpty() ? nullptr : m_noLocations;
    locationParts.failureLook.centred = false;
    locationParts.failureMargins = QMargins();
    m_locationsView = new LoadView(this, locationParts, card);
    if (locationParts.empty)
        m_locationsView->setHasContent([this] { return m_locations->count() > 0; });
    else
        m_noLocations->setParent(card);  // never shown: the empty drop-down says it
    m_cardColumn->addWidget(m_locationsView);
    column->addWidget(card);

    // The lines.
    m_linesHeading = styledLabel(QString(), 16, QFont::Bold, AppColors::mainText, content);
    m_linesHeading->setObjectName(key("_lines_heading"));
    auto* addLine = new QPushButton(IconFont::icon(QStringLiteral("add"), AppColors::primary, 18),
                                    QStringLiteral("Add Product Line"), content);
    addLine->setObjectName(key("_add_line_button"));
    AppTheme::setKind(addLine, Kind::outlined);
    m_addLine = addLine;
    auto* headingRow = new QHBoxLayout;
    headingRow->addWidget(m_linesHeading, 1);
    headingRow->addWidget(addLine);
    column->addLayout(headingRow);

    m_noLines = new CardFrame(content);
    m_noLines->setObjectName(key("_no_lines"));
    auto* noLinesRow = new QHBoxLayout(m_noLines);
    noLinesRow->setContentsMargins(18, 18, 18, 18);
    noLinesRow->setSpacing(10);
    if (!look.emptyLinesIcon.isEmpty())
        noLinesRow->addWidget(iconLabel(look.emptyLinesIcon, AppColors::secondaryText, 22, m_noLines));
    noLinesRow->addWidget(
        styledLabel(QStringLiteral("No lines added yet."), 14, QFont::Normal, AppColors::secondaryText, m_noLines), 1);
    column->addWidget(m_noLines);
    // An empty slot between the "no lines" card and the post button; setLines adds the line cards
    // here.
    m_lineColumn = new QVBoxLayout;
    m_lineColumn->setSpacing(10);
    column->addLayout(m_lineColumn);

    m_postButton = new BusyButton(literalButtonText(look.postLabel), Kind::filled, content);
    m_postButton->setObjectName(key("_post_button"));
    m_postButton->setMinimumHeight(48);
    column->addWidget(m_postButton);
    column->addStretch(1);

    auto* scroll = new CentredScrollPage(content, 960, nullptr, ColumnPlace::top);
    scroll->setObjectName(key("_scroll"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // Only a line's own press leads the focus back to the lines.
    connect(m_partyTile, &TappableCard::tapped, this, [this] { m_pressedLine.reset(); });
    connect(addLine, &QPushButton::clicked, this, [this] { m_pressedLine.reset(); });
    // Connected after the resets above because Qt calls slots in the order of connection. A screen
    // that calls setLines straight from partyTapped then no longer finds an old line press.
    connect(m_partyTile, &TappableCard::tapped, this, &DocumentComposer::partyTapped);
    // activated comes only from a choice by the person, not from setCurrentIndex, so showing a
    // selection never reports it back as a new one.
    connect(m_locations, &QComboBox::activated, this, [this](int index) {
        Q_EMIT locationChosen(m_locations->itemData(index).toString());
    });
    connect(m_manageButton, &QToolButton::clicked, this, &DocumentComposer::manageLocationsClicked);
    connect(addLocation, &QPushButton::clicked, this, &DocumentComposer::manageLocationsClicked);
    connect(addLine, &QPushButton::clicked, this, &DocumentComposer::addLineClicked);
    connect(m_postButton, &QPushButton::clicked, this, &DocumentComposer::postClicked);

    // The post button is left out, since setPostState gives it a rule of its own. Text fields join
    // the list later through addTextField.
    m_documentControls = {m_partyTile, m_locations, m_manageButton, addLocation, addLine};
    setParty(std::nullopt);
    // m_shownLines holds no value yet, so even an empty list counts as a change here. That is what
    // writes the "(0)" heading and shows the "no lines" card.
    setLines({});
}

// Fields appear under the location in the order of the calls. The parameter hides the key()
// method, so the object name is used exactly as given, without the prefix. The returned edit
// belongs to the field in the card.
QLineEdit* DocumentComposer::addTextField(const QString& label, const QString& key, const QString& icon)
{
    auto* field = new LabelledField(label, icon, m_cardColumn->parentWidget());
    field->edit()->setObjectName(key);
    field->edit()->setAccessibleName(label);
    m_cardColumn->addWidget(field);
    // Without this the text could still be edited while a post runs.
    m_documentControls.push_back(field->edit());
    return field->edit();
}

void DocumentComposer::offerLocationManagement()
{
    m_managesLocations = true;
    m_manageButton->show();
    // The button's parent may still be hidden; the button then appears together with the prompt.
    m_addLocationButton->show();
}

void DocumentComposer::setError(const std::optional<QString>& text)
{
    m_errorBox->setMessage(text.value_or(QString()));
    // Visibility follows whether a text was given, not its length: an empty string still shows the
    // box, and only nullopt hides it.
    m_errorBox->setVisible(text.has_value());
}

void DocumentComposer::setParty(const std::optional<ComposedLine>& party)
{
    m_partyTitle->setText(party ? party->title : m_look.partyEmptyTitle);
    m_partySubtitle->setText(party ? party->subtitle : m_look.partyEmptySubtitle);
    // Set from the label, so the spoken name matches the title shown, whether it is the party's or
    // the empty one.
    m_partyTile->setAccessibleName(m_partyTitle->text());
}

void DocumentComposer::showLocations(const std::vector<LocationInfo>& locations,
                                     const std::optional<QString>& selected)
{
    // Clearing and refilling moves the current index several times; none of those steps should
    // reach a listener.
    const QSignalBlocker quiet(m_locations);
    m_locations->clear();
    for (const LocationInfo& location : locations)
        m_locations->addItem(location.name, location.id);
    // Needed even with nothing selected, because a drop-down picks its first entry when filled
    // from empty. An id that is not in the list makes findData return -1, which also leaves
    // nothing selected.
    m_locations->setCurrentIndex(selected ? m_locations->findData(*selected) : -1);
}

std::optional<std::pair<int, bool>> DocumentComposer::lineFocus() const
{
    QWidget* focused = QApplication::focusWidget();
    for (std::size_t i = 0; i < m_lineCards.size(); ++i) {
        QWidget* card = m_lineCards[i];
        // The card itself holding the focus gives false; a widget inside it, such as the delete
        // button, gives true.
        if (focused && (focused == card || card->isAncestorOf(focused)))
            return std::pair(int(i), focused != card);
    }
    // The focus is at work elsewhere in this composer, in a text field for instance, and must not
    // be pulled away to a line.
    if (focused && isAncestorOf(focused))
        return std::nullopt;
    // The focus is outside the composer or nowhere, as when a dialog opened by the press has it,
    // so the remembered press decides. This is nullopt when no line was pressed.
    return m_pressedLine;
}

void DocumentComposer::focusLine(std::pair<int, bool> place)
{
    if (m_lineCards.empty()) {
        // With the last line gone, the add button is the nearest place left.
        m_addLine->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Of three lines, deleting index 2 leaves two cards, and min(2, 1) picks the new last one.
    // Deleting index 0 keeps 0, which is now the line that followed.
    QWidget* card = m_lineCards[std::size_t(std::min(place.first, int(m_lineCards.size()) - 1))];
    // The delete button is the only QToolButton in a card; a second one would make this lookup
    // ambiguous.
    QWidget* target = place.second ? card->findChild<QToolButton*>() : card;
    target->setFocus(Qt::OtherFocusReason);
}

void DocumentComposer::setLines(const std::vector<ComposedLine>& lines)
{
    if (lines == m_shownLines)
        return;
    // Must be read before the old cards are taken down, since removing a focused widget loses its
    // focus.
    const std::optional<std::pair<int, bool>> focus = lineFocus();
    // A press counts for one rebuild only; kept longer, it could draw the focus to a line at some
    // later, unrelated change.
    m_pressedLine.reset();
    m_shownLines = lines;
    for (QWidget* card : m_lineCards) {
        // Out of the tree at once; deleted once the click that may have led here is done.
        card->hide();
        card->setParent(nullptr);
        card->deleteLater();
    }
    m_lineCards.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Copied for the lambdas below. The index stays right for the card's whole life because a
        // change to the lines replaces all cards.
        const int index = int(i);
        auto* card = new TappableCard(m_noLines->parentWidget());
        card->setObjectName(key("_line_card_") + QString::number(index));
        card->setAccessibleName(lines[i].title);
        auto* title = styledLabel(lines[i].title, 15, QFont::Bold, AppColors::mainText, card);
        title->setObjectName(key("_line_title"));
        auto* subtitle = styledLabel(lines[i].subtitle, 13, QFont::Normal, AppColors::secondaryText, card);
        subtitle->setObjectName(key("_line_subtitle"));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        QToolButton* remove = composerIconButton(QStringLiteral("delete_outline"), AppColors::error,
                                                 QStringLiteral("Remove line"), card);
        remove->setObjectName(key("_line_delete_") + QString::number(index));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(14, 10, 10, 10);
        row->setSpacing(12);
        row->addWidget(composerIconTile(QStringLiteral("inventory_2"), AppColors::primary, AppColors::primaryContainer,
                                        card));
        row->addLayout(texts, 1);
        row->addWidget(remove);
        connect(card, &TappableCard::tapped, this, [this, index] {
            // Stored before the signal, as the screen may call setLines while the signal is still
            // being handled. That call also retires this card, which is why its deletion is
            // deferred.
            m_pressedLine = std::pair(index, false);
            Q_EMIT lineTapped(index);
        });
        connect(remove, &QToolButton::clicked, this, [this, index] {
            m_pressedLine = std::pair(index, true);
            Q_EMIT lineDeleted(index);
        });
        // setPostState reaches only cards that exist when it is called, so one built during a post
        // has to take over the frozen state here.
        card->setEnabled(!m_frozen);
        m_lineColumn->addWidget(card);
        m_lineCards.push_back(card);
    }
    m_linesHeading->setText(m_look.linesHeading + QStringLiteral(" (") + QString::number(lines.size()) +
                            QStringLiteral(")"));
    m_noLines->setVisible(lines.empty());
    // Done last, when the new cards exist and are enabled or disabled as they will stay; a
    // disabled widget cannot take the focus.
    if (focus)
        focusLine(*focus);
}

void DocumentComposer::setPostState(bool allowed, bool busy)
{
    m_postButton->setBusy(busy);
    // Being busy wins: allowed true with busy true still leaves the button disabled, which keeps a
    // second post from being started by a click.
    m_postButton->setEnabled(allowed && !busy);
    m_frozen = busy;
    for (QWidget* control : m_documentControls)
        control->setEnabled(!busy);
    // Disabling a card also disables its delete button, since Qt passes the disabled state on to
    // children.
    for (QWidget* card : m_lineCards)
        card->setEnabled(!busy);
}

// The strings are taken by value so that they live in the coroutine while it waits. The parent is
// only a pointer and must stay valid until the dialog has been made.
QCoro::Task<> showDocumentPosted(QWidget* parent, QString keyPrefix, QString title, QString message)
{
    auto* dialog = new AppDialog(parent, title);
    dialog->setObjectName(keyPrefix + QStringLiteral("_dialog"));
    auto* icon = composerIconTile(QStringLiteral("check_circle"), AppColors::success, AppColors::successLight, dialog);
    auto* text = styledLabel(message, 14, QFont::Normal, AppColors::mainText, dialog);
    text->setObjectName(keyPrefix + QStringLiteral("_message"));
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    dialog->content()->addLayout(row);
    QPushButton* ok = dialog->addButton(QStringLiteral("OK"), Kind::filled);
    ok->setObjectName(keyPrefix + QStringLiteral("_ok_button"));
    // Connected before the wait below, which resumes only after the dialog has closed.
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    co_await showDialog(dialog);
}

}  // namespace trovel
