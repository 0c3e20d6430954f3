#include "sales/sp_xsbjglselect.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_voucher.h"
#include "sales/quotation_kind.h"
#include "sales/sales_pickers.h"
#include "sales/sp_xsbjglselectfind.h"

QPointer<Tsp_xsbjglselect_frm> sp_xsbjglselect_frm;

namespace {

qv::docs::SourcePickerConfig quotationPickerConfig()
{
    using namespace qv::sales;
    qv::docs::SourcePickerConfig c;
    const qv::DocKind &kind = quotationKind();
    c.windowName = QStringLiteral("sp_xsbjglselect_frm");
    c.caption = QStringLiteral("销售报价管理");
    c.headerTable = kind.headerTable;
    c.lineTable = kind.lineTable;
    c.executedColumn = kind.executedColumn;
    c.layoutKey = QStringLiteral("sp_xsbjgl_frm");
    c.settingsPrefix = kind.settingsPrefix;
    c.iniSection = QStringLiteral("xsbjgl");
    c.approveRight = kind.approveRight;
    c.headerColumns = quotationHeaderColumns();
    c.lineColumns = quotationLineColumns();
    // The same flag approval as the list's.
    c.stepKind = &kind;
    c.look = [](qv::Dataset *header, qv::Dataset *lines) {
        if (quotationKind().openEditWindow)
            quotationKind().openEditWindow(QStringLiteral("look"), header, lines, nullptr);
    };
    c.makeQueryDialog = [](qv::docs::SourcePicker *picker) -> QDialog * {
        return new Tsp_xsbjglselectfind_frm(
            [picker](const QString &sql, const QVariantMap &params) { picker->reopenHeaders(sql, params); }, picker);
    };
    return c;
}

} // namespace

Tsp_xsbjglselect_frm::Tsp_xsbjglselect_frm(QWidget *parent) : SourcePicker(quotationPickerConfig(), parent) {}

namespace qv::sales {

void openQuotationLines(qv::docs::DocEditWindow *window) { openLinePicker(sp_xsbjglselect_frm, window); }

void freeQuotationPicker()
{
    delete sp_xsbjglselect_frm.data();
    sp_xsbjglselect_frm = nullptr;
}

} // namespace qv::sales
