#pragma once
// The one look of every tool bar's button: flat (raised only under the
// mouse), its glyph above its caption, the caption in blue, a hand cursor.
// The glyphs come from the free icon theme the program ships with (Oxygen,
// set at start-up by useIconTheme), picked by the freedesktop name that
// stands for the verb of the caption ("添加&N" → document-new); a caption
// whose verb has no glyph, or whose glyph the theme lacks, shows alone.
// docs/tool-bars.md lists the verbs and their glyphs.
#include <QIcon>
#include <QString>

class QToolButton;
class QWidget;

namespace qv {

/// The icon theme of the program's glyphs.
inline const QString kIconTheme = QStringLiteral("oxygen");

/// Makes kIconTheme the theme QIcon::fromTheme reads (the program and the
/// tests call it at start-up).
void useIconTheme();

/// The freedesktop icon name standing for `caption`'s verb, the accelerator
/// ("&N", a trailing "Q"), a key hint ("[F9]") and surrounding blanks left
/// out; an empty text when no glyph stands for it.
QString toolGlyphName(const QString &caption);

/// The theme's glyph `name`; a null icon when the theme has none.
QIcon themeGlyph(const QString &name);

/// A tool-bar button `name` with `caption` ("&" marks its shortcut) in the
/// one look, not yet laid out.
QToolButton *toolBarButton(QWidget *parent, const QString &name, const QString &caption);

/// Gives `button` the one look: flat, glyph above the caption, blue caption,
/// hand cursor, and the glyph of its present caption.
void applyToolBarLook(QToolButton *button);

/// Sets the caption of a tool-bar button and the glyph that goes with it.
void setToolCaption(QToolButton *button, const QString &caption);

/// Whether `button` wears the one look (flat, glyph above a blue caption,
/// the glyph of its caption where the theme has one).
bool hasToolBarLook(const QToolButton *button);

} // namespace qv
