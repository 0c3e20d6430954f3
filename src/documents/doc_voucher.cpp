#include "documents/doc_voucher.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace qv::docs {

VoucherPolicy VoucherPolicy::refunded() const
{
    VoucherPolicy p = *this;
    p.sign = -1;
    p.settledAtLeastTotal = true;
    return p;
}

VoucherPolicy VoucherPolicy::payableOfReceipt()
{
    VoucherPolicy p;
    p.lx = QStringLiteral("应付款");
    p.lineNamingDocument = true;
    p.moneyColumn = QStringLiteral("yje");
    p.settledFlag = true;
    p.removeRoutine = QStringLiteral("fkd_remove_auto");
    return p;
}

VoucherPolicy VoucherPolicy::advanceOfOrder()
{
    VoucherPolicy p;
    p.lx = QStringLiteral("预付款");
    p.moneyColumn = QStringLiteral("cwyje");
    p.removeRoutine = QStringLiteral("fkd_remove_auto");
    return p;
}

VoucherPolicy VoucherPolicy::advanceReceiptOfOrder()
{
    VoucherPolicy p;
    p.headerTable = QStringLiteral("sp_skdb");
    p.lineTable = QStringLiteral("sp_skdjlb");
    p.prefix = QStringLiteral("YS");
    p.series = QStringLiteral("收款单");
    p.lx = QStringLiteral("预收款");
    p.moneyColumn = QStringLiteral("cwyje");
    p.writeFailed = QStringLiteral("保存到收款单中时出现错误!");
    p.removeFailed = QStringLiteral("处理收款单时出现错误!");
    p.removeRoutine = QStringLiteral("skd_remove_auto");
    return p;
}

QString voucherJson(const VoucherPolicy &p, const qv::DocKind &kind)
{
    const QJsonObject o{{QStringLiteral("head"), p.headerTable},
                        {QStringLiteral("lines"), p.lineTable},
                        {QStringLiteral("prefix"), p.prefix},
                        {QStringLiteral("series"), p.series},
                        {QStringLiteral("lx"), p.lx},
                        {QStringLiteral("line_naming"), p.lineNamingDocument},
                        {QStringLiteral("money"), p.moneyColumn},
                        {QStringLiteral("settled"), p.settledFlag},
                        {QStringLiteral("sign"), p.sign},
                        {QStringLiteral("at_least"), p.settledAtLeastTotal},
                        {QStringLiteral("switch"), kind.settingsPrefix + p.switchItem},
                        {QStringLiteral("write_failed"), p.writeFailed},
                        {QStringLiteral("remove_failed"), p.removeFailed},
                        {QStringLiteral("remove"), p.removeRoutine}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace qv::docs
