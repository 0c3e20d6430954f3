// Registers every subsystem's windows with the shell's action table. Each
// business folder offers one registration function; the shell never includes
// a business header itself.
#include "login/attribute_windows.h"
#include "shell/shellwindows.h"

void qv_register_login_windows();
void qv_register_admin_windows();
void qv_register_operator_picker();

void qv_register_registers_windows();
void qv_register_partners_windows();
void qv_register_goods_windows();
void qv_register_purchase_windows();
void qv_register_sales_windows();
void qv_register_finance_windows();
void qv_register_reports_windows();
void qv_register_stock_windows();
void qv_register_pos_windows();
void qv_register_promotions_windows();
void qv_register_messaging_windows();

void qv_register_all_windows()
{
    qv_register_shell_windows();
    qv_register_attribute_windows();
    qv_register_registers_windows();
    qv_register_partners_windows();
    qv_register_goods_windows();
    qv_register_purchase_windows();
    qv_register_sales_windows();
    qv_register_finance_windows();
    qv_register_reports_windows();
    qv_register_stock_windows();
    qv_register_pos_windows();
    qv_register_promotions_windows();
    qv_register_messaging_windows();
    qv_register_login_windows();
    qv_register_admin_windows();
    qv_register_operator_picker();
}
