/*
 * Gives each offset side its own list, offset, query and settings window, as thin subclasses that
 * only pass the side's family to the document frames. Behaviour is therefore changed in the
 * family, not here.
 */
#pragma once
// The windows of the advance offsets, both sides: the lists (Tsp_yfcyfgl_frm
// 预付冲应付管理, Tsp_yscysgl_frm 预收冲应收管理), the offset windows
// (Tsp_yfcyfglck_frm, Tsp_yscysglck_frm), their query dialogs and settings.
// All of it comes from the families (offset_family.cpp).
#include "finance/offset_family.h"

class Tsp_yfcyfgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    // The first window opened builds the family if nothing has asked for it yet.
    Tsp_yfcyfgl_frm() : DocListWindow(qv::finance::offsetPaymentFamily()) {}
};
// Inline, so every source file including this header shares one pointer, null at the start.
inline Tsp_yfcyfgl_frm *sp_yfcyfgl_frm = nullptr;

class Tsp_yscysgl_frm : public qv::docs::DocListWindow {
    Q_OBJECT
public:
    Tsp_yscysgl_frm() : DocListWindow(qv::finance::offsetReceiptFamily()) {}
};
inline Tsp_yscysgl_frm *sp_yscysgl_frm = nullptr;

class Tsp_yfcyfglck_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    // Calls the family's edit function for each new window, so the configuration is obtained at
    // opening and not kept by this class.
    explicit Tsp_yfcyfglck_frm(const QString &mode, QWidget *parent = nullptr)
        : DocEditWindow(qv::finance::offsetPaymentFamily().edit(), mode, parent)
    {}
};
inline Tsp_yfcyfglck_frm *sp_yfcyfglck_frm = nullptr;

class Tsp_yscysglck_frm : public qv::docs::DocEditWindow {
    Q_OBJECT
public:
    explicit Tsp_yscysglck_frm(const QString &mode, QWidget *parent = nullptr)
        : DocEditWindow(qv::finance::offsetReceiptFamily().edit(), mode, parent)
    {}
};
inline Tsp_yscysglck_frm *sp_yscysglck_frm = nullptr;

class Tsp_yfcyfglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    // Takes the run callback by value and moves it on to the frame.
    explicit Tsp_yfcyfglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::finance::offsetPaymentFamily(), std::move(run), parent)
    {}
};

class Tsp_yscysglfind_frm : public qv::docs::DocQueryDialog {
    Q_OBJECT
public:
    explicit Tsp_yscysglfind_frm(Run run, QWidget *parent = nullptr)
        : DocQueryDialog(qv::finance::offsetReceiptFamily(), std::move(run), parent)
    {}
};

class Tsp_yfcyfglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    explicit Tsp_yfcyfglsz_frm(QWidget *parent = nullptr)
        : DocSettingsDialog(qv::finance::offsetPaymentFamily(), parent)
    {}
};

class Tsp_yscysglsz_frm : public qv::docs::DocSettingsDialog {
    Q_OBJECT
public:
    // Must name the receipt family: the two sides' classes differ in nothing else.
    explicit Tsp_yscysglsz_frm(QWidget *parent = nullptr)
        : DocSettingsDialog(qv::finance::offsetReceiptFamily(), parent)
    {}
};
