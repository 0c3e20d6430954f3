#include "sales/sp_xsddglselect.h"

#include "sales/sp_xsddglselect_xsdd.h"

QPointer<Tsp_xsddglselect_frm> sp_xsddglselect_frm;

Tsp_xsddglselect_frm::Tsp_xsddglselect_frm(QWidget *parent) : SourcePicker(qv::sales::orderPickerConfig(false), parent)
{}

namespace qv::sales {

void openOrderLines(qv::docs::DocEditWindow *window) { docs::openSourcePicker(sp_xsddglselect_frm, window); }

} // namespace qv::sales
