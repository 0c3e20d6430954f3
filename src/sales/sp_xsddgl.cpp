/*
 * Builds the list configuration for the sales orders (statements, columns, totals and document
 * steps) and hands it to FormCreate while the window is constructed. Editing goes through the
 * kind's callback, while the query and settings dialogs are opened directly from the list.
 */
#include "sales/sp_xsddgl.h"

#include "documents/doc_voucher.h"
#include "platform/core/messages.h"
#include "sales/sales_columns.h"
#include "sales/sales_kinds.h"
#include "sales/sp_xsddglfind.h"
#include "sales/sp_xsddglsz.h"
#include "shell/sp_grid_public.h"

#include <QTimer>

Tsp_xsddgl_frm *sp_xsddgl_frm = nullptr;

namespace {

qv::docs::DocListConfig orderListConfig()
{
    using namespace qv::docs;
    DocListConfig c;
    deriveListStatements(c, qv::sales::orderKind());
    c.headerColumns = qv::sales::listColumns(qv::sales::orderHeaderColumns());
    c.lineColumns = qv::sales::listColumns(qv::sales::orderLineColumns());
    c.headerAmountFields = QStringLiteral("ze,sxdj,cxyje,cwyje");
    // The sums leave out cwyje, which is still listed among the amount fields above.
    c.headerSumFields = QStringLiteral("ze,sxdj,cxyje");
    c.lineQuantityFields = QStringLiteral("sl,chsl,hssl");
    c.doneColours = true;
    c.headerColumnRules = [](qv::DataGrid *headers) { hide_staff_columns(headers); };
    // the steps of the descriptor: the advance receipt voucher with approval,
    // its removal with reversal and void
    auto step = [](DocStep s) {
        // The step is captured by value because the returned handler outlives this call; the hooks
        // are looked up each time it runs, for the kind it receives.
        return [s](const qv::DocKind &kind, qv::Dataset *header, QWidget *parent) {
            return runDocStep(kind, s, header, parent, docStepHooks(kind, s));
        };
    };
    c.approve = step(DocStep::Approve);
    c.reverse = step(DocStep::Reverse);
    c.voidDocument = step(DocStep::Void);
    return c;
}

} // namespace

Tsp_xsddgl_frm::Tsp_xsddgl_frm()
    : DocListWindow(qv::sales::orderKind(), QStringLiteral("sp_xsddgl_frm"), QStringLiteral("销售订单管理"))
{
    // The constructor is still running here, so closing waits for the event loop; with this as
    // context, the call is dropped if the window is destroyed first.
    if (!FormCreate(orderListConfig()))
        QTimer::singleShot(0, this, &QWidget::close);
}

Tsp_xsddgl_frm::~Tsp_xsddgl_frm()
{
    // Clears the global just when it points at this window, so destroying another instance leaves
    // it intact.
    if (sp_xsddgl_frm == this)
        sp_xsddgl_frm = nullptr;
}

void Tsp_xsddgl_frm::openEditWindow(const QString &mode)
{
    // The line query is passed in "look" mode alone; "add" and "update" receive null, and a kind
    // without the callback opens nothing.
    if (kind().openEditWindow)
        kind().openEditWindow(mode, headerQuery(), mode == QLatin1String("look") ? lineQuery() : nullptr, this);
}

void Tsp_xsddgl_frm::openQueryDialog() { qv::docs::runListQuery<Tsp_xsddglfind_frm>(this); }

void Tsp_xsddgl_frm::openSettings()
{
    auto *w = new Tsp_xsddglsz_frm(this);
    // The dialog must have both list grids before showModal, which blocks until it is closed.
    w->setListGrids(DBGridEh1, DBGridEh2);
    qv::showModal(w);
    delete w;
}
