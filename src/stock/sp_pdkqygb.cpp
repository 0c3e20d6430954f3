/*
 * Declares the warehouse list with its stocktake state and carries out the switch behind its two
 * buttons. The configuration is built once and shared; both tool buttons and both window methods
 * end in switchStocktake, which differs only by its flag. A switch goes from the listed row
 * through a confirmation to a conditional update, and the row finally stored is put back into the
 * list, whether or not this call changed it.
 */
#include "stock/sp_pdkqygb.h"

#include "documents/doc_save.h"
#include "documents/doc_state.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "shell/handler_guard.h"
#include "shell/sp_register_rows.h"

Tsp_pdkqygb_frm *sp_pdkqygb_frm = nullptr;

namespace qv::stock {

namespace {

// Case is ignored, and an empty or any other value counts as closed, matching the conditions in
// the update statements.
bool isOpen(const QString &sfpd) { return sfpd.toUpper() == QStringLiteral("Y"); }

/// The answer to a warehouse already in the wanted state.
QString alreadyMessage(const QString &ckmc, bool open)
{
    return ckmc + (open ? QStringLiteral("已经开启了盘点状态!") : QStringLiteral("已经是关闭盘点的状态了!"));
}

} // namespace

const RegisterBrowserConfig &stocktakeStateConfig()
{
    using T = RegisterTool;
    // The function-local static runs the lambda on the first call only; later callers get a
    // reference to the same object.
    static const RegisterBrowserConfig c = [] {
        RegisterBrowserConfig c;
        c.windowName = QStringLiteral("sp_pdkqygb_frm");
        c.caption = QStringLiteral("盘点开启与关闭");
        c.printName = c.caption;
        c.table = QStringLiteral("sp_ckb");
        c.orderBy = QStringLiteral("ckmc");
        c.rightsNode = QStringLiteral("06b1f1");
        c.rights = {{QStringLiteral("k2z"), {T::All}}};
        // What remains is viewing everything and the two switches below, so sfpd changes here only
        // through the conditional update.
        c.leaveOut = {T::Latest,      T::Import,    T::Add,         T::Change,  T::Delete,
                      T::Query,       T::Look,      T::Print,       T::PrintItem, T::DesignItem,
                      T::RestoreItem, T::Export,    T::Settings,    T::Columns};
        // Both switches hang on the same right, k1z: whoever may open a stocktake may also close
        // it.
        c.extraTools = {{QStringLiteral("SpeedButton2"), QStringLiteral("开启盘点&N"), QStringLiteral("k1z"),
                         [](RegisterBrowser &b) { switchStocktake(b, true); }},
                        {QStringLiteral("SpeedButton3"), QStringLiteral("关闭盘点&E"), QStringLiteral("k1z"),
                         [](RegisterBrowser &b) { switchStocktake(b, false); }}};
        c.quickSearch = false;
        c.frozenColumns = 0;
        c.helpTopic = QStringLiteral("库存管理\\商品盘点\\盘点开启与关闭");
        c.columns = {{QStringLiteral("ckmc"), QStringLiteral("仓库名称"), 118},
                     {QStringLiteral("sfpd"), QStringLiteral("是否开启盘点"), 100}};
        c.declareFields = [](Dataset &ds) {
            ds.addField(QStringLiteral("ckbh"), FieldType::String, QStringLiteral("仓库编号"))->setSize(100);
            ds.addField(QStringLiteral("ckmc"), FieldType::String, QStringLiteral("仓库名称"))->setSize(100);
            ds.addField(QStringLiteral("sfpd"), FieldType::String, QStringLiteral("是否开启盘点"))->setSize(100);
        };
        return c;
    }();
    return c;
}

void switchStocktake(RegisterBrowser &browser, bool open)
{
    Dataset &ds = browser.ADOQuery1;
    if (ds.isEmpty()) {
        showInfo(QStringLiteral("没有数据!"), &browser);
        return;
    }
    // Key of the warehouse the question is about, taken before the confirmation and used for the
    // update and the re-read.
    const QString ckbh = ds.str(QStringLiteral("ckbh"));
    // Equality means there is nothing to do: a row with "N" and open = false gives false == false,
    // so the operator is told and not asked.
    if (isOpen(ds.str(QStringLiteral("sfpd"))) == open) {
        showInfo(alreadyMessage(ds.str(QStringLiteral("ckmc")), open), &browser);
        return;
    }
    if (!askYesNo(open ? QStringLiteral("真的要开启盘点吗?") : QStringLiteral("真的要关闭盘点吗?"), &browser))
        return;
    // the list's copy may be stale: the update takes only a warehouse still
    // in the other state, and the row count tells
    const QString sql = open ? QStringLiteral("update sp_ckb set sfpd = 'Y' where ckbh = :ckbh"
                                              " and coalesce(upper(sfpd), '') <> 'Y' returning *")
                             : QStringLiteral("update sp_ckb set sfpd = 'N' where ckbh = :ckbh"
                                              " and upper(sfpd) = 'Y' returning *");
    QVariantMap stored;
    bool switched = false;
    try {
        // The coalesce in the opening statement lets a null sfpd match; a plain comparison with
        // null would never be true and such a warehouse could not be opened. Closing needs none,
        // since null is not 'Y'.
        QSqlQuery q = exec(conn(), sql, {{"ckbh", ckbh}});
        switched = q.next();
        // The update returns the changed row itself. Without one, the warehouse is read again to
        // tell a deleted one (empty map) from one already in the wanted state.
        stored = switched ? docs::rowOf(q)
                          : docs::readHeaderRow(conn(), QStringLiteral("sp_ckb"), QStringLiteral("ckbh"), ckbh, false);
    } catch (const DbError &e) {
        reportUncaught(e, &browser); // no handler of its own: the error display
        return;
    }
    if (stored.isEmpty()) { // deleted at another workstation
        showInfo(QStringLiteral("没有数据!"), &browser);
        return;
    }
    // Done before the message, so the list already shows the stored state while the operator reads
    // it.
    showStoredRow(&ds, stored, false);
    if (!switched) // switched at another workstation meanwhile
        showInfo(alreadyMessage(stored.value(QStringLiteral("ckmc")).toString(), open), &browser);
}

} // namespace qv::stock

Tsp_pdkqygb_frm::Tsp_pdkqygb_frm() : RegisterListWindow(qv::stock::stocktakeStateConfig()) {}

void Tsp_pdkqygb_frm::SpeedButton2Click() { qv::stock::switchStocktake(*m_browser, true); }
void Tsp_pdkqygb_frm::SpeedButton3Click() { qv::stock::switchStocktake(*m_browser, false); }
