#pragma once
// Goods structures (商品构造表): a quantity of one product, in one unit, made
// of given quantities of component goods. A register entry (sp_spgzb with its
// components in sp_spgzjlb, linked by gzbh): no date, no approval, no stock.
//
// Two services without a window:
// - saveGoodsStructure: the edit window's save, its checks in the operator's
//   order, then one transaction of a constant number of statements;
// - takeGoodsStructure: what the structure picker hands its caller, the
//   product line and the component lines scaled to the quantity taken and
//   priced by the caller's price source.
// Both refuse with qv::Refusal (field: the box's object name; line: the
// component row).
#include "documents/doc_questions.h"
#include "platform/db/db.h"

#include <QList>
#include <QString>

namespace qv::stock {

/// Keys of the save's questions (docs::questions::zeroQuantity is the other).
namespace structureQuestions {
inline const QString sameProduct = QStringLiteral("structureOfSameProduct");
}

/// One component as the edit window holds it.
struct StructureLine {
    qint64 id = 0; ///< sp_spgzjlb.id; 0: not stored yet
    QString spbh;
    QString spdwmc;
    QString sl; ///< the quantity as typed or shown; empty is 0
    QString bz;
    bool changed = false; ///< a stored line edited since it was read
};

struct StructureDraft {
    bool update = false; ///< mode "update" (the number is fixed); else "add"
    QString gzbh;        ///< Edit20; ignored in mode "add" with automatic numbering
    QString spbh;        ///< Edit21, the product
    QString sl;          ///< Edit26
    QString spdwmc;      ///< ComboBox70
    QString bz;          ///< Edit27
    QList<StructureLine> lines;  ///< in grid order
    QList<qint64> removedLineIds; ///< stored components deleted (mode "update")
};

/// What the save leaves in the boxes: the number drawn or trimmed, the
/// product as stored and its goods columns, the quantity in its format.
struct SavedStructure {
    QString gzbh;
    QString spbh, spmc, spgg, spflmc, sptxm;
    QString sl;
    QString spdwmc;
};

/// Checks a structure and saves it. The checks run in the edit window's order
/// and refuse before anything is written; the questions (zero quantities, a
/// second structure of the product) go to `ask`, and a "no" ends with a
/// Refusal of empty text. In mode "update" the header row is locked inside
/// the transaction and only the changed components are written (insert, update
/// by id, delete by id). Throws Refusal, also for components the database
/// did not take ("保存商品编号" + the component refused + "时出现错误!" for a new
/// structure, "保存明细时出现错误!" in mode "update"); DbError for another
/// failure, which the operator sees as "保存数据时出现错误!".
SavedStructure saveGoodsStructure(QSqlDatabase db, const StructureDraft &draft, const docs::DocAnswerer &ask);

/// Deletes a structure with its components in one transaction (nothing else
/// refers to it: documents made from it keep their lines). Throws DbError.
void deleteGoodsStructure(QSqlDatabase db, const QString &gzbh);

/// One line the picker hands over: the goods columns, the unit of the
/// structure, the quantity, the price and the amount as texts in their formats.
struct TakenLine {
    QString spbh, spmc, spgg, spdwmc, spflbh, spflmc, sptxm;
    QString sl, dj, je;
};

struct TakenStructure {
    TakenLine product;
    QList<TakenLine> parts; ///< in the structure's order
};

/// Where the picker's lines take their prices: the caller's price source
/// (goods_pick.sp_dj, "1" … "8") and, for "8", the warehouses of the product
/// line and of the component lines.
struct TakePricing {
    QString source = QStringLiteral("7");
    QString productWarehouse;
    QString partsWarehouse;
};

/// The picker's checks before its quantity prompt: no structure
/// ("没有选定数据!"), a disabled product ("此商品信息已停用!"), the first
/// disabled component ("商品编号X已经停用!"). Throws Refusal.
void checkStructureTakeable(QSqlDatabase db, const QString &gzbh);

/// The quantity prompt's check of its text: "商品数量不能为空!", "您输入的不是
/// 小数类型的商品数量!", "商品数量不能小于零!" (field "Edit1"); zero is
/// accepted. Returns the value in the quantity format. Throws Refusal.
double takenQuantity(const QString &text);

/// The product line and the component lines of `gzbh` for `quantity`: the
/// product takes the quantity; a component C of a structure of H takes
/// R(C) ÷ R(H) × quantity (R: the quantity format), or 0 when H shows as 0 in
/// the fixed quantity format; prices by `pricing`, amounts R(sl) × R(dj).
/// Throws Refusal when a stock price cannot be had (its message) or the
/// structure is gone; DbError.
TakenStructure takeGoodsStructure(QSqlDatabase db, const QString &gzbh, double quantity, const TakePricing &pricing);

/// The scaled component quantity as text (the rule above), for a caller that
/// holds the numbers already.
QString scaledPartQuantity(double partQuantity, double structureQuantity, double taken);

} // namespace qv::stock
