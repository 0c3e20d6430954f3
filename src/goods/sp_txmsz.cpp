/*
 * Lets the operator choose one of seven price sources and keeps the choice both in a settings row
 * and in goods_pick.sp_dj. The codes 1 to 7 are the positions of the radio buttons, and button()
 * translates between the two for loading, saving and the key filter. The constructor checks no
 * button, so FormShow has to run before the window is used. Saving code 6 deletes the row, which
 * is why a missing row and code 6 mean the same when loading.
 */
#include "goods/sp_txmsz.h"

#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "shell/picker_context.h"
#include "shell/query_helpers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// In LIKE the underscore stands for any single character, so a key such as "txmadj" would match as
// well; FormShow therefore compares the key again.
const QString kSqlRead = QStringLiteral("select gjz, sz from sp_kdszb where gjz like 'txm_%'");
const QString kSqlDelete = QStringLiteral("delete from sp_kdszb where gjz = 'txm_dj'");
// The upsert relies on a unique gjz: a second save overwrites the existing row instead of adding
// another.
const QString kSqlSave = QStringLiteral(
    "insert into sp_kdszb (gjz, mc, bt, sz) values ('txm_dj', '单价', 'N', :sz)"
    " on conflict (gjz) do update set mc = excluded.mc, bt = excluded.bt, sz = excluded.sz");

} // namespace

Tsp_txmsz_frm::Tsp_txmsz_frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sp_txmsz_frm"));
    setWindowTitle(QStringLiteral("设置"));
    auto *lay = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("单价"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *groupLay = new QVBoxLayout(group);
    auto radio = [group, groupLay](const char *name, const char *caption) {
        auto *r = new QRadioButton(QString::fromUtf8(caption), group);
        r->setObjectName(QString::fromUtf8(name));
        groupLay->addWidget(r);
        return r;
    };
    RadioButton1 = radio("RadioButton1", "商品成本价");
    RadioButton2 = radio("RadioButton2", "商品进价");
    RadioButton3 = radio("RadioButton3", "商品报价");
    RadioButton4 = radio("RadioButton4", "商品最低报价");
    RadioButton5 = radio("RadioButton5", "商品批发价");
    RadioButton6 = radio("RadioButton6", "商品零售价");
    RadioButton7 = radio("RadioButton7", "0");
    lay->addWidget(group);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    SpeedButton1 = qv::toolButton(this, QStringLiteral("SpeedButton1"), QStringLiteral("确定&Y"));
    SpeedButton2 = qv::toolButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("退出&Q"));
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    lay->addLayout(buttons);
    connect(SpeedButton1, &QToolButton::clicked, this, &Tsp_txmsz_frm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Tsp_txmsz_frm::SpeedButton2Click);
    // Key presses go to the focused radio button first, so the filter sits on all seven. The
    // buttons must already exist here, since the result of button() is used unchecked.
    for (int code = 1; code <= 7; ++code)
        button(code)->installEventFilter(this);
}

// Code 1 gives all[0] and code 7 gives all[6]; anything outside 1 to 7 gives null, which FormShow
// uses as its range check. The array order defines the stored codes, so reordering it would change
// the meaning of saved settings.
QRadioButton *Tsp_txmsz_frm::button(int code) const
{
    QRadioButton *const all[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4,
                                 RadioButton5, RadioButton6, RadioButton7};
    return code >= 1 && code <= 7 ? all[code - 1] : nullptr;
}

// Enter saves and Escape closes from whichever radio button has the focus. The confirm button is a
// QToolButton, so QDialog has no default push button to press on Enter. Returning true keeps the
// key from being handled a second time.
bool Tsp_txmsz_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SpeedButton1Click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool Tsp_txmsz_frm::FormShow()
{
    // The default is set before reading, so a missing row or an unusable value leaves code 6
    // checked.
    RadioButton6->setChecked(true);
    try {
        QSqlQuery q = qv::exec(qv::conn(), kSqlRead);
        while (q.next()) {
            if (q.value(0).toString().compare(QLatin1String("txm_dj"), Qt::CaseInsensitive) != 0)
                continue;
            const QString sz = q.value(1).toString();
            bool ok = false;
            const int code = sz.toInt(&ok);
            // toInt alone would accept "06" or "+3", hence the length test; "8" converts but has
            // no button and is ignored too.
            if (ok && sz.size() == 1 && button(code))
                button(code)->setChecked(true);
        }
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), this);
        // Queued so that it runs once the event loop is turning; a direct reject() before exec()
        // would not keep the window from opening.
        QTimer::singleShot(0, this, &QDialog::reject);
        return false;
    }
    return true;
}

void Tsp_txmsz_frm::SpeedButton1Click()
{
    // Falls back to code 6 when no button is checked.
    QString code = QStringLiteral("6");
    for (int c = 1; c <= 7; ++c)
        if (button(c)->isChecked())
            code = QString::number(c);
    try {
        QSqlDatabase db = qv::conn();
        qv::Transaction tx(db);
        if (code == QLatin1String("6"))
            qv::exec(db, kSqlDelete);
        else
            qv::exec(db, kSqlSave, {{"sz", code}});
        tx.commit();
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("保存数据时出现错误!")), this);
        return;
    }
    // Changed only after the commit, so a failed save leaves the price source in use untouched and
    // the window open for another try.
    goods_pick.sp_dj = code;
    qv::showInfo(QStringLiteral("数据保存成功!"), this);
    accept();
}

void Tsp_txmsz_frm::SpeedButton2Click() { reject(); }
