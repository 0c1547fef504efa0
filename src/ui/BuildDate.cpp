// BuildDate.cpp -- the build stamp.
#include "ui/BuildDate.h"

namespace qb {

const std::string BuildDate::s_BuildDate = "20211231-1307";

}  // namespace qb
