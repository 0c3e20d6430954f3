#pragma once
// SourcePicker — the frame of the pickers that take lines of earlier
// documents into an open edit window: document headers in the upper grid
// (DBGridEh1 over ADOQuery1), the lines of the current header in the lower
// grid (DBGridEh2 over ClientDataSet1) with their remaining quantity hssl,
// the goods view panel on the right, and the tool bar 最近/全部/未完成/选中/
// 选中全部/查询/审核/完成/查看/退出 with 连续选择 and 省略已完成.
//
// Two uses, chosen by SourcePickerConfig::copy:
//   source lines  a chosen line becomes a new line linked to its source
//                 (yddh = source number, ydid = source line id) with the
//                 remaining quantity; only approved, not void documents
//   copy          any document; a line is copied with its own quantity and
//                 amount and no link; no 未完成/审核/完成/查看/省略已完成
// A source family names its done flag (doneColumn: sfone, or sftwo where a
// document is a source twice): 未完成 lists the documents whose flag is "N",
// 完成 sets it, the header rows of done documents are green.
// In both the first line taken while the window's supplier box Edit3 is
// empty fills the window's supplier, contact, tax rate, settlement method and
// currency from the source header, then runs the window's Edit3Exit.
//
// The picker writes only into the edit window (its lines dataset, whose own
// post rules run at each post); it writes the database only for 审核 (through
// the config's hook) and 完成 (a conditional update of the locked header).
#include "documents/doc_columns.h"
#include "platform/dataset/dataset.h"
#include "shell/actionregistry.h"
#include "shell/doc_kind.h"
#include "shell/handler_guard.h"
#include "shell/pickers.h"

#include <QDialog>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <optional>

class QCheckBox;
class QToolButton;
class Tsp_sp01_frm;

namespace qv {
class DataGrid;
}

namespace qv::docs {

class DocEditWindow;
struct DocFamily;

using SourcePickerColumn = DocColumn;

/// The whole-document take: 选中 (also a double click on either grid) takes
/// every line of the current document at once, after its checks, multiplied
/// by the number of times `askTimes` answers; the tool bar shows only 全部,
/// 选中, 查询, 查看, 退出 and 连续选择.
struct WholeDocumentTake {
    /// Asks how many times the document is taken into `target` (the calling
    /// window decides the rules through its kind); nothing: cancelled.
    std::function<std::optional<int>(QWidget *parent, DocEditWindow *target)> askTimes;
    QString headerPoints;   ///< header column multiplied onto the first line ("jf")
    QString linePoints;     ///< the line column receiving it ("jf"); every other line gets 0
    QVariantMap lineValues; ///< fixed values of every new line (dj 0, zk 1, xslb 3)
    QString stampColumn;    ///< the line column of the take's stamp (local time, yyyyMMddhhmmsszzz)
    explicit operator bool() const { return bool(askTimes); }
};

struct SourcePickerConfig {
    QString windowName;     ///< "sp_cgddglselect_frm": object name
    QString caption;        ///< "采购订单管理"
    QString headerTable;    ///< "sp_cgddb"
    QString lineTable;      ///< "sp_cgddjlb"
    QString numberPattern;  ///< headers restricted to this number pattern ("CJ%"); empty: all rows
    QString executedColumn; ///< "jhsl": hssl = sl - jhsl; empty: no remaining quantity
    bool copy = false;      ///< a copy picker (see above)
    QString layoutKey;      ///< grid layouts of the family's list: key, key + "mx"
    QString settingsPrefix; ///< "cgddgl_": its zk row hides the discount columns
    QString iniSection;     ///< RedEZ.ini section of 连续选择 / 省略已完成
    QString approveRight;   ///< right code showing 审核 (operator 00000 always sees it)
    /// The family's columns (their formats and sums come with them).
    DocColumns headerColumns, lineColumns;
    /// Header fields in the amount format beyond the columns (not shown).
    QString headerAmounts;
    /// The header's done flag ("sfone", "sftwo"): 未完成, 完成 and the green
    /// rows go by it; empty: none of them (no 完成 button, rows never green).
    QString doneColumn = QStringLiteral("sfone");
    /// Source lines with a negative quantity or amount.
    enum class NegativeLines {
        Take,   ///< taken like any other line
        Refuse, ///< 选中 refuses such a line with a message, 选中全部 skips it silently
    };
    NegativeLines negativeLines = NegativeLines::Take;
    /// The direction of the listed documents' goods (their kind's stockSign):
    /// a refused negative line is worded as the opposite movement — on a
    /// document that issues goods (-1) "商品入库" and "付款", on one that takes
    /// them in (+1) "商品出库" and "收款".
    int sourceStockSign = -1;
    /// The family's own rules on the header grid (hide_staff_columns …), as its
    /// list window applies them; run at creation after the discount and
    /// currency rules.
    std::function<void(qv::DataGrid *headers)> headerColumnRules;
    /// The kind of the listed documents: 审核 runs the state service on the
    /// current header row with the kind's declared steps; null: no 审核.
    const qv::DocKind *stepKind = nullptr;
    /// 查看: the current header in its edit window, mode "look".
    std::function<void(qv::Dataset *header, qv::Dataset *lines)> look;
    /// The number-choice use (the order pickers of advance vouchers): 选中
    /// (also a double click on a header) takes the current document's number
    /// for the caller and closes; no 选中全部, 未完成, 完成, 连续选择 or
    /// 省略已完成. 审核 and 查看 as above.
    bool numberChoice = false;
    /// 查询: the picker's query dialog, made on first use, kept while shown.
    std::function<QDialog *(class SourcePicker *picker)> makeQueryDialog;
    /// Set: 选中 takes whole documents (see WholeDocumentTake).
    WholeDocumentTake wholeDocument{};
    /// The documents listed at opening and by 全部 (" where …"); empty: the
    /// open ones (openCondition), and 全部 lists every document.
    QString listCondition{};
    /// 最近 and 全部 when they cannot read the documents: the picker's load
    /// failure ("出现错误,可能是数据库连接中断引起的!") unless declared otherwise
    /// (the number-choice order pickers ignore them).
    qv::OnFailure recentFailure = qv::OnFailure::message(QStringLiteral("出现错误,可能是数据库连接中断引起的!"));
    qv::OnFailure allFailure = recentFailure;
    /// Showings after the first keep the list, its filter and its current
    /// row (the documents are read only while the list is not open); the
    /// documents grid takes the focus; a failure while showing says
    /// "启动时出现错误!".
    bool keepsList = false;
    /// Footer rows of the documents grid: 1 puts the count with its label
    /// and the sums in one row; 2 "记录数" and "合计" over the count and the
    /// sums (the shipment-copy picker). The lines grid always has two.
    int headerFooterRows = 1;
};

/// What a source line gives the new line: quantity and amount.
struct TakenQuantity {
    QVariant sl;
    QVariant je;
};
/// The quantity and amount a source line gives: its own when nothing was
/// executed or the remainder exceeds the quantity, else the remainder with
/// je = R(sl) × zk × R(dj) in the amount format; 0 and 0 when more than
/// the quantity was executed.
TakenQuantity takenQuantity(const QVariant &sl, const QVariant &hssl, const QVariant &je, const QVariant &zk,
                            const QVariant &dj);

class SourcePicker : public QDialog {
    Q_OBJECT
public:
    SourcePicker(const SourcePickerConfig &config, QWidget *parent = nullptr);
    ~SourcePicker() override;

    const SourcePickerConfig &config() const { return m_config; }

    /// Rights, caption, attribute columns, formats, layouts, discount and
    /// currency columns, footers, check boxes. False after a failure (its
    /// message shown); the picker then closes as soon as it is shown.
    bool FormCreate();

    /// One opening by an edit window: the window receives the lines while the
    /// picker is shown (its target until it closes); the header list gets the
    /// opening rows (approved, not void, not done, the newest hundred; copy
    /// pickers: the newest hundred); the picker is shown modally.
    int open(DocEditWindow *window);
    /// The number-choice use: lists the newest hundred approved, not void
    /// documents (of `partner` when given) and shows the picker modally; the
    /// number 选中 took, or empty when the picker closed without a choice.
    /// While it is shown 最近 and 全部 list only `partner`'s documents too.
    QString chooseNumber(const QString &partner);
    /// The partner whose documents the lists are limited to (chooseNumber);
    /// empty: every partner's. A query dialog starts with it.
    QString partner() const { return m_partner; }
    /// The number 选中 took in the number-choice use.
    QString chosenNumber() const { return m_chosen; }
    /// The edit window the lines go to (null: 选中 writes nothing).
    void setTarget(DocEditWindow *window);
    DocEditWindow *target() const;

    /// Replaces the header rows (buttons, query dialogs) and loads the lines
    /// of the first one. Throws qv::DbError.
    void reopenHeaders(const QString &sql, const QVariantMap &params = {});
    /// The header statement: where-text (" where …" or empty) added to the
    /// kind's number restriction and the partner(), newest first, the hundred
    /// newest when `recent`.
    QString headerStatement(const QString &condition, bool recent) const;
    /// " where <done> = 'N' and sfzf = 'N' and sfsh = 'Y'": the open documents
    /// (without the done test when the family has no done flag).
    QString openCondition() const;

    /// Loads the lines of the current header (kept while its number is unchanged).
    void get_mx();

    // --- handlers -------------------------------------------------------------
    void SpeedButton66Click(); ///< 最近
    void SpeedButton1Click();  ///< 全部
    void SpeedButton10Click(); ///< 未完成
    void SpeedButton55Click(); ///< 选中 (also a double click on a line)
    void SpeedButton2Click();  ///< 选中全部
    void SpeedButton5Click();  ///< 查询
    void SpeedButton60Click(); ///< 审核
    void SpeedButton12Click(); ///< 完成
    void SpeedButton82Click(); ///< 查看
    void SpeedButton13Click(); ///< 退出
    void CheckBox1Click();     ///< 连续选择 into RedEZ.ini
    void CheckBox2Click();     ///< 省略已完成 into RedEZ.ini

    QDialog *queryDialog() const { return m_find; }

    qv::Dataset ADOQuery1;      ///< headers
    qv::Dataset ClientDataSet1; ///< lines of the current header
    QString last_mx_djbh;       ///< the number whose lines ClientDataSet1 holds
    qv::DataGrid *DBGridEh1, *DBGridEh2;
    QWidget *Panel99;
    Tsp_sp01_frm *sp_sp01_frm1;
    QCheckBox *CheckBox1, *CheckBox2 = nullptr;
    QToolButton *SpeedButton66, *SpeedButton1, *SpeedButton10 = nullptr, *SpeedButton55, *SpeedButton2 = nullptr,
                                               *SpeedButton5, *SpeedButton60 = nullptr, *SpeedButton12 = nullptr,
                                               *SpeedButton82 = nullptr, *SpeedButton13;

protected:
    void done(int r) override;

private:
    void showHeaders(const QString &sql, const QVariantMap &params, const qv::OnFailure &failure);
    bool checkTake();
    /// Why the current line may not be taken by 选中 (empty: it may);
    /// 选中全部 skips such lines silently.
    QString lineRefusal() const;
    bool takeLine();
    /// The whole-document 选中: every line of the current document, multiplied.
    void takeDocument();
    void fillHeader();
    void followLine();
    void hideDiscount();
    SourcePickerConfig m_config;
    QPointer<DocEditWindow> m_target;
    QPointer<QDialog> m_find;
    QString m_chosen;
    QString m_partner;
    bool m_listed = false; ///< keepsList: the documents were read at a showing
};

/// The picker over `family`'s documents (a copy picker with `copy`), derived
/// from the family: object name "sp_<code>glselect_frm" (copy:
/// "sp_<code>glselect_<code>_frm"), caption and layouts of its list, tables,
/// number restriction of shared tables, executed column, settings prefix,
/// RedEZ.ini section "<code>gl", rights, columns, hidden amounts, done flag and
/// header rules of its list, 审核 by its kind's steps and 查看 in its edit
/// window. The picker class sets only what differs (its query dialog …).
SourcePickerConfig sourcePickerOf(const DocFamily &family, bool copy = false);

/// The picker of `family`'s approved, open documents whose lines a return or
/// an exchange answers: each line with what is left of it (hssl = sl -
/// `executed`, titled `executedTitle`; the partner's item number titled
/// `itemNumberTitle`), the done flag `done` shown after the currency and
/// driving 未完成/完成/green rows, lines with a negative quantity or amount
/// refused. The caller adds its object name and query dialog.
SourcePickerConfig answerPickerOf(const DocFamily &family, const char *itemNumberTitle, const char *executed,
                                  const char *executedTitle, const char *done);

/// 查询 of a picker: the query dialog class `D` (constructor (run, parent)),
/// whose conditions reopen the picker's headers.
template <class D> std::function<QDialog *(SourcePicker *)> pickerQueryOf()
{
    return [](SourcePicker *picker) -> QDialog * {
        return new D([picker](const QString &sql, const QVariantMap &params) { picker->reopenHeaders(sql, params); },
                     picker);
    };
}

/// Hides `field`'s column of a picker grid; two columns stay frozen while
/// more than three show.
void hidePickerColumn(qv::DataGrid *grid, const QString &field);
/// Esc in `grid` closes `dialog` (rejected).
void closeOnEscape(qv::DataGrid *grid, QDialog *dialog);

/// 完成 of a picker: marks the current document of `listed` done by its flag
/// `doneColumn` in `headerTable`. The tests (not approved, void, done already)
/// run on the listed row, on the stored row before the question and on the
/// locked row inside the transaction; the flag is set by a conditional
/// update. Each refusal and failure shows its message; true when written
/// (the caller then marks its listed row). A failure of the read before the
/// question shows `readFailure`, by default "处理完成时出现错误,可能是数据库
/// 连接中断引起的!"; a failure inside the transaction "处理数据时出现错误!".
bool markDocumentDone(const QString &headerTable, const QString &doneColumn, const qv::Dataset &listed, QWidget *parent,
                      const QString &readFailure = {});

/// Shows the picker `instance(window's picker registry)` returns for
/// `window` while the lines keep the partner's article numbers the picker
/// copies (the flag comes back when it closes); an error is reported by the
/// one handler guard.
void openSourcePicker(DocEditWindow *window, const std::function<SourcePicker *(qv::PickerRegistry &)> &instance);

/// Shows the picker class `P` kept in `instance` for `window`: made on first
/// use, owned by the window's picker registry, which frees it when the
/// window closes.
template <class P> void openSourcePicker(QPointer<P> &instance, DocEditWindow *window)
{
    openSourcePicker(window, [&instance](qv::PickerRegistry &pickers) -> SourcePicker * {
        pickers.own(instance);
        if (!instance)
            instance = new P(qv::modalParent());
        return instance;
    });
}

/// The kind's hook (DocKind::sourceLines, copyLines) that opens the picker
/// class `P` kept in `instance` as above.
template <class P> std::function<void(DocEditWindow *)> pickerHook(QPointer<P> &instance)
{
    return [&instance](DocEditWindow *window) { openSourcePicker(instance, window); };
}

/// Frees the picker kept in `instance`, if there is one.
template <class P> void freeSourcePicker(QPointer<P> &instance)
{
    delete instance.data();
    instance = nullptr;
}

} // namespace qv::docs
