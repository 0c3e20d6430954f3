/*
 * Extends the flat register with the further columns of an account. The edit window adds boxes for
 * them and moves their texts to and from the database row through the hooks of its base, while the
 * query window turns its filled boxes into bound search conditions. A column added here has to be
 * carried through the settings, the load, write and clear hooks and the query.
 */
#include "registers/sp_zhxx.h"

#include "registers/register_common.h"
#include "platform/ui/text_bound.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

Tsp_zhxx_frm *sp_zhxx_frm = nullptr;
Tsp_zhxxselect_frm *sp_zhxxselect_frm = nullptr;

const qv::FlatRegisterConfig &zhxxRegisterConfig()
{
    static const qv::FlatRegisterConfig config = [] {
        qv::FlatRegisterConfig s;
        s.unit = QStringLiteral("sp_zhxx");
        s.table = QStringLiteral("sp_zhxxb");
        s.nameColumn = QStringLiteral("zhmc");
        s.label = QStringLiteral("帐户名称");
        s.title = QStringLiteral("帐户信息");
        s.rightsNode = QStringLiteral("03a5f2");
        s.helpSub = QStringLiteral("财务");
        s.columns = {{QStringLiteral("zhmc"), QStringLiteral("帐户名称"), 120},
                     {QStringLiteral("zh"), QStringLiteral("帐号"), 180},
                     {QStringLiteral("khr"), QStringLiteral("开户人"), 60},
                     {QStringLiteral("khh"), QStringLiteral("开户行"), 200},
                     {QStringLiteral("bz"), QStringLiteral("备注"), 150}};
        s.gridLayout = true;
        s.pickerWidth = 760;
        s.makeEdit = [](QWidget *parent) { return new Tsp_zhxxadd_frm(parent); };
        s.makeFind = [](QWidget *parent) { return new Tsp_zhxxfind_frm(parent); };
        // The answer carries the account name alone, although the picker shows five columns.
        s.takeChoice = [](qv::Dataset &ds) { return std::any(Tsp_zhxx{ds.str(QStringLiteral("zhmc"))}); };
        return s;
    }();
    return config;
}

namespace {

// Puts a label at the given cell and its box one column to the right: col 2 fills columns 2 and 3.
// Both belong to owner, so Qt deletes them with the window.
QLineEdit *addBox(QWidget *owner, QGridLayout *grid, int row, int col, const char *name, const QString &label)
{
    auto *l = new QLabel(label, owner);
    auto *e = new QLineEdit(owner);
    e->setObjectName(QString::fromLatin1(name));
    grid->addWidget(l, row, col);
    grid->addWidget(e, row, col + 1);
    return e;
}

} // namespace

Tsp_zhxx_frm::Tsp_zhxx_frm() : qv::FlatListWindow(zhxxRegisterConfig()) {}

// Row 0 is filled from column 2 on, leaving columns 0 and 1 unused here. The remark box starts at
// column 1 and spans three columns, so it ends level with the boxes above.
Tsp_zhxxadd_frm::Tsp_zhxxadd_frm(QWidget *parent) : qv::FlatEditWindow(zhxxRegisterConfig(), parent)
{
    Edit2 = addBox(this, fields(), 0, 2, "Edit2", QStringLiteral("帐号"));
    Edit3 = addBox(this, fields(), 1, 0, "Edit3", QStringLiteral("开户人"));
    Edit4 = addBox(this, fields(), 1, 2, "Edit4", QStringLiteral("开户行"));
    fields()->addWidget(new QLabel(QStringLiteral("备注"), this), 2, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    fields()->addWidget(Memo1, 2, 1, 1, 3);
    // Memo1 is left out of these calls, since Enter has to reach it as text; it gets the event
    // filter instead.
    saveOnEnter(Edit2);
    saveOnEnter(Edit3);
    saveOnEnter(Edit4);
    Memo1->installEventFilter(this);
    // The first text of each pair is an object name set above, so renaming a box means changing it
    // here as well.
    qv::boundToColumns(this, QStringLiteral("sp_zhxxb"), {{"Edit2", "zh"}, {"Edit3", "khr"}, {"Edit4", "khh"}, {"Memo1", "bz"}});
}

// Consumes Esc in the remark by returning true. When lx is "look", and for other keys and widgets,
// the event goes to the base filter.
bool Tsp_zhxxadd_frm::eventFilter(QObject *watched, QEvent *event)
{
    // In the remark Enter starts a new line; only Esc closes.
    if (watched == Memo1 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && lx != QLatin1String("look")) {
        closeWindow();
        return true;
    }
    return qv::FlatEditWindow::eventFilter(watched, event);
}

// Reads the row ADOQuery_gd_temp stands on. The column names must agree with those in writeExtras,
// or a text would be loaded from one column and saved to another.
void Tsp_zhxxadd_frm::loadExtras()
{
    Edit2->setText(ADOQuery_gd_temp->str(QStringLiteral("zh")));
    Edit3->setText(ADOQuery_gd_temp->str(QStringLiteral("khr")));
    Edit4->setText(ADOQuery_gd_temp->str(QStringLiteral("khh")));
    Memo1->setPlainText(ADOQuery_gd_temp->str(QStringLiteral("bz")));
}

void Tsp_zhxxadd_frm::writeExtras(QVariantMap &values)
{
    values.insert(QStringLiteral("zh"), Edit2->text());
    values.insert(QStringLiteral("khr"), Edit3->text());
    values.insert(QStringLiteral("khh"), Edit4->text());
    values.insert(QStringLiteral("bz"), Memo1->toPlainText());
}

void Tsp_zhxxadd_frm::clearExtras()
{
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    Memo1->clear();
}

Tsp_zhxxfind_frm::Tsp_zhxxfind_frm(QWidget *parent) : qv::FlatQueryDialog(zhxxRegisterConfig(), parent)
{
    Edit2 = addBox(this, fields(), 0, 2, "Edit2", QStringLiteral("帐号%"));
    Edit3 = addBox(this, fields(), 1, 0, "Edit3", QStringLiteral("开户人%"));
    Edit4 = addBox(this, fields(), 1, 2, "Edit4", QStringLiteral("开户行%"));
    Edit5 = addBox(this, fields(), 2, 0, "Edit5", QStringLiteral("备注%"));
    for (QLineEdit *e : {Edit2, Edit3, Edit4, Edit5})
        searchOnEnter(e);
}

// Builds one condition for each filled box and skips empty ones. Text in Edit2 alone gives "zh
// like :zh", with the pattern stored under "zh". The base version is not called, which is why
// Edit1 is in the list too. With no box filled it still returns true and adds no condition.
bool Tsp_zhxxfind_frm::buildCondition(QStringList &conditions, QVariantMap &params)
{
    const std::pair<QLineEdit *, const char *> boxes[] = {
        {Edit1, "zhmc"}, {Edit2, "zh"}, {Edit3, "khr"}, {Edit4, "khh"}, {Edit5, "bz"}};
    for (const auto &[box, column] : boxes) {
        if (box->text().isEmpty())
            continue;
        const QString col = QString::fromLatin1(column);
        // arg() replaces both places of %1, so column and parameter share one name; the typed text
        // travels as a bound value and never becomes part of the statement.
        conditions << QStringLiteral("%1 like :%1").arg(col);
        params.insert(col, qv::reg::containsPattern(box->text()));
    }
    return true;
}

Tsp_zhxxselect_frm::Tsp_zhxxselect_frm(QWidget *parent) : qv::FlatPickerOf<Tsp_zhxx>(zhxxRegisterConfig(), parent) {}
