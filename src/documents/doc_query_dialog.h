#pragma once
// The query dialog (查询) of a document family: a table of rows, each a box
// with its caption, the column it filters and how it matches, turned into a
// condition on the family's header table with bound values. On 确定 the
// owner's header rows are reopened with "select * from <header> where …
// order by id desc"; the dialog stays open and keeps its boxes until its
// owner frees it.
#include "shell/sp_register_browser.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class Tsp_sp_tssx_find_frm;

namespace qv {
class CheckedDateEdit;
class SqlWhere;
} // namespace qv

namespace qv::docs {

class DocListWindow;
struct DocFamily;

/// How a row's box filters its column.
enum class QueryMatch {
    Equals,     ///< the column equals the text
    Contains,   ///< column like '%text%'; typed % and _ keep their LIKE meaning
    Prefix,     ///< column like 'text%'; with the department picker, the picked code matched literally
    DateRange,  ///< two date boxes (`name`, `toName`) with tick boxes: from the first day through the second
    NameList,   ///< one name, "/A/B/" any of them, "\A\B\" none of them (qv::nameListCondition)
    Attributes, ///< the special-attribute rows, met by some line of the document
};

/// The picker behind a row's button.
enum class QueryPicker {
    None,
    Partner,    ///< Tsp_wldwselect_frm: the partner number into the box
    Staff,      ///< Tsp_ryselect_frm: the staff number into the box
    Goods,      ///< Tsp_spselect_frm in its query mode: the goods number into the box
    Warehouses, ///< Tsp_find_ck_select_frm: a list "/A/B/" or "\A\B\" into the box
    Department, ///< Tsp_bmselect_frm: the name into the box, the code kept beside it
    Category,   ///< Tsp_flselect_frm: the name into the box, the code kept beside it (the root clears both)
    Chooser,    ///< the row's own multi-choice chooser (`choose`): a list "/A/B/" or "\A\B\" into the box
};

struct DocQueryRow {
    QString name{};    ///< the box's object name ("Edit3"); a date range's first box
    QString caption{}; ///< "供应商编号"
    QString column{};  ///< "wldwbh"; for Attributes the attribute mode ("djmx")
    QueryMatch match = QueryMatch::Equals;
    bool onLines = false; ///< a document matches when some line of it meets the test
    QueryPicker picker = QueryPicker::None;
    QString pickerName{};           ///< "SpeedButton3"
    QString pickerCaption = QStringLiteral("▼");
    QString listSql{};              ///< a combo box filled from the first column (a failure leaves it empty)
    QStringList items{};            ///< a combo box with these items ("Y", "N")
    bool upperCase = false;       ///< typed letters become capitals, the value is taken in capitals
    bool readOnly = false;        ///< shows what the picker chose
    bool currency = false;        ///< hidden while currencies are off (cur_sz.bbmc ≠ 1)
    QString labelName{};            ///< the caption's object name where a window names it ("Label93")
    QString toName{};               ///< DateRange: the second box ("DateTimePicker2")
    QString toCaption = QStringLiteral("到");
    QString refusal{};              ///< NameList: the message of a malformed list ("入库仓库不规范!")
    QString start{};                ///< the box's text when the dialog is made ("Y" for 审核)
    /// QueryPicker::Chooser: runs the chooser (made on first use); true with a
    /// choice, written into `value`; and frees it when the dialog closes.
    std::function<bool(QWidget *parent, QString &value)> choose{};
    std::function<void()> freeChooser{};
    /// DateRange: both boxes ticked (true) or not (false) at the first
    /// showing; unset: the dialog's DocQueryConfig::datesTicked.
    std::optional<bool> ticked{};
};

struct DocQueryConfig {
    QString headerTable{}; ///< "sp_cgjhb"
    QString lineTable{};   ///< "sp_cgjhjlb"
    /// A condition always present, with ":%1" … for `fixedValues` (the number
    /// prefix of a table shared by several families).
    QString fixedCondition{};
    QVariantList fixedValues{};
    QList<DocQueryRow> rows{};
    /// The group 执行情况 (全部/已完成/未完成) on this flag column ("sfone",
    /// or qualified by its table's alias: "a.sfone"); empty: no group.
    QString executionColumn{};
    /// The first showing ticks both boxes of each date range (otherwise they
    /// start unticked).
    bool datesTicked = false;
    /// The first showing sets each date range to 1 January – 31 December of
    /// this year (otherwise to this month).
    bool datesOfTheYear = false;
    /// Set: the attribute rows become one condition of the statement itself,
    /// each attribute's column prefixed by the alias this answers for its
    /// entry mode (sjlrfs, "b." …); unset: some line of the document meets them.
    std::function<QString(const QString &sjlrfs)> attributeAlias{};
    /// Set: the statement run for the conditions (" where …" or empty);
    /// unset: "select * from <headerTable> … order by id desc".
    std::function<QString(const QString &where)> statement{};
    /// The group's caption and its three choices (any, flag "Y", flag "N").
    QString executionCaption = QStringLiteral("执行情况");
    QStringList executionCaptions{QStringLiteral("全部"), QStringLiteral("已完成"), QStringLiteral("未完成")};
    /// The running-state group of documents with a validity period (全部/进行中/
    /// 已过期/未进行, RadioButton11 … RadioButton14, runningCondition against the
    /// server's clock) under this caption; empty: no group.
    QString runningCaption{};
};

/// DocQueryDialog — the query dialog frame. Enter in a box runs 确定 (not
/// inside an open combo list), Esc closes; the first showing sets every date
/// box to this month, unticked; closing frees the pickers the dialog opened.
class DocQueryDialog : public qv::RegisterQueryDialog {
    Q_OBJECT
public:
    /// Opens the owner's rows with the statement; throws on a database failure.
    using Run = std::function<void(const QString &sql, const QVariantMap &params)>;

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
    bool buildConditions(qv::SqlWhere &where) override;
    void firstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int r) override;

private:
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
};

/// Shows the query dialog of `list`, made by `make` on the first call and
/// kept as the list's child with its boxes until the list closes; true when
/// it reopened the list.
bool runListQuery(DocListWindow *list,
                  const std::function<DocQueryDialog *(DocQueryDialog::Run run, QWidget *parent)> &make);

/// The same for a dialog class taking (run, parent).
template <class Dialog>
bool runListQuery(DocListWindow *list)
{
    return runListQuery(list, [](DocQueryDialog::Run run, QWidget *parent) -> DocQueryDialog * {
        return new Dialog(std::move(run), parent);
    });
}

} // namespace qv::docs
