#pragma once
// The two groups of a document header that act on what is typed:
//  - DocPartnerGroup: the staff member and the partner looked up as their
//    boxes are left, the partner's copies (names, address, salesmen with
//    their hidden numbers, tax rate, settlement and currency), its contacts
//    in the contact drop-down and the chosen contact's copies;
//  - DocMoneyGroup: the points payment's caption with the customer's points
//    and their worth in the document's currency.
// Both work on the boxes of a DocHeaderPanel and read through the window's
// DocLookups, so the save's checks find what they looked up.
#include "documents/doc_edit_config.h"
#include "documents/doc_lookups.h"

#include <QHash>
#include <QSqlRecord>
#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace qv {
class PickerRegistry;
}

namespace qv::docs {

class DocHeaderPanel;

class DocPartnerGroup {
public:
    DocPartnerGroup(const DocEditConfig &config, DocHeaderPanel &panel, DocLookups &look)
        : m_config(config), m_panel(panel), m_look(look) {}

    /// `contactChosen` runs when the contact drop-down's text changes, unless
    /// the program fills the header.
    void connectContact(QObject *context, std::function<void()> contactChosen) const;

    /// The staff member's name for the typed number (nothing while the box
    /// is closed); a failed look-up is shown on `parent`.
    void staffLeft(QWidget *parent);
    /// The partner, its copies and contacts for the typed number, each field
    /// taken from the partner falling back to its settings default; the
    /// family's afterLookup sees the row. Throws qv::DbError.
    void lookUpPartner();
    /// The contact drop-down filled with the partner's contacts, each item
    /// keeping its id; a text naming none of them is emptied. Throws qv::DbError.
    void fillContacts();
    /// The chosen contact's copies (emptied for a text naming no contact); a
    /// failure is shown on `parent`.
    void contactChosen(QWidget *parent);
    /// The stored contact of header row `row` in the drop-down (its list
    /// read first when `withList`). Throws qv::DbError.
    void loadContact(const QSqlRecord &row, bool withList);
    /// The id of the item the contact drop-down's text names, or empty.
    QString chosenContactId(const HeaderField &f) const;

    /// A new document's defaults from the settings rows: the partner first
    /// (its look-up fills tax rate, settlement and currency, whose own
    /// defaults, applied after it, win), then every other field with a
    /// default; a staff member or partner set runs `staffLeft` /
    /// `partnerLeft`, a department is looked up (its number to `deptCode`).
    /// Throws qv::DbError.
    void applyDefaults(const qv::DocSettings &settings, QString &deptCode, const std::function<void()> &staffLeft,
                       const std::function<void()> &partnerLeft);
    /// The staff picker: the chosen member's number and name in the boxes.
    void pickStaff(QWidget *parent, qv::PickerRegistry &pickers);
    /// The partner picker: the chosen partner looked up. False without a choice.
    bool pickPartner(QWidget *parent, qv::PickerRegistry &pickers);

    /// The hidden numbers beside the partner's copies, by field.
    QHash<QString, QString> partyCodes;

private:
    void setPartyCopies(const QSqlRecord &row, bool found);
    void clearContactCopies() const;

    const DocEditConfig &m_config;
    DocHeaderPanel &m_panel;
    DocLookups &m_look;
};

class DocMoneyGroup {
public:
    DocMoneyGroup(const DocEditConfig &config, DocHeaderPanel &panel) : m_config(config), m_panel(panel) {}

    /// With member options, `currencyChanged` runs when a currency box
    /// changes (the points' worth is shown in the document's currency).
    void connectCurrency(QObject *context, std::function<void()> currencyChanged) const;
    /// The caption of the points payment with the customer's points and
    /// their worth; false after a failure, the caption left as far as it got.
    /// Does nothing without member options.
    bool showPoints() const;
    /// The points caption as read by the save's checks, when they read it.
    void showPointsRead(const std::optional<MemberPoints> &points) const;
    /// The points caption as declared (an empty document).
    void resetPoints() const;
    /// The points payment shown unless the family bars it now.
    void showPointsField() const;

private:
    const DocEditConfig &m_config;
    DocHeaderPanel &m_panel;
};

} // namespace qv::docs
