#pragma once
// The tree-register frame: one body (tree, name box with suggestions, add
// beside/below, rename, delete) configured by a TreeRegisterConfig, hosted by
// an MDI window (TreeRegisterWindow) or a modal picker (TreeRegisterPicker).
//
// Codes are "0000" (the root, no row) followed by four-digit segments; a new
// entry takes the segment after its highest sibling and, past 9999, the lowest
// free one. Codes are the table's key, so an entry another workstation added
// meanwhile makes the insert fail and the code is drawn again.
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"
#include "shell/mdichild.h"
#include "shell/name_suggestions.h"
#include "shell/picker_dialog.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QStandardItemModel>
#include <QString>

#include <any>
#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;
class QTreeView;

namespace qv {

/// The table of user rows that copy an entry's name (rewritten on rename,
/// searched before a delete). Skipped while the table does not exist yet.
struct TreeUserTable {
    QString table;
    QString codeColumn;
    QString nameColumn;
};

/// Everything in which the five tree registers differ.
struct TreeRegisterConfig {
    QString caption;    ///< window caption and root text ("部门信息")
    QString nameLabel;  ///< "部门名称"
    QString word;       ///< word of the messages ("部门", "地区", "分类")
    QString table, codeColumn, nameColumn;
    QString rightAdd, rightRename, rightDelete;
    QString goneMessage;  ///< the selected entry no longer exists
    QString inUseMessage; ///< delete refused
    TreeUserTable users;
    QString helpSub;      ///< "人员", "往来单位", "商品"

    QString emptyMessage() const { return nameLabel + QStringLiteral("不能为空!"); }
    QString levelMessage() const { return word + QStringLiteral("的级别太多,不符合实际,本次操作失败!"); }
    QString countMessage() const { return word + QStringLiteral("数太多,不符合实际,本次操作失败!"); }
    QString duplicateQuestion() const { return QStringLiteral("已经存在这个") + nameLabel + QStringLiteral(",继续保存吗?"); }
};

inline const QString kTreeFirstOnlyChildren = QStringLiteral("第一项只能添加子级!");
inline const QString kTreeFirstNoRename = QStringLiteral("第一项不能修改!");
inline const QString kTreeDeleteQuestion = QStringLiteral("指定的数据与它的子级都将被删除,真的要删除吗?");
/// Every segment 0001 to 9999 under the parent is taken.
inline const QString kTreeSegmentsFull = QStringLiteral("这一级的编号已经用完,本次操作失败!");

/// The code a new entry under `parent` gets: the segment after the highest
/// child, or the lowest free one from 0001 when that passes 9999; empty when
/// all 9999 are taken. Throws DbError.
QString drawTreeCode(QSqlDatabase db, const TreeRegisterConfig &config, const QString &parent);

/// The shared body of the register window and its picker.
class TreeRegisterBody : public QWidget {
    Q_OBJECT
public:
    TreeRegisterBody(const TreeRegisterConfig &config, bool picker, QWidget *parent);
    ~TreeRegisterBody() override;

    /// Creation: caption, rights, tree loaded, root selected, tree expanded.
    /// False after a failure (the message has been shown).
    bool FormCreate();

    void SpeedButton1Click(); ///< add beside
    void SpeedButton2Click(); ///< add below
    void SpeedButton3Click(); ///< rename
    void SpeedButton4Click(); ///< delete with the subtree
    void SpeedButton_helpClick();
    /// F1 suggestions and the other keys of the name box; true when consumed.
    bool Edit1KeyDown(int key);
    void DBGridEh1DblClick();

    /// Code and text of the selected node ("0000" and the caption for the root).
    QString selectedCode() const;
    QString selectedText() const;
    /// Selects the node with this code; false when it is not in the tree.
    bool selectCode(const QString &code);

    const TreeRegisterConfig &config() const { return m_config; }
    QStandardItemModel &model() { return m_model; }

signals:
    void closeRequested();
    void chooseRequested(); ///< picker: a double click in the tree

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addEntry(bool below);
    QStandardItem *selectedItem() const;
    QStandardItem *findItem(QStandardItem *from, const QString &code) const;
    bool entryExists(const QString &code);
    void focusName();

    TreeRegisterConfig m_config;
    bool m_picker;
    QStandardItemModel m_model;
    Dataset m_suggestions; // ADOQuery2
    NameSuggestions *m_names;

public:
    QTreeView *TreeView1;
    QLabel *Label2;
    QLineEdit *Edit1;
    DataGrid *DBGridEh1;
    QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;
    QToolButton *SpeedButton_help = nullptr; ///< register window only
    QToolButton *SpeedButton6 = nullptr;     ///< picker only: "选中&S"
};

/// The register as an MDI child.
class TreeRegisterWindow : public MdiChild {
    Q_OBJECT
public:
    TreeRegisterWindow(const QString &name, const TreeRegisterConfig &config);
    TreeRegisterBody *frame() const { return m_body; }

protected:
    void activated() override;

private:
    TreeRegisterBody *m_body;
};

/// The register's modal picker: the body plus "选中&S". A choice answers
/// the node's code and name through `answer` (both empty for the root).
class TreeRegisterPicker : public PickerDialog {
    Q_OBJECT
public:
    using MakeAnswer = std::function<std::any(const QString &code, const QString &name)>;
    TreeRegisterPicker(const QString &name, const TreeRegisterConfig &config, MakeAnswer answer,
                       QWidget *parent = nullptr);
    TreeRegisterBody *frame() const { return m_body; }

    void FormShow() override;
    void SpeedButton6Click(); ///< choose the selected node (the root: empty code and name)

private:
    TreeRegisterBody *m_body;
    MakeAnswer m_answer;
};

/// A tree register's picker answering `R`, whose members `code` and `name`
/// take the chosen node's code and name.
template <class R> class TreeRegisterPickerOf : public TreeRegisterPicker {
public:
    using Answer = R;
    TreeRegisterPickerOf(const QString &name, const TreeRegisterConfig &config, QString R::*code, QString R::*name_,
                         QWidget *parent = nullptr)
        : TreeRegisterPicker(
              name, config,
              [code, name_](const QString &c, const QString &n) {
                  R r;
                  r.*code = c;
                  r.*name_ = n;
                  return std::any(std::move(r));
              },
              parent)
    {
    }
};

} // namespace qv
