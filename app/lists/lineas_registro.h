// The detail lines of a record page (maintenance, breakdown, accident and
// their equipment and history twins): which child tables follow the
// current record, how they are keyed, which tables the labour, parts and
// external-work totals read and into which labels of the window they go.
// One description per window; TServiciosListas::MostrarLineas does the
// work for all of them.
#pragma once

#include <QString>
#include <array>
#include <vector>

namespace app::lists {

struct TEtiquetasLineas {
  std::array<QString, 6> ManoObra;     // hours, amount, discount, base, taxes, total
  std::array<QString, 5> Materiales;   // amount, discount, base, taxes, total
  std::array<QString, 11> Externos;    // hours; five labour amounts; five material amounts
};

// TFormMantenimiento (and the maintenance history).
const TEtiquetasLineas& EtiquetasMantenimiento();
// TFormAverias and TFormAccidentes (and their histories).
const TEtiquetasLineas& EtiquetasAverias();
// TFormAveriasEqui.
const TEtiquetasLineas& EtiquetasAveriasEqui();
// TFormManttoEqui and TFormHistoManttoEqui.
const TEtiquetasLineas& EtiquetasManttoEqui();
// TFormHistoAverEqui (its material-tax label is "LblImpuMatText").
const TEtiquetasLineas& EtiquetasHistoAverEqui();

struct TLineasRegistro {
  // The child tables filtered to the current record, in this order.
  std::vector<const char*> Detalles;
  const char* ColumnaRegistro;  // "Cod_Mantto", "Cod_Averia", "Cod_Accidente"
  const char* ColumnaClave;     // "Matricula" or "Cod_Equipo"
  // The children are filtered on the record only (the key is still part of
  // the totals).
  bool SoloRegistro = false;
  // The key comes first in the filter text ("Matricula = v and Cod_Accidente = a").
  bool ClaveDelante = false;
  const char* ManoObra;
  const char* Materiales;
  const char* Externos;
  const TEtiquetasLineas* Etiquetas;
};

const TLineasRegistro& LineasMantenimiento();
const TLineasRegistro& LineasAverias();
const TLineasRegistro& LineasAccidentes();
const TLineasRegistro& LineasAveriasEqui();
const TLineasRegistro& LineasManttoEqui();
const TLineasRegistro& LineasHistoMantto();
const TLineasRegistro& LineasHistoAverias();
const TLineasRegistro& LineasHistoAccidentes();
// The maintenance history of an equipment: on the history window's refresh
// the children follow the maintenance only; on a move of the archived
// maintenance (ManttoActual) both keys.
const TLineasRegistro& LineasHistoManttoEqui();
const TLineasRegistro& LineasHistoManttoEquiActual();
const TLineasRegistro& LineasHistoAverEqui();

}  // namespace app::lists
