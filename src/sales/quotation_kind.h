#pragma once
// 销售报价 (XB): the sales quotation as a configuration of the document frames.
// A quotation posts nothing: approval, reversal and void set only its header
// flags (the state service's conditional update of the locked row), and 完成
// marks it done by hand. Sales orders take its lines through the quotation
// picker, and the order's posting keeps what was ordered in ddsl of the
// quotation lines.
#include "documents/doc_family.h"

namespace qv::sales {

/// The family descriptor: sp_xsbjb / sp_xsbjjlb, no posting functions, rights
/// "05a1f1…", ddsl as the executed column.
const DocKind &quotationKind();

/// 销售报价管理 (Tsp_xsbjgl_frm, menu action xsgl_xsbjgl) and its dialogs.
const qv::docs::DocFamily &quotationFamily();

/// The columns of the quotation list and of the quotation picker.
const qv::docs::DocColumns &quotationHeaderColumns();
const qv::docs::DocColumns &quotationLineColumns();

/// Tsp_xsbjglfind_frm: customer, handler, settlement, currency, flags, goods
/// on the lines, 报价日期.
qv::docs::DocQueryConfig quotationQuery();
/// Tsp_xsbjglselectfind_frm: the same with 执行情况 on sfone.
qv::docs::DocQueryConfig quotationPickerQuery();
/// Tsp_xsbjglsz_frm: the eleven xsbjgl_ keys (default price source "3", no
/// payment group).
qv::docs::DocSettingsConfig quotationSettings();

} // namespace qv::sales

/// The quotation's line import (template 销售报价单, price sources "1"–"7").
class Tsp_djdr_xsbj_frm : public qv::docs::DocImportDialog {
    Q_OBJECT
public:
    explicit Tsp_djdr_xsbj_frm(QWidget *parent = nullptr);
};
