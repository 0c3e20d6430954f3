/*
 * Builds one configuration for the staff table sp_ryb and hands it to both the list window and the
 * picker, so they share columns, tree, colouring, delete rule and child dialogs. The lambdas in it
 * run later, when the browser frame asks for fields, a row colour or a dialog. A choice in the
 * picker leaves as a Tsp_ry built from the dataset's row. The query dialog works apart from the
 * configuration: it collects inputs and turns them into conditions in buildConditions, with the
 * department held twice, as text in Edit25 and as a code in bmbh.
 */
#include "partners/sp_ry.h"
#include "platform/ui/aqua_box.h"

#include "partners/sp_rydr.h"
#include "partners/sp_ryadd.h"
#include "partners/sp_rysz.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/ui/combo_drop_down.h"
#include "registers/sp_bm.h"
#include "shell/pickers.h"
#include "shell/sql_where.h"
#include "shell/query_helpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_ry_frm *sp_ry_frm = nullptr;
Tsp_ryselect_frm *sp_ryselect_frm = nullptr;

namespace qv {

const RegisterBrowserConfig &staffBrowserConfig()
{
    // Built by the lambda on the first call and kept until the program ends, so the reference
    // returned stays valid for windows that hold on to it. Later calls return the same object.
    static const RegisterBrowserConfig c = [] {
        RegisterBrowserConfig c;
        c.windowName = QStringLiteral("sp_ry_frm");
        c.caption = QStringLiteral("人员信息");
        c.table = QStringLiteral("sp_ryb");
        c.rightsNode = QStringLiteral("03a1f1");
        c.rights = RegisterBrowserConfig::editableRegisterRights();
        c.treeSql = QStringLiteral("select bmbh, bmmc from sp_bmb order by bmbh");
        c.treeRoot = QStringLiteral("部门信息");
        // Tree and list meet on bmbh: treeSql yields the department codes, and the staff rows
        // carry the same column.
        c.treeColumn = QStringLiteral("bmbh");
        c.codeColumn = QStringLiteral("rybh");
        c.codeLabel = QStringLiteral("人员编号%");
        c.nameColumn = QStringLiteral("ryxm");
        c.nameLabel = QStringLiteral("人员姓名%");
        c.printName = QStringLiteral("人员");
        c.helpTopic = QStringLiteral("基础信息\\人员\\人员信息");
        c.rowHighlight = true; // the pickers show the list's grid
        c.noRowsToChange = QStringLiteral("没有数据!");
        c.noRowsToLook = QStringLiteral("没有数据!");
        c.columns = {{QStringLiteral("rybh"), QStringLiteral("人员编号"), 60}, {QStringLiteral("ryxm"), QStringLiteral("人员姓名"), 60},
                     {QStringLiteral("rybm"), QStringLiteral("所在部门"), 60}, {QStringLiteral("ryzw"), QStringLiteral("职位名称"), 60},
                     {QStringLiteral("ryty"), QStringLiteral("停用"), 40}, {QStringLiteral("rybz"), QStringLiteral("备注"), 150}};
        // Declares more than the grid shows: id and bmbh have no entry in columns, yet deleting
        // and updating go by id, and the edit dialog reads bmbh to know the department behind the
        // name.
        c.declareFields = [](Dataset &ds) {
            ds.addField(QStringLiteral("id"), FieldType::Integer)->setReadOnly(true);
            const char *fields[][2] = {{"rybh", "人员编号"}, {"ryxm", "人员姓名"}, {"bmbh", "部门编号"}, {"rybm", "所在部门"},
                                       {"ryzw", "职位名称"}, {"ryty", "停用"}, {"rybz", "备注"}};
            for (const auto &f : fields)
                ds.addField(QString::fromUtf8(f[0]), FieldType::String, QString::fromUtf8(f[1]));
        };
        // Staff marked "Y" in ryty are red; "N", an empty value or a dataset without that field
        // gives an invalid QColor, which stands for no colour of its own.
        c.rowColor = [](const Dataset &ds, int row) {
            const int f = ds.fieldIndex(QStringLiteral("ryty"));
            return f >= 0 && ds.valueAt(row, f).toString() == QLatin1String("Y") ? QColor(Qt::red) : QColor();
        };
        c.makeEdit = [](QWidget *p) -> RecordEditDialog * { return new Tsp_ryadd_frm(p); };
        c.makeFind = [](QWidget *p) -> RegisterQueryDialog * { return new Tsp_ryfind_frm(p); };
        c.makeImport = [](QWidget *p) -> ExcelImportDialog * { return new Tsp_rydr_frm(p); };
        // Unlike the other factories this one also calls FormShow before it hands the dialog over.
        c.makeSettings = [](QWidget *p) -> QDialog * {
            auto *d = new Tsp_rysz_frm(p);
            d->FormShow();
            return d;
        };
        // Documents keep their copies of number and name, and an operator made
        // from the staff member keeps its row: nothing else is checked.
        c.deleteCurrent = [](QWidget *w, Dataset &ds) {
            if (!askYesNo(QStringLiteral("真的要删除这条数据吗?"), w))
                return;
            // The database goes first: if the statement throws, the lines below are not reached
            // and the row stays in the list. The key is id, not the staff number.
            exec(conn(), QStringLiteral("delete from sp_ryb where id = :id"), {{"id", ds.value(QStringLiteral("id"))}});
            ds.remove();
            ds.commitUpdates();
        };
        return c;
    }();
    return c;
}

} // namespace qv

Tsp_ry_frm::Tsp_ry_frm() : RegisterListWindow(qv::staffBrowserConfig()) {}

Tsp_ryselect_frm::Tsp_ryselect_frm(QWidget *parent) : RegisterPicker(qv::staffBrowserConfig(), parent) {}

std::any Tsp_ryselect_frm::takeChoice(const qv::Dataset &ds)
{
    // The values are matched by position, so their order must follow the members of Tsp_ry:
    // number, name, department name, position. The std::any has to hold exactly the type named by
    // Answer in the class.
    return Tsp_ry{ds.str(QStringLiteral("rybh")), ds.str(QStringLiteral("ryxm")), ds.str(QStringLiteral("rybm")),
                  ds.str(QStringLiteral("ryzw"))};
}

// --- query dialog ------------------------------------------------------------------

Tsp_ryfind_frm::Tsp_ryfind_frm(QWidget *parent) : RegisterQueryDialog(QStringLiteral("sp_ryb"), parent)
{
    setWindowTitle(QStringLiteral("查询人员信息"));
    queryFailure = qv::OnFailure::errorDisplay();
    auto *grid = new QGridLayout;
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        return e;
    };
    Edit20 = edit("Edit20");
    Edit21 = edit("Edit21");
    Edit25 = edit("Edit25");
    qv::aquaBox(Edit25);
    Edit26 = edit("Edit26");
    Edit1 = edit("Edit1");
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setEditable(true);
    ComboBox3->addItems({QString(), QStringLiteral("Y"), QStringLiteral("N")});
    qv::dropDownOnTyping(ComboBox3, 20);
    SpeedButton4 = qv::toolButton(this, QStringLiteral("SpeedButton4"), QStringLiteral("▼"));
    SpeedButton4->setToolTip(QStringLiteral("选择"));
    int row = 0;
    auto add = [&](const char *label, QWidget *w) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(w, row++, 1);
    };
    add("人员编号%", Edit20);
    add("人员姓名%", Edit21);
    add("所在部门", Edit25);
    // add() has already moved row on, so the button goes one back to stand beside its field: the
    // department is the third entry, placed in row 2, row is now 3, and 3 - 1 gives 2 again.
    grid->addWidget(SpeedButton4, row - 1, 2);
    add("职位名称%", Edit26);
    add("停用", ComboBox3);
    add("备注%", Edit1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(buttonBar());
    connect(SpeedButton4, &QToolButton::clicked, this, &Tsp_ryfind_frm::SpeedButton4Click);
    watchInputs();
}

void Tsp_ryfind_frm::SpeedButton4Click()
{
    // A picker closed without a choice leaves code and text as they were; a choice sets both
    // together, because the search uses the code while the user sees the name.
    if (const auto bm = qv::pick(sp_bmselect_frm, pickers())) {
        bmbh = bm->bmbh;
        Edit25->setText(bm->bmmc);
    }
}

bool Tsp_ryfind_frm::buildConditions(qv::SqlWhere &where)
{
    where.contains(QStringLiteral("rybh"), Edit20->text());
    where.contains(QStringLiteral("ryxm"), Edit21->text());
    // The visible text decides whether the department counts, the code decides what is searched.
    // Emptying Edit25 therefore switches the condition off although bmbh still holds the last
    // pick. The match is on the beginning of the code, so 01 also finds staff of 0102.
    if (!Edit25->text().isEmpty())
        where.startsWith(QStringLiteral("bmbh"), bmbh);
    where.contains(QStringLiteral("ryzw"), Edit26->text());
    where.equals(QStringLiteral("ryty"), ComboBox3->currentText());
    where.contains(QStringLiteral("rybz"), Edit1->text());
    return true;
}
