#pragma once
// What the help tests read of the help folder (each page's title, anchors,
// links and text) and what F1 in a window opens.
#include "shell/help_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

namespace qvtest {

/// A help page as the help window reads it.
struct HelpPage {
    QString title;
    QSet<QString> anchors;
    QList<QUrl> links; ///< resolved against the page
    QString text;      ///< what the reader sees
};

inline HelpPage readHelpPage(const QString &file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QTextDocument doc;
    doc.setHtml(QString::fromUtf8(f.readAll()));
    HelpPage out;
    out.title = doc.metaInformation(QTextDocument::DocumentTitle);
    out.text = doc.toPlainText();
    const QUrl base = QUrl::fromLocalFile(file);
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (const QString &name : format.anchorNames())
                out.anchors.insert(name);
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                out.links << base.resolved(QUrl(format.anchorHref()));
        }
    return out;
}

/// Every page of the help folder by its canonical path.
inline QHash<QString, HelpPage> allHelpPages()
{
    QHash<QString, HelpPage> pages;
    const QDir dir(qv::help::helpFolder());
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("*.htm")}, QDir::Files))
        pages.insert(fi.canonicalFilePath(), readHelpPage(fi.absoluteFilePath()));
    return pages;
}

/// Empty when `url` is a help page (with the anchor it names); else why not.
inline QString unresolvedHelp(const QUrl &url, const QHash<QString, HelpPage> &pages)
{
    if (!qv::help::isHelpPage(url))
        return QStringLiteral("no help page ") + url.toString();
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    if (!url.fragment().isEmpty() && !pages.value(file).anchors.contains(url.fragment()))
        return QStringLiteral("no anchor ") + url.toString();
    return {};
}

/// What F1 pressed in `target` opened: the topic and the page, or nothing.
struct F1Result {
    bool opened = false;
    QString topic;
    QUrl page;
};

inline F1Result pressF1(QWidget *target)
{
    delete help_window;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    F1Result out;
    if (help_window) {
        out = {true, help_window->topic(), help_window->browser()->source()};
        delete help_window;
    }
    return out;
}

/// Empty when F1 in `window` opens a topic that has its line in topics.txt
/// (or a page of its own), on a page and section that exist and that name
/// the window's `caption`; else what is wrong.
inline QString f1HelpFault(QWidget *window, const QString &caption, const QHash<QString, HelpPage> &pages)
{
    const F1Result r = pressF1(window);
    if (!r.opened)
        return QStringLiteral("F1 opens no help");
    if (r.topic.isEmpty())
        return QStringLiteral("F1 opens no topic but ") + r.page.toString();
    if (qv::help::topicEntry(r.topic).isEmpty())
        return r.topic + QStringLiteral(": no line in topics.txt");
    if (const QString why = unresolvedHelp(r.page, pages); !why.isEmpty())
        return r.topic + QStringLiteral(": ") + why;
    const QString file = QFileInfo(r.page.toLocalFile()).canonicalFilePath();
    if (!pages.value(file).text.contains(caption))
        return r.topic + QStringLiteral(": ") + QFileInfo(file).fileName() + QStringLiteral(" does not name ") + caption;
    return {};
}

} // namespace qvtest
