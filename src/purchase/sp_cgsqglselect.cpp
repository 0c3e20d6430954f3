#include "purchase/sp_cgsqglselect.h"

#include "purchase/purchase_columns.h"
#include "purchase/purchase_edit.h"
#include "purchase/purchase_kinds.h"
#include "purchase/sp_cgsqglselectfind.h"

QPointer<Tsp_cgsqglselect_frm> sp_cgsqglselect_frm;

namespace {

qv::docs::SourcePickerConfig requisitionPickerConfig()
{
    using namespace qv::purchase;
    qv::docs::SourcePickerConfig c;
    const qv::DocKind &kind = requisitionKind();
    c.windowName = QStringLiteral("sp_cgsqglselect_frm");
    c.caption = QStringLiteral("采购申请管理");
    c.headerTable = kind.headerTable;
    c.lineTable = kind.lineTable;
    c.executedColumn = QStringLiteral("ddsl");
    c.layoutKey = QStringLiteral("sp_cgsqgl_frm");
    c.settingsPrefix = kind.settingsPrefix;
    c.iniSection = QStringLiteral("cgsqgl");
    c.approveRight = kind.approveRight;
    c.headerColumns = qv::purchase::requisitionHeaderColumns();
    c.lineColumns = qv::purchase::requisitionLineColumns();
    c.stepKind = &kind;
    c.look = [](qv::Dataset *header, qv::Dataset *lines) {
        openPurchaseEditWindow(requisitionKind(), QStringLiteral("look"), header, lines);
    };
    c.makeQueryDialog = [](qv::docs::SourcePicker *picker) -> QDialog * {
        return new Tsp_cgsqglselectfind_frm(
            [picker](const QString &sql, const QVariantMap &params) { picker->reopenHeaders(sql, params); }, picker);
    };
    return c;
}

} // namespace

Tsp_cgsqglselect_frm::Tsp_cgsqglselect_frm(QWidget *parent) : SourcePicker(requisitionPickerConfig(), parent) {}
