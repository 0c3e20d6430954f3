#include "pos/sp_qbpossz.h"

#include "pos/sp_qbpossz_lists.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "registers/register_common.h"
#include "shell/cur_sz.h"
#include "shell/sp_doc_settings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_qbpossz_frm *sp_qbpossz_frm = nullptr;

namespace {

const QString kTable = QStringLiteral("sp_pos_kdszb");
const QString kPrefix = QStringLiteral("pos_");

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

QRadioButton *radio(QWidget *owner, const char *name, const QString &text)
{
    auto *r = new QRadioButton(text, owner);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

/// A group of radio buttons side by side.
QGroupBox *radioGroup(QWidget *owner, const char *name, const QString &title, std::initializer_list<QRadioButton **> targets,
                      std::initializer_list<std::pair<const char *, const char *>> buttons)
{
    auto *g = new QGroupBox(title, owner);
    g->setObjectName(QString::fromLatin1(name));
    auto *l = new QHBoxLayout(g);
    auto slot = targets.begin();
    for (const auto &[n, text] : buttons) {
        **slot = radio(g, n, QString::fromUtf8(text));
        l->addWidget(**slot);
        ++slot;
    }
    l->addStretch();
    return g;
}

} // namespace

Tsp_qbpossz_frm::Tsp_qbpossz_frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sp_qbpossz_frm"));
    setWindowTitle(QStringLiteral("POS设置"));
    auto *lay = new QVBoxLayout(this);
    Ribsetpage = new QTabWidget(this);
    Ribsetpage->setObjectName(QStringLiteral("Ribsetpage"));
    lay->addWidget(Ribsetpage);

    TabSheet5 = new QWidget;
    TabSheet5->setObjectName(QStringLiteral("TabSheet5"));
    auto *page = new QVBoxLayout(TabSheet5);
    auto *top = new QHBoxLayout;
    top->setObjectName(QStringLiteral("Panel2"));
    SpeedButton10 = qv::reg::speedButton(TabSheet5, "SpeedButton10", QStringLiteral("保存&E"));
    SpeedButton_help = qv::reg::speedButton(TabSheet5, "SpeedButton_help", QStringLiteral("帮助&K"));
    SpeedButton11 = qv::reg::speedButton(TabSheet5, "SpeedButton11", QStringLiteral("退出&Q"));
    top->addWidget(SpeedButton10);
    top->addWidget(SpeedButton_help);
    top->addWidget(SpeedButton11);
    top->addStretch();
    page->addLayout(top);

    auto *g1 = new QGroupBox(QStringLiteral("设置"), TabSheet5);
    g1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g1l = new QHBoxLayout(g1);
    auto *label5 = new QLabel(QStringLiteral("默认数量"), g1);
    label5->setObjectName(QStringLiteral("Label5"));
    Edit92 = new QLineEdit(g1);
    Edit92->setObjectName(QStringLiteral("Edit92"));
    CheckBox1 = new QCheckBox(QStringLiteral("交班提醒"), g1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    g1l->addWidget(label5);
    g1l->addWidget(Edit92);
    g1l->addWidget(CheckBox1);
    g1l->addStretch();
    page->addWidget(g1);

    page->addWidget(radioGroup(TabSheet5, "GroupBox4", QStringLiteral("单价"), {&RadioButton5, &RadioButton6, &RadioButton7},
                               {{"RadioButton5", "批发价"}, {"RadioButton6", "零售价"}, {"RadioButton7", "0"}}));

    auto *g6 = new QGroupBox(QStringLiteral("折扣"), TabSheet5);
    g6->setObjectName(QStringLiteral("GroupBox6"));
    auto *g6l = new QVBoxLayout(g6);
    CheckBox33 = new QCheckBox(QStringLiteral("不显示折扣"), g6);
    CheckBox33->setObjectName(QStringLiteral("CheckBox33"));
    g6l->addWidget(CheckBox33);
    GroupBox33 = new QGroupBox(QStringLiteral("折扣规则"), g6);
    GroupBox33->setObjectName(QStringLiteral("GroupBox33"));
    auto *g33 = new QGridLayout(GroupBox33);
    RadioButton21 = radio(GroupBox33, "RadioButton21", QStringLiteral("不打折"));
    RadioButton22 = radio(GroupBox33, "RadioButton22", QStringLiteral("统一折扣为"));
    Edit22 = new QLineEdit(GroupBox33);
    Edit22->setObjectName(QStringLiteral("Edit22"));
    RadioButton23 = radio(GroupBox33, "RadioButton23", QStringLiteral("优先使用商品折扣"));
    RadioButton24 = radio(GroupBox33, "RadioButton24", QStringLiteral("优先使用客户折扣"));
    g33->addWidget(RadioButton21, 0, 0);
    g33->addWidget(RadioButton22, 1, 0);
    g33->addWidget(Edit22, 1, 1);
    g33->addWidget(RadioButton23, 2, 0);
    g33->addWidget(RadioButton24, 3, 0);
    g6l->addWidget(GroupBox33);
    page->addWidget(g6);

    page->addWidget(radioGroup(TabSheet5, "GroupBox3", QStringLiteral("光标位置"), {&RadioButton8, &RadioButton9},
                               {{"RadioButton8", "商品编号框"}, {"RadioButton9", "条码框"}}));
    auto *after = new QHBoxLayout;
    after->addWidget(radioGroup(TabSheet5, "GroupBox5", QStringLiteral("销售商品-收完款后"),
                                {&RadioButton11, &RadioButton12}, {{"RadioButton11", "打印"}, {"RadioButton12", "无操作"}}));
    after->addWidget(radioGroup(TabSheet5, "GroupBox2", QStringLiteral("会员充值-收完款后"),
                                {&RadioButton1, &RadioButton2}, {{"RadioButton1", "打印"}, {"RadioButton2", "无操作"}}));
    page->addLayout(after);
    page->addStretch();
    Ribsetpage->addTab(TabSheet5, QStringLiteral("初始设置"));

    // The list pages of the function buttons and payment types, opened when first shown.
    const auto listPage = [this](qv::pos::KeyedList list, const char *pageName, const QString &caption) {
        auto *p = new qv::pos::KeyedListPage(list, nullptr);
        p->setObjectName(QString::fromLatin1(pageName));
        connect(p, &qv::FlatRegisterPanel::closeRequested, this, &QDialog::reject);
        Ribsetpage->addTab(p, caption);
        return p;
    };
    TabSheet3 = listPage(qv::pos::KeyedList::Buttons, "TabSheet3", QStringLiteral("POS按钮"));
    TabSheet1 = listPage(qv::pos::KeyedList::PaymentTypes, "TabSheet1", QStringLiteral("收款类别"));
    connect(Ribsetpage, &QTabWidget::currentChanged, this, [this](int) { openPage(Ribsetpage->currentWidget()); });
    Ribsetpage->setCurrentWidget(TabSheet5);

    connect(SpeedButton10, &QToolButton::clicked, this, &Tsp_qbpossz_frm::SpeedButton10Click);
    connect(SpeedButton11, &QToolButton::clicked, this, &QDialog::reject);
    connect(SpeedButton_help, &QToolButton::clicked, this,
            [this] { qv::reg::openHelp(QStringLiteral("销售管理"), QStringLiteral("POS管理"), windowTitle()); });
    connect(CheckBox33, &QCheckBox::toggled, this, &Tsp_qbpossz_frm::applyDiscountRule);
    for (QRadioButton *r : {RadioButton21, RadioButton23, RadioButton24})
        connect(r, &QRadioButton::clicked, this, &Tsp_qbpossz_frm::applyDiscountRule);
    connect(RadioButton22, &QRadioButton::clicked, this, [this] {
        applyDiscountRule();
        Edit22->setFocus();
    });
    for (QWidget *w : TabSheet5->findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
            w->installEventFilter(this);
}

Tsp_qbpossz_frm::~Tsp_qbpossz_frm()
{
    if (sp_qbpossz_frm == this)
        sp_qbpossz_frm = nullptr;
}

qv::pos::KeyedListPage *Tsp_qbpossz_frm::openPage(QWidget *page)
{
    auto *list = qobject_cast<qv::pos::KeyedListPage *>(page);
    if (list && !m_opened.contains(list)) {
        m_opened << list;
        list->FormCreate();
    }
    return list;
}

void Tsp_qbpossz_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

bool Tsp_qbpossz_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (isEnter(key)) {
            SpeedButton10Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tsp_qbpossz_frm::applyDiscountRule()
{
    const bool hidden = CheckBox33->isChecked();
    GroupBox33->setStyleSheet(hidden ? QStringLiteral("QGroupBox { color: grey; }") : QStringLiteral("QGroupBox { color: blue; }"));
    for (QRadioButton *r : {RadioButton21, RadioButton22, RadioButton23, RadioButton24})
        r->setEnabled(!hidden);
    Edit22->setEnabled(!hidden && RadioButton22->isChecked());
}

void Tsp_qbpossz_frm::FormShow()
{
    Edit92->setText(QStringLiteral("1"));
    CheckBox1->setChecked(false);
    RadioButton6->setChecked(true);
    CheckBox33->setChecked(false);
    RadioButton21->setChecked(true);
    Edit22->clear();
    RadioButton9->setChecked(true);
    RadioButton11->setChecked(true);
    RadioButton1->setChecked(true);
    try {
        const qv::DocSettings s = qv::DocSettings::load(qv::conn(), kPrefix, QStringLiteral("6"), kTable);
        if (s.has(QStringLiteral("sl")))
            Edit92->setText(s.value(QStringLiteral("sl")));
        CheckBox1->setChecked(s.value(QStringLiteral("jbsj")) == QLatin1String("Y"));
        const QString dj = s.value(QStringLiteral("dj"));
        (dj == QLatin1String("5") ? RadioButton5 : dj == QLatin1String("7") ? RadioButton7 : RadioButton6)->setChecked(true);
        if (!s.discountShown()) {
            CheckBox33->setChecked(true);
        } else {
            const QString rule = s.discountRule();
            QRadioButton *const rules[] = {RadioButton21, RadioButton22, RadioButton23, RadioButton24};
            rules[rule.toInt() - 1]->setChecked(true);
            if (rule == QLatin1String("2"))
                Edit22->setText(s.row(QStringLiteral("zk")).cs);
        }
        (s.value(QStringLiteral("gbwz")) == QLatin1String("1") ? RadioButton8 : RadioButton9)->setChecked(true);
        (s.value(QStringLiteral("sk_xssp")) == QLatin1String("2") ? RadioButton12 : RadioButton11)->setChecked(true);
        (s.value(QStringLiteral("sk_hycz")) == QLatin1String("2") ? RadioButton2 : RadioButton1)->setChecked(true);
    } catch (const qv::DbError &) {
        qv::showInfo(QStringLiteral("出现错误,可能是数据库连接中断引起的,请关掉此界面后重新打开!"), this);
    }
    applyDiscountRule();
}

bool Tsp_qbpossz_frm::validate()
{
    const auto refuse = [this](const QString &text, QWidget *focus) {
        qv::showInfo(text, this);
        if (focus)
            focus->setFocus();
        return false;
    };
    if (Edit92->text().isEmpty()) {
        Edit92->setText(QStringLiteral("1"));
    } else {
        bool ok = false;
        const double value = qv::parseNumber(Edit92->text(), &ok);
        if (!ok)
            return refuse(QStringLiteral("您输入的不是小数类型的默认数量!"), Edit92);
        Edit92->setText(qv::formatFloat(cur_sz.sl, value));
        const double quantity = qv::parseNumber(Edit92->text(), &ok);
        if (quantity < -1000000)
            return refuse(QStringLiteral("输入的默认数量太小了!"), Edit92);
        if (quantity < 0 && !qv::askYesNo(QStringLiteral("输入的默认数量为负数,代表商品入库,是否真的要保存?"), this))
            return false;
        if (quantity > 1000000)
            return refuse(QStringLiteral("输入的默认数量太大了!"), Edit92);
    }
    if (!CheckBox33->isChecked()) {
        if (!RadioButton21->isChecked() && !RadioButton22->isChecked() && !RadioButton23->isChecked()
            && !RadioButton24->isChecked())
            return refuse(QStringLiteral("请选择一种折扣规则!"), nullptr);
        if (RadioButton22->isChecked()) {
            const QString refusal = qv::uniformDiscountRefusal(Edit22->text());
            if (!refusal.isEmpty())
                return refuse(refusal, Edit22);
        }
    }
    return true;
}

void Tsp_qbpossz_frm::SpeedButton10Click()
{
    if (!validate())
        return;
    const QString n = QStringLiteral("N");
    const auto row = [&n](const char *mc, const QString &sz) { return qv::DocSettingRow{QString::fromUtf8(mc), n, sz, {}}; };
    QList<qv::DocSettingWrite> writes;
    writes << qv::DocSettingWrite{QStringLiteral("sl"), Edit92->text() != QLatin1String("1"), row("默认数量", Edit92->text())};
    writes << qv::DocSettingWrite{QStringLiteral("jbsj"), CheckBox1->isChecked(), row("交班提醒", QStringLiteral("Y"))};
    writes << qv::DocSettingWrite{QStringLiteral("dj"), !RadioButton6->isChecked(),
                                  row("单价", RadioButton5->isChecked() ? QStringLiteral("5")
                                              : RadioButton7->isChecked() ? QStringLiteral("7")
                                                                          : QStringLiteral("6"))};
    qv::DocSettingWrite zk{QStringLiteral("zk"), true, {QStringLiteral("折扣"), n, QStringLiteral("1"), QStringLiteral("1")}};
    if (!CheckBox33->isChecked()) {
        zk.keep = !RadioButton21->isChecked();
        zk.row.bt = QStringLiteral("Y");
        zk.row.sz = RadioButton22->isChecked()   ? QStringLiteral("2")
                    : RadioButton23->isChecked() ? QStringLiteral("3")
                    : RadioButton24->isChecked() ? QStringLiteral("4")
                                                 : QStringLiteral("1");
        if (RadioButton22->isChecked())
            zk.row.cs = Edit22->text();
    }
    writes << zk;
    writes << qv::DocSettingWrite{QStringLiteral("gbwz"), !RadioButton9->isChecked(),
                                  row("光标位置", RadioButton8->isChecked() ? QStringLiteral("1") : QStringLiteral("2"))};
    writes << qv::DocSettingWrite{QStringLiteral("sk_xssp"), !RadioButton11->isChecked(),
                                  row("销售商品-收完款后", RadioButton12->isChecked() ? QStringLiteral("2") : QStringLiteral("1"))};
    writes << qv::DocSettingWrite{QStringLiteral("sk_hycz"), !RadioButton1->isChecked(),
                                  row("会员充值-收完款后", RadioButton2->isChecked() ? QStringLiteral("2") : QStringLiteral("1"))};
    try {
        qv::Transaction tx(qv::conn());
        qv::writeDocSettings(qv::conn(), kPrefix, writes, kTable);
        tx.commit();
    } catch (const qv::DbError &) {
        qv::showInfo(QStringLiteral("保存数据时出现错误!"), this);
        return;
    }
    qv::showInfo(QStringLiteral("数据保存成功!"), this);
}

// ---------------------------------------------------------------------------

namespace {

constexpr int kEdgeBand = 3;
constexpr int kMinSize = 25;
constexpr int kMaxSize = 300;

/// The whole number of a size box from 25 to 300, or 0.
int sizeOf(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok && v >= kMinSize && v <= kMaxSize ? v : 0;
}

} // namespace

Tsp_qbpossz_andx_frm::Tsp_qbpossz_andx_frm(Kind kind, QWidget *parent) : QDialog(parent)
{
    const bool buttons = kind == Buttons;
    setObjectName(buttons ? QStringLiteral("sp_qbpossz_ansz_andx_frm") : QStringLiteral("sp_qbpossz_sklb_andx_frm"));
    setWindowTitle(QStringLiteral("按钮大小"));
    m_w = buttons ? QStringLiteral("ansz_w") : QStringLiteral("sklb_w");
    m_h = buttons ? QStringLiteral("ansz_h") : QStringLiteral("sklb_h");
    m_wName = buttons ? QStringLiteral("按钮大小_长") : QStringLiteral("收款类别_长");
    m_hName = buttons ? QStringLiteral("按钮大小_宽") : QStringLiteral("收款类别_宽");

    auto *lay = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *g2 = new QGroupBox(QStringLiteral("按钮长度与宽度"), this);
    g2->setObjectName(QStringLiteral("GroupBox2"));
    auto *g2l = new QGridLayout(g2);
    Edit1 = new QLineEdit(g2);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(g2);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    g2l->addWidget(new QLabel(QStringLiteral("按钮长度"), g2), 0, 0);
    g2l->addWidget(Edit1, 0, 1);
    g2l->addWidget(new QLabel(QStringLiteral("按钮宽度"), g2), 1, 0);
    g2l->addWidget(Edit2, 1, 1);
    row->addWidget(g2);
    auto *g1 = new QGroupBox(QStringLiteral("可拖动按钮四周改变按钮的长度与宽度"), this);
    g1->setObjectName(QStringLiteral("GroupBox1"));
    g1->setMinimumSize(kMaxSize + 20, kMaxSize + 30);
    auto *sample = new QPushButton(QStringLiteral("按钮"), g1);
    sample->setObjectName(QStringLiteral("Panel33"));
    sample->move(10, 20);
    sample->resize(100, 100);
    sample->setMouseTracking(true);
    sample->installEventFilter(this);
    Panel33 = sample;
    row->addWidget(g1);
    lay->addLayout(row);
    auto *bar = new QHBoxLayout;
    SpeedButton1 = qv::reg::speedButton(this, "SpeedButton1", QStringLiteral("确定&Y"));
    SpeedButton2 = qv::reg::speedButton(this, "SpeedButton2", QStringLiteral("退出&Q"));
    bar->addStretch();
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton2);
    lay->addLayout(bar);

    connect(SpeedButton1, &QToolButton::clicked, this, &Tsp_qbpossz_andx_frm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
    for (QLineEdit *e : {Edit1, Edit2}) {
        connect(e, &QLineEdit::editingFinished, this, [this, e] { boxLeft(e); });
        e->installEventFilter(this);
    }
}

void Tsp_qbpossz_andx_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && !m_loaded && !load())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

bool Tsp_qbpossz_andx_frm::load()
{
    Edit1->setText(QStringLiteral("100"));
    Edit2->setText(QStringLiteral("100"));
    try {
        const qv::DocSettings s = qv::DocSettings::load(qv::conn(), kPrefix, QStringLiteral("6"), kTable);
        if (s.has(m_w))
            Edit1->setText(s.value(m_w));
        if (s.has(m_h))
            Edit2->setText(s.value(m_h));
    } catch (const qv::DbError &) {
        qv::showInfo(QStringLiteral("加载数据时出现错误,可能是网络中断的原因!"), this);
        return false;
    }
    boxLeft(Edit1);
    boxLeft(Edit2);
    m_loaded = true;
    return true;
}

void Tsp_qbpossz_andx_frm::boxLeft(QLineEdit *box)
{
    const int v = sizeOf(box->text());
    if (!v)
        return;
    if (box == Edit1)
        Panel33->resize(v, Panel33->height());
    else
        Panel33->resize(Panel33->width(), v);
}

bool Tsp_qbpossz_andx_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel33) {
        const auto edgesAt = [this](QPoint p) {
            Qt::Edges e;
            if (p.x() < kEdgeBand)
                e |= Qt::LeftEdge;
            if (p.x() >= Panel33->width() - kEdgeBand)
                e |= Qt::RightEdge;
            if (p.y() < kEdgeBand)
                e |= Qt::TopEdge;
            if (p.y() >= Panel33->height() - kEdgeBand)
                e |= Qt::BottomEdge;
            return e;
        };
        const auto cursorFor = [](Qt::Edges e) {
            const bool h = e & (Qt::LeftEdge | Qt::RightEdge), v = e & (Qt::TopEdge | Qt::BottomEdge);
            if (h && v)
                return ((e & Qt::LeftEdge) != 0) == ((e & Qt::TopEdge) != 0) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
            return h ? Qt::SizeHorCursor : v ? Qt::SizeVerCursor : Qt::ArrowCursor;
        };
        auto *me = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_dragEdges = edgesAt(me->position().toPoint());
            m_dragStart = me->globalPosition().toPoint();
            m_dragSize = Panel33->size();
            if (m_dragEdges)
                return true;
            break;
        case QEvent::MouseMove:
            if (!(me->buttons() & Qt::LeftButton) || !m_dragEdges) {
                Panel33->setCursor(cursorFor(edgesAt(me->position().toPoint())));
                break;
            } else {
                const QPoint d = me->globalPosition().toPoint() - m_dragStart;
                int w = m_dragSize.width(), h = m_dragSize.height();
                if (m_dragEdges & Qt::RightEdge)
                    w += d.x();
                if (m_dragEdges & Qt::LeftEdge)
                    w -= d.x();
                if (m_dragEdges & Qt::BottomEdge)
                    h += d.y();
                if (m_dragEdges & Qt::TopEdge)
                    h -= d.y();
                Panel33->resize(std::clamp(w, 1, kMaxSize), std::clamp(h, 1, kMaxSize));
                Edit1->setText(QString::number(Panel33->width()));
                Edit2->setText(QString::number(Panel33->height()));
                return true;
            }
        case QEvent::MouseButtonRelease:
            if (m_dragEdges) {
                m_dragEdges = {};
                return true;
            }
            break;
        default:
            break;
        }
    } else if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event)->key())) {
        SpeedButton1Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tsp_qbpossz_andx_frm::SpeedButton1Click()
{
    const auto check = [this](QLineEdit *box, const QString &what) {
        const auto refuse = [this, box](const QString &text) {
            qv::showInfo(text, this);
            box->setFocus();
            return false;
        };
        if (box->text().isEmpty())
            return refuse(what + QStringLiteral("不能为空!"));
        bool ok = false;
        const int v = box->text().trimmed().toInt(&ok);
        if (!ok)
            return refuse(QStringLiteral("您输入的不是整数类型的") + what + QStringLiteral("!"));
        if (v < kMinSize)
            return refuse(what + QStringLiteral("不能小于25!"));
        if (v > kMaxSize)
            return refuse(what + QStringLiteral("不能大于300!"));
        box->setText(QString::number(v));
        return true;
    };
    if (!check(Edit1, QStringLiteral("按钮长度")) || !check(Edit2, QStringLiteral("按钮宽度")))
        return;
    qv::DocSettingWrite w{m_w, true, {m_wName, {}, Edit1->text(), {}}, true};
    qv::DocSettingWrite h{m_h, true, {m_hName, {}, Edit2->text(), {}}, true};
    try {
        qv::Transaction tx(qv::conn());
        qv::writeDocSettings(qv::conn(), kPrefix, {w, h}, kTable);
        tx.commit();
    } catch (const qv::DbError &e) {
        qv::showInfo(QStringLiteral("更新出错,") + QString::fromUtf8(e.what()), this);
        return;
    }
    qv::showInfo(QStringLiteral("保存成功!"), this);
    accept();
}
