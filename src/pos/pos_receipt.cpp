/*
 * Fills a receipt template from the values the caller gives, and from the stored document where a
 * value is left out, then previews or prints it. printPosReceipt gathers the values first, loads
 * the template with the lines, sets the memo texts by name, and asks putMemberBalance for points
 * and balance last. Failures in these steps show a message and end in Failed. StoredReceipt runs a
 * query only when a missing value needs it; it also owns the line model handed to the report by
 * pointer, so it must live until the output is done.
 */
#include "pos/pos_receipt.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "shell/cur_sz.h"
#include "shell/sp_report_services.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>

namespace qv::pos {

namespace {

// header() looks these columns up by name, so one dropped from the select would print as an empty
// text without any error.
const QString kSaleHeaderSql = QStringLiteral("select posdh, syyxm, hykh from sp_posb where djbh = :djbh");
const QString kRechargeHeaderSql =
    QStringLiteral("select syyxm, wldwmc, hykh, czje, zsje from sp_pos_hyczjlb where djbh = :djbh");
// The column names of this result become the field names of the report's dataset, and fieldSum
// relies on sl and je being among them.
const QString kSaleLinesSql = QStringLiteral("select * from sp_posjlb where djbh = :djbh order by id");
const QString kSalePaymentsSql =
    QStringLiteral("select sklb, je, jm, ys, sje, zlje from sp_posskb where djbh = :djbh order by id");
// Read after the commit, so the values include this document's posting.
const QString kBalanceSql = QStringLiteral("select b.kyjf, c.hysyje from sp_wldwb as a"
                                           " left join sp_wldw_jfb as b on a.wldwbh = b.wldwbh"
                                           " left join sp_wldw_hysyjeb as c on a.wldwbh = c.wldwbh"
                                           " where a.hykh = :hykh limit 1");

/// A document row read for the values its caller did not give.
class StoredReceipt {
public:
    StoredReceipt(ReceiptKind kind, const QString &djbh) : m_kind(kind), m_djbh(djbh) {}

    /// The header's column (read once, on first use; empty when the
    /// document is not stored).
    QString header(const QString &column)
    {
        // The flag marks the read, not the record, so a document that is not stored is queried
        // once and its columns then read as empty.
        if (!m_headerRead) {
            m_headerRead = true;
            QSqlQuery q = exec(conn(kConnAccountSet), m_kind == ReceiptKind::Sale ? kSaleHeaderSql : kRechargeHeaderSql,
                               {{"djbh", m_djbh}});
            if (q.next())
                m_header = q.record();
        }
        return m_header.contains(column) ? m_header.value(column).toString() : QString();
    }

    /// The stored lines by their own column names (a sale; none for a
    /// recharge).
    ReportSource lines()
    {
        if (m_kind == ReceiptKind::Sale) {
            // Rows are appended to m_lines without clearing it, so call this once per object; a
            // second call would double the lines.
            QSqlQuery q = exec(conn(kConnAccountSet), kSaleLinesSql, {{"djbh", m_djbh}});
            const QSqlRecord rec = q.record();
            QStringList fields;
            // Names are taken from the result itself, so a sale without lines still hands over its
            // fields.
            for (int c = 0; c < rec.count(); ++c)
                fields << rec.fieldName(c);
            m_lines.setColumnCount(int(fields.size()));
            while (q.next()) {
                QList<QStandardItem *> row;
                for (int c = 0; c < fields.size(); ++c) {
                    auto *item = new QStandardItem;
                    // Stored as the value, not as text, so that numbers stay numbers for fieldSum.
                    item->setData(q.value(c), Qt::EditRole);
                    row << item;
                }
                m_lines.appendRow(row);
            }
            ReportSource src;
            src.model = &m_lines;
            src.fields = fields;
            return src;
        }
        // An empty model instead of none, so the report still gets a dataset.
        ReportSource none;
        none.model = &m_lines;
        return none;
    }

    QList<PosPayment> payments()
    {
        QList<PosPayment> out;
        QSqlQuery q = exec(conn(kConnAccountSet), kSalePaymentsSql, {{"djbh", m_djbh}});
        // The positions follow kSalePaymentsSql and the member order of PosPayment; the three must
        // stay in step.
        while (q.next())
            out << PosPayment{q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble(),
                              q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble()};
        return out;
    }

private:
    ReceiptKind m_kind;
    QString m_djbh;
    bool m_headerRead = false;
    QSqlRecord m_header;
    QStandardItemModel m_lines;
};

/// The sum of one field over a dataset's rows.
double fieldSum(const ReportSource &src, const QString &field)
{
    if (!src.model)
        return 0;
    // Without a field list the names come from the model. They are matched regardless of case, the
    // last match wins, and a field not found sums to 0.
    const QStringList fields = src.fields.isEmpty() ? modelFieldNames(src.model) : src.fields;
    int col = -1;
    for (int c = 0; c < fields.size(); ++c)
        if (fields.at(c).compare(field, Qt::CaseInsensitive) == 0)
            col = c;
    if (col < 0)
        return 0;
    double sum = 0;
    for (int r = 0; r < src.model->rowCount(); ++r) {
        const QModelIndex idx = src.model->index(r, col);
        QVariant v = idx.data(Qt::EditRole);
        // Falls back to the shown text for a model that has no edit value.
        if (!v.isValid())
            v = idx.data(Qt::DisplayRole);
        sum += v.toDouble();
    }
    return sum;
}

QString money(double v)
{
    return formatFloat(QStringLiteral("0.00"), v);
}

} // namespace

// False means that the read failed and the message has been shown. No card, or a card without a
// partner, counts as success, so the receipt still goes out.
bool putMemberBalance(ReportHost &host, const QString &card, const QString &failure, QWidget *parent)
{
    if (card.isEmpty())
        return true;
    try {
        QSqlQuery q = exec(conn(kConnAccountSet), kBalanceSql, {{"hykh", card}});
        if (q.next()) {
            // no row for the card: the template's own texts stay
            const QVariant kyjf = q.value(0);
            const QVariant hysyje = q.value(1);
            // For a partner that was found, a NULL balance or NULL points blanks the memo.
            host.report_savetext(host.frxReport1, QStringLiteral("YMemo16"),
                                 hysyje.isNull() ? QString() : formatFloat(QStringLiteral("0.##"), hysyje.toDouble()));
            host.report_savetext(host.frxReport1, QStringLiteral("YMemo20"),
                                 kyjf.isNull() ? QString() : formatFloat(cur_sz.common, kyjf.toDouble()));
        }
        return true;
    } catch (const std::exception &) {
        ensureConnected(kConnAccountSet);
        showInfo(failure, parent);
        return false;
    }
}

QString receiptKey(ReceiptKind kind)
{
    return kind == ReceiptKind::Sale ? QStringLiteral("sp_posxs_frm") : QStringLiteral("sp_posxs_hycz_frm");
}

ReceiptOutcome printPosReceipt(ReportHost &host, ReceiptKind kind, const QString &djbh, const ReceiptValues &given,
                               QWidget *parent)
{
    // Checked before any query, so a receipt that is switched off reads nothing and shows no
    // message.
    if (given.afterPayment.trimmed() == QLatin1String("2"))
        return ReceiptOutcome::Off;
    const bool sale = kind == ReceiptKind::Sale;
    // a list's reprint was saved long ago: its messages do not say "saved"
    const bool reprint = given.reprint;
    const QString &readFailed = reprint ? kMsgReprintReadFailed : kMsgReceiptQueryFailed;
    const QString &loadFailed = reprint ? kMsgReprintLoadFailed : kMsgReceiptLoadFailed;
    const QString &queryFailed = reprint ? kMsgReprintQueryFailed : kMsgReceiptQueryFailed;
    const QString &printFailed = reprint ? kMsgReprintPrintFailed : kMsgReceiptPrintFailed;

    // What the caller did not give comes from the stored document.
    StoredReceipt stored(kind, djbh);
    ReportSource lines;
    QList<PosPayment> payments;
    QString number, cashier, card, customer, recharge, bonus;
    try {
        // Only an unset value is read from the document; one given as an empty text stays empty.
        auto pick = [&stored](const std::optional<QString> &v, const char *column) {
            return v ? *v : stored.header(QString::fromLatin1(column));
        };
        // For a stored 12.50 a reprint shows "12.5", while the receipt after payment follows the
        // amount mask in cur_sz. A given amount is passed on as it is.
        auto amount = [&stored, reprint](const std::optional<QString> &v, const char *column) {
            return v ? *v
                     : formatFloat(reprint ? QStringLiteral("0.##") : cur_sz.je,
                                   stored.header(QString::fromLatin1(column)).toDouble());
        };
        // The recharge header has no posdh, so a recharge without a given number shows its djbh;
        // the column is looked up only for a sale.
        number = sale || given.number ? pick(given.number, "posdh") : djbh;
        cashier = pick(given.cashier, "syyxm");
        card = pick(given.memberCard, "hykh");
        if (!sale) {
            customer = pick(given.customerName, "wldwmc");
            recharge = amount(given.rechargeAmount, "czje");
            bonus = amount(given.bonusAmount, "zsje");
        }
        lines = given.lines ? *given.lines : stored.lines();
        if (sale)
            payments = given.payments ? *given.payments : stored.payments();
    } catch (const std::exception &) {
        ensureConnected(kConnAccountSet);
        showInfo(readFailed, parent);
        return ReceiptOutcome::Failed;
    }

    // The caller's grid columns describe the caller's own lines, so stored lines go without them.
    // Loading comes before the memos, whose texts belong to the loaded template.
    if (!host.report_LoadFromFile(host.frxReport1, host.frxDBDataset1, receiptKey(kind), QStringLiteral("N"), lines,
                                  given.lines ? given.grid : GridColumns{})) {
        showInfo(loadFailed, parent);
        return ReceiptOutcome::Failed;
    }

    Report *r = host.frxReport1;
    host.frxReport(r);
    auto memo = [&host, r](const char *name, const QString &text) {
        host.report_savetext(r, QString::fromLatin1(name), text);
    };
    if (sale) {
        double je = 0, ys = 0, sje = 0, zlje = 0;
        for (const PosPayment &p : payments) {
            je += p.je;
            ys += p.ys;
            sje += p.sje;
            zlje += p.zlje;
        }
        // after payment the totals read as the sale window's footers; a
        // reprint sums the stored payment rows, the amount collected included
        const auto total = [reprint](double v) { return reprint ? formatFloat(QStringLiteral("0.##"), v) : money(v); };
        memo("YMemo22", number);
        memo("YMemo23", cashier);
        memo("YMemo24", formatFloat(QStringLiteral("0.##"), fieldSum(lines, QStringLiteral("sl"))));
        // The line sum after payment, the sum of payment je on a reprint. That je includes
        // reductions and ys does not: a sale of 100 with 10 in 减免 and 90 in cash reprints 100 here
        // and 90 in YMemo26.
        memo("YMemo25", total(reprint ? je : fieldSum(lines, QStringLiteral("je"))));
        memo("YMemo26", total(ys));
        memo("YMemo27", total(sje));
        memo("YMemo28", total(zlje));
        memo("YMemo11", card);
    } else {
        memo("YMemo22", number);
        memo("YMemo23", cashier);
        memo("YMemo14", customer);
        memo("YMemo11", card);
        // The same memo names carry other values than on a sale: here the recharge and its bonus,
        // there the quantity and the total. A template therefore fits one kind only.
        memo("YMemo24", recharge);
        memo("YMemo25", bonus);
    }

    // A failed balance read stops the receipt, so none goes out with the template's placeholder
    // texts in these memos.
    if (!putMemberBalance(host, card, queryFailed, parent))
        return ReceiptOutcome::Failed;

    // Showing the preview counts as Printed, whatever is then done in the view.
    if (given.preview) {
        host.preview(parent);
        return ReceiptOutcome::Printed;
    }
    QString reason;
    if (host.printOnReceiptPrinter(&reason))
        return ReceiptOutcome::Printed;
    showInfo(printFailed.arg(reason), parent);
    return ReceiptOutcome::Failed;
}

} // namespace qv::pos
