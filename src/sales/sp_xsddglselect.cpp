/*
 * Builds the shipments' order picker from the shared configuration, with copying off.
 */
#include "sales/sp_xsddglselect.h"

#include "sales/sp_xsddglselect_xsdd.h"

QPointer<Tsp_xsddglselect_frm> sp_xsddglselect_frm;

Tsp_xsddglselect_frm::Tsp_xsddglselect_frm(QWidget *parent) : SourcePicker(qv::sales::orderPickerConfig(false), parent)
{}
