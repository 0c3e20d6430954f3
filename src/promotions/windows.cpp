// The promotions folder's hook into the shell: the four promotion families,
// each registered with its list window and menu action.
#include "promotions/promotion_families.h"

void qv_register_promotions_windows() { qv::promotions::registerPromotionFamilies(); }
