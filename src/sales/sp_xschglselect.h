#pragma once
// Tsp_xschglselect_frm — 销售出货管理 as the line source of the sales return:
// approved, not void shipments with what is left to return of each line
// (hssl = sl - thsl); a chosen line becomes a return line linked to the
// shipment line (yddh, ydid), and the return's posting books it in thsl and
// the shipment's sfone. Lines with a negative quantity or amount are never
// taken. Its query dialog is Tsp_xschglselectfind_frm.
#include "documents/doc_source_picker.h"
#include "documents/doc_standard_rows.h"
#include "sales/return_families.h"
#include "sales/shipment_dialogs.h"
#include "sales/shipment_kinds.h"

#include <QPointer>

class Tsp_xschglselect_frm : public qv::docs::SourcePicker {
    Q_OBJECT
public:
    explicit Tsp_xschglselect_frm(QWidget *parent = nullptr);
};

class Tsp_xschglselectfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_xschglselectfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(QStringLiteral("sp_xschglselectfind_frm"),
                         qv::docs::withExecution(qv::sales::shipmentQuery(), QStringLiteral("sfone")), std::move(run),
                         parent)
    {
    }
};

/// The one instance, made by the return window's first 销售出货 and freed when it closes.
extern QPointer<Tsp_xschglselect_frm> sp_xschglselect_frm;
