#include "purchase/sp_cgddglselect.h"

#include "purchase/purchase_columns.h"
#include "purchase/purchase_edit.h"
#include "purchase/purchase_kinds.h"
#include "purchase/sp_cgddglselect_cgdd.h"
#include "purchase/sp_cgddglselectfind.h"

QPointer<Tsp_cgddglselect_frm> sp_cgddglselect_frm;

namespace qv::purchase {

docs::SourcePickerConfig orderPickerConfig(bool copy)
{
    docs::SourcePickerConfig c;
    const DocKind &kind = orderKind();
    c.windowName = copy ? QStringLiteral("sp_cgddglselect_cgdd_frm") : QStringLiteral("sp_cgddglselect_frm");
    c.caption = QStringLiteral("采购订单管理");
    c.headerTable = kind.headerTable;
    c.lineTable = kind.lineTable;
    c.executedColumn = QStringLiteral("jhsl");
    c.copy = copy;
    c.layoutKey = QStringLiteral("sp_cgddgl_frm");
    c.settingsPrefix = kind.settingsPrefix;
    // 连续选择 of the order-lines picker and of the copy picker is one setting.
    c.iniSection = QStringLiteral("cgddgl");
    c.approveRight = kind.approveRight;
    // the mailing columns belong to the list window alone
    c.headerColumns = qv::docs::withoutColumns(qv::purchase::orderHeaderColumns(),
                                            {QStringLiteral("E_mail"), QStringLiteral("fyj"), QStringLiteral("fdx")});
    c.lineColumns = qv::purchase::orderLineColumns();
    c.headerAmounts = QStringLiteral("cwyje"); // formatted, not shown
    c.stepKind = &kind;
    c.look = [](Dataset *header, Dataset *lines) {
        openPurchaseEditWindow(orderKind(), QStringLiteral("look"), header, lines);
    };
    if (copy)
        c.makeQueryDialog = [](docs::SourcePicker *picker) -> QDialog * {
            return new Tsp_cgddglselect_cgddfind_frm(
                [picker](const QString &sql, const QVariantMap &params) { picker->reopenHeaders(sql, params); },
                picker);
        };
    else
        c.makeQueryDialog = [](docs::SourcePicker *picker) -> QDialog * {
            return new Tsp_cgddglselectfind_frm(
                [picker](const QString &sql, const QVariantMap &params) { picker->reopenHeaders(sql, params); },
                picker);
        };
    return c;
}

} // namespace qv::purchase

Tsp_cgddglselect_frm::Tsp_cgddglselect_frm(QWidget *parent)
    : SourcePicker(qv::purchase::orderPickerConfig(false), parent)
{
}
