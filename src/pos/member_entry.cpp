/*
 * Builds one entry form for two kinds of member record and turns what is typed into a posted
 * journal row. The config picks tables, labels, mask and function, and its recharge flag decides
 * whether the date, bonus and currency boxes exist at all. Typing a number, picking a partner and
 * loading a record fill the same customer boxes and then read the account afresh. Saving reads the
 * customer again, rounds the amounts, posts and inserts in one transaction, and only then touches
 * the open dataset.
 */
#include "pos/member_entry.h"
#include "platform/ui/aqua_box.h"

#include "partners/sp_wldw.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/text_lengths.h"
#include "platform/ui/text_bound.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The name given here is also the key by which the constructor ties a box to a journal column in
// boundToColumns, so the two spellings must stay equal.
QLineEdit *box(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (readOnly)
        qv::aquaBox(e);
    return e;
}

} // namespace

// Lays the rows out from top to bottom. The boxes made only for a recharge stay null in the points
// dialog, so the other methods test the pointer or m_config.recharge before they use one.
MemberEntryDialog::MemberEntryDialog(const MemberEntryConfig &config, QWidget *parent)
    : RecordEditDialog(config.captions, parent), m_config(config)
{
    auto *lay = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto *customer = new QHBoxLayout;
    Edit20 = box(this, "Edit20");
    SpeedButton20 = toolButton(this, QStringLiteral("SpeedButton20"), QStringLiteral("▼"));
    SpeedButton20->setToolTip(QStringLiteral("选择"));
    customer->addWidget(Edit20, 1);
    customer->addWidget(SpeedButton20);
    form->addRow(QStringLiteral("客户编号"), customer);
    Edit21 = box(this, "Edit21", true);
    form->addRow(QStringLiteral("客户名称"), Edit21);
    Edit8 = box(this, "Edit8", true);
    form->addRow(config.accountLabel, Edit8);
    Edit4 = box(this, "Edit4", true);
    form->addRow(QStringLiteral("会员卡号"), Edit4);
    Edit5 = box(this, "Edit5", true);
    form->addRow(QStringLiteral("会员等级"), Edit5);
    if (config.recharge) {
        Edit6 = box(this, "Edit6", true);
        m_currencyLabel = new QLabel(QStringLiteral("交易币别"), this);
        form->addRow(m_currencyLabel, Edit6);
        DateTimePicker1 = new QDateEdit(this);
        DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
        DateTimePicker1->setCalendarPopup(true);
        DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
        form->addRow(QStringLiteral("充值日期"), DateTimePicker1);
    }
    Edit9 = box(this, "Edit9");
    form->addRow(config.amountLabel, Edit9);
    if (config.recharge) {
        Edit2 = box(this, "Edit2");
        form->addRow(QStringLiteral("赠送金额"), Edit2);
    }
    Edit1 = box(this, "Edit1");
    form->addRow(QStringLiteral("备注"), Edit1);
    lay->addLayout(form);
    lay->addWidget(buttonBar());
    // the typed customer number and the remark take at most the journal's lengths
    boundToColumns(this, config.journal, {{"Edit20", "wldwbh"}, {"Edit1", "bz"}});
    CheckBox34->hide();
    // editingFinished comes on Enter and again on loss of focus, so the lookup may run twice for
    // one number; it clears and refills the same boxes, so a repeat does no harm.
    connect(Edit20, &QLineEdit::editingFinished, this, &MemberEntryDialog::Edit20Exit);
    connect(SpeedButton20, &QToolButton::clicked, this, &MemberEntryDialog::SpeedButton20Click);
    watchInputs();
    // Enter in the recharge date only ends the date's typing; it saves nothing
    if (DateTimePicker1) {
        // This has to follow watchInputs(), as removing a filter that is not yet installed does
        // nothing. The inner widgets are unhooked too, because the keys typed in a date edit reach
        // its inner line edit first.
        DateTimePicker1->removeEventFilter(this);
        for (QWidget *part : DateTimePicker1->findChildren<QWidget *>())
            part->removeEventFilter(this);
    }
}

// The kind "je" takes cur_sz.je and any other text falls to cur_sz.common. The account, the amount
// and the bonus share this mask, so they agree in their decimals.
QString MemberEntryDialog::mask() const
{
    return m_config.accountKind == QLatin1String("je") ? cur_sz.je : cur_sz.common;
}

// Looks the account up by the number now in Edit20, so callers fill that box first. A missing row
// or a null value leaves Edit8 empty, which keeps "no account" apart from an account of zero.
void MemberEntryDialog::showAccount()
{
    Edit8->clear();
    if (Edit20->text().isEmpty())
        return;
    // Table and column names cannot be bound as parameters, so they are put into the text from the
    // config, where the two constructors at the end give them as fixed strings; the typed number
    // is bound.
    const QVariant v = scalar(conn(),
                              QStringLiteral("select %1 from %2 where wldwbh = :b limit 1")
                                  .arg(m_config.accountColumn, m_config.accountTable),
                              {{"b", Edit20->text()}});
    if (v.isValid() && !v.isNull())
        Edit8->setText(formatFloat(mask(), v.toDouble()));
}

// Leaves Edit20 alone, so Edit20Exit can clear the old customer and still read the new number.
// Edit6 is null in the points dialog, hence the test.
void MemberEntryDialog::clearCustomer()
{
    for (QLineEdit *e : {Edit21, Edit4, Edit5, Edit8, Edit6})
        if (e)
            e->clear();
}

// Works only while adding: in the other modes the boxes show the name, card and level saved in the
// journal row, and a lookup would replace them with the partner's present ones. An unknown number
// gets no message here, just empty boxes; saveAdd refuses it later.
void MemberEntryDialog::Edit20Exit()
{
    if (lx != QLatin1String("add"))
        return;
    clearCustomer();
    if (Edit20->text().isEmpty())
        return;
    QSqlQuery q = qv::exec(
        conn(), QStringLiteral("select wldwbh, wldwmc, hykh, hydj, bbmc from sp_wldwb where wldwbh = :b limit 1"),
        {{"b", Edit20->text()}});
    if (!q.next())
        return;
    // The number as stored replaces the typed one, so the account lookup below uses the partner
    // table's own value.
    Edit20->setText(q.value(0).toString());
    Edit21->setText(q.value(1).toString());
    Edit4->setText(q.value(2).toString());
    Edit5->setText(q.value(3).toString());
    if (Edit6)
        Edit6->setText(q.value(4).toString());
    showAccount();
}

void MemberEntryDialog::SpeedButton20Click()
{
    try { // whatever fails here is dropped: the boxes keep what they had
        const auto partner = qv::pick(sp_wldwselect_frm, this);
        if (!partner)
            return;
        Edit20->setText(partner->wldwbh);
        Edit21->setText(partner->wldwmc);
        Edit4->setText(partner->hykh);
        Edit5->setText(partner->hydj);
        if (Edit6)
            Edit6->setText(partner->bbmc);
        // setText does not emit editingFinished, so filling Edit20 does not start Edit20Exit and
        // the account has to be read here. A cancelled pick has already returned, without moving
        // the focus.
        showAccount();
    } catch (const std::exception &) {
        ensureConnected(kConnAccountSet);
    }
    Edit9->setFocus();
}

// Needs ADOQuery_gd_temp set and standing on a row, since it is dereferenced untested. Name, card
// and level come from the row as it was saved, not from the partner table.
void MemberEntryDialog::loadRecord()
{
    const Dataset &ds = *ADOQuery_gd_temp;
    Edit20->setText(ds.str(QStringLiteral("wldwbh")));
    Edit21->setText(ds.str(QStringLiteral("wldwmc")));
    Edit4->setText(ds.str(QStringLiteral("hykh")));
    Edit5->setText(ds.str(QStringLiteral("hydj")));
    Edit1->setText(ds.str(QStringLiteral("bz")));
    Edit9->setText(formatFloat(mask(), ds.num(m_config.amountColumn)));
    // The flag stands in for the null tests: the three widgets used here are created under the
    // same condition in the constructor.
    if (m_config.recharge) {
        Edit6->setText(ds.str(QStringLiteral("bbmc")));
        Edit2->setText(formatFloat(mask(), ds.num(QStringLiteral("zs"))));
        DateTimePicker1->setDate(ds.value(QStringLiteral("kdrq")).toDateTime().date());
    }
    showAccount();
}

// The customer is cleared in either case. With keep set, the amount, remark, bonus and date stay,
// so the same recharge can be entered for the next customer by typing only the number.
void MemberEntryDialog::startNew(bool keep)
{
    Edit20->clear();
    clearCustomer();
    if (keep)
        return;
    Edit9->clear();
    Edit1->clear();
    if (Edit2)
        Edit2->clear();
    // This default is the workstation's date; the operation time czrq is taken from the server
    // when saving.
    if (DateTimePicker1)
        DateTimePicker1->setDate(QDate::currentDate());
}

// Testing the label covers Edit6 as well, since both are made together. Hiding them does not stop
// the currency from being filled in and saved with the row.
void MemberEntryDialog::modeShown()
{
    if (m_currencyLabel) {
        m_currencyLabel->setVisible(cur_sz.bbmc == 1);
        Edit6->setVisible(cur_sz.bbmc == 1);
    }
    Edit9->setFocus();
}

void MemberEntryDialog::focusFirst()
{
    Edit20->setFocus();
}

// Returns false whatever happens, so a check in saveAdd can show its text, put the cursor in the
// faulty box and leave in one statement.
bool MemberEntryDialog::refuse(const QString &text, QLineEdit *box)
{
    showInfo(text, this);
    box->setFocus();
    return false;
}

// Reads the customer again instead of relying on the boxes, because the partner may have been
// changed or disabled since the lookup. Nothing is written before the checks pass, though the
// boxes may already show rounded numbers. It returns true only after the commit.
bool MemberEntryDialog::saveAdd()
{
    if (Edit20->text().isEmpty())
        return refuse(QStringLiteral("客户编号不能为空!"), Edit20);
    QSqlDatabase db = conn();
    {
        QSqlQuery q = qv::exec(
            db, QStringLiteral("select wldwbh, wldwmc, hykh, hydj, bbmc, ty from sp_wldwb where wldwbh = :b limit 1"),
            {{"b", Edit20->text()}});
        if (!q.next())
            return refuse(QStringLiteral("往来单位信息中没有这个客户编号!"), Edit20);
        // Edit20Exit does not read ty, so a disabled customer fills the boxes normally and is
        // first refused here.
        if (q.value(5).toString() == QLatin1String("Y"))
            return refuse(QStringLiteral("这个客户编号已经被停用,不能再用!"), Edit20);
        Edit20->setText(q.value(0).toString());
        Edit21->setText(q.value(1).toString());
        Edit4->setText(q.value(2).toString());
        Edit5->setText(q.value(3).toString());
        if (Edit6)
            Edit6->setText(q.value(4).toString());
    }
    const QString m = mask();
    if (Edit9->text().trimmed().isEmpty())
        return refuse(m_config.amountLabel + QStringLiteral("不能为空!"), Edit9);
    bool ok = false;
    // Rounding comes before any use, so box, posting and journal hold one value: under a mask of
    // two decimals 12.346 becomes 12.35 in all three.
    const double amount = roundByMask(parseNumber(Edit9->text(), &ok), m);
    if (!ok)
        return refuse(QStringLiteral("您输入的不是小数类型的") + m_config.amountLabel + QLatin1Char('!'), Edit9);
    Edit9->setText(formatFloat(m, amount));
    double bonus = 0;
    if (Edit2) {
        // An empty bonus counts as 0, while an empty amount was refused above.
        if (Edit2->text().trimmed().isEmpty())
            Edit2->setText(QStringLiteral("0"));
        bonus = roundByMask(parseNumber(Edit2->text(), &ok), m);
        if (!ok)
            return refuse(QStringLiteral("您输入的不是小数类型的赠送金额!"), Edit2);
        Edit2->setText(formatFloat(m, bonus));
    }

    // The keys are both the placeholders of the insert and the field names of the journal, so one
    // map serves the statement and, later, the dataset row.
    QVariantMap row{{"wldwbh", Edit20->text()}, {"wldwmc", Edit21->text()}, {"hykh", Edit4->text()},
                    {"hydj", Edit5->text()},    {"bz", Edit1->text()},      {"czybh", cur_user.czybh},
                    {"czyxm", cur_user.czyxm}};
    try {
        Transaction tx(db);
        const QDateTime now = serverNow(db);
        // Going through text cuts the time to whole seconds, so czrq equals the stamp passed to
        // the function: 10:15:30.750 becomes 10:15:30 in both.
        const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        row.insert(QStringLiteral("czrq"), QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        QString insert;
        if (m_config.recharge) {
            // The function gets the sum and the journal keeps the parts: an amount of 100 with a
            // bonus of 20 posts 120 and stores cz 100, zs 20, hj 120. The second rounding removes
            // the binary tail that adding doubles can leave.
            const double total = roundByMask(amount + bonus, m);
            const QDate day = DateTimePicker1->date();
            callPosting(db, m_config.function,
                        {Edit20->text(), decimalText(total, m), day.toString(QStringLiteral("yyyy-MM-dd")), stamp});
            row.insert(QStringLiteral("bbmc"), Edit6->text());
            row.insert(QStringLiteral("kdrq"), day.startOfDay());
            // Amounts travel as text and are cast to numeric in the statement, so no binary double
            // reaches the columns.
            row.insert(QStringLiteral("cz"), decimalText(amount, m));
            row.insert(QStringLiteral("zs"), decimalText(bonus, m));
            row.insert(QStringLiteral("hj"), decimalText(total, m));
            insert =
                QStringLiteral("insert into sp_wldw_hyczjlb (wldwbh, wldwmc, hykh, hydj, bbmc, kdrq, cz, zs, hj, bz, "
                               "czybh, czyxm, czrq) values (:wldwbh, :wldwmc, :hykh, :hydj, :bbmc, :kdrq, "
                               "cast(:cz as numeric), cast(:zs as numeric), cast(:hj as numeric), :bz, :czybh, :czyxm, "
                               ":czrq) returning id");
        } else {
            callPosting(db, m_config.function, {Edit20->text(), decimalText(amount, m), stamp});
            row.insert(QStringLiteral("jftz"), decimalText(amount, m));
            insert =
                QStringLiteral("insert into sp_wldw_jftzb (wldwbh, wldwmc, hykh, hydj, jftz, bz, czybh, czyxm, czrq) "
                               "values (:wldwbh, :wldwmc, :hykh, :hydj, cast(:jftz as numeric), :bz, :czybh, :czyxm, "
                               ":czrq) returning id");
        }
        QSqlQuery inserted = qv::exec(db, insert, row);
        inserted.next();
        // The id is known only from "returning id", after the insert has run; the dataset row
        // below needs it.
        row.insert(QStringLiteral("id"), inserted.value(0));
        tx.commit();
    } catch (const ProcError &e) {
        showInfo(e.text, this);
        return false;
    } catch (const std::exception &e) {
        showInfo(saveFailureText(e, QStringLiteral("保存数据时出现错误!")), this);
        return false;
    }
    // the journal shows the new row first, as its newest
    if (ADOQuery_gd_temp && ADOQuery_gd_temp->isOpen()) {
        Dataset &ds = *ADOQuery_gd_temp;
        // Turns the text made for the casts back into numbers, because the journal lists declare
        // these fields as Float. A points row has only jftz, a recharge the other three.
        for (const char *number : {"jftz", "cz", "zs", "hj"})
            if (row.contains(QString::fromLatin1(number)))
                row[QString::fromLatin1(number)] = row.value(QString::fromLatin1(number)).toString().toDouble();
        if (!ds.isEmpty())
            ds.first();
        ds.insert();
        ds.setStoredRow(row);
        ds.commitUpdates();
    }
    return true;
}

} // namespace qv

// The config is filled by position in the order of MemberEntryConfig; since nearly all its fields
// are strings, a field moved there would shift these values without a compile error. The closing
// false leaves out date, bonus and currency.
Tsp_jftzadd_frm::Tsp_jftzadd_frm(QWidget *parent)
    : MemberEntryDialog({{QStringLiteral("添加客户积分调整"), QString(), QStringLiteral("查看客户积分调整"),
                          QStringLiteral("销售管理\\客户积分\\客户积分调整")},
                         QStringLiteral("sp_wldw_jftzb"),
                         QStringLiteral("jftz"),
                         QStringLiteral("sp_wldw_jfb"),
                         QStringLiteral("kyjf"),
                         QStringLiteral("目前积分"),
                         QStringLiteral("common"),
                         QStringLiteral("jftz"),
                         QStringLiteral("积分调整"),
                         false},
                        parent)
{
    setObjectName(QStringLiteral("sp_jftzadd_frm"));
}

// Here the amount column cz holds the paid sum without the bonus, while the account hysyje is
// shown under the "je" mask.
Tsp_khczadd_frm::Tsp_khczadd_frm(QWidget *parent)
    : MemberEntryDialog({{QStringLiteral("添加客户充值"), QString(), QStringLiteral("查看客户充值"),
                          QStringLiteral("销售管理\\客户充值\\客户充值管理")},
                         QStringLiteral("sp_wldw_hyczjlb"),
                         QStringLiteral("khcz"),
                         QStringLiteral("sp_wldw_hysyjeb"),
                         QStringLiteral("hysyje"),
                         QStringLiteral("目前客户余额"),
                         QStringLiteral("je"),
                         QStringLiteral("cz"),
                         QStringLiteral("充值金额"),
                         true},
                        parent)
{
    setObjectName(QStringLiteral("sp_khczadd_frm"));
}
