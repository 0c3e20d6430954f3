#pragma once
// Tsp_txmadd_frm — the edit window of the extra barcode register: in "add" a
// grid of new barcodes (goods from the goods picker or typed by number, the
// barcode, the per-warehouse attribute values it stands for), saved together
// in one transaction; in "update" and "look" the register's current barcode
// as the single line. Only spbh, sptxm and the per-warehouse attribute
// values are stored; the other columns inform the operator.
#include "shell/sp_record_edit.h"

class QToolButton;
class QWidget;

namespace qv {
class DataGrid;
}

class Tsp_txmadd_frm : public qv::RecordEditDialog {
    Q_OBJECT
public:
    explicit Tsp_txmadd_frm(QWidget *parent = nullptr);
    ~Tsp_txmadd_frm() override;

    /// False when the window could not be built (its message shown).
    bool created() const { return m_created; }

    void SpeedButton8Click();        ///< 商品信息: goods picker, one line per chosen goods
    void SpeedButton10Click();       ///< 删行
    void SpeedButton_delallClick();  ///< 删除全部
    /// The ellipsis of 商品编号: the chosen goods replaces the current line.
    void DBGridEh1Columns0EditButtonClick();
    /// Posts a line being edited; false (message shown) when its check refused it.
    bool postLine();
    /// False while a grid button has the goods picker open (its lines are not checked).
    bool lineCheckOn() const { return m_lineCheckOn; }

    qv::Dataset ClientDataSet1;
    qv::DataGrid *DBGridEh1;
    QWidget *Panel3;
    QToolButton *SpeedButton8, *SpeedButton10, *SpeedButton_delall;
    /// "Y" once this window saved something: the register reloads its list.
    QString str_save = QStringLiteral("N");

protected:
    void loadRecord() override;
    void startNew(bool keep) override;
    void modeShown() override;
    bool saveAdd() override;
    bool saveUpdate() override;
    void focusFirst() override;

private:
    bool FormCreate();
    void ClientDataSet1BeforePost(qv::Dataset &ds);
    /// The save's checks of every line; `exceptId` is the edited row in "update".
    bool checkLines(const QVariant &exceptId);
    /// Column → value of the line's stored columns (per-warehouse attributes included).
    QVariantMap storedValues();
    bool m_created = false;
    bool m_loading = false;
    bool m_lineCheckOn = true;
    QVariant m_id;          ///< the register row shown in "update" / "look"
    QString m_startSpbh;    ///< goods number when the line's editing began
};
