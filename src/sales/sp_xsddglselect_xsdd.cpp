#include "sales/sp_xsddglselect_xsdd.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_state.h"
#include "documents/doc_voucher.h"
#include "sales/sales_columns.h"
#include "sales/sales_families.h"
#include "sales/sales_kinds.h"
#include "sales/sales_pickers.h"
#include "sales/sp_xsddglfind.h"
#include "shell/actionregistry.h"
#include "shell/sp_public_unit.h"

QPointer<Tsp_xsddglselect_xsdd_frm> sp_xsddglselect_xsdd_frm;

namespace qv::sales {

docs::SourcePickerConfig orderPickerConfig(bool copy)
{
    using namespace qv::docs;
    SourcePickerConfig c;
    const DocKind &kind = orderKind();
    c.windowName = copy ? QStringLiteral("sp_xsddglselect_xsdd_frm") : QStringLiteral("sp_xsddglselect_frm");
    c.caption = QStringLiteral("销售订单管理");
    c.headerTable = kind.headerTable;
    c.lineTable = kind.lineTable;
    c.executedColumn = kind.executedColumn;
    c.copy = copy;
    c.layoutKey = QStringLiteral("sp_xsddgl_frm");
    c.settingsPrefix = kind.settingsPrefix;
    // 连续选择 of the order-copy picker and of the shipments' order picker is one setting
    c.iniSection = QStringLiteral("xsddgl");
    c.approveRight = kind.approveRight;
    c.headerColumns = orderHeaderColumns();
    c.lineColumns = orderLineColumns();
    c.headerAmounts = QStringLiteral("cwyje"); // formatted, not shown
    c.headerColumnRules = orderFamily().list.headerColumnRules;
    c.stepKind = &kind;
    c.look = [](Dataset *header, Dataset *lines) {
        if (orderKind().openEditWindow)
            orderKind().openEditWindow(QStringLiteral("look"), header, lines, nullptr);
    };
    c.makeQueryDialog = [copy](SourcePicker *picker) -> QDialog * {
        auto run = [picker](const QString &sql, const QVariantMap &params) { picker->reopenHeaders(sql, params); };
        if (copy)
            return new Tsp_xsddglselect_xsddfind_frm(run, picker);
        return new Tsp_xsddglselectfind_frm(run, picker);
    };
    return c;
}

void openOrderCopy(qv::docs::DocEditWindow *window)
{
    openLinePicker(sp_xsddglselect_xsdd_frm, window);
}

void freeOrderPickers()
{
    delete sp_xsddglselect_xsdd_frm.data();
    sp_xsddglselect_xsdd_frm = nullptr;
}

} // namespace qv::sales

Tsp_xsddglselect_xsdd_frm::Tsp_xsddglselect_xsdd_frm(QWidget *parent)
    : SourcePicker(qv::sales::orderPickerConfig(true), parent)
{
}
