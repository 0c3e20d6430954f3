#pragma once
// The grid's find dialog (Ctrl+F): finds the next cell whose text contains
// or equals a text, in one column or all shown columns, up or down.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace qv {

class DataGrid;

class GridFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit GridFindDialog(DataGrid *grid);

    /// Searches from the current cell; shows "没有找到…" when nothing matches.
    bool findNextClick();

private:
    DataGrid *m_grid;
    QLineEdit *m_text;
    QComboBox *m_column;
    QCheckBox *m_whole;
    QCheckBox *m_case;
    QRadioButton *m_down;
};

} // namespace qv
