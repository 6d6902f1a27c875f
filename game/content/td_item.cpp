/*
 * Overwrites tgt's identity with src's, instanceID included, so both then share one.
 */
#include "game/content/td_item.h"

namespace vorn {

void TDItem::Clone(const TDItem& src, TDItem& tgt) {
  tgt.prefabID = src.prefabID;
  tgt.instanceID = src.instanceID;
  tgt.icon = src.icon;
  tgt.name = src.name;
  tgt.desp = src.desp;
}

}  // namespace vorn
