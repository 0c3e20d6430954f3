#include "purchase/purchase_queries.h"

#include "documents/doc_list_window.h"
#include "goods/goods_conditions.h"
#include "goods/sp_spselect.h"
#include "partners/sp_ry.h"
#include "partners/sp_wldw.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "purchase/sp_cgddglfind.h"
#include "purchase/sp_cgjhglfind.h"
#include "purchase/sp_cgsqglfind.h"
#include "registers/sp_bm.h"
#include "registers/sp_ck.h"
#include "shell/name_list_condition.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"
#include "shell/sp_public_unit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::purchase {

namespace {

const QString kQueryFailed = QStringLiteral("查询过程中出现错误!");
const QString kBadWarehouses = QStringLiteral("入库仓库不规范!");
const QString kSettlementSql = QStringLiteral("select jzfs from sp_jzfsb order by jzfs");
const QString kCurrencySql = QStringLiteral("select bbmc from sp_bbyhlb order by bbmc");
const QString kWarehouseSql = QStringLiteral("select ckmc from sp_ckb order by ckmc");
// A line of the document meets the test: %1 lines, %2 header table, %3 the test.
const QString kLineTest = QStringLiteral("exists (select 1 from %1 as l where l.djbh = %2.djbh and %3)");

/// Typed letters become capitals (document numbers, the Y/N flags).
void upperCase(QLineEdit *edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(pos);
        }
    });
}

QToolButton *dropButton(QWidget *owner, const char *name, const char *caption = "▼")
{
    QToolButton *b = toolButton(owner, QString::fromLatin1(name), QString::fromUtf8(caption));
    b->setToolTip(QStringLiteral("选择"));
    return b;
}

/// Rows of four label/box pairs.
class Rows {
public:
    explicit Rows(QWidget *owner) : m_owner(owner), m_grid(new QGridLayout) {}
    QLabel *add(const char *label, QWidget *box, QWidget *extra = nullptr)
    {
        const int row = m_cell / 4, col = (m_cell % 4) * 3;
        auto *l = new QLabel(QString::fromUtf8(label), m_owner);
        m_grid->addWidget(l, row, col);
        m_grid->addWidget(box, row, col + 1);
        if (extra)
            m_grid->addWidget(extra, row, col + 2);
        ++m_cell;
        return l;
    }
    QGridLayout *layout() const { return m_grid; }

private:
    QWidget *m_owner;
    QGridLayout *m_grid;
    int m_cell = 0;
};

} // namespace

PurchaseQueryDialog::PurchaseQueryDialog(const QString &name, const PurchaseQueryConfig &config, QWidget *parent)
    : RegisterQueryDialog(config.kind->headerTable, parent), m_config(config)
{
    using goods::newCombo;
    using goods::newEdit;
    setObjectName(name);
    setWindowTitle(QStringLiteral("查询"));
    const QString code = config.kind->code;
    const bool receipt = code == QLatin1String("cgjh");
    const bool order = code == QLatin1String("cgdd");
    const bool requisition = code == QLatin1String("cgsq");

    Edit1 = newEdit(this, "Edit1");
    upperCase(Edit1);
    Edit2 = newEdit(this, "Edit2");
    Edit3 = newEdit(this, "Edit3");
    SpeedButton3 = dropButton(this, "SpeedButton3");
    Edit4 = newEdit(this, "Edit4");
    Edit5 = newEdit(this, "Edit5");
    SpeedButton4 = dropButton(this, "SpeedButton4");
    Edit6 = newEdit(this, "Edit6");
    ComboBox92 = newCombo(this, "ComboBox92");
    ComboBox93 = newCombo(this, "ComboBox93");
    if (receipt) {
        ComboBox120 = newCombo(this, "ComboBox120");
        SpeedButton81 = dropButton(this, "SpeedButton81", "多仓库");
        Edit77 = newEdit(this, "Edit77");
    }
    if (requisition) {
        Edit25 = newEdit(this, "Edit25");
        Edit25->setReadOnly(true);
        SpeedButton7 = dropButton(this, "SpeedButton7");
    }
    ComboBox51 = newCombo(this, "ComboBox51", {QStringLiteral("Y"), QStringLiteral("N")});
    ComboBox2 = newCombo(this, "ComboBox2", {QStringLiteral("Y"), QStringLiteral("N")});
    for (QComboBox *flag : {ComboBox51, ComboBox2}) {
        flag->setCurrentIndex(-1);
        flag->setCurrentText(QString());
        upperCase(flag->lineEdit());
    }
    Edita01 = newEdit(this, "Edita01");
    SpeedButtona01 = dropButton(this, "SpeedButtona01");
    Edita02 = newEdit(this, "Edita02");
    Edita03 = newEdit(this, "Edita03");
    Edita04 = newEdit(this, "Edita04");
    DateTimePicker1 = new CheckedDateEdit(QStringLiteral("DateTimePicker1"), this);
    DateTimePicker2 = new CheckedDateEdit(QStringLiteral("DateTimePicker2"), this);
    if (order || requisition) {
        DateTimePicker5 = new CheckedDateEdit(QStringLiteral("DateTimePicker5"), this);
        DateTimePicker6 = new CheckedDateEdit(QStringLiteral("DateTimePicker6"), this);
    }
    if (receipt || order) {
        DateTimePicker3 = new CheckedDateEdit(QStringLiteral("DateTimePicker3"), this);
        DateTimePicker4 = new CheckedDateEdit(QStringLiteral("DateTimePicker4"), this);
    }

    Rows rows(this);
    rows.add("单据编号", Edit1);
    rows.add("备注%", Edit2);
    rows.add("供应商编号", Edit3, SpeedButton3);
    rows.add("供应商名称%", Edit4);
    rows.add("经办人编号", Edit5, SpeedButton4);
    rows.add("经办人姓名", Edit6);
    rows.add("结帐方式", ComboBox92);
    Label93 = rows.add("交易币别", ComboBox93);
    Label93->setObjectName(QStringLiteral("Label93"));
    if (receipt) {
        rows.add("入库仓库", ComboBox120, SpeedButton81);
        rows.add("供应商单号%", Edit77);
    }
    if (requisition)
        rows.add("申请部门", Edit25, SpeedButton7);
    rows.add("审核", ComboBox51);
    rows.add("作废", ComboBox2);
    rows.add("商品编号", Edita01, SpeedButtona01);
    rows.add("商品名称%", Edita02);
    rows.add("商品规格%", Edita03);
    rows.add("供应商料号%", Edita04);
    const char *firstDate = receipt ? "进货日期" : order ? "订单日期" : "申请日期";
    rows.add(firstDate, DateTimePicker1);
    rows.add("到", DateTimePicker2);
    if (DateTimePicker5) {
        rows.add("计划到货日期", DateTimePicker5);
        rows.add("到", DateTimePicker6);
    }
    if (DateTimePicker3) {
        rows.add("付款期限", DateTimePicker3);
        rows.add("到", DateTimePicker4);
    }

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(rows.layout());
    if (config.execution) {
        auto *group = new QGroupBox(QStringLiteral("执行情况"), this);
        group->setObjectName(QStringLiteral("GroupBox1"));
        auto *groupLay = new QHBoxLayout(group);
        RadioButton1 = new QRadioButton(QStringLiteral("全部"), group);
        RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
        RadioButton2 = new QRadioButton(QStringLiteral("已完成"), group);
        RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
        RadioButton3 = new QRadioButton(QStringLiteral("未完成"), group);
        RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
        RadioButton1->setChecked(true);
        for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
            groupLay->addWidget(r);
        lay->addWidget(group);
    }
    lay->addWidget(buttonBar());

    // 确定 is this dialog's own (the base runs its own statement).
    disconnect(SpeedButton1, &QToolButton::clicked, nullptr, nullptr);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton3, &QToolButton::clicked, this, &PurchaseQueryDialog::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &PurchaseQueryDialog::SpeedButton4Click);
    connect(SpeedButtona01, &QToolButton::clicked, this, &PurchaseQueryDialog::SpeedButtona01Click);
    if (SpeedButton81)
        connect(SpeedButton81, &QToolButton::clicked, this, &PurchaseQueryDialog::SpeedButton81Click);
    if (SpeedButton7)
        connect(SpeedButton7, &QToolButton::clicked, this, &PurchaseQueryDialog::SpeedButton7Click);
    watchInputs();

    if (cur_sz.bbmc != 1) {
        Label93->hide();
        ComboBox93->hide();
    }
    goods::fillList(ComboBox92, kSettlementSql);
    goods::fillList(ComboBox93, kCurrencySql);
    if (ComboBox120)
        goods::fillList(ComboBox120, kWarehouseSql);
    initialiseDates();
}

PurchaseQueryDialog::~PurchaseQueryDialog()
{
    if (m_usedGoodsPicker)
        freeSpselect();
}

void PurchaseQueryDialog::initialiseDates()
{
    // From the first to the last day of this month, every box unticked.
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    for (CheckedDateEdit *from : {DateTimePicker1, DateTimePicker3, DateTimePicker5})
        if (from) {
            from->setDate(first);
            from->setChecked(false);
        }
    for (CheckedDateEdit *to : {DateTimePicker2, DateTimePicker4, DateTimePicker6})
        if (to) {
            to->setDate(last);
            to->setChecked(false);
        }
}

void PurchaseQueryDialog::firstShow()
{
    initialiseDates();
    bmbh.clear();
}

bool PurchaseQueryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *combo = qobject_cast<QComboBox *>(watched);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(combo && combo->view()->isVisible())) {
            SpeedButton1Click();
            return true;
        }
    }
    return RegisterQueryDialog::eventFilter(watched, event);
}

bool PurchaseQueryDialog::warehouseCondition(const QString &text, SqlWhere &where)
{
    return nameListCondition(where, QStringLiteral("ckmc"), text);
}

bool PurchaseQueryDialog::buildConditions(SqlWhere &where)
{
    const DocKind &kind = *m_config.kind;
    const bool receipt = kind.code == QLatin1String("cgjh");
    // Receipts share their table with returns and exchanges.
    if (receipt)
        where.raw(QStringLiteral("djbh like :%1"), {kind.numberPattern()});
    where.equals(QStringLiteral("djbh"), Edit1->text().toUpper());
    where.contains(QStringLiteral("bz"), Edit2->text());
    where.equals(QStringLiteral("wldwbh"), Edit3->text());
    where.contains(QStringLiteral("wldwmc"), Edit4->text());
    where.equals(QStringLiteral("jbrbh"), Edit5->text());
    where.equals(QStringLiteral("jbrxm"), Edit6->text());
    where.equals(QStringLiteral("jzfs"), ComboBox92->currentText());
    where.equals(QStringLiteral("bbmc"), ComboBox93->currentText());
    where.equals(QStringLiteral("sfsh"), ComboBox51->currentText().toUpper());
    where.equals(QStringLiteral("sfzf"), ComboBox2->currentText().toUpper());
    if (Edit25 && !Edit25->text().isEmpty())
        where.startsWith(QStringLiteral("bmbh"), bmbh);
    if (RadioButton2 && RadioButton2->isChecked())
        where.raw(QStringLiteral("sfone = 'Y'"), {});
    else if (RadioButton3 && RadioButton3->isChecked())
        where.raw(QStringLiteral("sfone = 'N'"), {});
    if (ComboBox120 && !warehouseCondition(ComboBox120->currentText(), where)) {
        showInfo(kBadWarehouses, this);
        return false;
    }
    if (Edit77)
        where.contains(QStringLiteral("wldwdh"), Edit77->text());
    auto range = [&where](const QString &column, CheckedDateEdit *from, CheckedDateEdit *to) {
        if (from && from->isChecked())
            where.fromDay(column, from->date());
        if (to && to->isChecked())
            where.throughDay(column, to->date());
    };
    range(QStringLiteral("kdrq"), DateTimePicker1, DateTimePicker2);
    range(QStringLiteral("jhdhrq"), DateTimePicker5, DateTimePicker6);
    range(QStringLiteral("fkqx"), DateTimePicker3, DateTimePicker4);
    // Each goods box is a test of its own: the lines meeting them may differ.
    auto lineTest = [&](const QString &test, const QVariant &value) {
        where.raw(kLineTest.arg(kind.lineTable, kind.headerTable, test), {value});
    };
    if (!Edita01->text().isEmpty())
        lineTest(QStringLiteral("l.spbh = :%1"), Edita01->text());
    if (!Edita02->text().isEmpty())
        lineTest(QStringLiteral("l.spmc like :%1"), goods::containsPattern(Edita02->text()));
    if (!Edita03->text().isEmpty())
        lineTest(QStringLiteral("l.spgg like :%1"), goods::containsPattern(Edita03->text()));
    if (!Edita04->text().isEmpty())
        lineTest(QStringLiteral("l.wldwlh like :%1"), goods::containsPattern(Edita04->text()));
    return true;
}

bool PurchaseQueryDialog::statement(QString &sql, QVariantMap &params)
{
    // A date being typed counts.
    for (CheckedDateEdit *d :
         {DateTimePicker1, DateTimePicker2, DateTimePicker3, DateTimePicker4, DateTimePicker5, DateTimePicker6})
        if (d)
            d->dateEdit()->interpretText();
    SqlWhere where;
    if (!buildConditions(where))
        return false;
    sql = QStringLiteral("select * from %1%2 order by id desc").arg(m_config.kind->headerTable, where.text());
    params = where.params();
    return true;
}

bool PurchaseQueryDialog::SpeedButton1Click()
{
    QString sql;
    QVariantMap params;
    try {
        if (!statement(sql, params))
            return false;
        if (m_config.run)
            m_config.run(sql, params);
        ++m_runs;
    } catch (const std::exception &) {
        showInfo(kQueryFailed, this);
        return false;
    }
    return true;
}

void PurchaseQueryDialog::SpeedButton3Click()
{
    try {
        if (runPicker(sp_wldwselect_frm) && pick_wldw.efficient == 2)
            Edit3->setText(pick_wldw.wldwbh);
    } catch (const std::exception &) {
    }
}

void PurchaseQueryDialog::SpeedButton4Click()
{
    try {
        if (runPicker(sp_ryselect_frm) && pick_ry.efficient == 2)
            Edit5->setText(pick_ry.rybh);
    } catch (const std::exception &) {
    }
}

void PurchaseQueryDialog::SpeedButton81Click()
{
    try {
        if (runPicker(sp_find_ck_select_frm) && pick_ck.efficient == 2 && ComboBox120)
            ComboBox120->setCurrentText(pick_ck.ckmc);
    } catch (const std::exception &) {
    }
}

void PurchaseQueryDialog::SpeedButtona01Click()
{
    m_usedGoodsPicker = true;
    goods::pickGoodsNumber(Edita01);
}

void PurchaseQueryDialog::SpeedButton7Click()
{
    try {
        // The root of the tree answers both empty: no department condition.
        if (runPicker(sp_bmselect_frm) && pick_bm.efficient == 2 && Edit25) {
            bmbh = pick_bm.bmbh;
            Edit25->setText(pick_bm.bmmc);
        }
    } catch (const std::exception &) {
    }
}

void PurchaseQueryDialog::done(int r)
{
    // The pickers opened here read their lists afresh next time.
    freePicker(sp_wldwselect_frm);
    freePicker(sp_ryselect_frm);
    if (SpeedButton81)
        freePicker(sp_find_ck_select_frm);
    if (SpeedButton7)
        freePicker(sp_bmselect_frm);
    if (m_usedGoodsPicker) {
        m_usedGoodsPicker = false;
        freeSpselect();
    }
    RegisterQueryDialog::done(r);
}

bool runListQuery(const qv::DocKind &kind, qv::docs::DocListWindow *list)
{
    if (!list)
        return false;
    // One dialog per list window, kept with its boxes until the list closes.
    auto *dialog = list->findChild<PurchaseQueryDialog *>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog) {
        QPointer<qv::docs::DocListWindow> target(list);
        auto run = [target](const QString &sql, const QVariantMap &params) {
            if (target)
                target->reopenHeader(sql, params);
        };
        if (kind.code == QLatin1String("cgjh"))
            dialog = new Tsp_cgjhglfind_frm(run, list);
        else if (kind.code == QLatin1String("cgdd"))
            dialog = new Tsp_cgddglfind_frm(run, list);
        else
            dialog = new Tsp_cgsqglfind_frm(run, list);
    }
    const int before = dialog->runs();
    showModal(dialog);
    return dialog->runs() != before;
}

} // namespace qv::purchase
