// The purchase folder's hooks into the shell: the purchase families,
// each registered with its list window, menu action and edit configuration.
#include "purchase/purchase_families.h"

void qv_register_purchase_windows()
{
    for (const qv::docs::DocFamily *f :
         {&qv::purchase::receiptFamily(), &qv::purchase::orderFamily(), &qv::purchase::requisitionFamily(),
          &qv::purchase::returnFamily(), &qv::purchase::exchangeFamily()})
        qv::docs::registerFamily(*f);
}
