/*
 * Builds the contact dialog from the vendor's settings and answers its few inputs. The constructor
 * reads the settings once and lays out labels and read-only fields; each showing then passes
 * through showEvent to FormShow, which renews the version text. A mouse release on the website
 * label reaches eventFilter and ends in Label5Click, which reads the settings again before opening
 * the address.
 */
#include "shell/sp_lxwm.h"
#include "platform/ui/bare_dialog.h"

#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/ui/web_address.h"
#include "shell/sp_main.h"
#include "shell/startup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

Tsp_lxwm_frm *sp_lxwm_frm = nullptr;

VendorInfo vendorInfo()
{
    const QString file = qv::programFile(QStringLiteral("vendor.ini"));
    // Each key is read with its own default, so a file that sets only the company still gives a
    // website and an e-mail. The qq number has no default but the empty text.
    const auto value = [&](const char *key, const QString &def) {
        return qv::readIni(file, QStringLiteral("vendor"), QString::fromLatin1(key), def);
    };
    return {value("company", QStringLiteral("quorvane")), value("website", QStringLiteral("https://quorvane.example")),
            value("qq", QString()), value("email", QStringLiteral("support@quorvane.example"))};
}

namespace {
// A read-only field instead of a label lets the operator select and copy the text. It is made
// without a parent; the layout it is added to hands it to the dialog.
QLineEdit *copyableText(const char *name, const QString &text)
{
    auto *e = new QLineEdit(text);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFrame(false);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(text) + 12); // the whole address, never scrolled
    e->setCursorPosition(0);
    QPalette p = e->palette();
    // The field's background takes the window's colour, so that with the frame off it looks like
    // plain text.
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    e->setPalette(p);
    return e;
}

QLabel *label(const char *name, const QString &text)
{
    auto *l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}
} // namespace

Tsp_lxwm_frm::Tsp_lxwm_frm(QWidget *parent) : QDialog(parent)
{
    qv::setDialogBorder(this, qv::DialogBorder::CloseOnly);
    setObjectName(QStringLiteral("sp_lxwm_frm"));
    setWindowTitle(QStringLiteral("联系我们"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    const VendorInfo v = vendorInfo();

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(label("Label8", QStringLiteral("开发单位:") + v.company));
    auto *grid = new QGridLayout;
    grid->addWidget(label("Label2", QStringLiteral("网址:")), 0, 0);
    m_label5 = label("Label5", v.website);
    m_label5->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the dialog watches the label's mouse events itself.
    m_label5->installEventFilter(this);
    grid->addWidget(m_label5, 0, 1);
    grid->addWidget(label("Label3", QStringLiteral("Q   Q:")), 1, 0);
    grid->addWidget(copyableText("Edit1", v.qq), 1, 1);
    grid->addWidget(label("Label4", QStringLiteral("E_mail:")), 2, 0);
    grid->addWidget(copyableText("Edit2", v.email), 2, 1);
    outer->addLayout(grid);
    m_label1 = label("Label1", QStringLiteral("版本"));
    m_label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    outer->addWidget(m_label1);
    m_label15 = label("Label15", QString());
    m_label15->setAlignment(Qt::AlignCenter);
    m_label15->hide();
    outer->addWidget(m_label15);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QToolButton;
    ok->setObjectName(QStringLiteral("SpeedButton1"));
    ok->setText(QStringLiteral("确定&Y"));
    connect(ok, &QToolButton::clicked, this, &Tsp_lxwm_frm::SpeedButton1Click);
    auto *quit = new QToolButton;
    quit->setObjectName(QStringLiteral("SpeedButton2"));
    quit->setText(QStringLiteral("退出&Q"));
    connect(quit, &QToolButton::clicked, this, &Tsp_lxwm_frm::SpeedButton2Click);
    buttons->addWidget(ok);
    buttons->addWidget(quit);
    outer->addLayout(buttons);
}

void Tsp_lxwm_frm::FormShow()
{
    // The running main window's version text comes first; the built-in constant serves when the
    // dialog opens without a main window.
    m_label1->setText(sp_main_frm ? sp_main_frm->xtbb : qv::kXtbb);
    m_label15->setText(QString());
    m_label15->setVisible(true);
}

void Tsp_lxwm_frm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tsp_lxwm_frm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tsp_lxwm_frm::SpeedButton1Click() { accept(); }

void Tsp_lxwm_frm::SpeedButton2Click() { reject(); }

void Tsp_lxwm_frm::Label5Click()
{
    // The address is read at the click, so a vendor.ini edited since the dialog was built counts
    // here, although the label still shows the old text.
    const QString url = vendorInfo().website;
    if (!url.isEmpty())
        qv::openWebAddress(url);
}

bool Tsp_lxwm_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_label5 && event->type() == QEvent::MouseButtonRelease) {
        Label5Click();
        // True ends the event here, so the label itself does not receive the release.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
