/*
 * Edits three related rows of sp_szb as one choice: pictures on or off, the way they are stored,
 * and a folder. The first show event runs FormShow, which turns the rows into ticked buttons;
 * after that each click goes through applyEnabling, which greys out whatever the current choice
 * makes meaningless. SpeedButton1Click checks the choice, turns it back into rows and passes them
 * to saveSettings in a single call. A value equal to its default is flagged as such, and loading
 * treats a missing row as that default, so both sides must agree.
 */
#include "login/sp_xtcssz_sptp.h"
#include "platform/ui/bare_dialog.h"

#include "platform/core/desktop.h"
#include "login/settings_store.h"
#include "platform/core/messages.h"
#include "platform/db/db.h"
#include "platform/db/lock_wait.h"
#include "shell/query_helpers.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_xtcssz_sptp_frm *sp_xtcssz_sptp_frm = nullptr;

std::function<QString(QWidget *)> Tsp_xtcssz_sptp_frm::folderChooser = [](QWidget *parent) {
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("请选择一个文件夹用于存放商品图片!"),
                                             qv::dialogDir());
};

namespace {
const QString kCaption = QStringLiteral("商品图片");
// The readers below pick columns by position: 0 is the number sz, 1 is the text mc.
const QString kSqlKey = QStringLiteral("select sz, mc from sp_szb where gjz = :gjz limit 1");

QString withoutTrailingSeparators(QString s)
{
    // "/data/pics//" becomes "/data/pics". The size test keeps a lone "/", which would otherwise
    // turn into an empty path and so mean the default folder.
    while (s.endsWith(QLatin1Char('\\')) || (s.size() > 1 && s.endsWith(QLatin1Char('/'))))
        s.chop(1);
    return s;
}
} // namespace

Tsp_xtcssz_sptp_frm::Tsp_xtcssz_sptp_frm(QWidget *parent)
    : SettingsDialog(QStringLiteral("sp_xtcssz_sptp_frm"), kCaption, parent)
{
    qv::setDialogBorder(this, qv::DialogBorder::Fixed);
    using qv::toolButton;
    CheckBox2 = new QCheckBox(QStringLiteral("商品无图片"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    GroupBox2 = new QGroupBox(QStringLiteral("商品图片存放方式"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    RadioButton1 = new QRadioButton(QStringLiteral("存放到数据库里面"), GroupBox2);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("存放网址"), GroupBox2);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton3 = new QRadioButton(QStringLiteral("存放到本机"), GroupBox2);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    Label181 = new QLabel(QStringLiteral("图片路径(为空代表使用默认路径)"), GroupBox2);
    Label181->setObjectName(QStringLiteral("Label181"));
    Edit181 = new QLineEdit(GroupBox2);
    Edit181->setObjectName(QStringLiteral("Edit181"));
    SpeedButton181 = toolButton(GroupBox2, QStringLiteral("SpeedButton181"), QStringLiteral("选择路径"));

    auto *g = new QGridLayout(GroupBox2);
    g->addWidget(RadioButton1, 0, 0);
    g->addWidget(RadioButton2, 0, 1);
    g->addWidget(RadioButton3, 0, 2);
    g->addWidget(Label181, 1, 0);
    g->addWidget(Edit181, 1, 1);
    g->addWidget(SpeedButton181, 1, 2);
    QHBoxLayout *buttons = buttonRow();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(CheckBox2);
    lay->addWidget(GroupBox2);
    lay->addLayout(buttons);
    setFixedSize(sizeHint());

    // clicked is emitted for the user's clicks but not for setChecked, which is why FormShow has
    // to call applyEnabling itself after loading.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{CheckBox2, RadioButton1, RadioButton2, RadioButton3})
        connect(b, &QAbstractButton::clicked, this, &Tsp_xtcssz_sptp_frm::applyEnabling);
    connect(SpeedButton181, &QToolButton::clicked, this, &Tsp_xtcssz_sptp_frm::SpeedButton181Click);
}

void Tsp_xtcssz_sptp_frm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Loads once per window; a later show event would otherwise overwrite choices not yet saved.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void Tsp_xtcssz_sptp_frm::FormShow()
{
    try {
        QSqlDatabase db = qv::conn();
        QSqlQuery q = qv::exec(db, kSqlKey, {{"gjz", QStringLiteral("sptp")}});
        // The box is ticked only when a row exists and holds 0. No row means that goods have
        // pictures.
        CheckBox2->setChecked(q.next() && q.value(0).toInt() == 0);
        // Exclusive radio buttons cannot all be cleared while exclusive.
        for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
            r->setAutoExclusive(false), r->setChecked(false), r->setAutoExclusive(true);
        Edit181->clear();
        if (!CheckBox2->isChecked()) {
            QSqlQuery w = qv::exec(db, kSqlKey, {{"gjz", QStringLiteral("wz")}});
            // 1 selects web addresses and 2 the local folder; 0, any other number or a missing row
            // falls back to the database. SpeedButton1Click writes the same numbers.
            const int wz = w.next() ? w.value(0).toInt() : 0;
            (wz == 1 ? RadioButton2 : wz == 2 ? RadioButton3 : RadioButton1)->setChecked(true);
            QSqlQuery l = qv::exec(db, kSqlKey, {{"gjz", QStringLiteral("lj")}});
            if (l.next())
                Edit181->setText(l.value(1).toString());
        }
        applyEnabling();
    } catch (const std::exception &e) {
        qv::showInfo(qv::failureText(e, QStringLiteral("出现错误,可能是数据库连接中断引起的!")), this);
        // Posted because this runs inside the show event; the dialog closes once that event has
        // been dealt with.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

void Tsp_xtcssz_sptp_frm::applyEnabling()
{
    const bool off = CheckBox2->isChecked();
    GroupBox2->setStyleSheet(off ? QStringLiteral("QGroupBox { color: grey }") : QStringLiteral("QGroupBox { color: blue }"));
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3})
        r->setEnabled(!off);
    const bool folder = !off && RadioButton3->isChecked();
    Label181->setEnabled(folder);
    Edit181->setEnabled(folder);
    SpeedButton181->setEnabled(folder);
}

void Tsp_xtcssz_sptp_frm::SpeedButton181Click()
{
    const QString dir = folderChooser(this);
    if (!dir.isEmpty())
        Edit181->setText(withoutTrailingSeparators(dir));
}

void Tsp_xtcssz_sptp_frm::SpeedButton1Click()
{
    const bool off = CheckBox2->isChecked();
    // This happens when the window opened with pictures off: FormShow then leaves all the radio
    // buttons clear, and unticking the box selects none of them.
    if (!off && !RadioButton1->isChecked() && !RadioButton2->isChecked() && !RadioButton3->isChecked()) {
        qv::showInfo(QStringLiteral("请选择一种商品图片存放方式!"), this);
        return;
    }
    const int mode = RadioButton2->isChecked() ? 1 : RadioButton3->isChecked() ? 2 : 0;
    QString folder;
    if (!off && mode == 2) {
        // The cleaned path goes back into the field, so the user sees exactly what is checked and
        // saved. An empty path is accepted and stands for the default folder.
        folder = withoutTrailingSeparators(Edit181->text().trimmed());
        Edit181->setText(folder);
        if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
            qv::showInfo(QStringLiteral("图片路径不存在,请重新设置!"), this);
            return;
        }
    }
    using qv::login::GlobalSetting;
    QList<GlobalSetting> rows;
    // The last field marks a value that is at its default. For the folder "/data/pics", sptp is at
    // its default, wz carries 2 and lj carries the path in its text. With pictures off, sptp
    // carries 0 while wz and lj are both flagged as default, so the earlier storage choice is not
    // kept.
    rows << GlobalSetting{QStringLiteral("sptp"), 0, QStringLiteral("商品图片"), !off};
    rows << GlobalSetting{QStringLiteral("wz"), mode, QStringLiteral("商品图片存放方式"), off || mode == 0};
    rows << GlobalSetting{QStringLiteral("lj"), 0, folder, off || mode != 2 || folder.isEmpty()};
    if (!saveSettings(rows))
        return;
    qv::showInfo(QStringLiteral("数据保存成功!"), this);
    accept();
}

void Tsp_xtcssz_sptp_frm::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    QWidget *f = focusWidget();
    if (enter && (qobject_cast<QCheckBox *>(f) || qobject_cast<QRadioButton *>(f) || f == Edit181)) {
        SpeedButton1Click();
        return;
    }
    QDialog::keyPressEvent(e);
}
