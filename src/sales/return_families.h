#pragma once
// 销售退货: the XT documents of the shipment tables declared on the document
// frames. Goods come back into a warehouse; the customer is paid back in
// money (a receipt voucher with negative amounts), in points or as a credit
// to a stored-value balance.
#include "documents/doc_import.h"
#include "documents/doc_source_picker.h"
#include "sales/xsch_tables.h"

#include <QPointer>

namespace qv::docs {
class DocEditWindow;
}

namespace qv::sales {

const DocKind &returnKind();
const docs::DocFamily &returnFamily();
/// Tsp_xsthgladd_frm: the shipment's header worded for a refund, lines that
/// may not be negative, a stored-value customer credited.
docs::DocEditConfig returnEditConfig();
/// The refund voucher: the shipment's YS 应收款 voucher with the return's
/// figures negated; the return is settled once yje reaches ze.
docs::VoucherPolicy returnRefundPolicy();
/// Tsp_xschglselect_frm: approved, open shipments whose lines come back
/// with what is left to return (sl - thsl).
docs::SourcePickerConfig returnShipmentPickerConfig();
/// The return family's import (template 销售退货.xls).
docs::DocImportConfig returnImportConfig();
/// 导入 of a return window: Tsp_djdr_xsth_frm into its lines, priced with its
/// discount box (the return kind's importLines).
void runReturnImport(docs::DocEditWindow *window);

} // namespace qv::sales

/// The line import of the return window (template 销售退货, negative quantities refused).
class Tsp_djdr_xsth_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_xsth_frm(QWidget *parent = nullptr);
};

/// Tsp_xschglselect_frm — 销售出货管理 as the line source of the sales return:
/// approved, not void shipments with what is left to return of each line
/// (hssl = sl - thsl); a chosen line becomes a return line linked to the
/// shipment line (yddh, ydid), and the return's posting books it in thsl and
/// the shipment's sfone. Lines with a negative quantity or amount are never
/// taken. Its query dialog is Tsp_xschglselectfind_frm.
class Tsp_xschglselect_frm : public qv::docs::SourcePicker {
    Q_OBJECT
public:
    explicit Tsp_xschglselect_frm(QWidget *parent = nullptr);
};

class Tsp_xschglselectfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_xschglselectfind_frm(Run run, QWidget *parent = nullptr);
};

/// The one instance, made by the return window's first 销售出货 and freed when it closes.
extern QPointer<Tsp_xschglselect_frm> sp_xschglselect_frm;
