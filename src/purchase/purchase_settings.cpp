#include "purchase/purchase_settings.h"

#include "partners/sp_ry.h"
#include "partners/sp_wldw.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/grid/datagrid.h"
#include "registers/sp_bm.h"
#include "shell/dialog_keys.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"
#include "shell/sp_doc_settings.h"
#include "shell/sp_public_unit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

const PurchaseSettingsKind &receiptSettingsKind()
{
    static const PurchaseSettingsKind k{QStringLiteral("cgjhgl_"), true, false, true, true, true,
                                        QStringLiteral("采购管理\\采购进货\\采购进货管理")};
    return k;
}

const PurchaseSettingsKind &orderSettingsKind()
{
    static const PurchaseSettingsKind k{QStringLiteral("cgddgl_"), false, false, false, true, false,
                                        QStringLiteral("采购管理\\采购订单\\采购订单管理")};
    return k;
}

const PurchaseSettingsKind &requisitionSettingsKind()
{
    static const PurchaseSettingsKind k{QStringLiteral("cgsqgl_"), false, true, false, false, false,
                                        QStringLiteral("采购管理\\采购申请\\采购申请管理")};
    return k;
}

namespace {

const QString kSqlStaff = QStringLiteral("select ryxm, ryty from sp_ryb where rybh = :v limit 1");
const QString kSqlPartner = QStringLiteral("select wldwmc, ty from sp_wldwb where wldwbh = :v limit 1");
const QString kSqlDepartment = QStringLiteral("select bmbh, bmmc from sp_bmb where bmbh = :v limit 1");
const QString kSqlSettlements = QStringLiteral("select jzfs from sp_jzfsb order by jzfs");
const QString kSqlCurrencies = QStringLiteral("select bbmc from sp_bbyhlb order by bbmc");
const QString kSqlWarehouses = QStringLiteral("select ckmc from sp_ckb order by ckmc");

template <class T>
T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &caption)
{
    return named(new QCheckBox(caption, parent), name);
}

QRadioButton *radio(QWidget *parent, const char *name, const QString &caption)
{
    return named(new QRadioButton(caption, parent), name);
}

QLineEdit *edit(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = named(new QLineEdit(parent), name);
    e->setReadOnly(readOnly);
    return e;
}

QComboBox *combo(QWidget *parent, const char *name)
{
    auto *c = named(new QComboBox(parent), name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QToolButton *dropButton(QWidget *parent, const char *name)
{
    auto *b = toolButton(parent, QLatin1String(name), QStringLiteral("▼"));
    b->setToolTip(QStringLiteral("选择"));
    return b;
}

QString flag(const QCheckBox *box) { return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"); }

bool isItem(const QComboBox *box) { return box->findText(box->currentText(), Qt::MatchFixedString) >= 0; }

void fillCombo(QComboBox *box, const QString &sql)
{
    box->clear();
    QSqlQuery q = qv::exec(conn(), sql);
    while (q.next())
        box->addItem(q.value(0).toString());
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

} // namespace

PurchaseSettingsDialog::PurchaseSettingsDialog(const PurchaseSettingsKind &kind, QWidget *parent)
    : QDialog(parent), m_kind(kind)
{
    setWindowTitle(QStringLiteral("设置"));
    auto *root = new QVBoxLayout(this);

    GroupBox1 = named(new QGroupBox(QStringLiteral("必填项"), this), "GroupBox1");
    auto *required = new QGridLayout(GroupBox1);
    CheckBox1 = check(GroupBox1, "CheckBox1", QStringLiteral("经办人"));
    if (kind.department)
        CheckBox2 = check(GroupBox1, "CheckBox2", QStringLiteral("申请部门"));
    CheckBox3 = check(GroupBox1, "CheckBox3", QStringLiteral("供应商"));
    CheckBox4 = check(GroupBox1, "CheckBox4", QStringLiteral("联系人"));
    CheckBox5 = check(GroupBox1, "CheckBox5", QStringLiteral("税率(%)"));
    CheckBox6 = check(GroupBox1, "CheckBox6", QStringLiteral("结帐方式"));
    CheckBox7 = check(GroupBox1, "CheckBox7", QStringLiteral("交易币别"));
    int n = 0;
    for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7})
        if (b) {
            required->addWidget(b, n / 4, n % 4);
            ++n;
        }
    root->addWidget(GroupBox1);

    GroupBox3 = named(new QGroupBox(QStringLiteral("默认项"), this), "GroupBox3");
    auto *defaults = new QGridLayout(GroupBox3);
    int row = 0;
    auto addRow = [&](const QString &caption, QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr) {
        auto *label = new QLabel(caption, GroupBox3);
        defaults->addWidget(label, row, 0);
        defaults->addWidget(a, row, 1);
        if (b)
            defaults->addWidget(b, row, 2);
        if (c)
            defaults->addWidget(c, row, 3);
        ++row;
        return label;
    };
    Edit1 = edit(GroupBox3, "Edit1");
    SpeedButton5 = dropButton(GroupBox3, "SpeedButton5");
    Edit2 = edit(GroupBox3, "Edit2", true);
    addRow(QStringLiteral("经办人编号"), Edit1, SpeedButton5, Edit2);
    if (kind.warehouse) {
        ComboBox120 = combo(GroupBox3, "ComboBox120");
        addRow(QStringLiteral("入库仓库"), ComboBox120);
    }
    if (kind.department) {
        Edit25 = edit(GroupBox3, "Edit25", true);
        SpeedButton11 = dropButton(GroupBox3, "SpeedButton11");
        addRow(QStringLiteral("申请部门"), Edit25, SpeedButton11);
    }
    Edit3 = edit(GroupBox3, "Edit3");
    SpeedButton6 = dropButton(GroupBox3, "SpeedButton6");
    Edit4 = edit(GroupBox3, "Edit4", true);
    addRow(QStringLiteral("供应商编号"), Edit3, SpeedButton6, Edit4);
    Edit92 = edit(GroupBox3, "Edit92");
    addRow(QStringLiteral("数量"), Edit92);
    Edit91 = edit(GroupBox3, "Edit91");
    addRow(QStringLiteral("税率%"), Edit91);
    ComboBox2 = combo(GroupBox3, "ComboBox2");
    addRow(QStringLiteral("结帐方式"), ComboBox2);
    ComboBox93 = combo(GroupBox3, "ComboBox93");
    Label93 = named(addRow(QStringLiteral("交易币别"), ComboBox93), "Label93");
    root->addWidget(GroupBox3);

    GroupBox4 = named(new QGroupBox(QStringLiteral("单价"), this), "GroupBox4");
    auto *prices = new QGridLayout(GroupBox4);
    RadioButton1 = radio(GroupBox4, "RadioButton1", QStringLiteral("商品成本价"));
    RadioButton2 = radio(GroupBox4, "RadioButton2", QStringLiteral("商品进价"));
    RadioButton3 = radio(GroupBox4, "RadioButton3", QStringLiteral("商品报价"));
    RadioButton4 = radio(GroupBox4, "RadioButton4", QStringLiteral("商品最低报价"));
    RadioButton5 = radio(GroupBox4, "RadioButton5", QStringLiteral("商品批发价"));
    RadioButton6 = radio(GroupBox4, "RadioButton6", QStringLiteral("商品零售价"));
    RadioButton7 = radio(GroupBox4, "RadioButton7", QStringLiteral("0"));
    if (kind.stockCostPrice)
        RadioButton20 = radio(GroupBox4, "RadioButton20", QStringLiteral("库存成本价"));
    n = 0;
    for (QRadioButton *b : priceButtons()) {
        prices->addWidget(b, n / 4, n % 4);
        ++n;
    }
    root->addWidget(GroupBox4);

    GroupBox6 = named(new QGroupBox(QStringLiteral("折扣"), this), "GroupBox6");
    auto *discount = new QVBoxLayout(GroupBox6);
    CheckBox33 = check(GroupBox6, "CheckBox33", QStringLiteral("不显示折扣"));
    discount->addWidget(CheckBox33);
    GroupBox33 = named(new QGroupBox(QStringLiteral("折扣规则"), GroupBox6), "GroupBox33");
    auto *rules = new QGridLayout(GroupBox33);
    RadioButton21 = radio(GroupBox33, "RadioButton21", QStringLiteral("不打折"));
    RadioButton22 = radio(GroupBox33, "RadioButton22", QStringLiteral("统一折扣为"));
    Edit22 = edit(GroupBox33, "Edit22");
    RadioButton23 = radio(GroupBox33, "RadioButton23", QStringLiteral("优先使用商品折扣"));
    RadioButton24 = radio(GroupBox33, "RadioButton24", QStringLiteral("优先使用供应商折扣"));
    rules->addWidget(RadioButton21, 0, 0);
    rules->addWidget(RadioButton22, 1, 0);
    rules->addWidget(Edit22, 1, 1);
    rules->addWidget(RadioButton23, 2, 0);
    rules->addWidget(RadioButton24, 3, 0);
    discount->addWidget(GroupBox33);
    root->addWidget(GroupBox6);

    GroupBox7 = named(new QGroupBox(QStringLiteral("付款管理"), this), "GroupBox7");
    if (kind.payment) {
        CheckBox53 = check(GroupBox7, "CheckBox53", QStringLiteral("关闭付款管理"));
        (new QVBoxLayout(GroupBox7))->addWidget(CheckBox53);
        root->addWidget(GroupBox7);
    } else {
        GroupBox7->setVisible(false);
    }

    GroupBox2 = named(new QGroupBox(QStringLiteral("光标位置"), this), "GroupBox2");
    auto *cursor = new QHBoxLayout(GroupBox2);
    RadioButton8 = radio(GroupBox2, "RadioButton8", QStringLiteral("商品编号框"));
    RadioButton9 = radio(GroupBox2, "RadioButton9", QStringLiteral("条码框"));
    cursor->addWidget(RadioButton8);
    cursor->addWidget(RadioButton9);
    root->addWidget(GroupBox2);

    GroupBox5 = named(new QGroupBox(QStringLiteral("保存完单据后"), this), "GroupBox5");
    auto *after = new QHBoxLayout(GroupBox5);
    RadioButton10 = radio(GroupBox5, "RadioButton10", QStringLiteral("开新单"));
    RadioButton11 = radio(GroupBox5, "RadioButton11", QStringLiteral("打印"));
    RadioButton12 = radio(GroupBox5, "RadioButton12", QStringLiteral("无操作"));
    after->addWidget(RadioButton10);
    after->addWidget(RadioButton11);
    after->addWidget(RadioButton12);
    root->addWidget(GroupBox5);

    auto *buttons = new QHBoxLayout;
    SpeedButton_help = toolButton(this, QStringLiteral("SpeedButton_help"), QStringLiteral("帮助&K"));
    SpeedButton1 = toolButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("确定&Y"));
    SpeedButton2 = toolButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("退出&Q"));
    buttons->addWidget(SpeedButton_help);
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    root->addLayout(buttons);

    connect(SpeedButton1, &QToolButton::clicked, this, &PurchaseSettingsDialog::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &PurchaseSettingsDialog::SpeedButton2Click);
    connect(SpeedButton_help, &QToolButton::clicked, this, &PurchaseSettingsDialog::SpeedButton_helpClick);
    connect(SpeedButton5, &QToolButton::clicked, this, &PurchaseSettingsDialog::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &PurchaseSettingsDialog::SpeedButton6Click);
    if (SpeedButton11)
        connect(SpeedButton11, &QToolButton::clicked, this, &PurchaseSettingsDialog::SpeedButton11Click);
    connect(Edit1, &QLineEdit::editingFinished, this, &PurchaseSettingsDialog::Edit1Exit);
    connect(Edit3, &QLineEdit::editingFinished, this, &PurchaseSettingsDialog::Edit3Exit);
    connect(CheckBox33, &QCheckBox::clicked, this, &PurchaseSettingsDialog::CheckBox33Click);
    connect(RadioButton22, &QRadioButton::clicked, this, &PurchaseSettingsDialog::RadioButton22Click);
    for (QRadioButton *b : {RadioButton21, RadioButton23, RadioButton24})
        connect(b, &QRadioButton::clicked, this, &PurchaseSettingsDialog::set_discount_rule_state);
    new DialogKeys(this, [this] { SpeedButton1Click(); }, [this] { reject(); });
}

PurchaseSettingsDialog::~PurchaseSettingsDialog() { freePickers(); }

void PurchaseSettingsDialog::setListGrids(DataGrid *headers, DataGrid *lines)
{
    m_listGrids = {headers, lines};
}

void PurchaseSettingsDialog::adjustListGrid(DataGrid *grid, bool hideDiscount)
{
    if (!grid)
        return;
    grid->setFrozenColumns(0);
    if (DataGridColumn *zk = grid->columnByField(QStringLiteral("zk")))
        zk->setVisible(!hideDiscount);
    if (grid->visibleColumnCount() > 3)
        grid->setFrozenColumns(2);
}

QList<QRadioButton *> PurchaseSettingsDialog::priceButtons() const
{
    QList<QRadioButton *> list{RadioButton1, RadioButton2, RadioButton3, RadioButton4,
                               RadioButton5, RadioButton6, RadioButton7};
    if (RadioButton20)
        list << RadioButton20;
    return list;
}

QString PurchaseSettingsDialog::priceCode() const
{
    const QList<QRadioButton *> buttons = priceButtons();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return QString::number(i + 1);
    return QStringLiteral("2");
}

void PurchaseSettingsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void PurchaseSettingsDialog::done(int result)
{
    freePickers();
    QDialog::done(result);
}

void PurchaseSettingsDialog::freePickers()
{
    // The next user reads the pickers' lists afresh.
    freePicker(sp_ryselect_frm);
    freePicker(sp_wldwselect_frm);
    if (m_kind.department)
        freePicker(sp_bmselect_frm);
}

void PurchaseSettingsDialog::FormShow()
{
    m_shown = true;
    try {
        if (cur_sz.bbmc != 1) {
            Label93->setVisible(false);
            ComboBox93->setVisible(false);
            CheckBox7->setVisible(false);
        }
        fillCombo(ComboBox2, kSqlSettlements);
        fillCombo(ComboBox93, kSqlCurrencies);
        if (ComboBox120) {
            try {
                fillCombo(ComboBox120, kSqlWarehouses);
            } catch (const DbError &) {
                // the warehouse list is a convenience: the window works without it
            }
        }

        Edit92->setText(QStringLiteral("0"));
        RadioButton2->setChecked(true);
        CheckBox33->setChecked(false);
        RadioButton21->setChecked(true);
        if (CheckBox53)
            CheckBox53->setChecked(false);
        RadioButton8->setChecked(true);
        RadioButton12->setChecked(true);
        for (QCheckBox *b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7})
            if (b)
                b->setChecked(false);
        for (QLineEdit *e : {Edit1, Edit2, Edit3, Edit4, Edit91, Edit22, Edit25})
            if (e)
                e->clear();
        departmentCode.clear();

        const DocSettings s = DocSettings::load(conn(), m_kind.prefix);
        auto ticked = [&](const char *item) { return s.required(QLatin1String(item)); };
        if (s.has(QStringLiteral("jbr"))) {
            CheckBox1->setChecked(ticked("jbr"));
            Edit1->setText(s.value(QStringLiteral("jbr")));
            Edit1Exit();
        }
        if (CheckBox2 && s.has(QStringLiteral("sqbm"))) {
            CheckBox2->setChecked(ticked("sqbm"));
            const QString code = s.value(QStringLiteral("sqbm"));
            if (!code.isEmpty()) {
                QSqlQuery q = qv::exec(conn(), kSqlDepartment, {{"v", code}});
                if (q.next()) {
                    departmentCode = q.value(0).toString();
                    Edit25->setText(q.value(1).toString());
                }
            }
        }
        if (ComboBox120 && s.has(QStringLiteral("ckmc")))
            ComboBox120->setEditText(s.value(QStringLiteral("ckmc")));
        if (s.has(QStringLiteral("wldw"))) {
            CheckBox3->setChecked(ticked("wldw"));
            Edit3->setText(s.value(QStringLiteral("wldw")));
            Edit3Exit();
        }
        if (s.has(QStringLiteral("lxr")))
            CheckBox4->setChecked(ticked("lxr"));
        if (s.has(QStringLiteral("hsl"))) {
            CheckBox5->setChecked(ticked("hsl"));
            Edit91->setText(s.value(QStringLiteral("hsl")));
        }
        if (s.has(QStringLiteral("jzfs"))) {
            CheckBox6->setChecked(ticked("jzfs"));
            ComboBox2->setEditText(s.value(QStringLiteral("jzfs")));
        }
        if (s.has(QStringLiteral("bbmc"))) {
            CheckBox7->setChecked(ticked("bbmc"));
            ComboBox93->setEditText(s.value(QStringLiteral("bbmc")));
        }
        if (s.has(QStringLiteral("sl")))
            Edit92->setText(s.value(QStringLiteral("sl")));
        if (s.has(QStringLiteral("dj"))) {
            const QList<QRadioButton *> buttons = priceButtons();
            bool ok = false;
            const int code = s.value(QStringLiteral("dj")).toInt(&ok);
            if (ok && code >= 1 && code <= buttons.size())
                buttons[code - 1]->setChecked(true);
            else
                RadioButton2->setChecked(true);
        }
        if (s.has(QStringLiteral("zk"))) {
            const DocSettingRow zk = s.row(QStringLiteral("zk"));
            if (zk.bt.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0) {
                CheckBox33->setChecked(true);
            } else {
                CheckBox33->setChecked(false);
                if (zk.sz == QLatin1String("2")) {
                    RadioButton22->setChecked(true);
                    Edit22->setText(zk.cs);
                } else if (zk.sz == QLatin1String("3")) {
                    RadioButton23->setChecked(true);
                } else if (zk.sz == QLatin1String("4")) {
                    RadioButton24->setChecked(true);
                } else {
                    RadioButton21->setChecked(true);
                }
            }
        }
        if (CheckBox53 && s.has(QStringLiteral("cw")))
            CheckBox53->setChecked(s.row(QStringLiteral("cw")).bt.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0);
        if (s.has(QStringLiteral("gbwz")))
            (s.value(QStringLiteral("gbwz")) == QLatin1String("2") ? RadioButton9 : RadioButton8)->setChecked(true);
        if (s.has(QStringLiteral("bcwdjh"))) {
            const QString v = s.value(QStringLiteral("bcwdjh"));
            (v == QLatin1String("1") ? RadioButton10 : v == QLatin1String("2") ? RadioButton11 : RadioButton12)
                ->setChecked(true);
        }
        set_discount_rule_state();
        CheckBox1->setFocus();
    } catch (const DbError &) {
        showInfo(QStringLiteral("出现错误,可能是数据库连接中断引起的!"), this);
        reject();
    }
}

void PurchaseSettingsDialog::Edit1Exit()
{
    try {
        QString name;
        if (!Edit1->text().isEmpty()) {
            QSqlQuery q = qv::exec(conn(), kSqlStaff, {{"v", Edit1->text()}});
            if (q.next())
                name = q.value(0).toString();
        }
        Edit2->setText(name);
    } catch (const DbError &) {
        Edit2->clear();
    }
}

void PurchaseSettingsDialog::Edit3Exit()
{
    try {
        QString name;
        if (!Edit3->text().isEmpty()) {
            QSqlQuery q = qv::exec(conn(), kSqlPartner, {{"v", Edit3->text()}});
            if (q.next())
                name = q.value(0).toString();
        }
        Edit4->setText(name);
    } catch (const DbError &) {
        Edit4->clear();
    }
}

void PurchaseSettingsDialog::SpeedButton5Click()
{
    try {
        if (runPicker(sp_ryselect_frm) && pick_ry.efficient == 2) {
            Edit1->setText(pick_ry.rybh);
            Edit2->setText(pick_ry.ryxm);
        }
    } catch (const std::exception &) {
    }
}

void PurchaseSettingsDialog::SpeedButton6Click()
{
    try {
        if (runPicker(sp_wldwselect_frm) && pick_wldw.efficient == 2) {
            Edit3->setText(pick_wldw.wldwbh);
            Edit4->setText(pick_wldw.wldwmc);
        }
    } catch (const std::exception &) {
    }
}

void PurchaseSettingsDialog::SpeedButton11Click()
{
    try {
        if (runPicker(sp_bmselect_frm) && pick_bm.efficient == 2) {
            departmentCode = pick_bm.bmbh; // the tree's root answers empty: no default
            if (Edit25)
                Edit25->setText(pick_bm.bmmc);
        }
    } catch (const std::exception &) {
    }
}

void PurchaseSettingsDialog::CheckBox33Click() { set_discount_rule_state(); }

void PurchaseSettingsDialog::RadioButton22Click()
{
    set_discount_rule_state();
    if (Edit22->isEnabled())
        Edit22->setFocus();
}

void PurchaseSettingsDialog::set_discount_rule_state()
{
    const bool hidden = CheckBox33->isChecked();
    QPalette pal = GroupBox33->palette();
    pal.setColor(QPalette::WindowText, hidden ? QColor(Qt::gray) : QColor(Qt::blue));
    GroupBox33->setPalette(pal);
    for (QRadioButton *b : {RadioButton21, RadioButton22, RadioButton23, RadioButton24})
        b->setEnabled(!hidden);
    Edit22->setEnabled(!hidden && RadioButton22->isChecked());
}

void PurchaseSettingsDialog::SpeedButton2Click() { reject(); }

void PurchaseSettingsDialog::SpeedButton_helpClick() { openHelpTopic(m_kind.helpTopic); }

bool PurchaseSettingsDialog::validate()
{
    auto refuse = [this](const QString &text, QWidget *focus) {
        showInfo(text, this);
        if (focus)
            focus->setFocus();
        return false;
    };

    if (!Edit1->text().isEmpty()) {
        QSqlQuery q = qv::exec(conn(), kSqlStaff, {{"v", Edit1->text()}});
        if (!q.next())
            return refuse(QStringLiteral("人员信息中没有这个人员编号!"), Edit1);
        if (q.value(1).toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
            return refuse(QStringLiteral("这个人员信息已经被停用,不能再用!"), Edit1);
        Edit2->setText(q.value(0).toString());
    } else {
        Edit2->clear();
    }

    if (ComboBox120 && !ComboBox120->currentText().isEmpty() && !isItem(ComboBox120))
        return refuse(QStringLiteral("没有这个入库仓库,请从下拉框中选择!"), ComboBox120);

    if (!Edit3->text().isEmpty()) {
        QSqlQuery q = qv::exec(conn(), kSqlPartner, {{"v", Edit3->text()}});
        if (!q.next())
            return refuse(QStringLiteral("供应商信息中没有这个供应商编号!"), Edit3);
        if (q.value(1).toString().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
            return refuse(QStringLiteral("这个供应商编号已经被停用,不能再用!"), Edit3);
        Edit4->setText(q.value(0).toString());
    } else {
        Edit4->clear();
    }

    if (!Edit91->text().isEmpty()) {
        bool ok = false;
        const double rate = parseNumber(Edit91->text(), &ok);
        if (!ok)
            return refuse(QStringLiteral("您输入的不是小数类型的税率(%)!"), Edit91);
        if (rate < 0)
            return refuse(QStringLiteral("税率(%)不能小于零!"), Edit91);
        if (rate > 1000)
            return refuse(QStringLiteral("税率(%)不能大于1000!"), Edit91);
    }

    if (!ComboBox2->currentText().isEmpty() && !isItem(ComboBox2))
        return refuse(QStringLiteral("没有这个结帐方式,请从下拉框中选择!"), ComboBox2);

    if (cur_sz.bbmc != 1)
        ComboBox93->setEditText(QString());
    if (!ComboBox93->currentText().isEmpty() && !isItem(ComboBox93))
        return refuse(QStringLiteral("没有这个交易币别,请从下拉框中选择!"), ComboBox93);

    if (Edit92->text().isEmpty()) {
        Edit92->setText(QStringLiteral("0"));
    } else {
        bool ok = false;
        const double value = parseNumber(Edit92->text(), &ok);
        if (!ok)
            return refuse(QStringLiteral("您输入的不是小数类型的数量!"), Edit92);
        Edit92->setText(formatFloat(cur_sz.sl, value));
        const double quantity = roundByMask(value, cur_sz.sl);
        if (m_kind.negativeQuantity) {
            if (quantity < -1000000)
                return refuse(QStringLiteral("输入的数量太小了!"), Edit92);
            if (quantity < 0
                && !askYesNo(QStringLiteral("输入的数量为负数,代表商品出库,是否真的要保存?"), this))
                return false;
        } else if (quantity < 0) {
            return refuse(QStringLiteral("数量不能小于零!"), Edit92);
        }
        if (quantity > 1000000)
            return refuse(QStringLiteral("输入的数量太大了!"), Edit92);
    }

    if (!CheckBox33->isChecked()) {
        if (!RadioButton21->isChecked() && !RadioButton22->isChecked() && !RadioButton23->isChecked()
            && !RadioButton24->isChecked())
            return refuse(QStringLiteral("请选择一种折扣规则!"), nullptr);
        if (RadioButton22->isChecked()) {
            if (Edit22->text().isEmpty())
                return refuse(QStringLiteral("折扣不能为空!"), Edit22);
            bool ok = false;
            const double d = parseNumber(Edit22->text(), &ok);
            if (!ok)
                return refuse(QStringLiteral("折扣应在0到1之间,您输入的不是小数类型的折扣!"), Edit22);
            if (d < 0)
                return refuse(QStringLiteral("折扣应在0到1之间,不能小于零!"), Edit22);
            if (d > 1)
                return refuse(QStringLiteral("折扣应在0到1之间,不能大于1!"), Edit22);
        }
    }
    return true;
}

void PurchaseSettingsDialog::SpeedButton1Click()
{
    try {
        if (!validate())
            return;
    } catch (const DbError &) {
        showInfo(QStringLiteral("保存数据时出现错误!"), this);
        return;
    }

    auto keep = [](const char *item, bool on, const QString &mc, const QString &bt, const QString &sz = {},
                   const QString &cs = {}) {
        return DocSettingWrite{QLatin1String(item), on, {mc, bt, sz, cs}};
    };
    const QString no = QStringLiteral("N");
    QList<DocSettingWrite> writes;
    writes << keep("jbr", CheckBox1->isChecked() || !Edit1->text().isEmpty(), QStringLiteral("经办人"),
                   flag(CheckBox1), Edit1->text());
    if (CheckBox2)
        writes << keep("sqbm", CheckBox2->isChecked() || !departmentCode.isEmpty(), QStringLiteral("申请部门"),
                       flag(CheckBox2), departmentCode.isNull() ? QStringLiteral("") : departmentCode);
    if (ComboBox120)
        writes << keep("ckmc", !ComboBox120->currentText().isEmpty(), QStringLiteral("入库仓库"), no,
                       ComboBox120->currentText());
    writes << keep("wldw", CheckBox3->isChecked() || !Edit3->text().isEmpty(), QStringLiteral("供应商"),
                   flag(CheckBox3), Edit3->text());
    writes << keep("lxr", CheckBox4->isChecked(), QStringLiteral("联系人"), QStringLiteral("Y"));
    writes << keep("hsl", CheckBox5->isChecked() || !Edit91->text().isEmpty(), QStringLiteral("税率(%)"),
                   flag(CheckBox5), Edit91->text());
    writes << keep("jzfs", CheckBox6->isChecked() || !ComboBox2->currentText().isEmpty(),
                   QStringLiteral("结帐方式"), flag(CheckBox6), ComboBox2->currentText());
    writes << keep("bbmc", CheckBox7->isChecked() || !ComboBox93->currentText().isEmpty(),
                   QStringLiteral("交易币别"), flag(CheckBox7), ComboBox93->currentText());
    writes << keep("sl", Edit92->text() != QLatin1String("0"), QStringLiteral("数量"), no, Edit92->text());
    writes << keep("dj", !RadioButton2->isChecked(), QStringLiteral("单价"), no, priceCode());
    if (CheckBox33->isChecked()) {
        writes << keep("zk", true, QStringLiteral("折扣"), no, QStringLiteral("1"), QStringLiteral("1"));
    } else {
        const QString rule = RadioButton22->isChecked()   ? QStringLiteral("2")
                             : RadioButton23->isChecked() ? QStringLiteral("3")
                             : RadioButton24->isChecked() ? QStringLiteral("4")
                                                          : QStringLiteral("1");
        writes << keep("zk", rule != QLatin1String("1"), QStringLiteral("折扣"), QStringLiteral("Y"), rule,
                       rule == QLatin1String("2") ? Edit22->text() : QStringLiteral("1"));
    }
    if (CheckBox53)
        writes << keep("cw", CheckBox53->isChecked(), QStringLiteral("付款"), no, QStringLiteral("1"));
    writes << keep("gbwz", !RadioButton8->isChecked(), QStringLiteral("光标位置"), no, QStringLiteral("2"));
    writes << keep("bcwdjh", !RadioButton12->isChecked(), QStringLiteral("保存完单据后"), no,
                   RadioButton10->isChecked() ? QStringLiteral("1") : QStringLiteral("2"));

    try {
        Transaction tx(conn());
        writeDocSettings(conn(), m_kind.prefix, writes);
        for (DataGrid *grid : std::as_const(m_listGrids))
            adjustListGrid(grid, CheckBox33->isChecked());
        tx.commit();
    } catch (const DbError &) {
        showInfo(QStringLiteral("保存数据时出现错误!"), this);
        return;
    }
    showInfo(QStringLiteral("数据保存成功!"), this);
    accept();
}

} // namespace qv
