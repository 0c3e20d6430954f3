/*
 * Builds one configuration for the shift-name table and hands it to the list, edit, query and
 * picker windows, so a change to its columns or hooks reaches all four. The generic register
 * classes call back into it: makeEdit and makeFind create the windows, beforeDelete can stop a
 * deletion, and takeChoice turns the picked row into a Tsp_bcmc. The edit window adds two time
 * boxes, which its load, write and clear overrides keep in step with the kssj and jssj fields.
 */
#include "pos/sp_bcmc.h"

#include "platform/core/messages.h"
#include "platform/db/db.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimeEdit>

Tsp_bcmc_frm *sp_bcmc_frm = nullptr;

namespace {

// The box starts at midnight, the same value clearExtras() sets, so a new entry and a cleared one
// look alike.
QTimeEdit *timeBox(QWidget *owner, const char *name)
{
    auto *t = new QTimeEdit(owner);
    t->setObjectName(QString::fromLatin1(name));
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    t->setTime(QTime(0, 0));
    return t;
}

} // namespace

const qv::FlatRegisterConfig &bcmcRegisterConfig()
{
    // Built once, on the first call, by a lambda run in place; later calls return a reference to
    // the same object, which lives until the program ends.
    static const qv::FlatRegisterConfig config = [] {
        qv::FlatRegisterConfig s;
        s.unit = QStringLiteral("sp_bcmc");
        s.table = QStringLiteral("sp_bcmcb");
        s.nameColumn = QStringLiteral("bcmc");
        s.label = QStringLiteral("班次名称");
        s.title = QStringLiteral("班次信息");
        s.rightsNode = QStringLiteral("05b3f1");
        s.helpGroup = QStringLiteral("销售管理");
        s.helpSub = QStringLiteral("POS管理");
        s.columns = {{QStringLiteral("bcmc"), QStringLiteral("班次名称"), 150},
                     {QStringLiteral("kssj"), QStringLiteral("开始时间"), 100, qv::FieldType::Time},
                     {QStringLiteral("jssj"), QStringLiteral("结束时间"), 100, qv::FieldType::Time}};
        s.gridLayout = true;
        s.pickerUsesListLayout = true;
        s.exportButton = true;
        // Returning false stops the deletion. One shop holding the name in any slot is enough,
        // hence the limit 1: a found row gives a valid value, no row an invalid one.
        s.beforeDelete = [](QWidget *parent, qv::Dataset &ds) {
            const QVariant hit = qv::scalar(qv::conn(),
                                            QStringLiteral("select 1 from sp_sdxxb where bcmc01 = :n or bcmc02 = :n"
                                                           " or bcmc03 = :n or bcmc04 = :n limit 1"),
                                            {{"n", ds.str(QStringLiteral("bcmc"))}});
            if (hit.isValid()) {
                qv::showInfo(kBcmcInUse, parent);
                return false;
            }
            return true;
        };
        s.makeEdit = [](QWidget *parent) { return new Tsp_bcmcadd_frm(parent); };
        s.makeFind = [](QWidget *parent) { return new Tsp_bcmcfind_frm(parent); };
        s.takeChoice = [](qv::Dataset &ds) {
            // The std::any holds exactly a Tsp_bcmc, the type Tsp_bcmcselect_frm is instantiated
            // with; change the two together.
            return std::any(Tsp_bcmc{ds.str(QStringLiteral("bcmc")), ds.value(QStringLiteral("kssj")).toTime(),
                                     ds.value(QStringLiteral("jssj")).toTime()});
        };
        return s;
    }();
    return config;
}

Tsp_bcmc_frm::Tsp_bcmc_frm() : qv::FlatListWindow(bcmcRegisterConfig()) {}

Tsp_bcmcadd_frm::Tsp_bcmcadd_frm(QWidget *parent) : qv::FlatEditWindow(bcmcRegisterConfig(), parent)
{
    DateTimePicker1 = timeBox(this, "DateTimePicker1");
    DateTimePicker2 = timeBox(this, "DateTimePicker2");
    auto *l1 = new QLabel(QStringLiteral("开始时间"), this);
    l1->setObjectName(QStringLiteral("Label1"));
    auto *l2 = new QLabel(QStringLiteral("结束时间"), this);
    l2->setObjectName(QStringLiteral("Label2"));
    // The time boxes take grid rows 1 and 2; row 0 is left alone here.
    fields()->addWidget(l1, 1, 0);
    fields()->addWidget(DateTimePicker1, 1, 1);
    fields()->addWidget(l2, 2, 0);
    fields()->addWidget(DateTimePicker2, 2, 1);
    // Enter in a time picker only takes the typed time; Esc closes
    closeOnEscape(DateTimePicker1);
    closeOnEscape(DateTimePicker2);
}

void Tsp_bcmcadd_frm::loadExtras()
{
    DateTimePicker1->setTime(ADOQuery_gd_temp->value(QStringLiteral("kssj")).toTime());
    DateTimePicker2->setTime(ADOQuery_gd_temp->value(QStringLiteral("jssj")).toTime());
}

void Tsp_bcmcadd_frm::writeExtras(QVariantMap &values)
{
    // a time being typed counts
    DateTimePicker1->interpretText();
    // Both boxes are interpreted before either is read, as time() would otherwise return the last
    // accepted value and not the half-typed text.
    DateTimePicker2->interpretText();
    values.insert(QStringLiteral("kssj"), DateTimePicker1->time());
    values.insert(QStringLiteral("jssj"), DateTimePicker2->time());
}

void Tsp_bcmcadd_frm::clearExtras()
{
    DateTimePicker1->setTime(QTime(0, 0));
    DateTimePicker2->setTime(QTime(0, 0));
}

Tsp_bcmcfind_frm::Tsp_bcmcfind_frm(QWidget *parent) : qv::FlatQueryDialog(bcmcRegisterConfig(), parent) {}

Tsp_bcmcselect_frm::Tsp_bcmcselect_frm(QWidget *parent) : qv::FlatPickerOf<Tsp_bcmc>(bcmcRegisterConfig(), parent) {}
