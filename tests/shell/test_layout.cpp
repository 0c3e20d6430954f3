// Windows on a 1366 × 768 screen, as the operators meet them: Tab through the
// register and record dialogs in the order their boxes stand, time boxes that
// take typed digits, every window and dialog inside the screen, centred, with
// its boxes wide enough for their content.
#include "shell_fixture.h"
#include <optional>
#include "tool_bar_checks.h"

#include "documents/doc_edit_window.h"
#include "documents/doc_family_descriptor.h"
#include "documents/doc_lines_part.h"
#include "documents/doc_list_window.h"
#include "documents/doc_lines.h"
#include "documents/doc_settlement_part.h"
#include "goods/link_register.h"
#include "goods/sp_spadd.h"
#include "login/sp_mmsrjm.h"
#include "login/sp_server.h"
#include "login/sp_userenter.h"
#include "login/sp_zt_select.h"
#include "platform/db/db.h"
#include "platform/ui/box_width.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/header_scroll_area.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/window_placement.h"
#include "pos/sp_bcmc.h"
#include "registers/flat_register.h"
#include "registers/sp_hydj.h"
#include "shell/cur_user.h"
#include "shell/menutable.h"
#include "shell/sp_jdt.h"
#include "shell/sp_lxwm.h"
#include "shell/sp_spfkcstx.h"
#include "shell/sp_xslsz.h"
#include "shell/sp_zjm.h"
#include "login/sp_spcbjsfs.h"
#include "login/sp_xtcssz.h"
#include "login/sp_xtcssz_xsws.h"
#include "stock/sp_slselect.h"
#include "documents/doc_import.h"
#include "documents/doc_settings_dialog.h"
#include "platform/ui/bare_dialog.h"
#include "registers/tree_register.h"
#include "reports/report_window.h"
#include "shell/sp_record_edit.h"
#include "shell/sp_register_browser.h"
#include "stock/sp_spgzselect.h"
#include "finance/payment_family.h"
#include "purchase/purchase_settings.h"
#include "sales/quotation_kind.h"
#include "stock/stocktake.h"
#include "partners/sp_ry.h"
#include "pos/sp_possz.h"
#include "sales/sp_djdr_xsch.h"
#include "stock/scanner_settings_window.h"
#include "stock/sp_ckandspflselect.h"
#include "shell/sp_goods_picture.h"
#include "shell/sp_grid_public.h"
#include "goods/sp_spdr.h"
#include "login/sp_gsxx.h"
#include "login/sp_gsxxadd.h"
#include "login/sp_gsxxfind.h"
#include "login/sp_tssx.h"
#include "login/sp_tssxadd.h"
#include "login/sp_tssxfind.h"
#include "login/sp_xtcssz_sptp.h"
#include "login/sp_xtcssz_spxjl.h"
#include "messaging/send_settings_dialog.h"
#include "partners/sp_rydr.h"
#include "partners/sp_rysz.h"
#include "pos/sp_poskb.h"
#include "pos/sp_qbpossz.h"

#include <functional>
#include <memory>

#include <QAbstractItemView>
#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QShowEvent>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>


namespace {

using LayoutTest = ShellFixture<qvtest::DbTest>;

/// A box the operator types into: shown, enabled, not read-only, not a part
/// of another box.
bool layoutEditable(QWidget *w, QWidget *window)
{
    if (!w->isVisible() || !w->isEnabled() || w->window() != window)
        return false;
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractItemView *>(p)
            || qobject_cast<QKeySequenceEdit *>(p))
            return false;
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return !e->isReadOnly();
    if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
        return !s->isReadOnly();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return !m->isReadOnly();
    return qobject_cast<QComboBox *>(w) || qobject_cast<QKeySequenceEdit *>(w);
}

QRect layoutRect(const QWidget *w, const QWidget *window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

/// Whether `b` stands plainly before `a`: wholly above it (unless it opens a
/// column of boxes wholly to the right), or beside it and wholly to its left.
bool layoutBackwards(const QWidget *a, const QWidget *b, const QWidget *window)
{
    const QRect ra = layoutRect(a, window), rb = layoutRect(b, window);
    if (rb.bottom() < ra.top())
        return rb.left() <= ra.right();
    const bool beside = rb.top() <= ra.bottom() && ra.top() <= rb.bottom();
    return beside && rb.right() < ra.left();
}

QString layoutName(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

/// Tab once from the focused box as the operator does (a time box's own
/// sections first; a hot-key box records Tab, so the window moves on).
void layoutTab(QWidget *window)
{
    QWidget *from = QApplication::focusWidget();
    if (!from)
        return;
    for (int i = 0; i < 4 && QApplication::focusWidget() == from; ++i)
        QTest::keyClick(qobject_cast<QKeySequenceEdit *>(from) ? window : from, Qt::Key_Tab);
}

/// Tabs from the first editable box of shown `window` round to it again;
/// answers what went wrong: an editable box missed or met twice, or the
/// round going back on the screen anywhere but once, from the last stop to
/// the first.
QStringList tabWalkFaults(QWidget *window)
{
    // a window manager activates a window a moment later: until then the
    // focus stays in the window that had it
    window->activateWindow();
    QTest::qWaitForWindowActive(window, 2000);
    qvtest::pump();
    QList<QWidget *> boxes;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (layoutEditable(w, window))
            boxes << w;
    if (boxes.isEmpty())
        return {};
    QWidget *first = boxes.first();
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget *> met{first};
    QStringList faults;
    const QString name = QString::fromLatin1(window->metaObject()->className());
    for (int step = 0; step < 120; ++step) {
        layoutTab(window);
        QWidget *now = QApplication::focusWidget();
        if (!now || now == first)
            break;
        // Tab never leads out of the window (nor does the window lose the focus)
        if (!window->isAncestorOf(now)) {
            faults << QStringLiteral("%1: Tab from %2 left the window for %3")
                          .arg(name, layoutName(met.last()), layoutName(now));
            break;
        }
        if (met.last() != now)
            met << now;
    }
    for (QWidget *w : boxes)
        if (met.count(w) != 1)
            faults << QStringLiteral("%1: %2 met %3 times").arg(name, layoutName(w)).arg(met.count(w));
    QStringList back;
    for (qsizetype i = 0; i < met.size(); ++i) {
        QWidget *from = met[i], *to = met[(i + 1) % met.size()];
        if (layoutBackwards(from, to, window))
            back << QStringLiteral("%1 after %2").arg(layoutName(to), layoutName(from));
    }
    if (met.size() > 1 && back.size() != 1)
        faults << name + QStringLiteral(": ") + back.join(QStringLiteral(", "));
    return faults;
}

/// A list's tool that opens its edit window in a mode, or its query dialog.
bool opensDialog(const QToolButton *b)
{
    const QString caption = b->text().remove(QLatin1Char('&'));
    for (const char *opens : {"添加", "修改", "查看", "查询"})
        if (caption.startsWith(QString::fromUtf8(opens)))
            return true;
    return false;
}

bool isFrameDialog(QDialog *d)
{
    return qobject_cast<qv::FlatEditWindow *>(d) || qobject_cast<qv::FlatQueryDialog *>(d)
           || qobject_cast<qv::RecordEditDialog *>(d) || qobject_cast<qv::RegisterQueryDialog *>(d);
}

/// Opens the pickers a document edit window offers for its lines, as the
/// operator does from the line bar: 商品信息 and every item of 其它信息 (the
/// source documents, links, stock, recent prices), or a voucher's document
/// picker. Each opens modally, where the walk looks at it.
void openLinePickers(qv::docs::DocEditWindow *w)
{
    QList<qv::docs::DocLines *> parts;
    if (auto *lines = qobject_cast<qv::docs::DocLines *>(w->linesPart()))
        parts << lines;
    if (w->lines2())
        parts << w->lines2();
    for (qv::docs::DocLines *lines : parts) {
        if (auto *goods = lines->lineBar()->findChild<QToolButton *>(QStringLiteral("SpeedButton8"));
            goods && goods->isEnabled())
            goods->click();
        for (QAction *a : lines->sourceMenu()->actions())
            if (a->isEnabled() && a->isVisible() && !a->isSeparator() && !a->menu())
                a->trigger();
    }
    if (auto *vouchers = qobject_cast<qv::docs::SettlementLinesPart *>(w->linesPart()))
        vouchers->SpeedButton8Click();
}

/// The tool-bar faults of `window` at its size now and, narrowed, at the
/// width of a 1024 × 768 screen: captions cut, buttons out of the look.
QStringList toolBarFaultsAtBothWidths(QWidget *window, const QString &name, const std::function<void(int)> &narrow)
{
    QStringList faults = qvtest::toolCaptionFaults(window, name + QStringLiteral(" (1366)"));
    if (window->width() > 1024) {
        narrow(1024);
        qvtest::pump();
        faults << qvtest::toolCaptionFaults(window, name + QStringLiteral(" (1024)"));
        narrow(0);
        qvtest::pump();
    }
    return faults;
}

/// The window's middle is its parent's (the screen's without one), within a pixel.
bool centredOn(const QWidget *w, const QRect &on)
{
    const QPoint d = qv::outerGeometry(w).center() - on.center();
    return qAbs(d.x()) <= 1 && qAbs(d.y()) <= 1;
}

/// Shows top-level `w` as the operator meets it: under a window manager,
/// once framed, placed and active.
void showSettled(QWidget *w)
{
    w->show();
    w->activateWindow();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QTest::qWaitForWindowExposed(w, 2000);
        QTest::qWaitForWindowActive(w, 1000);
        QTest::qWaitFor([w] { return qv::openingSettled(w); }, 3000);
    }
    qvtest::pump();
}

/// What is wrong with a dialog's border: a frame dialog not of its frame's
/// kind; a fixed one the operator can resize or maximise, or whose title bar
/// offers more than the close box; a close-only one that asks the window
/// manager for a title bar (whose minimise openbox would draw) or draws no
/// close box of its own.
QStringList borderFaults(QWidget *d)
{
    const QString name = QString::fromLatin1(d->metaObject()->className());
    const bool closeOnlyFrame = qobject_cast<qv::RegisterQueryDialog *>(d)
                                || qobject_cast<qv::docs::DocSettingsDialog *>(d)
                                || qobject_cast<qv::docs::DocImportDialog *>(d) || qobject_cast<qv::FlatEditWindow *>(d);
    const bool fixedFrame = qobject_cast<qv::FlatQueryDialog *>(d) || qobject_cast<qv::FlatChooser *>(d);
    const qv::DialogBorder border = qv::dialogBorder(d);
    QStringList faults;
    if (closeOnlyFrame && border != qv::DialogBorder::CloseOnly)
        faults << name + QStringLiteral(" not a close-only dialog");
    if (fixedFrame && border != qv::DialogBorder::Fixed)
        faults << name + QStringLiteral(" not a fixed dialog");
    if (border != qv::DialogBorder::Fixed && border != qv::DialogBorder::CloseOnly)
        return faults;
    const Qt::WindowFlags f = d->windowFlags();
    if (f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint))
        faults << name + QStringLiteral(" offers minimise or maximise");
    // a window manager's title bar would offer minimise (openbox does on every one)
    if (!(f & Qt::CustomizeWindowHint) || (f & (Qt::WindowTitleHint | Qt::WindowSystemMenuHint)))
        faults << name + QStringLiteral(" asks the window manager for a title bar");
    const QToolButton *close = qv::drawnCloseBox(d);
    if (!close || (d->isVisible() && !close->isVisible()))
        faults << name + QStringLiteral(" draws no close box");
    if (d->isVisible() && d->minimumSize() != d->maximumSize())
        faults << name + QStringLiteral(" can be resized");
    return faults;
}

/// The document list windows with a single border and no title-bar
/// buttons: the stock adjustments and transfers, the stocktakes, the
/// promotions, the slips and production receipts, the borrowing, lending,
/// gift and outside-processing documents. The other lists show theirs.
const QStringList kListsWithoutBorderIcons = {
    QStringLiteral("sp_kctzgl_frm"),  QStringLiteral("sp_spdbgl_frm"),   QStringLiteral("sp_sppdgl_frm"),
    QStringLiteral("sp_zpgl_frm"),    QStringLiteral("sp_gwjgl_frm"),    QStringLiteral("sp_tjspgl_frm"),
    QStringLiteral("sp_spcxgl_frm"),  QStringLiteral("sp_lldgl_frm"),    QStringLiteral("sp_llghdgl_frm"),
    QStringLiteral("sp_scrkgl_frm"),  QStringLiteral("sp_lydgl_frm"),    QStringLiteral("sp_lyghdgl_frm"),
    QStringLiteral("sp_jrdgl_frm"),   QStringLiteral("sp_jrghdgl_frm"),  QStringLiteral("sp_jcdgl_frm"),
    QStringLiteral("sp_jcghdgl_frm"), QStringLiteral("sp_zsdgl_frm"),    QStringLiteral("sp_hzdgl_frm"),
    QStringLiteral("sp_wfjgrkgl_frm"), QStringLiteral("sp_wfjgckgl_frm")};

/// An MDI child declared without border icons that shows them, one of the
/// frames whose windows have none, or a document list window whose title-bar
/// buttons are not those above.
QStringList borderIconFaults(QMdiSubWindow *sub)
{
    auto *child = qobject_cast<MdiChild *>(sub);
    if (!child)
        return {};
    if (qobject_cast<qv::docs::DocListWindow *>(child)) {
        const bool none = kListsWithoutBorderIcons.contains(child->objectName());
        if (none == child->hasBorderIcons())
            return {child->objectName() + (none ? QStringLiteral(" shows border icons")
                                                : QStringLiteral(" shows no border icons"))};
        return {};
    }
    const bool none = qobject_cast<Tsp_zjm_frm *>(child) || qobject_cast<qv::FlatListWindow *>(child)
                      || qobject_cast<qv::TreeRegisterWindow *>(child) || qobject_cast<qv::reports::ReportWindow *>(child);
    if (none && child->hasBorderIcons())
        return {child->objectName() + QStringLiteral(" shows border icons")};
    return {};
}

// Every document list window shows the title-bar buttons of its kind.
TEST_F(LayoutTest, DocumentListWindowsShowTheTitleBarButtonsOfTheirKind)
{
    showMainWithEveryWindow();
    QStringList faults, seen;
    for (const qv::docs::DocFamily *f : qv::docs::registeredFamilies()) {
        qv::docs::DocListWindow list(*f);
        faults << borderIconFaults(&list);
        seen << list.objectName();
    }
    EXPECT_EQ(faults, QStringList());
    for (const QString &name : kListsWithoutBorderIcons)
        EXPECT_TRUE(seen.contains(name)) << name.toStdString();
}

TEST_F(LayoutTest, MembershipDiscountTypedAfterTabIsSaved)
{
    auto *edit = static_cast<Tsp_hydjadd_frm *>(hydjRegisterConfig().makeEdit(nullptr));
    std::unique_ptr<QDialog> owner(edit);
    edit->lx = QStringLiteral("add");
    edit->FormShow();
    showSettled(edit);
    edit->Edit1->setFocus(Qt::TabFocusReason);
    edit->Edit1->insert(QStringLiteral("银卡")); // typed through the input method
    QTest::keyClick(edit->Edit1, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0.98"));
    rec().answers = {false}; // 还要添加数据吗?
    edit->SpeedButton1Click();
    EXPECT_EQ(qv::scalar(db(), "select zk::text from sp_hydjb where hydj = '银卡'").toString(), "0.98")
        << rec().texts().join('|').toStdString();
}

TEST_F(LayoutTest, TimeBoxesTakeTypedDigitsWhereverTheyAreEntered)
{
    Tsp_bcmcadd_frm edit;
    edit.lx = QStringLiteral("add");
    edit.FormShow();
    showSettled(&edit);
    // by Tab from the name, and by a click anywhere in the box
    edit.Edit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit.Edit1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), edit.DateTimePicker1);
    QTest::keyClicks(edit.DateTimePicker1, QStringLiteral("0930"));
    EXPECT_EQ(edit.DateTimePicker1->time(), QTime(9, 30));
    // a click in the box puts the cursor in the hours, where the digits go
    edit.Edit1->setFocus();
    QTest::mouseClick(edit.DateTimePicker2->findChild<QLineEdit *>(), Qt::LeftButton, {},
                      QPoint(3, edit.DateTimePicker2->height() / 2));
    qvtest::pump();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1745"));
    EXPECT_EQ(edit.DateTimePicker2->time(), QTime(17, 45));
}

TEST_F(LayoutTest, EveryWindowOpensInsideTheScreenAndItsDialogsTabInScreenOrder)
{
    const LocalPosDatabase localPos(m_home);
    showMainWithEveryWindow();
    const QRect screen = main->screen()->availableGeometry();
    // the office's 1366 × 768, and the counter's 1024 × 768 (ctest's test_shell_1024)
    ASSERT_TRUE(screen.size() == QSize(1366, 768) || screen.size() == QSize(1024, 768));

    QStringList faults, barsLooked, pickersLooked;
    QSet<QString> pickersOpened;
    int walked = 0, fixed = 0, withoutIcons = 0;
    rec().onModal = [&](QDialog *d) {
        d->show();
        // under a window manager the window is framed and activated a moment later
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QTest::qWaitForWindowExposed(d, 2000);
            d->activateWindow();
            QTest::qWaitForWindowActive(d, 1000);
            // judged where it stands once framed and placed, as the operator sees it
            QTest::qWaitFor([d] { return qv::openingSettled(d); }, 3000);
        }
        qvtest::pump();
        faults << qvtest::layoutFaults(d);
        // a header shows its rows whole: a label never stands without its box
        for (const QString &fault : qvtest::headerFaults(d))
            faults << QString::fromLatin1(d->metaObject()->className()) + QStringLiteral(": ") + fault;
        // every tool bar wears the one look, the edit windows' too
        if (!qvtest::toolBarButtons(d).isEmpty())
            barsLooked << d->objectName();
        faults << qvtest::toolBarLookFaults(d, d->objectName());
        if (!centredOn(d, screen)) {
            const QRect at = qv::outerGeometry(d);
            faults << QStringLiteral("%1 not centred on the screen: %2,%3 %4x%5")
                          .arg(QString::fromLatin1(d->metaObject()->className()))
                          .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
        }
        faults << borderFaults(d);
        if (qv::dialogBorder(d) == qv::DialogBorder::Fixed || qv::dialogBorder(d) == qv::DialogBorder::CloseOnly)
            ++fixed;
        if (isFrameDialog(d)) {
            faults << tabWalkFaults(d);
            ++walked;
        }
        if (d->objectName().contains(QLatin1String("select")))
            pickersLooked << d->objectName();
        // the pickers each document window opens for its lines
        if (auto *edit = qobject_cast<qv::docs::DocEditWindow *>(d)) {
            const QString cls = QString::fromLatin1(d->metaObject()->className());
            if (!pickersOpened.contains(cls)) {
                pickersOpened << cls;
                openLinePickers(edit);
            }
        }
        // every caption of its tool bars whole, on both screens
        const QRect geometry = d->geometry();
        const Qt::WindowStates state = d->windowState();
        faults << toolBarFaultsAtBothWidths(d, d->objectName(), [d, geometry, state](int width) {
            if (width) {
                d->setWindowState(Qt::WindowNoState);
                d->resize(width, geometry.height());
            } else {
                d->setGeometry(geometry);
                d->setWindowState(state);
            }
        });
        d->hide();
        return int(QDialog::Rejected);
    };
    for (const qv::ActionInfo &info : qv::mainActions()) {
        QAction *a = main->action(info.name);
        if (!a || !a->isEnabled() || info.kind == qv::ActionKind::Command)
            continue;
        a->trigger();
        qvtest::pump();
        if (info.kind != qv::ActionKind::Mdi)
            continue;
        QMdiSubWindow *sub = main->mdiArea()->activeSubWindow();
        if (!sub)
            continue;
        faults << qvtest::layoutFaults(sub) << borderIconFaults(sub);
        if (auto *child = qobject_cast<MdiChild *>(sub); child && !child->hasBorderIcons())
            ++withoutIcons;
        const QString name = sub->widget()->objectName().remove(QLatin1String("_body"));
        if (!qvtest::toolBarButtons(sub).isEmpty())
            barsLooked << name;
        faults << qvtest::toolBarLookFaults(sub, name);
        const QRect mainGeometry = main->geometry();
        const Qt::WindowStates mainState = main->windowState();
        faults << toolBarFaultsAtBothWidths(sub, name, [this, mainGeometry, mainState](int width) {
            if (width) {
                main->setWindowState(Qt::WindowNoState);
                main->setGeometry(0, 0, width, 768);
            } else {
                main->setGeometry(mainGeometry);
                main->setWindowState(mainState);
            }
        });
        if (QGuiApplication::platformName() == QLatin1String("xcb")) // the window manager answers a moment later
            QTest::qWaitFor([&] { return main->geometry() == mainGeometry; }, 1000);
        if (main->geometry() != mainGeometry) // the windows opened next centre on it as before
            faults << name + QStringLiteral(": the main window not restored after narrowing");
        // 添加, 修改, 查看 and 查询 open the window's edit window in each of
        // its modes (修改 and 查看 on the list's first row) and its query dialog
        for (QToolButton *b : sub->findChildren<QToolButton *>())
            if (b->isVisible() && b->isEnabled() && opensDialog(b))
                b->click();
        qvtest::pump();
        rec().messages.clear();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_GE(walked, 30);
    EXPECT_GE(fixed, 60);
    EXPECT_GE(withoutIcons, 60);
    // each kind of tool bar was among those looked at
    for (const char *kind : {"sp_bbyhl_frm",     // a flat register: 币别与汇率
                             "sp_cgjhgladd_frm", // a document's edit window
                             "sp_bm_frm",        // a tree register: 部门信息
                             "sp_cgjhgl_frm",    // a document list
                             "sp_sp_frm",        // the goods browser
                             "sp_xsddmx_frm"})    // a report window
        EXPECT_TRUE(barsLooked.contains(QString::fromLatin1(kind))) << kind << " not looked at";
    // and the pickers of each kind: a source document, a voucher's documents,
    // stock lines, the goods
    for (const char *picker : {"sp_cgddglselect_frm", "sp_cgjhglselect04_frm", "sp_kcbjselect_frm", "sp_spkcselect_frm",
                               "sp_spselect_frm"})
        EXPECT_TRUE(pickersLooked.contains(QString::fromLatin1(picker))) << picker << " not looked at";
    rec().onModal = nullptr;
    main->N4Click();
    qvtest::pump();
}

TEST_F(LayoutTest, NamedWindowsOpenCentredAndWholeOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList faults;
    const auto check = [&](QWidget *w) {
        showSettled(w);
        const QString name = QString::fromLatin1(w->metaObject()->className());
        faults << qvtest::layoutFaults(w);
        if (!centredOn(w, screen))
            faults << name + QStringLiteral(" not centred");
        // the back office also runs on the counter's 1024 × 768 screens:
        // the window at its least size, with its frame, fits one whole
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize())
                            + (qv::outerGeometry(w).size() - w->size());
        if (least.width() > 1024 || least.height() > 768)
            faults << QStringLiteral("%1 needs %2x%3, more than a 1024 × 768 screen")
                          .arg(name)
                          .arg(least.width())
                          .arg(least.height());
        w->hide();
    };
    {
        Tsp_userenter_frm login;
        check(&login);
    }
    {
        Tsp_server_frm connection;
        check(&connection);
    }
    {
        Tsp_zt_select_frm sets;
        check(&sets);
    }
    {
        // the structure picker's search boxes hold a whole number and name
        Tsp_spgzselect_frm structures;
        check(&structures);
        for (const char *name : {"Edit1", "Edit2", "Edit3"}) {
            auto *box = qvtest::child<QLineEdit>(&structures, QString::fromLatin1(name));
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(qv::typicalContent(box).isEmpty()) << name;
        }
    }
    {
        // the barcode box of a new goods shows all 13 digits
        Tsp_spadd_frm goods(nullptr);
        check(&goods);
        auto *barcode = qvtest::child<QLineEdit>(&goods, QStringLiteral("Edit89"));
        ASSERT_NE(barcode, nullptr);
        EXPECT_GE(barcode->width(), qv::widthForText(barcode, QStringLiteral("6901234567892")));
        // the default supplier's name, which the program fills in, shows a
        // whole name from its start
        auto *supplier = qvtest::child<QLineEdit>(&goods, QStringLiteral("Edit87"));
        ASSERT_NE(supplier, nullptr);
        goods.show();
        qvtest::pump();
        EXPECT_GE(supplier->width(), qv::widthForText(supplier, qv::kTypicalName));
        supplier->setText(QStringLiteral("上海长江精密仪器设备进出口贸易有限公司第二分公司"));
        EXPECT_EQ(supplier->cursorPosition(), 0);
        goods.hide();
    }
    {
        // a dialog's caption is not cut
        Tsp_mmsrjm_frm password;
        password.show();
        qvtest::pump();
        EXPECT_GE(password.width(), qv::titleWidth(&password)) << password.windowTitle().toStdString();
        password.hide();
    }
    // nor a message box's, however short its text; a long text still widens it
    const QString longText(60, QChar(0x5B57));
    const struct {
        const char *text;
        const char *caption;
        bool question;
    } boxes[] = {{"开班成功!", "信息框", false},
                 {"交班成功!", "信息框", false},
                 {"删除?", "确认框", true},
                 {"", "信息框", false}};
    for (const auto &b : boxes) {
        const QString text = *b.text ? QString::fromUtf8(b.text) : longText;
        const auto box = qv::makeMessageBox(text, QString::fromUtf8(b.caption), b.question, nullptr);
        box->show();
        qvtest::pump();
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(b.caption));
        EXPECT_GE(box->width(), qv::titleWidth(box.get()));
        if (text == longText)
            EXPECT_GT(box->width(), qv::titleWidth(box.get()) + 100);
        // its title bar holds the close box only, which closes it
        EXPECT_EQ(qv::dialogBorder(box.get()), qv::DialogBorder::CloseOnly);
        EXPECT_TRUE(qv::drawsOwnTitle(box.get()));
        QToolButton *close = qv::drawnCloseBox(box.get());
        ASSERT_NE(close, nullptr);
        close->click();
        qvtest::pump();
        EXPECT_FALSE(box->isVisible());
        box->hide();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

/// Each shown caption of `window` that stands over a shown box, button or
/// another caption (its own children aside), as "caption over name".
QStringList captionOverlaps(QWidget *window)
{
    QStringList faults;
    const auto rectIn = [window](const QWidget *w) { return QRect(w->mapTo(window, QPoint()), w->size()); };
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty() || qv::partOfDrawnCaption(label))
            continue;
        for (const QWidget *w : all) {
            const bool control = qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
                                 || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w);
            if (w == label || !control || !w->isVisible() || label->isAncestorOf(w) || w->isAncestorOf(label)
                || qv::partOfDrawnCaption(w))
                continue;
            if (rectIn(label).intersects(rectIn(w)))
                faults << label->text() + QStringLiteral(" over ") + w->objectName();
        }
    }
    return faults;
}

// Windows declared at a size open at it, on the office's screen and on the
// counter's 1024 × 768 (ctest's test_shell_1024 runs this again): the
// partner-goods link registers take the screen less 100 each way, their
// search panel whole with each caption beside its box; the stocktake scope
// picker is a fixed dialog with a client area of 307 × 259 below its
// caption, each red caption on its box's row whichever type is chosen.
TEST_F(LayoutTest, WindowsDeclaredAtASizeOpenAtIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const qv::goods::LinkRegisterConfig *config :
         {&qv::goods::LinkRegisterConfig::supplier(), &qv::goods::LinkRegisterConfig::customer()}) {
        SCOPED_TRACE(config->caption.toStdString());
        std::unique_ptr<qv::goods::LinkRegisterWindow> w(config->newWindow(QStringLiteral("G01")));
        w->FormShow();
        showSettled(w.get());
        EXPECT_EQ(w->size(), screen.size() - QSize(100, 100));
        EXPECT_TRUE(screen.contains(qv::outerGeometry(w.get())));
        EXPECT_TRUE(centredOn(w.get(), screen));
        EXPECT_EQ(qvtest::layoutFaults(w.get()), QStringList());
        EXPECT_EQ(captionOverlaps(w.get()), QStringList());
        for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4"}) { // the search boxes hold what is typed
            auto *box = qvtest::child<QLineEdit>(w.get(), QString::fromLatin1(name));
            ASSERT_NE(box, nullptr) << name;
            EXPECT_GE(box->width(), qv::boxMinimumWidth(box)) << name;
        }
        w->hide();
    }

    Tsp_ckandspflselect_frm scope;
    showSettled(&scope);
    const QSize shown = scope.size();
    auto *warehouse = qvtest::child<QComboBox>(&scope, QStringLiteral("ComboBox1"));
    ASSERT_NE(warehouse, nullptr);
    QLabel *warehouseCaption = nullptr;
    for (QLabel *l : scope.findChildren<QLabel *>())
        if (l->text() == QStringLiteral("盘点仓库"))
            warehouseCaption = l;
    ASSERT_NE(warehouseCaption, nullptr);
    const auto sameRow = [](const QWidget *caption, const QWidget *box) {
        const int middle = caption->geometry().center().y();
        return middle >= box->geometry().top() && middle <= box->geometry().bottom();
    };
    for (int type : {1, 0, 2, 1, 0}) { // into the category type and away from it again
        SCOPED_TRACE(type);
        scope.items[type]->setChecked(true);
        qvtest::pump();
        EXPECT_EQ(scope.contentsRect().size(), QSize(307, 259));
        EXPECT_EQ(scope.size(), shown);
        EXPECT_TRUE(sameRow(warehouseCaption, warehouse));
        EXPECT_EQ(scope.Edit23->isVisible(), type == 1);
        if (type == 1)
            EXPECT_TRUE(sameRow(scope.Label23, scope.Edit23));
        EXPECT_EQ(qvtest::layoutFaults(&scope), QStringList());
        EXPECT_EQ(captionOverlaps(&scope), QStringList());
    }
    scope.hide();
}

TEST_F(LayoutTest, ADialogLargerThanTheScreenShrinksAndCentresOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget parent;
    parent.setGeometry(100, 100, 600, 400);
    parent.show();
    qvtest::pump();
    struct Case {
        QSize size;
        QPoint moved; ///< where the code put it before it opened
    };
    // larger than the screen both ways, small, as wide as the screen (1366 × 768 or 1024 × 768)
    const Case cases[] = {{screen.size() + QSize(134, 132), {100, 115}},
                          {{300, 200}, {0, 0}},
                          {{screen.width(), 300}, {screen.width() - 466, 600}}};
    for (const Case &c : cases) {
        QDialog d(&parent);
        d.resize(c.size);
        d.move(c.moved);
        showSettled(&d);
        SCOPED_TRACE(c.size.width());
        const QRect outer = qv::outerGeometry(&d);
        const QSize frame = outer.size() - d.size();
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(outer));
        if (c.size.width() < screen.width())
            EXPECT_TRUE(centredOn(&d, screen));
        EXPECT_EQ(outer.size(), (c.size + frame).boundedTo(screen.size()));
    }
}

// The dialogs a fixed size is declared for keep it: the operator can
// neither resize nor maximise them, and their title bar offers the close box
// only (or no button at all where the window has none). Where a window offers
// only the close box or the system menu, it shows no minimise under any window
// manager: its caption and close box are its own. A fixed dialog still grows
// when its boxes come to need more room.
TEST_F(LayoutTest, FixedDialogsKeepTheirSizeAndOfferOnlyTheCloseBox)
{
    struct Case {
        const char *what;
        std::function<QWidget *()> make;
        qv::DialogBorder border;
    };
    const Case cases[] = {
        {"contact", [] { return new Tsp_lxwm_frm; }, qv::DialogBorder::CloseOnly},
        {"login", [] { return new Tsp_userenter_frm; }, qv::DialogBorder::CloseOnly},
        {"flat register edit window", [] { return hydjRegisterConfig().makeEdit(nullptr); },
         qv::DialogBorder::CloseOnly},
        {"goods edit window", [] { return new Tsp_spadd_frm(nullptr); }, qv::DialogBorder::CloseOnly},
        {"query dialog", [] { return new Tsp_ryfind_frm; },
         qv::DialogBorder::CloseOnly},
        {"settings", [] { return new qv::docs::DocSettingsDialog(qv::finance::paymentSettings()); },
         qv::DialogBorder::CloseOnly},
        {"line import", [] { return new qv::docs::DocImportDialog(qv::sales::shipmentImportConfig()); },
         qv::DialogBorder::CloseOnly},
        {"POS settings of this computer", [] { return new Tsp_possz_frm; }, qv::DialogBorder::CloseOnly},
        {"stocktake scope", [] { return new Tsp_ckandspflselect_frm; }, qv::DialogBorder::CloseOnly},
        {"scanner-file settings", [] { return new qv::stock::ScannerSettingsWindow(qv::stock::ScannerFile::Import); },
         qv::DialogBorder::CloseOnly},
        {"flat register query", [] { return new qv::FlatQueryDialog(hydjRegisterConfig(), nullptr); },
         qv::DialogBorder::Fixed},
        {"grid columns", [] { return new Tsp_xslsz_frm; }, qv::DialogBorder::Fixed},
        {"negative stock warning", [] { return new Tsp_spfkcstx_frm; }, qv::DialogBorder::Fixed},
        {"quantity prompt", [] { return new Tsp_slselect_frm(QStringLiteral("1")); }, qv::DialogBorder::Fixed},
        {"decimal places", [] { return new Tsp_xtcssz_xsws_frm; }, qv::DialogBorder::Fixed},
        {"cost method", [] { return new Tsp_spcbjsfs_frm; }, qv::DialogBorder::Fixed},
        {"system settings", [] { return new Tsp_xtcssz_frm; }, qv::DialogBorder::Fixed},
        {"goods pictures", [] { return new Tsp_xtcssz_sptp_frm; }, qv::DialogBorder::Fixed},
        {"goods wizard settings", [] { return new Tsp_xtcssz_spxjl_frm; }, qv::DialogBorder::Fixed},
        {"special attributes", [] { return new Tsp_tssx_frm; }, qv::DialogBorder::Fixed},
        {"special attribute edit", [] { return new Tsp_tssxadd_frm; }, qv::DialogBorder::Fixed},
        {"special attribute query", [] { return new Tsp_tssxfind_frm([](const QString &, const QVariantMap &) {}); },
         qv::DialogBorder::Fixed},
        {"account sets", [] { return new Tsp_zt_select_frm; }, qv::DialogBorder::Fixed},
        {"company edit", [] { return new Tsp_gsxxadd_frm; }, qv::DialogBorder::CloseOnly},
        {"company query", [] { return new Tsp_gsxxfind_frm; }, qv::DialogBorder::Fixed},
        {"staff numbering", [] { return new Tsp_rysz_frm; }, qv::DialogBorder::Fixed},
        {"register import", [] { return new Tsp_rydr_frm; }, qv::DialogBorder::Fixed},
        {"goods import", [] { return new Tsp_spdr_frm; }, qv::DialogBorder::Fixed},
        {"shift opening", [] { return new Tsp_poskbadd_frm; }, qv::DialogBorder::Fixed},
        {"POS settings", [] { return new Tsp_qbpossz_frm; }, qv::DialogBorder::Fixed},
        {"mail settings",
         [] {
             return new qv::messaging::SendSettingsDialog(
                 *qv::messaging::sendSettingsForm(QStringLiteral("cgddgl_fyj")));
         },
         qv::DialogBorder::Fixed},
        {"progress", [] { return new Tsp_jdt_frm(nullptr); }, qv::DialogBorder::Bare},
        {"connection", [] { return new Tsp_server_frm; }, qv::DialogBorder::Fixed},
        {"company list", [] { return new Tsp_gsxx_frm; }, qv::DialogBorder::Bare},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> d(c.make());
        EXPECT_EQ(qv::dialogBorder(d.get()), c.border);
        EXPECT_EQ(qv::drawnCloseBox(d.get()) != nullptr, c.border != qv::DialogBorder::Bare);
        d->show();
        qvtest::pump();
        EXPECT_EQ(borderFaults(d.get()), QStringList());
        const QSize shown = d->size();
        d->resize(shown + QSize(80, 60)); // as a window manager's resize would ask
        qvtest::pump();
        EXPECT_EQ(d->size(), shown);
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(d->frameGeometry()));
        if (c.border != qv::DialogBorder::Bare) {
            // its own caption across the top, the boxes below it
            QLabel *strip = qv::captionStrip(d.get());
            ASSERT_NE(strip, nullptr);
            EXPECT_EQ(strip->text(), d->windowTitle());
            EXPECT_GE(strip->width(), d->width() - 2);
            EXPECT_EQ(qvtest::layoutFaults(d.get()), QStringList());
            // a window manager that minimises it anyway (its window menu) sees it again
            d->setWindowState(Qt::WindowMinimized);
            qvtest::pump();
            EXPECT_FALSE(d->windowState() & Qt::WindowMinimized);
            EXPECT_TRUE(d->isVisible());
        }
        d->hide();
    }
    // boxes shown later widen a fixed dialog; nothing is cut
    QDialog grows;
    auto *lay = new QVBoxLayout(&grows);
    lay->addWidget(new QLabel(QStringLiteral("短")));
    qv::setDialogBorder(&grows, qv::DialogBorder::Fixed);
    grows.show();
    qvtest::pump();
    const int before = grows.width();
    auto *wide = new QLabel(QString(80, QChar(0x5B57)));
    lay->addWidget(wide);
    qvtest::pump();
    EXPECT_GE(grows.width(), wide->sizeHint().width());
    EXPECT_GT(grows.width(), before);
    EXPECT_EQ(grows.minimumSize(), grows.maximumSize());
}

// Every family's settings window stands whole on the screen with its
// buttons: groups together taller than the screen go into two columns.
TEST_F(LayoutTest, SettingsWindowsStandWholeOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const std::function<qv::docs::DocSettingsConfig()> configs[] = {
        [] { return qv::purchase::orderSettings(); },
        [] { return qv::purchase::receiptSettings(); },
        [] { return qv::sales::quotationSettings(); },
        [] { return qv::finance::paymentSettings(); },
        [] { return qv::stock::stocktakeSettings(); },
    };
    int columns = 0;
    for (const auto &config : configs) {
        qv::docs::DocSettingsDialog d(config());
        SCOPED_TRACE(d.objectName().toStdString());
        d.show();
        qvtest::pump();
        EXPECT_TRUE(screen.contains(d.frameGeometry()))
            << d.frameGeometry().height() << " high on a screen " << screen.height() << " high";
        EXPECT_EQ(qvtest::layoutFaults(&d), QStringList());
        for (const char *name : {"SpeedButton1", "SpeedButton2"}) {
            auto *b = qvtest::child<QToolButton>(&d, QString::fromLatin1(name));
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(d.rect().contains(QRect(b->mapTo(&d, QPoint()), b->size()))) << name;
        }
        // the groups stand in one column, or in two side by side
        QSet<int> lefts;
        for (QGroupBox *g : d.findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly))
            if (g->isVisible())
                lefts << g->x();
        EXPECT_LE(lefts.size(), 2);
        columns = qMax(columns, int(lefts.size()));
        d.hide();
    }
    // the purchase order's groups are taller together than the screen
    EXPECT_EQ(columns, 2);
}

/// A dialog whose close event says whether it may close, as a window's
/// close query does.
class CloseQueryDialog : public QDialog {
public:
    int asked = 0;
    bool mayClose = false;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        ++asked;
        if (mayClose)
            QDialog::closeEvent(e);
        else
            e->ignore();
    }
};

// The drawn close box closes a close-only window as the window manager's
// close would: through its close event, so a dialog is rejected and one whose
// close query refuses stays open; dragging the caption moves the window.
TEST_F(LayoutTest, ADrawnCloseBoxClosesThroughTheCloseEventAndTheCaptionMovesTheWindow)
{
    const std::function<QDialog *()> places[] = {
        [] { return new Tsp_lxwm_frm; },
        [] { return new Tsp_ryfind_frm; },
        [] { return hydjRegisterConfig().makeEdit(nullptr); },
    };
    for (const auto &make : places) {
        std::unique_ptr<QDialog> d(make());
        SCOPED_TRACE(d->metaObject()->className());
        d->show();
        qvtest::pump();
        d->setResult(QDialog::Accepted);
        QToolButton *close = qv::drawnCloseBox(d.get());
        ASSERT_NE(close, nullptr);
        // the box stands at the caption's right end, inside the window
        EXPECT_EQ(close->parentWidget(), qv::captionStrip(d.get()));
        EXPECT_GT(close->mapTo(d.get(), QPoint()).x(), d->width() / 2);
        EXPECT_LE(close->mapTo(d.get(), QPoint(close->width(), 0)).x(), d->width());
        QTest::mouseClick(close, Qt::LeftButton);
        qvtest::pump();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), int(QDialog::Rejected));
    }

    CloseQueryDialog d;
    d.setWindowTitle(QStringLiteral("查询"));
    new QVBoxLayout(&d);
    qv::setDialogBorder(&d, qv::DialogBorder::CloseOnly);
    d.resize(300, 200);
    d.show();
    qvtest::pump();
    QToolButton *close = qv::drawnCloseBox(&d);
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    qvtest::pump();
    EXPECT_EQ(d.asked, 1);
    EXPECT_TRUE(d.isVisible()) << "the close query refused";

    QLabel *strip = qv::captionStrip(&d);
    ASSERT_NE(strip, nullptr);
    // the strip's own events move it where no window manager does (under one,
    // TheFirstDragOfADialogJustShownMovesItByTheDrag drags with the pointer)
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const QPoint before = d.pos();
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(20, 5));
        QTest::mouseMove(strip, QPoint(60, 35));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(60, 35));
        qvtest::pump();
        EXPECT_EQ(d.pos(), before + QPoint(40, 30));
    }

    d.mayClose = true;
    QTest::mouseClick(close, Qt::LeftButton);
    qvtest::pump();
    EXPECT_EQ(d.asked, 2);
    EXPECT_FALSE(d.isVisible());
}

/// Where the window system shows top-level `w`: its X window's place on the
/// screen (xdotool) under X, else the program's own.
QPoint shownAt(QWidget *w, const QString &xdotool)
{
    if (xdotool.isEmpty())
        return w->pos();
    QProcess p;
    p.start(xdotool, {QStringLiteral("getwindowgeometry"), QString::number(w->winId())});
    QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 3000);
    const QRegularExpression at(QStringLiteral("Position: (-?\\d+),(-?\\d+)"));
    const QRegularExpressionMatch m = at.match(QString::fromLocal8Bit(p.readAllStandardOutput()));
    return m.hasMatch() ? QPoint(m.captured(1).toInt(), m.captured(2).toInt()) : QPoint(-9999, -9999);
}

/// Drags `strip` of its window from `local` by `by` with the left button:
/// under X the window system's own pointer (xdotool, placed by the X
/// window itself, not by where the program believes it stands), else the
/// strip's events.
void dragCaption(QWidget *strip, const QPoint &local, const QPoint &by, const QString &xdotool)
{
    if (xdotool.isEmpty()) {
        QTest::mousePress(strip, Qt::LeftButton, {}, local);
        QTest::mouseMove(strip, local + by);
        QTest::mouseRelease(strip, Qt::LeftButton, {}, local + by);
        qvtest::pump();
        return;
    }
    const auto run = [&](const QStringList &args) {
        QProcess p;
        p.start(xdotool, args);
        // the program answers the press (its window asks the window manager to move) meanwhile
        QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 3000);
        QTest::qWait(150);
    };
    const QPoint inWindow = strip->mapTo(strip->window(), local);
    run({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(strip->window()->winId()),
         QString::number(inWindow.x()), QString::number(inWindow.y())});
    run({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 0; step < 5; ++step)
        run({QStringLiteral("mousemove_relative"), QStringLiteral("--"), QString::number(by.x() / 5),
             QString::number(by.y() / 5)});
    run({QStringLiteral("mouseup"), QStringLiteral("1")});
    QTest::qWait(300);
    qvtest::pump();
}

// Dragging the drawn caption moves the window by the drag, the first drag
// of a dialog just shown too (under openbox the first one had jumped by the
// dialog's own place: the window manager was told the pointer stood where
// the program wrongly believed the window was). Under Xvfb with openbox
// (QT_QPA_PLATFORM=xcb) the real pointer drags (xdotool); offscreen the
// strip's events.
TEST_F(LayoutTest, TheFirstDragOfADialogJustShownMovesItByTheDrag)
{
    QString xdotool;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty())
            GTEST_SKIP() << "no xdotool to drive the pointer";
    }
    const std::function<QDialog *()> dialogs[] = {
        [] { return new Tsp_ryfind_frm; },
        [] { return new Tsp_xtcssz_xsws_frm; },
    };
    // opened modally over a window, as a list opens its query dialog
    QWidget owner;
    owner.setGeometry(100, 80, 900, 600);
    owner.show();
    QTest::qWaitForWindowExposed(&owner, 2000);
    for (const auto &make : dialogs) {
        std::unique_ptr<QDialog> d(make());
        SCOPED_TRACE(d->metaObject()->className());
        d->setParent(&owner, d->windowFlags());
        d->setWindowModality(Qt::ApplicationModal);
        d->show();
        QTest::qWaitForWindowExposed(d.get(), 2000);
        // dragged at once, while the window manager may still be placing it
        qvtest::pump();
        QLabel *strip = qv::captionStrip(d.get());
        ASSERT_NE(strip, nullptr);
        for (const QPoint by : {QPoint(-50, -50), QPoint(30, 20)}) {
            const QPoint before = shownAt(d.get(), xdotool);
            dragCaption(strip, QPoint(40, strip->height() / 2), by, xdotool);
            QTest::qWaitFor([&] { return shownAt(d.get(), xdotool) == before + by; }, 1000);
            const QPoint after = shownAt(d.get(), xdotool);
            EXPECT_EQ(after, before + by) << "from " << before.x() << "," << before.y() << " to " << after.x() << ","
                                          << after.y();
        }
    }
}

// The drawn caption is the window's border, not one of its inputs: in look
// mode (every input read-only, every button of the form disabled) its close
// box, and Alt+F4 from a read-only box, still close the window as a window
// manager's close would. 会员等级 → 查看 and a fixed dialog made read-only.
TEST_F(LayoutTest, TheDrawnCloseBoxAndAltF4CloseAWindowInLookMode)
{
    const std::function<QDialog *()> looks[] = {
        [] {
            auto *edit = static_cast<qv::FlatEditWindow *>(hydjRegisterConfig().makeEdit(nullptr));
            edit->lx = QStringLiteral("look");
            edit->FormShow();
            return edit;
        },
        [] {
            auto *d = new Tsp_gsxxfind_frm;
            set_form_readonly(d);
            return d;
        },
    };
    for (const bool byKey : {false, true}) {
        for (const auto &make : looks) {
            std::unique_ptr<QDialog> d(make());
            SCOPED_TRACE(testing::Message() << d->metaObject()->className() << (byKey ? " Alt+F4" : " close box"));
            d->show();
            d->activateWindow();
            QTest::qWaitForWindowActive(d.get(), 2000);
            qvtest::pump();
            QToolButton *close = qv::drawnCloseBox(d.get());
            ASSERT_NE(close, nullptr);
            EXPECT_TRUE(close->isEnabled());
            QLineEdit *box = nullptr;
            for (QLineEdit *e : d->findChildren<QLineEdit *>())
                if (!box && e->isVisible() && e->isReadOnly())
                    box = e;
            ASSERT_NE(box, nullptr) << "a box read-only in look mode";
            if (byKey) {
                box->setFocus();
                QTest::keyClick(box, Qt::Key_F4, Qt::AltModifier);
            } else {
                QTest::mouseClick(close, Qt::LeftButton);
            }
            qvtest::pump();
            EXPECT_FALSE(d->isVisible());
        }
    }
}

// The picture view opens at the top left (10, 20) with the picture as its
// client area, which the operator cannot resize; a picture larger than the
// screen is shown whole, smaller in proportion; the next picture sizes it
// anew. It stands above the window whose picture it shows (a modal goods
// edit window would cover it otherwise).
TEST_F(LayoutTest, ThePictureViewIsTheSizeOfItsPicture)
{
    QDialog owner;
    auto *picturePanel = new QWidget(&owner);
    auto *boxPtr = new qv::PictureImage(picturePanel);
    qv::PictureImage &box = *boxPtr;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QSize picture;
        QSize shown; ///< empty: the screen's width, in proportion
        QPoint at;   ///< inside the screen
    };
    const Case cases[] = {{{200, 150}, {200, 150}, {10, 20}}, {{90, 60}, {90, 60}, {10, 20}}, {{3000, 1000}, {}, {0, 20}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.picture.width());
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        box.setPicture(picture);
        qv::show_picture_window(&box, QStringLiteral("A001"));
        ASSERT_NE(sp_t008_frm, nullptr);
        Tsp_t008_frm *view = sp_t008_frm;
        showSettled(view);
        EXPECT_EQ(view->windowTitle(), "A001");
        EXPECT_EQ(qv::dialogBorder(view), qv::DialogBorder::Fixed);
        EXPECT_EQ(view->parentWidget(), &owner);
        EXPECT_TRUE(view->isWindow());
        // the client area below its drawn caption is the picture
        const QSize client = view->contentsRect().size();
        const QSize shown = c.shown.isEmpty() ? client : c.shown;
        if (c.shown.isEmpty()) {
            EXPECT_EQ(qv::outerGeometry(view).width(), screen.width());
            EXPECT_NEAR(client.height(), client.width() / 3, 1);
        }
        EXPECT_EQ(client, shown);
        EXPECT_EQ(view->minimumSize(), view->maximumSize());
        EXPECT_EQ(view->Image1->size(), shown);
        EXPECT_TRUE(screen.contains(qv::outerGeometry(view)));
        EXPECT_EQ(qv::outerGeometry(view).topLeft(), c.at);
        const QSize whole = view->size();
        view->resize(whole + QSize(50, 40));
        qvtest::pump();
        EXPECT_EQ(view->size(), whole) << "the operator cannot resize it";
    }
    delete sp_t008_frm;
    EXPECT_EQ(sp_t008_frm, nullptr);
}

// Windows open centred on the screen's available area, whatever window
// opened them (a picker from a dialog standing aside, a dialog of a window
// that is not maximised), unless declared to open on their owner: the
// progress dialogs open on the main window.
TEST_F(LayoutTest, WindowsOpenCentredOnTheScreenUnlessDeclaredOnTheirOwner)
{
    showMain();
    main->showNormal();
    main->setGeometry(30, 40, 640, 420);
    QDialog opener(main);
    opener.setGeometry(800, 300, 320, 200);
    opener.show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // under a window manager (QT_QPA_PLATFORM=xcb) the frames come a moment
    // later: each window is judged once framed and placed
    const auto framed = [](const QWidget *w) {
        return QTest::qWaitFor(
            [w] { return qv::outerGeometry(w).size() != w->size() && qv::openingSettled(w); }, 2000);
    };
    framed(main);
    framed(&opener);
    qvtest::pump();
    ASSERT_FALSE(centredOn(main, screen));
    struct Case {
        const char *what;
        std::function<QWidget *()> make;
        QWidget *centredOnOwner; ///< null: on the screen
    };
    const Case cases[] = {
        {"a dialog of a dialog", [&] { return new QDialog(&opener); }, nullptr},
        {"a picker opened from a dialog", [&] { return new Tsp_spgzselect_frm(&opener); }, nullptr},
        {"a dialog of the main window", [&] { return new QDialog(main); }, nullptr},
        {"a window without a parent", [] { return new QDialog; }, nullptr},
        {"the progress dialog", [] { return new Tsp_jdt_frm(nullptr); }, main},
        {"a dialog declared on the dialog that opens it",
         [&] {
             auto *d = new QDialog(&opener);
             qv::centreOnOwner(d, &opener);
             return d;
         },
         &opener},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> w(c.make());
        EXPECT_EQ(qv::declaredCentring(w.get()), c.centredOnOwner ? qv::Centring::Owner : qv::Centring::Screen);
        w->show();
        framed(w.get());
        qvtest::pump();
        EXPECT_TRUE(centredOn(w.get(), c.centredOnOwner ? qv::outerGeometry(c.centredOnOwner) : screen))
            << qv::outerGeometry(w.get()).center().x() << "," << qv::outerGeometry(w.get()).center().y();
        w->hide();
    }
}

/// A window that takes a state as it shows, as the counter's sale window
/// goes full screen in its showing.
class StateOnShowDialog : public QDialog {
public:
    Qt::WindowState onShow = Qt::WindowNoState;

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        if (onShow != Qt::WindowNoState && !e->spontaneous())
            setWindowState(windowState() | onShow);
    }
};

// A window maximised or full screen keeps the screen's geometry: the
// placing of its earlier size (centred) is not applied after the state
// changed, whether it changed as the window showed or later.
TEST_F(LayoutTest, AWindowMaximisedOrFullScreenKeepsTheScreensGeometry)
{
    for (const Qt::WindowState state : {Qt::WindowFullScreen, Qt::WindowMaximized}) {
        for (const bool asItShows : {true, false}) {
            SCOPED_TRACE(testing::Message() << (state == Qt::WindowFullScreen ? "full screen" : "maximised")
                                            << (asItShows ? " as it shows" : " after showing"));
            StateOnShowDialog d;
            new QVBoxLayout(&d);
            d.resize(796, 512);
            if (asItShows)
                d.onShow = state;
            if (asItShows) {
                d.show();
            } else {
                showSettled(&d); // opened at its own size, placed
                d.setWindowState(state);
            }
            const QScreen *screen = d.screen();
            ASSERT_NE(screen, nullptr);
            const QRect want = state == Qt::WindowFullScreen ? screen->geometry() : screen->availableGeometry();
            // where the window system shows it (Qt's record of it lags
            // behind a window manager's answer)
            const auto at = [&] { return qv::outerGeometry(&d); };
            QTest::qWaitFor([&] { return at().size() == want.size() && qv::openingSettled(&d); }, 2000);
            // the placing's later turns (its timers, a window manager's late moves) come and go
            QTest::qWait(100);
            qvtest::pump();
            EXPECT_TRUE(d.windowState() & state);
            // at the screen's corner (the offscreen platform's own frame
            // margins may stand 2 pixels in), at the screen's size
            EXPECT_LE((at().topLeft() - want.topLeft()).manhattanLength(), 4)
                << at().x() << "," << at().y() << " (the centring of its earlier size: 285,128)";
            EXPECT_EQ(at().size(), want.size());
        }
    }
}

// The frames' fitting rules on their own. A window taller than its screen:
// its lines grid gives way to its least height first, then its header
// scrolls, whether the window opens at its own size or maximised. A tool row
// above the lines that wraps in a narrow window takes the rows it wraps onto:
// the header gives them up, nothing is drawn over the part below it.
TEST_F(LayoutTest, AWindowTallerThanTheScreenGivesUpItsGridThenScrollsItsHeader)
{
    struct Case {
        int header;     ///< the header's full height
        bool maximised; ///< as the edit windows open in 添加 and 修改
        bool scrolls;
        bool wraps; ///< a tool row above the lines wraps onto further rows
    };
    const Case cases[] = {{200, false, false, false}, {900, false, true, false}, {200, true, false, false},
                          {900, true, true, false},   {900, false, true, true},   {900, true, true, true}};
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.header << (c.maximised ? " maximised" : "") << (c.wraps ? " wrapped" : ""));
        QDialog d;
        auto *lay = new QVBoxLayout(&d);
        auto *content = new QWidget;
        content->setMinimumHeight(c.header);
        auto *header = new qv::HeaderScrollArea(content, &d);
        lay->addWidget(header);
        // the lines below their tool row, a panel beside them
        auto *grid = new QTableView(&d);
        grid->setMinimumHeight(120);
        auto *lines = new QVBoxLayout;
        QWidget *bar = nullptr;
        if (c.wraps) {
            bar = new QWidget(&d);
            auto *tools = new qv::FlowLayout(bar);
            for (int i = 0; i < 12; ++i) {
                auto *tool = new QToolButton(bar);
                tool->setMinimumSize(150, 40);
                tools->addWidget(tool);
            }
            lines->addWidget(bar);
        }
        lines->addWidget(grid, 1);
        auto *middle = new QHBoxLayout;
        middle->addLayout(lines, 1);
        middle->addWidget(new QGroupBox(&d));
        lay->addLayout(middle, 1);
        auto *money = new QGroupBox(&d);
        money->setMinimumHeight(150);
        lay->addWidget(money);
        if (c.maximised)
            d.setWindowState(Qt::WindowMaximized);
        else
            d.resize(800, 1000);
        showSettled(&d);
        EXPECT_TRUE(screen.contains(qv::outerGeometry(&d)));
        EXPECT_EQ(qvtest::layoutFaults(&d), QStringList());
        EXPECT_TRUE(money->isVisible());
        EXPECT_EQ(header->verticalScrollBar()->isVisible(), c.scrolls);
        // one below the other, none drawn over the next, the last inside the window
        EXPECT_LE(header->geometry().bottom(), grid->geometry().top());
        EXPECT_LE(grid->geometry().bottom(), money->geometry().top());
        EXPECT_LE(money->geometry().bottom(), d.contentsRect().bottom());
        if (bar) {
            EXPECT_GE(bar->height(), bar->layout()->heightForWidth(bar->width()));
            EXPECT_GT(bar->height(), 2 * 40); // wrapped
            EXPECT_LE(bar->geometry().bottom(), grid->geometry().top());
            // a box layout holds the lines under a row that wraps at their natural height
            EXPECT_LE(grid->height(), qMax(120, grid->sizeHint().height()));
        } else if (c.scrolls) {
            EXPECT_EQ(grid->height(), 120);
        } else {
            EXPECT_EQ(header->height(), c.header);
        }
    }
}

// Every family's edit window as 查看 opens it on a 1024 × 768 screen
// (about 920 pixels wide): where the lines' tool row wraps, the header gives
// up the room, and the lines grid with its footer and scroll bar ends above
// the money group, which stands whole inside the window.
TEST_F(LayoutTest, EditWindowsOnANarrowScreenDrawTheirLinesAboveTheMoneyGroup)
{
    showMainWithEveryWindow();
    int looked = 0, withMoney = 0;
    for (const qv::docs::DocFamily *f : qv::docs::registeredFamilies()) {
        if (!f->edit)
            continue;
        SCOPED_TRACE(f->kind.code.toStdString());
        qv::docs::DocEditWindow w(f->edit(), QStringLiteral("add"));
        if (!w.FormShow())
            continue;
        w.resize(920, 740);
        w.show();
        qvtest::pump();
        ++looked;
        EXPECT_EQ(qvtest::layoutFaults(&w), QStringList());
        const qv::DataGrid *grid = w.linesPart() ? w.linesPart()->grid() : nullptr;
        const auto *money = w.findChild<QGroupBox *>(QStringLiteral("GroupBox53"));
        if (!grid || !money || !money->isVisible())
            continue;
        ++withMoney;
        const QRect lines(grid->mapTo(&w, QPoint()), grid->size());
        const QRect below(money->mapTo(&w, QPoint()), money->size());
        EXPECT_LT(lines.bottom(), below.top());
        EXPECT_LE(below.bottom(), w.contentsRect().bottom());
        w.hide();
    }
    EXPECT_GE(looked, 30);
    EXPECT_GE(withMoney, 8);
}

// Every family's edit window as 添加 opens it maximised on the counter's
// 1024 × 768 screen (1022 × 740 inside openbox's borders): the header shows
// every row whole (备注 with its box, not scrolled below its label) and each
// lines' tool row keeps its tools on one row, its two boxes one above the
// other, so the lines keep the height the tools would have taken (组装与拆卸's
// two line sets had stood about four rows tall below tool rows wrapped in two).
TEST_F(LayoutTest, EditWindowsOnTheCountersScreenShowTheirHeaderWholeAndToolsOnOneRow)
{
    showMainWithEveryWindow();
    int looked = 0, twoSets = 0;
    QStringList faults;
    for (const qv::docs::DocFamily *f : qv::docs::registeredFamilies()) {
        if (!f->edit)
            continue;
        qv::docs::DocEditWindow w(f->edit(), QStringLiteral("add"));
        if (!w.FormShow())
            continue;
        w.resize(1022, 740);
        w.show();
        qvtest::pump();
        ++looked;
        const QString name = f->kind.code;
        for (const QString &fault : qvtest::headerFaults(&w))
            faults << name + QStringLiteral(": ") + fault;
        QList<qv::docs::DocLinesPart *> parts = w.findChildren<qv::docs::DocLinesPart *>();
        twoSets += parts.size() > 1 ? 1 : 0;
        for (const qv::docs::DocLinesPart *part : parts) {
            const QWidget *bar = part->lineBar();
            if (!bar || !bar->isVisible() || !dynamic_cast<qv::FlowLayout *>(bar->layout()))
                continue;
            // one row: no tool stands below another
            std::optional<int> top;
            for (const QToolButton *b : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
                if (b->isVisible() && top.value_or(b->y()) != b->y())
                    faults << name + QStringLiteral(": ") + b->objectName() + QStringLiteral(" on a further row");
                else if (b->isVisible())
                    top = b->y();
        }
        w.hide();
    }
    EXPECT_EQ(faults, QStringList{});
    EXPECT_GE(looked, 30);
    EXPECT_GE(twoSets, 1);
}

// A header whose rows wrap (the voucher's eleven boxes in a row): however
// narrow the window, no box is narrower than its content, and the header
// shows every row without scrolling while the screen has room for them.
TEST_F(LayoutTest, AHeaderWhoseRowsWrapShowsEveryBoxWhole)
{
    for (const int width : {1300, 700, 420}) {
        SCOPED_TRACE(width);
        QDialog d;
        auto *lay = new QVBoxLayout(&d);
        auto *content = new QWidget;
        auto *rows = new QVBoxLayout(content);
        rows->setContentsMargins(0, 0, 0, 0);
        QList<QLineEdit *> boxes;
        for (int r = 0; r < 2; ++r) {
            auto *row = new qv::FlowLayout;
            row->setFill(true);
            rows->addLayout(row);
            for (int i = 0; i < (r == 0 ? 11 : 3); ++i) {
                auto *box = boxes.emplace_back(new QLineEdit(content));
                box->setMinimumWidth(90);
                row->addWidget(box);
            }
        }
        auto *header = new qv::HeaderScrollArea(content, &d);
        lay->addWidget(header);
        auto *grid = new QTableView(&d);
        grid->setMinimumHeight(200);
        lay->addWidget(grid, 1);
        d.resize(width, 700);
        d.show();
        qvtest::pump();
        EXPECT_FALSE(header->verticalScrollBar()->isVisible());
        EXPECT_FALSE(header->horizontalScrollBar()->isVisible());
        const QRect view = header->viewport()->rect();
        for (QLineEdit *box : boxes) {
            EXPECT_GE(box->width(), qMax(90, box->sizeHint().width()));
            EXPECT_TRUE(view.contains(QRect(box->mapTo(header->viewport(), QPoint()), box->size())));
        }
        // a row with room to spare gives it to its boxes: the last one ends at the right
        const QLineEdit *last = boxes.last();
        EXPECT_EQ(last->mapTo(content, QPoint(last->width(), 0)).x(), content->width());
        EXPECT_GE(grid->height(), 200);
    }
}

// A tool row in a window too narrow for it wraps its tools onto a second row;
// a box nobody sized, however crowded its row or fixed its width, shows a
// short name whole; a combo box's list drops 20 entries.
TEST_F(LayoutTest, ToolRowsWrapAndBoxesKeepTheirLeastWidth)
{
    QWidget window;
    auto *lay = new QVBoxLayout(&window);
    auto *bar = new QWidget(&window);
    auto *flow = new qv::FlowLayout(bar);
    for (int i = 0; i < 20; ++i)
        flow->addWidget(new QToolButton(bar));
    auto *search = new QLineEdit(bar);
    qv::setTypicalContent(search, qv::kTypicalName);
    flow->addWidget(search);
    lay->addWidget(bar);
    auto *row = new QHBoxLayout;
    QList<QLineEdit *> boxes;
    for (int i = 0; i < 6; ++i)
        row->addWidget(boxes.emplace_back(new QLineEdit(&window)));
    boxes.last()->setFixedWidth(27);
    auto *unit = new QComboBox(&window);
    unit->addItem(QStringLiteral("个"));
    row->addWidget(unit);
    lay->addLayout(row);
    lay->addWidget(new QTableView(&window), 1); // gives the wrapped rows its height
    window.resize(300, 400);
    window.show();
    qvtest::pump();
    EXPECT_EQ(qvtest::layoutFaults(&window), QStringList());
    EXPECT_GT(search->y(), 0) << "the search box goes to a row below the buttons";
    for (QLineEdit *box : boxes)
        EXPECT_GE(box->width(), qv::widthForText(box, qv::kTypicalShort));
    EXPECT_GE(unit->width(), qv::boxMinimumWidth(unit));
    EXPECT_GT(qv::boxMinimumWidth(unit), unit->minimumSizeHint().width()) << "a unit's one character is not the least";
    EXPECT_EQ(unit->maxVisibleItems(), 20) << "a dropped list shows 20 entries";
}

// A window opened maximised stays maximised whatever the window manager does
// first: a maximised state it takes away as the window opens (the window at
// 563 × 569) is asked for again; a change the program makes, and one the
// window manager makes after the opening, stay.
TEST_F(LayoutTest, AWindowOpenedMaximisedIsMaximisedAgainAfterTheWindowManagersFirstWord)
{
    QDialog edit;
    edit.resize(563, 569);
    qv::openMaximised(&edit);
    edit.show();
    qvtest::pump();
    ASSERT_TRUE(edit.windowState() & Qt::WindowMaximized);
    // the window manager's word: not maximised, at the natural size
    edit.overrideWindowState(Qt::WindowNoState);
    edit.resize(563, 569);
    qvtest::pump();
    EXPECT_TRUE(edit.windowState() & Qt::WindowMaximized);
    // the program's own change stays
    edit.setWindowState(Qt::WindowNoState);
    qvtest::pump();
    EXPECT_FALSE(edit.windowState() & Qt::WindowMaximized);
    // after the opening the window manager's word stays too
    edit.setWindowState(Qt::WindowMaximized);
    ASSERT_TRUE(QTest::qWaitFor([&edit] { return !edit.findChild<QObject *>(QStringLiteral("qv_keep_maximised")); },
                                60000))
        << "the opening never ended";
    edit.overrideWindowState(Qt::WindowNoState);
    qvtest::pump();
    EXPECT_FALSE(edit.windowState() & Qt::WindowMaximized);
}

} // namespace
