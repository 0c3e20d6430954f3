#pragma once
// Tsp_cgjhglselect_frm and Tsp_cgjhglselect02_frm — 采购进货管理 as the line
// source of the purchase return (what is left to return: hssl = sl - thsl,
// done by sfone) and of the purchase exchange (hssl = sl - hhsl, done by
// sftwo): approved, not void receipts; a chosen line becomes a line linked to
// the receipt line (yddh, ydid), whose posting books it in the executed
// column and the done flag. Lines with a negative quantity or amount are never
// taken. 审核 is the receipt list's approval, 查看 the receipt window.
#include "documents/doc_query_dialog.h"
#include "documents/doc_source_picker.h"

#include <QPointer>

class Tsp_cgjhglselect_frm : public qv::docs::SourcePicker {
    Q_OBJECT
public:
    explicit Tsp_cgjhglselect_frm(QWidget *parent = nullptr);
};

class Tsp_cgjhglselect02_frm : public qv::docs::SourcePicker {
    Q_OBJECT
public:
    explicit Tsp_cgjhglselect02_frm(QWidget *parent = nullptr);
};

/// The receipt pickers' query dialogs: the receipt list's rows with 执行情况 on sfone resp. sftwo.
class Tsp_cgjhglselectfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cgjhglselectfind_frm(Run run, QWidget *parent = nullptr);
};

class Tsp_cgjhglselect02find_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_cgjhglselect02find_frm(Run run, QWidget *parent = nullptr);
};

namespace qv::purchase {
/// The receipt picker of returns (`exchange` false) or exchanges.
qv::docs::SourcePickerConfig receiptAnswerPickerConfig(bool exchange);
} // namespace qv::purchase

/// The instances, made by the return (exchange) window's first 采购进货 and freed when it closes.
extern QPointer<Tsp_cgjhglselect_frm> sp_cgjhglselect_frm;
extern QPointer<Tsp_cgjhglselect02_frm> sp_cgjhglselect02_frm;
