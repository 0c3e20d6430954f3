#pragma once
// The partner-goods link register: one partner's links to goods (a price
// agreed with that partner, the unit the partner trades the goods in and the
// partner's own article number), kept in a link table per partner role —
// suppliers in sp_sp_gysb, customers in sp_sp_khb. The same window is the
// register (添加, 修改, 查看, search, tree, query dialog) and the line picker of
// the document windows, whose 选中 appends the chosen goods as a line of the
// calling document, priced from the link or from the document's price source.
//
// A LinkRegisterConfig declares everything that differs between the roles;
// the supplier and customer windows (Tsp_gys_spglselect_frm,
// Tsp_kh_spglselect_frm and their dialogs) are configurations of these frames.
//
// The window remembers the partner whose links it holds (wldwbh): every list
// query of the window and of its dialogs filters on it. A document opens it
// through runLinkPicker() with its PickTarget, which refills the list only
// when the target's partner differs from the one the window last loaded; 选中
// writes into that target's lines and nowhere else.
#include "platform/dataset/dataset.h"
#include "shell/doc_pick_target.h"
#include "shell/handler_guard.h"

#include <QDialog>
#include <QPointer>
#include <QStandardItemModel>

class QCheckBox;
class QLineEdit;
class QToolButton;
class QTreeView;
class QWidget;
class Tsp_sp01_frm;

namespace qv {
class DataGrid;
class SqlWhere;
}

namespace qv::goods {

class LinkRegisterWindow;
class LinkEditDialog;
class LinkQueryDialog;

/// What differs between the supplier and the customer link registers.
struct LinkRegisterConfig {
    QString table;          ///< the link table ("sp_sp_khb")
    QString partnerColumn;  ///< its partner number column ("khbh")
    QString itemNoColumn;   ///< the partner's article number column ("khlh")
    QString windowName;     ///< object name and grid layout key ("sp_kh_spglselect_frm")
    QString editName;       ///< object name of the edit dialog
    QString queryName;      ///< object name of the query dialog
    QString caption;        ///< "客户--商品关联"
    QString partnerCaption;     ///< "客户编号"
    QString partnerNameCaption; ///< "客户名称"
    QString itemNoCaption;      ///< "客户料号"
    QString emptyPartner;       ///< "客户编号不能为空!"
    QString duplicateQuestion;  ///< "此客户已经与这个商品关联过了,是否还要关联?"
    QString notFound;           ///< "客户信息中没有这个客户编号!"
    QString stopped;            ///< "这个客户编号已经被停用,不能再用!"
    QString lookupError;        ///< "查询客户时出现错误!"
    QString iniSection;         ///< RedEZ.ini section of 连续选择 ("kh_spgl")
    /// The edit dialog shows a ▼ beside 库存单位 that opens nothing (the
    /// supplier's dialog has one, the customer's none).
    bool stockUnitButton = false;
    QString addRight = QStringLiteral("03a3f1k1z");    ///< 添加 (the goods register's)
    QString changeRight = QStringLiteral("03a3f1k2z"); ///< 修改
    /// The instance the document windows share.
    QPointer<LinkRegisterWindow> *shared = nullptr;
    /// The role's own window classes.
    LinkRegisterWindow *(*newWindow)(const QString &partner) = nullptr;
    LinkEditDialog *(*newEditDialog)(const QString &partner, QWidget *parent) = nullptr;
    LinkQueryDialog *(*newQueryDialog)(QWidget *parent) = nullptr;

    static const LinkRegisterConfig &supplier();
    static const LinkRegisterConfig &customer();
    /// The register whose link table is `table` (a document's article-number
    /// source), or null.
    static const LinkRegisterConfig *ofTable(const QString &table);
};

/// The link list statement: the goods and link columns, the goods-entered
/// special attributes, `where` (which starts with the partner), ordered by
/// goods number and link; `top100` limits it to the first 100 links.
QString linkListSql(const LinkRegisterConfig &config, const SqlWhere &where, bool top100);
/// A condition that always holds the partner (also an empty one).
SqlWhere partnerWhere(const LinkRegisterConfig &config, const QString &wldwbh);

class LinkRegisterWindow : public QDialog {
    Q_OBJECT
public:
    /// Creates the window for `partner` (FormCreate); after a failure (its
    /// message shown) the window closes as soon as it is shown.
    LinkRegisterWindow(const LinkRegisterConfig &config, const QString &partner, QWidget *parent = nullptr);
    ~LinkRegisterWindow() override;

    const LinkRegisterConfig &config() const { return m_config; }

    /// Rights, 连续选择 from RedEZ.ini, columns, layout, the first 100 links
    /// of the partner, the category tree. False after a failure.
    bool FormCreate();
    /// Each showing: size, focus on the name search box.
    void FormShow();
    /// FormShow, then the modal showing (through the message service).
    int run();
    /// The same for `target` (its mode 1 appends priced lines, 2 stock lines).
    int run(const qv::docs::PickTarget &target);
    /// The caller 选中 writes into: the target of the last opening (no target
    /// or mode 0: nothing). Its lines are watched, so lines freed meanwhile
    /// receive nothing.
    void setTarget(const qv::docs::PickTarget &target) { m_target = target; }
    const qv::docs::PickTarget &target() const { return m_target; }

    /// Makes the list that of `partner` (its first 100 links) unless it
    /// already is. True when the list was reloaded.
    bool loadPartner(const QString &partner);

    void SpeedButton1Click();   ///< 全部: every link of the partner
    void SpeedButton55Click();  ///< 选中: append the chosen goods as a document line
    void SpeedButton2Click();   ///< 添加
    void SpeedButton3Click();   ///< 修改
    void SpeedButton5Click();   ///< 查询: the query dialog, kept until the window closes
    void SpeedButton82Click();  ///< 查看
    void SpeedButton_wglClick();
    void SpeedButton6Click();   ///< 退出
    void SpeedButton20Click();  ///< the search panel
    void CheckBox1Click();      ///< remembers 连续选择 in RedEZ.ini
    void TreeView1DblClick();

    /// The partner whose links the list holds.
    QString wldwbh;

    qv::Dataset ADOQuery1;
    qv::DataGrid *DBGridEh1;
    QTreeView *TreeView1;
    QStandardItemModel treeModel;
    QWidget *Panel99;
    Tsp_sp01_frm *sp_sp01_frm1;
    QCheckBox *CheckBox1;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
    QToolButton *SpeedButton1, *SpeedButton55, *SpeedButton2, *SpeedButton3, *SpeedButton5, *SpeedButton82,
        *SpeedButton_wgl, *SpeedButton6, *SpeedButton20;

    LinkQueryDialog *queryDialog() const;

    /// Any close frees the query dialog: the next 查询 starts afresh.
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void reload(const qv::SqlWhere &where, bool top100);
    /// All rows meeting `where`; a failure leaves the grid empty and is told
    /// as `failure` says.
    void reloadAll(const qv::SqlWhere &where, const qv::OnFailure &failure);
    void openEdit(const QString &lx);
    void currentGoodsChanged();
    const LinkRegisterConfig &m_config;
    QPointer<LinkQueryDialog> m_find;
    qv::docs::PickTarget m_target;
};

/// What a document edit window hands the link picker.
struct LinkPickerCall {
    /// The document: its lines, partner (Edit3), mode (1 priced document, 2
    /// stock document), warehouse, header discount and pricing.
    qv::docs::PickTarget target;
    /// The message for an empty partner; empty: the register's own
    /// ("供应商编号不能为空!", "客户编号不能为空!"); stock documents say "往来单位编号不能为空!".
    QString emptyPartnerMessage{};
};

/// The document window's partner--商品关联: posts a pending line, requires the
/// partner, creates the window into `instance` on first use, refills its list
/// when the partner differs from the one it holds and shows it modally for
/// the call's target. Returns the dialog's result (0 when refused before
/// showing).
int runLinkPicker(const LinkRegisterConfig &config, QPointer<LinkRegisterWindow> &instance,
                  const LinkPickerCall &call, QWidget *parent = nullptr);
/// The same with the instance the document windows share.
int runLinkPicker(const LinkRegisterConfig &config, const LinkPickerCall &call, QWidget *parent = nullptr);
/// Frees the instance (the document window's close).
void freeLinkPicker(QPointer<LinkRegisterWindow> &instance);
/// Frees the shared instances of every role.
void freeLinkPickers();

} // namespace qv::goods
