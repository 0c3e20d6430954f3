#pragma once
// The query dialog (查询) of a document family: a table of rows, each a box
// with its caption, the column it filters and how it matches, turned into a
// condition on the family's header table with bound values. On 确定 the
// owner's header rows are reopened with "select * from <header> where …
// order by id desc"; the dialog stays open and keeps its boxes until its
// owner frees it.
#include "documents/doc_family_descriptor.h"
#include "shell/sp_register_browser.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class Tsp_sp_tssx_find_frm;

namespace qv {
class CheckedDateEdit;
class SqlWhere;
} // namespace qv

namespace qv::docs {

struct DocFamily;

/// DocQueryDialog — the query dialog frame. Enter in a box runs 确定 (not
/// inside an open combo list), Esc closes; the first showing sets every date
/// box to this month, unticked; closing frees the pickers the dialog opened.
class DocQueryDialog : public qv::RegisterQueryDialog {
    Q_OBJECT
public:
    /// Opens the owner's rows with the statement; throws on a database failure.
    using Run = DocQueryRun;

    DocQueryDialog(const QString &name, const DocQueryConfig &config, Run run, QWidget *parent = nullptr);
    /// The query dialog of `family`: its queryName and query rows.
    DocQueryDialog(const DocFamily &family, Run run, QWidget *parent = nullptr);
    /// A picker's query dialog `name` over `family`'s rows; a non-empty
    /// `executionColumn` adds the group 执行情况 on that flag.
    DocQueryDialog(const DocFamily &family, const QString &name, const QString &executionColumn, Run run,
                   QWidget *parent = nullptr);
    ~DocQueryDialog() override;

    /// 确定 (also Enter): builds the statement and runs it on the owner. A
    /// malformed name list shows its row's refusal, a failing run
    /// "查询过程中出现错误!". True when the owner was reopened.
    bool SpeedButton1Click();
    /// The statement of the boxes as they stand; false after a refusal (its
    /// message shown).
    bool statement(QString &sql, QVariantMap &params);
    /// The handler of the picker button of row `name`; a failing picker
    /// leaves the box as it was.
    void pickerClick(const QString &name);

    const DocQueryConfig &config() const { return m_config; }
    /// How many queries went through since the dialog was made.
    int runs() const { return m_runs; }

    /// The boxes by their object names (nullptr when the family has none).
    QLineEdit *lineEdit(const QString &name) const;
    QComboBox *comboBox(const QString &name) const;
    qv::CheckedDateEdit *dateBox(const QString &name) const;
    QToolButton *pickerButton(const QString &name) const;
    /// RadioButton1 全部, RadioButton2 已完成, RadioButton3 未完成 (nullptr without the group).
    QRadioButton *executionButton(int index) const;
    /// The running-state group's buttons: 0 全部, 1 进行中, 2 已过期, 3 未进行
    /// (nullptr without the group).
    QRadioButton *runningButton(int index) const;
    Tsp_sp_tssx_find_frm *attributeRows() const { return m_attributes; }
    /// The code kept beside a box that shows a picked name (the department).
    QString code(const QString &name) const { return m_codes.value(name); }
    void setCode(const QString &name, const QString &code) { m_codes.insert(name, code); }
    /// Every box back to empty, every date unticked, 全部 chosen.
    void clearBoxes();

protected:
    /// Puts `label`, `box` and its `extra` button among the rows, right after
    /// the row whose box is `after`: in the rows of four and in the focus
    /// chain (a report's own box standing inside the rows).
    void insertCellAfter(const QString &after, QLabel *label, QWidget *box, QWidget *extra);

    bool buildConditions(qv::SqlWhere &where) override;
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int r) override;

private:
    class Cells;
    QString text(const DocQueryRow &row) const;
    void initialiseDates();
    bool rowCondition(const DocQueryRow &row, qv::SqlWhere &where);

    DocQueryConfig m_config;
    Run m_run;
    QHash<QString, QWidget *> m_boxes;
    QHash<QString, QToolButton *> m_pickers;
    QHash<QString, QString> m_codes;
    QList<QRadioButton *> m_execution;
    QList<QRadioButton *> m_running;
    Tsp_sp_tssx_find_frm *m_attributes = nullptr;
    QWidget *m_attributePanel = nullptr;
    bool m_usedGoodsPicker = false;
    int m_runs = 0;
    std::unique_ptr<Cells> m_cells;
};

/// Shows the query dialog of the list window `list`, made by `make` on the
/// first call and kept as the list's child with its boxes until the list
/// closes; its 确定 hands the statement to `reopen` while the list lives.
/// True when it reopened the list.
bool runListQuery(QWidget *list, const std::function<void(const QString &sql, const QVariantMap &params)> &reopen,
                  const std::function<DocQueryDialog *(DocQueryDialog::Run run, QWidget *parent)> &make);

/// The same for a dialog class taking (run, parent) on a list window with
/// reopenHeader(sql, params).
template <class Dialog, class List>
bool runListQuery(List *list)
{
    return runListQuery(
        list, [list](const QString &sql, const QVariantMap &params) { list->reopenHeader(sql, params); },
        [](DocQueryDialog::Run run, QWidget *parent) -> DocQueryDialog * { return new Dialog(std::move(run), parent); });
}

} // namespace qv::docs
