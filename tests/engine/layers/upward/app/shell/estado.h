#include "app/calc/calc_context.h"  // breaks: the shell includes calc
