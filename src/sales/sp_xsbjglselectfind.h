#pragma once
// Tsp_xsbjglselectfind_frm — the query dialog of the quotation picker, with
// the group 执行情况 on the done flag.
#include "sales/quotation_kind.h"

class Tsp_xsbjglselectfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_xsbjglselectfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(QStringLiteral("sp_xsbjglselectfind_frm"), qv::sales::quotationPickerQuery(), std::move(run),
                         parent)
    {
    }
};
