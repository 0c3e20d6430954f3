#pragma once
// DocEditLinesArea — the part of a document edit window below the header:
// the goods lines (DocLines, with a second set where the family declares
// one) or the family's own lines, the goods view beside them, the menu of
// line sources and the import. It reads the header through the lines'
// context (the warehouse, the partner, the document number, the partner's
// discount), which it builds from the header panel.
#include "documents/doc_edit_config.h"

#include <QList>
#include <QString>
#include <QVariantMap>

class QVBoxLayout;
class QWidget;
class Tsp_sp01_frm;

namespace qv {
class DataGrid;
class PickerRegistry;
} // namespace qv

namespace qv::docs {

/// The lines an edit window keeps in view at the least: its lines grid gives
/// up height down to these rows before the header scrolls (two line sets
/// share them).
inline constexpr int kLinesWorkingRows = 8;

/// The height `grid` needs to show `rows` rows: its frame, titles, footer
/// rows and a sideways scroll bar with them.
int gridHeightForRows(const qv::DataGrid *grid, int rows);

class DocEditWindow;
class DocHeaderPanel;
class DocLines;
class DocLinesPart;

class DocEditLinesArea {
public:
    DocLinesPart *part = nullptr;  ///< the lines below the header: the goods lines or the family's own
    DocLines *lines = nullptr;     ///< the goods lines; null for a document without goods lines
    DocLines *lines2 = nullptr;    ///< the second line set (DocEditConfig::lines2); null without one
    DocLines *importing = nullptr; ///< the set whose 导入 runs now
    QWidget *goodsPanel = nullptr; ///< Panel99, holding the goods view
    Tsp_sp01_frm *goodsView = nullptr;

    /// Every goods line editor: the goods lines, then the second set.
    QList<DocLines *> editors() const;
    /// 保存 may be pressed as far as the lines go: goods lines need a line,
    /// two line sets a line in each; other lines need none.
    bool ready() const;

    /// Every line set open for typing or closed.
    void setEditable(bool on) const;
    /// Every line set takes its lines as stored (after a save).
    void commitChanges() const;

    /// Makes the lines of `config` in `window` (`host`, the same window as a
    /// widget) with the goods view beside them (when the login shows it),
    /// added to `main`.
    void build(DocEditWindow *window, QWidget *host, const DocEditConfig &config, QVBoxLayout *main);
    /// Each goods line editor reads the header through `header`: the goods
    /// lines the first warehouse field, a second set the one it declares.
    void setContext(const DocEditConfig &config, const DocHeaderPanel &header, qv::PickerRegistry *pickers);
    /// The declared line sources (DocEditConfig::lineSources, the second
    /// set's own) as each set's menu, and the kind's import in every set.
    void addSources(DocEditWindow *window, const DocEditConfig &config);
    /// FormCreate's part: attribute columns, required marks and layouts;
    /// the message of the step that failed, or empty. Holds the lines grids
    /// to their working height (kLinesWorkingRows) at the least.
    QString prepare() const;
    /// The grids of the lines below the header: the part's, the second set's.
    QList<qv::DataGrid *> grids() const;
    /// After the commit: the lines on screen take the saved lines' values
    /// where they differ (DocEditConfig::savedLinesShown).
    void showSaved(const QList<QVariantMap> &saved) const;
};

} // namespace qv::docs
