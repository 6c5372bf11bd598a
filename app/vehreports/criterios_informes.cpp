#include "app/vehreports/criterios_informes.h"
