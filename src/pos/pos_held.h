#pragma once
// Held sales at the counter: a sale put aside on this computer (挂单) and
// taken up again (取单). They live in the local POS database only: the
// headers in sp_pos_posb, the lines in sp_pos_posjlb. The line table carries
// one column per special attribute a sale line shows, so it is rebuilt from
// its template sp_pos_posjlb_mb whenever the business's attribute signature
// (sp_table01b row "tssx") differs from the one it was built for; a rebuild
// discards the held sales. No widgets here: the hold and recall buttons and
// the held-sales dialog are in sp_posxs_gd.h.
//
// Every local write runs in one transaction of the local connection, the
// rebuild included (SQLite's schema changes are transactional): a failure
// leaves the held sales and the old table as they were.
#include "shell/sp_tssx_defs.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace qv::pos {

class PosSaleHost;

inline const QString kHeldHeaderTable = QStringLiteral("sp_pos_posb");
inline const QString kHeldLineTable = QStringLiteral("sp_pos_posjlb");

/// The columns of a table of the local POS database, in their order.
QStringList localColumns(QSqlDatabase local, const QString &table);

inline const QString kMsgHeldRebuildFailed = QStringLiteral("更新出错,");
inline const QString kMsgHeldNoLines = QStringLiteral("没有商品信息,不用挂单!");
inline const QString kMsgHeldAsk = QStringLiteral("真的要挂单吗?");
inline const QString kMsgHeldHeaderFailed = QStringLiteral("保存单据主表时出现错误!");
inline const QString kMsgHeldSaveFailed = QStringLiteral("保存数据时出现错误!");
inline const QString kMsgHeldFailed = QStringLiteral("处理数据时出现错误!");
inline const QString kMsgRecallHasLines = QStringLiteral("现在已经有商品信息了,不能取单!");
inline const QString kMsgRecallOtherCounter =
    QStringLiteral("此单不是此商店或此pos机号开的,不能取此挂单,请删除此挂单!");
inline const QString kMsgHeldNothingToDelete = QStringLiteral("没有要删除的数据!");
inline const QString kMsgHeldAskDelete = QStringLiteral("要删除这笔选中的挂单吗?");

/// "保存商品编号<spbh>时出现错误!": a held line could not be written.
QString heldLineFailedMessage(const QString &spbh);

/// An attribute column of the held-line table: its name and SQLite type.
struct HeldAttributeColumn {
    QString name;
    QString type;
};
/// The attribute columns a held line carries: every definition of mode
/// "djhz" whose column type can hold its values (text for texts and dates,
/// real for numbers), in the definitions' order.
QList<HeldAttributeColumn> heldAttributeColumns(const QList<TssxDefinition> &definitions);

/// Rebuilds the held-line table when the server's attribute signature
/// differs from the local one or the table is missing: drops the table and
/// the held headers, makes the table again from the template's own
/// definition, adds the attribute columns of `definitions` and stores the
/// signature, all in one local transaction. True when it rebuilt. Throws
/// qv::DbError; nothing has changed then.
bool rebuildHeldLinesIfNeeded(QSqlDatabase server, QSqlDatabase local, const QList<TssxDefinition> &definitions);

/// Whether the once-per-run check before a hold or recall is still to run.
struct HeldSalesCheck {
    bool pending = true;
};
/// The run's check, shared by the POS windows.
HeldSalesCheck &heldSalesCheck();

/// The once-per-run check before a hold or recall: while `check` is pending
/// runs rebuildHeldLinesIfNeeded with the loaded attribute definitions and
/// clears it when that succeeded. Empty when the held sales may be used,
/// else the message ("更新出错," + the error).
QString prepareHeldSales(QSqlDatabase server, QSqlDatabase local, HeldSalesCheck &check = heldSalesCheck());

/// Holds the sale of `host`: its header (receipt number, cashier, member,
/// whole-order discount when in force, total, shop, POS) and every line with
/// its attribute values, in one local transaction; values rounded by the
/// formats and bound. Empty on success (the window is not reset here), else
/// the message; nothing is written then.
QString holdSale(PosSaleHost &host, QSqlDatabase local, const QDateTime &now);

/// What the recall of a held sale came to.
struct RecallOutcome {
    bool done = false; ///< the held-sales dialog may close
    QString message;   ///< shown to the cashier; empty for none
};

/// Takes the held sale `djbh` up into the sale window of `host`: refused for
/// another shop or POS; the member read again from the server by card
/// (stopped or unknown refuses); the receipt number, member, lines and
/// whole-order discount put back; the held rows deleted. One local
/// transaction: on any refusal or failure the held sale stays and the
/// window is as it was. A held sale without lines (or none) gives done
/// without doing anything.
RecallOutcome recallHeldSale(PosSaleHost &host, QSqlDatabase server, QSqlDatabase local, const QString &djbh);

/// Deletes the held sale `djbh`, lines and header, in one local
/// transaction. Throws qv::DbError (nothing deleted then).
void deleteHeldSale(QSqlDatabase local, const QString &djbh);

} // namespace qv::pos
