#pragma once
// Tsp_spgzselect_frm — the goods-structure picker ("商品构造表"): the
// structure list's browsing, search, maintenance and query, plus 选中, which
// asks for a quantity (Tsp_slselect_frm) and appends the structure's product
// line and its component lines, scaled to that quantity, to the caller's two
// line datasets; 连续选择 keeps the picker open for the next structure.
//
// A caller (the assembly edit window) calls pickStructure() with its two
// targets; the picker lives in sp_spgzselect_frm until freeStructurePicker().
#include "shell/doc_pick_target.h"
#include "shell/sp_register_browser.h"
#include "stock/sp_spgz.h"

#include <QSqlDatabase>

class QCheckBox;

namespace qv::stock {

/// Where 选中 writes: the product line into `product`, the component lines
/// into `parts`, each priced by its target's price source (pricing.priceSource,
/// "8" in its warehouse). Only targets of mode 2 (stock document lines: no
/// discount, amount R(dj) × R(sl)) are written; any other mode writes
/// nothing after the prompt.
struct StructurePickTargets {
    docs::PickTarget product;
    docs::PickTarget parts;
    QString proposedQuantity; ///< the prompt's start text
};

/// Appends the product line and the component lines of `gzbh` taken
/// `quantity` (components scaled as scaledPartQuantity says) through the
/// shared line writer. A failed line ends it with "添加商品编号X时出现错误!"
/// (or the stock price's own message); lines already posted stay. False when
/// a line failed.
bool writeStructureLines(QSqlDatabase db, const QString &gzbh, double quantity, const StructurePickTargets &targets,
                         QWidget *parent = nullptr);

/// Shows the structure picker modally for `targets` (made into
/// sp_spgzselect_frm when absent; the next showing keeps its list).
void pickStructure(const StructurePickTargets &targets, QWidget *parent = nullptr);
/// Frees the picker when its caller no longer needs it.
void freeStructurePicker();

} // namespace qv::stock

class Tsp_spgzselect_frm : public qv::RegisterPicker, public qv::stock::StructureHost {
    Q_OBJECT
public:
    explicit Tsp_spgzselect_frm(QWidget *parent = nullptr);

    /// The components of the current structure; throws qv::DbError (选中
    /// stops on it, the moves of the list read through readComponents).
    void get_mx();
    void FormShow() override; ///< the picker's frame, then the cursor in 构造编号%
    /// 选中 (SpeedButton55; also a double click or Enter in the list).
    void SpeedButton10Click() override;
    void CheckBox1Click(); ///< 连续选择: remembered in RedEZ.ini ("spgz", "bs")
    qv::Dataset &components() override { return ClientDataSet1; }

    qv::stock::StructurePickTargets targets;
    double liv_sl = -1; ///< the quantity of the last prompt; -1 while none was taken
    qv::Dataset ClientDataSet1;
    qv::DataGrid *DBGridEh2;
    QWidget *Panel99;           ///< right of the lists; hidden when the login shows no goods frame
    Tsp_sp01_frm *sp_sp01_frm1; ///< the goods of the structure or component clicked
    QCheckBox *CheckBox1;
    QString last_mx_gzbh;
};

extern Tsp_spgzselect_frm *sp_spgzselect_frm;
