#include "purchase/sp_cgjhglselect_cgjh.h"

#include "purchase/purchase_columns.h"
#include "purchase/purchase_kinds.h"

QPointer<Tsp_cgjhglselect_cgjh_frm> sp_cgjhglselect_cgjh_frm;

namespace {

qv::docs::SourcePickerConfig receiptCopyConfig()
{
    qv::docs::SourcePickerConfig c;
    const qv::DocKind &kind = qv::purchase::receiptKind();
    c.windowName = QStringLiteral("sp_cgjhglselect_cgjh_frm");
    c.caption = QStringLiteral("采购进货管理");
    c.headerTable = kind.headerTable;
    c.lineTable = kind.lineTable;
    // Returns and exchanges share the table and are never offered.
    c.numberPattern = kind.numberPattern();
    c.copy = true;
    c.layoutKey = QStringLiteral("sp_cgjhgl_frm");
    c.settingsPrefix = kind.settingsPrefix;
    c.iniSection = QStringLiteral("cgjhgl");
    c.headerColumns = qv::purchase::receiptHeaderColumns();
    c.lineColumns = qv::purchase::receiptLineColumns();
    c.headerAmounts = QStringLiteral("yje"); // formatted, not shown
    c.doneColumn.clear(); // never green
    c.makeQueryDialog = [](qv::docs::SourcePicker *picker) -> QDialog * {
        return new Tsp_cgjhglselect_cgjhfind_frm(
            [picker](const QString &sql, const QVariantMap &params) { picker->reopenHeaders(sql, params); }, picker);
    };
    return c;
}

} // namespace

Tsp_cgjhglselect_cgjh_frm::Tsp_cgjhglselect_cgjh_frm(QWidget *parent) : SourcePicker(receiptCopyConfig(), parent) {}
