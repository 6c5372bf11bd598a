// The maintenance lists' dialogs other modules' maintenance pages open
// through the module registry (app/shell/registro_modulos.h), over the
// record kind:
// - the list filter ("Criterios de filtrado": workshop and dates), under
//   the window name `objeto`; true when accepted (`filtro` then holds the
//   criteria; Cancelar leaves it as it was);
// - "Pasar Datos a Excel" of the master `maestro` (the machine the page
//   stands on) or of every master of the kind's filter.
#pragma once

#include "app/calc/calc_context.h"
#include "app/maintenance/pagina_mantenimiento.h"
#include "app/shell/registro_modulos.h"

class QWidget;

namespace mantto {

inline constexpr const char* kFormFiltroListaMantto = "TFormFiltroListaMantto";
using TFormFiltroListaManttoFirma = bool(const calc::CalcContext& ctx, const char* objeto, TFiltroMantto& filtro,
                                         QWidget* owner);
inline bool AbrirFiltroListaMantto(const calc::CalcContext& ctx, const char* objeto, TFiltroMantto& filtro,
                                   QWidget* owner) {
  return app::shell::Registro().AbrirVentana<TFormFiltroListaManttoFirma>(kFormFiltroListaMantto)(ctx, objeto, filtro,
                                                                                                  owner);
}

inline constexpr const char* kFormFiltroExcelMantto = "TFormFiltroExcelMantto";
using TFormFiltroExcelManttoFirma = void(const calc::CalcContext& ctx, const TTipoMantto& tipo, int maestro,
                                        QWidget* owner);
inline void AbrirFiltroExcelMantto(const calc::CalcContext& ctx, const TTipoMantto& tipo, int maestro,
                                   QWidget* owner) {
  app::shell::Registro().AbrirVentana<TFormFiltroExcelManttoFirma>(kFormFiltroExcelMantto)(ctx, tipo, maestro, owner);
}

}  // namespace mantto
