#pragma once
// SettlementLinesPart — the settlement lines (SettlementLines) as the lines
// part of an edit window: the line bar (document number box Edit5, 增行,
// 删行, 删除全部, the document picker's button, 导入), the grid DBGridEh1 over
// the in-memory lines (the number and this time's amount and the remark
// editable), and the change log written by id at save.
//
// What the lines read of the header (the partner, whether the voucher is an
// advance, its number) they ask the edit window by column when they need it.
// The document picker and the import are line pickers registered by name
// (registerLinePicker): their buttons stay disabled while nothing is
// registered under the names.
//
// settlementLines() hands a family the part for DocEditConfig::otherLines;
// settlementChecks() the save's checks of such lines (DocEditConfig::checks).
#include "documents/doc_edit_fields.h"
#include "documents/doc_lines_part.h"
#include "documents/doc_settlement_lines.h"
#include "documents/doc_settlement_picker.h"

#include <memory>

class QLineEdit;
class QToolButton;

namespace qv::docs {

class DocEditWindow;

/// The save's texts of settlement lines.
struct SettlementSaveTexts {
    QString advanceWithLines; ///< "收款类型为预收款,请不要添加销售单据!"
    QString numberEmpty;      ///< "网格中的销售单据不能为空!"
    QString dateEmpty;        ///< "网格中的出货日期不能为空!"
    QString duplicate;        ///< "网格中存在销售单据%1重复,请删除后再保存!" (%1: the number)
    QString zeroAmount;       ///< question on a line whose this-time amount is 0
    QString negativeTotal;    ///< question on a total below 0
    QString lineFailed;       ///< a new voucher's line not written: "保存销售单据%1时出现错误!" (%1: the number)
};

struct SettlementPartConfig {
    SettlementConfig settlement;
    QString lineTable;  ///< "sp_skdjlb"
    QString layoutKey;  ///< the lines grid's saved layout ("sp_skdgl_frmmx")
    QString barCaption; ///< the line bar's label ("销售单据")
    QString pickCaption; ///< the picker button ("销售单据&E")
    /// Line pickers by name (registerLinePicker): the document picker of the
    /// button and the grid's ellipsis, and the import.
    QString picker, importer;
    /// The grid's columns: dh, rq, ze, yje, wje, bckje, bz, hsje with their titles.
    QList<DocLineColumn> columns;
    /// Header columns the lines read: the partner, the kind and its advance value, the number.
    QString partnerColumn = QStringLiteral("wldwbh");
    QString kindColumn = QStringLiteral("lx");
    QString advanceValue = QStringLiteral("预收款");
    QString numberColumn = QStringLiteral("djbh");
    /// The voucher side whose documents the lines settle ("skd" / "fkd"): the
    /// save asks before a line that would settle its document beyond its
    /// total. Empty: not asked.
    QString voucherSide;
    SettlementSaveTexts save;
};

/// The columns settlement lines write (without id and djbh).
QStringList settlementLineColumns();

class SettlementLinesPart : public DocLinesPart {
    Q_OBJECT
public:
    SettlementLinesPart(const SettlementPartConfig &config, DocEditWindow *window);
    ~SettlementLinesPart() override;

    SettlementLines &settlement() const;

    QWidget *lineBar() const override;
    qv::DataGrid *grid() const override;
    qv::Dataset *lines() const override;
    bool loadLayout() override;
    bool setFormats() override;
    bool setupGrid() override;
    bool setupFooters() override;
    void openEmpty() override;
    void openDocument(const QString &djbh) override;
    void openFrom(qv::Dataset *source) override;
    void setEditable(bool on) override;
    void setLookMode() override;
    bool commitPendingEdit(bool showRefusal = true) override;
    QWidget *entryBox() const override;
    double total() const override;
    QList<QVariantMap> lineRows() const override;
    void commitChanges() override;

    QLineEdit *numberBox() const; ///< Edit5
    /// What the line picker being opened writes into: these lines, the
    /// header's partner, mode 1 from the button and the import (close after a
    /// choice: no), 100 from the grid's ellipsis (yes).
    SettlementPickTarget pickTarget() const;

    // --- handlers (public so tests drive them) -----------------------------------
    void SpeedButton7Click();       ///< 增行: the number of Edit5
    void SpeedButton10Click();      ///< 删行
    void SpeedButton_delallClick(); ///< 删除全部
    void SpeedButton8Click();       ///< the document picker
    void SpeedButton34Click();      ///< 导入
    void DBGridEh1Columns0EditButtonClick(); ///< the number column's ellipsis: the picker

private:
    /// A line source by `way` (SettlementWay): the pending line posted (its
    /// refusal told unless the family keeps `action` quiet), an advance
    /// refused with the way's text, then the line picker `picker`.
    void openSource(SettlementWay way, LineAction action, const QString &picker, int mode);
    void afterChange();
    void updateButtons();
    struct Private;
    std::unique_ptr<Private> d;
};

/// The part of `config` for DocEditConfig::otherLines.
OtherLines settlementLines(const SettlementPartConfig &config);

/// The save's checks of settlement lines among `fields` (the header the
/// family declares): an advance with lines refused right after the required
/// fields; each line's number and date, duplicates ignoring case; the
/// questions on a zero amount, on a line that would settle its document
/// beyond its total (the database's figures, as the approval refuses it) and
/// on a negative total.
QList<DocCheck> settlementChecks(const SettlementPartConfig &config, const QList<HeaderField> &fields);

} // namespace qv::docs
