/*
 * Turns the rows of a workbook into settlement lines of the voucher being entered. The overridden
 * hooks split a run: beginRun hands the lines to m_run, importRow checks one row and writes it,
 * and runEnded tells m_run whether the result stays. The lines object in m_target belongs to the
 * voucher side, so an accepted row is in its dataset at once. Refusals are thrown as qv::Refusal,
 * and refusalText puts the row number before their text.
 */
#include "documents/doc_settlement_import.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "shell/actionregistry.h"
#include "shell/handler_guard.h"

#include <QGroupBox>
#include <QSqlQuery>

namespace qv::docs {

namespace {
const QString kRemark = QStringLiteral("备注");
} // namespace

// The base is built from the parameter config, since m_config is initialised only after the base.
SettlementImportDialog::SettlementImportDialog(const SettlementImportConfig &config,
                                               const SettlementPickTarget &target, QWidget *parent)
    : ExcelImportDialog(QStringLiteral("导入"), QString(),
                        {QStringLiteral("1.标准的Excel格式在本系统目录的excel文件夹里面,名"),
                         QStringLiteral("称为:%1,请按里面格式填写相关信息。").arg(config.templateFile)},
                        parent),
      m_config(config), m_target(target)
{
    setObjectName(config.windowName);
    countRowEnds = config.countRowEnds;
    unreadableText = config.unreadableText;
    skipWhenEmpty({config.numberTitle});
    // no options: the documents are found by number only
    if (auto *options = findChild<QGroupBox *>())
        options->hide();
    // a cell longer than its line column refuses its row, as in every import
    if (const QString table = target.lines ? target.lines->dataset()->textTable() : QString(); !table.isEmpty()) {
        // These arrays own the bytes behind the constData pointers, so they must live until
        // boundTitles returns.
        const QByteArray number = config.numberTitle.toUtf8();
        const QByteArray remark = kRemark.toUtf8();
        boundTitles(table, {{number.constData(), "dh"}, {remark.constData(), "bz"}});
    }
}

QStringList SettlementImportDialog::titles() const
{
    return {m_config.numberTitle, m_config.amountTitle, kRemark};
}

void SettlementImportDialog::beginRun(QSqlDatabase)
{
    m_run.begin(m_target.lines ? m_target.lines->dataset() : nullptr);
}

bool SettlementImportDialog::importRow(QSqlDatabase db, const qv::ImportRow &row)
{
    SettlementLines *lines = m_target.lines;
    const QString number = row.value(m_config.numberTitle);
    if (!lines)
        return false;
    // Looking the number up among the lines also finds one listed twice in the workbook, because
    // writeListed posts each row before the next is checked.
    const QString lead = m_config.numberTitle + QLatin1Char(':') + qv::messageValue(number);
    if (lines->rowOf(number) >= 0)
        throw qv::Refusal(lead + QStringLiteral("已经在") + m_config.voucherWord + QStringLiteral("中存在了!"));
    QSqlQuery q = qv::exec(db,
                           QStringLiteral("select djbh, kdrq, wldwbh, ze, yje, sfsh, sfzf from %1"
                                          " where djbh = :djbh limit 1")
                               .arg(quoteIdent(lines->config().documentTable)),
                           {{"djbh", number}});
    if (!q.next())
        throw qv::Refusal(lead + QStringLiteral("不存在!"));
    // exact comparison: the partner as the voucher holds it against the document's own
    if (!m_target.partner.isEmpty() && q.value(2).toString() != m_target.partner)
        throw qv::Refusal(lead + QStringLiteral("不是属于此往来单位的!"));
    // A null flag reads as an empty text: here it counts as not approved, in the next check as not
    // void.
    if (q.value(5).toString() != QLatin1String("Y"))
        throw qv::Refusal(lead + QStringLiteral("还没有审核!"));
    if (q.value(6).toString() == QLatin1String("Y"))
        throw qv::Refusal(lead + QStringLiteral("已经被作废!"));
    const QString amountText = row.value(m_config.amountTitle);
    double amount = 0;
    // An empty cell leaves 0, which still counts as a given amount, so writeListed does not fall
    // back to the outstanding one: ze 1000 and yje 300 give bckje 0 and hsje 700.
    if (!amountText.isEmpty()) {
        bool ok = false;
        amount = parseNumber(amountText, &ok);
        if (!ok)
            throw qv::Refusal(m_config.amountTitle + QStringLiteral("不是小数类型!"));
    }
    const QString djbh = q.value(0).toString();
    ListedDocument doc;
    doc.djbh = djbh;
    doc.kdrq = q.value(1);
    doc.ze = lines->lineAmount(djbh, q.value(3).toDouble());
    doc.yje = lines->lineAmount(djbh, q.value(4).toDouble());
    doc.bckje = amount; // as written: a return's amount is not negated
    doc.bz = row.value(kRemark);
    if (const QString why = lines->writeListed(doc); !why.isEmpty())
        throw qv::Refusal(why);
    return true;
}

QString SettlementImportDialog::refusalText(int rowNumber, const QString &message) const
{
    // The row number is filled in before the message is joined on, so a "%1" inside a cell's text
    // stays as it was typed.
    return QStringLiteral("Excel表的第%1行:").arg(rowNumber) + message;
}

void SettlementImportDialog::runEnded(bool kept) { m_run.end(kept); }

void runSettlementImport(const SettlementImportConfig &config, const SettlementPickTarget &target, QWidget *parent)
{
    // The dialog is made inside the guarded call, so a failure in its constructor is also handled
    // by openFailure.
    runReporting(parent, config.openFailure, [&] {
        SettlementImportDialog dialog(config, target, parent ? parent : qv::modalParent());
        showModal(&dialog);
    });
}

} // namespace qv::docs
