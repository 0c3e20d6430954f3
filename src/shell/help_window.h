#pragma once
// HelpWindow — the program's own help: the pages of the program folder's
// help/ folder shown in a QTextBrowser, so help works where no web browser is
// installed. One instance, modeless; 目录 opens the contents page, 后退 and
// 前进 walk the pages seen, links between help pages open in the window.
//
// A window asks for help by its topic ("采购管理\采购进货\采购进货管理"). The
// topic's page is found in this order:
//   1. help/<group>/<sub>/<caption>.htm, a page written for that window;
//   2. help/topics.txt, lines "topic = page.htm#anchor", the longest entry
//      that begins the topic: "采购管理\采购进货" serves every window of
//      receipts, "采购管理" every purchase window without a line of its own
//      (the workflow's page);
//   3. help/index.htm, the contents.
// A topic never leaves the help folder.
//
// Opened while a modal dialog runs, the window becomes that dialog's child,
// so the dialog's modality does not block it; otherwise the main window owns it.
// It is a dialog of its owner for the window system, so it stands above it
// (above the counter's full-screen sale window too), and above a window that
// is never minimised it is not minimised either.
//
// F1 opens the help of the window it is pressed in (an MDI child or a
// dialog): the topic the window's frame declared (setWindowTopic), else what
// the window's own help button (SpeedButton_help, or the shown button
// captioned "帮助&…") opens. A box that takes F1
// for itself (the name boxes' suggestions, the counter's keys) keeps it: the
// window sees the key only when nothing inside it took it.
#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);
    ~HelpWindow() override;

    QTextBrowser *browser() const { return m_browser; }
    /// Shows `page` (a file URL of a help page, with or without an anchor).
    void showPage(const QUrl &page);

    void ContentsClick(); ///< 目录
    void BackClick();     ///< 后退
    void ForwardClick();  ///< 前进
    /// A link of the shown page: help pages open here, nothing else opens.
    void linkClicked(const QUrl &link);
    /// The window topic the help was last opened for (empty for the
    /// contents, a link or a page asked for by name).
    QString topic() const { return m_topic; }
    void setTopic(const QString &topic) { m_topic = topic; }

private:
    void updateButtons();

    QTextBrowser *m_browser;
    QToolButton *m_contents;
    QToolButton *m_back;
    QToolButton *m_forward;
    QToolButton *m_close;
    QString m_topic;
};

/// The open help window, or null.
extern HelpWindow *help_window;

namespace qv::help {

/// The program folder's help folder.
QString helpFolder();
/// The contents page.
QUrl contentsPage();
/// The page of a window's help topic ("group\sub\caption", '/' also
/// separates; a trailing ".htm" is ignored), found as described above.
QUrl topicPage(const QString &topic);
/// What serves `topic`: the relative path of the window's own page
/// ("库存管理/商品盘点/商品盘点管理.htm") or the key of its line in
/// topics.txt ("库存管理\商品盘点"); empty when only the contents do.
QString topicEntry(const QString &topic);
/// The topic of an open_help argument "<program folder>/help.CHM::<topic>.htm"
/// (empty without "help.CHM::").
QString topicOfHelpArgument(const QString &argument);
/// The page of an open_help argument "<program folder>/help.CHM::<topic>.htm";
/// an argument without "help.CHM::" names the contents.
QUrl pageForHelpArgument(const QString &argument);
/// True when `page` is a file inside the help folder that exists.
bool isHelpPage(const QUrl &page);

/// Opens (or brings forward) the help window on `page`. A page that does not
/// exist is reported and opens nothing. Returns the window, or null.
HelpWindow *showHelp(const QUrl &page);
/// showHelp(topicPage(topic)), remembering the topic.
HelpWindow *showTopic(const QString &topic);

/// Declares the help topic of `window` (an MDI child or a dialog); F1 in it
/// then opens that topic. Installs the F1 key (installHelpKey).
void setWindowTopic(QWidget *window, const QString &topic);
/// The topic declared for `window`, or empty.
QString windowTopic(const QWidget *window);
/// Opens the help of `window` as F1 does: its declared topic, else its
/// visible, enabled help button is clicked. False when it has neither.
bool openWindowHelp(QWidget *window);
/// Makes F1 open the help of the window it is pressed in, for the whole
/// program. Called by the main window and the window frames; once is enough.
void installHelpKey();

} // namespace qv::help
