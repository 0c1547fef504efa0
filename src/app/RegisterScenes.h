// RegisterScenes.h -- the one place that names every scene of the app and its builder.
#pragma once

namespace qb::app {

void RegisterScenes();

}  // namespace qb::app
