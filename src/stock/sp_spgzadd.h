#pragma once
// Tsp_spgzadd_frm — the edit window of one goods structure in the modes
// "add", "update" and "look": the structure number (typed, or drawn at the
// save), the product with its quantity and unit, a remark, and the
// components in the goods-line editor (DocLines, linked to the structure by
// gzbh). The save is saveGoodsStructure; after it the opener's rows are read
// again when the window closes.
#include "documents/doc_lines.h"
#include "shell/sp_record_edit.h"
#include "stock/goods_structure.h"

#include <QHash>
#include <QVariantMap>

class QComboBox;
class QLabel;
class QTabWidget;
class Tsp_sp01_frm;
class QLineEdit;
class QToolButton;

namespace qv::stock {
/// The components' line editor: the unpriced goods lines of sp_spgzjlb linked
/// by gzbh, name, model (spgg), category and barcode read from the goods.
docs::DocLinesConfig structureLinesConfig();
} // namespace qv::stock

class Tsp_spgzadd_frm : public qv::RecordEditDialog {
    Q_OBJECT
public:
    explicit Tsp_spgzadd_frm(QWidget *parent = nullptr);

    /// Look mode: the opener's components of the current structure (its
    /// ClientDataSet1); null: read from the database.
    qv::Dataset *ADOQuery_mx_temp = nullptr;

    void Edit21Exit();          ///< the product typed: looked up, boxes filled
    void SpeedButton21Click();  ///< ▼ product: the goods picker in its query mode
    void SpeedButton70Click();  ///< ▼ unit: the unit picker, then the unit lists read again
    /// The draft of the boxes and components as the save takes it.
    qv::stock::StructureDraft draft() const;

    QLabel *Label20;
    QLineEdit *Edit20, *Edit21, *Edit22, *Edit23, *Edit24, *Edit25, *Edit26, *Edit27;
    QComboBox *ComboBox70;
    QToolButton *SpeedButton21, *SpeedButton70;
    qv::docs::DocLines *lines;
    QTabWidget *PageControl1; ///< one page, 商品构造明细 (TabSheet1), holding the components' grid
    QWidget *TabSheet1;
    QWidget *Panel99;           ///< beside the components; hidden when the login shows no goods frame
    Tsp_sp01_frm *sp_sp01_frm1; ///< the goods of the component clicked or moved to
    bool saved = false; ///< a save succeeded while the window was open

    void reject() override;
    void done(int r) override;

protected:
    void loadRecord() override;
    void startNew(bool keep) override;
    void modeShown() override;
    bool saveAdd() override;
    bool saveUpdate() override;
    void focusFirst() override;
    bool inputKey(QObject *watched, int key) override;

private:
    bool save();
    bool fillUnits();
    void showProduct(const QString &spbh, const QString &spmc, const QString &spgg, const QString &spflmc,
                     const QString &sptxm);
    /// The stored components as read (id -> spbh, spdwmc, sl, bz): what
    /// counts as changed at the save.
    QHash<qint64, QVariantMap> m_stored;
    int m_openerRow = -1;
};
