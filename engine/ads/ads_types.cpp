#include "engine/ads/ads_types.h"

namespace cr {

// The ads draw themselves from code; scene files name no ads component.
void RegisterAdsTypes(TypeRegistry& /*types*/) {}

}  // namespace cr
