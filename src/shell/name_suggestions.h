#pragma once
// The drop-down of names under a name box, as the register edit windows use
// it: F1 lists the names that contain the typed text, Up and Down move in the
// list, Enter or a double click copies the name into the box, F2, leaving the
// box for anywhere but the list, or a click on the window's own area (not on
// a control that takes the click) hides it.
#include <QObject>
#include <QString>

class QLineEdit;

namespace qv {

class Dataset;
class DataGrid;

class NameSuggestions : public QObject {
public:
    /// `sql` selects `column` with the bound ":pattern" ("%text%"); `rows`
    /// is the host's dataset behind `grid`. The grid starts hidden.
    NameSuggestions(QLineEdit *edit, DataGrid *grid, Dataset *rows, const QString &column, const QString &sql);

    /// The typed % and _ match themselves (default: they are wildcards).
    void setLiteral(bool on) { m_literal = on; }
    /// The list floats just under the box (default: it stays where its host put it).
    void setFloating(bool on) { m_floating = on; }

    /// The box's key: true when the drop-down used it.
    bool keyPressed(int key);
    /// Lists the names like the typed text (hidden when none). A failing
    /// query is not caught by the window: it reaches the error display
    /// (reportUncaught) and the list is hidden; the box keeps its text.
    void show();
    void hide();
    /// Copies the current name into the box and hides the list.
    void take();
    bool isShown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Watches the box's ancestors up to its window for presses on their area.
    void watchWindowClicks();

    QLineEdit *m_edit;
    DataGrid *m_grid;
    Dataset *m_rows;
    QString m_column;
    QString m_sql;
    bool m_literal = false;
    bool m_floating = false;
};

} // namespace qv
