/*
 * Dresses tool buttons in one look and picks each icon from the button's caption. A caption is
 * reduced to its bare verb, the verb is looked up in two fixed tables, and the icon name found is
 * asked of the current theme; an empty name or a missing glyph ends as a null icon. useIconTheme
 * has to run before buttons are made, since a glyph is looked for when a caption is applied and
 * not again later. The tables and patterns are built on first use and stay unchanged.
 */
#include "platform/ui/tool_button.h"

#include <QHash>
#include <QIcon>
#include <QPalette>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QToolButton>

namespace qv {

namespace {

/// The glyph edge: the theme draws its action glyphs at 22 pixels, and a
/// glyph above a caption then fills the 45 pixels of a tool bar.
constexpr int kGlyphSize = 22;

/// Verbs of the tool bars' captions and the freedesktop names of their
/// glyphs. A caption not listed takes the glyph of the longest verb it ends
/// with ("批量删除" that of "删除"), else of the longest it begins with
/// ("导出图片" that of "导出"); none, it shows alone.
const QHash<QString, QString> &glyphTable()
{
    // Keys are written as captionVerb leaves a caption: a key "添加N" would not match the caption
    // "添加N", which arrives here as "添加". QHash iterates in no fixed order, so the order of the
    // rows gives no priority.
    static const QHash<QString, QString> table = {
        {QStringLiteral("添加"), QStringLiteral("document-new")},
        {QStringLiteral("添加同级"), QStringLiteral("document-new")},
        {QStringLiteral("开新单"), QStringLiteral("document-new")},
        {QStringLiteral("添加子级"), QStringLiteral("list-add")},
        {QStringLiteral("增行"), QStringLiteral("list-add")},
        {QStringLiteral("修改"), QStringLiteral("document-edit")},
        {QStringLiteral("删除"), QStringLiteral("edit-delete")},
        {QStringLiteral("删行"), QStringLiteral("edit-delete")},
        {QStringLiteral("删除全部"), QStringLiteral("edit-clear")},
        {QStringLiteral("打印"), QStringLiteral("document-print")},
        {QStringLiteral("打印小票"), QStringLiteral("document-print")},
        {QStringLiteral("查询"), QStringLiteral("edit-find")},
        {QStringLiteral("最近"), QStringLiteral("document-open-recent")},
        {QStringLiteral("全部"), QStringLiteral("view-refresh")},
        {QStringLiteral("查看"), QStringLiteral("document-preview")},
        {QStringLiteral("审核"), QStringLiteral("dialog-ok-apply")},
        {QStringLiteral("完成"), QStringLiteral("dialog-ok-apply")},
        {QStringLiteral("反审"), QStringLiteral("edit-undo")},
        {QStringLiteral("作废"), QStringLiteral("dialog-cancel")},
        {QStringLiteral("取消"), QStringLiteral("dialog-cancel")},
        {QStringLiteral("导出"), QStringLiteral("document-export")},
        {QStringLiteral("导入"), QStringLiteral("document-import")},
        {QStringLiteral("发邮件"), QStringLiteral("mail-send")},
        {QStringLiteral("发送"), QStringLiteral("mail-send")},
        {QStringLiteral("发短信"), QStringLiteral("mail-message-new")},
        {QStringLiteral("设置"), QStringLiteral("configure")},
        {QStringLiteral("网格列"), QStringLiteral("view-form-table")},
        {QStringLiteral("帮助"), QStringLiteral("help-contents")},
        {QStringLiteral("目录"), QStringLiteral("help-contents")},
        {QStringLiteral("退出"), QStringLiteral("application-exit")},
        {QStringLiteral("关闭"), QStringLiteral("application-exit")},
        {QStringLiteral("保存"), QStringLiteral("document-save")},
        {QStringLiteral("确定"), QStringLiteral("dialog-ok")},
        {QStringLiteral("確定"), QStringLiteral("dialog-ok")},
        {QStringLiteral("选中"), QStringLiteral("dialog-ok")},
        {QStringLiteral("选中全部"), QStringLiteral("edit-select-all")},
        {QStringLiteral("全选"), QStringLiteral("edit-select-all")},
        {QStringLiteral("全空"), QStringLiteral("edit-select-none")},
        {QStringLiteral("上一笔"), QStringLiteral("go-previous")},
        {QStringLiteral("后退"), QStringLiteral("go-previous")},
        {QStringLiteral("上页"), QStringLiteral("go-previous")},
        {QStringLiteral("下一笔"), QStringLiteral("go-next")},
        {QStringLiteral("前进"), QStringLiteral("go-next")},
        {QStringLiteral("下页"), QStringLiteral("go-next")},
        {QStringLiteral("首页"), QStringLiteral("go-first")},
        {QStringLiteral("末页"), QStringLiteral("go-last")},
        {QStringLiteral("上移"), QStringLiteral("go-up")},
        {QStringLiteral("下移"), QStringLiteral("go-down")},
        {QStringLiteral("商品信息"), QStringLiteral("document-properties")},
        {QStringLiteral("其它信息"), QStringLiteral("document-properties")},
        {QStringLiteral("未完成"), QStringLiteral("view-filter")},
        {QStringLiteral("恢复初始"), QStringLiteral("document-revert")},
        {QStringLiteral("打开"), QStringLiteral("document-open")},
        {QStringLiteral("查找"), QStringLiteral("edit-find")},
        {QStringLiteral("大纲"), QStringLiteral("view-list-tree")},
        {QStringLiteral("反选"), QStringLiteral("edit-select")},
        {QStringLiteral("预览"), QStringLiteral("document-print-preview")},
        {QStringLiteral("开启盘点"), QStringLiteral("media-playback-start")},
        {QStringLiteral("盘点枪"), QStringLiteral("scanner")},
        {QStringLiteral("采购单据"), QStringLiteral("document-multiple")},
        {QStringLiteral("销售单据"), QStringLiteral("document-multiple")},
        {QStringLiteral("交班"), QStringLiteral("system-switch-user")},
        {QStringLiteral("按钮大小"), QStringLiteral("zoom-fit-best")},
        {QStringLiteral("冲款"), QStringLiteral("view-bank-account")},
    };
    return table;
}

/// Captions that are a glyph only as a whole: the report designer's object
/// tools. They take no part in the ends-with and begins-with rules, so
/// "导出图片" stays an export.
const QHash<QString, QString> &wholeCaptionTable()
{
    // toolGlyphName asks glyphTable first, so a key standing in both tables would take its glyph
    // from there.
    static const QHash<QString, QString> table = {
        {QStringLiteral("文本"), QStringLiteral("insert-text")},
        {QStringLiteral("线"), QStringLiteral("insert-horizontal-rule")},
        {QStringLiteral("矩形"), QStringLiteral("draw-rectangle")},
        {QStringLiteral("图片"), QStringLiteral("insert-image")},
        {QStringLiteral("条码"), QStringLiteral("view-barcode")},
    };
    return table;
}

/// The verb of a caption: "添加&N" → "添加", "退出Q" → "退出",
/// "打印小票[F9]" → "打印小票".
QString captionVerb(const QString &caption)
{
    // A bracketed or parenthesised hint goes as a whole, "(&N)" included; elsewhere "&" takes the
    // one letter or digit after it along, and a lone "&" goes by itself.
    static const QRegularExpression hint(QStringLiteral("\\[[^\\]]*\\]|\\([^)]*\\)|&[A-Za-z0-9]|&"));
    // Anchored at the end, so Latin letters inside a caption stay. A caption of nothing but Latin
    // letters, digits and blanks becomes empty and gets no glyph.
    static const QRegularExpression tail(QStringLiteral("[A-Za-z0-9 ]+$"));
    QString verb = caption;
    // Hints go before the tail: "退出Q[F9]" becomes "退出Q", then "退出". The other way round, the
    // closing bracket would keep the tail from matching and the "Q" would stay.
    verb.remove(hint);
    verb.remove(tail);
    return verb.trimmed();
}

} // namespace

void useIconTheme()
{
    // the platforms without a desktop (offscreen) search no system folder
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList system =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    // System folders are appended behind the paths Qt already has, which keep their precedence;
    // the check for duplicates lets a second call add nothing.
    for (const QString &path : system)
        if (!paths.contains(path))
            paths << path;
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(kIconTheme);
}

QString toolGlyphName(const QString &caption)
{
    const QString verb = captionVerb(caption);
    if (verb.isEmpty())
        return {};
    const QHash<QString, QString> &table = glyphTable();
    // A listed verb would also win the ends-with pass below, being its own longest ending; the
    // direct lookup spares the scan of the table.
    if (auto it = table.constFind(verb); it != table.cend())
        return it.value();
    if (auto it = wholeCaptionTable().constFind(verb); it != wholeCaptionTable().cend())
        return it.value();
    // the verb a caption ends with ("批量删除"), else the one it begins with ("导出图片")
    for (bool atEnd : {true, false}) {
        // Both start empty in each pass, so the first matching key is taken and later ones only
        // replace it when longer: "批量选中全部" ends with "全部" and "选中全部", and the four-character key
        // gives edit-select-all. Two different keys of equal length cannot both end (or both
        // begin) the same verb, so the hash's order does not affect the result.
        QString best, name;
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            if (it.key().size() > best.size() && (atEnd ? verb.endsWith(it.key()) : verb.startsWith(it.key()))) {
                best = it.key();
                name = it.value();
            }
        // An ending found settles it before beginnings are tried: "导出全部" takes the glyph of "全部",
        // not that of "导出".
        if (!name.isEmpty())
            return name;
    }
    return {};
}

QIcon themeGlyph(const QString &name)
{
    // Asking the theme first gives callers a null icon for a missing glyph, which hasToolBarLook
    // relies on.
    if (name.isEmpty() || !QIcon::hasThemeIcon(name))
        return {};
    return QIcon::fromTheme(name);
}

// Reads the button's present text for the glyph, so the caption must be set before this is called.
void applyToolBarLook(QToolButton *button)
{
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(kGlyphSize, kGlyphSize));
    button->setCursor(Qt::PointingHandCursor);
    QPalette p = button->palette();
    // The disabled group is left as it was, so a disabled button's caption does not turn blue.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::ButtonText, Qt::blue);
        p.setColor(g, QPalette::WindowText, Qt::blue);
    }
    button->setPalette(p);
    // A null icon is set too, which clears a glyph the button had before.
    button->setIcon(themeGlyph(toolGlyphName(button->text())));
}

QToolButton *toolBarButton(QWidget *parent, const QString &name, const QString &caption)
{
    // A given parent owns the button and deletes it; without one the caller does.
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    applyToolBarLook(b);
    return b;
}

void setToolCaption(QToolButton *button, const QString &caption)
{
    button->setText(caption);
    // Taken anew with every caption, so no glyph of the former verb stays behind.
    button->setIcon(themeGlyph(toolGlyphName(caption)));
}

bool hasToolBarLook(const QToolButton *button)
{
    if (!button->autoRaise() || button->toolButtonStyle() != Qt::ToolButtonTextUnderIcon)
        return false;
    if (button->palette().color(QPalette::Active, QPalette::ButtonText) != QColor(Qt::blue))
        return false;
    // QIcon has no equality operator, so only the presence of a glyph is compared, not which one
    // it is; a caption without a glyph passes when the button has no icon.
    const bool themeHasGlyph = !themeGlyph(toolGlyphName(button->text())).isNull();
    return themeHasGlyph == !button->icon().isNull();
}

} // namespace qv
