/*
 * Configures the warehouse register and adds its own rules: generated codes, names free of
 * slashes, and no deletion while stock rows refer to the warehouse. The list, edit, query and
 * picker windows share one configuration, whose callbacks create windows, guard deletion and build
 * the picker's answer. The multi-choice chooser stands apart and names its table and column
 * itself.
 */
#include "registers/sp_ck.h"

#include "platform/core/messages.h"
#include "platform/db/db.h"

#include <QLineEdit>

Tsp_ck_frm *sp_ck_frm = nullptr;
Tsp_ckselect_frm *sp_ckselect_frm = nullptr;
Tsp_find_ck_select_frm *sp_find_ck_select_frm = nullptr;

// The pattern admits CK followed by 1 to 15 digits, which keeps the bigint cast from failing or
// overflowing; other codes are ignored. With CK0041 as the highest the result is CK0042, and after
// CK9999 comes CK10000, since 4 is only a minimum width. Nothing is reserved, so two workstations
// can draw the same code until one saves.
QString next_ck_code(QSqlDatabase db)
{
    // Numeric maximum, so codes past CK9999 keep counting up.
    const qlonglong n = qv::scalar(db, QStringLiteral("select coalesce(max(substr(ckbh::text, 3)::bigint), 0) + 1 "
                                                      "from sp_ckb where ckbh::text ~ '^CK[0-9]{1,15}$'"))
                            .toLongLong();
    return QStringLiteral("CK") + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

const qv::FlatRegisterConfig &ckRegisterConfig()
{
    static const qv::FlatRegisterConfig config = [] {
        qv::FlatRegisterConfig s;
        s.unit = QStringLiteral("sp_ck");
        s.table = QStringLiteral("sp_ckb");
        s.nameColumn = QStringLiteral("ckmc");
        s.label = QStringLiteral("仓库名称");
        s.title = QStringLiteral("仓库信息");
        s.rightsNode = QStringLiteral("03a4f1");
        s.helpSub = QStringLiteral("仓库");
        s.columns = {{QStringLiteral("ckmc"), QStringLiteral("仓库名称"), 118},
                     {QStringLiteral("ckbh"), QStringLiteral("仓库编号"), 80, qv::FieldType::String, false}};
        s.pickerHelp = true;
        s.beforeDelete = [](QWidget *parent, qv::Dataset &ds) {
            // One stock row is enough to refuse, whatever quantity it holds, because only ckbh is
            // compared.
            const QVariant hit = qv::scalar(qv::conn(), QStringLiteral("select 1 from sp_spkcb where ckbh = :ckbh limit 1"),
                                            {{"ckbh", ds.str(QStringLiteral("ckbh"))}});
            if (hit.isValid()) {
                qv::showInfo(kCkInStock, parent);
                return false;
            }
            return true;
        };
        s.makeEdit = [](QWidget *parent) { return new Tsp_ckadd_frm(parent); };
        s.makeFind = [](QWidget *parent) { return new Tsp_ckfind_frm(parent); };
        s.takeChoice = [](qv::Dataset &ds) {
            // Just the code and name are filled; flbh, flmc and pdlx stay empty in this answer.
            Tsp_ck ck;
            ck.ckbh = ds.str(QStringLiteral("ckbh"));
            ck.ckmc = ds.str(QStringLiteral("ckmc"));
            return std::any(ck);
        };
        return s;
    }();
    return config;
}

Tsp_ck_frm::Tsp_ck_frm() : qv::FlatListWindow(ckRegisterConfig()) {}

Tsp_ckadd_frm::Tsp_ckadd_frm(QWidget *parent) : qv::FlatEditWindow(ckRegisterConfig(), parent) {}

// Returns false to refuse the name. A warehouse called A/B would read as two entries in a
// chooser's "/A/B/".
bool Tsp_ckadd_frm::checkName(const QString &name)
{
    // The choosers separate warehouse names with these two characters.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        qv::showInfo(kCkNameRule, this);
        Edit1->setFocus();
        return false;
    }
    return true;
}

// A DbError from next_ck_code is not caught here; it passes to the caller.
void Tsp_ckadd_frm::drawCode(QVariantMap &values) { values.insert(QStringLiteral("ckbh"), next_ck_code(qv::conn())); }

void Tsp_ckadd_frm::codeFailed() { qv::showInfo(kCkCodeError, this); }

Tsp_ckfind_frm::Tsp_ckfind_frm(QWidget *parent) : qv::FlatQueryDialog(ckRegisterConfig(), parent) {}

Tsp_ckselect_frm::Tsp_ckselect_frm(QWidget *parent) : qv::FlatPickerOf<Tsp_ck>(ckRegisterConfig(), parent) {}

// The table and column are given directly, so a change to them in ckRegisterConfig must be
// repeated here.
Tsp_find_ck_select_frm::Tsp_find_ck_select_frm(QWidget *parent)
    : qv::FlatChooser(QStringLiteral("sp_find_ck_select_frm"), QStringLiteral("选择仓库"), QStringLiteral("sp_ckb"),
                      QStringLiteral("ckmc"), QStringLiteral("仓库名称"), parent)
{
}
