#pragma once
// 销售换货: the XH documents of the shipment tables declared on the document
// frames. Goods go out to a customer in exchange for goods of an earlier
// approved shipment; a line taken from a shipment names its line, whose
// exchanged quantity (hhsl) and the shipment's sftwo the posting keeps. Its
// lines are never negative; money received is booked with the shipment's
// receipt voucher, settled once yje reaches ze.
#include "documents/doc_import.h"
#include "documents/doc_query_dialog.h"
#include "documents/doc_source_picker.h"
#include "sales/xsch_tables.h"

#include <QPointer>

namespace qv::sales {

const DocKind &exchangeKind();
const docs::DocFamily &exchangeFamily();
/// Tsp_xshhgladd_frm: the shipment's window with 换货日期, lines that may
/// not be negative, points-exchange lines editable, a stored-value customer
/// always charged; sfone, sftwo and e_mail never written.
docs::DocEditConfig exchangeEditConfig();
/// The shipment's YS 应收款 voucher, also for a negative amount received;
/// settled by the one rule yje >= ze.
docs::VoucherPolicy exchangeReceiptPolicy();
/// Tsp_xschglselect02_frm: approved, not void shipments with what is left to
/// exchange of each line (hssl = sl - hhsl), done by sftwo.
docs::SourcePickerConfig exchangeShipmentPickerConfig();
/// The exchange family's import (template 销售换货.xls).
docs::DocImportConfig exchangeImportConfig();

} // namespace qv::sales

/// The line import of the exchange window (template 销售换货, negative quantities refused).
class Tsp_djdr_xshh_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_xshh_frm(QWidget *parent = nullptr);
};

/// Tsp_xschglselect02_frm — 销售出货管理 as the line source of the sales
/// exchange: approved, not void shipments with what is left to exchange of
/// each line (hssl = sl - hhsl); a chosen line becomes an exchange line
/// linked to the shipment line (yddh, ydid), and the exchange's posting books
/// it in hhsl and the shipment's sftwo. Lines with a negative quantity or
/// amount are never taken; 完成 marks the shipment fully exchanged (sftwo).
/// Its query dialog is Tsp_xschglselect02find_frm.
class Tsp_xschglselect02_frm : public qv::docs::SourcePicker {
    Q_OBJECT
public:
    explicit Tsp_xschglselect02_frm(QWidget *parent = nullptr);
};

/// 查询 of the exchanges' shipment picker: the shipment query with 执行情况 on sftwo.
class Tsp_xschglselect02find_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_xschglselect02find_frm(Run run, QWidget *parent = nullptr);
};

/// The one instance, made by the exchange window's first 销售出货 and freed when it closes.
extern QPointer<Tsp_xschglselect02_frm> sp_xschglselect02_frm;
