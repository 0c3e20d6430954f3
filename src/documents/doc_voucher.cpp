/*
 * Builds the settings of an automatic voucher and turns them into the JSON text the database's
 * voucher routines receive. A family starts from onVouchers and may refine the result with
 * settlingDocument or refunded. Each of these returns a changed copy, so a policy shared by
 * several kinds is not altered by deriving another from it.
 */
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

VoucherPolicy VoucherPolicy::onVouchers(const QString &headerTable, const QString &lineTable, const QString &prefix,
                                        const QString &series, const QString &removeRoutine, const QString &lx)
{
    // What is not set here keeps the struct's default: sign 1, no line naming the document, no
    // settled flag, switch item cw.
    VoucherPolicy p;
    p.headerTable = headerTable;
    p.lineTable = lineTable;
    p.prefix = prefix;
    p.series = series;
    p.lx = lx;
    p.moneyColumn = QStringLiteral("cwyje");
    p.writeFailed = QStringLiteral("保存到") + series + QStringLiteral("中时出现错误!");
    p.removeFailed = QStringLiteral("处理") + series + QStringLiteral("时出现错误!");
    p.removeRoutine = removeRoutine;
    return p;
}

VoucherPolicy VoucherPolicy::settlingDocument() const
{
    VoucherPolicy p = *this;
    // Replaces the cwyje that onVouchers set; refunded touches other fields, so the two can be
    // chained in either order.
    p.lineNamingDocument = true;
    p.moneyColumn = QStringLiteral("yje");
    p.settledFlag = true;
    return p;
}

QString voucherJson(const VoucherPolicy &p, const qv::DocKind &kind)
{
    // The routines look values up by these key names, so a renamed key has to change there too.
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
