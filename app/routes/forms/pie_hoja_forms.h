// The lower tabs of the routes page and the route history besides the
// sheet's lines: "Conductores/Operarios" and "Notas" (read-only memos) and
// "Importes" (the sheet's income, expenses and their difference).
#pragma once

#include "app/routes/pagina_rutas.h"

class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace routes {

struct TPestanasPieHoja {
  QPlainTextEdit *operarios = nullptr, *notas = nullptr;
  QLabel *ingresos = nullptr, *gastos = nullptr, *total = nullptr;
};

// Adds the three tabs after the ones the control has.
TPestanasPieHoja AnadirPestanasPieHoja(QTabWidget& pestanas);
void MostrarPieHoja(const TPestanasPieHoja& pie, const TPieHojaRuta& datos);

}  // namespace routes
