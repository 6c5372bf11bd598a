/*
 * Builds the code and text pairs for two parameters, one from fixed texts and the other from the
 * rows of a table.
 */
#include "app/shell/opciones_config.h"

#include <algorithm>

#include "app/shell/modulos_datos.h"
#include "app/shell/tabla_abierta.h"
#include "common/controles_fecha.h"

namespace app::shell {

QString TextoTipoMantto(int tipo) {
  switch (tipo) {
    case 0: return "Marca y Modelo";
    case 1: return "Matricula";
    case 2: return "Tipo de Vehículo";
    default: return QString();
  }
}

std::vector<TOpcionConfig> OpcionesTipoMantto() {
  std::vector<TOpcionConfig> opciones;
  // The upper bound must match the cases of TextoTipoMantto, since a code without a case would
  // give a blank choice.
  for (int tipo = 0; tipo <= 2; ++tipo) opciones.push_back({tipo, TextoTipoMantto(tipo), 0});
  return opciones;
}

std::vector<TOpcionConfig> OpcionesImpuestos(TBasesDatos& bases) {
  std::vector<TOpcionConfig> opciones;
  TTablaAbierta tabla(bases.Tabla("TblImpuestos"));
  for (tabla->First(); !tabla->Eof(); tabla->Next()) {
    const double tasa = tabla->FieldByName("IMPUESTOS").AsFloat();
    opciones.push_back({tabla->FieldByName("CODIGO").AsInteger(), common::FormatearImporte(tasa) + " %", tasa});
  }
  // Sorts on the number because as text "10,00 %" would come before "4,00 %"; equal rates keep
  // their table order.
  std::stable_sort(opciones.begin(), opciones.end(),
                   [](const TOpcionConfig& a, const TOpcionConfig& b) { return a.tasa < b.tasa; });
  return opciones;
}

}  // namespace app::shell
