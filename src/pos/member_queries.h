#pragma once
// The query dialogs and view cards of the member windows, each declared by
// its boxes:
//  - MemberQueryDialog: a RegisterQueryDialog whose rows are a customer
//    number (exact, ▼ partner picker), contains-boxes, a partner category (▼,
//    the category and the ones below it), the member level, number ranges
//    (given in either order; a discount stays within 0 and 1), ticked date
//    ranges (the last day included) and name lists ("/A/B/", "\A\B\", with a
//    multi-choice chooser over the box's entries). Every value is bound.
//  - MemberCard: the read-only card of a list's current row (上一笔/下一笔).
#include "shell/sp_record_edit.h"
#include "shell/sp_register_browser.h"

#include <QHash>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class Tsp_find_djlx_select_frm;
class Tsp_find_cz_select_frm;

namespace qv {

class CheckedDateEdit;

struct MemberQueryRow {
    enum Kind { Partner, Contains, Category, Level, Range, Discount, Dates, Kinds, Operations };
    Kind kind;
    QString column;                          ///< "a.wldwbh"; a range's or list's column
    QString label;                           ///< "客户编号"
    QStringList names;                       ///< object names: box (and its ▼ or second box)
    QStringList items;                       ///< the entries of a name list
    QString mask = QStringLiteral("common"); ///< a range's number kind ("common", "je")
    bool ticked = false;                     ///< dates: ticked at the first showing
};

class MemberQueryDialog : public RegisterQueryDialog {
    Q_OBJECT
public:
    MemberQueryDialog(const QString &name, const QString &table, const QList<MemberQueryRow> &rows, QWidget *parent);
    /// The box of an object name (QLineEdit, QComboBox or CheckedDateEdit).
    QWidget *box(const QString &name) const;
    CheckedDateEdit *dateBox(const QString &name) const;

protected:
    bool buildConditions(SqlWhere &where) override;
    void firstShow() override;
    /// Closing frees the two choosers: the next use fills them anew, unticked.
    void hideEvent(QHideEvent *event) override;

private:
    QList<MemberQueryRow> m_rows;
    QString m_category; ///< the chosen category's code
    QHash<QString, QWidget *> m_boxes;
    QPointer<Tsp_find_djlx_select_frm> m_kinds;
    QPointer<Tsp_find_cz_select_frm> m_operations;
};

/// One read-only box of a card: object name, label, field, number kind
/// ("" text, "common", "je", "time").
struct MemberCardBox {
    const char *name, *label, *field, *kind;
};

class MemberCard : public RecordEditDialog {
    Q_OBJECT
public:
    MemberCard(const QString &caption, const QString &helpTopic, const QList<MemberCardBox> &boxes, QWidget *parent);

protected:
    void loadRecord() override;
    void startNew(bool) override {}
    bool saveAdd() override { return false; }
    bool saveUpdate() override { return false; }
    void focusFirst() override {}
    void modeShown() override;

private:
    QList<MemberCardBox> m_boxes;
    QList<QLineEdit *> m_edits;
    QList<QLabel *> m_labels;
};

} // namespace qv

class Tsp_jfglfind_frm : public qv::MemberQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_jfglfind_frm(QWidget *parent = nullptr);
};
class Tsp_khyeglfind_frm : public qv::MemberQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_khyeglfind_frm(QWidget *parent = nullptr);
};
class Tsp_jftzfind_frm : public qv::MemberQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_jftzfind_frm(QWidget *parent = nullptr);
};
class Tsp_khczfind_frm : public qv::MemberQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_khczfind_frm(QWidget *parent = nullptr);
};
class Tsp_jflslsfind_frm : public qv::MemberQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_jflslsfind_frm(QWidget *parent = nullptr);
};
class Tsp_khczyxflslsbfind_frm : public qv::MemberQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_khczyxflslsbfind_frm(QWidget *parent = nullptr);
};
class Tsp_jfgladd_frm : public qv::MemberCard {
    Q_OBJECT
public:
    explicit Tsp_jfgladd_frm(QWidget *parent = nullptr);
};
class Tsp_khyegladd_frm : public qv::MemberCard {
    Q_OBJECT
public:
    explicit Tsp_khyegladd_frm(QWidget *parent = nullptr);
};
