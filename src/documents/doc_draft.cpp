/*
 * Takes a document's draft from typed text to a stored record. saveDraft sums the lines, lets
 * checkDocument run a Checker over the draft, builds the columns with recordOf and calls
 * saveDocument, or else calls the family's own writeDocument. The checks also rewrite the draft
 * (rounded amounts, the staff name, the partner's copies, cleared payment boxes), so recordOf has
 * to come after them. Both share one DocLookups: the partner row read for a check is the one
 * recordOf copies from. Inside Checker a refusal is thrown; checkDocument turns it into a return
 * value.
 */
#include "documents/doc_draft.h"

#include "platform/core/format.h"
#include "platform/db/db.h"
#include "shell/login_context.h"
#include "shell/sp_tssx_defs.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>

#include <stdexcept>

namespace qv::docs {

namespace {

// Spaces count as a value here, unlike in isBlank: a required attribute holding " " passes
// checkLineRows.
bool isEmptyValue(const QVariant &v)
{
    return v.isNull() || !v.isValid() || v.toString().isEmpty();
}
// Trims first, so a goods number or unit made of spaces is refused like an empty one.
bool isBlank(const QVariant &v)
{
    return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty();
}

// A null stays an empty text instead of becoming a formatted 0, so "not known" and "zero" remain
// different in the draft.
QString numberText(const QVariant &v, const QString &mask)
{
    if (v.isNull() || !v.isValid())
        return {};
    return qv::formatFloat(mask, v.toDouble());
}

/// The contact's id: the number the window keeps beside the contact's text,
/// else the one ending the text "name[id]" (a name may hold brackets of its
/// own); nullopt when there is none.
std::optional<qlonglong> contactId(const DocDraft &draft, const HeaderField &f)
{
    // The kept id wins over the text. If it is there but is not a number, the result is none: the
    // text is not tried as a second choice.
    const QString kept = draft.codes.value(f.name);
    if (kept.isEmpty())
        return contactIdOfText(draft.value(f.name));
    bool ok = false;
    const qlonglong id = kept.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

/// The contact's name: its text "name[id]" less the id.
QString contactName(const QString &text, qlonglong id)
{
    // Only exactly this ending is cut: with id 12, "Li[a][12]" gives "Li[a]", and a text that does
    // not end in "[12]" comes back whole.
    const QString suffix = QLatin1Char('[') + QString::number(id) + QLatin1Char(']');
    return text.endsWith(suffix) ? text.chopped(suffix.size()) : text;
}

/// The checks of one draft: the declaration, the draft and what is known.
class Checker {
public:
    Checker(QSqlDatabase db, const qv::LoginContext &login, const DocEditConfig &config, DocDraft &draft, double total,
            const DocAnswerer &answer, DocLookups &lookups)
        : m_db(db), m_login(login), m_sz(login.settings), c(config), m_draft(draft), m_total(total), m_answer(answer),
          m_look(lookups)
    {
        // required() and paymentShown() use m_look.settings without testing it, so it must be
        // filled before run(). It stays in the caller's look-ups, and a caller that passes the
        // same ones again saves this read.
        if (!m_look.settings)
            m_look.settings = qv::DocSettings::load(m_db, c.kind.settingsPrefix, c.lines.defaultPriceSource);
    }

    // Runs the checks in a fixed order; the first that fails throws its refusal, so returning at
    // all means the draft passed. The order matters where a check uses what an earlier one wrote:
    // the payment group is settled before points() and storedValue() read it, and partner() sets
    // the balance that storedValue() compares. Move a step only after checking which draft fields
    // it reads and writes.
    std::optional<qv::Refusal> run()
    {
        anyLine();
        if (c.readOnlyHeader) {
            // nobody can change the header here: it is checked when its own
            // window saves it, and a partner, handler or payment register
            // entry gone since must not stop the lines from being saved
            own(DocCheck::At::AfterRequired);
            lines();
            questions();
            return std::nullopt;
        }
        requiredFields();
        own(DocCheck::At::AfterRequired);
        staff();
        // Amounts outside the payment group are handled here. Those in the group wait for
        // paymentGroup(), which needs its own order, and a typed total waits for typedTotal().
        for (const HeaderField &f : c.fields)
            if (f.kind == FieldKind::Money && !inPayment(f) && f.money != MoneyRule::Total && checked(f))
                money(f);
        paymentGroup();
        warehouses();
        partner();
        contact();
        rates();
        lists();
        typedTotal();
        lines();
        periods();
        positiveNumbers();
        notAboveTotal();
        if (c.member.on) {
            points();
            storedValue();
        }
        questions();
        return std::nullopt;
    }

private:
    // --- the draft ---------------------------------------------------------------
    QString text(const HeaderField &f) const { return m_draft.value(f.name); }
    bool shown(const HeaderField &f) const { return draftShows(c, m_draft, f); }
    /// Whether the save checks `f`. A field its family declares read-only
    /// was checked when the document was first saved, and the save of a
    /// stored document never writes it (recordOf): it is not checked again,
    /// so a register entry renamed or stopped since never blocks the save.
    bool checked(const HeaderField &f) const { return !(f.readOnly && m_draft.mode == EditMode::Update); }
    /// The family's own checks at `at`.
    void own(DocCheck::At at)
    {
        // The first refusal is thrown at once, so later checks registered for the same point do
        // not run.
        for (const DocCheck &check : c.checks)
            if (check.at == at && check.run)
                if (std::optional<qv::Refusal> r = check.run(m_db, m_draft, m_answer))
                    throw *r;
    }
    void set(const HeaderField &f, const QString &v) { m_draft.values.insert(f.name, v); }
    const HeaderField *byKind(FieldKind kind) const { return fieldOfKind(c.fields, kind); }
    const HeaderField *byColumn(const QString &column) const { return fieldOfColumn(c.fields, column); }
    [[noreturn]] void refuse(const QString &message, const QString &field = {}, int line = -1) const
    {
        throw qv::Refusal(message, field, line);
    }
    // A refusal with an empty text means "not confirmed". It is raised when the operator says no
    // and also when there is no answerer, so a caller without one cannot save a draft that raises
    // a question.
    void ask(const QString &key, const QString &question)
    {
        if (!m_answer || !m_answer({key, question}))
            throw qv::Refusal(QString());
    }

    // --- what the window shows --------------------------------------------------------
    static bool inPayment(const HeaderField &f) { return f.row == 0; }
    // A field without a settings item can be required by its declaration alone; the settings are
    // consulted only when item names something.
    bool required(const HeaderField &f) const
    {
        return f.alwaysRequired || (!f.item.isEmpty() && m_look.settings->required(f.item));
    }
    // The payment setting counts only for a family that declares at least one field in the payment
    // group. Without one the answer is false, whatever the setting says.
    bool paymentShown() const
    {
        for (const HeaderField &f : c.fields)
            if (inPayment(f))
                return m_look.settings->paymentOn();
        return false;
    }
    const HeaderField *pointsField() const { return pointsPaymentField(c.fields); }
    /// The points payment is in use: not barred, and its group shown.
    bool pointsShown(const HeaderField &f) const
    {
        // A family that gives no pointsBarred function never bars points.
        const bool barred = c.member.pointsBarred && c.member.pointsBarred();
        return !barred && (!inPayment(f) || paymentShown());
    }
    // Rounded by the amount mask, so that the sums due are reduced by the same figure that
    // typedAmount wrote into the box. A family without a points payment gives 0.
    double pointsPaid() const
    {
        const HeaderField *p = pointsField();
        return p ? qv::roundByMask(qv::parseNumber(text(*p)), m_sz.je) : 0.0;
    }

    /// A register name is one of the field's list (or of its register).
    QString listRefusal(const HeaderField &f) const
    {
        const QString t = text(f);
        // A list held in the look-ups decides alone: neither the field's fixed choices nor its
        // register table is asked after it.
        const auto list = m_look.lists.constFind(f.name);
        if (list != m_look.lists.cend())
            return checkListItem(t, *list, f.caption);
        if (t.isEmpty())
            return {};
        if (!f.items.isEmpty()) // fixed choices, no register table
            return f.freeText ? QString() : checkListItem(t, f.items, f.caption);
        const QVariant known = qv::scalar(m_db,
                                          QStringLiteral("select 1 from %1 where %2 = :n limit 1")
                                              .arg(qv::quoteIdent(f.table), qv::quoteIdent(f.tableColumn)),
                                          {{"n", t}});
        // The text is not empty here, so the empty list makes checkListItem refuse it with its
        // usual message.
        return known.isValid() ? QString() : checkListItem(t, {}, f.caption);
    }

    // --- the checks, in their order -------------------------------------------------------
    void requiredFields()
    {
        // The outer loop goes by kind, so with several boxes empty the staff member is reported
        // first and plain text fields last, in whatever order the family declares them. Kinds
        // missing from this list, such as Money, have their empty boxes judged by their own
        // checks.
        for (FieldKind kind : {FieldKind::Staff, FieldKind::Department, FieldKind::Party, FieldKind::Contact,
                               FieldKind::Rate, FieldKind::Register, FieldKind::Text}) {
            for (const HeaderField &f : c.fields) {
                if (f.kind != kind || f.alwaysRequired || inPayment(f) || !required(f) || !shown(f) || !checked(f))
                    continue;
                // With bbmc other than 1, lists() clears the currency, so demanding one here would
                // block the save over a value that is thrown away.
                if (f.currency && m_sz.bbmc != 1)
                    continue;
                if (text(f).isEmpty())
                    refuse(f.caption + QStringLiteral("不能为空!"), f.name);
            }
        }
    }

    /// The staff member: known and not stopped; the name box follows.
    void staff()
    {
        const HeaderField *staff = byKind(FieldKind::Staff);
        if (!staff || !checked(*staff))
            return;
        const HeaderField *name = byKind(FieldKind::StaffName);
        const QString code = text(*staff);
        // An empty staff number is no refusal at this point. The name is cleared with it, so that
        // the name of an earlier choice is not saved without its number.
        if (code.isEmpty()) {
            if (name)
                set(*name, QString());
            return;
        }
        // The kept look-up is used again only while it belongs to the same number, apart from
        // letter case. Comparing the code is what keeps a changed number from being judged by the
        // previous person's record.
        if (!m_look.staff || m_look.staff->code.compare(code, Qt::CaseInsensitive) != 0)
            m_look.staff = lookUpStaff(m_db, code);
        if (const QString refusal = staffRefusal(*m_look.staff); !refusal.isEmpty())
            refuse(refusal, staff->name);
        // The register's name replaces whatever the box held, so number and name are saved as a
        // matching pair.
        if (name)
            set(*name, m_look.staff->name);
    }

    /// The amount typed into `f`: a number within the limit, rewritten in the amount format.
    double typedAmount(const HeaderField &f)
    {
        bool ok = false;
        const double v = qv::parseNumber(text(f), &ok);
        if (!ok)
            refuse(QStringLiteral("您输入的不是小数类型的") + f.caption + QStringLiteral("!"), f.name);
        // Rounding comes before the limit test, so the value judged is the value written back.
        // With a two-decimal mask, 12.341 goes on as 12.34. The box is rewritten only after both
        // refusals above and below, so a refused text stays as it was typed.
        const double rounded = qv::roundByMask(v, m_sz.je);
        if (!qv::withinNumberLimit(rounded))
            refuse(qv::numberTooLargeMessage(f.caption), f.name);
        set(f, qv::formatFloat(m_sz.je, rounded));
        return rounded;
    }

    /// An amount as its rule holds it against the total (and the points paid).
    void money(const HeaderField &f)
    {
        const QString t = text(f);
        // The amount is set to 0 instead of being refused: one left over from when points could
        // still pay would otherwise be subtracted by pointsPaid().
        if (f.money == MoneyRule::PointsPayment && !pointsShown(f)) {
            set(f, QStringLiteral("0")); // hidden, or points may not pay
            return;
        }
        // An empty box counts as 0 and skips the range rules below. The exception is a required
        // Unlimited amount, for which empty and 0 are not the same.
        if (t.isEmpty()) {
            if (f.money == MoneyRule::Unlimited && required(f))
                refuse(f.caption + QStringLiteral("不能为空!"), f.name);
            set(f, QStringLiteral("0"));
            return;
        }
        // From here on the box holds the rounded text, even if one of the range rules below
        // refuses it.
        const double rounded = typedAmount(f);
        if (f.refuseBelowZero && rounded < 0)
            refuse(f.caption + QStringLiteral("不能小于零!"), f.name);
        const double total = m_total;
        const QString wrong = f.caption + QStringLiteral("不正常,") + f.caption;
        // For the rules tied to the total, its sign sets the direction. With a total of 100,
        // amounts from 0 to 100 pass; with a total of -100, amounts from -100 to 0 pass. Both ends
        // are included.
        switch (f.money) {
        case MoneyRule::NotAboveTotal:
            // Only the lower bound is judged here; notAboveTotal() tests the upper one after the
            // lines have been checked.
            if (rounded < 0)
                refuse(f.caption + QStringLiteral("不能小于零!"), f.name);
            return;
        case MoneyRule::PointsPayment:
            if (total >= 0 && (rounded < 0 || rounded > total))
                refuse(wrong + QStringLiteral("应为不大于单据总额的正数或零!"), f.name);
            if (total < 0 && (rounded > 0 || rounded < total))
                refuse(wrong + QStringLiteral("应为不小于单据总额的负数或零!"), f.name);
            return;
        case MoneyRule::WithinTotalLessPoints: {
            // the points payment, checked before, leaves this much to pay
            const double limit = qv::roundByMask(total - pointsPaid(), m_sz.je);
            // Total 100 with 30 paid in points leaves a limit of 70: 70 passes and 70.01 is
            // refused. Total -100 with points of -30 leaves -70, and amounts from -70 to 0 pass.
            const QString l = qv::formatFloat(m_sz.je, limit);
            if (total >= 0 && (rounded < 0 || rounded > limit))
                refuse(wrong + QStringLiteral("应为不大于") + l + QStringLiteral("的正数或零!"), f.name);
            if (total < 0 && (rounded > 0 || rounded < limit))
                refuse(wrong + QStringLiteral("应为不小于") + l + QStringLiteral("的负数或零!"), f.name);
            return;
        }
        case MoneyRule::Total: // checked with the lines (typedTotal)
        case MoneyRule::Unlimited:
            return;
        case MoneyRule::WithinTotal: {
            const QString l = qv::formatFloat(m_sz.je, total);
            if (total >= 0 && (rounded < 0 || rounded > total))
                refuse(wrong + QStringLiteral("应为不大于") + l + QStringLiteral("的正数或零!"), f.name);
            if (total < 0 && (rounded > 0 || rounded < total))
                refuse(wrong + QStringLiteral("应为不小于") + l + QStringLiteral("的负数或零!"), f.name);
            return;
        }
        }
    }

    /// The payment group: emptied while hidden, else its lists and amounts
    /// (the money received beside points after the points payment).
    void paymentGroup()
    {
        // Two passes put the amounts limited by the points payment at the end of the list. Their
        // limit comes from pointsPaid(), which must see the points box after money() has rounded
        // or zeroed it, wherever the family declares the fields.
        QList<const HeaderField *> group;
        for (const HeaderField &f : c.fields)
            if (inPayment(f) && checked(f) && !(f.kind == FieldKind::Money && f.money == MoneyRule::WithinTotalLessPoints))
                group << &f;
        for (const HeaderField &f : c.fields)
            if (inPayment(f) && checked(f) && f.kind == FieldKind::Money && f.money == MoneyRule::WithinTotalLessPoints)
                group << &f;
        const bool shown = paymentShown();
        for (const HeaderField *gf : std::as_const(group)) {
            const HeaderField &f = *gf;
            // A value left in a hidden box must not reach the record. Amounts become "0" and other
            // fields empty, and nothing in the group is refused while the operator cannot see it.
            if (!shown) {
                set(f, f.kind == FieldKind::Money ? QStringLiteral("0") : QString());
                continue;
            }
            if (f.kind == FieldKind::Register) {
                if (const QString refusal = listRefusal(f); !refusal.isEmpty())
                    refuse(refusal, f.name);
            } else if (f.kind == FieldKind::Money) {
                money(f);
            }
        }
    }

    /// The warehouses: named and known; with two, different ones by the
    /// codes the look-ups found (names typed in another letter case find
    /// the same warehouse).
    void warehouses()
    {
        QStringList codes;
        for (const HeaderField &f : c.fields) {
            // A code column is what sets these register fields apart; registers without one are
            // judged by lists() or paymentGroup().
            if (f.kind != FieldKind::Register || f.codeColumn.isEmpty() || !checked(f))
                continue;
            const QString t = text(f);
            if (t.isEmpty())
                refuse(f.caption + QStringLiteral("不能为空!"), f.name);
            // The code is fetched even where no two warehouses are compared, because a missing
            // code is how an unknown name shows.
            const std::optional<QString> code = registerCode(m_db, f, t, m_look);
            if (!code)
                refuse(f.caption + QStringLiteral("不存在!"), f.name);
            // A family without a text for this refusal allows the same warehouse twice. The
            // comparison is with every code collected so far, so the field named in the refusal is
            // the later one.
            if (!c.sameWarehouseRefusal.isEmpty() && codes.contains(*code, Qt::CaseInsensitive))
                refuse(c.sameWarehouseRefusal, f.name);
            codes << *code;
        }
    }

    /// The partner's copies (names, address, salesmen and their numbers) from its row.
    void partyCopies(const QSqlRecord &row, bool found)
    {
        for (const HeaderField &f : c.fields) {
            if (f.kind != FieldKind::PartyCopy)
                continue;
            // Without a partner each copy is emptied, so nothing of an earlier choice is saved
            // with the document. Numeric copies take the common mask, and a null number stays
            // empty.
            const QVariant v = found ? row.value(f.source) : QVariant();
            set(f, f.numeric ? numberText(v, m_sz.common) : v.toString());
            // The code is kept beside the text in draft.codes, where recordOf finds it for the
            // code column.
            if (!f.codeColumn.isEmpty())
                m_draft.codes.insert(f.name, found ? row.value(f.codeColumn).toString() : QString());
        }
    }

    /// The partner: known and not stopped; its copies refreshed.
    void partner()
    {
        const HeaderField *party = byKind(FieldKind::Party);
        if (!party || !checked(*party))
            return;
        const QString code = text(*party);
        QSqlRecord row;
        // An empty partner number is not refused in this step; row then stays empty, and the
        // copies and the balance below are cleared.
        if (!code.isEmpty()) {
            // A held partner is judged again without a read as long as the number is the same
            // apart from letter case. The look-up stays in m_look, because recordOf takes further
            // columns from its row.
            if (!m_look.partner || m_look.partner->code.compare(code, Qt::CaseInsensitive) != 0)
                m_look.partner = lookUpPartner(m_db, code, c.party.table, c.party.keyColumn);
            if (const QString refusal = partnerRefusal(*m_look.partner, c.party.texts(), c.party.stoppedColumn);
                !refusal.isEmpty())
                refuse(refusal, party->name);
            row = m_look.partner->row;
        }
        partyCopies(row, !code.isEmpty());
        // The balance is fetched again at each check instead of trusting the box, since
        // storedValue() decides about an overdraft by this text.
        for (const HeaderField &f : c.fields)
            if (f.kind == FieldKind::Balance)
                set(f, code.isEmpty() ? QString() : memberBalanceText(m_db, m_login, code));
    }

    /// The contact: one of the list, and of this partner.
    void contact()
    {
        const HeaderField *f = byKind(FieldKind::Contact);
        if (!f || !checked(*f))
            return;
        const QString t = text(*f);
        // No contact is a valid choice here; requiredFields() has already refused an empty box
        // that the settings demand.
        if (t.isEmpty())
            return;
        const QString missing = QStringLiteral("没有这个联系人,请从下拉框中选择!");
        // the drop-down finds its item whatever the letter case typed
        if (m_look.contactItems && !m_look.contactItems->contains(t, Qt::CaseInsensitive))
            refuse(missing, f->name);
        // The id comes from the kept code or from the end of the text. Without it the contact
        // cannot be tied to a partner, so the save stops here.
        const std::optional<qlonglong> id = contactId(m_draft, *f);
        if (!id)
            refuse(QStringLiteral("分解联系人编号时出现错误!"), f->name);
        const HeaderField *party = byKind(FieldKind::Party);
        const QString partnerCode = party ? text(*party) : QString();
        // the list holds this partner's contacts already: no need to ask again
        const bool listed = m_look.contactItems && party && !m_look.contactsOf.isEmpty()
                            && m_look.contactsOf.compare(partnerCode, Qt::CaseInsensitive) == 0
                            && m_look.contactIds.contains(*id);
        // The read is skipped only when the held list was made for this same partner and contains
        // the id. A list left from another partner fails the comparison, and the register is
        // asked.
        if (listed)
            return;
        // the contact step catches its own errors: a failing read says so in its words
        QSqlQuery q;
        try {
            q = qv::exec(m_db, QStringLiteral("select wldwbh, xm from sp_wldw_lxrb where id = :id limit 1"),
                         {{"id", *id}});
        } catch (const qv::DbError &e) {
            // A lost connection goes through ensureConnected() first; the operator then gets the
            // same refusal as for other read errors.
            if (e.connectionLost())
                qv::ensureConnected();
            refuse(QStringLiteral("分解联系人编号时出现错误!"), f->name);
        }
        // A contact of another partner is refused just like one that does not exist, and so is a
        // contact in a family without a partner field to compare with.
        if (!q.next() || !party || q.value(0).toString().compare(partnerCode, Qt::CaseInsensitive) != 0)
            refuse(missing, f->name);
        // without the list the text must be the contact as a list shows it
        const QString item = q.value(1).toString() + QLatin1Char('[') + QString::number(*id) + QLatin1Char(']');
        // For id 12 and the stored name "Li" only "Li[12]" passes, in any letter case. This
        // catches a kept id standing beside a text that names someone else.
        if (!m_look.contactItems && t.compare(item, Qt::CaseInsensitive) != 0)
            refuse(missing, f->name);
    }

    /// The tax rate: a number from 0 to 1000.
    void rates()
    {
        for (const HeaderField &f : c.fields) {
            // An empty rate is left alone, because checkRate expects a text and would report it as
            // not a number.
            if (f.kind != FieldKind::Rate || text(f).isEmpty() || !checked(f))
                continue;
            if (const QString refusal = checkRate(text(f), f.caption); !refusal.isEmpty())
                refuse(refusal, f.name);
        }
    }

    /// Settlement method and currency: one of their lists (currency cleared while off).
    void lists()
    {
        for (const HeaderField &f : c.fields) {
            // Warehouses and the payment group have had their own steps, so only the registers
            // that save a bare name remain.
            if (f.kind != FieldKind::Register || !f.codeColumn.isEmpty() || inPayment(f) || !checked(f))
                continue;
            // Cleared, not refused: a currency left in the draft would otherwise be saved although
            // currencies are not in use.
            if (f.currency && m_sz.bbmc != 1) {
                set(f, QString());
                continue;
            }
            if (f.freeText || !shown(f))
                continue;
            if (const QString refusal = listRefusal(f); !refusal.isEmpty())
                refuse(refusal, f.name);
        }
    }

    /// The total typed while there are no lines: required, a number, rewritten in the amount format.
    void typedTotal()
    {
        for (const HeaderField &f : c.fields) {
            if (f.kind != FieldKind::Money || f.money != MoneyRule::Total || !shown(f) || !checked(f))
                continue;
            if (text(f).isEmpty())
                refuse(f.caption + QStringLiteral("不能为空!"), f.name);
            // The returned number is not needed here, since documentTotal() later reads the
            // rewritten text. The sign is not judged, so a negative total passes this step.
            typedAmount(f);
        }
    }

    /// A document of goods lines has a line in each set, whatever reached
    /// the save: nothing is asked or looked up for one without.
    void anyLine() const
    {
        // Families with lines of their own and families that may be saved without lines are not
        // held to this rule.
        if (c.otherLines || !c.linesRequired)
            return;
        if (m_draft.lines.isEmpty())
            throw qv::Refusal(noLinesText(c.lines.messagePrefix));
        // The grid's name goes with the refusal, so the caller can tell that the second set is the
        // empty one.
        if (c.lines2.on && m_draft.lines2.isEmpty())
            throw qv::Refusal(noLinesText(c.lines2.lines.messagePrefix), c.lines2.lines.names.grid);
    }

    void lines()
    {
        if (c.otherLines) {
            own(DocCheck::At::Lines);
            return;
        }
        // The family's own line checks come first, so where both would refuse, their message is
        // the one shown.
        own(DocCheck::At::Lines);
        lineSet(c.lines, m_draft.lines, {});
    }

    /// The checks of one line set; a refusal of the second set names its grid.
    void lineSet(const DocLinesConfig &set, const QList<QVariantMap> &rows, const QString &grid)
    {
        // The required attributes come from the look-ups when they are held there, else from the
        // definitions. The refusal is built anew to add the set's prefix and grid, while the row
        // index is kept so the right line can be found.
        if (std::optional<qv::Refusal> r = checkLineRows(
                rows, m_look.requiredAttributes ? *m_look.requiredAttributes : requiredLineAttributes()))
            throw qv::Refusal(set.messagePrefix.isEmpty() ? r->text : prefixedLineText(set.messagePrefix, r->text),
                              grid, r->line);
        // lines that may not be negative are refused as their post refuses them,
        // also when they come from a caller without the window
        const LineScheme &scheme = set.scheme;
        if (!set.negativeAllowed)
            for (int i = 0; i < rows.size(); ++i) {
                const QVariantMap &line = rows[i];
                // A missing or unreadable quantity converts to 0 and is not negative. Lines are
                // taken in order and the quantity comes before the amount, so the first bad line
                // is the one reported.
                if (line.value(scheme.quantityColumn).toDouble() < 0)
                    throw qv::Refusal(scheme.negativeQuantity, grid, i);
                if (scheme.pricedLines && line.value(QStringLiteral("je")).toDouble() < 0)
                    throw qv::Refusal(scheme.negativeAmount, grid, i);
            }
        if (scheme.zeroQuantityRefused)
            for (int i = 0; i < rows.size(); ++i)
                if (qv::roundByMask(rows[i].value(scheme.quantityColumn).toDouble(), scheme.quantityMask(m_sz)) == 0)
                    throw qv::Refusal(set.messagePrefix + QStringLiteral("商品编号")
                                          + rows[i].value(QStringLiteral("spbh")).toString() + QStringLiteral("的")
                                          + scheme.quantityCaption + QStringLiteral("要大于零!"),
                                      grid, i);
    }

    /// The question about lines of quantity 0 of one set.
    void zeroQuestion(const DocLinesConfig &set, const QList<QVariantMap> &rows)
    {
        // One question covers the whole set, however many of its lines have quantity 0.
        if (!lineSigns(rows, set.scheme).zeroQuantity)
            return;
        ask(questions::zeroQuantity, set.messagePrefix.isEmpty()
                                         ? QStringLiteral("存在着一些商品的数量等于零,是否真的要保存?")
                                         : set.messagePrefix + QStringLiteral("商品存在着一些数量等于零,是否真的要保存?"));
    }

    /// Dated fields that must come after another: both ticked, the later one
    /// not after the earlier is refused.
    void periods()
    {
        for (const HeaderField &f : c.fields) {
            if (f.kind != FieldKind::DateTime || f.laterThan.isEmpty() || !checked(f))
                continue;
            // A laterThan naming a field the family does not have makes no rule and is passed
            // over.
            const HeaderField *start = findField(c.fields, f.laterThan);
            if (!start)
                continue;
            const QDateTime from = QDateTime::fromString(text(*start), Qt::ISODate);
            const QDateTime to = QDateTime::fromString(text(f), Qt::ISODate);
            // A date that is not set does not parse and switches the rule off. Equal moments are
            // refused as well: 08:00 to 08:00 on one day is not a period.
            if (from.isValid() && to.isValid() && from >= to)
                refuse(f.caption + QStringLiteral("要大于") + start->caption, f.name);
        }
    }

    /// Numbers above zero, rewritten in the common format.
    void positiveNumbers()
    {
        for (const HeaderField &f : c.fields) {
            if (f.kind != FieldKind::PositiveNumber || !shown(f) || !checked(f))
                continue;
            if (text(f).isEmpty())
                refuse(f.caption + QStringLiteral("不能为空!"), f.name);
            bool ok = false;
            const double v = qv::parseNumber(text(f), &ok);
            if (!ok)
                refuse(QStringLiteral("您输入的不是小数类型的") + f.caption + QStringLiteral("!"), f.name);
            // Rounding comes first, so 0.004 under a two-decimal mask becomes 0 and is refused.
            // The box is rewritten before that test and then shows the 0 the message speaks of.
            const double rounded = qv::roundByMask(v, m_sz.common);
            set(f, qv::formatFloat(m_sz.common, rounded));
            if (rounded <= 0)
                refuse(f.caption + QStringLiteral("要大于零!"), f.name);
            if (!qv::withinNumberLimit(rounded))
                refuse(qv::numberTooLargeMessage(f.caption), f.name);
        }
    }

    void notAboveTotal()
    {
        for (const HeaderField &f : c.fields) {
            if (f.kind != FieldKind::Money || f.money != MoneyRule::NotAboveTotal || !checked(f))
                continue;
            // A hidden group has been set to 0 already. Without this line a document with total -5
            // would be refused over a box nobody sees, since 0 is greater than -5.
            if (inPayment(f) && !paymentShown())
                continue;
            // The total is rounded by the same mask as the typed amount, so an amount equal to the
            // total is not refused over digits the mask drops.
            if (qv::parseNumber(text(f)) > qv::roundByMask(m_total, m_sz.je))
                refuse(f.caption + QStringLiteral("不正常,") + f.caption
                           + QStringLiteral("应为不大于单据总额的正数或零!"),
                       f.name);
        }
    }

    QString currency() const
    {
        // Without a currency field the text is empty; with several, the last one declared counts.
        QString out;
        for (const HeaderField &f : c.fields)
            if (f.currency)
                out = text(f);
        return out;
    }

    /// Points-exchange lines (xslb 3) and a points payment need a customer;
    /// a family consuming points needs one holding them: the payment's points
    /// plus the lines' jf (a family giving them back only refreshes them).
    void points()
    {
        const HeaderField *p = pointsField();
        const HeaderField *party = byKind(FieldKind::Party);
        bool exchanged = false;
        // A single exchange line is enough, even when nothing is paid with points.
        for (const QVariantMap &line : std::as_const(m_draft.lines))
            exchanged = exchanged || line.value(QStringLiteral("xslb")).toInt() == 3;
        // money() writes "0" into a points box that is empty, hidden or barred, and that text is
        // what counts as not paying here.
        const bool paying = p && pointsShown(*p) && text(*p) != QLatin1String("0");
        if (!exchanged && !paying)
            return;
        if (!party || text(*party).isEmpty())
            refuse(QStringLiteral("本单使用积分,需要选择客户进行交易!"), party ? party->name : QString());
        // The text is only collected inside the try block and thrown after it, which keeps this
        // refusal out of reach of the catch below.
        QString refusal;
        try {
            MemberPoints shown;
            shown.caption = p ? p->caption : QString();
            m_look.points = shown; // what the caption shows while the points cannot be read
            if (p)
                m_look.points = memberPoints(m_db, m_login, p->caption, text(*party), currency());
            // The return comes after the points have been read, so the caption is refreshed
            // although no shortage is looked for.
            if (c.member.points == MemberOptions::Points::GivesBack)
                return;
            const double paid = p ? qv::parseNumber(text(*p)) : 0.0;
            // The payment is turned into points and the lines' own are added: a payment worth 200
            // points with lines of 50 and 30 needs 280, which is then held against the points
            // available.
            double needed = qv::parseNumber(pointsForPayment(m_db, m_login, paid, currency()));
            for (const QVariantMap &line : std::as_const(m_draft.lines))
                needed += line.value(QStringLiteral("jf")).toDouble();
            refusal = pointsShortage(m_login, m_look.points->available, qv::formatFloat(m_sz.common, needed));
        } catch (const std::exception &) {
            // When the points cannot be worked out the save is refused: an unknown number of
            // points is not taken as enough.
            refusal = QStringLiteral("判断是否消费积分时出现错误!");
        }
        if (!refusal.isEmpty())
            refuse(refusal);
    }

    /// A customer paying from its stored value (czkh "Y"): the operator
    /// confirms what approval will take or give back, an overdraft is refused
    /// unless the customer may overdraw, and the money received becomes what is due.
    void storedValue()
    {
        const HeaderField *fromBalance = byColumn(QStringLiteral("czkh"));
        // Only the exact text "Y" switches this on; without the field or with another text nothing
        // is asked or changed.
        if (!fromBalance || text(*fromBalance) != QLatin1String("Y"))
            return;
        // The points payment is taken off first: a total of 100 with 20 paid in points leaves 80
        // due.
        const double due = qv::roundByMask(m_total - pointsPaid(), m_sz.je);
        using Way = MemberOptions::StoredValue;
        const Way way = c.member.storedValue;
        // Credit and Debit fix the direction for the family. With the remaining way the sign of
        // the total decides: zero or more takes from the balance, less than zero adds to it.
        if (way == Way::Credit) {
            if (due >= 0)
                ask(questions::storedValue, QStringLiteral("审核单据后,客户余额将会增加")
                                                + qv::formatFloat(m_sz.je, due) + QStringLiteral(",是否真的要保存?"));
        } else if (way == Way::Debit || m_total >= 0) {
            ask(questions::storedValue, QStringLiteral("审核单据后,将直接从客户余额中扣除金额")
                                            + qv::formatFloat(m_sz.je, due) + QStringLiteral(",是否真的要保存?"));
            const HeaderField *balanceField = nullptr;
            for (const HeaderField &f : c.fields)
                if (f.kind == FieldKind::Balance)
                    balanceField = &f;
            // Without a balance field the balance counts as 0, so an amount due above 0 is then
            // treated as an overdraft.
            const double balance = balanceField ? qv::roundByMask(qv::parseNumber(text(*balanceField)), m_sz.je) : 0.0;
            // With a balance of 50 and 80 due, the text names the balance afterwards, -30. A
            // balance equal to the amount due is enough.
            if (balance < due) {
                const QString t = QStringLiteral("客户余额小于本次出货的金额,操作后客户余额为")
                                  + qv::formatFloat(m_sz.je, qv::roundByMask(balance - due, m_sz.je));
                const HeaderField *overdraw = byColumn(QStringLiteral("xsch_y"));
                // A family without the xsch_y field is treated as not allowing an overdraft.
                if (!overdraw || text(*overdraw) != QLatin1String("Y"))
                    refuse(t + QStringLiteral(",不能保存!"));
                // This is a notice, not a question: the answer is ignored, and without an answerer
                // the save simply goes on.
                if (m_answer)
                    m_answer({questions::overdraft, t + QStringLiteral(",请及时提醒客户充值!"), {}, true});
            }
        } else {
            // The total is below zero here, so the sign is turned for the message: -100 due is
            // announced as an increase of 100.
            ask(questions::storedValue, QStringLiteral("审核单据后,客户余额将会增加") + qv::formatFloat(m_sz.je, -due)
                                            + QStringLiteral(",是否真的要保存?"));
        }
        // This runs after the questions and replaces what was typed and checked before, so the
        // money received matches the amount the operator has just confirmed.
        for (const HeaderField &f : c.fields)
            if (f.kind == FieldKind::Money && f.money == MoneyRule::WithinTotalLessPoints)
                set(f, qv::formatFloat(m_sz.je, due));
    }

    void questions()
    {
        // The family's own questions come before the early return, so they also run for families
        // without goods lines or sign questions.
        own(DocCheck::At::Questions);
        if (c.otherLines || !c.lines.scheme.signQuestions)
            return;
        const LineSigns signs = lineSigns(m_draft.lines, c.lines.scheme);
        zeroQuestion(c.lines, m_draft.lines);
        // the second set's checks and question follow the first's
        if (c.lines2.on) {
            lineSet(c.lines2.lines, m_draft.lines2, c.lines2.lines.names.grid);
            zeroQuestion(c.lines2.lines, m_draft.lines2);
        }
        if (!c.askNegative)
            return;
        // Quantity and amount are asked about separately, and a no to the first ends the save
        // before the second is put.
        if (signs.negativeQuantity)
            ask(questions::negativeQuantity, c.negativeQuantityQuestion);
        if (signs.negativeAmount && !c.negativeAmountQuestion.isEmpty())
            ask(questions::negativeAmount, c.negativeAmountQuestion);
    }

    // The references point at the arguments of checkDocument(), so a Checker must not outlive that
    // call. Writes through m_draft and m_look reach the caller at once and stay there even if a
    // later check refuses.
    QSqlDatabase m_db;
    const qv::LoginContext &m_login;
    const Tsp_sz &m_sz; ///< the login's formats and settings
    const DocEditConfig &c;
    DocDraft &m_draft;
    double m_total;
    const DocAnswerer &m_answer;
    DocLookups &m_look;
};

} // namespace

QString prefixedLineText(const QString &prefix, const QString &text)
{
    // "网格中的商品编号不能为空!" names the goods grid: "出库商品网格中…"
    if (text.startsWith(QStringLiteral("网格中")))
        return prefix + QStringLiteral("商品") + text;
    // Other texts need no extra word: with "出库", "商品编号A1的单位不能为空!" becomes "出库商品编号A1的单位不能为空!".
    return prefix + text;
}

QString noLinesText(const QString &prefix)
{
    const QString text = QStringLiteral("网格中没有商品信息!");
    return prefix.isEmpty() ? text : prefixedLineText(prefix, text);
}

std::optional<qv::Refusal> checkLineRows(const QList<QVariantMap> &rows,
                                         const QList<std::pair<QString, QString>> &required)
{
    // Each rule goes over all rows before the next one starts. A missing goods number in row 5 is
    // therefore reported before a missing unit in row 1, and the later messages, which quote the
    // goods number, always have one to quote.
    for (int i = 0; i < rows.size(); ++i)
        if (isBlank(rows[i].value(QStringLiteral("spbh"))))
            return qv::Refusal(QStringLiteral("网格中的商品编号不能为空!"), {}, i);
    for (int i = 0; i < rows.size(); ++i)
        if (isBlank(rows[i].value(QStringLiteral("spdwmc"))))
            return qv::Refusal(QStringLiteral("商品编号") + rows[i].value(QStringLiteral("spbh")).toString()
                                   + QStringLiteral("的单位不能为空!"),
                               {}, i);
    // Within a row the attributes are tried in the order of the list, so the first missing one
    // names the refusal.
    for (int i = 0; i < rows.size(); ++i)
        for (const auto &[field, title] : required)
            if (isEmptyValue(rows[i].value(field)))
                return qv::Refusal(QStringLiteral("商品编号") + rows[i].value(QStringLiteral("spbh")).toString()
                                       + QStringLiteral("的") + title + QStringLiteral("不能为空!"),
                                   {}, i);
    return std::nullopt;
}

QList<std::pair<QString, QString>> requiredLineAttributes()
{
    QList<std::pair<QString, QString>> out;
    // The stored field is paired with its title because checkLineRows looks the value up by the
    // first and names it to the operator by the second.
    for (const TssxDefinition &d : tssx_definitions())
        if (d.bt == QLatin1String("Y") && tssx_selects(QStringLiteral("djmx"), d.sjlrfs))
            out.append({d.zdbh, d.zdmc});
    return out;
}

std::optional<QString> registerCode(QSqlDatabase db, const HeaderField &f, const QString &name,
                                    const DocLookups &lookups)
{
    const auto codes = lookups.registerCodes.constFind(f.name);
    if (codes != lookups.registerCodes.cend()) {
        // The name is looked up in lower case, so whoever fills registerCodes has to store its
        // keys in lower case too.
        const auto it = codes->constFind(name.toLower());
        if (it != codes->cend())
            return it.value();
    }
    // A name missing from the held codes is not yet unknown: the register is asked, which finds an
    // entry added since. registerCodeColumn is used where the register calls its code differently
    // from the document's codeColumn.
    const QVariant v =
        qv::scalar(db,
                   QStringLiteral("select %1 from %2 where %3 = :n limit 1")
                       .arg(qv::quoteIdent(f.registerCodeColumn.isEmpty() ? f.codeColumn : f.registerCodeColumn),
                            qv::quoteIdent(f.table), qv::quoteIdent(f.tableColumn)),
                   {{"n", name}});
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

std::optional<qlonglong> contactIdOfText(const QString &text)
{
    // The match is tied to the end of the text, so "Li[3][12]" gives 12. A number too large for
    // qlonglong leaves ok false and gives no id, as does a text without such an ending.
    static const QRegularExpression tail(QStringLiteral("\\[(\\d+)\\]$"));
    const QRegularExpressionMatch m = tail.match(text);
    bool ok = false;
    const qlonglong id = m.hasMatch() ? m.captured(1).toLongLong(&ok) : 0;
    if (!ok)
        return std::nullopt;
    return id;
}

std::optional<qv::Refusal> checkDocument(QSqlDatabase db, const qv::LoginContext &login, const DocEditConfig &config,
                                         DocDraft &draft, double total, const DocAnswerer &answer, DocLookups &lookups)
{
    try {
        // Only refusals become a result; a database error thrown by a look-up goes on to the
        // caller.
        Checker(db, login, config, draft, total, answer, lookups).run();
    } catch (const qv::Refusal &r) {
        return r;
    }
    return std::nullopt;
}

bool draftShows(const DocEditConfig &config, const DocDraft &draft, const HeaderField &f)
{
    // Whether a field shows can depend on the lines being there and on the value of another field.
    // A name the family does not declare reads as an empty text.
    return fieldShown(f, !draft.lines.isEmpty(), [&](const QString &name) {
        const HeaderField *other = findField(config.fields, name);
        return other ? draft.value(other->name) : QString();
    });
}

double documentTotal(const qv::LoginContext &login, const DocEditConfig &config, const DocDraft &draft,
                     double linesTotal)
{
    // A typed total counts only while its box shows; otherwise a number left in a hidden box would
    // replace the sum of the lines.
    for (const HeaderField &f : config.fields)
        if (f.kind == FieldKind::Money && f.money == MoneyRule::Total && draftShows(config, draft, f))
            return qv::roundByMask(qv::parseNumber(draft.value(f.name)), login.settings.je);
    return linesTotal;
}

double settledTotal(const qv::LoginContext &login, const QList<QVariantMap> &lines, const QString &column)
{
    // Rounded once at the end: under a two-decimal mask three lines of 0.004 sum to 0.012 and give
    // 0.01, where rounding each line first would give 0. A missing or unreadable value adds 0.
    double sum = 0;
    for (const QVariantMap &line : lines)
        sum += line.value(column).toDouble();
    return qv::roundByMask(sum, login.settings.je);
}

LineSigns lineSigns(const QList<QVariantMap> &lines, const LineScheme &scheme)
{
    LineSigns s;
    for (const QVariantMap &line : lines) {
        const double sl = line.value(scheme.quantityColumn).toDouble();
        // A line without a readable quantity converts to 0 and therefore sets zeroQuantity.
        s.zeroQuantity = s.zeroQuantity || sl == 0;
        s.negativeQuantity = s.negativeQuantity || sl < 0;
        // Lines of a scheme without prices never count as negative in amount, whatever their je
        // holds.
        s.negativeAmount = s.negativeAmount || (scheme.pricedLines && line.value(QStringLiteral("je")).toDouble() < 0);
    }
    return s;
}

double draftTotal(const qv::LoginContext &login, const QList<QVariantMap> &lines, const QString &field)
{
    // Values are added unrounded and only the sum is rounded, as in settledTotal. This is the
    // total saveDraft hands to the checks for goods lines.
    double sum = 0;
    for (const QVariantMap &line : lines)
        sum += line.value(field).toDouble();
    return qv::roundByMask(sum, login.settings.je);
}

DocRecord recordOf(QSqlDatabase db, const qv::LoginContext &login, const DocEditConfig &config, const DocDraft &draft,
                   double total, DocLookups &lookups)
{
    DocRecord record;
    // A new document goes to saveDocument without a number, even if the draft holds one.
    record.djbh = draft.mode == EditMode::Add ? QString() : draft.djbh;
    QVariantMap &cols = record.header;
    // A null that still has a type, used where an empty number must be stored as "no value"
    // instead of 0.
    const QVariant nullText(QMetaType(QMetaType::QString));
    for (const HeaderField &f : config.fields) {
        if (f.column.isEmpty() || f.kind == FieldKind::Number)
            continue;
        // a field its family declares read-only (the stocktake's scope) is
        // written with the new document only: an update keeps what is stored,
        // whatever the box holds
        if (f.readOnly && draft.mode == EditMode::Update)
            continue;
        // a field hidden by its condition saves empty
        const QString text = draftShows(config, draft, f) ? draft.value(f.name) : QString();
        switch (f.kind) {
        case FieldKind::Date:
        case FieldKind::CheckedDate: {
            // Only the day is read: "2024-05-01T10:30:00" is cut to "2024-05-01" and stored as the
            // start of that day. A text that is no date stores null.
            const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
            cols.insert(f.column,
                        date.isValid() ? QVariant(date.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime)));
            break;
        }
        case FieldKind::DateTime: {
            const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
            cols.insert(f.column, moment.isValid() ? QVariant(moment) : QVariant(QMetaType(QMetaType::QDateTime)));
            break;
        }
        case FieldKind::PositiveNumber:
            cols.insert(f.column, qv::decimalText(qv::parseNumber(text), login.settings.common));
            break;
        case FieldKind::Money:
            cols.insert(f.column, qv::decimalText(qv::parseNumber(text), login.settings.je));
            break;
        case FieldKind::Flag: // only "Y" ticks it
            cols.insert(f.column, text.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Y")
                                                                                            : QStringLiteral("N"));
            break;
        case FieldKind::Balance:
            // An empty balance is stored as null, so that "no balance known" stays different from
            // a balance of 0.
            cols.insert(f.column, text.isEmpty() ? nullText
                                                 : QVariant(qv::decimalText(qv::parseNumber(text), login.settings.je)));
            break;
        case FieldKind::Contact: {
            // the contact's id is a number: a text that is none names no contact
            const std::optional<qlonglong> id = contactId(draft, f);
            // Name and id are written or emptied together, so the record never holds a contact's
            // name without its id.
            cols.insert(f.column, id ? contactName(text, *id) : QString());
            cols.insert(f.codeColumn, id ? QString::number(*id) : QString());
            break;
        }
        case FieldKind::PartyCopy:
            cols.insert(f.column, f.numeric && text.isEmpty() ? nullText
                                  : f.numeric ? QVariant(qv::decimalText(qv::parseNumber(text), login.settings.common))
                                              : QVariant(text));
            if (!f.codeColumn.isEmpty())
                cols.insert(f.codeColumn, draft.codes.value(f.name));
            break;
        case FieldKind::Department:
            cols.insert(f.column, text);
            cols.insert(f.codeColumn, draft.codes.value(f.name));
            break;
        case FieldKind::Register:
            cols.insert(f.column, text);
            // The code is looked up again from the name being saved, so it follows the text and
            // not an earlier choice; an unknown name saves an empty code.
            if (!f.codeColumn.isEmpty())
                cols.insert(f.codeColumn, registerCode(db, f, text, lookups).value_or(QString()));
            break;
        default:
            // Plain fields declared numeric keep empty as null; the others are stored as typed.
            if (f.numeric)
                cols.insert(f.column, text.isEmpty()
                                          ? nullText
                                          : QVariant(qv::decimalText(qv::parseNumber(text), login.settings.common)));
            else
                cols.insert(f.column, text);
            break;
        }
    }
    // columns copied from the party's row looked up (the order's e-mail)
    const HeaderField *party = fieldOfKind(config.fields, FieldKind::Party);
    const QString partyCode = party ? draft.value(party->name) : QString();
    // The held row is used only if it belongs to the partner being saved. Otherwise the copied
    // columns are written empty, which is better than the data of another partner.
    const bool held = !partyCode.isEmpty() && lookups.partner && lookups.partner->found
                      && lookups.partner->code.compare(partyCode, Qt::CaseInsensitive) == 0;
    for (auto it = config.partyCopies.cbegin(); it != config.partyCopies.cend(); ++it)
        cols.insert(it.key(), held ? lookups.partner->row.value(it.value()).toString() : QString());
    cols.insert(QStringLiteral("czybh"), login.user.czybh);
    cols.insert(QStringLiteral("czyxm"), login.user.czyxm);
    if (!config.totalColumn.isEmpty())
        cols.insert(config.totalColumn, qv::decimalText(total, login.settings.je));
    // Inserting replaces a column that is already there, so the order sets who wins: fixed columns
    // over the fields, add-only ones over those, and computed columns over everything before them.
    for (auto it = config.fixedColumns.cbegin(); it != config.fixedColumns.cend(); ++it)
        cols.insert(it.key(), it.value());
    if (draft.mode == EditMode::Add)
        for (auto it = config.addOnlyColumns.cbegin(); it != config.addOnlyColumns.cend(); ++it)
            cols.insert(it.key(), it.value());
    // A computed column the draft has no value for is left out of the record, not written empty.
    for (const QString &column : config.computedColumns)
        if (draft.columns.contains(column))
            cols.insert(column, draft.columns.value(column));
    if (draft.mode == EditMode::Update)
        record.relabels = config.updateRelabels;
    record.lines = draft.lines;
    if (config.otherLines) {
        record.lineFailed = config.otherLines.lineFailed;
        record.lineKey = config.otherLines.lineKey;
    }
    if (config.lines2.on) {
        record.lines2 = draft.lines2;
        record.lines2Field = config.lines2.lines.names.grid;
        // The two sets need different messages to be told apart; with the prefix "出库" the text
        // becomes "保存出库商品明细时出现错误!".
        if (!config.lines.messagePrefix.isEmpty())
            record.linesFailed = QStringLiteral("保存%1商品明细时出现错误!").arg(config.lines.messagePrefix);
        if (!config.lines2.lines.messagePrefix.isEmpty())
            record.lines2Failed = QStringLiteral("保存%1商品明细时出现错误!").arg(config.lines2.lines.messagePrefix);
    }
    return record;
}

std::optional<qv::Refusal> saveDraft(QSqlDatabase db, const qv::LoginContext &login, const DocEditConfig &config,
                                     DocDraft &draft, const DocAnswerer &answer, DocLookups *lookups,
                                     DraftSaveRun *run)
{
    DocLookups own;
    // Without look-ups from the caller a local set still carries what the checks read over to
    // recordOf.
    DocLookups &look = lookups ? *lookups : own;
    DraftSaveRun ownRun;
    DraftSaveRun &r = run ? *run : ownRun;
    // Reset first and set only after the checks pass, so after a refusal the caller can tell
    // whether a check or the write step gave it.
    r.checked = false;
    // A total already in the run is taken as it is, so a caller that passes one has to keep it in
    // step with the draft's lines.
    const double linesTotal = r.linesTotal ? *r.linesTotal
                              : config.otherLines
                                  ? settledTotal(login, draft.lines, config.otherLines.totalColumn)
                                  : draftTotal(login, draft.lines, config.lines.scheme.totalField);
    if (std::optional<qv::Refusal> refusal = checkDocument(db, login, config, draft, linesTotal, answer, look))
        return refusal;
    r.checked = true;
    // Worked out after the checks, because typedTotal() has by then rewritten the typed total in
    // the amount format.
    const double total = documentTotal(login, config, draft, linesTotal);
    // Cleared so that a run used a second time carries nothing over from the document before.
    r.record = DocRecord{};
    try {
        if (config.writeDocument) {
            // A family with its own writer bypasses recordOf; only the number is taken from the
            // draft, and the rest of the record stays empty.
            config.writeDocument(db, draft);
            r.record.djbh = draft.djbh;
        } else {
            r.record = recordOf(db, login, config, draft, total, look);
            saveDocument(db, config.kind, r.record, draft.mode);
        }
    } catch (const qv::Refusal &refusal) {
        return refusal;
    }
    // The number is copied back only after a successful write, so the caller finds the saved
    // document's number in the draft.
    draft.djbh = r.record.djbh;
    return std::nullopt;
}

} // namespace qv::docs
