/*
 * Moves a sale between the sale window and two local tables, one row per sale in the header table
 * and one per line in the line table, joined by the receipt number `djbh`. `prepareHeldSales`
 * comes before a hold or recall, because it brings the line table's columns in step with the
 * server's attribute signature. `holdSale` then copies the dataset's rows into whatever columns
 * that table has, and `recallHeldSale` matches the columns back to dataset fields by name. Values
 * pass through `heldValue` on the way in and `lineValue` on the way out, so the two must agree on
 * their text formats. Each write path returns or throws before its commit on failure, which leaves
 * the local tables unchanged.
 */
#include "pos/pos_held.h"

#include "platform/core/format.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db.h"
#include "pos/pos_member_lookup.h"
#include "pos/pos_sale_host.h"
#include "pos/pos_sale_lines.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include <exception>

namespace qv::pos {

namespace {

// Run unchanged on both the server and the local connection, so the two signatures are compared
// like for like.
const QString kSignatureSql = QStringLiteral("select lxmc from sp_table01b where fllx = 'tssx' limit 1");
// `heldValue` writes date-times in this form and `lineValue` reads them with it. Rows already held
// keep the old form if it changes.
const QString kDateTimeText = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");

/// The member labels of the sale window, then the receipt number: what a
/// recall writes and puts back when it fails.
const QStringList &recallLabels()
{
    static const QStringList labels{"Label201", "Label202", "Label203", "Label204", "Label205", "Label206",
                                    "Label207", "Label208", "Label209", "Label300"};
    return labels;
}

QString signatureOf(QSqlDatabase db)
{
    return qv::scalar(db, kSignatureSql).toString();
}

// The comparison is case-sensitive although SQLite's own table names are not, so `name` must be
// spelled as the table was created.
bool tableExists(QSqlDatabase local, const QString &name)
{
    return qv::scalar(local, QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = :n"),
                      {{"n", name}})
               .toInt()
        > 0;
}


/// A line value as the held table keeps it: numbers rounded by their
/// formats (an empty discount stays empty), dates as text.
QVariant heldValue(const QString &field, const QVariant &v)
{
    if (v.isNull())
        return v;
    const auto rounded = [&](const QString &mask) { return QVariant(qv::roundByMask(v.toDouble(), mask)); };
    if (field == QLatin1String("sl"))
        return rounded(cur_sz.sl);
    if (field == QLatin1String("dj"))
        return rounded(cur_sz.dj);
    if (field == QLatin1String("je"))
        return rounded(cur_sz.je);
    // A blank here means no value, which is not the same as 0, so it is stored as null instead of
    // being rounded.
    if (field == QLatin1String("zk") || field == QLatin1String("jf") || field == QLatin1String("dwjf")) {
        if (v.toString().trimmed().isEmpty())
            return QVariant();
        return rounded(cur_sz.common);
    }
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(kDateTimeText);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v;
}

/// A held value as the line field of `type` takes it.
QVariant lineValue(FieldType type, const QVariant &v)
{
    if (v.isNull())
        return v;
    if (type == FieldType::DateTime) {
        // Tries the form `heldValue` writes, then ISO. Text that fits neither becomes null, so no
        // invalid date-time reaches the line.
        QDateTime t = QDateTime::fromString(v.toString(), kDateTimeText);
        if (!t.isValid())
            t = QDateTime::fromString(v.toString(), Qt::ISODate);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    if (type == FieldType::Date) {
        // The first ten characters are the yyyy-MM-dd part, so text that also carries a time still
        // reads as a date.
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    return v;
}

} // namespace

QString heldLineFailedMessage(const QString &spbh)
{
    return QStringLiteral("保存商品编号") + spbh + QStringLiteral("时出现错误!");
}

QList<HeldAttributeColumn> heldAttributeColumns(const QList<TssxDefinition> &definitions)
{
    QList<HeldAttributeColumn> out;
    for (const TssxDefinition &d : definitions) {
        if (!tssx_selects(QStringLiteral("djhz"), d.sjlrfs))
            continue;
        // Compared in lower case, so the type's spelling does not matter. A definition of another
        // type gets no column, and its value is then not held, since `holdSale` writes only the
        // columns the table has.
        const QString type = d.zdnx.toLower();
        if (type == QLatin1String("float"))
            out.append({d.zdbh, QStringLiteral("real")});
        else if (type == QLatin1String("nvarchar") || type == QLatin1String("datetime"))
            out.append({d.zdbh, QStringLiteral("text")});
    }
    return out;
}

bool rebuildHeldLinesIfNeeded(QSqlDatabase server, QSqlDatabase local, const QList<TssxDefinition> &definitions)
{
    const QString signature = signatureOf(server);
    // Both conditions are needed: with equal signatures a missing table must still be made.
    if (signature == signatureOf(local) && tableExists(local, kHeldLineTable))
        return false;
    qv::Transaction t(local);
    if (tableExists(local, kHeldLineTable)) {
        // Headers go together with the lines, as a header whose lines are gone could not be
        // recalled.
        qv::exec(local, QStringLiteral("drop table sp_pos_posjlb"));
        qv::exec(local, QStringLiteral("delete from sp_pos_posb"));
    }
    // The template's own statement, renamed, so the table is made exactly as
    // the template is (id keeps its auto-number).
    QString create = qv::scalar(local, QStringLiteral("select sql from sqlite_master where type = 'table'"
                                                      " and name = 'sp_pos_posjlb_mb'"))
                         .toString();
    // Group 1 keeps the leading words; the optional quotes around the name are matched but not put
    // back. For example, CREATE TABLE "sp_pos_posjlb_mb" (id ...) becomes CREATE TABLE
    // sp_pos_posjlb (id ...).
    static const QRegularExpression templateName(QStringLiteral("^(\\s*create\\s+table\\s+)([\"`\\[]?)sp_pos_posjlb_mb([\"`\\]]?)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // A missing template gives an empty text and ends here too. Throwing before the commit also
    // undoes the drop above.
    if (!templateName.match(create).hasMatch())
        throw qv::DbError(QStringLiteral("no template sp_pos_posjlb_mb"), create, QString());
    create.replace(templateName, QStringLiteral("\\1sp_pos_posjlb"));
    qv::exec(local, create);
    // Column names and types cannot be bound in SQL, so the name is quoted, and the type is one of
    // the two words `heldAttributeColumns` gives.
    for (const HeldAttributeColumn &c : heldAttributeColumns(definitions))
        qv::exec(local, QStringLiteral("alter table sp_pos_posjlb add column %1 %2").arg(qv::quoteIdent(c.name), c.type));
    // Stored in the same transaction as the new table, so a signature never vouches for a table
    // that was not finished. The conflict clause needs a unique index on `fllx`.
    qv::exec(local, QStringLiteral("insert into sp_table01b (fllx, lxmc) values ('tssx', :s)"
                                   " on conflict (fllx) do update set lxmc = excluded.lxmc"),
             {{"s", signature}});
    t.commit();
    return true;
}

HeldSalesCheck &heldSalesCheck()
{
    // One instance for the whole process, so a check passed in one window counts for the others
    // until the program ends.
    static HeldSalesCheck check;
    return check;
}

QString prepareHeldSales(QSqlDatabase server, QSqlDatabase local, HeldSalesCheck &check)
{
    if (!check.pending)
        return {};
    try {
        rebuildHeldLinesIfNeeded(server, local, tssx_definitions());
    } catch (const qv::DbError &e) {
        return kMsgHeldRebuildFailed + e.message;
    } catch (const std::exception &e) {
        return kMsgHeldRebuildFailed + QString::fromUtf8(e.what());
    }
    // Reached only without an exception. After a failure the check stays pending, and the next
    // hold or recall tries the rebuild again.
    check.pending = false;
    return {};
}

QString holdSale(PosSaleHost &host, QSqlDatabase local, const QDateTime &now)
{
    Dataset &lines = host.saleLines();
    const PosSaleState &st = host.saleState();
    const QString djbh = host.shown(QStringLiteral("Label300"));
    QStringList columns;
    try {
        // An edit still open is dropped, so its unposted input is not held.
        if (lines.isEditing())
            lines.cancel();
        columns = localColumns(local, kHeldLineTable);
        // `id` is left for SQLite to number. The numbers then follow the insert order, which the
        // recall uses to restore the line order.
        columns.removeAll(QStringLiteral("id"));
    } catch (...) {
        return kMsgHeldFailed;
    }
    try {
        qv::Transaction t(local);
        try {
            // A blank discount is stored as null, which tells the recall to leave the discount
            // label empty.
            const QString zdzk = host.shown(QStringLiteral("Label207")).trimmed();
            qv::exec(local,
                     QStringLiteral("insert into sp_pos_posb (djbh, czrq, syybh, syyxm, hykh, zdzk, ze, sdbh, sdmc, posjh)"
                                    " values (:djbh, :czrq, :syybh, :syyxm, :hykh, :zdzk, :ze, :sdbh, :sdmc, :posjh)"),
                     {{"djbh", djbh},
                      {"czrq", now.toString(kDateTimeText)},
                      {"syybh", cur_user.czybh},
                      {"syyxm", cur_user.czyxm},
                      {"hykh", host.shown(QStringLiteral("Label201"))},
                      {"zdzk", zdzk.isEmpty() ? QVariant() : QVariant(qv::parseNumber(zdzk))},
                      {"ze", qv::roundByMask(lines.sum(QStringLiteral("je")), cur_sz.je)},
                      {"sdbh", st.sdbh},
                      {"sdmc", st.sdmc},
                      {"posjh", st.posjh}});
        } catch (const std::exception &) {
            // Leaving the block without a commit rolls the transaction back. The returns below
            // rely on this as well.
            return kMsgHeldHeaderFailed;
        }
        // The columns come from the table's own catalogue; only the values
        // come from the sale, and they are bound.
        QStringList names, marks;
        QList<int> fieldAt;
        for (const QString &c : columns) {
            names << qv::quoteIdent(c);
            marks << QStringLiteral("?");
            // `columns`, `marks` and `fieldAt` share one index, which is also the position of the
            // bound value. A negative entry marks a column with no field in the dataset; it is
            // written as null.
            fieldAt << lines.fieldIndex(c);
        }
        QSqlQuery ins(local);
        if (!ins.prepare(QStringLiteral("insert into sp_pos_posjlb (%1) values (%2)")
                             .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
            return kMsgHeldFailed;
        const int spbhAt = lines.fieldIndex(QStringLiteral("spbh"));
        for (int row = 0; row < lines.recordCount(); ++row) {
            // Every position is bound again for each row, so the reused statement carries nothing
            // over from the line before. `djbh` comes from the window's label, not from the line,
            // so that lines and header share one number.
            for (int k = 0; k < columns.size(); ++k) {
                if (columns[k] == QLatin1String("djbh"))
                    ins.bindValue(k, djbh);
                else if (fieldAt[k] < 0)
                    ins.bindValue(k, QVariant());
                else
                    ins.bindValue(k, heldValue(columns[k], lines.valueAt(row, fieldAt[k])));
            }
            // `QSqlQuery::exec` reports failure by its return value and does not throw, so it has
            // to be tested here to name the product.
            if (!ins.exec())
                return heldLineFailedMessage(lines.valueAt(row, spbhAt).toString());
        }
        try {
            t.commit();
        } catch (const std::exception &) {
            return kMsgHeldSaveFailed;
        }
    } catch (...) {
        return kMsgHeldFailed;
    }
    return {};
}

RecallOutcome recallHeldSale(PosSaleHost &host, QSqlDatabase server, QSqlDatabase local, const QString &djbh)
{
    RecallOutcome out;
    if (djbh.isEmpty()) {
        out.done = true;
        return out;
    }
    Dataset &lines = host.saleLines();
    // Refused so that held lines do not mix with a sale already begun. `restore` below also
    // depends on the window having no lines at this point.
    if (lines.recordCount() > 0) {
        out.message = kMsgRecallHasLines;
        return out;
    }
    QSqlRecord header;
    QList<QSqlRecord> held;
    try {
        // If a number has several headers, the newest one is taken.
        QSqlQuery h = qv::exec(local,
                               QStringLiteral("select sdbh, posjh, hykh, zdzk from sp_pos_posb where djbh = :d"
                                              " order by id desc limit 1"),
                               {{"d", djbh}});
        if (h.next())
            header = h.record();
        QSqlQuery l = qv::exec(local, QStringLiteral("select * from sp_pos_posjlb where djbh = :d order by id"),
                               {{"d", djbh}});
        // The records are copied out because the rows are deleted before the lines are rebuilt
        // from them.
        while (l.next())
            held << l.record();
    } catch (const std::exception &) {
        out.message = kMsgHeldSaveFailed;
        return out;
    }
    if (header.isEmpty() || held.isEmpty()) {
        out.done = true;
        return out;
    }
    const PosSaleState &st = host.saleState();
    // Shop and POS must both match; a sale from another POS of the same shop is refused too.
    if (header.value(QStringLiteral("sdbh")).toString() != st.sdbh
        || header.value(QStringLiteral("posjh")).toString() != st.posjh) {
        out.message = kMsgRecallOtherCounter;
        return out;
    }

    // Taken before the first label is written, in the order of `recallLabels`, since `restore`
    // pairs labels and texts by index.
    QStringList before;
    for (const QString &l : recallLabels())
        before << host.shown(l);
    const auto restore = [&] {
        try {
            // Clearing is enough, as there were no lines on entry. An error here is swallowed so
            // that the labels are still put back.
            clearSaleLines(lines);
        } catch (...) {
        }
        for (int k = 0; k < recallLabels().size(); ++k)
            host.setShown(recallLabels()[k], before[k]);
    };
    try {
        qv::Transaction t(local);
        qv::exec(local, QStringLiteral("delete from sp_pos_posb where djbh = :d"), {{"d", djbh}});
        qv::exec(local, QStringLiteral("delete from sp_pos_posjlb where djbh = :d"), {{"d", djbh}});

        const QString card = header.value(QStringLiteral("hykh")).toString();
        if (!card.isEmpty()) {
            // The lookup comes before any label is written, so a refusal needs no `restore`. An
            // exception from it ends in the handler below.
            const MemberLookup found = lookUpMemberCard(server, card, QDate::currentDate());
            if (!found.found) {
                out.message = found.message.isEmpty() ? kMsgMemberUnknown : found.message;
                return out; // the transaction rolls back; nothing on the window changed
            }
            const PosMember &m = found.member;
            // `Label207` is missing here because the whole-order discount comes from the held
            // header and is set after the lines.
            const std::pair<const char *, QString> shown[] = {
                {"Label201", m.hykh},   {"Label202", m.kyjf}, {"Label203", m.zk},     {"Label204", m.wldwmc},
                {"Label205", m.hysyje}, {"Label206", m.jycs}, {"Label208", m.wldwbh}, {"Label209", m.hydj}};
            for (const auto &[label, text] : shown)
                host.setShown(QString::fromLatin1(label), text);
        }
        host.setShown(QStringLiteral("Label300"), djbh);
        // With the whole-order discount off the screen the recalled lines
        // get no new discount mark; they keep their own.
        host.setShown(QStringLiteral("Label207"), QString());
        clearSaleLines(lines);
        for (const QSqlRecord &r : held) {
            QVariantMap values;
            for (int k = 0; k < r.count(); ++k) {
                const QString name = r.fieldName(k);
                if (name == QLatin1String("id"))
                    continue;
                // Columns the sale lines have no field for are passed over, so the table may hold
                // more columns than the dataset.
                if (const Field *f = lines.field(name))
                    values.insert(f->name(), lineValue(f->type(), r.value(k)));
            }
            addSaleLine(lines, values);
        }
        const QVariant zdzk = header.value(QStringLiteral("zdzk"));
        // Must stay after the loop that adds the lines, for the reason given where the label is
        // cleared.
        if (!zdzk.isNull() && !zdzk.toString().trimmed().isEmpty())
            host.setShown(QStringLiteral("Label207"), qv::formatFloat(cur_sz.common, zdzk.toDouble()));
        // Committed last, when the window is complete: an error while filling it still brings the
        // deleted rows back.
        t.commit();
    } catch (...) {
        // The transaction object is already destroyed when this handler runs, so the held rows are
        // back before the window is reset.
        restore();
        out.message = kMsgHeldSaveFailed;
        return out;
    }
    out.done = true;
    return out;
}

void deleteHeldSale(QSqlDatabase local, const QString &djbh)
{
    // The transaction keeps lines and header together. A number with no rows deletes nothing and
    // is no error.
    qv::Transaction t(local);
    qv::exec(local, QStringLiteral("delete from sp_pos_posjlb where djbh = :d"), {{"d", djbh}});
    qv::exec(local, QStringLiteral("delete from sp_pos_posb where djbh = :d"), {{"d", djbh}});
    t.commit();
}

QStringList localColumns(QSqlDatabase local, const QString &table)
{
    QStringList out;
    QSqlQuery q = qv::exec(local, QStringLiteral("select name from pragma_table_info(:t) order by cid"), {{"t", table}});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace qv::pos
