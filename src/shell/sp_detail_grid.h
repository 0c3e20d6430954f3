#pragma once
// The change-tracked sub-grid frame: the rows of a detail table that belong
// to the record an edit window shows (a partner's contacts), held in memory
// with their inserts, changes and deletes until the record's save applies
// them in its own transaction. A detail panel of boxes bound to fields shows
// the current row; 添加/修改/删除 (idle) and 保存/取消 (editing) drive it.
#include "platform/dataset/dataset.h"
#include "platform/grid/datagrid.h"

#include <QWidget>

#include <functional>

class QToolButton;

namespace qv {

class DetailGridPanel : public QWidget {
    Q_OBJECT
public:
    /// A box bound to a field: QLineEdit, QComboBox or QPlainTextEdit.
    struct Binding {
        QString field;
        QWidget *box;
    };
    explicit DetailGridPanel(QWidget *parent = nullptr);

    /// Declares the boxes (children of the caller's detail panel); call once.
    void bind(const QList<Binding> &bindings);
    /// Reads the rows (the change log starts empty).
    void load(QSqlDatabase db, const QString &sql, const QVariantMap &params = {});
    /// Copies the rows of another dataset (change log empty).
    void loadFrom(Dataset &source);

    bool editing() const { return ClientDataSet1.isEditing(); }

    void SpeedButton8Click();  ///< 添加
    void SpeedButton9Click();  ///< 修改
    void SpeedButton10Click(); ///< 删除
    void SpeedButton11Click(); ///< 保存
    void SpeedButton12Click(); ///< 取消
    /// Read-only for mode "look": no button works.
    void setLocked(bool locked);

    /// Checks of 保存, in order; shows its message, focuses its box and answers false.
    std::function<bool()> validate;
    /// Fills the row before it is posted (the owner's key).
    std::function<void(Dataset &)> beforeRowPost;

    Dataset ClientDataSet1;
    DataGrid *DBGridEh2;
    QToolButton *SpeedButton8, *SpeedButton9, *SpeedButton10, *SpeedButton11, *SpeedButton12;

private:
    void showRow();
    void setIdle(bool idle);
    QList<Binding> m_bindings;
    bool m_locked = false;
};

} // namespace qv
