#include "app/warehouse/forms/form_stock.h"  // breaks: controllers include no windows
