#include "engine/ads/ads_types.h"

#include "engine/driver/driver.h"
#include "engine/reflect/type_registry.h"

namespace cr {

// Filled in as the ads subsystem lands.
void RegisterAdsTypes(TypeRegistry& /*types*/) {}

void RegisterAdsDriverCommands(Driver& /*driver*/) {}

}  // namespace cr
