#include "engine/base/upward.h"  // keeps: core includes base
