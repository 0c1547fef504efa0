// Store.cpp -- choosing the store from the --store text, and the received time of stored rows.
#include "Store.h"

#include <ctime>

namespace qb::server {

std::unique_ptr<Store> OpenStore(const std::string& location, int connections, std::chrono::milliseconds deadline) {
  if (location.starts_with("postgresql://") || location.starts_with("postgres://"))
    return OpenPostgresStore(location, connections, deadline);
  return OpenSqliteStore(location, connections, deadline);
}

std::string NowUtc() { return DaysAgoUtc(0); }

std::string DaysAgoUtc(int days) {
  const std::time_t now = std::time(nullptr) - static_cast<std::time_t>(days) * 24 * 60 * 60;
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
  return text;
}

}  // namespace qb::server
