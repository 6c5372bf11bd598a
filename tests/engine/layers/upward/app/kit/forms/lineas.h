#include "app/kit/documento.h"  // keeps
