#pragma once
// SettlementPicker — the picker from which a voucher that settles documents
// (receipt and payment vouchers, the advance offsets) takes them: a partner's
// documents of one shared header table in four tabs — all of them together
// with the configured kinds' amounts negated by the statement, then one tab
// per kind with its amounts as stored — each a header grid over its lines
// grid, the goods view panel on the right; the tool bar 最近/全部/未完成/选中/
// 选中全部/查询/完成/查看/退出 with 连续选择 and 省略已完成. A click on a line
// shows its goods in the panel.
//
// 选中 writes one settlement line per document into the caller's lines
// (SettlementLines): dh, rq, ze and yje as the line carries them (negated for
// the negated prefixes), wje = ze − yje, bckje = wje, hsje 0; the lines' own
// post rule then rounds and sets hsje. Mode 1 appends, mode 100 overwrites
// the current line (no duplicate test); another mode writes nothing. The
// listed row is taken as it is, not read again. 选中全部 takes every row of
// the visible tab or, on the first refusal, none (the rows it appended are
// removed). 完成 marks the document settled by hand: the row is locked, its
// state tested again inside the transaction and sfcw set by a conditional
// update. 查看 opens the document read-only in the edit window of the
// registered family whose kind has the number's prefix (nothing when no
// family has it).
//
// Sides differ only by configuration (SettlementPickerConfig): table, kinds
// with their captions, negated prefixes, partner words, RedEZ.ini section,
// layouts, discount setting row, columns and header grid rules.
#include "documents/doc_columns.h"
#include "documents/doc_settlement_lines.h"
#include "platform/dataset/dataset.h"

#include <QDialog>
#include <QPointer>
#include <QVariantMap>

#include <array>
#include <functional>

class QCheckBox;
class QTabWidget;
class QToolButton;
class Tsp_sp01_frm;

namespace qv {
class DataGrid;
}

namespace qv::docs {

struct DocQueryConfig;

struct SettlementPickerKind {
    QString caption; ///< "销售出货"
    QString prefix;  ///< "XC"
};

struct SettlementPickerConfig {
    QString windowName;  ///< "sp_xschglselect04_frm"
    QString caption;     ///< "销售单据"
    QString headerTable; ///< "sp_xschb"
    QString lineTable;   ///< "sp_xschjlb"
    /// The three kind tabs in order (TabSheet2 … TabSheet4).
    std::array<SettlementPickerKind, 3> kinds;
    /// Numbers whose amounts the lines carry negated ("XT"; "CT", "CH").
    QStringList negatedPrefixes;
    /// The word of the documents in the messages ("销售单据", "采购单据").
    QString documentWord;
    QString iniSection;     ///< RedEZ.ini section of 连续选择 / 省略已完成 ("xschgl_fk")
    QString layoutKey;      ///< header grids' layout; lines grids' key + "mx"
    QString settingsPrefix; ///< the settings row <prefix>zk hides the discount columns ("xschgl_")
    DocColumns headerColumns, lineColumns;
    /// The family's own rules on a header grid (hide_staff_columns, the points column).
    std::function<void(qv::DataGrid *headers)> headerColumnRules;
    /// The query dialog's rows (partner, warehouses, dates, goods …) over the
    /// header table; the picker adds the settled group and the tab's statement.
    std::function<DocQueryConfig()> query;
    QString queryName;   ///< the query dialog's object name ("sp_xschglselect04find_frm")
    QString settledCaption;          ///< "收款状态"
    QStringList settledCaptions;     ///< "全部", "已收款", "未收款"
};

/// What the caller hands the picker for one showing.
struct SettlementPickTarget {
    SettlementLines *lines = nullptr; ///< the lines written (null: nothing written)
    QString partner;                  ///< the voucher's partner; empty: any partner's documents
    int mode = 1;                     ///< 1 append, 100 overwrite the current line, other: write nothing
    bool closeAfterChoice = false;    ///< str_close "Y": close after a choice while 连续选择 is hidden
};

class SettlementPicker : public QDialog {
    Q_OBJECT
public:
    SettlementPicker(const SettlementPickerConfig &config, const SettlementPickTarget &target,
                     QWidget *parent = nullptr);
    ~SettlementPicker() override;

    const SettlementPickerConfig &config() const { return m_config; }
    const SettlementPickTarget &target() const { return m_target; }

    /// Formats, layouts, discount and currency columns, the family's rules,
    /// footers, check boxes; false after a failure (its message shown).
    bool FormCreate();
    /// The opening lists of all four tabs (the partner's hundred newest open
    /// documents), the first one shown. Throws qv::DbError.
    void openLists();

    /// The header statement of `tab` (0 all documents, 1–3 the kinds) over
    /// `condition` (a where-text " where …" or empty), newest first, the
    /// hundred newest when `recent`. Kind tabs bind :qv_kind_prefix.
    QString headerStatement(int tab, const QString &condition, bool recent) const;
    /// Reopens the header rows of `tab` (the statement's kind prefix bound)
    /// and loads the lines of its first row. Throws qv::DbError.
    void reopenHeaders(int tab, const QString &sql, const QVariantMap &params = {});
    /// Loads the lines of `tab`'s current header (kept while its number is unchanged).
    void loadLines(int tab);

    int currentTab() const;
    void setCurrentTab(int tab);
    qv::Dataset &headers(int tab) { return *m_headers[tab]; }
    qv::Dataset &lines(int tab) { return *m_lines[tab]; }
    qv::DataGrid *headerGrid(int tab) const { return m_headerGrids[tab]; }
    qv::DataGrid *lineGrid(int tab) const { return m_lineGrids[tab]; }

    // --- handlers ---------------------------------------------------------------
    void SpeedButton66Click(); ///< 最近
    void SpeedButton1Click();  ///< 全部
    void SpeedButton10Click(); ///< 未完成
    void SpeedButton55Click(); ///< 选中 (also a double click on a header grid)
    void SpeedButton2Click();  ///< 选中全部
    void SpeedButton5Click();  ///< 查询
    void SpeedButton12Click(); ///< 完成
    void SpeedButton82Click(); ///< 查看
    void SpeedButton13Click(); ///< 退出
    void CheckBox1Click();     ///< 连续选择 into RedEZ.ini
    void CheckBox2Click();     ///< 省略已完成 into RedEZ.ini
    /// A click on a line of `tab`: its goods into the goods view (an empty
    /// number when the lines are closed or empty).
    void lineGridCellClick(int tab);

    QDialog *queryDialog() const { return m_find; }

    QTabWidget *PageControl1;
    QWidget *Panel99;
    Tsp_sp01_frm *sp_sp01_frm1;
    QCheckBox *CheckBox1, *CheckBox2;
    QToolButton *SpeedButton66, *SpeedButton1, *SpeedButton10, *SpeedButton55, *SpeedButton2, *SpeedButton5,
        *SpeedButton12, *SpeedButton82, *SpeedButton13;

protected:
    void done(int r) override;

private:
    /// Why `row` of `tab` may not be taken (empty: it may). `all` chooses the texts of 选中全部.
    QString refusal(int tab, int row, bool all) const;
    /// Writes `row` of `tab` into the target; the post's refusal or empty.
    QString take(int tab, int row);
    void closeAfterChoice();
    void showList(const QString &condition, bool recent);
    QString partnerCondition(bool open) const;

    SettlementPickerConfig m_config;
    SettlementPickTarget m_target;
    std::array<qv::Dataset *, 4> m_headers{};
    std::array<qv::Dataset *, 4> m_lines{};
    std::array<qv::DataGrid *, 4> m_headerGrids{};
    std::array<qv::DataGrid *, 4> m_lineGrids{};
    std::array<QString, 4> m_linesOf; ///< the number whose lines each tab holds
    /// The all-documents tab's signed select lists, read from the tables once.
    mutable QString m_signedHeader, m_signedLines;
    QPointer<QDialog> m_find;
};

/// Shows a picker of `config` for `target` modally and frees it afterwards.
void runSettlementPicker(const SettlementPickerConfig &config, const SettlementPickTarget &target,
                         QWidget *parent);

} // namespace qv::docs
