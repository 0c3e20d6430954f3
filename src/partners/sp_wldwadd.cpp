/*
 * Runs the dialog that adds, edits or shows one partner of sp_wldwb together with its contact rows
 * in sp_wldw_lxrb. The mode string lx steers it: loadRecord() fills the boxes from the row behind
 * ADOQuery_gd_temp, startNew() empties them, and modeShown() sets what can be seen and edited.
 * Both saves first call checks(), which validates the boxes and gathers the column values in a
 * map, and then write partner and contacts in one transaction. Category, area, industry and
 * department live in two places, a code in flbh, dqbh, hybh or bmbh and a name in a box, and the
 * two must change together.
 */
#include "partners/sp_wldwadd.h"
#include "platform/ui/aqua_box.h"

#include "partners/register_numbering.h"
#include "partners/sp_ry.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/text_lengths.h"
#include "platform/grid/datagrid.h"
#include "registers/sp_bbyhl.h"
#include "registers/sp_bm.h"
#include "registers/sp_dq.h"
#include "registers/sp_hy.h"
#include "registers/sp_hydj.h"
#include "registers/sp_jzfs.h"
#include "registers/sp_wldwfl.h"
#include "registers/sp_wldwly.h"
#include "shell/checked_date_edit.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/dialog_keys.h"
#include "shell/handler_guard.h"
#include "shell/name_suggestions.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"
#include "shell/sp_detail_grid.h"
#include "shell/sp_grid_public.h"
#include "shell/sp_register_rows.h"
#include "platform/ui/text_bound.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_wldwadd_frm *sp_wldwadd_frm = nullptr;

namespace {

const QString kSaveFailed = QStringLiteral("保存数据时出现错误!");
// This text and the next are used twice: by checks() when its query finds the value taken, and
// after a duplicate error from the database, which can still come when someone else saves the same
// value in between.
const QString kDuplicateCode = QStringLiteral("已经存在这个往来单位编号,请输入另外一个!");
const QString kDuplicateCard = QStringLiteral("已经存在这个会员卡号!");

// True when the query yields at least one row. The row's content is not looked at, so callers
// select a constant 1; an exception from the query goes on to the caller.
bool exists(const QString &sql, const QVariantMap &params)
{
    QSqlQuery q = qv::exec(qv::conn(), sql, params);
    return q.next();
}

// The combo boxes are editable, so their text need not be one of their entries. The comparison is
// exact, including case. An empty text fails unless the list has an empty entry, so callers that
// allow empty test for it first.
bool inList(const QComboBox *box)
{
    const QString t = box->currentText();
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == t)
            return true;
    return false;
}

// loadRecord() ticks a box only for exactly "Y", so a column that was null or held anything else
// is written as "N" by the next save.
QString flag(const QCheckBox *box) { return box->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"); }

// An unticked picker gives an invalid QVariant, which stands for NULL, whatever date it displays.
QVariant dateValue(const qv::CheckedDateEdit *d) { return d->isChecked() ? QVariant(d->date()) : QVariant(); }

// A null or unreadable value unticks the picker and parks it on today's date, so ticking it later
// starts from today. The tick is set first because the next line reads it back to choose the date;
// dateValue() ignores the parked date.
void setDate(qv::CheckedDateEdit *d, const QVariant &v)
{
    const QDate date = v.toDate();
    d->setChecked(!v.isNull() && date.isValid());
    d->setDate(d->isChecked() ? date : QDate::currentDate());
}

QString numberText(const QVariant &v)
{
    return v.isNull() || v.toString().isEmpty() ? QString() : qv::formatFloat(cur_sz.common, v.toDouble());
}

} // namespace

// Creates the boxes first, then the layouts that place them, the contacts page and last the
// connections. The object names given on creation are more than labels: the column table near the
// end refers to boxes by them, and startNew() uses them to choose what to clear.
Tsp_wldwadd_frm::Tsp_wldwadd_frm(QWidget *parent)
    : RecordEditDialog({QStringLiteral("添加往来单位信息"), QStringLiteral("修改往来单位信息"), QStringLiteral("查看往来单位信息"),
                        QStringLiteral("基础信息\\往来单位\\往来单位信息")},
                       parent)
{
    auto edit = [this](const char *name, bool readOnly = false) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        if (readOnly)
            qv::aquaBox(e);
        return e;
    };
    auto combo = [this](const char *name, const QStringList &items = {}) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromUtf8(name));
        c->setEditable(true);
        c->addItems(items);
        // Adding entries to an empty combo box makes the first one current. Without this reset a
        // new partner would start with 私营企业 already chosen in ComboBox51.
        c->setCurrentText(QString());
        return c;
    };
    auto pick = [this](const char *name) {
        QToolButton *b = qv::toolButton(this, QString::fromUtf8(name), QStringLiteral("▼"));
        b->setToolTip(QStringLiteral("选择"));
        return b;
    };
    auto date = [this](const char *name) { return new qv::CheckedDateEdit(QString::fromUtf8(name), this); };
    auto check = [this](const char *name, const char *text) {
        auto *c = new QCheckBox(QString::fromUtf8(text), this);
        c->setObjectName(QString::fromUtf8(name));
        return c;
    };

    Edit50 = edit("Edit50");
    Edit51 = edit("Edit51");
    Edit3 = edit("Edit3", true);
    Edit55 = edit("Edit55");
    Edit52 = edit("Edit52");
    Edit53 = edit("Edit53");
    Edit88 = edit("Edit88");
    Edit54 = edit("Edit54");
    Edit89 = edit("Edit89");
    Edit90 = edit("Edit90");
    Edit56 = edit("Edit56");
    Edit57 = edit("Edit57");
    Edit60 = edit("Edit60", true);
    Edit63 = edit("Edit63", true);
    Edit68 = edit("Edit68");
    Edit25 = edit("Edit25", true);
    Edit77 = edit("Edit77");
    Edit78 = edit("Edit78");
    // The index ties four things together: code box, name box, and the column pair in loadRecord()
    // and checks(). Index 2, for example, is Edit64 and Edit65, read from and saved to gdybh and
    // gdyxm, so the order here must match theirs.
    const char *codeNames[4] = {"Edit61", "Edit4", "Edit64", "Edit66"};
    const char *nameNames[4] = {"Edit62", "Edit5", "Edit65", "Edit67"};
    for (int i = 0; i < 4; ++i) {
        salesCode[i] = edit(codeNames[i]);
        salesName[i] = edit(nameNames[i], true);
    }
    ComboBox51 = combo("ComboBox51", {QStringLiteral("私营企业"), QStringLiteral("国营企业"), QStringLiteral("合资企业"), QStringLiteral("外资企业")});
    ComboBox50 = combo("ComboBox50", {QStringLiteral("小型企业"), QStringLiteral("中型企业"), QStringLiteral("大型企业")});
    ComboBox61 = combo("ComboBox61");
    ComboBox63 = combo("ComboBox63", {QStringLiteral("未成交"), QStringLiteral("成交"), QStringLiteral("终止")});
    ComboBox60 = combo("ComboBox60");
    ComboBox87 = combo("ComboBox87");
    ComboBox77 = combo("ComboBox77");
    DateTimePicker1 = date("DateTimePicker1");
    DateTimePicker20 = date("DateTimePicker20");
    DateTimePicker22 = date("DateTimePicker22");
    DateTimePicker24 = date("DateTimePicker24");
    DateTimePicker2 = date("DateTimePicker2");
    CheckBox1 = check("CheckBox1", "停用");
    CheckBox21 = check("CheckBox21", "出货单不打印单价与金额");
    CheckBox2 = check("CheckBox2", "销售出货从客户余额扣除");
    CheckBox3 = check("CheckBox3", "销售出货允许透支交易");
    CheckBox4 = check("CheckBox4", "POS销售允许透支交易");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));

    // partner panel; its cells and the salesmen's closer than the style's
    // spacing: the dialog fits a 1024-pixel screen
    auto *panel1 = new QGridLayout;
    panel1->setHorizontalSpacing(3);
    int row = 0, col = 0;
    // Places a label and its input in the next two grid columns, three fields to a row. The first
    // call uses columns 0 and 1, the third 4 and 5; col then reaches 6 and wraps to 0 on the next
    // row. Position therefore follows from the order of the calls. A button shares the input's
    // cell.
    auto place = [&](QGridLayout *g, const QString &label, QWidget *w, QWidget *button = nullptr, QLabel **labelOut = nullptr) {
        auto *l = new QLabel(label, this);
        l->setStyleSheet(QStringLiteral("color: blue"));
        if (labelOut)
            *labelOut = l;
        g->addWidget(l, row, col);
        if (button) {
            auto *h = new QHBoxLayout;
            h->addWidget(w, 1);
            h->addWidget(button);
            g->addLayout(h, row, col + 1);
        } else {
            g->addWidget(w, row, col + 1);
        }
        col += 2;
        if (col >= 6) {
            col = 0;
            ++row;
        }
    };
    QToolButton *SpeedButton15 = pick("SpeedButton15");
    QToolButton *SpeedButton4 = pick("SpeedButton4");
    QToolButton *SpeedButton3 = pick("SpeedButton3");
    QToolButton *SpeedButton61 = pick("SpeedButton61");
    QToolButton *SpeedButton60 = pick("SpeedButton60");
    // A member, unlike the buttons around it, because modeShown() hides it together with the
    // currency box and its label.
    SpeedButton87 = pick("SpeedButton87");
    QToolButton *SpeedButton17 = pick("SpeedButton17");
    QToolButton *SpeedButton41 = pick("SpeedButton41");
    place(panel1, QStringLiteral("往来单位编号"), Edit50, nullptr, &Label50);
    // place() paints each label blue, so the red has to come after it. Red marks the two boxes
    // that checks() refuses when empty; modeShown() turns this one blue again when the code is
    // numbered automatically.
    Label50->setStyleSheet(QStringLiteral("color: red"));
    QLabel *nameLabel = nullptr;
    place(panel1, QStringLiteral("往来单位名称"), Edit51, nullptr, &nameLabel);
    nameLabel->setStyleSheet(QStringLiteral("color: red"));
    place(panel1, QStringLiteral("分类名称"), Edit3, SpeedButton15);
    place(panel1, QStringLiteral("邮编"), Edit55);
    place(panel1, QStringLiteral("地址"), Edit52);
    place(panel1, QStringLiteral("座机"), Edit53);
    place(panel1, QStringLiteral("手机"), Edit88);
    place(panel1, QStringLiteral("传真"), Edit54);
    place(panel1, QStringLiteral("旺旺"), Edit89);
    place(panel1, QStringLiteral("E_mail"), Edit90);
    place(panel1, QStringLiteral("注册日期"), DateTimePicker1);
    place(panel1, QStringLiteral("企业性质"), ComboBox51);
    place(panel1, QStringLiteral("企业规模"), ComboBox50);
    place(panel1, QStringLiteral("大概人数"), Edit56);
    place(panel1, QStringLiteral("注册资金"), Edit57);
    place(panel1, QStringLiteral("开发日期"), DateTimePicker20);
    place(panel1, QStringLiteral("所在地区"), Edit60, SpeedButton4);
    place(panel1, QStringLiteral("所属行业"), Edit63, SpeedButton3);
    place(panel1, QStringLiteral("往来单位来源"), ComboBox61, SpeedButton61);
    place(panel1, QStringLiteral("交易状态"), ComboBox63);
    place(panel1, QStringLiteral("成交日期"), DateTimePicker22);
    place(panel1, QStringLiteral("终止日期"), DateTimePicker24);
    place(panel1, QStringLiteral("结帐方式"), ComboBox60, SpeedButton60);
    place(panel1, QStringLiteral("税率(%)"), Edit68);
    place(panel1, QStringLiteral("交易币别"), ComboBox87, SpeedButton87, &Label87);
    Label87->setObjectName(QStringLiteral("Label87"));

    // salesmen
    GroupBox1 = new QGroupBox(QStringLiteral("客户的销售业绩分配"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *g1 = new QGridLayout(GroupBox1);
    g1->setHorizontalSpacing(3);
    const char *pickNames[4] = {"SpeedButton7", "SpeedButton16", "SpeedButton13", "SpeedButton14"};
    for (int i = 0; i < 4; ++i) {
        QToolButton *b = pick(pickNames[i]);
        g1->addWidget(new QLabel(QStringLiteral("业务员%1编号").arg(i + 1), GroupBox1), i, 0);
        g1->addWidget(salesCode[i], i, 1);
        g1->addWidget(b, i, 2);
        g1->addWidget(new QLabel(QStringLiteral("业务员%1姓名").arg(i + 1), GroupBox1), i, 3);
        g1->addWidget(salesName[i], i, 4);
        // The index is captured by value because the slot runs long after the loop variable is
        // gone.
        connect(b, &QToolButton::clicked, this, [this, i] { salesmanPick(i); });
        // Looks the name up when the code box is left or Enter is pressed there, not at each
        // keystroke.
        connect(salesCode[i], &QLineEdit::editingFinished, this, [this, i] { salesmanExit(i); });
    }
    // The department box belongs to this group and disappears with it, so checks() empties it
    // along with the salesmen when cur_sz.xsyj is not 1.
    g1->addWidget(new QLabel(QStringLiteral("所属部门"), GroupBox1), 4, 0);
    g1->addWidget(Edit25, 4, 1);
    g1->addWidget(SpeedButton17, 4, 2);

    // member panel
    auto *panel3 = new QGridLayout;
    // place() holds these counters by reference. The 25 fields of the partner panel leave them at
    // row 8, column 2, so without the reset the member panel would begin there.
    row = 0;
    col = 0;
    place(panel3, QStringLiteral("会员卡号"), Edit77);
    place(panel3, QStringLiteral("会员等级"), ComboBox77, SpeedButton41);
    place(panel3, QStringLiteral("折扣(0到1)"), Edit78);
    place(panel3, QStringLiteral("出生日期"), DateTimePicker2);
    auto *flags = new QHBoxLayout;
    for (QCheckBox *c : {CheckBox1, CheckBox21, CheckBox2, CheckBox3, CheckBox4})
        flags->addWidget(c);

    auto *memos = new QHBoxLayout;
    memos->addWidget(new QLabel(QStringLiteral("经营产品"), this));
    memos->addWidget(Memo1);
    memos->addWidget(new QLabel(QStringLiteral("备注"), this));
    memos->addWidget(Memo2);

    // contacts page
    auto *pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("Ribsetpage"));
    auto *page = new QWidget(pages);
    page->setObjectName(QStringLiteral("TabSheet4"));
    pages->addTab(page, QStringLiteral("  联系人  "));
    auto *pageLay = new QHBoxLayout(page);
    Panel4 = new QWidget(page);
    QWidget *panel4 = Panel4;
    panel4->setObjectName(QStringLiteral("Panel4"));
    auto *p4 = new QGridLayout(panel4);
    // Two later tests depend on how these boxes are made: inputKey() recognises them as children
    // of Panel4, and startNew() skips names beginning with DBEdit when it clears the dialog.
    auto dbEdit = [panel4](const char *name) {
        auto *e = new QLineEdit(panel4);
        e->setObjectName(QString::fromUtf8(name));
        return e;
    };
    DBEdit1 = dbEdit("DBEdit1");
    DBEdit3 = dbEdit("DBEdit3");
    DBEdit4 = dbEdit("DBEdit4");
    DBEdit2 = dbEdit("DBEdit2");
    DBEdit7 = dbEdit("DBEdit7");
    DBEdit5 = dbEdit("DBEdit5");
    DBEdit6 = dbEdit("DBEdit6");
    DBComboBox1 = new QComboBox(panel4);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->setEditable(true);
    DBComboBox1->addItems({QString(), QStringLiteral("男"), QStringLiteral("女")});
    DBMemo1 = new QPlainTextEdit(panel4);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    const QList<QPair<QString, QWidget *>> contactBoxes = {
        {QStringLiteral("姓名"), DBEdit1}, {QStringLiteral("部门"), DBEdit3}, {QStringLiteral("职位"), DBEdit4},
        {QStringLiteral("性别"), DBComboBox1}, {QStringLiteral("座机"), DBEdit2}, {QStringLiteral("手机"), DBEdit7},
        {QStringLiteral("旺旺"), DBEdit5}, {QStringLiteral("E_mail"), DBEdit6}, {QStringLiteral("備注"), DBMemo1}};
    // two boxes a row, the remark across both: the dialog fits a 768-pixel screen
    for (int i = 0; i < contactBoxes.size(); ++i) {
        // Boxes fill the rows in pairs. Entry 3 lands in row 1 with its label in column 2 and its
        // box in column 3; entry 8, the last, gets row 4 with its label in column 0 and its box
        // spanning columns 1 to 3.
        const bool last = i == contactBoxes.size() - 1;
        p4->addWidget(new QLabel(contactBoxes[i].first, panel4), i / 2, last ? 0 : (i % 2) * 2);
        p4->addWidget(contactBoxes[i].second, i / 2, last ? 1 : (i % 2) * 2 + 1, 1, last ? 3 : 1);
    }
    contacts = new qv::DetailGridPanel(page);
    contacts->ClientDataSet1.setTextTable(QStringLiteral("sp_wldw_lxrb"));
    contacts->DBGridEh2->addColumn(QStringLiteral("xm"), QStringLiteral("姓名"), 60);
    contacts->DBGridEh2->addColumn(QStringLiteral("bm"), QStringLiteral("部门"), 60);
    contacts->DBGridEh2->addColumn(QStringLiteral("zw"), QStringLiteral("职位"), 60);
    contacts->DBGridEh2->addColumn(QStringLiteral("xb"), QStringLiteral("性别"), 40);
    contacts->DBGridEh2->addColumn(QStringLiteral("lxdh"), QStringLiteral("座机"), 80);
    contacts->DBGridEh2->addColumn(QStringLiteral("shouji"), QStringLiteral("手机"), 80);
    contacts->DBGridEh2->addColumn(QStringLiteral("wangwang"), QStringLiteral("旺旺"), 80);
    contacts->DBGridEh2->addColumn(QStringLiteral("e_mail"), QStringLiteral("E_mail"), 100);
    contacts->DBGridEh2->addColumn(QStringLiteral("bz"), QStringLiteral("备注"), 150);
    // saveAdd() lists the same nine columns when it inserts the rows. A column added only here
    // could be edited but would not be stored with a new partner.
    contacts->bind({{QStringLiteral("xm"), DBEdit1}, {QStringLiteral("bm"), DBEdit3}, {QStringLiteral("zw"), DBEdit4},
                    {QStringLiteral("xb"), DBComboBox1}, {QStringLiteral("lxdh"), DBEdit2}, {QStringLiteral("shouji"), DBEdit7},
                    {QStringLiteral("wangwang"), DBEdit5}, {QStringLiteral("e_mail"), DBEdit6}, {QStringLiteral("bz"), DBMemo1}});
    contacts->validate = [this] { return validateContact(); };
    contacts->beforeRowPost = [this](qv::Dataset &ds) {
        // saveUpdate() hands the contact rows over as they are, so the partner's code must already
        // be in them. While adding, Edit50 may still be empty or change before the save; saveAdd()
        // therefore sets the code once more in the rows it inserts.
        ds.setValue(QStringLiteral("wldwbh"), Edit50->text());
        // the column holds 250 characters: a longer note is cut there
        ds.setValue(QStringLiteral("bz"), ds.str(QStringLiteral("bz")).left(250));
    };
    pageLay->addWidget(panel4);
    pageLay->addWidget(contacts, 1);
    // the list's contact layout; the window opens with the designed columns
    // when it cannot be read
    if (!load_grid_layout(QStringLiteral("sp_wldw_frmlxr"), contacts->DBGridEh2, true))
        qv::showInfo(kGridLayoutLoadError, this);
    // sortable titles over the rows in memory, and the row count
    setup_grid(contacts->DBGridEh2, QString(), QStringLiteral("cli"), true);
    add_count_footer(contacts->DBGridEh2, false);

    auto *lay = new QVBoxLayout(this);
    // rows closer than the style's spacing: with the window manager's title
    // bar the dialog still fits a 768-pixel screen
    lay->setSpacing(qMin(lay->spacing(), 4));
    auto *top = new QHBoxLayout;
    top->addLayout(panel1, 3);
    top->addWidget(GroupBox1, 2);
    lay->addLayout(top);
    lay->addLayout(panel3);
    lay->addLayout(flags);
    lay->addLayout(memos);
    lay->addWidget(pages, 1);
    lay->addWidget(buttonBar());

    connect(SpeedButton15, &QToolButton::clicked, this, &Tsp_wldwadd_frm::SpeedButton15Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &Tsp_wldwadd_frm::SpeedButton4Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &Tsp_wldwadd_frm::SpeedButton3Click);
    connect(SpeedButton17, &QToolButton::clicked, this, &Tsp_wldwadd_frm::SpeedButton17Click);
    connect(SpeedButton61, &QToolButton::clicked, this, &Tsp_wldwadd_frm::SpeedButton61Click);
    connect(SpeedButton60, &QToolButton::clicked, this, &Tsp_wldwadd_frm::SpeedButton60Click);
    connect(SpeedButton87, &QToolButton::clicked, this, &Tsp_wldwadd_frm::SpeedButton87Click);
    connect(SpeedButton41, &QToolButton::clicked, this, &Tsp_wldwadd_frm::SpeedButton41Click);
    connect(ComboBox77, &QComboBox::editTextChanged, this, [this] {
        // The text also changes from code, for instance in loadRecord(). The focus test keeps such
        // changes, made while another box has the focus, from replacing a partner's own discount
        // with the one of its level.
        if (ComboBox77->hasFocus())
            ComboBox77Change();
    });
    // Boxes are given by object name, not by pointer, so a name changed in only one place no
    // longer matches. The number boxes Edit56, Edit57, Edit68 and Edit78 are left out; checks()
    // parses and limits those.
    qv::boundToColumns(
        this, QStringLiteral("sp_wldwb"),
        {{"Edit50", "wldwbh"},   {"Edit51", "wldwmc"},     {"Edit3", "flmc"},      {"Edit55", "yb"},
         {"Edit52", "dz"},       {"Edit53", "dh"},         {"Edit88", "shouji"},   {"Edit54", "cz"},
         {"Edit89", "wangwang"}, {"Edit90", "e_mail"},     {"ComboBox51", "qyxz"}, {"ComboBox50", "qygm"},
         {"Edit60", "dqmc"},     {"Edit63", "hymc"},       {"ComboBox61", "wldwly"}, {"ComboBox63", "jyzt"},
         {"ComboBox60", "jzfs"}, {"ComboBox87", "bbmc"},   {"Edit61", "zrbh"},     {"Edit62", "zrxm"},
         {"Edit4", "kfybh"},     {"Edit5", "kfyxm"},       {"Edit64", "gdybh"},    {"Edit65", "gdyxm"},
         {"Edit66", "ywybh"},    {"Edit67", "ywyxm"},      {"Edit25", "bmmc"},     {"Memo1", "jycp"},
         {"Memo2", "bz"},        {"Edit77", "hykh"},       {"ComboBox77", "hydj"}});
    watchInputs();
    // the look-up list of names like the typed one, against duplicates
    DBGridEh1 = new qv::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setReadOnly(true);
    DBGridEh1->setRowSelect(true);
    DBGridEh1->setDataset(&m_suggestions);
    DBGridEh1->addColumn(QStringLiteral("wldwbh"), QStringLiteral("往来单位编号"), 101);
    DBGridEh1->addColumn(QStringLiteral("wldwmc"), QStringLiteral("往来单位名称"), 117);
    // The list is only a hint of at most five similar names. Whether a name is already used is
    // decided by checks(), which compares for equality and then asks.
    m_names = new qv::NameSuggestions(Edit51, DBGridEh1, &m_suggestions, QStringLiteral("wldwmc"),
                                      QStringLiteral("select wldwbh,wldwmc from sp_wldwb where wldwmc like :pattern limit 5"));
    // The grid was put in no layout, so it has to float over the dialog instead of taking a place
    // in it.
    m_names->setFloating(true);
}

// Each global picker that a method of this dialog passes to qv::pick() is released here. A picker
// added to the dialog needs its own line here as well.
Tsp_wldwadd_frm::~Tsp_wldwadd_frm()
{
    qv::freePicker(sp_wldwflselect_frm);
    qv::freePicker(sp_dqselect_frm);
    qv::freePicker(sp_hyselect_frm);
    qv::freePicker(sp_ryselect_frm);
    qv::freePicker(sp_bmselect_frm);
    qv::freePicker(sp_jzfsselect_frm);
    qv::freePicker(sp_wldwlyselect_frm);
    qv::freePicker(sp_bbyhlselect_frm);
    qv::freePicker(sp_hydjselect_frm);
}

// --- pickers and look-ups ----------------------------------------------------------

void Tsp_wldwadd_frm::runPicker(const std::function<void()> &pick)
{
    // A failure in a picker is not fatal to the dialog: control returns to the caller, so the
    // methods that read their list again afterwards still get to do it.
    qv::runReporting(this, qv::OnFailure::ignored(), pick);
}

// An answer sets the hidden code and the visible name as a pair; without one both stay as they
// were. Setting only one would let checks() approve and store a code next to the name of a
// different entry. The area, industry and department pickers below keep the same rule.
void Tsp_wldwadd_frm::SpeedButton15Click()
{
    runPicker([this] {
        if (const auto picked = qv::pick(sp_wldwflselect_frm)) {
            flbh = picked->flbh;
            Edit3->setText(picked->flmc);
        }
    });
}

void Tsp_wldwadd_frm::SpeedButton4Click()
{
    runPicker([this] {
        if (const auto picked = qv::pick(sp_dqselect_frm)) {
            dqbh = picked->dqbh;
            Edit60->setText(picked->dqmc);
        }
    });
}

void Tsp_wldwadd_frm::SpeedButton3Click()
{
    runPicker([this] {
        if (const auto picked = qv::pick(sp_hyselect_frm)) {
            hybh = picked->hybh;
            Edit63->setText(picked->hymc);
        }
    });
}

void Tsp_wldwadd_frm::SpeedButton17Click()
{
    runPicker([this] {
        if (const auto picked = qv::pick(sp_bmselect_frm)) {
            bmbh = picked->bmbh;
            Edit25->setText(picked->bmmc);
        }
    });
}

// Reads a list again without losing what the box shows. The query runs before clear(), so if it
// fails the user gets a message and keeps the old entries.
void Tsp_wldwadd_frm::refill(QComboBox *box, const QString &sql)
{
    const QString text = box->currentText();
    try {
        QSqlQuery q = qv::exec(qv::conn(), sql);
        box->clear();
        while (q.next())
            box->addItem(q.value(0).toString());
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("查询数据时出现错误!")), this);
    }
    // Clearing the list drops the text and adding the first entry would select it, so the text is
    // put back last, even when it is no longer among the entries.
    box->setCurrentText(text);
}

// The lists are read again after their picker, whatever it did (it may have added entries).

void Tsp_wldwadd_frm::SpeedButton61Click()
{
    runPicker([this] {
        if (const auto picked = qv::pick(sp_wldwlyselect_frm))
            ComboBox61->setCurrentText(picked->wldwly);
    });
    // Runs after the picked text is set, and refill() keeps that text. An entry that was just
    // created in the picker is thus both shown and in the list, which the listed test in checks()
    // requires.
    refill(ComboBox61, QStringLiteral("select wldwly from sp_wldwlyb order by wldwly"));
}

void Tsp_wldwadd_frm::SpeedButton60Click()
{
    runPicker([this] {
        if (const auto picked = qv::pick(sp_jzfsselect_frm))
            ComboBox60->setCurrentText(picked->jzfs);
    });
    refill(ComboBox60, QStringLiteral("select jzfs from sp_jzfsb order by jzfs"));
}

void Tsp_wldwadd_frm::SpeedButton87Click()
{
    runPicker([this] {
        if (const auto picked = qv::pick(sp_bbyhlselect_frm))
            ComboBox87->setCurrentText(picked->bbmc);
    });
    refill(ComboBox87, QStringLiteral("select bbmc from sp_bbyhlb order by bbmc"));
}

void Tsp_wldwadd_frm::SpeedButton41Click()
{
    runPicker([this] {
        if (const auto picked = qv::pick(sp_hydjselect_frm)) {
            ComboBox77->setCurrentText(picked->hydj);
            // Set after the level on purpose: changing the level's text may already have run
            // ComboBox77Change(), and the discount from the picker should be the one that stays.
            Edit78->setText(picked->zk);
        }
    });
    refill(ComboBox77, QStringLiteral("select hydj from sp_hydjb order by hydj"));
}

// Fills code and name itself because setText() does not raise editingFinished, so salesmanExit()
// would not run for a picked salesman. The index n runs from 0 to 3.
void Tsp_wldwadd_frm::salesmanPick(int n)
{
    runPicker([this, n] {
        if (const auto picked = qv::pick(sp_ryselect_frm)) {
            salesCode[n]->setText(picked->rybh);
            salesName[n]->setText(picked->ryxm);
        }
    });
}

// Shows the name for a typed code. An unknown code silently blanks the name and stays in its box;
// the refusal comes later from checks(), which also rejects disabled salesmen, a state not looked
// at here.
void Tsp_wldwadd_frm::salesmanExit(int n)
{
    const QString code = salesCode[n]->text();
    if (code.isEmpty()) {
        salesName[n]->clear();
        return;
    }
    QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select ryxm from sp_ryb where rybh = :b"), {{"b", code}});
    salesName[n]->setText(q.next() ? q.value(0).toString() : QString());
}

// Proposes the discount of the chosen level. It runs at each change of the text, so while a level
// is only partly typed and matches no row, the discount box is empty. The user may overwrite the
// proposal, but changing the level again replaces it.
void Tsp_wldwadd_frm::ComboBox77Change()
{
    const QString level = ComboBox77->currentText();
    if (level.isEmpty()) {
        Edit78->clear();
        return;
    }
    QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select zk from sp_hydjb where hydj = :h"), {{"h", level}});
    Edit78->setText(q.next() ? numberText(q.value(0)) : QString());
}

// The contact panel gets this as its validate hook. The first failing test shows its message, puts
// the focus on the box concerned and returns false. The sex may stay empty, but a typed value must
// be one of the entries.
bool Tsp_wldwadd_frm::validateContact()
{
    const QString name = DBEdit1->text();
    if (name.isEmpty()) {
        qv::showInfo(QStringLiteral("姓名不能为空!"), this);
        DBEdit1->setFocus();
        return false;
    }
    if (name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']'))) {
        qv::showInfo(QStringLiteral("姓名不能有特殊字符[或]!"), this);
        DBEdit1->setFocus();
        return false;
    }
    if (!DBComboBox1->currentText().isEmpty() && !inList(DBComboBox1)) {
        qv::showInfo(QStringLiteral("没有这个性别,请从下拉框中选择!"), this);
        DBComboBox1->setFocus();
        return false;
    }
    return true;
}

// --- showing -----------------------------------------------------------------------------

void Tsp_wldwadd_frm::fillLists()
{
    // Works like refill(), except that an exception from the query goes on to the caller, so each
    // list below can be treated as required or not.
    auto fill = [](QComboBox *box, const QString &sql) {
        const QString text = box->currentText();
        QSqlQuery q = qv::exec(qv::conn(), sql);
        box->clear();
        while (q.next())
            box->addItem(q.value(0).toString());
        box->setCurrentText(text);
    };
    // a failing list fails the showing, which closes the window with its message
    fill(ComboBox60, QStringLiteral("select jzfs from sp_jzfsb order by jzfs"));
    fill(ComboBox87, QStringLiteral("select bbmc from sp_bbyhlb order by bbmc"));
    fill(ComboBox61, QStringLiteral("select wldwly from sp_wldwlyb order by wldwly"));
    // but the member levels are not needed to show the partner: that list stays empty
    qv::runReporting(this, qv::OnFailure::ignored(),
                     [&] { fill(ComboBox77, QStringLiteral("select hydj from sp_hydjb order by hydj")); });
    // Reached only when the three required lists were read, but also when the member levels
    // failed. startNew() does not try again then; the button beside the level box still refills
    // that list.
    m_listsFilled = true;
}

void Tsp_wldwadd_frm::loadRecord()
{
    // Viewing saves nothing and needs no choices. The boxes are editable, so they show the stored
    // texts without a list behind them.
    if (lx != QLatin1String("look"))
        fillLists();
    // The caller must have set ADOQuery_gd_temp to a dataset standing on the wanted partner; the
    // boxes below are filled from that row.
    const qv::Dataset &ds = *ADOQuery_gd_temp;
    auto s = [&ds](const char *f) { return ds.str(QString::fromUtf8(f)); };
    // A viewer that brings its own contact dataset has the rows copied from it. Otherwise, and
    // whenever the partner is edited, they are read from the table by the partner's code.
    if (lx == QLatin1String("look") && ADOQuery_mx_temp)
        contacts->loadFrom(*ADOQuery_mx_temp);
    else
        contacts->load(qv::conn(), QStringLiteral("select * from sp_wldw_lxrb where wldwbh = :b order by xm"),
                       {{QStringLiteral("b"), s("wldwbh")}});
    Edit50->setText(s("wldwbh"));
    Edit51->setText(s("wldwmc"));
    flbh = s("flbh");
    Edit3->setText(s("flmc"));
    Edit55->setText(s("yb"));
    Edit52->setText(s("dz"));
    Edit53->setText(s("dh"));
    Edit88->setText(s("shouji"));
    Edit54->setText(s("cz"));
    Edit89->setText(s("wangwang"));
    Edit90->setText(s("e_mail"));
    setDate(DateTimePicker1, ds.value(QStringLiteral("zcrq")));
    ComboBox51->setCurrentText(s("qyxz"));
    ComboBox50->setCurrentText(s("qygm"));
    Edit56->setText(numberText(ds.value(QStringLiteral("dgrs"))));
    Edit57->setText(numberText(ds.value(QStringLiteral("zczj"))));
    setDate(DateTimePicker20, ds.value(QStringLiteral("kfrq")));
    dqbh = s("dqbh");
    Edit60->setText(s("dqmc"));
    hybh = s("hybh");
    Edit63->setText(s("hymc"));
    ComboBox61->setCurrentText(s("wldwly"));
    ComboBox63->setCurrentText(s("jyzt"));
    setDate(DateTimePicker22, ds.value(QStringLiteral("cjrq")));
    setDate(DateTimePicker24, ds.value(QStringLiteral("zzrq")));
    ComboBox60->setCurrentText(s("jzfs"));
    Edit68->setText(numberText(ds.value(QStringLiteral("hsl"))));
    ComboBox87->setCurrentText(s("bbmc"));
    const char *codes[4] = {"zrbh", "kfybh", "gdybh", "ywybh"};
    const char *names[4] = {"zrxm", "kfyxm", "gdyxm", "ywyxm"};
    // Code and name are taken from the row as saved, without a look-up, so a salesman renamed
    // since then appears under the old name until checks() reads it again.
    for (int i = 0; i < 4; ++i) {
        salesCode[i]->setText(s(codes[i]));
        salesName[i]->setText(s(names[i]));
    }
    bmbh = s("bmbh");
    Edit25->setText(s("bmmc"));
    Memo1->setPlainText(s("jycp"));
    Memo2->setPlainText(s("bz"));
    CheckBox1->setChecked(s("ty") == QLatin1String("Y"));
    CheckBox21->setChecked(s("bdr") == QLatin1String("Y"));
    CheckBox2->setChecked(s("czkh") == QLatin1String("Y"));
    CheckBox3->setChecked(s("xsch_y") == QLatin1String("Y"));
    CheckBox4->setChecked(s("pos_y") == QLatin1String("Y"));
    Edit77->setText(s("hykh"));
    ComboBox77->setCurrentText(s("hydj"));
    // Comes after the level so that the partner's own discount wins should the level's text change
    // have triggered a look-up.
    Edit78->setText(numberText(ds.value(QStringLiteral("zk"))));
    setDate(DateTimePicker2, ds.value(QStringLiteral("csrq")));
}

void Tsp_wldwadd_frm::startNew(bool keep)
{
    // The code is cleared in both cases because two partners cannot share one. With keep set, that
    // is all: the other boxes and the contact rows remain as a template for the next partner.
    Edit50->clear();
    if (keep)
        return;
    // the lists are read when the window shows; a new partner after a save only empties the boxes
    if (!m_listsFilled)
        fillLists();
    // The condition selects no rows but still delivers the columns, so the contact grid is empty
    // and ready for new entries.
    contacts->load(qv::conn(), QStringLiteral("select * from sp_wldw_lxrb where false"));
    // Finds the line edits at any depth. Those without a name are inner parts of other widgets,
    // such as the editable combo boxes, which are emptied separately below; the DBEdit boxes
    // belong to the contact panel.
    const QList<QLineEdit *> edits = findChildren<QLineEdit *>();
    for (QLineEdit *e : edits)
        if (!e->objectName().startsWith(QLatin1String("DBEdit")) && !e->objectName().isEmpty())
            e->clear();
    for (QComboBox *c : {ComboBox51, ComboBox50, ComboBox61, ComboBox63, ComboBox60, ComboBox87, ComboBox77})
        c->setCurrentText(QString());
    Memo1->clear();
    Memo2->clear();
    // These codes have no widget of their own, so the loops above do not reach them.
    flbh.clear();
    dqbh.clear();
    hybh.clear();
    bmbh.clear();
    for (qv::CheckedDateEdit *d : {DateTimePicker1, DateTimePicker20, DateTimePicker22, DateTimePicker24, DateTimePicker2})
        setDate(d, QVariant());
    for (QCheckBox *c : {CheckBox1, CheckBox21, CheckBox2, CheckBox3, CheckBox4})
        c->setChecked(false);
}

void Tsp_wldwadd_frm::modeShown()
{
    // Currency and salesmen are optional features switched by settings. Hiding them is only half
    // of it: checks() also empties the hidden boxes before a save.
    const bool currencies = cur_sz.bbmc == 1;
    Label87->setVisible(currencies);
    ComboBox87->setVisible(currencies);
    SpeedButton87->setVisible(currencies);
    GroupBox1->setVisible(cur_sz.xsyj == 1);
    // With automatic numbering the code is drawn in saveAdd(), so the box is not for typing and
    // its label loses the red that marks a required entry.
    if (lx == QLatin1String("add") && qv::partnerNumbering().automatic()) {
        Label50->setStyleSheet(QStringLiteral("color: blue"));
        qv::aquaBox(Edit50);
    }
    // An existing partner keeps its code. The update map does not contain wldwbh, while contact
    // rows take their code from this box, so a change here would separate the contacts from their
    // partner.
    if (lx == QLatin1String("update")) {
        Label50->setEnabled(false);
        Edit50->setEnabled(false);
    }
    contacts->setLocked(lx == QLatin1String("look"));
    // Has to come last, since it picks the box by the enabled and read-only states set above.
    focusFirst();
}

// Goes to the code box where a code can be entered, otherwise to the name box. If neither can be
// used, the focus stays where it is.
void Tsp_wldwadd_frm::focusFirst()
{
    if (Edit50->isEnabled() && !Edit50->isReadOnly())
        Edit50->setFocus();
    else if (Edit51->isEnabled())
        Edit51->setFocus();
}

// --- save ---------------------------------------------------------------------------------

bool Tsp_wldwadd_frm::checks(bool add, QVariantMap &v)
{
    // Shows the message, moves the focus if a box is given and returns false, so a failing test
    // can end checks() in one statement. The tests stop at the first refusal, and v is filled only
    // after the last one has passed. The method also changes boxes on the way: it trims code and
    // name, empties hidden fields and refreshes the salesmen's names.
    auto refuse = [this](const QString &text, QWidget *focus) {
        qv::showInfo(text, this);
        if (focus)
            focus->setFocus();
        return false;
    };
    // A contact still being edited exists only in its boxes, not yet in the rows the save writes,
    // so its input would be lost.
    if (contacts->editing())
        return refuse(QStringLiteral("联系人没有保存!"), nullptr);
    const qv::Dataset &ds = *ADOQuery_gd_temp;
    const bool automatic = qv::partnerNumbering().automatic();
    // With automatic numbering there is no code to test yet. The query for a typed one gives an
    // early, clear message; a code taken between this test and the insert is caught in saveAdd()
    // through the database's duplicate error.
    if (add && !automatic) {
        Edit50->setText(Edit50->text().trimmed());
        if (Edit50->text().isEmpty())
            return refuse(QStringLiteral("往来单位编号不能为空!"), Edit50);
        if (exists(QStringLiteral("select 1 from sp_wldwb where wldwbh = :b"), {{"b", Edit50->text()}}))
            return refuse(kDuplicateCode, Edit50);
    }
    Edit51->setText(Edit51->text().trimmed());
    const QString name = Edit51->text();
    if (name.isEmpty())
        return refuse(QStringLiteral("往来单位名称不能为空!"), Edit51);
    // Equal names are allowed once the user confirms. An update asks only if the name differs from
    // the stored one by more than case: "Abc" changed to "ABC" raises no question, "Abc" changed
    // to "Abd" does if another partner has that name.
    if (add) {
        if (exists(QStringLiteral("select 1 from sp_wldwb where wldwmc = :n"), {{"n", name}})
            && !qv::askYesNo(QStringLiteral("已经存在这个往来单位名称了,还要添加吗?"), this)) {
            Edit51->setFocus();
            return false;
        }
    } else if (name.toUpper() != ds.str(QStringLiteral("wldwmc")).toUpper()
               && exists(QStringLiteral("select 1 from sp_wldwb where wldwmc = :n and wldwbh <> :b"),
                         {{"n", name}, {"b", Edit50->text()}})
               && !qv::askYesNo(QStringLiteral("已经存在这个往来单位名称了,还要修改吗?"), this)) {
        Edit51->setFocus();
        return false;
    }
    // Emptiness is judged by the visible name, existence by the hidden code. An empty box passes
    // without a query; a filled one is refused if its entry has meanwhile been deleted from the
    // look-up table.
    auto codeExists = [&](QLineEdit *box, const QString &code, const QString &sql, const QString &message) {
        if (box->text().isEmpty() || exists(sql, {{"c", code}}))
            return true;
        return refuse(message, box);
    };
    // a number box: NULL when empty; the value as the general format shows it
    auto number = [&](QLineEdit *box, const QString &what, double max, QVariant &out) {
        // Reset first, so an empty box passes and leaves NULL. A negative max means no upper
        // limit, and both limits are inclusive: for the discount with max 1, "1" is accepted,
        // "1.2" is refused as greater than 1 and "-0.1" as less than zero.
        out = QVariant();
        if (box->text().isEmpty())
            return true;
        bool ok = false;
        const double x = qv::parseNumber(box->text(), &ok);
        if (!ok)
            return refuse(QStringLiteral("您输入的不是小数类型的") + what + QLatin1Char('!'), box);
        if (x < 0)
            return refuse(what + QStringLiteral("不能小于零!"), box);
        if (max >= 0 && x > max)
            return refuse(what + QStringLiteral("不能大于") + qv::formatFloat(QStringLiteral("0"), max) + QLatin1Char('!'), box);
        out = qv::decimalText(x, cur_sz.common);
        return true;
    };
    // Applied to source, payment method, currency and member level. ComboBox51, ComboBox50 and
    // ComboBox63 are not tested, so text typed there is stored as it stands.
    auto listed = [&](QComboBox *box, const QString &message) {
        if (box->currentText().isEmpty() || inList(box))
            return true;
        return refuse(message, box);
    };
    QVariant dgrs, zczj, hsl, zk;
    // The chain stops at the first refusal, so the user sees one message at a time, in the order
    // of the tests. The number() calls also fill the variables declared above.
    if (!codeExists(Edit3, flbh, QStringLiteral("select 1 from sp_wldwflb where flbh = :c"), QStringLiteral("没有这个分类名称!"))
        || !number(Edit56, QStringLiteral("大概人数"), -1, dgrs) || !number(Edit57, QStringLiteral("注册资金"), -1, zczj)
        || !codeExists(Edit60, dqbh, QStringLiteral("select 1 from sp_dqb where dqbh = :c"), QStringLiteral("没有这个所在地区!"))
        || !codeExists(Edit63, hybh, QStringLiteral("select 1 from sp_hyb where hybh = :c"), QStringLiteral("没有这个所属行业!"))
        || !listed(ComboBox61, QStringLiteral("没有这个往来单位来源,请从下拉框中选择!"))
        || !listed(ComboBox60, QStringLiteral("没有这个结帐方式,请从下拉框中选择!")))
        return false;
    // Cleared before the list test, so a currency the user cannot see cannot block the save. As a
    // result, saving while the setting is off stores an empty currency even if the partner had
    // one.
    if (cur_sz.bbmc != 1)
        ComboBox87->setCurrentText(QString());
    if (!listed(ComboBox87, QStringLiteral("没有这个交易币别,请从下拉框中选择!")) || !number(Edit68, QStringLiteral("税率(%)"), 1000, hsl))
        return false;
    // The same for the hidden group: four salesmen and the department, whose code is cleared
    // together with its name.
    if (cur_sz.xsyj != 1) {
        for (int i = 0; i < 4; ++i) {
            salesCode[i]->clear();
            salesName[i]->clear();
        }
        Edit25->clear();
        bmbh.clear();
    }
    // Names are read again from sp_ryb, so the stored name fits the code whatever the box showed.
    // A disabled salesman is refused even if he was assigned earlier, so such a partner can be
    // saved only after he is replaced or removed.
    for (int i = 0; i < 4; ++i) {
        const QString code = salesCode[i]->text();
        if (code.isEmpty()) {
            salesName[i]->clear();
            continue;
        }
        QSqlQuery q = qv::exec(qv::conn(), QStringLiteral("select ryxm, ryty from sp_ryb where rybh = :b"), {{"b", code}});
        if (!q.next())
            return refuse(QStringLiteral("人员信息中没有业务员%1的人员编号!").arg(i + 1), salesCode[i]);
        if (q.value(1).toString() == QLatin1String("Y"))
            return refuse(QStringLiteral("业务员%1的人员编号已经被停用,不能再用!").arg(i + 1), salesCode[i]);
        salesName[i]->setText(q.value(0).toString());
    }
    if (!codeExists(Edit25, bmbh, QStringLiteral("select 1 from sp_bmb where bmbh = :c"), QStringLiteral("没有这个所属部门!")))
        return false;
    // Card numbers must be unique, but any number of partners may have none. An update leaves out
    // the partner's own row, recognised by the code in Edit50; otherwise an unchanged card would
    // count as taken.
    if (!Edit77->text().isEmpty()) {
        const bool taken = add ? exists(QStringLiteral("select 1 from sp_wldwb where hykh = :h"), {{"h", Edit77->text()}})
                               : exists(QStringLiteral("select 1 from sp_wldwb where hykh = :h and wldwbh <> :b"),
                                        {{"h", Edit77->text()}, {"b", Edit50->text()}});
        if (taken)
            return refuse(kDuplicateCard, Edit77);
    }
    if (!listed(ComboBox77, QStringLiteral("没有这个会员等级,请从下拉框中选择!")) || !number(Edit78, QStringLiteral("折扣(0到1)"), 1, zk))
        return false;

    // Each hidden code is stored only while its name box is filled, so an emptied name cannot
    // leave an old code behind. The map lacks the partner's code, the creation columns and the
    // time of change; the save methods add what they need.
    v = {{QStringLiteral("wldwmc"), name}, {QStringLiteral("flbh"), Edit3->text().isEmpty() ? QString() : flbh},
         {QStringLiteral("flmc"), Edit3->text()}, {QStringLiteral("yb"), Edit55->text()},
         {QStringLiteral("dz"), Edit52->text()}, {QStringLiteral("dh"), Edit53->text()},
         {QStringLiteral("shouji"), Edit88->text()}, {QStringLiteral("cz"), Edit54->text()},
         {QStringLiteral("wangwang"), Edit89->text()}, {QStringLiteral("e_mail"), Edit90->text()},
         {QStringLiteral("zcrq"), dateValue(DateTimePicker1)}, {QStringLiteral("qyxz"), ComboBox51->currentText()},
         {QStringLiteral("qygm"), ComboBox50->currentText()}, {QStringLiteral("dgrs"), dgrs},
         {QStringLiteral("zczj"), zczj}, {QStringLiteral("kfrq"), dateValue(DateTimePicker20)},
         {QStringLiteral("dqbh"), Edit60->text().isEmpty() ? QString() : dqbh}, {QStringLiteral("dqmc"), Edit60->text()},
         {QStringLiteral("hybh"), Edit63->text().isEmpty() ? QString() : hybh}, {QStringLiteral("hymc"), Edit63->text()},
         {QStringLiteral("wldwly"), ComboBox61->currentText()}, {QStringLiteral("jyzt"), ComboBox63->currentText()},
         {QStringLiteral("cjrq"), dateValue(DateTimePicker22)}, {QStringLiteral("zzrq"), dateValue(DateTimePicker24)},
         {QStringLiteral("jzfs"), ComboBox60->currentText()}, {QStringLiteral("hsl"), hsl},
         {QStringLiteral("bbmc"), ComboBox87->currentText()},
         {QStringLiteral("zrbh"), salesCode[0]->text()}, {QStringLiteral("zrxm"), salesName[0]->text()},
         {QStringLiteral("kfybh"), salesCode[1]->text()}, {QStringLiteral("kfyxm"), salesName[1]->text()},
         {QStringLiteral("gdybh"), salesCode[2]->text()}, {QStringLiteral("gdyxm"), salesName[2]->text()},
         {QStringLiteral("ywybh"), salesCode[3]->text()}, {QStringLiteral("ywyxm"), salesName[3]->text()},
         {QStringLiteral("bmbh"), Edit25->text().isEmpty() ? QString() : bmbh}, {QStringLiteral("bmmc"), Edit25->text()},
         {QStringLiteral("jycp"), Memo1->toPlainText()}, {QStringLiteral("bz"), Memo2->toPlainText()},
         {QStringLiteral("ty"), flag(CheckBox1)}, {QStringLiteral("bdr"), flag(CheckBox21)},
         {QStringLiteral("czkh"), flag(CheckBox2)}, {QStringLiteral("xsch_y"), flag(CheckBox3)},
         {QStringLiteral("pos_y"), flag(CheckBox4)}, {QStringLiteral("hykh"), Edit77->text()},
         {QStringLiteral("hydj"), ComboBox77->currentText()}, {QStringLiteral("zk"), zk},
         {QStringLiteral("csrq"), dateValue(DateTimePicker2)},
         {QStringLiteral("xg_rbh"), cur_user.czybh}, {QStringLiteral("xg_rxm"), cur_user.czyxm}};
    return true;
}

bool Tsp_wldwadd_frm::saveAdd()
{
    QVariantMap v;
    if (!checks(true, v))
        return false;
    QSqlDatabase db = qv::conn();
    const bool automatic = qv::partnerNumbering().automatic();
    QVariantMap stored;
    try {
        qv::Transaction tx(db);
        if (automatic) {
            // Drawn only after checks() has passed, so a refused entry uses up no number.
            const QString code = qv::partnerNumbering().draw();
            if (code.isEmpty()) {
                // Rolled back before the message, so the transaction does not stay open while the
                // box waits for the user.
                tx.rollback();
                qv::showInfo(QStringLiteral("生成编号时出现错误!"), this);
                return false;
            }
            Edit50->setText(code);
        }
        // One server time serves both columns, so a new row has identical creation and change
        // times, independent of this computer's clock.
        const QDateTime now = qv::serverNow(db);
        v.insert(QStringLiteral("wldwbh"), Edit50->text());
        v.insert(QStringLiteral("cj_rbh"), cur_user.czybh);
        v.insert(QStringLiteral("cj_rxm"), cur_user.czyxm);
        v.insert(QStringLiteral("cj_rq"), now);
        v.insert(QStringLiteral("xg_rq"), now);
        stored = qv::insertRow(db, QStringLiteral("sp_wldwb"), v);
        // every contact row is written for this partner (kept rows again for the next one)
        qv::Dataset &c = contacts->ClientDataSet1;
        for (int r = 0; r < c.recordCount(); ++r) {
            QVariantMap row;
            // The id is not in this list, so a contact kept from the previous partner becomes a
            // new row instead of colliding with the one already stored.
            for (const char *f : {"xm", "bm", "lxdh", "shouji", "wangwang", "e_mail", "zw", "xb", "bz"})
                row.insert(QString::fromUtf8(f), c.valueAt(r, c.fieldIndex(QString::fromUtf8(f))).toString());
            row.insert(QStringLiteral("wldwbh"), Edit50->text());
            qv::insertRow(db, QStringLiteral("sp_wldw_lxrb"), row);
        }
        tx.commit();
    } catch (const qv::DbError &e) {
        // 23505 is the SQLSTATE for a violated unique constraint. Only the message tells which
        // one: if it mentions hykh the card number is at fault, otherwise the partner code is
        // assumed, and the focus goes to the matching box.
        if (e.sqlState == QLatin1String("23505")) {
            const bool card = e.message.contains(QLatin1String("hykh"));
            qv::showInfo(card ? kDuplicateCard : kDuplicateCode, this);
            (card ? Edit77 : Edit50)->setFocus();
        } else {
            qv::showInfo(qv::saveFailureText(e, kSaveFailed), this);
        }
        // The drawn number belongs to a row that was not stored. The box is emptied again, and the
        // next attempt draws a new one.
        if (automatic)
            Edit50->clear();
        return false;
    } catch (const std::exception &e) {
        qv::showInfo(qv::saveFailureText(e, kSaveFailed), this);
        return false;
    }
    // Runs after the commit, so the list displays only what the database has accepted. The last
    // argument separates a new row from the changed one in saveUpdate().
    qv::showStoredRow(ADOQuery_gd_temp, stored, true);
    return true;
}

bool Tsp_wldwadd_frm::saveUpdate()
{
    QVariantMap v;
    if (!checks(false, v))
        return false;
    QSqlDatabase db = qv::conn();
    QVariantMap stored;
    try {
        qv::Transaction tx(db);
        v.insert(QStringLiteral("xg_rq"), qv::serverNow(db));
        try {
            // Contact changes are written first and matched by id. The inner handler gives them
            // their own message and ends the whole save, so the partner row is not updated without
            // its contacts.
            contacts->ClientDataSet1.applyUpdates(db, QStringLiteral("sp_wldw_lxrb"), {QStringLiteral("id")});
        } catch (const std::exception &e) {
            tx.rollback();
            qv::showInfo(qv::saveFailureText(e, QStringLiteral("保存联系人时出现错误!")), this);
            return false;
        }
        // The row is found by its id from the dataset, not by the code in the box.
        stored = qv::updateRowById(db, QStringLiteral("sp_wldwb"), ADOQuery_gd_temp->value(QStringLiteral("id")), v);
        tx.commit();
    } catch (const qv::DbError &e) {
        // Only the card number is considered here, because the update does not write the partner
        // code; other errors get the general message.
        if (e.sqlState == QLatin1String("23505") && e.message.contains(QLatin1String("hykh"))) {
            qv::showInfo(kDuplicateCard, this);
            Edit77->setFocus();
        } else {
            qv::showInfo(qv::saveFailureText(e, kSaveFailed), this);
        }
        return false;
    } catch (const std::exception &e) {
        qv::showInfo(qv::saveFailureText(e, kSaveFailed), this);
        return false;
    }
    // Waits for the commit: the pending contact changes are marked as done only once they are
    // final. After a failed save they are still pending and go out again with the next attempt.
    contacts->ClientDataSet1.commitUpdates();
    qv::showStoredRow(ADOQuery_gd_temp, stored, false);
    return true;
}

// Returning true means the key was dealt with here; false leaves it to the dialog's usual
// handling. The name box comes first because its suggestion list decides for itself which keys it
// uses.
bool Tsp_wldwadd_frm::inputKey(QObject *watched, int key)
{
    if (watched == Edit51)
        return m_names->keyPressed(key);
    // Enter in the contact boxes runs their 保存 (nothing while no contact is
    // entered), in the sex box only while its list is closed; Esc closes as elsewhere
    auto *box = qobject_cast<QWidget *>(watched);
    if (box && Panel4->isAncestorOf(box) && qv::dialogKeyAction(watched, key) == qv::DialogKeyAction::Confirm) {
        contacts->SpeedButton11Click();
        return true;
    }
    return false;
}
