/*
 * Turns lists of row and box descriptions into the query dialogs and read-only cards of the member
 * windows. The helper functions near the end supply shared rows, the concrete constructors
 * complete them, and the two generic classes lay out the widgets and remember them. A dialog finds
 * its boxes again by object name when it turns their contents into SQL conditions, so a name may
 * occur once per dialog. A card instead pairs descriptions, edits and labels by index and fills
 * them from the global dataset ADOQuery_gd_temp.
 */
#include "pos/member_queries.h"

#include "partners/sp_wldw.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/ui/box_width.h"
#include "registers/sp_find_select.h"
#include "registers/sp_wldwfl.h"
#include "shell/checked_date_edit.h"
#include "shell/cur_sz.h"
#include "shell/name_list_condition.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"
#include "shell/sp_grid_public.h"
#include "shell/sql_where.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Every kind other than "je" gets the common mask, an empty or misspelt one included, so a new
// kind needs its own case here.
QString maskOf(const QString &kind)
{
    return kind == QLatin1String("je") ? cur_sz.je : cur_sz.common;
}

} // namespace

// --- query dialog -----------------------------------------------------------------------

MemberQueryDialog::MemberQueryDialog(const QString &name, const QString &table, const QList<MemberQueryRow> &rows,
                                     QWidget *parent)
    : RegisterQueryDialog(table, parent), m_rows(rows)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("查询"));
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int line = 0;
    // Enters the new edit in m_boxes, where box() and buildConditions look it up; a repeated name
    // would replace the earlier entry and leave that box unread.
    auto edit = [this](const QString &n) {
        auto *e = new QLineEdit(this);
        e->setObjectName(n);
        m_boxes.insert(n, e);
        return e;
    };
    // Each row takes one grid line: the label in column 0, the box in 1, a button or the 到 label
    // in 2 and a second box in 3. Depending on the kind, names(1) is therefore a button or a
    // second box.
    for (const MemberQueryRow &r : std::as_const(m_rows)) {
        grid->addWidget(new QLabel(r.label, this), line, 0);
        switch (r.kind) {
        case MemberQueryRow::Partner:
        case MemberQueryRow::Category: {
            auto *e = edit(r.names.value(0));
            auto *b = toolButton(this, r.names.value(1), QStringLiteral("▼"));
            grid->addWidget(e, line, 1);
            grid->addWidget(b, line, 2);
            if (r.kind == MemberQueryRow::Partner) {
                // The box stays editable, so a number may be typed as well as picked; a pick that
                // returns nothing leaves the text alone.
                connect(b, &QToolButton::clicked, this, [this, e] {
                    if (const auto picked = qv::pick(sp_wldwselect_frm, pickers()))
                        e->setText(picked->wldwbh);
                });
            } else {
                // The box shows the category's name while the condition needs its code, so typing
                // is blocked: typed text would no longer agree with m_category.
                e->setReadOnly(true);
                connect(b, &QToolButton::clicked, this, [this, e] {
                    if (const auto picked = qv::pick(sp_wldwflselect_frm, pickers())) {
                        m_category = picked->flbh;
                        e->setText(picked->flmc);
                    }
                });
            }
            break;
        }
        case MemberQueryRow::Contains:
            grid->addWidget(edit(r.names.value(0)), line, 1);
            break;
        case MemberQueryRow::Level: {
            auto *c = new QComboBox(this);
            c->setObjectName(r.names.value(0));
            m_boxes.insert(r.names.value(0), c);
            c->setEditable(true);
            // The blank entry comes first, so the box starts without a level and the user can go
            // back to none.
            c->addItem(QString());
            // The box is editable, so a level can still be typed when this query fails. The error
            // must not leave the constructor, or the dialog could not be built at all.
            try {
                QSqlQuery q = qv::exec(conn(), QStringLiteral("select hydj from sp_hydjb order by hydj"));
                while (q.next())
                    c->addItem(q.value(0).toString());
            } catch (const std::exception &) {
                // the list stays empty
            }
            grid->addWidget(c, line, 1);
            break;
        }
        case MemberQueryRow::Kinds:
        case MemberQueryRow::Operations: {
            auto *c = new QComboBox(this);
            c->setObjectName(r.names.value(0));
            m_boxes.insert(r.names.value(0), c);
            c->setEditable(true);
            c->addItems(r.items);
            // Adding entries to an empty combo box selects the first one, which buildConditions
            // would read as a filter nobody chose; index and text are therefore both cleared.
            c->setCurrentIndex(-1);
            c->setEditText(QString());
            const bool kinds = r.kind == MemberQueryRow::Kinds;
            auto *b = toolButton(this, r.names.value(1), kinds ? QStringLiteral("多类型") : QStringLiteral("多操作"));
            grid->addWidget(c, line, 1);
            grid->addWidget(b, line, 2);
            // each chooser is made on first use over the box's entries and
            // freed with the pickers when the dialog closes
            connect(b, &QToolButton::clicked, this, [this, c, kinds] {
                // The two kinds have separate chooser members, so a dialog can hold one row of
                // each. A second row of the same kind would reuse the first row's chooser with
                // that row's entries.
                if (kinds) {
                    if (!m_kinds) {
                        m_kinds = new Tsp_find_djlx_select_frm(comboItems(c), this);
                        // The lambda keeps its own QPointer, which is null once hideEvent has
                        // deleted the chooser, so a later release does not delete it twice.
                        pickers().add(&m_kinds, [chooser = m_kinds] { delete chooser.data(); });
                    }
                    // The chosen names go into the box as text, so picked and typed lists pass
                    // through the same check in buildConditions.
                    if (const auto names = qv::pickWith(m_kinds.data()))
                        c->setEditText(*names);
                } else {
                    if (!m_operations) {
                        m_operations = new Tsp_find_cz_select_frm(comboItems(c), this);
                        pickers().add(&m_operations, [chooser = m_operations] { delete chooser.data(); });
                    }
                    if (const auto names = qv::pickWith(m_operations.data()))
                        c->setEditText(*names);
                }
            });
            break;
        }
        case MemberQueryRow::Range:
        case MemberQueryRow::Discount:
            grid->addWidget(edit(r.names.value(0)), line, 1);
            grid->addWidget(new QLabel(QStringLiteral("到"), this), line, 2);
            grid->addWidget(edit(r.names.value(1)), line, 3);
            break;
        case MemberQueryRow::Dates:
            // i = 0 gives column 1 and i = 1 column 3, leaving column 2 for the 到 label.
            for (int i = 0; i < 2; ++i) {
                auto *d = new CheckedDateEdit(r.names.value(i), this);
                m_boxes.insert(r.names.value(i), d);
                grid->addWidget(d, line, 1 + 2 * i);
            }
            grid->addWidget(new QLabel(QStringLiteral("到"), this), line, 2);
            break;
        }
        ++line;
    }
    lay->addLayout(grid);
    lay->addWidget(buttonBar());
    watchInputs();
    // the card only ever shows: Esc in any box closes it, read-only as it is
    keepLookModeKeys(this, {Qt::Key_Escape});
}

QWidget *MemberQueryDialog::box(const QString &name) const
{
    return m_boxes.value(name);
}

// The cast is unchecked: the name must belong to a Dates row, whose boxes are made as
// CheckedDateEdit. An unknown name gives null.
CheckedDateEdit *MemberQueryDialog::dateBox(const QString &name) const
{
    return static_cast<CheckedDateEdit *>(m_boxes.value(name));
}

// Presets every date row to the current month, also the unticked ones, so that ticking a box
// offers a usable day. On 15 February of a leap year, first is 1 February, and a month later less
// one day is 29 February.
void MemberQueryDialog::firstShow()
{
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    m_category.clear();
    for (const MemberQueryRow &r : std::as_const(m_rows))
        if (r.kind == MemberQueryRow::Dates)
            for (int i = 0; i < 2; ++i)
                if (CheckedDateEdit *d = dateBox(r.names.value(i))) {
                    d->setDate(i == 0 ? first : first.addMonths(1).addDays(-1));
                    d->setChecked(r.ticked);
                }
}

void MemberQueryDialog::hideEvent(QHideEvent *event)
{
    RegisterQueryDialog::hideEvent(event);
    if (event->spontaneous()) // minimised with the main window, not closed
        return;
    // The delete turns the QPointers null, which is what makes the click handler build a new
    // chooser next time. A chooser that was never opened is null already, and deleting null does
    // nothing.
    delete m_kinds.data();
    delete m_operations.data();
}

// Works in two passes: the number boxes are checked first, then all rows become conditions in
// their declared order. False means that a message was shown and the refused box has the focus;
// where may by then hold conditions of earlier rows, because name lists are checked only in the
// second pass.
bool MemberQueryDialog::buildConditions(SqlWhere &where)
{
    // the number boxes first: each filled one must be a number, the amount or
    // points bounds rewritten in their format; they are checked before the discount
    QHash<QString, QVariant> bounds;
    QList<MemberQueryRow> numberRows;
    for (const MemberQueryRow &r : std::as_const(m_rows))
        if (r.kind == MemberQueryRow::Range)
            numberRows << r;
    for (const MemberQueryRow &r : std::as_const(m_rows))
        if (r.kind == MemberQueryRow::Discount)
            numberRows << r;
    for (const MemberQueryRow &r : std::as_const(numberRows)) {
        for (const QString &n : r.names) {
            auto *e = qobject_cast<QLineEdit *>(box(n));
            // A blank box gets no entry in bounds, so the second pass hands where.range an invalid
            // QVariant for that side.
            if (!e || e->text().trimmed().isEmpty())
                continue;
            bool ok = false;
            // the discount bounds are used as typed; the others in their format
            const bool discount = r.kind == MemberQueryRow::Discount;
            // A discount typed as 0.855 stays 0.855 whatever decimals the common mask allows,
            // while other numbers are rounded by their row's mask. The result means nothing until
            // ok has been tested below.
            const double typed = parseNumber(e->text(), &ok);
            const double v = discount ? typed : roundByMask(typed, maskOf(r.mask));
            QString refusal;
            // The parse is tested first because v is meaningless after a failure. Both ends of the
            // discount are allowed: 0 and 1 pass, -0.1 and 1.01 are refused.
            if (!ok)
                refusal = QStringLiteral("您输入的不是小数类型的") + r.label + QLatin1Char('!');
            else if (r.kind == MemberQueryRow::Discount && v < 0)
                refusal = QStringLiteral("折扣(0到1)不能小于零!");
            else if (r.kind == MemberQueryRow::Discount && v > 1)
                refusal = QStringLiteral("折扣(0到1)不能大于1!");
            if (!refusal.isEmpty()) {
                showInfo(refusal, this);
                e->setFocus();
                return false;
            }
            // Shows the user the rounded bound that will be queried. Boxes handled before a later
            // refusal keep their rewritten text.
            if (!discount)
                e->setText(formatFloat(maskOf(r.mask), v));
            bounds.insert(n, v);
        }
    }
    for (const MemberQueryRow &r : std::as_const(m_rows)) {
        const QString first = r.names.value(0);
        switch (r.kind) {
        case MemberQueryRow::Partner:
            where.equals(r.column, qobject_cast<QLineEdit *>(box(first))->text());
            break;
        case MemberQueryRow::Contains:
            where.contains(r.column, qobject_cast<QLineEdit *>(box(first))->text());
            break;
        case MemberQueryRow::Category:
            // The visible name decides whether the filter applies, since m_category can still hold
            // an earlier pick; the code supplies the value. Matching by prefix takes in the lower
            // categories, as 01 also matches 0102.
            if (!qobject_cast<QLineEdit *>(box(first))->text().isEmpty())
                where.startsWith(r.column, m_category);
            break;
        case MemberQueryRow::Level:
            where.equals(r.column, qobject_cast<QComboBox *>(box(first))->currentText());
            break;
        case MemberQueryRow::Kinds:
        case MemberQueryRow::Operations:
            // The text is free, so a typed list can be malformed. The query is then refused
            // instead of running without this condition and returning too much.
            if (!nameListCondition(where, r.column, qobject_cast<QComboBox *>(box(first))->currentText())) {
                showInfo(r.kind == MemberQueryRow::Kinds ? QStringLiteral("单据类型不规范!")
                                                         : QStringLiteral("操作不规范!"),
                         this);
                qobject_cast<QComboBox *>(box(first))->setFocus();
                return false;
            }
            break;
        // Reads the numbers accepted by the first pass instead of parsing again, so the condition
        // and the rewritten boxes agree.
        case MemberQueryRow::Range:
        case MemberQueryRow::Discount:
            where.range(r.column, bounds.value(first), bounds.value(r.names.value(1)));
            break;
        case MemberQueryRow::Dates: {
            // The two ticks are independent: the first alone gives everything from its day on, the
            // second alone everything through its day, and with neither the row adds no condition.
            CheckedDateEdit *from = dateBox(first);
            CheckedDateEdit *to = dateBox(r.names.value(1));
            if (from->isChecked())
                where.fromDay(r.column, from->date());
            if (to->isChecked())
                where.throughDay(r.column, to->date());
            break;
        }
        }
    }
    return true;
}

// --- view card ---------------------------------------------------------------------------

MemberCard::MemberCard(const QString &caption, const QString &helpTopic, const QList<MemberCardBox> &boxes,
                       QWidget *parent)
    : RecordEditDialog({caption, caption, caption, helpTopic}, parent), m_boxes(boxes)
{
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int i = 0;
    // Two boxes share a grid row, each taking a label and an edit column. The fifth box, i = 4,
    // lies in row 2, columns 0 and 1; the sixth in row 2, columns 2 and 3.
    for (const MemberCardBox &b : std::as_const(m_boxes)) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(b.name));
        e->setReadOnly(true);
        // a date with its time shows whole, from its first digit
        if (QByteArrayView(b.kind) == "time")
            setTypicalContent(e, kTypicalDateTime);
        auto *label = new QLabel(QString::fromUtf8(b.label), this);
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(e, i / 2, (i % 2) * 2 + 1);
        // Both lists must grow in step with m_boxes, because loadRecord and modeShown use one
        // index for all three.
        m_edits << e;
        m_labels << label;
        ++i;
    }
    lay->addLayout(grid);
    lay->addWidget(buttonBar());
    watchInputs();
    // the card only ever shows: Esc in any box closes it, read-only as it is
    keepLookModeKeys(this, {Qt::Key_Escape});
}

// Reads through a global pointer, which must already refer to the list's dataset when the card is
// filled.
void MemberCard::loadRecord()
{
    const Dataset &ds = *ADOQuery_gd_temp;
    for (int i = 0; i < m_boxes.size(); ++i) {
        const MemberCardBox &b = m_boxes[i];
        const QVariant v = ds.value(QString::fromLatin1(b.field));
        const QString kind = QString::fromLatin1(b.kind);
        // A null or invalid value leaves the box blank and not a formatted 0, so missing data can
        // be told from a true zero. Every non-empty kind except "time" is taken as a number and
        // formatted by maskOf.
        QString text;
        if (v.isNull() || !v.isValid())
            text.clear();
        else if (kind == QLatin1String("time"))
            text = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        else if (!kind.isEmpty())
            text = formatFloat(maskOf(kind), v.toDouble());
        else
            text = v.toString();
        m_edits[i]->setText(text);
    }
}

void MemberCard::modeShown()
{
    // the currency box and its label follow the currency switch
    for (int i = 0; i < m_boxes.size(); ++i)
        if (QLatin1String(m_boxes[i].field) == QLatin1String("bbmc")) {
            // Visibility is set both ways at each call, so a card built earlier follows a changed
            // switch. The edit and its label must be switched together, or one would stand alone
            // in the grid.
            m_edits[i]->setVisible(cur_sz.bbmc == 1);
            m_labels[i]->setVisible(cur_sz.bbmc == 1);
        }
    if (!m_edits.isEmpty())
        m_edits.first()->setFocus();
}

} // namespace qv

// --- the declarations ----------------------------------------------------------------------

namespace {

using R = qv::MemberQueryRow;

/// The partner rows every account list's dialog starts with.
QList<R> accountRows()
{
    // The columns carry the alias a, and the ranges added by the account constructors carry b, so
    // the query they join must use the same aliases. The order here is the order on screen.
    return {{R::Partner, "a.wldwbh", "客户编号", {"Edit50", "SpeedButton3"}},
            {R::Contains, "a.wldwmc", "客户名称%", {"Edit51"}},
            {R::Category, "a.flbh", "分类名称", {"Edit3", "SpeedButton15"}},
            {R::Contains, "a.dz", "地址%", {"Edit52"}},
            {R::Contains, "a.dh", "座机%", {"Edit53"}},
            {R::Contains, "a.cz", "传真%", {"Edit54"}},
            {R::Contains, "a.yb", "邮编%", {"Edit55"}},
            {R::Contains, "a.shouji", "手机%", {"Edit88"}},
            {R::Contains, "a.wangwang", "旺旺%", {"Edit89"}},
            {R::Contains, "a.E_mail", "E_mail%", {"Edit90"}},
            {R::Contains, "a.hykh", "会员卡号%", {"Edit94"}},
            {R::Level, "a.hydj", "会员等级", {"ComboBox94"}},
            {R::Discount, "a.zk", "折扣(0到1)", {"Edit95", "Edit96"}}};
}

/// The partner boxes every account card starts with.
QList<qv::MemberCardBox> partnerCardBoxes()
{
    // The third string is the dataset field, the fourth the kind that loadRecord formats by.
    // MemberCardBox keeps bare pointers, so its strings must outlive the card, as literals do.
    return {{"Edit50", "客户编号", "wldwbh", ""},
            {"Edit51", "客户名称", "wldwmc", ""},
            {"Edit3", "分类名称", "flmc", ""},
            {"Edit55", "邮编", "yb", ""},
            {"Edit52", "地址", "dz", ""},
            {"Edit53", "座机", "dh", ""},
            {"Edit88", "手机", "shouji", ""},
            {"Edit54", "传真", "cz", ""},
            {"Edit77", "会员卡号", "hykh", ""},
            {"Edit79", "会员等级", "hydj", ""},
            {"Edit78", "折扣(0到1)", "zk", "common"},
            {"Edit89", "旺旺", "wangwang", ""},
            {"Edit90", "E_mail", "E_mail", ""}};
}

/// The rows of a journal's dialog: customer, name, card, level.
QList<R> journalRows()
{
    // These columns have no alias, unlike those of the accounts and histories, so each name must
    // be unambiguous in the journal's query.
    return {{R::Partner, "wldwbh", "客户编号", {"Edit50", "SpeedButton3"}},
            {R::Contains, "wldwmc", "客户名称%", {"Edit51"}},
            {R::Contains, "hykh", "会员卡号%", {"Edit94"}},
            {R::Level, "hydj", "会员等级", {"ComboBox94"}}};
}

/// The rows of a history's dialog over the kinds `kinds`.
QList<R> historyRows(const QStringList &kinds)
{
    // The customer number is tested on b, but name, card and level on a, so the query must supply
    // both. The empty braces before true fill items and mask, which a Dates row does not read.
    // That tick limits a first query to this month's operations; the document dates are preset but
    // unticked.
    return {{R::Partner, "b.wldwbh", "客户编号", {"Edit50", "SpeedButton5"}},
            {R::Contains, "a.wldwmc", "客户名称%", {"Edit51"}},
            {R::Contains, "a.hykh", "会员卡号%", {"Edit94"}},
            {R::Level, "a.hydj", "会员等级", {"ComboBox94"}},
            {R::Kinds, "b.djlx", "单据类型", {"ComboBox1", "SpeedButton3"}, kinds},
            {R::Operations, "b.cz", "操作", {"ComboBox2", "SpeedButton4"}, {"审核", "反审", "作废"}},
            {R::Dates, "b.czrq", "操作日期", {"DateTimePicker1", "DateTimePicker2"}, {}, {}, true},
            {R::Dates, "b.kdrq", "单据日期", {"DateTimePicker3", "DateTimePicker4"}}};
}

} // namespace

// The points range names no mask and so keeps the default "common".
Tsp_jfglfind_frm::Tsp_jfglfind_frm(QWidget *parent)
    : MemberQueryDialog(QStringLiteral("sp_jfglfind_frm"), QStringLiteral("sp_wldwb"),
                        accountRows() << R{R::Range, "b.kyjf", "可用积分", {"Edit44", "Edit45"}}, parent)
{}

// The empty braces stand for items, so that "je" reaches mask and the balance bounds are rounded
// by cur_sz.je.
Tsp_khyeglfind_frm::Tsp_khyeglfind_frm(QWidget *parent)
    : MemberQueryDialog(QStringLiteral("sp_khyeglfind_frm"), QStringLiteral("sp_wldwb"),
                        accountRows() << R{R::Range, "b.hysyje", "客户余额", {"Edit44", "Edit45"}, {}, "je"}, parent)
{
    // This dialog and the recharge dialog replace the inherited failure setting; the other four
    // keep it.
    queryFailure = qv::OnFailure::errorDisplay();
}

// The date row is not ticked, so the dialog opens with this month filled in but no date condition.
Tsp_jftzfind_frm::Tsp_jftzfind_frm(QWidget *parent)
    : MemberQueryDialog(QStringLiteral("sp_jftzfind_frm"), QStringLiteral("sp_wldw_jftzb"),
                        journalRows() << R{R::Range, "jftz", "积分调整", {"Edit44", "Edit45"}}
                                      << R{R::Contains, "bz", "备注%", {"Edit1"}}
                                      << R{R::Dates, "czrq", "操作日期", {"DateTimePicker1", "DateTimePicker2"}},
                        parent)
{}

Tsp_khczfind_frm::Tsp_khczfind_frm(QWidget *parent)
    : MemberQueryDialog(QStringLiteral("sp_khczfind_frm"), QStringLiteral("sp_wldw_hyczjlb"),
                        journalRows() << R{R::Range, "cz", "充值金额", {"Edit44", "Edit45"}, {}, "je"}
                                      << R{R::Contains, "bz", "备注%", {"Edit1"}}
                                      << R{R::Dates, "kdrq", "充值日期", {"DateTimePicker1", "DateTimePicker2"}}
                                      << R{R::Dates, "czrq", "操作日期", {"DateTimePicker5", "DateTimePicker6"}},
                        parent)
{
    queryFailure = qv::OnFailure::errorDisplay();
}

// The kinds fill the editable box and its chooser as suggestions; buildConditions does not compare
// typed text with them.
Tsp_jflslsfind_frm::Tsp_jflslsfind_frm(QWidget *parent)
    : MemberQueryDialog(QStringLiteral("sp_jflslsfind_frm"), QStringLiteral("sp_wldw_jflslsb"),
                        historyRows({"销售出货", "销售退货", "销售换货", "POS销售", "积分调整"}), parent)
{}

// Recharges come under two kinds, so finding all of them takes a list such as /POS会员充值/客户充值/.
Tsp_khczyxflslsbfind_frm::Tsp_khczyxflslsbfind_frm(QWidget *parent)
    : MemberQueryDialog(QStringLiteral("sp_khczyxflslsbfind_frm"), QStringLiteral("sp_wldw_hyczyxflsb"),
                        historyRows({"销售出货", "销售退货", "销售换货", "POS销售", "POS会员充值", "客户充值"}), parent)
{}

// The kinds in the last column pick the masks; the number of trades is formatted by the common
// mask like the points.
Tsp_jfgladd_frm::Tsp_jfgladd_frm(QWidget *parent)
    : MemberCard(QStringLiteral("查看客户积分"), QStringLiteral("销售管理\\客户积分\\客户积分管理"),
                 partnerCardBoxes() << qv::MemberCardBox{"Edit9", "可用积分", "kyjf", "common"}
                                    << qv::MemberCardBox{"Edit8", "已用积分", "yyjf", "common"}
                                    << qv::MemberCardBox{"Edit7", "交易次数", "jycs", "common"},
                 parent)
{
    setObjectName(QStringLiteral("sp_jfgladd_frm"));
}

// With eighteen boxes, bbmc has index 17 and takes the right half of the last grid row, so hiding
// it leaves no gap between the others. A box added after it would change that.
Tsp_khyegladd_frm::Tsp_khyegladd_frm(QWidget *parent)
    : MemberCard(QStringLiteral("查看客户余额"), QStringLiteral("销售管理\\客户充值\\客户余额管理"),
                 partnerCardBoxes() << qv::MemberCardBox{"Edit9", "客户余额", "hysyje", "je"}
                                    << qv::MemberCardBox{"Edit8", "累计充值金额", "hyljczje", "je"}
                                    << qv::MemberCardBox{"Edit7", "累计充值次数", "hyljczcs", "common"}
                                    << qv::MemberCardBox{"Edit2", "最近充值日期", "zjczrq", "time"}
                                    << qv::MemberCardBox{"Edit6", "交易币别", "bbmc", ""},
                 parent)
{
    setObjectName(QStringLiteral("sp_khyegladd_frm"));
}
