#include "engine/core/session.h"  // breaks: base includes core
