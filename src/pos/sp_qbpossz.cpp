/*
 * Edits POS settings through two dialogs that are both driven by lists of SettingRow. The same
 * list builds the controls, fills them through showSettings(), is checked by checkSettings() and
 * is turned into database writes inside a transaction, so a new option is mainly a new row. The
 * settings window also hosts two list pages whose data is opened on first display. The size dialog
 * keeps two number boxes and a sample button in step: typing resizes the sample, and dragging the
 * sample rewrites the boxes.
 */
#include "pos/sp_qbpossz.h"
#include "platform/ui/child_links.h"
#include "platform/ui/bare_dialog.h"

#include "platform/ui/tool_button.h"
#include "pos/sp_qbpossz_lists.h"

#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "registers/register_common.h"
#include "shell/cur_sz.h"
#include "shell/setting_binder.h"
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

// Both dialogs read and write with this table and prefix, so item names must stay distinct across
// their lists, as ansz_w and sklb_w are from sl, dj and zk.
const QString kTable = QStringLiteral("sp_pos_kdszb");
const QString kPrefix = QStringLiteral("pos_");

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Gives the first row of that kind, or null when there is none. The pointer leads into the list
// passed in, so that list has to outlive it; the static one from rows() does.
const qv::SettingRow *rowOf(const QList<qv::SettingRow> &rows, qv::SettingKind kind)
{
    for (const qv::SettingRow &r : rows)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

} // namespace

// Built once and kept for the life of the program, so references and pointers into it stay valid.
// The widget names are also the object names the constructor looks up, and the order decides the
// layout: the last two group rows share one line.
const QList<qv::SettingRow> &Tsp_qbpossz_frm::rows()
{
    using K = qv::SettingKind;
    static const QList<qv::SettingRow> list{
        {.item = "sl", .kind = K::Quantity, .caption = "默认数量", .widget = "Edit92", .label = "默认数量",
         .labelName = "Label5", .defaultValue = "1", .negativeAsks = true,
         .negativeQuestion = "输入的默认数量为负数,代表商品入库,是否真的要保存?", .quantityWord = "默认数量"},
        {.item = "jbsj", .kind = K::Tick, .caption = "交班提醒", .options = {{"CheckBox1", "交班提醒", "Y"}}},
        {.item = "dj", .kind = K::Choice, .caption = "单价", .widget = "GroupBox4", .label = "单价",
         .defaultValue = "6",
         .options = {{"RadioButton5", "批发价", "5"}, {"RadioButton6", "零售价", "6"}, {"RadioButton7", "0", "7"}}},
        {.item = "zk", .kind = K::Discount, .caption = "折扣", .widget = "GroupBox6", .label = "折扣",
         .options = {{"RadioButton21", "不打折", "1"},
                     {"RadioButton22", "统一折扣为", "2"},
                     {"RadioButton23", "优先使用商品折扣", "3"},
                     {"RadioButton24", "优先使用客户折扣", "4"}}},
        {.item = "gbwz", .kind = K::Choice, .caption = "光标位置", .widget = "GroupBox3", .label = "光标位置",
         .defaultValue = "2", .options = {{"RadioButton8", "商品编号框", "1"}, {"RadioButton9", "条码框", "2"}}},
        {.item = "sk_xssp", .kind = K::Choice, .caption = "销售商品-收完款后", .widget = "GroupBox5",
         .label = "销售商品-收完款后", .defaultValue = "1",
         .options = {{"RadioButton11", "打印", "1"}, {"RadioButton12", "无操作", "2"}}},
        {.item = "sk_hycz", .kind = K::Choice, .caption = "会员充值-收完款后", .widget = "GroupBox2",
         .label = "会员充值-收完款后", .defaultValue = "1",
         .options = {{"RadioButton1", "打印", "1"}, {"RadioButton2", "无操作", "2"}}},
    };
    return list;
}

// The order matters: the controls are built from rows(), the page is added to the tab widget, the
// members are looked up, and only then are the list pages, signals and key filters attached.
Tsp_qbpossz_frm::Tsp_qbpossz_frm(QWidget *parent) : QDialog(parent)
{
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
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
    SpeedButton10 = qv::toolBarButton(TabSheet5, "SpeedButton10", QStringLiteral("保存&E"));
    SpeedButton_help = qv::toolBarButton(TabSheet5, "SpeedButton_help", QStringLiteral("帮助&K"));
    SpeedButton11 = qv::toolBarButton(TabSheet5, "SpeedButton11", QStringLiteral("退出&Q"));
    top->addWidget(SpeedButton10);
    top->addWidget(SpeedButton_help);
    top->addWidget(SpeedButton11);
    top->addStretch();
    page->addLayout(top);

    // The rows' widgets: the quantity and the tick box side by side in 设置,
    // the groups below, the two after-payment groups sharing the last line.
    auto *g1 = new QGroupBox(QStringLiteral("设置"), TabSheet5);
    g1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g1l = new QHBoxLayout(g1);
    page->addWidget(g1);
    QList<QWidget *> groups;
    for (const qv::SettingRow &r : rows()) {
        const bool inSettings = r.kind == qv::SettingKind::Quantity || r.kind == qv::SettingKind::Tick;
        // The callback uses GroupBox33, which is assigned further down, so it must not run while
        // the controls are still being built.
        QWidget *w = qv::buildSettingWidget(r, inSettings ? g1 : TabSheet5, [this] { applyDiscountRule(); });
        if (inSettings) {
            // A tick box row has no label because the box carries its own text; the quantity row
            // needs one beside it.
            if (!r.label.isEmpty()) {
                auto *label = new QLabel(r.label, g1);
                label->setObjectName(r.labelName);
                g1l->addWidget(label);
            }
            g1l->addWidget(w);
        } else {
            groups << w;
        }
    }
    g1l->addStretch();
    auto *after = new QHBoxLayout;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        // rows() yields five groups, so indexes 0 to 2 go below one another and 3 and 4 go side by
        // side. The size is signed, so a list of fewer than two groups gives a negative bound and
        // not a huge one.
        if (i < groups.size() - 2)
            page->addWidget(groups[i]);
        else
            after->addWidget(groups[i]);
    }
    page->addLayout(after);
    page->addStretch();
    Ribsetpage->addTab(TabSheet5, QStringLiteral("初始设置"));

    // The lookups start from this window, and TabSheet5 was created without a parent, so they find
    // its controls only because addTab() has by now made the page a descendant.
    const auto edit = [this](const char *name) { return findChild<QLineEdit *>(QLatin1String(name)); };
    const auto radio = [this](const char *name) { return findChild<QRadioButton *>(QLatin1String(name)); };
    Edit92 = edit("Edit92");
    Edit22 = edit("Edit22");
    CheckBox1 = findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    CheckBox33 = findChild<QCheckBox *>(QStringLiteral("CheckBox33"));
    GroupBox33 = findChild<QGroupBox *>(QStringLiteral("GroupBox33"));
    RadioButton5 = radio("RadioButton5");
    RadioButton6 = radio("RadioButton6");
    RadioButton7 = radio("RadioButton7");
    RadioButton21 = radio("RadioButton21");
    RadioButton22 = radio("RadioButton22");
    RadioButton23 = radio("RadioButton23");
    RadioButton24 = radio("RadioButton24");
    RadioButton8 = radio("RadioButton8");
    RadioButton9 = radio("RadioButton9");
    RadioButton11 = radio("RadioButton11");
    RadioButton12 = radio("RadioButton12");
    RadioButton1 = radio("RadioButton1");
    RadioButton2 = radio("RadioButton2");

    // The list pages of the function buttons and payment types, opened when first shown.
    const auto listPage = [this](qv::pos::KeyedList list, const char *pageName, const QString &caption) {
        // Created without a parent since addTab() takes it over. FormCreate() is not called here;
        // that waits for openPage().
        auto *p = new qv::pos::KeyedListPage(list, nullptr);
        p->setObjectName(QString::fromLatin1(pageName));
        connect(p, &qv::FlatRegisterPanel::closeRequested, this, &QDialog::reject);
        Ribsetpage->addTab(p, caption);
        return p;
    };
    TabSheet3 = listPage(qv::pos::KeyedList::Buttons, "TabSheet3", QStringLiteral("POS按钮"));
    TabSheet1 = listPage(qv::pos::KeyedList::PaymentTypes, "TabSheet1", QStringLiteral("收款类别"));
    // Connected after the tabs are in place, because adding the first tab already changes the
    // current page. Selecting TabSheet5 afterwards opens no list, as it is not a KeyedListPage.
    connect(Ribsetpage, &QTabWidget::currentChanged, this, [this](int) { openPage(Ribsetpage->currentWidget()); });
    Ribsetpage->setCurrentWidget(TabSheet5);

    connect(SpeedButton10, &QToolButton::clicked, this, &Tsp_qbpossz_frm::SpeedButton10Click);
    connect(SpeedButton11, &QToolButton::clicked, this, &QDialog::reject);
    connect(SpeedButton_help, &QToolButton::clicked, this,
            [this] { qv::reg::openHelp(QStringLiteral("销售管理"), QStringLiteral("POS管理"), windowTitle()); });
    // Only inputs on the first page get the filter, so Enter saves the settings there while the
    // list pages keep Enter for themselves.
    for (QWidget *w : TabSheet5->findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
            w->installEventFilter(this);
}

Tsp_qbpossz_frm::~Tsp_qbpossz_frm()
{
    qv::cutChildLinks(this); // its children's handlers end first (docs/window-rules.md)
    // Compared first, so that destroying another instance does not clear the pointer to the window
    // in use.
    if (sp_qbpossz_frm == this)
        sp_qbpossz_frm = nullptr;
}

// Returns the list page whether or not it was opened before, and null for a page that is no list,
// such as TabSheet5.
qv::pos::KeyedListPage *Tsp_qbpossz_frm::openPage(QWidget *page)
{
    auto *list = qobject_cast<qv::pos::KeyedListPage *>(page);
    if (list && !m_opened.contains(list)) {
        // Noted before FormCreate() runs, so a nested call for the same page cannot create it
        // twice.
        m_opened << list;
        list->FormCreate();
    }
    return list;
}

void Tsp_qbpossz_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimized window;
    // reloading then would overwrite edits not yet saved.
    if (!event->spontaneous())
        FormShow();
}

bool Tsp_qbpossz_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter in a box, tick or radio button saves at once, and returning true keeps the key
        // from reaching the dialog's own Enter handling.
        if (isEnter(key)) {
            SpeedButton10Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tsp_qbpossz_frm::applyDiscountRule()
{
    // The result of rowOf() is dereferenced unchecked, which holds as long as rows() contains a
    // Discount row.
    const bool hidden = qv::showDiscountRuleState(this, *rowOf(rows(), qv::SettingKind::Discount));
    GroupBox33->setStyleSheet(hidden ? QStringLiteral("QGroupBox { color: grey; }") : QStringLiteral("QGroupBox { color: blue; }"));
}

void Tsp_qbpossz_frm::FormShow()
{
    // The first pass, with no stored settings, puts the defaults into the controls. load() is
    // evaluated before the second showSettings() starts, so when it throws the controls still show
    // the defaults and not a mixture.
    qv::showSettings(this, rows(), {});
    try {
        qv::showSettings(this, rows(), qv::DocSettings::load(qv::conn(), kPrefix, QStringLiteral("6"), kTable));
    } catch (const qv::DbError &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的,请关掉此界面后重新打开!")), this);
    }
    // Runs on both paths, after the controls have their final values, so the enabled state matches
    // what is displayed even when loading failed.
    applyDiscountRule();
}

void Tsp_qbpossz_frm::SpeedButton10Click()
{
    // Nothing is written unless all rows pass. The window stays open after a save as well as after
    // a failure, so the entries remain on screen.
    if (!qv::checkSettings(this, rows()))
        return;
    try {
        qv::Transaction tx(qv::conn());
        qv::writeDocSettings(qv::conn(), kPrefix, qv::settingWrites(this, rows()), kTable);
        // Reached only when the writes returned without throwing; an exception jumps past it to
        // the message.
        tx.commit();
    } catch (const qv::DbError &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("保存数据时出现错误!")), this);
        return;
    }
    qv::showInfo(QStringLiteral("数据保存成功!"), this);
}

// ---------------------------------------------------------------------------

namespace {

// Pixels along each side of the sample that count as its edge: at a width of 100, x 0 to 2 is the
// left edge and x 97 to 99 the right one.
constexpr int kEdgeBand = 3;
constexpr int kMinSize = 25;
constexpr int kMaxSize = 300;
constexpr int kDefaultSize = 100;

/// The whole number of a size box from 25 to 300, or 0.
int sizeOf(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // 0 can stand for "not usable" because it lies below kMinSize. " 120 " gives 120, while "24",
    // "301", "12.5" and an empty box give 0.
    return ok && v >= kMinSize && v <= kMaxSize ? v : 0;
}

} // namespace

QList<qv::SettingRow> Tsp_qbpossz_andx_frm::rows(Kind kind)
{
    // ansz_w/ansz_h (按钮大小_长/_宽) or sklb_w/sklb_h (收款类别_长/_宽)
    const bool buttons = kind == Buttons;
    const QString stem = buttons ? QStringLiteral("ansz") : QStringLiteral("sklb");
    const QString name = buttons ? QStringLiteral("按钮大小") : QStringLiteral("收款类别");
    const auto size = [&](const char *side, const char *nameSide, const char *widget, const char *label) {
        return qv::SettingRow{.item = stem + QLatin1String(side), .kind = qv::SettingKind::Whole,
                              .caption = name + QString::fromUtf8(nameSide), .widget = QLatin1String(widget),
                              .label = QString::fromUtf8(label), .defaultValue = QString::number(kDefaultSize),
                              .minimum = kMinSize, .maximum = kMaxSize, .valueOnly = true};
    };
    // Width first, height second: the constructor ties index 0 to Edit1 and index 1 to Edit2, and
    // boxLeft() treats Edit1 as the width.
    return {size("_w", "_长", "Edit1", "按钮长度"), size("_h", "_宽", "Edit2", "按钮宽度")};
}

Tsp_qbpossz_andx_frm::Tsp_qbpossz_andx_frm(Kind kind, QWidget *parent) : QDialog(parent), m_rows(rows(kind))
{
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
    setObjectName(kind == Buttons ? QStringLiteral("sp_qbpossz_ansz_andx_frm") : QStringLiteral("sp_qbpossz_sklb_andx_frm"));
    setWindowTitle(QStringLiteral("按钮大小"));

    auto *lay = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *g2 = new QGroupBox(QStringLiteral("按钮长度与宽度"), this);
    g2->setObjectName(QStringLiteral("GroupBox2"));
    auto *g2l = new QGridLayout(g2);
    QLineEdit *boxes[2] = {};
    for (int i = 0; i < 2; ++i) {
        // The cast is unchecked and relies on a Whole row being built as a QLineEdit; a row of
        // another kind in this list would break it.
        boxes[i] = static_cast<QLineEdit *>(qv::buildSettingWidget(m_rows[i], g2));
        g2l->addWidget(new QLabel(m_rows[i].label, g2), i, 0);
        g2l->addWidget(boxes[i], i, 1);
    }
    Edit1 = boxes[0];
    Edit2 = boxes[1];
    row->addWidget(g2);
    auto *g1 = new QGroupBox(QStringLiteral("可拖动按钮四周改变按钮的长度与宽度"), this);
    g1->setObjectName(QStringLiteral("GroupBox1"));
    // Room for the largest sample: placed at (10, 20) and 300 by 300 in size, it ends at (310,
    // 320) within a box of at least 320 by 330.
    g1->setMinimumSize(kMaxSize + 20, kMaxSize + 30);
    auto *sample = new QPushButton(QStringLiteral("按钮"), g1);
    sample->setObjectName(QStringLiteral("Panel33"));
    sample->move(10, 20);
    sample->resize(kDefaultSize, kDefaultSize);
    // Without tracking, move events arrive only while a button is held, and the resize cursor
    // would not appear on hovering over an edge.
    sample->setMouseTracking(true);
    sample->installEventFilter(this);
    Panel33 = sample;
    row->addWidget(g1);
    lay->addLayout(row);
    auto *bar = new QHBoxLayout;
    SpeedButton1 = qv::toolBarButton(this, "SpeedButton1", QStringLiteral("确定&Y"));
    SpeedButton2 = qv::toolBarButton(this, "SpeedButton2", QStringLiteral("退出&Q"));
    bar->addStretch();
    bar->addWidget(SpeedButton1);
    bar->addWidget(SpeedButton2);
    lay->addLayout(bar);

    connect(SpeedButton1, &QToolButton::clicked, this, &Tsp_qbpossz_andx_frm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
    for (QLineEdit *e : {Edit1, Edit2}) {
        // editingFinished follows user input and is not sent by setText(), so the numbers written
        // during a drag do not come back through boxLeft().
        connect(e, &QLineEdit::editingFinished, this, [this, e] { boxLeft(e); });
        e->installEventFilter(this);
    }
}

void Tsp_qbpossz_andx_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loads once, unless the caller already did so through load(). On failure the reject() is
    // queued, so the dialog closes after the show event is finished and not in the middle of it.
    if (!event->spontaneous() && !m_loaded && !load())
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

bool Tsp_qbpossz_andx_frm::load()
{
    qv::showSettings(this, m_rows, {});
    try {
        qv::showSettings(this, m_rows, qv::DocSettings::load(qv::conn(), kPrefix, QStringLiteral("6"), kTable));
    } catch (const qv::DbError &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("加载数据时出现错误,可能是网络中断的原因!")), this);
        return false;
    }
    // Filling the boxes from code sends no editingFinished, so the sample has to be brought to the
    // loaded sizes by hand.
    boxLeft(Edit1);
    boxLeft(Edit2);
    m_loaded = true;
    return true;
}

// Changes one side and keeps the other: "150" in Edit1 makes a 100 by 80 sample 150 by 80, while
// "400" leaves it as it was.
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

// Mouse events on the sample drive the dragging; for the other watched widgets, the two boxes,
// only Enter is handled. The drag state lives in m_dragEdges, which is empty when no edge is held.
bool Tsp_qbpossz_andx_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel33) {
        // Near a corner two flags are set together, which lets one drag change both width and
        // height.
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
            // Left with top, or right with bottom, makes the two tests equal and gives the "\"
            // cursor; the other two corners give "/".
            if (h && v)
                return ((e & Qt::LeftEdge) != 0) == ((e & Qt::TopEdge) != 0) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
            return h ? Qt::SizeHorCursor : v ? Qt::SizeVerCursor : Qt::ArrowCursor;
        };
        auto *me = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Edges, pointer and size are fixed at the press, and each later move is computed from
            // them, so rounding or clamping in one step does not add up over the drag. A press
            // away from the edges goes on to the button as a normal click.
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
                // Screen coordinates keep the distance independent of the widget being resized.
                // From 100 by 100, pulling the right edge 40 to the right gives a width of 140.
                const QPoint d = me->globalPosition().toPoint() - m_dragStart;
                int w = m_dragSize.width(), h = m_dragSize.height();
                if (m_dragEdges & Qt::RightEdge)
                    w += d.x();
                // Outward is negative on this side, so moving 40 to the left also adds 40. The
                // sample's top left corner stays in place, and the growth shows at the right.
                if (m_dragEdges & Qt::LeftEdge)
                    w -= d.x();
                if (m_dragEdges & Qt::BottomEdge)
                    h += d.y();
                if (m_dragEdges & Qt::TopEdge)
                    h -= d.y();
                // Holds the sample within the room reserved for it: a drag that would give 350
                // stops at 300. The floor is 1, not kMinSize, so the boxes can show less than 25
                // during a drag.
                Panel33->resize(std::clamp(w, 1, kMaxSize), std::clamp(h, 1, kMaxSize));
                Edit1->setText(QString::number(Panel33->width()));
                Edit2->setText(QString::number(Panel33->height()));
                return true;
            }
        case QEvent::MouseButtonRelease:
            // Ends the drag and swallows the release, matching the press that was withheld from
            // the button.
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
    // The boxes are what gets checked and saved; the sample only mirrors them. A refused or failed
    // save returns with the dialog still open, and only a committed one reaches accept().
    if (!qv::checkSettings(this, m_rows))
        return;
    try {
        qv::Transaction tx(qv::conn());
        qv::writeDocSettings(qv::conn(), kPrefix, qv::settingWrites(this, m_rows), kTable);
        tx.commit();
    } catch (const qv::DbError &e) {
        qv::showInfo(QStringLiteral("更新出错,") + QString::fromUtf8(e.what()), this);
        return;
    }
    qv::showInfo(QStringLiteral("保存成功!"), this);
    accept();
}
