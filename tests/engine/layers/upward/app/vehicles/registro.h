#include "app/programa/modulos_programa.h"  // breaks: only the program includes the program
