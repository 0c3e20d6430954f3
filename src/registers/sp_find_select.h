#pragma once
// The multi-choice choosers of the query dialogs whose lists are the caller's
// own (the entries of its combo box): document kinds (Tsp_find_djlx_select_frm)
// and operations (Tsp_find_cz_select_frm), each answering "/A/B/" (包含),
// "\A\B\" (不包含) or empty.
#include "registers/flat_register.h"

class QComboBox;

class Tsp_find_djlx_select_frm : public qv::FlatChooser {
    Q_OBJECT
public:
    explicit Tsp_find_djlx_select_frm(const QStringList &kinds, QWidget *parent = nullptr);
};

class Tsp_find_cz_select_frm : public qv::FlatChooser {
    Q_OBJECT
public:
    explicit Tsp_find_cz_select_frm(const QStringList &operations, QWidget *parent = nullptr);
};

namespace qv {

/// The entries of a combo box, in order: what a chooser lists.
QStringList comboItems(const QComboBox *box);

} // namespace qv
