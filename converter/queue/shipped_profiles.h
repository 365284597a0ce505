#pragma once
// The profile groups shipped in the program folder's "Velprof.bvq": containers and codecs the
// linked FFmpeg libraries have. The file is made from this table by make_velprof, and a test
// checks that the two agree.

#include "converter/queue/profile_list.h"

#include <vector>

namespace queue {

std::vector<ProfileSource> shippedProfiles();

} // namespace queue
