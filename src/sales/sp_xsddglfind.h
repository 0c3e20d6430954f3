#pragma once
// The query dialogs over the sales orders: Tsp_xsddglfind_frm (the list),
// Tsp_xsddglselect_xsddfind_frm (the order-copy picker) and
// Tsp_xsddglselectfind_frm (the order picker of the shipments, with 执行情况).
#include "sales/sales_families.h"

class Tsp_xsddglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_xsddglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::sales::orderFamily(), std::move(run), parent)
    {}
};

class Tsp_xsddglselect_xsddfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_xsddglselect_xsddfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::sales::orderFamily(), QStringLiteral("sp_xsddglselect_xsddfind_frm"), {}, std::move(run),
                         parent)
    {}
};

class Tsp_xsddglselectfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_xsddglselectfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::sales::orderFamily(), QStringLiteral("sp_xsddglselectfind_frm"), QStringLiteral("sfone"),
                         std::move(run), parent)
    {}
};
