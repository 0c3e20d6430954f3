#pragma once
// DocEditWindow — the edit window frame of every document family: header
// fields above (declared by the family), the goods lines below (DocLines),
// tool bar 开新单/保存/审核/打印/帮助/退出 in add and update modes, navigation
// 上一笔/下一笔/退出 in look mode. A family derives from it (Tsp_cgjhgladd_frm …)
// and declares its header fields, its settings items and its save steps.
//
// Opening (every opener): create in mode; lx := mode;
// ADOQuery_gd_temp := the opener's header dataset positioned on the document
// (the list window's header query, also in add mode); in look mode
// ADOQuery_mx_temp := the opener's lines of it or null; list := the family's
// list window when the opener is one (save, approval and print work through
// it: 审核 and 打印 run the list's own handlers on the document shown, and
// without a list they do nothing); run(); delete. openDocEditWindow() does
// exactly this.
#include "documents/doc_draft.h"
#include "documents/doc_edit_fields.h"
#include "documents/doc_lines.h"
#include "documents/doc_list_link.h"
#include "documents/doc_save.h"
#include "shell/doc_kind.h"
#include "shell/pickers.h"

#include <QDialog>
#include <QPointer>
#include <QSqlDatabase>
#include <QVariantMap>

class QColor;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace qv {
class Dataset;
}

namespace qv::docs {

class DocLines;
class DocLinesPart;

class DocEditWindow : public QDialog, public DocLinesHost {
    Q_OBJECT
public:
    /// The lines' host: line pickers take lines into this window.
    DocEditWindow *lineTargetWindow() override { return this; }
    /// A family's window in `mode` ("add", "update" or "look"): its header
    /// fields and options; the mode decides the tool bar and rights it builds.
    DocEditWindow(const DocEditConfig &config, const QString &mode, QWidget *parent = nullptr);
    ~DocEditWindow() override;

    const DocEditConfig &config() const;

    const qv::DocKind &kind() const;

    QString lx;                                  ///< "add", "update" or "look", as the opener sets it
    EditMode mode() const;                       ///< lx as a mode
    qv::Dataset *ADOQuery_gd_temp = nullptr;     ///< opener's header dataset
    qv::Dataset *ADOQuery_mx_temp = nullptr;     ///< opener's lines (look mode) or null
    qv::Dataset *ADOQuery_mx2_temp = nullptr;    ///< opener's second lines (look mode) or null
    DocListLinkPtr list;                         ///< the family's list window, or null

    /// The goods lines; null for a document without goods lines.
    DocLines *lines() const;
    /// The second line set (DocEditConfig::lines2); null without one.
    DocLines *lines2() const;
    /// The line set whose 导入 runs now (each set imports into itself); the
    /// goods lines outside an import.
    DocLines *importingLines() const;
    /// The lines below the header, whatever they hold.
    DocLinesPart *linesPart() const;
    /// Whether the conditions of field `f` hold now (HeaderField::shownWhen).
    bool fieldShownNow(const HeaderField &f) const;
    /// The pickers this window opened (header pickers, line pickers, the
    /// family's source pickers): freed together when the window closes.
    qv::PickerRegistry &pickers() const;

    /// Shows the window modally (FormShow runs first); returns the dialog result.
    int run();

    // --- handlers the pickers and tests call ----------------------------------
    /// Supplier look-up on leaving Edit3 (only while Edit3 is enabled).
    void Edit3Exit();
    /// Staff look-up on leaving Edit1.
    void Edit1Exit();
    /// Contact block from the text of ComboBox51.
    void ComboBox51Change();
    /// The caption of the points payment with the customer's points and their
    /// worth in the document's currency (after loading, after the customer or
    /// the currency changed, and in the save); false after a failure, the
    /// caption left as far as it got. Does nothing without member options.
    bool jf_k();
    void SpeedButton1Click();  ///< 开新单
    void SpeedButton2Click();  ///< 保存
    /// 审核: the list's own 审核 (DocListLink::stepCurrent) on the document
    /// shown; disabled afterwards when the list's row reads approved.
    void SpeedButton60Click();
    void SpeedButton9Click();  ///< 打印: the list's N60Click on the document shown

    // --- the rest of the window (public so tests drive them) ------------------
    /// Lists, the document by lx, captions, grid set-up. False after a
    /// failure (its message shown); the window then closes itself.
    bool FormShow();
    void get_dj_sz();      ///< applies the settings rows; throws qv::DbError
    void clear_dj_data();  ///< an empty document
    /// The document of ADOQuery_gd_temp's current row; throws qv::DbError.
    /// False, after its message, when the document is no longer stored.
    bool get_data();
    void SpeedButton4Click();  ///< 退出
    void SpeedButton59Click(); ///< 退出 (look mode)
    void SpeedButton57Click(); ///< 上一笔
    void SpeedButton58Click(); ///< 下一笔
    void SpeedButton111Click(); ///< 其它信息: drops PopupMenu4
    void SpeedButton_helpClick();
    void SpeedButton5Click();  ///< staff picker
    void SpeedButton6Click();  ///< supplier picker
    /// The picker button of a register drop-down or of the department
    /// ("SpeedButton92", "SpeedButton11" …).
    void pickerClick(const QString &button);

    /// The value of the header field that writes `column` ("wldwbh", "hsl",
    /// "lxr_xm" …) as its box shows it (a contact as "name[id]", a date as
    /// yyyy-MM-dd); empty when the family has no such field. Pickers, imports
    /// and line sources read and fill the header through these two.
    QString headerValue(const QString &column) const;
    /// Puts `value` into the box of the field writing `column` (no look-up
    /// runs: call the field's exit handler, e.g. Edit3Exit, where one is due).
    /// False when the family has no such field.
    bool setHeaderValue(const QString &column, const QString &value);
    /// The box of the field writing `column`, or null.
    QWidget *headerWidget(const QString &column) const;

    /// The widget of a header field (or any child) by object name.
    template <class T>
    T *widget(const QString &name) const { return findChild<T *>(name); }
    QLabel *captionOf(const QString &field) const;
    /// The caption is red: the field is required.
    bool isRequired(const QString &field) const;
    QString afterSaveAction() const; ///< "1" new document, "2" print, "3" nothing
    QString deptCode() const;        ///< the requesting department's code
    void setDeptCode(const QString &code);

    /// Entry on or off: the header boxes, the lines and 保存 (a family's
    /// 开新单 turns it on once its document is started).
    void enableEntry(bool on);

    /// The document as the boxes and the grid hold it (what the save checks).
    DocDraft draft() const;
    /// The document as the save writes it (header columns, lines), from the
    /// boxes and the grid as they stand; `total` is the document total.
    DocRecord documentRecord(double total) const;

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Every action of the window (tool bar, navigation, pickers, PopupMenu4)
    /// begins here: the cell being typed in the lines is taken as leaving it
    /// would take it (DocLines::commitPendingEdit); false, its refusal shown,
    /// ends the action. Closing takes the cell without telling a refusal and
    /// asks its question whatever the line's rules say.
    bool beginAction();
    /// The window's parts, in this order: the tool bars, the header (its
    /// boxes, the partner and contact group, the money group), the lines;
    /// then the lines' context and what FormCreate sets.
    void build();
    void buildToolBars(QVBoxLayout *main);
    void buildHeader(QVBoxLayout *main);
    void buildLines(QVBoxLayout *main);
    void buildFormCreate();
    /// FormShow's lists: formats, the register drop-downs, the units; the
    /// failing step's message, or empty.
    QString fillLists();
    /// Caption and buttons of the mode.
    void showMode();
    /// Fields shown by the login's settings: staff performance, currency, points.
    void showOptionalFields();
    /// Shows and hides the conditional fields as the lines and fields stand.
    void updateShownFields();
    /// Shows and hides the lines grid's columns by DocEditConfig::lineColumnRules.
    void applyColumnRules();
    /// What the window shows goes into its look-ups for the save's checks:
    /// the drop-downs' items, the contact list, the required attributes.
    void lookupsShown();
    /// Saves `draft` through saveDraft with what the window holds; writes
    /// back what the checks settled, shows a refusal (focus on its box or
    /// line) or the save's failure, and shows what was stored. False: not saved.
    bool saveShown(DocDraft &draft);
    bool saveFailed(const QString &message);
    void showRefusal(const qv::Refusal &refusal);
    void applyDraft(const DocDraft &before, const DocDraft &after);
    void supplierLookup();
    void fillRegister(const HeaderField &f);
    void afterSaved();
    void stepDocument(bool forward);
    /// Makes the document `djbh` the list's current header row (read alone
    /// into the list when the list stands elsewhere): what the list's 审核 and
    /// 打印 act on. False when it is not stored any more (the list then
    /// holds no row). Throws qv::DbError.
    bool listOnShown(const QString &djbh);

    struct Private;
    Private *d;
};

/// Opens `window` (already created in `mode`) the way every opener does,
/// shows it modally and deletes it. `header` stands on the document.
void runDocEditWindow(DocEditWindow *window, const QString &mode, qv::Dataset *header,
                      qv::Dataset *lines = nullptr, DocListLink *list = nullptr);

} // namespace qv::docs
