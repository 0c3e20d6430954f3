/*
 * Edits, adds or shows one link between a partner and a goods in a dialog built on
 * RecordEditDialog. The constructor looks up the partner, and the goods boxes are filled from the
 * typed number, the goods picker or the current row of the list (loadRecord). Both save methods
 * first run checkEntries(), which also completes the boxes and yields the rounded price, then ask
 * about duplicates, and write in a transaction last. m_spbh and m_id remember the link as it was
 * loaded, so that an update can tell whether the row was changed elsewhere.
 */
#include "goods/link_register_edit.h"
#include "platform/ui/aqua_box.h"

#include "goods/goods_conditions.h"
#include "goods/link_register.h"
#include "goods/sp_spselect.h"
#include "platform/core/format.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "platform/db/text_lengths.h"
#include "registers/sp_dw.h"
#include "shell/handler_guard.h"
#include "shell/cur_sz.h"
#include "shell/cur_user.h"
#include "shell/pickers.h"
#include "shell/query_helpers.h"
#include "platform/ui/text_bound.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The dialog's statements; those of the link table are built from the
// register's definition (%1 table, %2 partner column, %3 article-number column).
const QString kSqlPartner = QStringLiteral("select wldwbh, wldwmc, ty from sp_wldwb where wldwbh = :wldwbh limit 1");
const QString kSqlUnits = QStringLiteral("select dwmc from sp_dwb order by dwmc");
const QString kSqlGoods =
    QStringLiteral("select spmc, spflmc, spgg, spdwmc, spty from sp_spb where spbh = :spbh limit 1");
const QString kSqlLinked = QStringLiteral("select 1 from %1 where spbh = :spbh and %2 = :wldwbh limit 1");
// The change time is the database server's clock at the moment of the statement, with
// milliseconds, so differing clocks on the workstations do not matter.
const QString kSqlInsert = QStringLiteral(
    "insert into %1 (spbh, %2, spdj, jydw, %3, bz, czybh, czyxm, czrq)"
    " values (:spbh, :wldwbh, :spdj, :jydw, :lh, :bz, :czybh, :czyxm, clock_timestamp()::timestamp(3))");
// Finds the row by id and also by its old goods and partner, and locks it until the transaction
// ends. A link that was deleted or given to another goods returns no row.
const QString kSqlLock =
    QStringLiteral("select id from %1 where spbh = :spbh and %2 = :wldwbh and id = :id for update");
const QString kSqlUpdate = QStringLiteral(
    "update %1 set spbh = :spbh, %2 = :wldwbh, spdj = :spdj, jydw = :jydw, %3 = :lh, bz = :bz,"
    " czybh = :czybh, czyxm = :czyxm, czrq = clock_timestamp()::timestamp(3) where id = :id");

const QString kSaveError = QStringLiteral("保存数据时出现错误!");

} // namespace

namespace qv::goods {

LinkEditDialog::LinkEditDialog(const LinkRegisterConfig &config, const QString &partner, QWidget *parent)
    : RecordEditDialog({QStringLiteral("添加") + config.caption, QStringLiteral("修改") + config.caption,
                        QStringLiteral("查看") + config.caption, QString()},
                       parent),
      m_config(config)
{
    setObjectName(config.editName);
    // Plain replacement is used because the statements do not all hold the three markers:
    // kSqlLinked has no %3, and that replace() simply finds nothing. For table "sp_sp_khb" and
    // column "khbh" it becomes "select 1 from sp_sp_khb where spbh = :spbh and khbh = :wldwbh
    // limit 1".
    for (auto [sql, text] : {std::pair{&m_sqlLinked, &kSqlLinked}, std::pair{&m_sqlInsert, &kSqlInsert},
                             std::pair{&m_sqlLock, &kSqlLock}, std::pair{&m_sqlUpdate, &kSqlUpdate}})
        *sql = QString(*text)
                   .replace(QLatin1String("%1"), config.table)
                   .replace(QLatin1String("%2"), config.partnerColumn)
                   .replace(QLatin1String("%3"), config.itemNoColumn);
    SpeedButton_help->hide();
    auto edit = [this](const char *name) { return qv::goods::newEdit(this, name); };
    Edit3 = qv::aquaBox(edit("Edit3"));
    Edit4 = qv::aquaBox(edit("Edit4"));
    Edit50 = edit("Edit50");
    SpeedButton6 = qv::toolButton(this, QStringLiteral("SpeedButton6"), QStringLiteral("▼"));
    Edit51 = qv::aquaBox(edit("Edit51"));
    Edit52 = qv::aquaBox(edit("Edit52"));
    Edit53 = qv::aquaBox(edit("Edit53"));
    Edit54 = qv::aquaBox(edit("Edit54"));
    if (config.stockUnitButton)
        SpeedButton3 = qv::toolButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("▼"));
    ComboBox71 = qv::goods::newCombo(this, "ComboBox71");
    SpeedButton71 = qv::toolButton(this, QStringLiteral("SpeedButton71"), QStringLiteral("▼"));
    Edit81 = edit("Edit81");
    Edit82 = edit("Edit82");
    Memo3 = new QPlainTextEdit(this);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setMaximumHeight(80);

    qv::goods::FormGrid grid(this);
    auto add = [&grid](const char *label, QWidget *w, QWidget *extra = nullptr) { grid.add(label, w, extra); };
    // The captions are kept in named byte arrays because add() takes a const char pointer; a
    // temporary would be gone before the pointer is used in the calls below.
    const QByteArray partnerCaption = config.partnerCaption.toUtf8(), nameCaption = config.partnerNameCaption.toUtf8(),
                     itemNoCaption = config.itemNoCaption.toUtf8();
    add(partnerCaption.constData(), Edit3);
    add(nameCaption.constData(), Edit4);
    add("商品编号", Edit50, SpeedButton6);
    add("商品名称%", Edit51);
    add("分类名称", Edit52);
    add("商品规格", Edit53);
    add("库存单位", Edit54, SpeedButton3);
    add("交易单位", ComboBox71, SpeedButton71);
    add("单价", Edit81);
    add(itemNoCaption.constData(), Edit82);
    add("備注", Memo3);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(grid.layout());
    lay->addWidget(buttonBar());

    connect(SpeedButton6, &QToolButton::clicked, this, &LinkEditDialog::SpeedButton6Click);
    connect(SpeedButton71, &QToolButton::clicked, this, &LinkEditDialog::SpeedButton71Click);
    qv::boundToColumn(Edit50, config.table, QStringLiteral("spbh"));
    qv::boundToColumn(ComboBox71, config.table, QStringLiteral("jydw"));
    qv::boundToColumn(Edit82, config.table, config.itemNoColumn);
    qv::boundToColumn(Memo3, config.table, QStringLiteral("bz"));
    watchInputs();

    // The partner the links are entered for.
    try {
        // For an unknown or stopped partner the dialog stays open with Edit3 empty. checkEntries()
        // then refuses each save, so no link can be entered for such a partner.
        QSqlQuery q = qv::exec(qv::conn(), kSqlPartner, {{"wldwbh", partner}});
        if (!q.next())
            qv::showInfo(config.notFound, this);
        else if (q.value(2).toString() == QLatin1String("Y"))
            qv::showInfo(config.stopped, this);
        else {
            Edit3->setText(q.value(0).toString());
            Edit4->setText(q.value(1).toString());
        }
    } catch (const std::exception &) {
        qv::showInfo(config.lookupError, this);
        // The constructor cannot close a dialog that is not shown yet, so the rejection waits for
        // the event loop.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
}

LinkEditDialog::~LinkEditDialog()
{
    qv::freePicker(sp_dwselect_frm);
    // The goods picker is reached through spselectInstance() and not owned by this dialog, so it
    // is freed just when this dialog has asked for it.
    if (m_usedGoodsPicker)
        freeSpselect();
}

bool LinkEditDialog::fillUnits()
{
    // Clearing the combo box also drops its text, so the typed unit is kept and put back on both
    // ways out. The query runs before clear(), which leaves the former units in the list when it
    // fails.
    const QString typed = ComboBox71->currentText();
    try {
        QSqlQuery q = qv::exec(qv::conn(), kSqlUnits);
        ComboBox71->clear();
        while (q.next())
            ComboBox71->addItem(q.value(0).toString());
    } catch (const std::exception &) {
        ComboBox71->setCurrentText(typed);
        return false;
    }
    ComboBox71->setCurrentText(typed);
    return true;
}

bool LinkEditDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the goods number looks the goods up; a read-only box cannot have changed and is
    // skipped. The event still goes on to the base class, which has its own use of the filter.
    if (watched == Edit50 && event->type() == QEvent::FocusOut && !Edit50->isReadOnly())
        Edit50Exit();
    return RecordEditDialog::eventFilter(watched, event);
}

void LinkEditDialog::fillGoods(const QString &spmc, const QString &spflmc, const QString &spgg,
                                           const QString &spdwmc)
{
    Edit51->setText(spmc);
    Edit52->setText(spflmc);
    Edit53->setText(spgg);
    Edit54->setText(spdwmc);
}

void LinkEditDialog::Edit50Exit()
{
    const QString spbh = Edit50->text();
    // not caught: a failing look-up reaches the error display, the boxes stay as they were
    qv::runGuarded(this, [&] {
        // An empty number and an unknown one end the same way, with the goods boxes and the
        // trading unit cleared below. A goods that is found offers its stock unit as the trading
        // unit, replacing what stood in the box.
        if (!spbh.isEmpty()) {
            QSqlQuery q = qv::exec(qv::conn(), kSqlGoods, {{"spbh", spbh}});
            if (q.next()) {
                fillGoods(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
                ComboBox71->setCurrentText(q.value(3).toString());
                return;
            }
        }
        fillGoods({}, {}, {}, {});
        ComboBox71->setCurrentText(QString());
    });
}

void LinkEditDialog::SpeedButton6Click()
{
    // Set before the picker is fetched, so the destructor frees it even when picking throws.
    m_usedGoodsPicker = true;
    std::optional<Tsp> goods;
    try {
        goods = qv::pickWith(spselectInstance());
    } catch (const std::exception &) {
        return;
    }
    if (!goods)
        return;
    Edit50->setText(goods->spbh);
    // The picker's record already holds these fields, so they are filled directly without the
    // query of Edit50Exit().
    fillGoods(goods->spmc, goods->spflmc, goods->spgg, goods->spdwmc);
    ComboBox71->setCurrentText(goods->spdwmc);
    Edit81->setFocus();
}

void LinkEditDialog::SpeedButton71Click()
{
    if (const auto picked = qv::pick(sp_dwselect_frm))
        ComboBox71->setCurrentText(picked->dwmc);
    // The units are read again whether or not one was picked, so a unit added meanwhile appears in
    // the list. fillUnits() keeps the text, and with it the unit just picked.
    if (!fillUnits())
        qv::showInfo(QStringLiteral("查询数据时出现错误!"), this);
}

void LinkEditDialog::loadRecord()
{
    qv::Dataset &r = *ADOQuery_gd_temp;
    auto s = [&r](const char *f) { return r.str(QString::fromLatin1(f)); };
    // Goods number and id are remembered as loaded, since Edit50 may be changed before saving;
    // saveUpdate() needs the old number to find the row.
    m_spbh = s("spbh");
    m_id = r.value(QStringLiteral("id")).toLongLong();
    Edit50->setText(m_spbh);
    fillGoods(s("spmc"), s("spflmc"), s("spgg"), s("spdwmc"));
    ComboBox71->setCurrentText(s("jydw"));
    Edit81->setText(qv::formatFloat(cur_sz.dj, qv::parseNumber(s("spdj"))));
    Edit82->setText(r.str(m_config.itemNoColumn));
    Memo3->setPlainText(s("bz"));
}

void LinkEditDialog::modeShown()
{
    // every showing (上一笔, 下一笔 and 继续修改下一笔 show again) reads the
    // trade units afresh while the link can be changed, and ends in the price
    if (lx != QLatin1String("look") && !fillUnits()) {
        qv::showInfo(QStringLiteral("添加单位时出现错误!"), this);
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    Edit81->setFocus();
}

// Clears the dialog for the next link. The goods and the unit are emptied in both cases; with keep
// set, the price, the article number and the remark stay for a series of similar links.
void LinkEditDialog::startNew(bool keep)
{
    Edit50->clear();
    fillGoods({}, {}, {}, {});
    ComboBox71->setCurrentText(QString());
    if (!keep) {
        Edit81->clear();
        Edit82->clear();
        Memo3->clear();
    }
}

void LinkEditDialog::focusFirst() { Edit81->setFocus(); }

// Checks the boxes from top to bottom and stops at the first refusal, with its message shown and
// the focus on the box to correct. On success price holds the rounded value to save. A failing
// look-up is thrown to the caller, so both save methods call it inside a try block.
bool LinkEditDialog::checkEntries(double &price)
{
    auto refuse = [this](const QString &text, QWidget *box) {
        qv::showInfo(text, this);
        box->setFocus();
        return false;
    };
    if (Edit3->text().isEmpty())
        return refuse(m_config.emptyPartner, Edit50);
    const QString spbh = Edit50->text();
    if (spbh.isEmpty())
        return refuse(QStringLiteral("商品编号不能为空!"), Edit50);
    // The goods is read again at saving time, because it may have been removed or disabled since
    // its number was entered.
    QSqlQuery q = qv::exec(qv::conn(), kSqlGoods, {{"spbh", spbh}});
    if (!q.next())
        return refuse(QStringLiteral("没有这个商品编号的商品信息!"), Edit50);
    if (q.value(4).toString() == QLatin1String("Y"))
        return refuse(QStringLiteral("此商品信息已停用!"), Edit50);
    // Brings the displayed goods data up to date but leaves the trading unit alone, unlike
    // Edit50Exit().
    fillGoods(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());

    const QString unit = ComboBox71->currentText();
    if (unit.isEmpty())
        return refuse(QStringLiteral("交易单位不能为空!"), ComboBox71);
    const int item = ComboBox71->findText(unit, Qt::MatchFixedString); // letter case ignored
    if (item < 0)
        return refuse(QStringLiteral("没有这个交易单位,请从下拉框中选择!"), ComboBox71);
    // The spelling of the list replaces the typed one: "kg" is saved as "KG" if the list has it
    // that way.
    ComboBox71->setCurrentText(ComboBox71->itemText(item));

    // An empty price counts as 0 and is accepted.
    QString text = Edit81->text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("0");
    bool ok = false;
    const double typed = qv::parseNumber(text, &ok);
    if (!ok)
        return refuse(QStringLiteral("您输入的不是小数类型的单价!"), Edit81);
    // The price is rounded before its sign is tested. With a mask of two decimals 12.346 is shown
    // and saved as 12.35, -0.001 becomes 0 and passes, and -0.01 is refused.
    price = qv::roundByMask(typed, cur_sz.dj);
    Edit81->setText(qv::formatFloat(cur_sz.dj, price));
    if (price < 0)
        return refuse(QStringLiteral("单价不能小于零!"), Edit81);
    return true;
}

bool LinkEditDialog::askDuplicate()
{
    // A valid result means that a row was found. A second link for the same goods and partner is
    // allowed once the operator agrees; without an existing link no question is asked.
    const bool linked =
        qv::scalar(qv::conn(), m_sqlLinked, {{"spbh", Edit50->text()}, {"wldwbh", Edit3->text()}}).isValid();
    return !linked || qv::askYesNo(m_config.duplicateQuestion, this);
}

QVariantMap LinkEditDialog::values(double price) const
{
    // The keys are the parameter names shared by the insert and the update. "lh" is the partner's
    // article number under a neutral name, since its column differs per role. The update adds the
    // id itself.
    return {{"spbh", Edit50->text()},          {"wldwbh", Edit3->text()},       {"spdj", qv::decimalText(price)},
            {"jydw", ComboBox71->currentText()}, {"lh", Edit82->text()},        {"bz", Memo3->toPlainText()},
            {"czybh", cur_user.czybh},          {"czyxm", cur_user.czyxm}};
}

bool LinkEditDialog::saveAdd()
{
    double price = 0;
    try {
        // Checks and questions come before the transaction starts, so none is held open while a
        // message box waits for the operator.
        if (!checkEntries(price) || !askDuplicate())
            return false;
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), this);
        return false;
    }
    try {
        qv::Transaction t(qv::conn());
        qv::exec(qv::conn(), m_sqlInsert, values(price));
        t.commit();
    } catch (const std::exception &e) {
        qv::showInfo(qv::saveFailureText(e, kSaveError), this);
        return false;
    }
    return true;
}

bool LinkEditDialog::saveUpdate()
{
    double price = 0;
    try {
        if (!checkEntries(price))
            return false;
        // The question is asked just for a changed goods number, because the link would otherwise
        // find itself as the duplicate. Letter case is ignored: "a01" in place of "A01" is not a
        // change.
        if (Edit50->text().compare(m_spbh, Qt::CaseInsensitive) != 0 && !askDuplicate())
            return false;
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), this);
        return false;
    }
    try {
        qv::Transaction t(qv::conn());
        // The link as it was shown: gone or moved elsewhere meanwhile, nothing is overwritten.
        QSqlQuery lock =
            qv::exec(qv::conn(), m_sqlLock, {{"spbh", m_spbh}, {"wldwbh", Edit3->text()}, {"id", m_id}});
        // The exception leaves the block before the update and the commit, and ends in the same
        // message path as a database failure.
        if (!lock.next())
            throw std::runtime_error("link changed elsewhere");
        QVariantMap update = values(price);
        update.insert(QStringLiteral("id"), m_id);
        qv::exec(qv::conn(), m_sqlUpdate, update);
        t.commit();
    } catch (const std::exception &e) {
        qv::showInfo(qv::saveFailureText(e, kSaveError), this);
        return false;
    }
    // The saved number becomes the one to look for. After a change from A01 to A02, a second save
    // in the same dialog would otherwise search for A01, find no row and fail.
    m_spbh = Edit50->text();
    return true;
}

} // namespace qv::goods
