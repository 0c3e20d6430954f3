/*
 * Builds the start page from two pictures and a reminder box, which is always created but shown
 * only if reminderWanted agrees. The constructor asks that rule once, using the current operator
 * and the file named by txFile. CheckBox1Click writes the answer to the same file for the next
 * time the page is built, while btnHideBarClick only hides the box on the present page.
 */
#include "shell/sp_zjm.h"

#include "platform/core/paths.h"
#include "shell/cur_user.h"
#include "shell/program_picture.h"
#include "shell/sp_main.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

Tsp_zjm_frm *sp_zjm_frm = nullptr;

Tsp_zjm_frm::Tsp_zjm_frm() : MdiChild(QStringLiteral("sp_zjm_frm"), QStringLiteral("主界面"))
{
    withoutBorderIcons();
    auto *outer = new QHBoxLayout(body());
    outer->setContentsMargins(0, 0, 0, 0);
    // the pictures follow the window rather than hold it larger than the
    // main window's area: the left one keeps its width and stretches down,
    // the background fills the rest
    QLabel *image1 = qv::programPicture("Image1", QStringLiteral("images/zjm_left.png"));
    image1->setFixedWidth(image1->sizeHint().width());
    image1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    outer->addWidget(image1);
    auto *right = new QVBoxLayout;
    outer->addLayout(right, 1);

    m_box = new QGroupBox(QStringLiteral("提醒"));
    m_box->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QVBoxLayout(m_box);
    auto *top = new QHBoxLayout;
    auto *label2 = new QLabel(QStringLiteral("第一次使用本软件,请先点击下面的系统初始设置界面,在里面根据您的具体需求进行设置!"));
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);
    auto *hide = new QToolButton;
    hide->setObjectName(QStringLiteral("btnHideBar"));
    hide->setToolTip(QStringLiteral("关闭提醒"));
    hide->setAutoRaise(true);
    hide->setText(QStringLiteral("×"));
    connect(hide, &QToolButton::clicked, this, &Tsp_zjm_frm::btnHideBarClick);
    top->addWidget(label2, 1);
    top->addWidget(hide, 0, Qt::AlignTop);
    grid->addLayout(top);
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("SpeedButton1"));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    // The default action supplies the button's text, icon and click behaviour, so the button does
    // what the menu entry does. Without a main window it stays empty.
    if (sp_main_frm)
        button->setDefaultAction(sp_main_frm->action(QStringLiteral("xtsz_xtcssz")));
    grid->addWidget(button, 0, Qt::AlignLeft);
    auto *label1 = new QLabel(QStringLiteral("本软件自带有少量用于演示的数据,方便操作员测试、熟悉软件功能。"));
    label1->setObjectName(QStringLiteral("Label1"));
    auto *label3 = new QLabel(QStringLiteral("也可以通过单击菜单[系统设置]-->[系统初始设置]打开"));
    label3->setObjectName(QStringLiteral("Label3"));
    grid->addWidget(label1);
    grid->addWidget(label3);
    m_check = new QCheckBox(QStringLiteral("始终显示此提醒"));
    m_check->setObjectName(QStringLiteral("CheckBox1"));
    // Matches the file whenever the box is visible, since it is shown only for a missing file or a
    // stored Y. Setting it here writes nothing, as the handler listens to clicked, which only a
    // user's click or click() emits.
    m_check->setChecked(true);
    connect(m_check, &QCheckBox::clicked, this, &Tsp_zjm_frm::CheckBox1Click);
    grid->addWidget(m_check);
    right->addWidget(m_box);
    QLabel *image2 = qv::programPicture("Image2", QStringLiteral("images/zjm_bg.png"));
    image2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    right->addWidget(image2, 1);

    m_box->hide();
    if (reminderWanted(cur_user.czybh, txFile()))
        m_box->show();
}

QString Tsp_zjm_frm::txFile() { return qv::dataFile(QStringLiteral("tx.txt")); }

// The operator is checked first, so for anyone but 00000 the file is not even looked at. A missing
// file counts as yes, an empty one as no.
bool Tsp_zjm_frm::reminderWanted(const QString &czybh, const QString &txFile)
{
    if (czybh != QLatin1String("00000"))
        return false;
    if (!QFileInfo::exists(txFile))
        return true;
    QFile f(txFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read tx.txt");
    // readLine keeps the line end, which trimmed() removes along with blanks: " y " counts as yes,
    // "Yes" does not.
    const QString first = QString::fromLocal8Bit(f.readLine()).trimmed();
    return first.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

// Leaves the file alone, so the reminder returns with the next page unless the box was unticked.
void Tsp_zjm_frm::btnHideBarClick() { m_box->hide(); }

void Tsp_zjm_frm::CheckBox1Click()
{
    // Comes before the save because QSaveFile gives its replacement the permissions of the file
    // already there.
    qv::makePrivateFile(txFile());
    QSaveFile f(txFile());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw std::runtime_error(("cannot write tx.txt: " + f.errorString()).toStdString());
    f.write(m_check->isChecked() ? "Y\n" : "N\n");
    // QSaveFile writes to a temporary file and replaces tx.txt only here, so a failure keeps the
    // old content. An earlier write error also makes commit() fail, which is why the result of
    // write() needs no check of its own.
    if (!f.commit())
        throw std::runtime_error(("cannot write tx.txt: " + f.errorString()).toStdString());
}
