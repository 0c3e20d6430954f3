/*
 * Reacts to what is typed or picked in a document header: a partner number brings its copies,
 * balance, contacts and defaults, a chosen contact brings its own copies, and the points caption
 * is worked out from partner and currency. Boxes are found through the configured field kinds and
 * written through the panel. The panel's shared `loading` flag is raised around fills by the
 * program, so that the change handlers connected here stay silent. Look-ups read the number from
 * its box, so the box has to be set before they run.
 */
#include "documents/doc_header_groups.h"

#include "documents/doc_draft.h"
#include "documents/doc_header_panel.h"
#include "documents/doc_member.h"
#include "documents/doc_pickers.h"
#include "platform/core/messages.h"
#include "shell/handler_guard.h"
#include "platform/db/db.h"
#include "shell/cur_sz.h"
#include "shell/login_context.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace qv::docs {

// --- the partner and its contacts -------------------------------------------------

void DocPartnerGroup::connectContact(QObject *context, std::function<void()> contactChosen) const
{
    // The handler keeps `this`, so the group has to live as long as `context`, whose destruction
    // ends the connection.
    if (const HeaderField *contact = fieldOfKind(m_config.fields, FieldKind::Contact))
        QObject::connect(m_panel.combo(contact->name), &QComboBox::currentTextChanged, context,
                         [this, contactChosen] {
                             if (!m_panel.loading)
                                 contactChosen();
                         });
}

void DocPartnerGroup::staffLeft(QWidget *parent)
{
    const HeaderField *staff = fieldOfKind(m_config.fields, FieldKind::Staff);
    const HeaderField *name = fieldOfKind(m_config.fields, FieldKind::StaffName);
    if (!staff || !name)
        return;
    QLineEdit *box = m_panel.edit(staff->name);
    if (!box->isEnabled() || box->isReadOnly())
        return;
    // An emptied number empties the name as well, without a query, so no name is left standing
    // beside a blank number.
    if (box->text().trimmed().isEmpty()) {
        m_panel.setText(*name, QString());
        return;
    }
    // When the read fails, setText isn't reached and the name box keeps its former text.
    try {
        m_panel.setText(*name, m_look.lookUpStaff(qv::conn(), box->text().trimmed()).name);
    } catch (const qv::DbError &e) {
        qv::reportUncaught(e, parent); // not caught here: the error display
    }
}

// Writes each copy from the partner's row, or empties it when no partner was found, so nothing of
// an earlier partner stays behind. The hidden numbers in `partyCodes` follow the same rule.
void DocPartnerGroup::setPartyCopies(const QSqlRecord &row, bool found)
{
    for (const HeaderField &f : m_config.fields) {
        if (f.kind != FieldKind::PartyCopy)
            continue;
        // The row here is the partner's own, hence `source`; a stored header row fills the same
        // box by `column`. The invalid QVariant of a missing partner is shown as blank, not as 0.
        const QVariant v = found ? row.value(f.source) : QVariant();
        m_panel.setText(f, f.numeric ? shownNumber(v, cur_sz.common) : v.toString());
        if (!f.codeColumn.isEmpty())
            partyCodes.insert(f.name, found ? row.value(f.codeColumn).toString() : QString());
    }
}

void DocPartnerGroup::clearContactCopies() const
{
    for (const HeaderField &f : m_config.fields)
        if (f.kind == FieldKind::ContactCopy)
            m_panel.setText(f, QString());
}

// Fills the header in stages: copies and balance, then contacts, then the fields taken from the
// partner. fillContacts lowers `loading` itself when it drops a text, so the flag is raised anew
// for the stage after it.
void DocPartnerGroup::lookUpPartner()
{
    const HeaderField *partner = fieldOfKind(m_config.fields, FieldKind::Party);
    const QString code = m_panel.text(*partner);
    QSqlRecord row;
    bool found = false;
    // An empty number skips the look-up and takes the not-found path, which empties the copies,
    // the balance and the contacts.
    if (!code.isEmpty()) {
        const PartnerLookup &looked = m_look.lookUpPartner(qv::conn(), m_config.party, code);
        found = looked.found;
        row = looked.row;
        if (found && m_config.party.afterLookup)
            m_config.party.afterLookup(row);
    }
    const qv::DocSettings &settings = m_look.settingsOf(qv::conn(), m_config);
    m_panel.loading = true;
    setPartyCopies(row, found);
    for (const HeaderField &f : m_config.fields)
        if (f.kind == FieldKind::Balance)
            m_panel.setText(f, found ? memberBalanceText(qv::conn(), qv::currentLogin(), code) : QString());
    m_panel.loading = false;
    if (found) {
        fillContacts();
    } else if (const HeaderField *c = fieldOfKind(m_config.fields, FieldKind::Contact)) {
        m_panel.loading = true;
        m_panel.combo(c->name)->clear();
        m_panel.combo(c->name)->setEditText(QString());
        clearContactCopies();
        m_panel.loading = false;
    }
    m_panel.loading = true;
    // The partner's value comes first and the settings default second. An unknown partner
    // therefore shows the defaults, and where there is no default either, the box is emptied
    // rather than keeping the former partner's value.
    for (const HeaderField &f : m_config.fields) {
        if (!f.fromSupplier)
            continue;
        QString v;
        if (found && !row.value(f.column).isNull())
            v = f.numeric ? shownNumber(row.value(f.column), cur_sz.common) : row.value(f.column).toString();
        if (v.isEmpty())
            v = settings.value(f.item);
        m_panel.setText(f, v);
    }
    m_panel.loading = false;
}

void DocPartnerGroup::fillContacts()
{
    const HeaderField *c = fieldOfKind(m_config.fields, FieldKind::Contact);
    const HeaderField *partner = fieldOfKind(m_config.fields, FieldKind::Party);
    if (!c || !partner)
        return;
    // Contacts are read for the number now in the partner's box, not for the partner last looked
    // up.
    const QList<DocLookups::Contact> contacts = m_look.readContacts(qv::conn(), m_panel.text(*partner));
    QStringList items;
    for (const DocLookups::Contact &contact : contacts)
        items << contact.text;
    // setItems blocks the box's signals and puts the typed text back, so refilling the list runs
    // no change handler.
    m_panel.setItems(*c, items);
    // each item keeps its contact's id: the text is only what the operator reads
    QComboBox *box = m_panel.combo(c->name);
    for (int i = 0; i < contacts.size(); ++i)
        box->setItemData(i, contacts.at(i).id);
    // The text kept may belong to the former partner. When the new items don't hold it, it goes
    // together with the copies it brought; `loading` keeps that change from being taken for the
    // operator's choice.
    if (!box->currentText().isEmpty() && !items.contains(box->currentText(), Qt::CaseInsensitive)) {
        m_panel.loading = true;
        box->setEditText(QString());
        clearContactCopies();
        m_panel.loading = false;
    }
}

// Ends in one of three ways: a text naming no item empties the copies, an item with a usable id
// fills them, and an item without one gives a message and leaves the copies alone.
void DocPartnerGroup::contactChosen(QWidget *parent)
{
    const HeaderField *c = fieldOfKind(m_config.fields, FieldKind::Contact);
    if (!c)
        return;
    QComboBox *box = m_panel.combo(c->name);
    const QString text = box->currentText();
    // an item is found whatever the letter case typed, as the save finds it
    const int item = box->findText(text, Qt::MatchFixedString);
    if (item < 0) {
        clearContactCopies();
        return;
    }
    // the id the item keeps, else the one its text ends with
    const QVariant kept = box->itemData(item);
    std::optional<qlonglong> id;
    // An item without data gives an invalid QVariant, and its text is taken apart instead. Data
    // that is no number leaves `id` unset and ends at the message below.
    if (!kept.isValid()) {
        id = contactIdOfText(text);
    } else {
        bool ok = false;
        const qlonglong v = kept.toLongLong(&ok);
        if (ok)
            id = v;
    }
    if (!id) {
        qv::showInfo(QStringLiteral("分解联系人编号时出现错误!"), parent);
        return;
    }
    try {
        // An id without a row empties the copies, so they never show a contact other than the one
        // named.
        const std::optional<QSqlRecord> row = contactRow(qv::conn(), *id);
        for (const HeaderField &f : m_config.fields)
            if (f.kind == FieldKind::ContactCopy)
                m_panel.setText(f, row ? row->value(f.source).toString() : QString());
    } catch (const qv::DbError &e) {
        qv::reportUncaught(e, parent); // not caught here: the error display
    }
}

// With a contact field present, this returns with `loading` raised; the caller has to lower it
// once its own filling is done, or the change handlers stay mute.
void DocPartnerGroup::loadContact(const QSqlRecord &row, bool withList)
{
    const HeaderField *c = fieldOfKind(m_config.fields, FieldKind::Contact);
    if (!c)
        return;
    QComboBox *box = m_panel.combo(c->name);
    box->clear();
    m_panel.loading = false;
    if (withList)
        fillContacts();
    m_panel.loading = true;
    const QString name = row.value(c->column).toString();
    // A name ABC with number 17 is shown as ABC[17]. An empty name gives an empty box, so a bare
    // [17] never appears, and the copies below are emptied with it.
    box->setEditText(name.isEmpty() ? QString()
                                    : name + QLatin1Char('[') + row.value(c->codeColumn).toString() + QLatin1Char(']'));
    for (const HeaderField &f : m_config.fields)
        if (f.kind == FieldKind::ContactCopy)
            m_panel.setText(f, name.isEmpty() ? QString() : row.value(f.column).toString());
}

// Only an item of the list can give an id: a stored text loaded without its list matches no item,
// and the result is empty.
QString DocPartnerGroup::chosenContactId(const HeaderField &f) const
{
    const QComboBox *box = m_panel.combo(f.name);
    if (const int item = box->findText(box->currentText(), Qt::MatchFixedString);
        item >= 0 && box->itemData(item).isValid())
        return box->itemData(item).toString();
    return {};
}

void DocPartnerGroup::applyDefaults(const qv::DocSettings &settings, QString &deptCode,
                                    const std::function<void()> &staffLeft, const std::function<void()> &partnerLeft)
{
    // Holds pointers into the configured fields. With fields declared in the order hsl, X, wldw it
    // becomes wldw, hsl, X: the four named items lead in their fixed order, the rest follow as
    // declared, and the contains() test keeps a field from being applied twice.
    QList<const HeaderField *> order;
    for (const QString &item :
         {QStringLiteral("wldw"), QStringLiteral("hsl"), QStringLiteral("jzfs"), QStringLiteral("bbmc")})
        for (const HeaderField &f : m_config.fields)
            if (f.item == item)
                order << &f;
    for (const HeaderField &f : m_config.fields)
        if (!f.item.isEmpty() && !order.contains(&f))
            order << &f;
    for (const HeaderField *f : order) {
        const QString value = settings.value(f->item);
        if (value.isEmpty())
            continue;
        // Only the kinds named here take a default; a settings value for another kind is passed
        // over.
        switch (f->kind) {
        case FieldKind::Staff:
            m_panel.setText(*f, value);
            staffLeft();
            break;
        case FieldKind::Party:
            // The number goes into its box before the callback runs, because lookUpPartner reads
            // it from there.
            m_panel.setText(*f, value);
            partnerLeft();
            break;
        case FieldKind::Rate:
        case FieldKind::Register:
            m_panel.setText(*f, value);
            break;
        case FieldKind::Department:
            // An unknown department number leaves both the box and `deptCode` as they were.
            if (const auto department = lookUpDepartment(qv::conn(), value)) {
                deptCode = department->first;
                m_panel.setText(*f, department->second);
            }
            break;
        default:
            break;
        }
    }
}

void DocPartnerGroup::pickStaff(QWidget *parent, qv::PickerRegistry &pickers)
{
    const HeaderField *staff = fieldOfKind(m_config.fields, FieldKind::Staff);
    const HeaderField *name = fieldOfKind(m_config.fields, FieldKind::StaffName);
    if (!staff)
        return;
    // The qualifier is needed: inside the class a plain pickStaff would name this method. The name
    // comes with the chosen record, so no look-up follows.
    if (const std::optional<Tsp_ry> chosen = qv::docs::pickStaff(parent, &pickers)) {
        m_panel.setText(*staff, chosen->rybh);
        if (name)
            m_panel.setText(*name, chosen->ryxm);
    }
}

bool DocPartnerGroup::pickPartner(QWidget *parent, qv::PickerRegistry &pickers)
{
    const HeaderField *partner = fieldOfKind(m_config.fields, FieldKind::Party);
    if (!partner)
        return false;
    const std::optional<Twldw> chosen = qv::docs::pickPartner(parent, &pickers);
    if (!chosen)
        return false;
    // lookUpPartner reads the number from the box, so it is set first; a database error passes on
    // to the caller.
    m_panel.setText(*partner, chosen->wldwbh);
    lookUpPartner();
    return true;
}

// --- the money group: points ------------------------------------------------------------

void DocMoneyGroup::connectCurrency(QObject *context, std::function<void()> currencyChanged) const
{
    // Without member options showPoints has nothing to work out, so no currency box is watched.
    if (!m_config.member.on)
        return;
    for (const HeaderField &f : m_config.fields)
        if (f.currency)
            if (QComboBox *box = m_panel.combo(f.name))
                QObject::connect(box, &QComboBox::currentTextChanged, context, [this, currencyChanged] {
                    if (!m_panel.loading)
                        currencyChanged();
                });
}

// True means that nothing failed, which includes having no points to show.
bool DocMoneyGroup::showPoints() const
{
    const HeaderField *points = pointsPaymentField(m_config.fields);
    if (!m_config.member.on || !points)
        return true;
    QLabel *label = m_panel.caption(points->name);
    // The plain caption goes in before the read, so a failure leaves it standing rather than an
    // earlier customer's points.
    label->setText(points->caption);
    const HeaderField *party = fieldOfKind(m_config.fields, FieldKind::Party);
    QString currency;
    // With more than one currency field, the last one declared decides.
    for (const HeaderField &f : m_config.fields)
        if (f.currency)
            currency = m_panel.text(f);
    try {
        const MemberPoints shown = memberPoints(qv::conn(), qv::currentLogin(), points->caption,
                                                party ? m_panel.text(*party) : QString(), currency);
        label->setText(shown.caption);
        return true;
    } catch (const std::exception &) {
        // Nothing is reported here; the caller learns of the failure only through the result.
        return false;
    }
}

// Takes points already read, which saves a second query for the same caption.
void DocMoneyGroup::showPointsRead(const std::optional<MemberPoints> &read) const
{
    if (const HeaderField *points = pointsPaymentField(m_config.fields); points && read)
        m_panel.caption(points->name)->setText(read->caption);
}

void DocMoneyGroup::resetPoints() const
{
    if (const HeaderField *points = pointsPaymentField(m_config.fields))
        m_panel.caption(points->name)->setText(points->caption);
}

void DocMoneyGroup::showPointsField() const
{
    if (const HeaderField *points = pointsPaymentField(m_config.fields)) {
        // `pointsBarred` is optional and asked anew at each call, so a changed answer shows the
        // next time this runs.
        const bool barred = m_config.member.pointsBarred && m_config.member.pointsBarred();
        m_panel.caption(points->name)->setVisible(!barred);
        m_panel.box(points->name)->setVisible(!barred);
    }
}

} // namespace qv::docs
