/*
 * Runs the quotation list window: it turns the quotation's columns and flag steps into a list
 * configuration, hands that to FormCreate, and opens the edit, query and settings windows on
 * request. Approve, reverse and void share one hook maker that differs only in the step it passes
 * on. The window is reachable through a global pointer, which its destructor clears.
 */
#include "sales/sp_xsbjgl.h"

#include "documents/doc_state.h"
#include "documents/doc_voucher.h"
#include "platform/core/messages.h"
#include "sales/quotation_kind.h"
#include "sales/sp_xsbjglfind.h"
#include "sales/sp_xsbjglsz.h"
#include "shell/sp_public_unit.h"
#include "shell/sp_report_services.h"

#include <QTimer>

// Null whenever no list window is registered, so users of it have to check first.
Tsp_xsbjgl_frm *sp_xsbjgl_frm = nullptr;

namespace {

QList<qv::docs::DocListColumn> listColumns(const QList<qv::docs::SourcePickerColumn> &columns)
{
    // Keeps the order and widths; the field and title texts are decoded as UTF-8.
    QList<qv::docs::DocListColumn> out;
    for (const auto &c : columns)
        out.append({QString::fromUtf8(c.field), QString::fromUtf8(c.title), c.width});
    return out;
}

/// The flag steps of a quotation: the state service's conditional update of
/// the locked row (a quotation has no posting function).
qv::docs::DocListConfig::StepHook step(qv::docs::DocStep s)
{
    // s is captured by value because the hook outlives this call. The step's own hooks are fetched
    // on each run.
    return [s](const qv::DocKind &kind, qv::Dataset *header, QWidget *parent) {
        return qv::docs::runDocStep(kind, s, header, parent, qv::docs::docStepHooks(kind, s));
    };
}

qv::docs::DocListConfig quotationListConfig()
{
    using namespace qv::sales;
    qv::docs::DocListConfig c;
    qv::docs::deriveListStatements(c, quotationKind());
    c.headerColumns = listColumns(quotationHeaderColumns());
    c.lineColumns = listColumns(quotationLineColumns());
    c.headerAmountFields = QStringLiteral("ze");
    c.headerSumFields = QStringLiteral("ze");
    c.lineQuantityFields = QStringLiteral("sl,ddsl,hssl");
    c.doneColours = true;
    // Company phone and fax are read when the report is filled, not when the window opens.
    c.extraMemos = [](qv::ReportHost &h) {
        h.report_savetext(h.frxReport1, QStringLiteral("YMemo38"), cur_company.lxdh);
        h.report_savetext(h.frxReport1, QStringLiteral("YMemo62"), cur_company.gscz);
    };
    c.approve = step(qv::docs::DocStep::Approve);
    c.reverse = step(qv::docs::DocStep::Reverse);
    c.voidDocument = step(qv::docs::DocStep::Void);
    return c;
}

} // namespace

Tsp_xsbjgl_frm::Tsp_xsbjgl_frm()
    : DocListWindow(qv::sales::quotationKind(), QStringLiteral("sp_xsbjgl_frm"), QStringLiteral("销售报价管理"))
{
    // If setup fails, closing waits for the event loop, because the object is still under
    // construction here. With this as the timer's context, the call is dropped if the window is
    // destroyed first.
    if (!FormCreate(quotationListConfig()))
        QTimer::singleShot(0, this, &QWidget::close);
}

Tsp_xsbjgl_frm::~Tsp_xsbjgl_frm()
{
    // Clears the global only if it points to this window, so destroying another instance leaves it
    // intact.
    if (sp_xsbjgl_frm == this)
        sp_xsbjgl_frm = nullptr;
}

void Tsp_xsbjgl_frm::openEditWindow(const QString &mode)
{
    // Does nothing when the kind has no edit window. The header query is passed in every mode, the
    // line query only for "look"; "add" and "update" receive null.
    if (kind().openEditWindow)
        kind().openEditWindow(mode, headerQuery(), mode == QLatin1String("look") ? lineQuery() : nullptr, this);
}

void Tsp_xsbjgl_frm::openQueryDialog() { qv::docs::runListQuery<Tsp_xsbjglfind_frm>(this); }

void Tsp_xsbjgl_frm::openSettings()
{
    auto *w = new Tsp_xsbjglsz_frm(this);
    // The grids have to be attached before the modal call, which returns only after the dialog
    // closes; the dialog is then deleted here.
    w->setListGrids(DBGridEh1, DBGridEh2);
    qv::showModal(w);
    delete w;
}
