// The per-workstation settings of the resizable catalogue lists
// (DatosLocales\Config.ini): the sort index chosen by a click on a column
// title ("OrdenIndice") and, for the companies, the window size
// ("FormAlto", "FormAncho").
#pragma once

#include <QString>
#include <map>
#include <string>

#include "engine/sql/datasets/engine_table.h"

namespace catalogos {

// The columns whose title sorts, with their index; other columns keep the
// order.
struct TOrdenTitulos {
  QString seccion;                            // "Empresa", "EquiposEpi"
  std::map<std::string, std::string> indices;  // field -> index name
};
const TOrdenTitulos& OrdenEmpresas();
const TOrdenTitulos& OrdenEquiposEpi();

// Sets the saved index (default `actual`) on the table; the name set.
std::string AplicarOrdenGuardado(const QString& ini, const TOrdenTitulos& orden, engine::TEngineTable& tabla,
                                 const std::string& actual = {});
// A click on the title of `campo`: the order it gives (the current one
// for a column that does not sort), set on the table and saved in every
// case.
std::string ClickTitulo(const QString& ini, const TOrdenTitulos& orden, engine::TEngineTable& tabla,
                        const std::string& campo);

// The companies window size: saved, or the minimum 800 x 600 when none.
struct TTamanoVentana {
  int alto = 0;
  int ancho = 0;
};
inline constexpr int kAltoMinimoEmpresas = 600;
inline constexpr int kAnchoMinimoEmpresas = 800;
TTamanoVentana LeerTamanoEmpresas(const QString& ini);
void GuardarTamanoEmpresas(const QString& ini, const TTamanoVentana& tamano);

}  // namespace catalogos
