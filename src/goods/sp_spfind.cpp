/*
 * Collects search terms for goods and turns them into conditions on sp_spb. The constructor builds
 * and wires the inputs, firstShow presets them, and the picker buttons write chosen numbers into
 * their boxes. SpeedButton1Click runs the base class's search and shows a failure as a message,
 * while buildConditions supplies the conditions or returns false after a refusal. Customer and
 * supplier terms are tested with exists sub-queries on the link tables, so a goods with several
 * matching links is still found once.
 */
#include "goods/sp_spfind.h"

#include "goods/sp_sp_tssx_find.h"
#include "partners/sp_ry.h"
#include "partners/sp_wldw.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "registers/sp_fl.h"
#include "shell/pickers.h"
#include "shell/sql_where.h"
#include "shell/checked_date_edit.h"
#include "shell/query_helpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Goods linked to a matching customer resp. supplier; %1 link table, %2 its
// partner column, then the sub-conditions.
const QString kLinkCondition = QStringLiteral(
    "exists (select 1 from %1 a left join sp_wldwb b on a.%2 = b.wldwbh where a.spbh = sp_spb.spbh%3)");

} // namespace

Tsp_spfind_frm::Tsp_spfind_frm(QWidget *parent) : GoodsQueryDialog(QStringLiteral("sp_spb"), parent, 3, 4)
{
    setObjectName(QStringLiteral("sp_spfind_frm"));
    setWindowTitle(QStringLiteral("查询商品信息"));
    using namespace qv::goods;
    // The empty first entry lets a box stay without a choice between Y and N.
    const QStringList yesNo{QString(), QStringLiteral("Y"), QStringLiteral("N")};
    auto edit = [this](const char *name) { return newEdit(this, name); };
    auto combo = [this, &yesNo](const char *name, bool yn) { return newCombo(this, name, yn ? yesNo : QStringList()); };
    auto picker = [this](const char *name) { return qv::toolButton(this, QString::fromUtf8(name), QStringLiteral("▼")); };
    auto date = [this](const char *name) { return new qv::CheckedDateEdit(QString::fromUtf8(name), this); };
    Edit21 = edit("Edit21");
    Edit22 = edit("Edit22");
    Edit23 = edit("Edit23");
    // Typing is blocked, so the category comes from the picker behind SpeedButton4;
    // categoryCondition later reads this same box.
    Edit23->setReadOnly(true);
    SpeedButton4 = picker("SpeedButton4");
    // Created without entries; fillUnits loads the units at the end of the constructor.
    ComboBox22 = combo("ComboBox22", false);
    Edit32 = edit("Edit32");
    Edit1 = edit("Edit1");
    Edit24 = edit("Edit24");
    SpeedButton3 = picker("SpeedButton3");
    Edit25 = edit("Edit25");
    Edit26 = edit("Edit26");
    Edit27 = edit("Edit27");
    SpeedButton7 = picker("SpeedButton7");
    Edit28 = edit("Edit28");
    Edit29 = edit("Edit29");
    Edit95 = edit("Edit95");
    Edit96 = edit("Edit96");
    ComboBox1 = combo("ComboBox1", true);
    ComboBox2 = combo("ComboBox2", true);
    ComboBox27 = combo("ComboBox27", true);
    Edit30 = edit("Edit30");
    Edit31 = edit("Edit31");
    DateTimePicker17 = date("DateTimePicker17");
    DateTimePicker18 = date("DateTimePicker18");
    Edit40 = edit("Edit40");
    SpeedButton5 = picker("SpeedButton5");
    Edit41 = edit("Edit41");
    DateTimePicker19 = date("DateTimePicker19");
    DateTimePicker20 = date("DateTimePicker20");
    Edit42 = edit("Edit42");
    SpeedButton6 = picker("SpeedButton6");
    Edit43 = edit("Edit43");

    // Three labels with the same text are needed because a widget can stand in only one place of a
    // layout.
    auto *to1 = new QLabel(QStringLiteral("到"), this);
    auto *to2 = new QLabel(QStringLiteral("到"), this);
    auto *to3 = new QLabel(QStringLiteral("到"), this);
    // A % at the end of a caption marks a search for part of the text: 客户名称% becomes a like
    // condition, whereas 客户编号 is compared as a whole.
    grid().add("商品编号%", Edit21);
    grid().add("商品名称%", Edit22);
    grid().add("分类名称", Edit23, SpeedButton4);
    grid().add("库存单位", ComboBox22);
    grid().add("条码%", Edit32);
    grid().add("商品规格%", Edit1);
    grid().add("客户编号", Edit24, SpeedButton3);
    grid().add("客户名称%", Edit25);
    grid().add("客户料号%", Edit26);
    grid().add("供应商编号", Edit27, SpeedButton7);
    grid().add("供应商名称%", Edit28);
    grid().add("供应商料号%", Edit29);
    grid().add("折扣(0到1)", Edit95, to1, Edit96);
    grid().add("不打折", ComboBox1);
    grid().add("不积分", ComboBox2);
    grid().add("停用", ComboBox27);
    grid().add("商品描述%", Edit30);
    grid().add("备注%", Edit31);
    grid().add("创建日期", DateTimePicker17, to2, DateTimePicker18);
    grid().add("创建人编号", Edit40, SpeedButton5);
    grid().add("创建人姓名%", Edit41);
    grid().add("修改日期", DateTimePicker19, to3, DateTimePicker20);
    grid().add("修改人编号", Edit42, SpeedButton6);
    grid().add("修改人姓名%", Edit43);

    // The search is passed in as a lambda that calls this class's SpeedButton1Click, so it runs
    // with the error handling there and not directly in the base class.
    finishLayout([this] { SpeedButton1Click(); });
    connect(SpeedButton4, &QToolButton::clicked, this, &Tsp_spfind_frm::SpeedButton4Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tsp_spfind_frm::SpeedButton3Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &Tsp_spfind_frm::SpeedButton7Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &Tsp_spfind_frm::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &Tsp_spfind_frm::SpeedButton6Click);
    fillUnits(ComboBox22);
}

// Presets both date ranges to the current month but leaves them unticked. buildConditions ignores
// an unticked date, so a first search is not limited by date.
void Tsp_spfind_frm::firstShow()
{
    flbh.clear();
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    for (qv::CheckedDateEdit *d : {DateTimePicker17, DateTimePicker19}) {
        d->setDate(first);
        d->setChecked(false);
    }
    for (qv::CheckedDateEdit *d : {DateTimePicker18, DateTimePicker20}) {
        // Going one month on and one day back finds the last day for any month length: 1 February
        // 2024 gives 1 March, then 29 February. December rolls over into the next year in the same
        // way.
        d->setDate(first.addMonths(1).addDays(-1));
        d->setChecked(false);
    }
}

void Tsp_spfind_frm::SpeedButton1Click()
{
    // Runs as the reaction to a click, and Qt does not support exceptions passing through its
    // event loop, so a failed query must end here as a message.
    try {
        RegisterQueryDialog::SpeedButton1Click();
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("查询过程中出现错误!")), this);
    }
}

void Tsp_spfind_frm::SpeedButton4Click() { pickCategory(Edit23); }

void Tsp_spfind_frm::SpeedButton3Click()
{
    // An empty result leaves the box as it was. Only the number is taken over; the name box is a
    // separate condition and is not filled.
    if (const auto picked = qv::pick(sp_wldwselect_frm, pickers()))
        Edit24->setText(picked->wldwbh);
}

void Tsp_spfind_frm::SpeedButton7Click()
{
    // Uses the same partner picker as the customer button; only the target box differs.
    if (const auto picked = qv::pick(sp_wldwselect_frm, pickers()))
        Edit27->setText(picked->wldwbh);
}

void Tsp_spfind_frm::SpeedButton5Click()
{
    // Works like the partner pickers: the person's number goes into the box and the name condition
    // beside it stays untouched.
    if (const auto picked = qv::pick(sp_ryselect_frm, pickers()))
        Edit40->setText(picked->rybh);
}

void Tsp_spfind_frm::SpeedButton6Click()
{
    if (const auto picked = qv::pick(sp_ryselect_frm, pickers()))
        Edit42->setText(picked->rybh);
}

// Adds a condition for each search term to where. Both possible refusals, discount and attributes,
// come before the first addition, so a return of false leaves where unchanged.
bool Tsp_spfind_frm::buildConditions(qv::SqlWhere &where)
{
    // Discount bounds first: a refusal leaves the focus on the box.
    QVariant bounds[2];
    QLineEdit *boxes[2] = {Edit95, Edit96};
    for (int i = 0; i < 2; ++i) {
        const QString t = boxes[i]->text().trimmed();
        // An empty box leaves its bound as an unset QVariant, and where.range receives it that
        // way, so either end of the range may be left out.
        if (t.isEmpty())
            continue;
        bool ok = false;
        const double v = t.toDouble(&ok);
        QString message;
        if (!ok)
            message = QStringLiteral("您输入的不是小数类型的折扣(0到1)!");
        else if (v < 0)
            message = QStringLiteral("折扣(0到1)不能小于零!");
        else if (v > 1)
            message = QStringLiteral("折扣(0到1)不能大于1!");
        if (!message.isEmpty()) {
            qv::showInfo(message, this);
            boxes[i]->setFocus();
            return false;
        }
        bounds[i] = v;
    }

    // Gathered early so that a refusal can still stop the search, but added to where only at the
    // end.
    QString attributes;
    QVariantList attributeValues;
    // The goods table holds the attribute columns itself: no alias.
    if (!attributeCondition([](const QString &) { return QString(); }, attributes, attributeValues))
        return false;

    where.contains(QStringLiteral("spbh"), Edit21->text());
    where.contains(QStringLiteral("spmc"), Edit22->text());
    categoryCondition(where, QStringLiteral("spflbh"), Edit23);
    where.equals(QStringLiteral("spdwmc"), ComboBox22->currentText());
    qv::goods::barcodeCondition(where, QString(), Edit32->text());
    where.contains(QStringLiteral("spgg"), Edit1->text());

    // Builds one exists condition from up to three boxes. Number, name and item number must
    // therefore match on the same link row; separate sub-queries would also accept goods where
    // each term fits a different partner.
    auto link = [&where](const QString &table, const QString &partner, const QString &itemNo, QLineEdit *no,
                         QLineEdit *name, QLineEdit *item) {
        QString sub;
        QVariantList values;
        // The value is appended first, so the list's size is its place number counted from 1. With
        // only customer number and item number filled in, sub becomes " and a.khbh = :%1 and
        // a.khlh like :%2" with two values.
        auto part = [&](const QString &cond, const QVariant &v) {
            values << v;
            sub += QStringLiteral(" and ") + cond + QString::number(values.size());
        };
        if (!no->text().isEmpty())
            part(QStringLiteral("a.") + partner + QStringLiteral(" = :%"), no->text());
        // The partner table is left-joined, so a link whose partner has no row there can still
        // match by number or item number, but never by name.
        if (!name->text().isEmpty())
            part(QStringLiteral("b.wldwmc like :%"), qv::goods::containsPattern(name->text()));
        if (!item->text().isEmpty())
            part(QStringLiteral("a.") + itemNo + QStringLiteral(" like :%"), qv::goods::containsPattern(item->text()));
        // With all boxes empty no condition is added, so goods without links are found too. The
        // three arguments must go in through a single arg call: chained calls would treat the :%1
        // inside sub as a place marker of their own.
        if (!values.isEmpty())
            where.raw(kLinkCondition.arg(table, partner, sub), values);
    };
    // The two calls add separate conditions, so when customer and supplier terms are both given, a
    // goods needs a matching link of each kind.
    link(QStringLiteral("sp_sp_khb"), QStringLiteral("khbh"), QStringLiteral("khlh"), Edit24, Edit25, Edit26);
    link(QStringLiteral("sp_sp_gysb"), QStringLiteral("gysbh"), QStringLiteral("gyslh"), Edit27, Edit28, Edit29);

    where.range(QStringLiteral("spzk"), bounds[0], bounds[1]);
    where.equals(QStringLiteral("spbdz"), ComboBox1->currentText());
    where.equals(QStringLiteral("spbjf"), ComboBox2->currentText());
    where.contains(QStringLiteral("spms"), Edit30->text());
    where.contains(QStringLiteral("spbz"), Edit31->text());
    where.equals(QStringLiteral("spty"), ComboBox27->currentText());
    where.equals(QStringLiteral("cj_rbh"), Edit40->text());
    where.contains(QStringLiteral("cj_rxm"), Edit41->text());
    where.equals(QStringLiteral("xg_rbh"), Edit42->text());
    where.contains(QStringLiteral("xg_rxm"), Edit43->text());
    // Each end counts by itself: ticking only the first date searches from that day on with no
    // upper limit.
    if (DateTimePicker17->isChecked())
        where.fromDay(QStringLiteral("cj_rq"), DateTimePicker17->date());
    if (DateTimePicker18->isChecked())
        where.throughDay(QStringLiteral("cj_rq"), DateTimePicker18->date());
    if (DateTimePicker19->isChecked())
        where.fromDay(QStringLiteral("xg_rq"), DateTimePicker19->date());
    if (DateTimePicker20->isChecked())
        where.throughDay(QStringLiteral("xg_rq"), DateTimePicker20->date());
    // The text stays empty when no attribute was asked for, and an empty piece must not be put
    // into the statement.
    if (!attributes.isEmpty())
        where.raw(attributes, attributeValues);
    return true;
}
